// The main window's form: the top bar with its file, selection, undo and mode
// buttons, the image window in the middle and, on the right, the navigator,
// the parameter area and the hint panel. Texts are translated in the context
// "PluginUIClass". The window connects every button itself.
#pragma once

#include "DataView/ImageWindow/ImageWindowWidget.h"
#include "DataView/ImageWindow/NavigatorWidget.h"
#include "gui/controls/FormNames.h"
#include "gui/docking/QorvaMainWindow.h"
#include "gui/kit/RollupBar.h"

#include <QAction>
#include <QCoreApplication>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariant>

#include <functional>

// Plain holder of pointers to the form's parts. They are null until setupUi has run, so nothing
// here may be used before it; afterwards they are borrowed views of objects that the window's
// object tree owns and deletes. The window may hide, fill or connect the parts through these
// pointers but should not delete them.
class Ui_PluginUIClass
{
    // Gives the class a static tr() although it is no QObject. The macro ends in private access,
    // so the public: below has to follow it.
    Q_DECLARE_TR_FUNCTIONS(PluginUIClass)

public:
    // Optional makers of the image window and the navigator (each given its
    // parent), for a window that needs a derived class; without them the form
    // makes the plain ones.
    std::function<Qorva::DataView::ImageWindowWidget*(QWidget* parent)> createImageWindow;
    // Both makers are read once, inside setupUi, so they must be set before it. The result is used
    // at once and must not be null; it should be a child of the parent it was given, which is also
    // the widget whose layout takes it in.
    std::function<Qorva::DataView::NavigatorWidget*(QWidget* parent)> createNavigator;

    QAction* actionLoad = nullptr;
    QAction* actionSave = nullptr;
    QAction* actionQuit = nullptr;
    QWidget* centralWidget_ = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    Qorva::GUI::RollupBar* topRollup = nullptr;
    QFrame* serviceTopPanel = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    QToolButton* btnLink = nullptr;
    QHBoxLayout* hboxLayout1 = nullptr;
    QToolButton* btnFileLoad = nullptr;
    QToolButton* btnFileSave = nullptr;
    QToolButton* btnPrint = nullptr;
    QToolButton* btnShare = nullptr;
    // Parent of the selection, batch, undo and redo buttons, so that hiding or disabling this one
    // widget acts on all of them.
    QWidget* maskButtons = nullptr;
    QHBoxLayout* hboxLayout2 = nullptr;
    QToolButton* btnStrokeLoad = nullptr;
    QToolButton* btnStrokeSave = nullptr;
    QToolButton* btnShowStroke = nullptr;
    QToolButton* btnBatch = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QToolButton* btnUndo = nullptr;
    QToolButton* btnRedo = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QToolButton* btnTopbarMaxi = nullptr;
    QWidget* spacerWidget = nullptr;
    QToolButton* btnTopbarMini = nullptr;
    QHBoxLayout* leftTopBtnLayout = nullptr;
    QToolButton* btnExpress = nullptr;
    QToolButton* btnAdvanced = nullptr;
    QToolButton* btnRun = nullptr;
    QToolButton* btnOK = nullptr;
    QToolButton* btnInfo = nullptr;
    QToolButton* btnHelp = nullptr;
    QToolButton* btnOption = nullptr;
    // The row below the top bar: left line, image window, middle line, right-hand column.
    QHBoxLayout* hboxLayout3 = nullptr;
    QFrame* lineMiddle_2 = nullptr;
    QFrame* mainStart = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    Qorva::DataView::ImageWindowWidget* mainView = nullptr;
    QFrame* lineMiddle_1 = nullptr;
    QFrame* frameRight = nullptr;
    QVBoxLayout* vboxLayout = nullptr;
    Qorva::DataView::NavigatorWidget* mainNavigator = nullptr;
    QFrame* line_2 = nullptr;
    QWidget* widgetScrollArea = nullptr;
    QVBoxLayout* _5 = nullptr;
    QFrame* frameParams = nullptr;
    QFrame* lineHistory = nullptr;
    QTextEdit* PLtextInfo = nullptr;

    // Every widget, layout and action made here has a parent: the caller owns
    // nothing separately.
    void setupUi(Qorva::GUI::QorvaMainWindow* window)
    {
        // A name the caller has already given is kept.
        if (window->objectName().isEmpty()) window->setObjectName(QStringLiteral("PluginUIClass"));
        window->resize(790, 600);
        window->setMinimumSize(QSize(790, 600));
        // Set by name, so it compiles whether or not the window's class declares such a property;
        // Qt stores an undeclared one as a dynamic property.
        window->setProperty("animated", QVariant(false));

        // The three actions belong to the window itself, not to the central widget. The form puts
        // them in no menu or bar; they get their texts in retranslateUi below.
        actionLoad = Qorva::GUI::named(new QAction(window), "actionLoad");
        actionSave = Qorva::GUI::named(new QAction(window), "actionSave");
        actionQuit = Qorva::GUI::named(new QAction(window), "actionQuit");

        // The window installs it as its central widget, which replaces this
        // geometry.
        centralWidget_ = Qorva::GUI::named(new QWidget(window), "centralWidget_");
        centralWidget_->setGeometry(QRect(13, 8, 478, 740));
        // Stacks three rows without gaps: the rollup bar, the top panel and the middle row. The
        // order of the add calls below is the order on screen.
        verticalLayout = Qorva::GUI::named(new QVBoxLayout(centralWidget_), "verticalLayout");
        verticalLayout->setSpacing(0);
        verticalLayout->setContentsMargins(0, 0, 0, 0);

        topRollup = Qorva::GUI::named(new Qorva::GUI::RollupBar(centralWidget_), "topRollup");
        topRollup->setMinimumSize(QSize(0, 16));
        verticalLayout->addWidget(topRollup);

        // Must come before the next line, which reads the serviceTopPanel pointer that this call
        // assigns. The same holds for setupMiddle and hboxLayout3.
        setupTopPanel();
        verticalLayout->addWidget(serviceTopPanel);

        setupMiddle();
        // The row was made without a parent; this call hands it to verticalLayout. Its widgets are
        // children of centralWidget_ already, as a layout can only place widgets that share the
        // parent it is installed on.
        verticalLayout->addLayout(hboxLayout3);

        // Runs after both set-up steps because it writes to buttons and to the image window
        // without checking for null.
        retranslateUi(window);
        // Looks up children by object name, so it has to come last, when all of them exist and are
        // named. A window slot called on_btnRun_clicked() would be connected here; connecting that
        // button by hand as well would run the slot twice for each click.
        QMetaObject::connectSlotsByName(window);
    }

    // Can be called again after a language change, as it only overwrites texts. The window
    // argument is not used. Parts whose texts are not set here, such as the undo and help buttons,
    // have to get theirs elsewhere.
    void retranslateUi(Qorva::GUI::QorvaMainWindow*)
    {
        actionLoad->setText(tr("Load"));
        actionSave->setText(tr("Save"));
        actionQuit->setText(tr("Quit"));
        btnStrokeLoad->setToolTip(tr("Load selection"));
        // The status tips use keys in place of readable source texts. Where no translation is
        // installed, tr() returns the key itself, so the user would see BTN_STROKELOAD_HINT.
        btnStrokeLoad->setStatusTip(tr("BTN_STROKELOAD_HINT"));
        btnStrokeSave->setToolTip(tr("Save selection"));
        btnStrokeSave->setStatusTip(tr("BTN_STROKESAVE_HINT"));
        btnShowStroke->setToolTip(tr("Show / Hide selection"));
        btnShowStroke->setStatusTip(tr("BTN_STROKESHOW_HINT"));
        btnExpress->setStatusTip(tr("HINT_btnExpress"));
        btnExpress->setText(tr("Express"));
        btnAdvanced->setStatusTip(tr("HINT_btnAdvanced"));
        btnAdvanced->setText(tr("Advanced"));
        mainView->setStatusTip(tr("MAINVIEW_HINT"));
    }

private:
    // A tool button that takes no focus and draws its frame only under the mouse.
    static QToolButton* barButton(QWidget* parent, const char* name)
    {
        QToolButton* button = Qorva::GUI::named(new QToolButton(parent), name);
        // With no focus policy a click on the bar leaves the keyboard focus where it was, for
        // example in a parameter field.
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(true);
        return button;
    }

    // A checkable button that shows text only. `checked` is just the starting state: nothing here
    // ties the mode buttons to each other, so checking one does not uncheck the other.
    static QToolButton* modeButton(QWidget* parent, const char* name, bool checked)
    {
        QToolButton* button = Qorva::GUI::named(new QToolButton(parent), name);
        QFont font(QStringLiteral("Verdana"), 11);
        // Only a preference for smoothed glyphs; the font system may substitute another family if
        // Verdana is not installed.
        font.setStyleStrategy(QFont::PreferAntialias);
        button->setFont(font);
        button->setCheckable(true);
        button->setChecked(checked);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setAutoRaise(true);
        return button;
    }

    // A sunken separator one pixel thick. Equal minimum and maximum fix the thickness, while the
    // length may grow from 16 without limit: a VLine is 1 wide and at least 16 high. Every other
    // shape is treated as horizontal.
    static QFrame* line(QWidget* parent, const char* name, QFrame::Shape shape)
    {
        QFrame* frame = Qorva::GUI::named(new QFrame(parent), name);
        frame->setFrameShape(shape);
        frame->setFrameShadow(QFrame::Sunken);
        if (shape == QFrame::VLine) {
            frame->setMinimumSize(QSize(1, 16));
            frame->setMaximumSize(QSize(1, QWIDGETSIZE_MAX));
        } else {
            frame->setMinimumSize(QSize(16, 1));
            frame->setMaximumSize(QSize(QWIDGETSIZE_MAX, 1));
        }
        return frame;
    }

    void setupTopPanel()
    {
        serviceTopPanel = Qorva::GUI::named(new QFrame(centralWidget_), "serviceTopPanel");
        serviceTopPanel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // Minimum and maximum agree, so the panel stays 50 high whatever its buttons ask for, and
        // the middle row takes up the window's spare height.
        serviceTopPanel->setMinimumSize(QSize(0, 50));
        serviceTopPanel->setMaximumSize(QSize(QWIDGETSIZE_MAX, 50));
        hboxLayout = Qorva::GUI::named(new QHBoxLayout(serviceTopPanel), "hboxLayout");
        hboxLayout->setSpacing(0);
        hboxLayout->setContentsMargins(0, 0, 10, 0);

        btnLink = barButton(serviceTopPanel, "btnLink");
        btnLink->setIconSize(QSize(44, 44));
        hboxLayout->addWidget(btnLink);

        // Made without a parent, as are the other nested layouts here; hboxLayout becomes the
        // owner when it is added below. The buttons are children of the panel, not of the layout.
        hboxLayout1 = Qorva::GUI::named(new QHBoxLayout(), "hboxLayout1");
        hboxLayout1->setSpacing(6);
        hboxLayout1->setContentsMargins(10, 0, 10, 0);
        btnFileLoad = barButton(serviceTopPanel, "btnFileLoad");
        btnFileSave = barButton(serviceTopPanel, "btnFileSave");
        btnPrint = barButton(serviceTopPanel, "btnPrint");
        btnShare = barButton(serviceTopPanel, "btnShare");
        // The order in this list is the order from left to right; the same goes for the lists
        // below.
        for (QToolButton* button : {btnFileLoad, btnFileSave, btnPrint, btnShare})
            hboxLayout1->addWidget(button);
        hboxLayout->addLayout(hboxLayout1);

        maskButtons = Qorva::GUI::named(new QWidget(serviceTopPanel), "maskButtons");
        hboxLayout2 = Qorva::GUI::named(new QHBoxLayout(maskButtons), "hboxLayout2");
        hboxLayout2->setSpacing(6);
        hboxLayout2->setContentsMargins(0, 0, 0, 0);
        btnStrokeLoad = barButton(maskButtons, "btnStrokeLoad");
        btnStrokeSave = barButton(maskButtons, "btnStrokeSave");
        btnShowStroke = barButton(maskButtons, "btnShowStroke");
        btnShowStroke->setCheckable(true);
        // The selection starts as shown. This is set before the window can have connected the
        // button, so no handler hears of it.
        btnShowStroke->setChecked(true);
        btnBatch = barButton(maskButtons, "btnBatch");
        for (QToolButton* button : {btnStrokeLoad, btnStrokeSave, btnShowStroke, btnBatch})
            hboxLayout2->addWidget(button);
        // Undo and redo get a row of their own with no spacing, so the two touch each other while
        // keeping the gap of 6 to the button before them.
        horizontalLayout_2 = Qorva::GUI::named(new QHBoxLayout(), "horizontalLayout_2");
        horizontalLayout_2->setSpacing(0);
        btnUndo = barButton(maskButtons, "btnUndo");
        btnRedo = barButton(maskButtons, "btnRedo");
        horizontalLayout_2->addWidget(btnUndo);
        horizontalLayout_2->addWidget(btnRedo);
        hboxLayout2->addLayout(horizontalLayout_2);
        hboxLayout->addWidget(maskButtons);

        // A column between the left and right button groups. Its parts expand sideways, so it
        // takes the free width and pushes the mode and help buttons to the right edge.
        verticalLayout_2 = Qorva::GUI::named(new QVBoxLayout(), "verticalLayout_2");
        verticalLayout_2->setSpacing(0);
        btnTopbarMaxi = Qorva::GUI::named(new QToolButton(serviceTopPanel), "btnTopbarMaxi");
        btnTopbarMaxi->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        btnTopbarMaxi->setAutoRaise(true);
        spacerWidget = Qorva::GUI::named(new QWidget(serviceTopPanel), "spacerWidget");
        // Expands in height as well, which holds one button at the top of the panel and the other
        // at the bottom.
        spacerWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        btnTopbarMini = Qorva::GUI::named(new QToolButton(serviceTopPanel), "btnTopbarMini");
        btnTopbarMini->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        btnTopbarMini->setAutoRaise(true);
        verticalLayout_2->addWidget(btnTopbarMaxi);
        verticalLayout_2->addWidget(spacerWidget);
        verticalLayout_2->addWidget(btnTopbarMini);
        hboxLayout->addLayout(verticalLayout_2);

        leftTopBtnLayout = Qorva::GUI::named(new QHBoxLayout(), "leftTopBtnLayout");
        leftTopBtnLayout->setSpacing(0);
        // The form starts in advanced mode: Express unchecked, Advanced checked.
        btnExpress = modeButton(serviceTopPanel, "btnExpress", /*checked=*/false);
        btnAdvanced = modeButton(serviceTopPanel, "btnAdvanced", /*checked=*/true);
        btnRun = barButton(serviceTopPanel, "btnRun");
        btnRun->setCheckable(true);
        btnOK = barButton(serviceTopPanel, "btnOK");
        btnInfo = barButton(serviceTopPanel, "btnInfo");
        btnHelp = barButton(serviceTopPanel, "btnHelp");
        btnOption = barButton(serviceTopPanel, "btnOption");
        for (QToolButton* button : {btnExpress, btnAdvanced, btnRun, btnOK, btnInfo, btnHelp, btnOption})
            leftTopBtnLayout->addWidget(button);
        hboxLayout->addLayout(leftTopBtnLayout);
    }

    void setupMiddle()
    {
        hboxLayout3 = Qorva::GUI::named(new QHBoxLayout(), "hboxLayout3");
        hboxLayout3->setSpacing(0);

        lineMiddle_2 = line(centralWidget_, "lineMiddle_2", QFrame::VLine);
        hboxLayout3->addWidget(lineMiddle_2);

        mainStart = Qorva::GUI::named(new QFrame(centralWidget_), "mainStart");
        QSizePolicy startPolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // The other items of this row are given no stretch, so extra width goes to the image
        // window when the main window grows.
        startPolicy.setHorizontalStretch(10);
        mainStart->setSizePolicy(startPolicy);
        horizontalLayout = Qorva::GUI::named(new QHBoxLayout(mainStart), "horizontalLayout");
        horizontalLayout->setSpacing(6);
        horizontalLayout->setContentsMargins(0, 0, 0, 0);
        // An empty std::function tests as false, and the plain widget is made then. Either way the
        // result gets the same object name, so lookups by name work for a derived class too.
        mainView = Qorva::GUI::named(createImageWindow ? createImageWindow(mainStart)
                                                       : new Qorva::DataView::ImageWindowWidget(mainStart),
                                     "mainView");
        QSizePolicy viewPolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        viewPolicy.setHorizontalStretch(10);
        viewPolicy.setVerticalStretch(10);
        mainView->setSizePolicy(viewPolicy);
        horizontalLayout->addWidget(mainView);
        hboxLayout3->addWidget(mainStart);

        lineMiddle_1 = line(centralWidget_, "lineMiddle_1", QFrame::VLine);
        hboxLayout3->addWidget(lineMiddle_1);

        frameRight = Qorva::GUI::named(new QFrame(centralWidget_), "frameRight");
        // With the navigator's minimum width of 200 and no margins, the column is at least 200 and
        // at most 250 wide.
        frameRight->setMaximumSize(QSize(250, QWIDGETSIZE_MAX));
        frameRight->setFrameShape(QFrame::NoFrame);
        frameRight->setFrameShadow(QFrame::Plain);
        vboxLayout = Qorva::GUI::named(new QVBoxLayout(frameRight), "vboxLayout");
        vboxLayout->setSpacing(0);
        vboxLayout->setContentsMargins(0, 0, 0, 0);

        mainNavigator = Qorva::GUI::named(createNavigator ? createNavigator(frameRight)
                                                          : new Qorva::DataView::NavigatorWidget(frameRight),
                                          "mainNavigator");
        mainNavigator->setMinimumSize(QSize(200, 200));
        vboxLayout->addWidget(mainNavigator);

        line_2 = line(frameRight, "line_2", QFrame::HLine);
        vboxLayout->addWidget(line_2);

        widgetScrollArea = Qorva::GUI::named(new QWidget(frameRight), "widgetScrollArea");
        _5 = Qorva::GUI::named(new QVBoxLayout(widgetScrollArea), "_5");
        _5->setSpacing(0);
        _5->setContentsMargins(0, 2, 0, 2);
        // Left empty with no layout of its own; the parameter controls are put in from outside the
        // form.
        frameParams = Qorva::GUI::named(new QFrame(widgetScrollArea), "frameParams");
        _5->addWidget(frameParams);
        vboxLayout->addWidget(widgetScrollArea);

        lineHistory = line(frameRight, "lineHistory", QFrame::HLine);
        vboxLayout->addWidget(lineHistory);

        PLtextInfo = Qorva::GUI::named(new QTextEdit(frameRight), "PLtextInfo");
        QSizePolicy hintPolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // The only stretch set in this column, so spare height goes to the hint panel before the
        // navigator or the parameter area. It can shrink to 32 when the parameters need the room.
        hintPolicy.setVerticalStretch(1);
        PLtextInfo->setSizePolicy(hintPolicy);
        PLtextInfo->setMinimumSize(QSize(0, 32));
        PLtextInfo->setFrameShape(QFrame::NoFrame);
        PLtextInfo->setReadOnly(true);
        PLtextInfo->setAcceptRichText(true);
        vboxLayout->addWidget(PLtextInfo);

        hboxLayout3->addWidget(frameRight);
    }
};

namespace Ui {
// Adds nothing to its base; it offers the form under the name Ui::PluginUIClass, the pattern Qt's
// own form compiler follows.
class PluginUIClass : public Ui_PluginUIClass
{
};
} // namespace Ui
