// Icons from file sets: the two forms with their fallbacks, images taken
// pixel for pixel, and engines that follow the application style, rebuilt
// once per style switch at their next paint.
#include "style/core/StyleHelpers.h"
#include "style/core/StyleIconEngine.h"
#include "style/core/tests/StyleTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <ostream>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Qorva::Style;

namespace {

// A 16 x 16 image whose every pixel differs, its blue channel set by `seed`.
QImage patterned(int seed)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            image.setPixel(x, y, qRgb(x * 16, y * 16, seed));
    return image;
}

// Modes and states as one key, for the tables.
enum Slot
{
    NormalOff,
    ActiveOff,
    SelectedOff,
    DisabledOff,
    NormalOn,
    ActiveOn,
    SelectedOn,
    DisabledOn
};
const struct
{
    QIcon::Mode mode;
    QIcon::State state;
} slotModes[] = {{QIcon::Normal, QIcon::Off},   {QIcon::Active, QIcon::Off}, {QIcon::Selected, QIcon::Off},
                 {QIcon::Disabled, QIcon::Off}, {QIcon::Normal, QIcon::On},  {QIcon::Active, QIcon::On},
                 {QIcon::Selected, QIcon::On},  {QIcon::Disabled, QIcon::On}};

// One file set: the suffixes present (each file patterned by its index in
// the list), and which file each slot shows (-1: nothing was added).
struct FileSetCase
{
    const char* label;
    std::vector<const char*> files;
    std::map<Slot, int> shows;
};

void PrintTo(const FileSetCase& c, std::ostream* os)
{
    *os << c.label;
}

class FileSets : public ::testing::TestWithParam<FileSetCase>
{
};

} // namespace

TEST_P(FileSets, SlotsShowTheirFilesPixelForPixel)
{
    const FileSetCase& c = GetParam();
    QTemporaryDir dir;
    for (size_t i = 0; i < c.files.size(); ++i)
        ASSERT_TRUE(patterned(int(i) * 30 + 10).save(dir.filePath(QStringLiteral("x") + c.files[i]), "PNG"));
    // An absolute prefix: the files as they stand.
    const QIcon icon = iconByPrefix(dir.filePath(QStringLiteral("x")));
    if (c.shows.empty()) {
        EXPECT_TRUE(icon.isNull()) << c.label;
        return;
    }
    ASSERT_FALSE(icon.isNull()) << c.label;
    for (int slot = NormalOff; slot <= DisabledOn; ++slot) {
        const auto it = c.shows.find(Slot(slot));
        const QList<QSize> sizes = icon.availableSizes(slotModes[slot].mode, slotModes[slot].state);
        if (it == c.shows.end()) {
            EXPECT_TRUE(sizes.isEmpty()) << c.label << ": slot " << slot << " should be empty";
            continue;
        }
        ASSERT_EQ(sizes.size(), 1) << c.label << ": slot " << slot;
        const QImage shown = icon.pixmap(QSize(16, 16), slotModes[slot].mode, slotModes[slot].state)
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(shown, patterned(it->second * 30 + 10)) << c.label << ": slot " << slot;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, FileSets,
    ::testing::Values(FileSetCase{"plain only", {".png"}, {{NormalOff, 0}, {ActiveOff, 0}}},
                      FileSetCase{"plain with clicked, no hover",
                                  {".png", "-clicked.png"},
                                  {{NormalOff, 0}, {ActiveOff, 0}, {ActiveOn, 1}}},
                      FileSetCase{"plain with hover, no clicked",
                                  {".png", "-hover.png"},
                                  {{NormalOff, 0}, {ActiveOff, 1}, {ActiveOn, 1}}},
                      FileSetCase{"plain complete",
                                  {".png", "-hover.png", "-clicked.png", "-disabled.png"},
                                  {{NormalOff, 0}, {ActiveOff, 1}, {ActiveOn, 2}, {DisabledOff, 3}}},
                      FileSetCase{"normal and normal-clicked",
                                  {"-normal.png", "-normal-clicked.png"},
                                  {{NormalOff, 0}, {ActiveOff, 0}, {SelectedOff, 1}, {ActiveOn, 1}}},
                      FileSetCase{"normal, checked, checked-hovered",
                                  {"-normal.png", "-checked.png", "-checked-hovered.png"},
                                  {{NormalOff, 0},
                                   {ActiveOff, 0},
                                   {SelectedOff, 0},
                                   {NormalOn, 1},
                                   {ActiveOn, 2},
                                   {SelectedOn, 2}}},
                      FileSetCase{"normal/checked complete",
                                  {"-normal.png", "-normal-hovered.png", "-normal-clicked.png",
                                   "-normal-disabled.png", "-checked.png", "-checked-hovered.png",
                                   "-checked-clicked.png", "-checked-disabled.png"},
                                  {{NormalOff, 0},
                                   {ActiveOff, 1},
                                   {SelectedOff, 2},
                                   {DisabledOff, 3},
                                   {NormalOn, 4},
                                   {ActiveOn, 5},
                                   {SelectedOn, 6},
                                   {DisabledOn, 7}}},
                      FileSetCase{"checked files without -checked.png are not looked at",
                                  {"-normal.png", "-checked-hovered.png", "-checked-disabled.png"},
                                  {{NormalOff, 0}, {ActiveOff, 0}, {SelectedOff, 0}, {ActiveOn, 0}}},
                      FileSetCase{"plain form wins over the normal form",
                                  {".png", "-normal.png"},
                                  {{NormalOff, 0}, {ActiveOff, 0}}},
                      FileSetCase{"no base file", {"-hover.png", "-checked.png"}, {}}),
    [](const ::testing::TestParamInfo<FileSetCase>& info) { return std::to_string(info.index); });

TEST(StyleIconEngineTest, FollowsTheStyleAndFallsBackToTheDefaultSet)
{
    // setup: the kit's dock button image set, present in both built-in trees,
    // and a prefix that exists nowhere.
    const QImage light(QStringLiteral(":/style/Docking/close.png"));
    const QImage dark(QStringLiteral(":/ExtraStyles/Styles/DarkStyle/Docking/close.png"));
    ASSERT_NE(light, dark);
    const QIcon icon = iconByPrefix(QStringLiteral("Docking/close"));
    const QIcon missing = iconByPrefix(QStringLiteral("Docking/none"));
    EXPECT_EQ(icon.pixmap(QSize(12, 12)).toImage(),
              light.convertToFormat(icon.pixmap(QSize(12, 12)).toImage().format()));
    EXPECT_TRUE(missing.isNull());
    EXPECT_FALSE(icon.isNull());
    {
        StyleTest::AppliedStyle darkStyle(QStringLiteral("DarkStyle"));
        const QImage shown = icon.pixmap(QSize(12, 12)).toImage();
        EXPECT_EQ(shown, dark.convertToFormat(shown.format()));
        EXPECT_TRUE(missing.isNull());
    }
    // A smaller request scales down; a larger one never scales up.
    EXPECT_EQ(icon.actualSize(QSize(6, 6)), QSize(6, 6));
    EXPECT_EQ(icon.actualSize(QSize(64, 64)), QSize(12, 12));
}

TEST(StyleIconEngineTest, ReadsNoFileBeforeTheFirstQuestion)
{
    // setup: a button given an engine's icon but never shown.
    auto* engine = new StyleIconEngine(QStringLiteral("Docking/close"));
    QToolButton button;
    button.setIcon(QIcon(engine));
    EXPECT_EQ(engine->buildCount(), 0);
    // An unbuilt clone builds for itself when asked.
    std::unique_ptr<QIconEngine> clone(engine->clone());
    EXPECT_FALSE(button.icon().isNull());
    EXPECT_EQ(engine->buildCount(), 1);
    EXPECT_FALSE(clone->pixmap(QSize(12, 12), QIcon::Normal, QIcon::Off).isNull());
    EXPECT_EQ(static_cast<StyleIconEngine*>(clone.get())->buildCount(), 1);
}

TEST(StyleIconEngineTest, EachStyleSwitchRebuildsOnceAtTheNextPaint)
{
    // setup: a button showing an engine's icon; the engine is kept to read
    // its build count.
    auto* engine = new StyleIconEngine(QStringLiteral("Docking/expander"));
    QToolButton button;
    button.setIcon(QIcon(engine));
    button.resize(40, 40);
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    button.grab();
    button.grab();
    EXPECT_EQ(engine->buildCount(), 1);
    {
        StyleTest::AppliedStyle dark(QStringLiteral("DarkStyle"));
        QCoreApplication::processEvents();
        const int afterSwitch = engine->buildCount();
        EXPECT_LE(afterSwitch, 2);
        button.grab();
        button.grab();
        EXPECT_EQ(engine->buildCount(), 2);
        const QImage shown = button.grab().toImage();
        const QRgb darkGrey =
            QImage(QStringLiteral(":/ExtraStyles/Styles/DarkStyle/Docking/expander.png")).pixel(0, 0);
        EXPECT_EQ(shown.pixel(20, 20), darkGrey);
    }
    button.grab();
    button.grab();
    EXPECT_EQ(engine->buildCount(), 3);
    // A clone keeps the built icon and rebuilds nothing.
    std::unique_ptr<QIconEngine> clone(engine->clone());
    EXPECT_EQ(static_cast<StyleIconEngine*>(clone.get())->buildCount(), 0);
    EXPECT_FALSE(clone->pixmap(QSize(12, 12), QIcon::Normal, QIcon::Off).isNull());
    EXPECT_EQ(static_cast<StyleIconEngine*>(clone.get())->buildCount(), 0);
}
