// The main window's form on a plain docking window: names, parents and the
// layout tree; the window's name, sizes and the buttons' starting states; the
// top panel's fixed height, the right column's limit and the image window
// taking the rest; the texts and hint keys in "PluginUIClass".
#include "app/mainparts/Ui_PluginUIClass.h"
#include "app/mainparts/tests/MarkingTranslator.h"

#include <QApplication>
#include <QComboBox>
#include <QLayout>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Qorva::GUI::QorvaMainWindow;

// The names of a layout's items in order: a widget or a nested layout by
// its object name.
QStringList itemNames(const QLayout* layout)
{
    // A nested layout is listed by its own name and not opened, so each row of the layout table
    // checks one level. A spacer has no name and appears as "<spacer>"; an expected list without
    // that entry therefore also proves that the layout holds no spacer.
    QStringList names;
    for (int k = 0; k < layout->count(); ++k) {
        QLayoutItem* item = layout->itemAt(k);
        if (item->widget())
            names << item->widget()->objectName();
        else if (item->layout())
            names << item->layout()->objectName();
        else
            names << QStringLiteral("<spacer>");
    }
    return names;
}

// Gives each test a fresh window with the form already set up. The pointers in ui refer to objects
// in the window's object tree, so they are valid only as long as window lives and must not be
// deleted through ui.
class Form : public ::testing::Test
{
protected:
    // No makers are set before this call, so the tests on this fixture see the form with its
    // default image window and navigator.
    void SetUp() override { ui.setupUi(&window); }

    QorvaMainWindow window;
    Ui::PluginUIClass ui;
};

TEST(FormWindow, NamesOnlyAnUnnamedWindowAndFixesItsSizes)
{
    // The empty name stands for a window nobody has named. For "" the test *given is the
    // terminating zero, so "PluginUIClass" is expected; for "MainWindow" it is 'M', so the window
    // must keep the name it came with.
    for (const char* given : {"", "MainWindow"}) {
        SCOPED_TRACE(given);
        QorvaMainWindow window;
        window.setObjectName(QLatin1String(given));
        Ui::PluginUIClass ui;
        ui.setupUi(&window);
        EXPECT_EQ(window.objectName(), *given ? QLatin1String(given) : QLatin1String("PluginUIClass"));
        EXPECT_EQ(window.size(), QSize(790, 600));
        EXPECT_EQ(window.minimumSize(), QSize(790, 600));
        // An unknown property would come back as an invalid QVariant, which does not equal
        // QVariant(false), so this checks that the property exists as well as its value.
        EXPECT_EQ(window.property("animated"), QVariant(false));
    }
}

TEST(FormWindow, ImageWindowAndNavigatorAreTheRealViewsLinkedToNothingYet)
{
    QorvaMainWindow window;
    Ui::PluginUIClass ui;
    ui.setupUi(&window);
    // Stops the test here if either view is absent, because the lines below call through both
    // pointers.
    ASSERT_TRUE(ui.mainView && ui.mainNavigator);
    // The check goes by class name through the meta-object, so a class derived from the view would
    // pass as well.
    EXPECT_TRUE(ui.mainView->inherits("Qorva::DataView::ImageWindowWidget"));
    EXPECT_TRUE(ui.mainNavigator->inherits("Qorva::DataView::NavigatorWidget"));
    ASSERT_NE(ui.mainView->MasterFastViewport(), nullptr);
    EXPECT_EQ(ui.mainView->MasterFastViewport()->objectName(), QStringLiteral("ImageWindowMasterViewport"));
    // The viewport need not be a direct child: isAncestorOf accepts it at a deeper level inside
    // the view.
    EXPECT_TRUE(ui.mainView->isAncestorOf(ui.mainView->MasterFastViewport()));
    EXPECT_EQ(ui.mainView->ShownNavigator(), nullptr) << "the window links the navigator itself";
}

// A window that needs its own classes passes makers; the form still names,
// sizes and places what they make.
class OwnImageWindow : public Qorva::DataView::ImageWindowWidget
{
public:
    using ImageWindowWidget::ImageWindowWidget;
};
class OwnNavigator : public Qorva::DataView::NavigatorWidget
{
public:
    using NavigatorWidget::NavigatorWidget;
};

TEST(FormWindow, ImageWindowAndNavigatorComeFromTheWindowsMakers)
{
    QorvaMainWindow window;
    Ui::PluginUIClass ui;
    OwnImageWindow* madeView = nullptr;
    OwnNavigator* madeNavigator = nullptr;
    // The makers have to be set before setupUi, which calls them while it builds the form. Each
    // one stores the pointer it returns, so the test can compare the object it made with the one
    // the form kept.
    ui.createImageWindow = [&](QWidget* parent) { return madeView = new OwnImageWindow(parent); };
    ui.createNavigator = [&](QWidget* parent) { return madeNavigator = new OwnNavigator(parent); };
    ui.setupUi(&window);
    ASSERT_TRUE(madeView && madeNavigator);
    EXPECT_EQ(ui.mainView, madeView);
    EXPECT_EQ(ui.mainNavigator, madeNavigator);
    // The parent a maker receives is the container the view belongs in. A maker that ignored its
    // argument would leave the view without this parent.
    EXPECT_EQ(madeView->parent(), ui.mainStart);
    EXPECT_EQ(madeNavigator->parent(), ui.frameRight);
    // The makers set no name, size or stretch, so the values checked from here on can only come
    // from the form or the view classes and not from the test.
    EXPECT_EQ(madeView->objectName(), QStringLiteral("mainView"));
    EXPECT_EQ(madeNavigator->minimumSize(), QSize(200, 200));
    EXPECT_EQ(madeView->sizePolicy().horizontalStretch(), 10);
}

TEST_F(Form, EveryWidgetHasItsNameAndItsParent)
{
    // Each row pairs a pointer of the form with its expected object name and direct parent.
    // Parents follow the widgets and not the layouts: btnFileLoad sits in hboxLayout1, but that
    // layout is nested in the panel's layout, so the button's parent is serviceTopPanel. A member
    // pointing at the wrong widget shows up as a wrong name.
    const struct
    {
        QObject* object;
        const char* name;
        QObject* parent;
    } widgets[] = {
        {ui.actionLoad, "actionLoad", &window},
        {ui.actionSave, "actionSave", &window},
        {ui.actionQuit, "actionQuit", &window},
        {ui.centralWidget_, "centralWidget_", &window},
        {ui.topRollup, "topRollup", ui.centralWidget_},
        {ui.serviceTopPanel, "serviceTopPanel", ui.centralWidget_},
        {ui.btnLink, "btnLink", ui.serviceTopPanel},
        {ui.btnFileLoad, "btnFileLoad", ui.serviceTopPanel},
        {ui.btnFileSave, "btnFileSave", ui.serviceTopPanel},
        {ui.btnPrint, "btnPrint", ui.serviceTopPanel},
        {ui.btnShare, "btnShare", ui.serviceTopPanel},
        {ui.maskButtons, "maskButtons", ui.serviceTopPanel},
        {ui.btnStrokeLoad, "btnStrokeLoad", ui.maskButtons},
        {ui.btnStrokeSave, "btnStrokeSave", ui.maskButtons},
        {ui.btnShowStroke, "btnShowStroke", ui.maskButtons},
        {ui.btnBatch, "btnBatch", ui.maskButtons},
        {ui.btnUndo, "btnUndo", ui.maskButtons},
        {ui.btnRedo, "btnRedo", ui.maskButtons},
        {ui.btnTopbarMaxi, "btnTopbarMaxi", ui.serviceTopPanel},
        {ui.spacerWidget, "spacerWidget", ui.serviceTopPanel},
        {ui.btnTopbarMini, "btnTopbarMini", ui.serviceTopPanel},
        {ui.btnExpress, "btnExpress", ui.serviceTopPanel},
        {ui.btnAdvanced, "btnAdvanced", ui.serviceTopPanel},
        {ui.btnRun, "btnRun", ui.serviceTopPanel},
        {ui.btnOK, "btnOK", ui.serviceTopPanel},
        {ui.btnInfo, "btnInfo", ui.serviceTopPanel},
        {ui.btnHelp, "btnHelp", ui.serviceTopPanel},
        {ui.btnOption, "btnOption", ui.serviceTopPanel},
        {ui.lineMiddle_2, "lineMiddle_2", ui.centralWidget_},
        {ui.mainStart, "mainStart", ui.centralWidget_},
        {ui.mainView, "mainView", ui.mainStart},
        {ui.lineMiddle_1, "lineMiddle_1", ui.centralWidget_},
        {ui.frameRight, "frameRight", ui.centralWidget_},
        {ui.mainNavigator, "mainNavigator", ui.frameRight},
        {ui.line_2, "line_2", ui.frameRight},
        {ui.widgetScrollArea, "widgetScrollArea", ui.frameRight},
        {ui.frameParams, "frameParams", ui.widgetScrollArea},
        {ui.lineHistory, "lineHistory", ui.frameRight},
        {ui.PLtextInfo, "PLtextInfo", ui.frameRight},
    };
    for (const auto& w : widgets) {
        // An assertion and not an expectation, since the next lines read through the pointer; the
        // row's name tells which member was null.
        ASSERT_NE(w.object, nullptr) << w.name;
        EXPECT_EQ(w.object->objectName(), QLatin1String(w.name));
        EXPECT_EQ(w.object->parent(), w.parent) << w.name;
    }
    // An action is associated with a widget once it has been added to one, such as a menu or a
    // tool bar. An empty list means that placing the actions is left to the code that uses the
    // form.
    for (QAction* action : {ui.actionLoad, ui.actionSave, ui.actionQuit})
        EXPECT_TRUE(action->associatedWidgets().isEmpty()) << "the form puts its actions nowhere";
}

TEST_F(Form, LayoutTree)
{
    // One row for each layout, with its direct items in order. Since itemNames does not open
    // nested layouts, these have rows of their own: "hboxLayout1" is an item of hboxLayout and is
    // then checked by itself with its four buttons.
    const struct
    {
        QLayout* layout;
        // The widget that carries the layout, or null for a layout nested in another one.
        // QWidget::layout() returns only the outermost layout of a widget, so the check is skipped
        // for null.
        QWidget* on;
        QStringList items;
        int spacing;
        // Left, top, right, bottom. An empty {} is a default QMargins, that is zero on all four
        // sides, so a layout left with the style's own margins would fail.
        QMargins margins;
    } layouts[] = {
        {ui.verticalLayout, ui.centralWidget_, {"topRollup", "serviceTopPanel", "hboxLayout3"}, 0, {}},
        {ui.hboxLayout,
         ui.serviceTopPanel,
         {"btnLink", "hboxLayout1", "maskButtons", "verticalLayout_2", "leftTopBtnLayout"},
         0,
         {0, 0, 10, 0}},
        {ui.hboxLayout1, nullptr, {"btnFileLoad", "btnFileSave", "btnPrint", "btnShare"}, 6, {10, 0, 10, 0}},
        {ui.hboxLayout2,
         ui.maskButtons,
         {"btnStrokeLoad", "btnStrokeSave", "btnShowStroke", "btnBatch", "horizontalLayout_2"},
         6,
         {}},
        {ui.horizontalLayout_2, nullptr, {"btnUndo", "btnRedo"}, 0, {}},
        {ui.verticalLayout_2, nullptr, {"btnTopbarMaxi", "spacerWidget", "btnTopbarMini"}, 0, {}},
        {ui.leftTopBtnLayout,
         nullptr,
         {"btnExpress", "btnAdvanced", "btnRun", "btnOK", "btnInfo", "btnHelp", "btnOption"},
         0,
         {}},
        {ui.hboxLayout3, nullptr, {"lineMiddle_2", "mainStart", "lineMiddle_1", "frameRight"}, 0, {}},
        {ui.horizontalLayout, ui.mainStart, {"mainView"}, 6, {}},
        {ui.vboxLayout,
         ui.frameRight,
         {"mainNavigator", "line_2", "widgetScrollArea", "lineHistory", "PLtextInfo"},
         0,
         {}},
        {ui._5, ui.widgetScrollArea, {"frameParams"}, 0, {0, 2, 0, 2}},
    };
    for (const auto& l : layouts) {
        ASSERT_NE(l.layout, nullptr);
        SCOPED_TRACE(qPrintable(l.layout->objectName()));
        // Compares names and order at once; an added, missing or swapped item makes the lists
        // differ.
        EXPECT_EQ(itemNames(l.layout), l.items);
        EXPECT_EQ(l.layout->spacing(), l.spacing);
        EXPECT_EQ(l.layout->contentsMargins(), l.margins);
        if (l.on) {
            EXPECT_EQ(l.on->layout(), l.layout);
        }
        // An item without alignment flags may fill the whole cell its layout gives it. With a flag
        // set it could stay at its size hint and no longer grow with the window.
        for (int k = 0; k < l.layout->count(); ++k)
            EXPECT_EQ(l.layout->itemAt(k)->alignment(), Qt::Alignment());
    }
}

TEST_F(Form, ButtonsStartAsTheFormSetsThem)
{
    // The starting state is a selection shown and the advanced mode chosen: btnShowStroke and
    // btnAdvanced are down, btnExpress and btnRun are up. btnStrokeLoad is the counterexample, a
    // plain push button that cannot stay down.
    const struct
    {
        QToolButton* button;
        bool checkable;
        bool checked;
    } buttons[] = {
        {ui.btnShowStroke, true, true}, {ui.btnAdvanced, true, true},     {ui.btnExpress, true, false},
        {ui.btnRun, true, false},       {ui.btnStrokeLoad, false, false},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(qPrintable(b.button->objectName()));
        EXPECT_EQ(b.button->isCheckable(), b.checkable);
        EXPECT_EQ(b.button->isChecked(), b.checked);
    }
    for (QToolButton* b : {ui.btnExpress, ui.btnAdvanced}) {
        EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonTextOnly);
        // QFont::family() gives the family that was asked for and not the font found for it, so
        // this holds on a machine without Verdana too.
        EXPECT_EQ(b->font().family(), QStringLiteral("Verdana"));
        EXPECT_EQ(b->font().pointSize(), 11);
    }
    for (QToolButton* b :
         {ui.btnLink, ui.btnFileLoad, ui.btnStrokeSave, ui.btnUndo, ui.btnRun, ui.btnOption}) {
        // With NoFocus a click on a tool button leaves the keyboard focus where it was.
        EXPECT_EQ(b->focusPolicy(), Qt::NoFocus) << qPrintable(b->objectName());
        EXPECT_TRUE(b->autoRaise()) << qPrintable(b->objectName());
    }
    EXPECT_EQ(ui.btnLink->iconSize(), QSize(44, 44));
    EXPECT_TRUE(ui.PLtextInfo->isReadOnly());
}

TEST_F(Form, TopPanelIsFiftyHighRightColumnAtMost250AndTheImageWindowTakesTheRest)
{
    // The test makes centralWidget_ the central widget itself. The main window's layout then
    // resizes it with the window, which the measurements below rely on.
    window.setCentralWidget(ui.centralWidget_);
    // The minimum size comes first and the larger one last. The order matters, because the check
    // after the loop reads the width left by the last size.
    for (const QSize size : {QSize(790, 600), QSize(1200, 800)}) {
        SCOPED_TRACE(size.width());
        window.resize(size);
        window.show();
        // Geometry is settled only once the window has been shown and its layout events have run,
        // so the test waits for the exposure and empties the event queue before it measures.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        const QRect central = ui.centralWidget_->geometry();
        EXPECT_EQ(ui.serviceTopPanel->height(), 50);
        // The limits leave the column a range of 200 to 250 and not a fixed width, since the exact
        // value may depend on the style and the fonts.
        EXPECT_LE(ui.frameRight->width(), 250);
        EXPECT_GE(ui.frameRight->width(), 200) << "the navigator needs 200";
        EXPECT_EQ(ui.mainView->size(), ui.mainStart->size());
        // The 2 is what the two dividers lineMiddle_2 and lineMiddle_1 take together. hboxLayout3
        // has no spacing and no margins, so the widths add up exactly: with 790 across and a
        // column of 250, mainStart gets 538.
        EXPECT_EQ(ui.mainStart->width() + ui.frameRight->width() + 2, central.width());
        // verticalLayout stacks topRollup, the panel of 50 and the row with the image window
        // without gaps, so the row gets what the first two leave. topRollup is measured because
        // its height is not fixed here.
        EXPECT_EQ(ui.mainStart->height(), central.height() - ui.topRollup->height() - 50);
        EXPECT_GE(ui.PLtextInfo->height(), 32);
    }
    // Holds for the last size, 1200 wide: at least 1200 - 2 - 250 = 948 goes to the view. At 790
    // it could have at most 790 - 2 - 200 = 588, so 700 is passed only if the view takes the extra
    // width.
    EXPECT_GT(ui.mainView->width(), 700) << "the extra width goes to the image window";
}

TEST_F(Form, TextsAndHintKeysInTheFormsContext)
{
    // The heading that the hints in the table begin with; arg() puts the name in place of %1.
    const QString title = QStringLiteral("<b><font color=\"#18115A\">%1</font></b><br><br>");
    const struct
    {
        const char* what;
        // A function and not a stored string, so the same table reads the widgets again after the
        // texts have been set anew.
        std::function<QString()> text;
        // The full text, or for a hint only its heading.
        QString english;
        // The source text handed to the translator. It can differ from the English text: "Load
        // selection" is looked up and "Load Selection" is shown, so the test needs the English
        // catalogue and not just the sources.
        QString key;
    } texts[] = {
        {"actionLoad", [&] { return ui.actionLoad->text(); }, "Load", "Load"},
        {"actionSave", [&] { return ui.actionSave->text(); }, "Save", "Save"},
        {"actionQuit", [&] { return ui.actionQuit->text(); }, "Quit", "Quit"},
        {"btnStrokeLoad tip", [&] { return ui.btnStrokeLoad->toolTip(); }, "Load Selection",
         "Load selection"},
        {"btnStrokeLoad hint", [&] { return ui.btnStrokeLoad->statusTip(); }, title.arg("Load Selection"),
         "BTN_STROKELOAD_HINT"},
        {"btnStrokeSave tip", [&] { return ui.btnStrokeSave->toolTip(); }, "Save Selection",
         "Save selection"},
        {"btnStrokeSave hint", [&] { return ui.btnStrokeSave->statusTip(); }, title.arg("Save Selection"),
         "BTN_STROKESAVE_HINT"},
        {"btnShowStroke tip", [&] { return ui.btnShowStroke->toolTip(); }, "Show/Hide Selection",
         "Show / Hide selection"},
        {"btnShowStroke hint", [&] { return ui.btnShowStroke->statusTip(); },
         title.arg("Show/Hide Selection"), "BTN_STROKESHOW_HINT"},
        {"btnExpress hint", [&] { return ui.btnExpress->statusTip(); }, title.arg(" Express "),
         "HINT_btnExpress"},
        {"btnExpress text", [&] { return ui.btnExpress->text(); }, "Express", "Express"},
        {"btnAdvanced hint", [&] { return ui.btnAdvanced->statusTip(); }, title.arg(" Advanced "),
         "HINT_btnAdvanced"},
        {"btnAdvanced text", [&] { return ui.btnAdvanced->text(); }, "Advanced", "Advanced"},
        {"mainView hint", [&] { return ui.mainView->statusTip(); }, title.arg("QORVA Larkfen"),
         "MAINVIEW_HINT"},
    };
    for (const auto& t : texts) {
        // A hint is its title and then the explanation.
        if (t.english.startsWith(QLatin1String("<b>"))) {
            EXPECT_TRUE(t.text().startsWith(t.english)) << t.what << ": " << qPrintable(t.text());
            // The 20 characters beyond the heading make sure that an explanation follows it; a
            // hint with nothing but its title would pass the check above.
            EXPECT_GT(t.text().size(), t.english.size() + 20) << t.what;
        } else {
            EXPECT_EQ(t.text(), t.english) << t.what;
        }
    }
    EXPECT_TRUE(ui.btnStrokeLoad->statusTip().contains(QLatin1String("<b>.larkfen</b>")));

    // The translator installed last is asked first. For a context other than "PluginUIClass" it
    // returns a null string and Qt goes on to the earlier ones, so a text looked up elsewhere
    // would show without its mark.
    MainPartsTest::MarkingTranslator switched({"PluginUIClass"});
    QCoreApplication::installTranslator(&switched);
    // The widgets store finished strings, so a new translator changes nothing until retranslateUi
    // sets them again. They also keep the marked strings after the translator is removed, which is
    // why the comparison can come later.
    ui.retranslateUi(&window);
    QCoreApplication::removeTranslator(&switched);
    for (const auto& t : texts)
        EXPECT_EQ(t.text(), "[PluginUIClass:" + t.key + "]") << t.what;
    // Sets the texts a second time without the marking translator, to show that the switch can be
    // undone on the same window.
    ui.retranslateUi(&window);
    EXPECT_EQ(ui.actionLoad->text(), QStringLiteral("Load"));
}

// The navigator the form places speaks the shared library's English
// catalogue, which the application loads for the language.
TEST_F(Form, NavigatorReadsItsEnglishHintAndFitEntry)
{
    const QString hint = ui.mainNavigator->statusTip();
    EXPECT_TRUE(
        hint.startsWith(QStringLiteral("<b><font color=\"#18115A\">Navigator</font></b><br><br> Here you "
                                       "can navigate and scale the image.")))
        << qPrintable(hint);
    EXPECT_TRUE(hint.endsWith(QStringLiteral("The fall-down menu shows some frequently used coefficients.")));
    // Searches the navigator's children at every depth by type and name, so it does not depend on
    // where the box sits inside it.
    const QComboBox* zoom = ui.mainNavigator->findChild<QComboBox*>(QStringLiteral("ZoomEdit"));
    ASSERT_NE(zoom, nullptr);
    // The fit entry has to be the first one, at index 0.
    EXPECT_EQ(zoom->itemText(0), QStringLiteral("Fit Image"));
}

} // namespace
