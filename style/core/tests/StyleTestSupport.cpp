// Test support and the entry point: one application object for all tests.
#include "style/core/tests/StyleTestSupport.h"

#include "app/core/QorvaApplication.h"
#include "app/core/tests/AppTestEnvironment.h"
#include "pixels/testsupport/GuiTestStart.h"
#include "style/core/StyleManager.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
// The offscreen platform and the font configuration keep blocks the leak
// checker cannot see freed; neither is ours to release.
extern "C" const char* __lsan_default_suppressions()
{
    // One "leak:" pattern stands on each line; a leak is dropped when a frame of its allocation
    // stack matches a pattern.
    return "leak:libqoffscreen.so\nleak:libfontconfig.so\n";
}
#endif

namespace StyleTest {

namespace {

// The cast gives null when no application exists or when it is of another class, and the callers
// here use the result unchecked. A StyleBase can therefore be made only while main's
// QorvaApplication is alive.
QorvaApplication* application()
{
    return qobject_cast<QorvaApplication*>(QCoreApplication::instance());
}

} // namespace

StyleBase::StyleBase()
{
    QDir().mkpath(styles());
    // The key is shared by the whole process, so one StyleBase can be in effect at a time.
    application()->settings.setValue(QStringLiteral("ResourcePath"), path());
}

StyleBase::~StyleBase()
{
    // The key is removed, not set back to an earlier value. This body runs before m_dir is
    // destroyed, so the setting is gone before the temporary folder is.
    application()->settings.remove(QStringLiteral("ResourcePath"));
}

void StyleBase::write(const QString& relative, const QByteArray& bytes) const
{
    const QString file = path() + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    // A failed ASSERT leaves this function alone: the calling test goes on and meets the missing
    // file later.
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_EQ(out.write(bytes), bytes.size());
}

QImage solid(int width, int height, QRgb color)
{
    QImage image(width, height, QImage::Format_ARGB32);
    // The colour is stored as the raw pixel value, which fits because a pixel of Format_ARGB32 has
    // the layout of a QRgb, alpha included.
    image.fill(color);
    return image;
}

QByteArray solidPng(int width, int height, QRgb color)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    solid(width, height, color).save(&buffer, "PNG");
    return bytes;
}

void writePng(const QString& path, int width, int height, QRgb color)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(solid(width, height, color).save(path, "PNG")) << path.toStdString();
}

void copyResources(const QString& from, const QString& to)
{
    QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        // The remainder keeps its leading slash: ":/style/skin/a/b.png" with `from` ":/style/skin"
        // gives "/a/b.png". Both folders are thus passed without a slash at the end.
        const QString target = to + source.mid(from.size());
        QDir().mkpath(QFileInfo(target).absolutePath());
        // QFile::copy does not overwrite, so a target that already exists fails the assertion.
        ASSERT_TRUE(QFile::copy(source, target)) << target.toStdString();
        QFile copy(target);
        ASSERT_TRUE(copy.setPermissions(copy.permissions() | QFileDevice::WriteOwner))
            << target.toStdString();
    }
}

bool run(const QString& folder, const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(tool, arguments);
    // A tool that cannot start or runs past 30 seconds gives false without a recorded test
    // failure, so the caller has to check the result.
    if (!process.waitForFinished(30000)) return false;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << tool.toStdString() << ": " << process.readAll().toStdString();
        return false;
    }
    return true;
}

AppliedStyle::AppliedStyle(const QString& name) : m_style(Qorva::Style::StyleManager::createStyle(name))
{
    Qorva::Style::StyleManager::applyStyle(m_style);
}

AppliedStyle::~AppliedStyle()
{
    // The style set here is the fixed default that main applies, not the one that was active
    // before, so nested objects do not bring back the outer style.
    Qorva::Style::StyleManager::applyStyle(
        Qorva::Style::StyleManager::createStyle(QStringLiteral("QorvaStyle")));
}

QByteArray standardPaletteXml(const QString& windowColor)
{
    // One arg() call fills all three places of %1. The colour goes in unescaped, so it must be
    // valid inside an XML attribute.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE palette>\n"
                          "<palette version=\"1.0\">\n"
                          "    <color name=\"Window\" active=\"%1\" inactive=\"%1\" disabled=\"%1\"/>\n"
                          "</palette>\n")
        .arg(windowColor)
        .toUtf8();
}

QByteArray extendedPaletteXml(const QString& name, const QString& value)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE palette>\n"
                          "<palette version=\"1.0\">\n    <color name=\"%1\" active=\"%2\"/>\n</palette>\n")
        .arg(name, value)
        .toUtf8();
}

} // namespace StyleTest

int main(int argc, char** argv)
{
    // On false the tests run without the QorvaApplication made below.
    if (!Qorva::TestSupport::StartGuiTests(&argc, argv)) return RUN_ALL_TESTS();
    // The settings and the application's log stay in a private home.
    AppTest::PrivateHome::ofThisProcess();
    // What the constructor prints to stderr is captured and dropped.
    testing::internal::CaptureStderr();
    QorvaApplication app(argc, argv);
    testing::internal::GetCapturedStderr();
    // The application's log handler would swallow the test's warnings.
    qInstallMessageHandler(nullptr);
    app.settings.remove(QStringLiteral("ResourcePath"));
    Qorva::Style::StyleManager::applyStyle(
        Qorva::Style::StyleManager::createStyle(QStringLiteral("QorvaStyle")));
    return RUN_ALL_TESTS();
}
