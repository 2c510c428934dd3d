// Every resource path the application's parts ask for resolves once the
// bundles are registered, with each state image an icon loader looks for;
// the profile and the catalogues open before any application object exists;
// the help page is found.
#include "app/resources/AppResources.h"
#include "style/core/DarkStyle.h"
#include "style/core/StyleHelpers.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The offscreen platform and fontconfig keep blocks the leak checker cannot see freed.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\nleak:libfontconfig.so\n";
}
#endif

namespace {

enum class Form
{
    Exact,     // the path itself is the image
    Plain,     // ".png", "-hover.png", "-clicked.png", "-disabled.png"
    Normal,    // the four "-normal" images
    Checkable, // the four "-normal" and the four "-checked" images
};

struct PathCase
{
    std::string path;
    Form form;
    int width;
    int height;
};

void PrintTo(const PathCase& c, std::ostream* os)
{
    *os << c.path;
}

QStringList filesOf(const PathCase& c)
{
    const QString p = QString::fromStdString(c.path);
    QStringList suffixes;
    switch (c.form) {
    case Form::Exact:
        return {p};
    case Form::Plain:
        suffixes = QStringList{".png", "-hover.png", "-clicked.png", "-disabled.png"};
        break;
    case Form::Checkable:
        suffixes = QStringList{"-checked.png", "-checked-hovered.png", "-checked-clicked.png",
                               "-checked-disabled.png"};
        Q_FALLTHROUGH();
    case Form::Normal:
        suffixes << "-normal.png"
                 << "-normal-hovered.png"
                 << "-normal-clicked.png"
                 << "-normal-disabled.png";
        break;
    }
    QStringList files;
    for (const QString& s : suffixes)
        files << p + s;
    return files;
}

std::vector<PathCase> namedPaths()
{
    std::vector<PathCase> cases;
    const auto add = [&](const std::string& path, Form form, int w, int h = 0) {
        cases.push_back(PathCase{path, form, w, h ? h : w});
    };
    // The retouching filter: its icon, its tools and their cursors.
    add(":/filter/larkfen", Form::Exact, 32);
    add(":/style/DocumentFilters/larkfen", Form::Normal, 32);
    for (const char* t :
         {"ns_selection", "ns_shield", "ns_bucket", "ns_linepen", "ns_locrun", "ns_patch", "spot_stamp"})
        add(std::string(":/png/Resources/") + t, Form::Checkable, 24);
    for (const char* t : {"erase", "magic_wand", "clone_stamp", "healing_stamp", "hand", "zoom"})
        add(std::string(":/style/tools/") + t, Form::Checkable, 24);
    add(":/style/tools/run", Form::Normal, 24);
    for (const char* c : {"paint_bucket_32x32.png", "MagicWand_32x32.png", "EyeDrop_32x32.png"})
        add(std::string(":/cursors/Resources/") + c, Form::Exact, 32);
    // The top bar, its share menu and the product link, in both styles.
    add(":/png/Resources/click_me", Form::Normal, 36);
    for (const char* root : {":/style/topbar/", ":/ExtraStyles/Styles/DarkStyle/topbar/"}) {
        for (const char* b :
             {"open", "save", "print", "share", "load_outlines", "save_outlines", "undo", "redo", "batch",
              "run", "ok", "help", "info", "settings", "facebook", "twitter", "flickr", "tumblr", "google"})
            add(std::string(root) + b, Form::Normal, 36);
        add(std::string(root) + "strokes", Form::Checkable, 36);
        add(std::string(root) + "rollupbar_background.png", Form::Exact, 8, 16);
    }
    // The print dialog's orientation and position buttons.
    add(":/png/print-album.png", Form::Exact, 24);
    add(":/png/print-portrait.png", Form::Exact, 24);
    for (int i = 1; i <= 9; ++i) {
        add(":/png/print-" + std::to_string(i) + ".png", Form::Exact, 20);
        add(":/style/png/arrow_" + std::to_string(i), Form::Checkable, 20);
    }
    // The roll-up bar and the navigator.
    for (const char* side : {"left", "right", "top", "bottom"})
        add(std::string(":/png/expand_to_") + side, Form::Normal, 16);
    add(":/style/skin/palette-button-minus", Form::Plain, 16);
    add(":/style/skin/palette-button-plus", Form::Plain, 16);
    // The bundles of the libraries below, registered by the same call.
    add(":/appicon/Resources/Larkfen_64x64.png", Form::Exact, 64);
    add(":/qorvaicon/qorva_icon_16x16.png", Form::Exact, 16);
    add(":/flags/flag_de.png", Form::Exact, 0);
    add(":/style/Docking/close", Form::Plain, 12);
    return cases;
}

class ResourcePath : public ::testing::TestWithParam<PathCase>
{
};

// One offscreen application per test that needs pixmaps.
std::unique_ptr<QApplication> makeApplication()
{
    static int argc = 1;
    static char name[] = "app_resources_tests";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QApplication>(argc, argv);
}

QImage pixmapImage(const QIcon& icon, QIcon::Mode mode, QIcon::State state)
{
    return icon.pixmap(QSize(24, 24), mode, state).toImage();
}

} // namespace

TEST(AppResources, ProfileAndCataloguesOpenBeforeTheApplicationObject)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    Qorva::initApplicationResources();
    QFile cmyk(QStringLiteral(":/profile/cmyk.icc"));
    ASSERT_TRUE(cmyk.open(QIODevice::ReadOnly));
    EXPECT_EQ(cmyk.read(40).mid(36, 4), QByteArray("acsp"));
    for (const char* code : {"en", "de", "fr", "es", "it", "pt", "ru", "jp"})
        for (const char* base : {"larkfen_", "qorvalib_"}) {
            QTranslator translator;
            EXPECT_TRUE(translator.load(QStringLiteral(":/translate/Translations/") + QLatin1String(base) +
                                        QLatin1String(code) + QStringLiteral(".qm")))
                << base << code;
        }
}

TEST_P(ResourcePath, ResolvesWithEveryStateImage)
{
    Qorva::initApplicationResources();
    const PathCase& c = GetParam();
    for (const QString& file : filesOf(c)) {
        const QImage image(file);
        ASSERT_FALSE(image.isNull()) << file.toStdString();
        if (c.width) {
            EXPECT_EQ(image.size(), QSize(c.width, c.height)) << file.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AppResources, ResourcePath, ::testing::ValuesIn(namedPaths()));

TEST(AppResources, StatesLookApartAndStylesPickTheirOwnSet)
{
    Qorva::initApplicationResources();
    auto app = makeApplication();
    // An absolute prefix: the palette's own tool in its four looks.
    const QIcon brush = Qorva::Style::iconByPrefix(QStringLiteral(":/png/Resources/ns_selection"));
    ASSERT_FALSE(brush.isNull());
    const QImage normal = pixmapImage(brush, QIcon::Normal, QIcon::Off);
    EXPECT_NE(normal, pixmapImage(brush, QIcon::Active, QIcon::Off));
    EXPECT_NE(normal, pixmapImage(brush, QIcon::Disabled, QIcon::Off));
    EXPECT_NE(normal, pixmapImage(brush, QIcon::Normal, QIcon::On));

    // A prefix relative to the style: the dark style has its own top bar.
    const QIcon lightOpen = Qorva::Style::iconByPrefix(QStringLiteral("topbar/open"));
    ASSERT_FALSE(lightOpen.isNull());
    const QImage light = pixmapImage(lightOpen, QIcon::Normal, QIcon::Off);
    QApplication::setStyle(new Qorva::Style::DarkStyle);
    const QIcon darkOpen = Qorva::Style::iconByPrefix(QStringLiteral("topbar/open"));
    ASSERT_FALSE(darkOpen.isNull());
    EXPECT_NE(light, pixmapImage(darkOpen, QIcon::Normal, QIcon::Off));
}

TEST(AppResources, HelpIndexIsTheCopyBesideTheProgramNotTheSourceTree)
{
    // The build tree keeps the page where an installed tree has it:
    // ../share/larkfen from the program's folder, whatever the user's data
    // folders hold. The program's folder is known once an application
    // object exists.
    int argc = 1;
    char name[] = "app_resources_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("HOME", home.path().toLocal8Bit());
    QStandardPaths::setTestModeEnabled(true);
    const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    ASSERT_FALSE(dataDir.isEmpty());
    ASSERT_TRUE(QDir().mkpath(dataDir + QStringLiteral("/help")));
    QFile copy(dataDir + QStringLiteral("/help/index.html"));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write("<html></html>");
    copy.close();

    const QString beside = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                           QStringLiteral("/../share/larkfen/help/index.html"));
    EXPECT_EQ(Qorva::helpIndexPath(), beside);
    QFile page(beside);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(page.readAll().contains("<html"));
    ASSERT_TRUE(QDir(dataDir + QStringLiteral("/help")).removeRecursively());
}

TEST(AppResources, HelpPageOfALanguageIsItsTranslationBesideTheIndex)
{
    int argc = 1;
    char name[] = "app_resources_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    const QString index = Qorva::helpIndexPath();
    ASSERT_FALSE(index.isEmpty());
    const QString folder = QFileInfo(index).absolutePath();
    const struct
    {
        const char* language;
        QString page;
    } cases[] = {
        {"de", folder + QStringLiteral("/index_de.html")},
        {"jp", folder + QStringLiteral("/index_jp.html")},
        // English is the index itself; a language without a page, and a code
        // that is no plain name, get the index.
        {"en", index},
        {"ru", index},
        {"../de", index},
        {"", index},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Qorva::helpIndexPath(QLatin1String(c.language)).toStdString(), c.page.toStdString())
            << c.language;
}
