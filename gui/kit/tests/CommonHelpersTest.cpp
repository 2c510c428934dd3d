// The save-changes question and its answers, button images by prefix, the
// standard button texts with their English hints, and the window flags.
#include "gui/kit/CommonHelpers.h"
#include "gui/kit/QorvaToolButtonStyle.h"
#include "gui/kit/tests/KitTestSupport.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qorva::GUI;
using KitTest::answerModal;

namespace {

// Finds a button by its object name, at any depth below the dialog, and gives null when there is
// none. The tests use the result at once, so the dialogs must keep these names.
QPushButton* button(QDialog* d, const char* name)
{
    return d->findChild<QPushButton*>(QLatin1String(name));
}

QString message(QDialog* d)
{
    return d->findChild<QLabel*>(QStringLiteral("messageLabel"))->text();
}

} // namespace

TEST(AskSaveChanges, ShowsTheQuestionWithTheButtonsInTheirRowOrder)
{
    QString title, text, discardText, saveText, cancelText;
    bool saveIsDefault = false, saveHasFocus = false, rowOrdered = false;
    // The first function opens the dialog, and its return value becomes the code; the second acts
    // on the dialog while it is open. What it reads is copied into locals, to be checked after the
    // call.
    const int code = answerModal([] { return askSaveChanges(nullptr, QStringLiteral("Portrait.tif")); },
                                 [&](QDialog* d) {
                                     title = d->windowTitle();
                                     text = message(d);
                                     QPushButton* discard = button(d, "discardButton");
                                     QPushButton* save = button(d, "saveButton");
                                     QPushButton* cancel = button(d, "cancelButton");
                                     discardText = discard->text();
                                     saveText = save->text();
                                     cancelText = cancel->text();
                                     saveIsDefault = save->isDefault();
                                     saveHasFocus = d->focusWidget() == save;
                                     // Don't save at the left, 20 pixels and more apart from Cancel,
                                     // then Save at the right.
                                     rowOrdered = discard->geometry().right() + 20 < cancel->x() &&
                                                  cancel->geometry().right() < save->x();
                                     // Ends the dialog, so everything about it must have been read
                                     // by now.
                                     save->click();
                                 });
    EXPECT_EQ(code, QMessageBox::Save);
    EXPECT_EQ(title, "Attention");
    EXPECT_EQ(text, "Do you want to save the changes to Portrait.tif?");
    EXPECT_EQ(discardText, "Do&n't save"); // the English translation of "&Don't save"
    EXPECT_EQ(saveText, "&Save");
    EXPECT_EQ(cancelText, "Cancel");
    EXPECT_TRUE(saveIsDefault);
    EXPECT_TRUE(saveHasFocus);
    // QRect::right() is the last pixel inside, so right + 20 < x asks for at least 20 clear
    // pixels: if Don't save ends at 79, Cancel must start at 100 or beyond.
    EXPECT_TRUE(rowOrdered);
}

// From Save, the default, Tab goes round the row from the left: Don't save,
// Cancel, Save; Shift+Tab back the other way.
TEST(AskSaveChanges, TabGoesAlongTheButtonsInTheOrderTheyStand)
{
    QStringList forward, back;
    answerModal([] { return askSaveChanges(nullptr, QStringLiteral("Portrait.tif")); },
                [&](QDialog* d) {
                    // Qt gives the keyboard focus to widgets of the active window, so the dialog
                    // is made that window before any key is sent.
                    QApplication::setActiveWindow(d);
                    // An empty name stands for no focus, so a focus that got lost shows up as a
                    // gap in the joined names.
                    const auto focused = [d] {
                        QWidget* f = d->focusWidget();
                        return f ? f->objectName() : QString();
                    };
                    // The start is recorded too, so three presses give four names.
                    forward << focused();
                    for (int i = 0; i < 3; ++i) {
                        // The key goes to the widget that has the focus at that moment, asked for
                        // anew on each turn because the press before may have moved it.
                        QTest::keyClick(d->focusWidget(), Qt::Key_Tab);
                        forward << focused();
                    }
                    for (int i = 0; i < 3; ++i) {
                        // Qt reports Shift+Tab as Key_Backtab. The way back starts at Save, where
                        // the forward round ended, and records only after each press, so it has
                        // three names.
                        QTest::keyClick(d->focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
                        back << focused();
                    }
                    button(d, "cancelButton")->click();
                });
    EXPECT_EQ(forward.join(QLatin1Char(' ')).toStdString(),
              "saveButton discardButton cancelButton saveButton");
    EXPECT_EQ(back.join(QLatin1Char(' ')).toStdString(), "cancelButton discardButton saveButton");
}

TEST(AskSaveChanges, EveryWayOutGivesItsAnswer)
{
    struct Case
    {
        const char* how;
        std::function<void(QDialog*)> act;
        int expected;
    };
    // The keys and the close go to the dialog itself, not to a button. Of these three only Return
    // saves; Escape and closing must count as Cancel, never as Don't save, which would lose the
    // changes.
    const Case cases[] = {
        {"don't save", [](QDialog* d) { button(d, "discardButton")->click(); }, QMessageBox::Discard},
        {"save", [](QDialog* d) { button(d, "saveButton")->click(); }, QMessageBox::Save},
        {"cancel", [](QDialog* d) { button(d, "cancelButton")->click(); }, QMessageBox::Cancel},
        {"Return takes the default", [](QDialog* d) { QTest::keyClick(d, Qt::Key_Return); },
         QMessageBox::Save},
        {"Escape", [](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }, QMessageBox::Cancel},
        {"close box", [](QDialog* d) { d->close(); }, QMessageBox::Cancel},
    };
    for (const Case& c : cases) {
        QString text;
        // Each case opens a dialog of its own, since an answer ends it. With an empty name the
        // question leaves out its "to ..." part.
        const int code = answerModal([] { return askSaveChanges(nullptr, QString()); },
                                     [&](QDialog* d) {
                                         text = message(d);
                                         c.act(d);
                                     });
        EXPECT_EQ(code, c.expected) << c.how;
        EXPECT_EQ(text, "Do you want to save the changes?") << c.how;
    }
}

TEST(AskSaveChanges, CheckListWithOneEntryAsksTheSingleQuestion)
{
    // A single entry gets the plain question with the name in it and no list. The vector still
    // holds the entry after Save.
    std::vector<std::pair<QString, const void*>> docs{{QStringLiteral("Only.psd"), nullptr}};
    QString text;
    bool hasList = true;
    const int code = answerModal([&] { return askSaveChanges(nullptr, docs); },
                                 [&](QDialog* d) {
                                     text = message(d);
                                     hasList = d->findChild<QListWidget*>() != nullptr;
                                     button(d, "saveButton")->click();
                                 });
    EXPECT_EQ(code, QMessageBox::Save);
    EXPECT_EQ(text, "Do you want to save the changes to Only.psd?");
    EXPECT_FALSE(hasList);
    EXPECT_EQ(docs.size(), 1u);
}

TEST(AskSaveChanges, CheckListKeepsOnlyCheckedEntriesOnSaveInSortedOrder)
{
    // Only the addresses matter: they show that each pointer stays with its name when the entries
    // are sorted.
    int a = 0, b = 0, c = 0;
    using Docs = std::vector<std::pair<QString, const void*>>;
    // The names are out of order here, so the sorted list expected below cannot come from the
    // input order.
    const Docs three{
        {QStringLiteral("zeta.tif"), &c}, {QStringLiteral("alpha.tif"), &a}, {QStringLiteral("mid.tif"), &b}};

    // Unchecking "mid" and saving leaves the other two, sorted by name.
    Docs docs = three;
    QStringList shown;
    int code = answerModal([&] { return askSaveChanges(nullptr, docs); },
                           [&](QDialog* d) {
                               auto* list = d->findChild<QListWidget*>();
                               for (int i = 0; i < list->count(); ++i) {
                                   shown << list->item(i)->text();
                                   EXPECT_EQ(list->item(i)->checkState(), Qt::Checked);
                               }
                               list->findItems(QStringLiteral("mid.tif"), Qt::MatchExactly)
                                   .front()
                                   ->setCheckState(Qt::Unchecked);
                               button(d, "saveButton")->click();
                           });
    EXPECT_EQ(code, QMessageBox::Save);
    EXPECT_EQ(shown, QStringList({"alpha.tif", "mid.tif", "zeta.tif"}));
    // The call rewrites the vector: mid.tif with &b is gone, and alpha.tif comes first although it
    // was second in the input.
    EXPECT_EQ(docs, (Docs{{QStringLiteral("alpha.tif"), &a}, {QStringLiteral("zeta.tif"), &c}}));

    // Other answers leave the vector as it was, whatever is unchecked.
    docs = three;
    code = answerModal([&] { return askSaveChanges(nullptr, docs); },
                       [&](QDialog* d) {
                           // Item 0 is alpha.tif, as the list is sorted.
                           d->findChild<QListWidget*>()->item(0)->setCheckState(Qt::Unchecked);
                           button(d, "discardButton")->click();
                       });
    EXPECT_EQ(code, QMessageBox::Discard);
    // Equal to the input in its order as well: after Discard neither the unchecking nor the
    // sorting for display reaches the caller's vector.
    EXPECT_EQ(docs, three);
}

TEST(ButtonImages, IconByPrefixMapsEachFileToItsModesAndStates)
{
    // Five files of distinct colours under ":/png/Resources/kit/full-*".
    struct Case
    {
        QIcon::Mode mode;
        QIcon::State state;
        QRgb colour;
    };
    // Six pairs come from five files: On gives the same green for Normal and Active.
    const Case cases[] = {
        {QIcon::Normal, QIcon::Off, qRgb(200, 0, 0)},       {QIcon::Normal, QIcon::On, qRgb(0, 200, 0)},
        {QIcon::Active, QIcon::On, qRgb(0, 200, 0)},        {QIcon::Active, QIcon::Off, qRgb(0, 0, 200)},
        {QIcon::Disabled, QIcon::Off, qRgb(100, 100, 100)}, {QIcon::Disabled, QIcon::On, qRgb(50, 50, 50)},
    };
    const QIcon full = iconByPrefix(QStringLiteral("kit/full"));
    for (const Case& c : cases) {
        // availableSizes lists only pixmaps added for just this mode and state, so it tells a file
        // of its own from an image Qt derives; pixmap() alone would return something either way.
        EXPECT_FALSE(full.availableSizes(c.mode, c.state).isEmpty()) << c.mode << "/" << c.state;
        EXPECT_EQ(full.pixmap(8, c.mode, c.state).toImage().pixel(4, 4), c.colour)
            << c.mode << "/" << c.state;
    }

    // Only "-normal.png" under ":/png/kit/": Normal/Off alone, Qt derives the rest.
    const QIcon only = iconByPrefix(QStringLiteral("kit/only"));
    EXPECT_FALSE(only.availableSizes(QIcon::Normal, QIcon::Off).isEmpty());
    for (const Case& c : cases) {
        if (c.mode != QIcon::Normal || c.state != QIcon::Off) {
            EXPECT_TRUE(only.availableSizes(c.mode, c.state).isEmpty()) << c.mode << "/" << c.state;
        }
    }

    // When no file matches the prefix the icon must be null, so that callers can test for it with
    // isNull().
    EXPECT_TRUE(iconByPrefix(QStringLiteral("kit/none")).isNull());
}

TEST(ButtonImages, LoadPixmapPrefersTheResourcesFolder)
{
    EXPECT_EQ(loadPixmapForButton(QStringLiteral("kit/both.png")).toImage().pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(loadPixmapForButton(QStringLiteral("kit/plain.png")).toImage().pixel(0, 0), qRgb(255, 0, 255));
    EXPECT_TRUE(loadPixmapForButton(QStringLiteral("kit/missing.png")).isNull());
}

TEST(ButtonImages, InitButtonSharesOneBareIconStyle)
{
    QToolButton first, second;
    initButton(&first, "kit/full");
    initButton(&second, "kit/only");
    EXPECT_NE(qobject_cast<QorvaToolButtonStyle*>(first.style()), nullptr);
    // The same pointer, not just the same type. QWidget::setStyle takes no ownership, so one style
    // can serve many buttons, and it must outlive them.
    EXPECT_EQ(first.style(), second.style());
    EXPECT_EQ(first.icon().pixmap(8).toImage().pixel(4, 4), qRgb(200, 0, 0));
}

TEST(CommonText, FillsEveryKindWithItsEnglishLabelAndHint)
{
    struct Case
    {
        CommonButton kind;
        const char* toolTip;
        const char* hintTitle;
    };
    // The blanks around some hint titles are compared too: Print has the tooltip "Print" but the
    // title " Print ". A null title means that the kind has no hint at all.
    const Case cases[] = {
        {CommonOpenImage, "Open Image", "Open Image"},
        {CommonSaveImage, "Save Image As", " Save Image As "},
        {CommonPrint, "Print", " Print "},
        {CommonHelp, "Help", "Help"},
        {CommonAbout, "About the Program", "About the Program"},
        {CommonApply, "Apply", "Apply"},
        {CommonPreferences, "Preferences", "Preferences "},
        {CommonRun, "Run", "Run "},
        {CommonUndo, "Undo", "Undo"},
        {CommonRedo, "Redo", "Redo"},
        {CommonHomePage, "Go To Larkfen Home Page", nullptr},
        {CommonBatchProcessing, "Batch Processing", "Batch Processing"},
        {CommonShare, "Share", "Share"},
    };
    for (const Case& c : cases) {
        QPushButton b(QStringLiteral("old text"));
        setCommonText(&b, c.kind);
        EXPECT_EQ(b.text(), "") << c.kind;
        EXPECT_EQ(b.toolTip(), c.toolTip) << c.kind;
        // Only the start of the hint is compared here; the one for saving is compared in full
        // below.
        if (c.hintTitle)
            EXPECT_TRUE(
                b.statusTip().startsWith(QStringLiteral("<b><font color=\"#18115A\">%1</font></b><br><br>")
                                             .arg(QLatin1String(c.hintTitle))))
                << c.kind << " " << b.statusTip().toStdString();
        else
            EXPECT_EQ(b.statusTip(), "") << c.kind;
    }

    QPushButton save;
    setCommonText(&save, CommonSaveImage);
    EXPECT_EQ(save.statusTip(),
              "<b><font color=\"#18115A\"> Save Image As </font></b><br><br> The button opens the "
              "<b>Save As</b> dialog to save the processed image.");
}

TEST(CommonText, KindZeroAndUnknownKindsClearAllTexts)
{
    for (int kind : {0, 14, 99}) {
        QPushButton b(QStringLiteral("Go"));
        // Fills the tooltip and the status tip first, so the empty strings below prove that the
        // next call clears them.
        setCommonText(&b, CommonUndo);
        setCommonText(&b, static_cast<CommonButton>(kind));
        EXPECT_EQ(b.text(), "") << kind;
        EXPECT_EQ(b.toolTip(), "") << kind;
        EXPECT_EQ(b.statusTip(), "") << kind;
    }
    setCommonText(nullptr, CommonUndo); // a null button is left alone
}

TEST(WindowHelpers, FixWindowFlagsGivesTheTitleBarButtonsAndNoWindowType)
{
    // A child widget, so that Qt adds no window type of its own.
    QWidget parent;
    QWidget w(&parent);
    fixWindowFlags(&w);
    // Compared as a whole number, so one flag more or less fails. The low byte, where Qt keeps the
    // window type, is 0: the widget is a plain child, and fixWindowFlags must add no type.
    EXPECT_EQ(int(w.windowFlags()), 0x0200E000);
    EXPECT_TRUE(printerNames().isEmpty());
}
