// The draw-capability test's rules and report texts.
#include "DataView/GPU/Viewport/DrawCapsTest.h"

#include "DataView/GPU/OGL/TexFormat.h"

#include <QCoreApplication>
#include <QSettings>

namespace Qorva {
namespace GPU {

// Decides whether the graphics hardware can draw the viewport and words a refusal twice, as an
// untranslated log text and a translated user text. TestDrawCaps reuses a result already held in
// the caps or runs the probe, then hands the outcome to JudgeDrawCaps, which only fills a report.
// On refusal TestDrawCaps stores the user text in the caps and logs the other.
const char* const kSupportEMailKey = "SupportEMail";
const char* const kDefaultSupportEMail = "support@larkfen.org";

namespace {

// The user's texts belong to the viewport's translation context.
QString viewportText(const char* text)
{
    // The lookup works only for texts marked with this same context; without a translation Qt
    // returns the source text.
    return QCoreApplication::translate("Qorva::GPU::FastViewport", text);
}

QString requestLine()
{
    // Read anew at each call, so a changed setting takes effect without a restart.
    const QString address =
        QSettings().value(QLatin1String(kSupportEMailKey), QLatin1String(kDefaultSupportEMail)).toString();
    return viewportText(QT_TRANSLATE_NOOP("Qorva::GPU::FastViewport",
                                          "\nPlease send the log file \"QORVA.log\" by e-mail to %1.\n"))
        .arg(address);
}

} // namespace

sDrawCapsReport JudgeDrawCaps(const GPUCaps& caps, bool initOk, GPUCaps::Extensions requested)
{
    sDrawCapsReport report;
    QString card;
    // Filling three markers in one call keeps a "%1" inside a driver string from being replaced in
    // turn.
    if (!caps.version.isEmpty())
        card = QStringLiteral(" %1 ( %2 : %3 ) ").arg(caps.vendor, caps.renderer, caps.version);

    // Judged first, as the single limits mean little after a failed start. An empty version
    // selects the text for no accelerator found.
    if (!initOk) {
        const char* heading =
            caps.version.isEmpty()
                ? QT_TRANSLATE_NOOP("Qorva::GPU::FastViewport", "No graphic 3d accelerator has been found.\n")
                : QT_TRANSLATE_NOOP("Qorva::GPU::FastViewport", "Can't initialize hardware accelerator:\n");
        report.logText = QLatin1String(heading) + card;
        report.userText = viewportText(heading) + card + requestLine();
        return report;
    }

    const char* heading =
        QT_TRANSLATE_NOOP("Qorva::GPU::FastViewport", "Videocard <%1> not supported required caps:\n");
    // Written before any check has failed; with no failures both texts are cleared again below.
    report.logText = QString::fromLatin1(heading).arg(card);
    report.userText = viewportText(heading).arg(card);
    int failures = 0;
    auto fail = [&](const char* line, const QString& arg, bool translated) {
        const QString log = QString::fromLatin1(line);
        const QString user = translated ? viewportText(line) : log;
        // A null argument means the line has no marker, and calling arg on it would make Qt print
        // a warning.
        report.logText += arg.isNull() ? log : log.arg(arg);
        report.userText += arg.isNull() ? user : user.arg(arg);
        ++failures;
    };
    if (caps.maxTextureSize < 128)
        fail(QT_TRANSLATE_NOOP("Qorva::GPU::FastViewport", " Too small texture size: %1x%1\n"),
             QString::number(caps.maxTextureSize), true);
    if (caps.textureUnits < 2)
        fail(QT_TRANSLATE_NOOP("Qorva::GPU::FastViewport", " Not enough blend stages: %1\n"),
             QString::number(caps.textureUnits), true);
    if (!caps.formatSupported[TexFmt_BGRA8])
        fail(QT_TRANSLATE_NOOP("Qorva::GPU::FastViewport", " Not supported texture format: %1\n"),
             QStringLiteral("32BGRA"), true);
    if (!caps.extensions.testFlag(OGL::Ext_ARB_multitexture)) fail(" ARB_multitexture\n", QString(), false);
    // Either of the two extensions is enough.
    if (!caps.extensions.testFlag(OGL::Ext_ARB_texture_env_combine) &&
        !caps.extensions.testFlag(OGL::Ext_EXT_texture_env_combine))
        fail(" XXX_texture_env_combine\n", QString(), false);

    if (failures == 0) {
        report.accepted = true;
        report.logText.clear();
        report.userText.clear();
        return report;
    }
    // Only the user text gets the request, and only if the extensions differ from those asked for.
    // A small texture limit alone doesn't add it.
    if (caps.extensions != requested) report.userText += requestLine();
    return report;
}

bool TestDrawCaps(GPUCaps& caps, const ProbeFunction& init)
{
    // Zero means not tested yet. A state of -1 returns false at once, without another probe or log
    // entry.
    if (caps.state != 0) return caps.state > 0;
    const GPUCaps::Extensions requested{OGL::eExtensions(kViewportExtensionRequest)};
    // A given function replaces the caps' own Init, which lets a caller supply the probe result.
    const bool initOk = init ? init(caps, requested) : caps.Init(requested);
    const sDrawCapsReport report = JudgeDrawCaps(caps, initOk, requested);
    if (report.accepted) return true;
    caps.SetInitsErrorText(report.userText, -1);
    // Passed through "%s" so that a percent sign in the text isn't read as a format.
    qCritical("%s", report.logText.toLocal8Bit().constData());
    return false;
}

} // namespace GPU
} // namespace Qorva
