// Styles from folders and zip archives made by the tests: the style base,
// palettes and their fallbacks, member lookup through the "$" engine, and
// archives that must be refused (no palette, a wrong password, members that
// declare absurd sizes).
#include "style/core/LoadableStyle.h"
#include "app/core/QorvaApplication.h"
#include "pixels/testsupport/MessageCapture.h"
#include "style/core/Skin.h"
#include "style/core/StyleHelpers.h"
#include "style/core/StyleManager.h"
#include "style/core/ZipEngine.h"
#include "style/core/ZipEngineHandler.h"
#include "style/core/ZipStyle.h"
#include "style/core/tests/StyleTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace Qorva::Style;
using StyleTest::StyleBase;

namespace {

using Qorva::TestSupport::MessageCapture;

// Zips the folder `tree` into `archive` with Debian's zip (a password when
// given).
void zipTree(const QString& tree, const QString& archive, const QString& password = QString())
{
    QStringList arguments{QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("-X")};
    if (!password.isEmpty()) arguments << QStringLiteral("-P") << password;
    arguments << archive << QStringLiteral(".");
    // gtest's ASSERT macros return from the function they stand in, so this helper has to be void.
    // A failure here is recorded but ends only the helper, and the calling test runs on. Archiving
    // "." from inside the tree gives member names relative to it, such as skin/x.png, which
    // "$/skin/x.png" later asks for.
    ASSERT_TRUE(StyleTest::run(tree, QStringLiteral("zip"), arguments));
}

// Writes a stored archive with python's zipfile from name=file pairs, then
// sets the declared uncompressed size of member `target` (both headers).
void zipWithDeclaredSize(const QString& archive, const QString& target, qint64 declared,
                         const QStringList& members)
{
    // The script finds each central directory record by its signature and compares the name at
    // offset 46, whose length is at 28, with the target. On a match it overwrites the uncompressed
    // size at offset 24, then follows the offset stored at 42 to the local header and overwrites
    // the size at 22 there. Only the declared sizes change and the stored bytes stay, so header
    // and data disagree on purpose. The size is packed as 32 unsigned bits, so a larger or
    // negative value makes the script fail.
    static const char script[] = R"(
import struct, sys, zipfile
out, target, declared = sys.argv[1], sys.argv[2], int(sys.argv[3])
with zipfile.ZipFile(out, 'w', zipfile.ZIP_STORED) as z:
    for pair in sys.argv[4:]:
        name, path = pair.split('=', 1)
        z.write(path, name)
data = bytearray(open(out, 'rb').read())
i = data.find(b'PK\x01\x02')
while i >= 0:
    length = struct.unpack_from('<H', data, i + 28)[0]
    if data[i + 46:i + 46 + length].decode() == target:
        struct.pack_into('<I', data, i + 24, declared)
        local = struct.unpack_from('<I', data, i + 42)[0]
        struct.pack_into('<I', data, local + 22, declared)
    i = data.find(b'PK\x01\x02', i + 4)
open(out, 'wb').write(data)
)";
    // With -c, python sets sys.argv[0] to "-c", so the archive is argv[1], the target argv[2] and
    // the size argv[3]; the name=file pairs must therefore come last, from argv[4] on.
    QStringList arguments{QStringLiteral("-c"), QString::fromLatin1(script), archive, target,
                          QString::number(declared)};
    arguments += members;
    ASSERT_TRUE(StyleTest::run(QDir::tempPath(), QStringLiteral("python3"), arguments));
}

// A style tree: its standard palette (Window colour), an extended colour,
// and a 7 x 5 image "skin/x.png" and "a/b/c.png".
void writeTree(const QString& root, const QString& window)
{
    QDir().mkpath(root);
    QFile std(root + QStringLiteral("/Standard.palette"));
    // Neither file is closed by hand: the QFile destructors flush and close both when this
    // function returns. Anything that reads or zips the tree must therefore run after writeTree,
    // not inside it.
    ASSERT_TRUE(std.open(QIODevice::WriteOnly));
    std.write(StyleTest::standardPaletteXml(window));
    QFile ext(root + QStringLiteral("/Extended.palette"));
    ASSERT_TRUE(ext.open(QIODevice::WriteOnly));
    ext.write(StyleTest::extendedPaletteXml(QStringLiteral("OverlayEdge"), QStringLiteral("1;2;3;4")));
    // Width and height differ, so an image loaded with the two swapped would show up in the size
    // check.
    StyleTest::writePng(root + QStringLiteral("/skin/x.png"), 7, 5, qRgb(10, 200, 30));
    StyleTest::writePng(root + QStringLiteral("/a/b/c.png"), 3, 3, qRgb(1, 1, 1));
}

} // namespace

TEST(LoadableStyleTest, FolderStyleReadsItsPalettesAndImages)
{
    // setup: the folder style "Blue" with both palettes and a 20 x 20 slider
    // handle, and a folder "Plain" with no palette at all.
    StyleBase base;
    // The window colour is written as red;green;blue, so "0;0;200" must come back as QColor(0, 0,
    // 200), both from the style and from the application palette.
    writeTree(base.styles() + QStringLiteral("/Blue"), QStringLiteral("0;0;200"));
    StyleTest::writePng(base.styles() + QStringLiteral("/Blue/skin/palette-slider-button.png"), 20, 20,
                        qRgb(0, 0, 200));
    // A bare folder is enough to be listed as a style. It also lets the end of the test show what
    // a style answers when it has no palette file of its own.
    QDir().mkpath(base.styles() + QStringLiteral("/Plain"));
    EXPECT_EQ(LoadableStyle::ResourcePath(), base.path());
    const QStringList names = StyleManager::styleNames();
    EXPECT_TRUE(names.contains(QStringLiteral("Blue")) && names.contains(QStringLiteral("Plain")));

    // Locals are destroyed in reverse order, so the applied style goes before `base`, whose folder
    // its resource path points into.
    StyleTest::AppliedStyle blue(QStringLiteral("Blue"));
    EXPECT_EQ(blue.style()->objectName(), QStringLiteral("Blue"));
    // The property ends in a slash, so a relative name such as skin/x.png can be appended to it
    // directly.
    EXPECT_EQ(blue.style()->property("ResourcePath").toString(),
              base.path() + QStringLiteral("/Styles/Blue/"));
    EXPECT_EQ(blue.style()->standardPalette().color(QPalette::Active, QPalette::Window), QColor(0, 0, 200));
    EXPECT_EQ(QApplication::palette().color(QPalette::Active, QPalette::Window), QColor(0, 0, 200));
    EXPECT_EQ(Qorva::Style::Skin::getColor(Skin::OverlayEdge, QColor()), QColor(1, 2, 3, 4));
    // "Extended.palette" holds OverlayEdge alone, and the fallback passed here is an invalid
    // colour. Getting 153, 153, 153 therefore proves that ids missing from the file keep a
    // built-in value instead of reaching the caller's fallback.
    EXPECT_EQ(Qorva::Style::Skin::getColor(Skin::TabShadow, QColor()), QColor(153, 153, 153));
    // The length follows the 20 x 20 handle image written above; MetricsTest expects 13 from the
    // default style, so 13 here would mean the folder's image was not used.
    EXPECT_EQ(blue.style()->pixelMetric(QStyle::PM_SliderLength), 20);
    // Icon sets missing in the folder come from the default style.
    const QImage close = iconByPrefix(QStringLiteral("Docking/close")).pixmap(12, 12).toImage();
    EXPECT_EQ(close.pixelColor(0, 0), QColor(0xd4d4d4));

    // createStyle hands over a style without applying it, so the palette of "Blue" stays in force
    // for the application while "Plain" is examined.
    std::unique_ptr<QStyle> plain(StyleManager::createStyle(QStringLiteral("Plain")));
    EXPECT_EQ(plain->objectName(), QStringLiteral("Plain"));
    EXPECT_EQ(plain->standardPalette().color(QPalette::Disabled, QPalette::Text), QColor(0xc7c7c7));
}

TEST(LoadableStyleTest, StyleBaseFromTheSettingOrTheExecutableFolder)
{
    StyleBase base;
    // The settings belong to QorvaApplication, so the test program must have created its
    // application as that class; for another class the cast gives null and the next line has
    // nothing to work on.
    auto* app = qobject_cast<QorvaApplication*>(QCoreApplication::instance());
    // The slash added here must be gone from ResourcePath(). If it stayed, the style's property
    // would read "//Styles/Slash/" in the middle instead of "/Styles/Slash/".
    app->settings.setValue(QStringLiteral("ResourcePath"), base.path() + QLatin1Char('/'));
    EXPECT_EQ(LoadableStyle::ResourcePath(), base.path());
    QDir().mkpath(base.styles() + QStringLiteral("/Slash"));
    std::unique_ptr<QStyle> style(LoadableStyle::create(QStringLiteral("Slash")));
    ASSERT_TRUE(style);
    EXPECT_EQ(style->property("ResourcePath").toString(), base.path() + QStringLiteral("/Styles/Slash/"));
    // An empty setting counts as no setting, which brings in the executable's folder. The change
    // takes effect on the next call, so the path is not remembered from the earlier ones.
    app->settings.setValue(QStringLiteral("ResourcePath"), QString());
    EXPECT_EQ(LoadableStyle::ResourcePath(), QCoreApplication::applicationDirPath());
}

TEST(LoadableStyleTest, BrokenPaletteIsRefusedWithOneWarning)
{
    // setup: a folder style whose "Standard.palette" breaks off mid-element.
    StyleBase base;
    base.write(QStringLiteral("Styles/Broken/Standard.palette"),
               "<!DOCTYPE palette>\n<palette>\n<color name=\"Window\" active=\"1;2;3\"/>\n<color name=");
    // The capture has to exist before createStyle, because the warning is raised while the style
    // is being built.
    MessageCapture log;
    std::unique_ptr<QStyle> style(StyleManager::createStyle(QStringLiteral("Broken")));
    EXPECT_EQ(style->objectName(), QStringLiteral("Broken"));
    // The answer is the default #e0e0e0 and not the 1;2;3 that preceded the break: a palette file
    // is taken whole or not at all. The style itself is still created under its own name.
    EXPECT_EQ(style->standardPalette().color(QPalette::Active, QPalette::Window), QColor(0xe0e0e0));
    ASSERT_EQ(log.warnings().filter(QStringLiteral("Standard.palette")).size(), 1)
        << log.warnings().join('\n').toStdString();
    EXPECT_EQ(log.warnings().filter(QStringLiteral("line 4")).size(), 1)
        << log.warnings().join('\n').toStdString();
}

TEST(ZipStyleTest, ArchiveServesItsMembersAsDollarFiles)
{
    // setup: "Foo.ZIP" whose palette member is spelled in capitals, with
    // skin/x.png (7 x 5) and a/b/c.png.
    StyleBase base;
    QTemporaryDir tree;
    writeTree(tree.path(), QStringLiteral("200;0;0"));
    // The rename has to come before zipping, so that the archive holds only the capital spelling.
    // The red window colour can then be found only if the lookup of the palette member ignores
    // case.
    QFile::rename(tree.filePath(QStringLiteral("Standard.palette")),
                  tree.filePath(QStringLiteral("STANDARD.PALETTE")));
    zipTree(tree.path(), base.styles() + QStringLiteral("/Foo.ZIP"));
    // Comparing with the complete list checks two things: the ending ".ZIP" is recognised in
    // capitals and cut off the name, and nothing else is reported.
    EXPECT_EQ(ZipStyle::styleNames(), QStringList{QStringLiteral("Foo")});

    StyleTest::AppliedStyle foo(QStringLiteral("Foo"));
    EXPECT_STREQ(foo.style()->metaObject()->className(), "Qorva::Style::QorvaStyle");
    EXPECT_EQ(foo.style()->objectName(), QStringLiteral("Foo"));
    EXPECT_EQ(foo.style()->property("ResourcePath").toString(), QStringLiteral("$/"));
    EXPECT_EQ(foo.style()->standardPalette().color(QPalette::Active, QPalette::Window), QColor(200, 0, 0));
    EXPECT_EQ(Skin::getColor(Skin::OverlayEdge, QColor()), QColor(1, 2, 3, 4));

    // Plain QFileInfo, QFile and QPixmap can open these names because Qt asks the registered file
    // engine handlers first, and the one for the applied archive answers for "$/".
    const QFileInfo x(QStringLiteral("$/skin/x.png"));
    EXPECT_TRUE(x.exists());
    // The size reported is that of the unpacked member, equal to the source file, whatever the
    // archive needed to store it.
    EXPECT_EQ(x.size(), QFileInfo(tree.filePath(QStringLiteral("skin/x.png"))).size());
    EXPECT_EQ(x.fileName(), QStringLiteral("x.png"));
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral("$/Skin/X.png")));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("$/skin/none.png")));
    EXPECT_EQ(QFileInfo(QStringLiteral("$/a/b/c.png")).path(), QStringLiteral("$/a/b"));
    // QFileInfo gives the folder of a top-level member as "$" without a slash, while the engine's
    // own PathName in ZipEngineTest is "$/".
    EXPECT_EQ(QFileInfo(QStringLiteral("$/STANDARD.PALETTE")).path(), QStringLiteral("$"));
    // realName turns a style-relative name into one that Qt can open; with this style applied it
    // has to lead into the archive.
    const QPixmap image(StyleManager::realName(QStringLiteral("skin/x.png")));
    EXPECT_EQ(image.size(), QSize(7, 5));
    EXPECT_EQ(image.toImage().pixelColor(3, 2), QColor(10, 200, 30));

    QFile palette(QStringLiteral("$/Standard.palette"));
    // Members can only be read. A mode that includes writing is refused by the engine, and its
    // message passes through QFile to the caller.
    EXPECT_FALSE(palette.open(QIODevice::ReadWrite));
    EXPECT_EQ(palette.errorString(), QStringLiteral("File not open!"));
}

TEST(ZipEngineTest, ReadsPositiveCountsThenReportsReadError)
{
    // setup: an archive with a 3000-byte palette, opened by a handler of the
    // test's own and read through its engine in 1000-byte steps.
    QTemporaryDir tree;
    QByteArray text(3000, 'p');
    QFile file(tree.filePath(QStringLiteral("Standard.palette")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    // The file must be closed before zip runs in another process, since buffered bytes would
    // otherwise be absent from the archive.
    file.close();
    StyleTest::writePng(tree.filePath(QStringLiteral("c.png")), 2, 2, qRgb(0, 0, 0));
    QTemporaryDir out;
    const QString archive = out.filePath(QStringLiteral("t.zip"));
    zipTree(tree.path(), archive);
    ZipEngineHandler handler(archive);
    // create() returns a bare pointer that the caller owns, as Qt's handler interface demands. The
    // handler is declared first, so it outlives the engine.
    std::unique_ptr<QAbstractFileEngine> engine(handler.create(QStringLiteral("$/Standard.palette")));
    ASSERT_TRUE(engine);
    EXPECT_EQ(engine->size(), 3000);
    EXPECT_EQ(engine->fileName(QAbstractFileEngine::PathName), QStringLiteral("$/"));
    EXPECT_EQ(engine->fileName(QAbstractFileEngine::BaseName), QStringLiteral("Standard.palette"));
    EXPECT_EQ(engine->fileFlags(QAbstractFileEngine::FileInfoAll),
              QAbstractFileEngine::FileFlags(0x400000 | 0x24444));
    // uint(-2) is 4294967294, the value Qt uses for an owner that is not known.
    EXPECT_EQ(engine->ownerId(QAbstractFileEngine::OwnerUser), uint(-2));
    ASSERT_TRUE(engine->open(QIODevice::ReadOnly));
    char buffer[1000];
    QByteArray read;
    // Three reads of at most 1000 bytes can give the 3000 bytes only if each one fills the buffer,
    // so the comparison after the loop also rules out short reads.
    for (int i = 0; i < 3; ++i) {
        const qint64 n = engine->read(buffer, sizeof buffer);
        ASSERT_GT(n, 0);
        read.append(buffer, int(n));
    }
    EXPECT_EQ(read, text);
    EXPECT_EQ(engine->pos(), 3000);
    EXPECT_TRUE(engine->extension(QAbstractFileEngine::AtEndExtension));
    // Reading at the end gives -1 with ReadError, not 0. A loop over this engine must therefore
    // stop by position or AtEndExtension, as checked just before, and not wait for an empty read.
    EXPECT_EQ(engine->read(buffer, sizeof buffer), -1);
    EXPECT_EQ(engine->error(), QFile::ReadError);
    EXPECT_EQ(engine->errorString(), QStringLiteral("Read error!"));
    EXPECT_TRUE(engine->close());
    // A null engine tells Qt to go on to the next handler or the real file system. That is the
    // answer for a missing member, a name without the "$/" prefix, an empty name and the archive
    // root itself.
    EXPECT_EQ(handler.create(QStringLiteral("$/missing.png")), nullptr);
    EXPECT_EQ(handler.create(QStringLiteral("skin/x.png")), nullptr);
    EXPECT_EQ(handler.create(QString()), nullptr);
    EXPECT_EQ(handler.create(QStringLiteral("$/")), nullptr);
}

TEST(ZipStyleTest, RefusedArchivesFallBackToTheDefaultStyleAndSayWhyOnce)
{
    // setup: an archive without a palette, one locked by a password, and one
    // whose palette declares 100 MiB.
    StyleBase base;
    QTemporaryDir plain, locked;
    StyleTest::writePng(plain.filePath(QStringLiteral("skin/x.png")), 2, 2, qRgb(0, 0, 0));
    zipTree(plain.path(), base.styles() + QStringLiteral("/NoPalette.zip"));
    writeTree(locked.path(), QStringLiteral("0;200;0"));
    zipTree(locked.path(), base.styles() + QStringLiteral("/Locked.zip"), QStringLiteral("secret"));
    // The member claims 104857600 bytes while its data is only the small palette, so a size limit
    // can be tested without writing a large file.
    zipWithDeclaredSize(
        base.styles() + QStringLiteral("/Huge.zip"), QStringLiteral("Standard.palette"), 100 * 1024 * 1024,
        {QStringLiteral("Standard.palette=") + locked.filePath(QStringLiteral("Standard.palette"))});

    const struct
    {
        const char* name;
        const char* reason;
    } cases[] = {
        {"NoPalette", "Not open zip file!"}, {"Locked", "Wrong password!"}, {"Huge", "Not open zip file!"}};
    for (const auto& c : cases) {
        // A new capture for each archive keeps the count of one from being spoiled by warnings of
        // the previous round.
        MessageCapture log;
        std::unique_ptr<QStyle> style(StyleManager::createStyle(QString::fromLatin1(c.name)));
        EXPECT_EQ(style->objectName(), QStringLiteral("QorvaStyle")) << c.name;
        EXPECT_EQ(style->property("ResourcePath").toString(), QStringLiteral(":/style/")) << c.name;
        EXPECT_EQ(log.warnings().filter(QString::fromLatin1(c.reason)).size(), 1)
            << c.name << ": " << log.warnings().join('\n').toStdString();
    }

    // The password after "|" opens the locked archive; a wrong one does not.
    const QString lockedPath = base.styles() + QStringLiteral("/Locked.zip");
    {
        // The inner block ends this handler's life before the next is made. A handler registers
        // with Qt on construction and leaves on destruction, so two alive at once would both claim
        // "$/".
        ZipEngineHandler handler(lockedPath + QStringLiteral("|secret"));
        QFile palette(QStringLiteral("$/Standard.palette"));
        ASSERT_TRUE(palette.open(QIODevice::ReadOnly));
        EXPECT_EQ(palette.readAll(), StyleTest::standardPaletteXml(QStringLiteral("0;200;0")));
    }
    // The password is tried in the constructor, so a wrong one never yields a handler. "secreT"
    // has the right length and differs in the last letter's case alone, which shows that the
    // comparison is exact.
    for (const char* wrong : {"|wrong", "|secreT", "|x"})
        EXPECT_THROW(ZipEngineHandler(lockedPath + QLatin1String(wrong)), std::runtime_error) << wrong;
    EXPECT_THROW(ZipEngineHandler(base.path() + QStringLiteral("/nothing.zip")), std::runtime_error);
}

TEST(ZipEngineTest, DeclaredSizesBoundWhatIsReadAndHugeMembersAreMissing)
{
    // setup: a stored archive with a normal palette, a member declaring
    // 100 MiB, one declaring 10 of its 100 bytes, and a hostile name.
    QTemporaryDir tree;
    const QString palette = tree.filePath(QStringLiteral("p"));
    const QString hundred = tree.filePath(QStringLiteral("h"));
    QFile p(palette), h(hundred);
    ASSERT_TRUE(p.open(QIODevice::WriteOnly) && h.open(QIODevice::WriteOnly));
    p.write(StyleTest::standardPaletteXml(QStringLiteral("1;1;1")));
    h.write(QByteArray(100, 'h'));
    p.close();
    h.close();
    const QString huge = tree.filePath(QStringLiteral("huge.zip"));
    // Only skin/huge.png gets the false size. The other two members keep true ones, so they show
    // that one oversized member does not make the whole archive unusable.
    zipWithDeclaredSize(huge, QStringLiteral("skin/huge.png"), 100 * 1024 * 1024,
                        {QStringLiteral("Standard.palette=") + palette,
                         QStringLiteral("skin/huge.png=") + hundred,
                         QStringLiteral("../escape.bin=") + hundred});
    {
        ZipEngineHandler handler(huge);
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("$/skin/huge.png")));
        // The ".." is part of the member's name here and not a step up a folder: the name after
        // "$/" is looked up in the archive, and the 100 bytes come from there.
        QFile escape(QStringLiteral("$/../escape.bin"));
        ASSERT_TRUE(escape.open(QIODevice::ReadOnly));
        EXPECT_EQ(escape.readAll(), QByteArray(100, 'h'));
    }
    const QString shortened = tree.filePath(QStringLiteral("short.zip"));
    zipWithDeclaredSize(
        shortened, QStringLiteral("ten.bin"), 10,
        {QStringLiteral("Standard.palette=") + palette, QStringLiteral("ten.bin=") + hundred});
    // From here on "$/" means the second archive; the block above has already destroyed the
    // handler of the first.
    ZipEngineHandler handler(shortened);
    QFile ten(QStringLiteral("$/ten.bin"));
    // The declared 10 wins over the 100 bytes present, both in the reported size and in what
    // readAll returns, so callers that trust size() for a buffer do not receive more.
    EXPECT_EQ(QFileInfo(ten).size(), 10);
    ASSERT_TRUE(ten.open(QIODevice::ReadOnly));
    EXPECT_EQ(ten.readAll(), QByteArray(10, 'h'));
}
