// The main window built as the program builds it, on the offscreen platform:
// its start state, the settings it reads and writes, the hot keys it
// installs, the hint panel and the language switch.
#include "app/mainwindow/MainWindowSupport.h"
#include "app/mainwindow/PluginUI.h"
#include "app/mainwindow/TActionWrapper.h"
#include "app/mainwindow/TLarkfenActionSet.h"
#include "app/mainwindow/tests/MainWindowTestSupport.h"

#include "DataView/ImageWindow/ImageWindowWidget.h"
#include "app/core/QorvaApplication.h"
#include "app/mainparts/tests/MarkingTranslator.h"
#include "gui/docking/ToolPalette.h"
#include "pixels/identity/AppVars.h"
#include "retouch/filterui/LarkfenUI.h"
#include "style/core/StyleManager.h"
#include "style/core/tests/PictureCompare.h"

#include <QApplication>
#include <QImage>
#include <QMenuBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace {

using MainWindowTest::clearSettings;

// Keeps the order of the list, so a comparison against a fixed vector checks sequence and number
// as well as the names.
std::vector<std::string> recordNames()
{
    std::vector<std::string> names;
    for (const s_actionDef& record : hotKeyList)
        names.push_back(record.name);
    return names;
}

TEST(MainWindow, FirstStartWithoutSettings)
{
    // A window stores its state when it is destroyed, so each test clears the settings before it
    // builds one; otherwise the mode, size or top bar of an earlier test would be read back as the
    // start state.
    clearSettings();
    PluginUI w;
    // The window is never shown in this test, so isVisible would be false for every child.
    // isHidden tells whether a child would stay away once its window appears.
    EXPECT_TRUE(w.mainView->isHidden());
    EXPECT_EQ(w.mainStart->frameStyle(), 0x11);
    EXPECT_EQ(w.size(), QSize(790, 600));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("QORVA Larkfen v.") + Qorva::AppVars::applicationVersion());

    TLarkfenActionSet& set = *w.actionSet();
    EXPECT_TRUE(set.fileLoadAction()->isEnabled());
    EXPECT_TRUE(w.btnFileLoad->isEnabled());
    for (QToolButton* button :
         {w.btnFileSave, w.btnPrint, w.btnRun, w.btnShare, w.btnStrokeLoad, w.btnStrokeSave})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    EXPECT_FALSE(set.fileSaveAction()->isEnabled());
    EXPECT_FALSE(set.printAction()->isEnabled());
    EXPECT_FALSE(set.runAction()->isEnabled());
    EXPECT_TRUE(w.btnOK->isHidden());
    EXPECT_FALSE(w.btnUndo->isEnabled());
    EXPECT_FALSE(w.btnRedo->isEnabled());

    EXPECT_TRUE(w.topRollup->isExpanded());
    EXPECT_FALSE(w.topRollup->isRollupEnabled());
    EXPECT_TRUE(w.isExpress());
    EXPECT_TRUE(w.btnExpress->isChecked());
    EXPECT_TRUE(w.btnStrokeLoad->isHidden());
    EXPECT_TRUE(w.filter()->expressMode());
    EXPECT_EQ(w.filter()->modeControl(), Qorva::Document::Filters::LarkfenUI::ModeStandalone);
    EXPECT_EQ(w.workSpace().ImageWindow(), w.imageWindow());
    EXPECT_FALSE(w.workSpace().Filter());
    EXPECT_EQ(w.toolPalette()->parentWidget() != nullptr, true);
    EXPECT_FALSE(w.toolPalette()->isMovable());
    EXPECT_EQ(set.menuBar()->parentWidget(), &w);

    // The whole list is compared, so a record left behind by an earlier window would fail here
    // too.
    EXPECT_EQ(recordNames(),
              (std::vector<std::string>{"Help", "About", "Run", "Open Image", "Save Image", "Print Image",
                                        "Zoom In", "Zoom Out", "Undo", "Redo", "Selection", "Eraser",
                                        "LocalRun", "CloneStamp", "Varisel", "Zoom", "SpotRemove",
                                        "Brush Size Decrement", "Brush Size Increment"}));
    auto record = hotKeyList.begin();
    // Index 10 is "Selection", after the ten records from "Help" to "Redo". The numbers below
    // follow the order of the records, not their own: 1 is Selection, 3 Eraser, 7 LocalRun, and 9
    // comes last for SpotRemove. The two brush size records after them are not visited.
    std::advance(record, 10);
    for (int tool : {1, 3, 7, 10, 11, 13, 9}) {
        // For a tool the record's object is the action itself, so there is no separate button to
        // carry the tool tip.
        EXPECT_EQ(record->object, record->action);
        EXPECT_EQ(record->action, w.filter()->actionOf(tool));
        EXPECT_EQ(record->keys.size(), 1);
        ++record;
    }
    EXPECT_EQ(hotKeyList.begin()->action, set.showHelpAction());
}

TEST(MainWindow, EveryToolButtonShowsAnImage)
{
    clearSettings();
    Qorva::Style::StyleManager::applyStyle(
        Qorva::Style::StyleManager::createStyle(QStringLiteral("QorvaStyle")));
    {
        PluginUI w;
        w.show();
        QCoreApplication::processEvents();
        // The search is recursive and takes hidden buttons too, so those in nested panels are
        // looked at as well.
        const QList<QToolButton*> buttons = w.findChildren<QToolButton*>();
        // With no buttons the loop below would pass without having checked anything.
        ASSERT_FALSE(buttons.isEmpty());
        // The Express and Advanced switch reads by its words, the others by their images.
        for (QToolButton* button : buttons)
            EXPECT_FALSE(PictureTest::isBlankButton(*button))
                << button->objectName().toStdString() << " " << button->toolTip().toStdString();
    }
    // The style belongs to the whole application, so it is replaced for later tests, and only
    // after the block above has destroyed the window that used it.
    QApplication::setStyle(QStringLiteral("Fusion"));
}

TEST(MainWindow, DestructionStoresTheStateTheNextWindowReads)
{
    clearSettings();
    {
        // The inner block ends the window's life, and that is what writes the settings. Both
        // changes differ from the first start, Express and 790 by 600, so defaults cannot pass for
        // stored values.
        PluginUI w;
        w.my_btnAdvanced_clicked();
        w.resize(900, 700);
    }
    // A missing key gives an invalid QVariant, whose toBool is false as well. Comparing with
    // QVariant(false) also demands that the key was written.
    EXPECT_EQ(MainWindowSupport::settings().value(QStringLiteral("isExpress")), QVariant(false));
    EXPECT_TRUE(MainWindowSupport::settings().value(QStringLiteral("Topbar/isExpanded")).toBool());
    PluginUI w;
    EXPECT_FALSE(w.isExpress());
    EXPECT_FALSE(w.btnStrokeLoad->isHidden());
    EXPECT_FALSE(w.filter()->expressMode());
    EXPECT_EQ(w.size(), QSize(900, 700));
    // Each window's hot keys go with it.
    EXPECT_EQ(hotKeyList.size(), 19u);
}

TEST(MainWindow, TopBarLockWinsOverTheStoredRollUp)
{
    const struct
    {
        // In the first case the stored state is rolled up, yet the bar shows expanded because the
        // lock wins. Unlocked, the bar follows the stored state both ways.
        bool locked, expanded, shownExpanded;
    } cases[] = {{true, false, true}, {false, false, false}, {false, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "locked " << c.locked << " expanded " << c.expanded);
        // Needed in every round, since the window of the round before has stored its own top bar
        // state on destruction. The two values must then be in place before the constructor reads
        // them.
        clearSettings();
        MainWindowSupport::settings().setValue(QStringLiteral("Topbar/LockPanel"), c.locked);
        MainWindowSupport::settings().setValue(QStringLiteral("Topbar/isExpanded"), c.expanded);
        PluginUI w;
        EXPECT_EQ(w.topRollup->isExpanded(), c.shownExpanded);
        EXPECT_EQ(w.topRollup->isRollupEnabled(), !c.locked);
    }
}

TEST(MainWindow, StatusTipsGoToTheHintPanelInWhite)
{
    clearSettings();
    PluginUI w;
    QStatusTipEvent tip(QStringLiteral("<FONT COLOR=\"#18115A\">Brush</FONT> marks"));
    // sendEvent delivers at once and returns what the receiver answered, so true means that the
    // window handled the tip itself.
    EXPECT_TRUE(QCoreApplication::sendEvent(&w, &tip));
    const QString shown = w.PLtextInfo->toPlainText();
    EXPECT_EQ(shown, QStringLiteral("Brush marks"));
    EXPECT_TRUE(w.PLtextInfo->toHtml().contains(QLatin1String("#ffffff")));
    EXPECT_FALSE(w.PLtextInfo->toHtml().contains(QLatin1String("#18115a"), Qt::CaseInsensitive));

    // Braces are needed here: with parentheses the line would declare a function. An empty tip
    // must leave the last hint standing.
    QStatusTipEvent empty{QString()};
    EXPECT_TRUE(QCoreApplication::sendEvent(&w, &empty));
    EXPECT_EQ(w.PLtextInfo->toPlainText(), shown);
}

// Every colour the hint panel paints its letters in, read off the panel: the
// colours of the pixels that a hint changes, each that covers a tenth of
// them, against the commonest colour they had without it.
std::vector<std::pair<QColor, QColor>> hintInks(PluginUI& w, const QString& html)
{
    const auto paint = [&](const QString& tip) {
        QStatusTipEvent event(tip);
        QCoreApplication::sendEvent(&w, &event);
        QCoreApplication::processEvents();
        return w.PLtextInfo->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    // The blank picture uses a non-breaking space because an empty tip would leave the previous
    // hint on the panel, and the two pictures would then be equal.
    const QImage with = paint(html), without = paint(QStringLiteral("&nbsp;"));
    std::map<QRgb, int> inks, grounds;
    int changed = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y)) {
                ++inks[with.pixel(x, y)];
                ++grounds[without.pixel(x, y)];
                ++changed;
            }
    std::vector<std::pair<QColor, QColor>> found;
    // An empty result tells the caller that nothing was painted. It also keeps max_element below
    // from returning the end of an empty map, which must not be dereferenced.
    if (changed == 0) return found;
    const QRgb ground = std::max_element(grounds.begin(), grounds.end(), [](const auto& a, const auto& b) {
                            return a.second < b.second;
                        })->first;
    // With 500 changed pixels a colour needs 50 to count: 49 * 10 is 490 and is dropped.
    // Multiplying avoids the rounding of an integer division.
    for (const auto& [ink, count] : inks)
        if (count * 10 >= changed) found.emplace_back(QColor(ink), QColor(ground));
    return found;
}

// Both spellings of the hints' title colour, then the explanation, in letters
// that are not smoothed, so that each letter pixel is the ink itself; in
// both skins.
TEST(MainWindow, HintPanelTextsReadAtFourAndAHalfToOneInBothSkins)
{
    clearSettings();
    for (const char* skin : {"DarkStyle", "QorvaStyle"}) {
        SCOPED_TRACE(skin);
        // The skin goes in before the window is built, and the window of each round is gone before
        // the next skin is applied.
        Qorva::Style::StyleManager::applyStyle(
            Qorva::Style::StyleManager::createStyle(QString::fromLatin1(skin)));
        PluginUI w;
        QFont plain = w.PLtextInfo->font();
        plain.setStyleStrategy(QFont::NoAntialias);
        plain.setPixelSize(13);
        w.PLtextInfo->setFont(plain);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        for (const char* html : {"<FONT COLOR=\"#18115A\"><b>Selection Brush</b></FONT>",
                                 "<b><font color=\"#18115A\">Open Image</font></b>",
                                 "The button opens an image for processing."}) {
            const auto inks = hintInks(w, QString::fromLatin1(html));
            // Without this an unpainted hint would pass, as the loop over its colours would have
            // nothing to check.
            ASSERT_FALSE(inks.empty()) << html << ": nothing painted";
            for (const auto& [ink, ground] : inks)
                EXPECT_GE(MainWindowSupport::contrastRatio(ink, ground), 4.5)
                    << html << ": " << ink.name().toStdString() << " on " << ground.name().toStdString();
        }
    }
}

TEST(MainWindow, LanguageSwitchRetitlesPaletteAndStartText)
{
    clearSettings();
    PluginUI w;
    const QString title = w.toolPalette()->windowTitle();
    const QString start = w.PLtextInfo->toPlainText();
    // An empty language name leaves the texts as they are.
    w.setLang(QString());
    EXPECT_EQ(w.toolPalette()->windowTitle(), title);
    EXPECT_EQ(w.PLtextInfo->toPlainText(), start);

    MainPartsTest::MarkingTranslator switched({"PluginUI"});
    // The translator has to be installed while setLang looks the texts up. The marks checked below
    // outlast its removal because the widgets keep the strings they were given.
    QCoreApplication::installTranslator(&switched);
    w.setLang(QStringLiteral("de"));
    QCoreApplication::removeTranslator(&switched);
    EXPECT_EQ(w.toolPalette()->windowTitle(), QStringLiteral("[PluginUI:Tool Palette]"));
    EXPECT_EQ(w.PLtextInfo->toPlainText(), QStringLiteral("[PluginUI:startTEXT]"));
    w.setLang(QStringLiteral("en"));
    EXPECT_EQ(w.toolPalette()->windowTitle(), title);
}

TEST(MainWindow, TooltipsCarryTheHotKeysAfterTheLanguageSwitch)
{
    clearSettings();
    PluginUI w;
    // Lets queued work finish before the tips are read, here and again after the switch.
    QTest::qWait(0);
    QCoreApplication::processEvents();
    const QString open = w.btnFileLoad->toolTip();
    EXPECT_TRUE(open.endsWith(QLatin1String(" (Ctrl+O)"))) << open.toStdString();
    EXPECT_EQ(open.count(QLatin1String("(Ctrl+O)")), 1);
    w.setLang(QStringLiteral("en"));
    QCoreApplication::processEvents();
    // Equality with the earlier tip catches both a suffix lost in the switch and one added twice.
    EXPECT_EQ(w.btnFileLoad->toolTip(), open);
    EXPECT_TRUE(w.filter()->actionOf(1)->toolTip().endsWith(QLatin1String(" (B)")));
}

} // namespace
