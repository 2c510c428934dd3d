#include "app/mainwindow/MainWindowSupport.h"

#include "app/core/QorvaApplication.h"
#include "document/workspace/WorkSpace.h"
#include "formats/identity/AppVars.h"

#include <QSettings>
#include <QWidget>

namespace MainWindowSupport {

QSettings& settings()
{
    if (auto* app = qobject_cast<QorvaApplication*>(QCoreApplication::instance())) return app->settings;
    static QSettings fallback(Qorva::AppVars::companyName(), Qorva::AppVars::applicationName());
    return fallback;
}

QString whiteHint(const QString& html)
{
    QString text = html;
    text.replace(QStringLiteral("<FONT COLOR=\"#18115A\">"), QStringLiteral("<FONT COLOR=\"white\">"),
                 Qt::CaseSensitive);
    return text;
}

namespace {

QString colourModel(const Qorva::DataStorage::ChannelSet& channels)
{
    switch (channels.colorSpace()) {
    case Qorva::DataStorage::ColorSpaceGray:
        return QStringLiteral("Gray");
    case Qorva::DataStorage::ColorSpaceRGB:
        return QStringLiteral("RGB");
    case Qorva::DataStorage::ColorSpaceCMYK:
        return QStringLiteral("CMYK");
    case Qorva::DataStorage::ColorSpaceLab:
        return QStringLiteral("Lab");
    default:
        return QStringLiteral("Unknown");
    }
}

QString depth(Qorva::DataStorage::ChannelType type)
{
    switch (type) {
    case Qorva::DataStorage::ChannelTypeUInt8:
        return QStringLiteral("8");
    case Qorva::DataStorage::ChannelTypeUInt16:
        return QStringLiteral("16");
    case Qorva::DataStorage::ChannelTypeFloat:
        return QStringLiteral("32");
    default:
        return QStringLiteral("Unknown");
    }
}

} // namespace

QString windowTitle(const Qorva::Document::WorkSpace& workspace)
{
    using Qorva::AppVars;
    const Qorva::Document::DocumentData* doc = workspace.CurrentDocument().get();
    if (!doc)
        return QStringLiteral("%1 %2 v.%3")
            .arg(AppVars::companyName(), AppVars::applicationName(), AppVars::applicationVersion());
    // One pass over the template: a "%" in the document's title must not be
    // taken for a placeholder of the size or the colour model.
    return QStringLiteral("%1 %2 v.%3 - %4 (%7/%8, %5x%6)")
        .arg(AppVars::companyName(), AppVars::applicationName(), AppVars::applicationVersion(),
             workspace.Title(), QString::number(doc->size().width), QString::number(doc->size().height),
             colourModel(doc->channelSet()), depth(doc->channelType()));
}

int steppedBrushSize(int value, int delta)
{
    if (delta == 0) return value;
    int v = value + delta;
    if (v <= 0) v = 0;
    return v - v % delta;
}

int parameterAreaHeight(const QWidget* panel)
{
    if (!panel) return 20;
    const QSize hint = panel->sizeHint();
    if (hint.width() < 0 || hint.height() < 0) return 20;
    return hint.height() + 4;
}

} // namespace MainWindowSupport
