// The program used by keyboard, on the virtual display with real keys: the
// open and save dialogs take a typed name from the first key on every run,
// whatever the last one left, and again after a box of their own; a
// save-error box closes with Return; Escape
// stops a running Run as its progress bar's button does, the button that the
// help page names; and a recent file that a folder replaced is told once.
#include "app/mainwindow/PluginUI.h"
#include "app/mainwindow/TActionWrapper.h"
#include "app/mainwindow/TLarkfenActionSet.h"
#include "app/resources/AppResources.h"
#include "app/startup/tests/WholeProgramTestSupport.h"
#include "filedialog/dialog/QorvaFileDialog.h"

#include "DataView/GPU/Viewport/FastViewport.h"
#include "DataView/ImageWindow/ImageWindowWidget.h"
#include "gui/controls/PowerParam.h"
#include "retouch/filterui/EvalProgressBar.h"
#include "retouch/filterui/LarkfenUI.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVector>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

using namespace Qorva;
using Document::FileFormat::QorvaFileDialog;

// The action of an OnModal for a dialog that the action has to close. The
// dialog is made the active window first, as a window manager does for a
// window that is shown; one that the action leaves open is a failure and is
// closed, so that a fault ends the test instead of hanging it.
template <class T> std::function<void(T*)> closedBy(std::function<void(T*)> act)
{
    return [act = std::move(act)](T* dialog) {
        QPointer<T> guarded(dialog);
        QApplication::setActiveWindow(guarded);
        act(guarded);
        if (!QTest::qWaitFor([&] { return !guarded || !guarded->isVisible(); }, 10000)) {
            ADD_FAILURE() << guarded->metaObject()->className() << " \""
                          << guarded->windowTitle().toStdString() << "\" stayed open";
            guarded->reject();
        }
    };
}

// Keys typed into whatever has the focus in the window, as a keyboard does.
void type(QWidget* window, const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(window->windowHandle(), c.toLatin1());
}

// Ctrl+key in the main window, the dialog it opens answered by `act`.
void withFileDialog(PluginUI& w, Qt::Key key, const std::function<void(QorvaFileDialog*)>& act)
{
    TestSupport::OnModal<QorvaFileDialog> hook(closedBy<QorvaFileDialog>(act));
    // Its shortcuts need it to be the active window, at once, whenever the
    // X server hands it back the focus a closed dialog had.
    QApplication::setActiveWindow(&w);
    WAIT_FOR(w.isActiveWindow());
    QTest::keyClick(w.windowHandle(), key, Qt::ControlModifier);
    // A popup left open would take the next key of the window.
    ASSERT_EVENTUALLY(hook.count == 1 && !QApplication::activeModalWidget() &&
                          !QApplication::activePopupWidget(),
                      WholeProgram::kWait)
        << hook.count << " shown";
}

// The name field as a run of the dialog finds it: focused, all selected.
void expectNameReadyForTyping(QorvaFileDialog* dialog)
{
    QLineEdit* name = dialog->lineEdit();
    EXPECT_EQ(dialog->focusWidget(), name)
        << "focus on "
        << (dialog->focusWidget() ? dialog->focusWidget()->metaObject()->className() : "nothing");
    EXPECT_EQ(name->selectedText(), name->text());
}

// Return in the dialog until it has reacted: a completion list that the
// folder's entries opened, at the machine's pace, takes a Return itself, as
// it does for a user, who presses it again.
void confirmName(QorvaFileDialog* dialog, const std::function<bool()>& reacted)
{
    for (int presses = 0; !reacted() && presses < 5; ++presses) {
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
        if (!reacted()) QTest::qWait(100);
    }
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class KeyboardInWindow : public WholeProgram::InPrivateHome
{
};

// Started on a photograph: the first Open of the run opens the typed name
// over the proposed one; an Open left by Escape from the file list with a
// name typed leaves the next one ready all the same; Save As saves under the
// typed name without asking to replace the photograph.
TEST_F(KeyboardInWindow, OpenAndSaveAsTakeTheTypedNameOnEveryRun)
{
    for (const char* name : {"harbour.png", "second.png", "third.png"})
        writePicture(name, 90, 60);
    const QByteArray third = bytesOf(file("third.png"));
    int questions = 0;
    WholeProgram::runOnPhotograph(file("harbour.png"), [&](PluginUI& w) {
        TestSupport::OnModal<QMessageBox> answerNo(closedBy<QMessageBox>([&](QMessageBox* box) {
            ++questions;
            ADD_FAILURE() << "asked: " << box->text().toStdString();
            box->reject();
        }));
        const auto openByName = [&](const QString& name) {
            withFileDialog(w, Qt::Key_O, [&](QorvaFileDialog* dialog) {
                expectNameReadyForTyping(dialog);
                type(dialog, name);
                EXPECT_EQ(dialog->lineEdit()->text(), name);
                QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
            });
            ASSERT_FALSE(testing::Test::HasFailure());
            WAIT_FOR(w.windowTitle().contains(name) && !PluginUI::isLoading());
        };

        // The field proposes the open photograph's name.
        openByName(QStringLiteral("second.png"));
        ASSERT_FALSE(testing::Test::HasFatalFailure());

        // A name typed, the focus left in the file list, Escape there.
        withFileDialog(w, Qt::Key_O, [&](QorvaFileDialog* dialog) {
            type(dialog, QStringLiteral("left-over"));
            QAbstractItemView* view = dialog->currentView();
            ASSERT_NE(view, nullptr);
            QWidget* rows = view->viewport();
            QTest::mouseClick(rows, Qt::LeftButton, Qt::NoModifier,
                              QPoint(rows->width() - 3, rows->height() - 3));
            WAIT_FOR(dialog->focusWidget() == view);
            QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
        });
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        openByName(QStringLiteral("third.png"));
        ASSERT_FALSE(testing::Test::HasFatalFailure());

        withFileDialog(w, Qt::Key_S, [&](QorvaFileDialog* dialog) {
            EXPECT_EQ(dialog->lineEdit()->text(), QStringLiteral("third.png"));
            expectNameReadyForTyping(dialog);
            type(dialog, QStringLiteral("copy.png"));
            QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
        });
        ASSERT_FALSE(testing::Test::HasFailure());
        WAIT_FOR(QFile::exists(file("copy.png")) && !PluginUI::isSaving());
    });
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(bytesOf(file("third.png")), third);
}

// Open with a name that does not exist, the box closed with Return; Save As
// onto a file that exists, the question answered No by Return: each time
// the name field is ready again, and the next name typed replaces the old.
TEST_F(KeyboardInWindow, AfterItsOwnBoxTheFileDialogTakesTheNextNameTyped)
{
    for (const char* name : {"harbour.png", "second.png", "taken.png"})
        writePicture(name, 90, 60);
    const QByteArray taken = bytesOf(file("taken.png"));
    QStringList told;
    WholeProgram::runOnPhotograph(file("harbour.png"), [&](PluginUI& w) {
        TestSupport::OnModal<QMessageBox> onBox(closedBy<QMessageBox>([&](QMessageBox* box) {
            told << box->text();
            QTest::keyClick(box->windowHandle(), Qt::Key_Return);
        }));
        const auto retype = [&](QorvaFileDialog* dialog, const char* wrong, const char* right) {
            const int before = told.size();
            type(dialog, QLatin1String(wrong));
            confirmName(dialog,
                        [&] { return told.size() > before && QApplication::activeModalWidget() == dialog; });
            ASSERT_EQ(told.size(), before + 1) << "no box for " << wrong;
            expectNameReadyForTyping(dialog);
            type(dialog, QLatin1String(right));
            EXPECT_EQ(dialog->lineEdit()->text(), QLatin1String(right));
            confirmName(dialog, [&] { return !dialog->isVisible(); });
        };
        withFileDialog(w, Qt::Key_O,
                       [&](QorvaFileDialog* dialog) { retype(dialog, "nosuchfile.png", "second.png"); });
        ASSERT_FALSE(testing::Test::HasFailure());
        WAIT_FOR(w.windowTitle().contains(QStringLiteral("second.png")) && !PluginUI::isLoading());

        withFileDialog(w, Qt::Key_S,
                       [&](QorvaFileDialog* dialog) { retype(dialog, "taken.png", "copy.png"); });
        ASSERT_FALSE(testing::Test::HasFailure());
        WAIT_FOR(QFile::exists(file("copy.png")) && !PluginUI::isSaving());
    });
    ASSERT_EQ(told.size(), 2) << told.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("nosuchfile.png"))) << told[0].toStdString();
    EXPECT_TRUE(told[1].contains(QStringLiteral("taken.png"))) << told[1].toStdString();
    EXPECT_EQ(bytesOf(file("taken.png")), taken);
}

// A save into a file that is no folder fails with a box that has details:
// Return closes it.
TEST_F(KeyboardInWindow, ReturnClosesTheSaveErrorBoxWithDetails)
{
    writePicture("start.png", 90, 60);
    {
        QFile notes(file("notes.txt"));
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write("a file, not a folder");
    }
    int boxes = 0;
    bool okDefault = false, okFocused = false;
    WholeProgram::runOnPhotograph(file("start.png"), [&](PluginUI& w) {
        TestSupport::OnModal<QMessageBox> onBox(closedBy<QMessageBox>([&](QMessageBox* box) {
            ++boxes;
            EXPECT_FALSE(box->detailedText().isEmpty());
            QAbstractButton* ok = box->button(QMessageBox::Ok);
            okDefault = ok && box->defaultButton() == ok;
            okFocused = ok && box->focusWidget() == ok;
            QTest::keyClick(box->windowHandle(), Qt::Key_Return);
        }));
        withFileDialog(w, Qt::Key_S, [&](QorvaFileDialog* dialog) {
            // Typed straight into the field: how the dialog takes keys is
            // not what this is about.
            QLineEdit* name = dialog->lineEdit();
            name->setFocus(Qt::MouseFocusReason);
            name->selectAll();
            QTest::keyClicks(name, file("notes.txt") + QStringLiteral("/result.png"));
            QTest::keyClick(name, Qt::Key_Return);
        });
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        WAIT_FOR(boxes == 1 && !PluginUI::isSaving());
    });
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(okDefault);
    EXPECT_TRUE(okFocused);
}

// Wide marks across a large picture, Run by Ctrl+R, Escape once its
// progress bar shows: the Run stops as a press of the bar's button stops it,
// and the help page names that button; meanwhile the mode buttons are greyed.
TEST_F(KeyboardInWindow, EscapeStopsARunningRunAsTheProgressBarsButtonDoes)
{
    writePicture("large.png", 2000, 1400);
    QString button, help;
    WholeProgram::runOnPhotograph(file("large.png"), [&](PluginUI& w) {
        // Three rows, left to right, back and on again: work for seconds
        // even on an optimised build, so that the Run still works when the
        // bar comes up.
        WholeProgram::wideStroke(w,
                                 {{80, 350}, {1920, 350}, {1920, 700}, {80, 700}, {80, 1050}, {1920, 1050}});
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        WAIT_FOR(w.btnUndo->isEnabled() && w.workSpace().BusyMode() == Document::BusyIdle &&
                 !w.workSpace().InTransaction());
        const Document::DocumentData* marked = w.workSpace().CurrentDocument().get();
        const QList<QToolButton*> modes{w.btnExpress, w.btnAdvanced};
        QList<QImage> idle;
        for (QToolButton* mode : modes)
            idle << mode->grab().toImage();

        QApplication::setActiveWindow(&w);
        QTest::keyClick(w.windowHandle(), Qt::Key_R, Qt::ControlModifier);
        Document::EvalProgressBar* bar = nullptr;
        WAIT_FOR((bar = qobject_cast<Document::EvalProgressBar*>(w.imageWindow()->ProgressWidget())) &&
                 bar->isVisible() && bar->form().buttonCancel->isVisible());
        button = bar->form().buttonCancel->text();
        // While it works the mode buttons are greyed as the other commands
        // of the top bar are: where their text shows bright over the bar
        // when idle, it is dimmed.
        for (int i = 0; i < modes.size(); ++i) {
            const QImage during = modes[i]->grab().toImage();
            int darkest = 255;
            for (int y = 0; y < idle[i].height(); ++y)
                for (int x = 0; x < idle[i].width(); ++x)
                    darkest = std::min(darkest, qGray(idle[i].pixel(x, y)));
            long long idleLight = 0, busyLight = 0, pixels = 0;
            for (int y = 0; y < std::min(idle[i].height(), during.height()); ++y)
                for (int x = 0; x < std::min(idle[i].width(), during.width()); ++x)
                    if (qGray(idle[i].pixel(x, y)) - darkest > 100) {
                        idleLight += qGray(idle[i].pixel(x, y));
                        busyLight += qGray(during.pixel(x, y));
                        ++pixels;
                    }
            EXPECT_FALSE(modes[i]->isEnabled()) << modes[i]->objectName().toStdString();
            ASSERT_GT(pixels, 0) << modes[i]->objectName().toStdString();
            EXPECT_LT(busyLight + 40 * pixels, idleLight)
                << modes[i]->objectName().toStdString() << ": the text's pixels average "
                << busyLight / pixels << " while the Run works, " << idleLight / pixels << " idle";
        }
        QTest::keyClick(w.windowHandle(), Qt::Key_Escape);
        WAIT_FOR(!w.actionSet()->runAction()->isChecked() && w.workSpace().BusyMode() == Document::BusyIdle &&
                 !w.workSpace().InTransaction());
        EXPECT_EQ(w.workSpace().CurrentDocument().get(), marked) << "the Run went on to its end";
        EXPECT_EQ(w.actionSet()->menuState(), TLarkfenActionSet::MenuNormal);
        // Idle again, Escape is nobody's shortcut.
        EXPECT_TRUE(w.actionSet()->stopAction()->shortcut().isEmpty());
        help = QString::fromUtf8(bytesOf(helpIndexPath()));
    });
    ASSERT_EQ(button, QStringLiteral("Cancel"));
    ASSERT_FALSE(help.isEmpty());
    EXPECT_TRUE(help.contains(QStringLiteral("<b>%1</b>").arg(button)));
}

// A file opened some day and replaced by a folder of its name while another
// is open, chosen from Recent Files: one box, saying it is a folder, and the entry leaves the list.
TEST_F(KeyboardInWindow, ARecentFileThatBecameAFolderIsToldOnceAsAFolder)
{
    writePicture("start.png", 90, 60);
    const QString replaced = file("holiday.png");
    writePicture("holiday.png", 90, 60);
    setting("recentFiles", QStringList{replaced});
    QStringList told;
    int dialogs = 0;
    QStringList entriesAfter;
    WholeProgram::runOnPhotograph(file("start.png"), [&](PluginUI& w) {
        TestSupport::OnModal<QMessageBox> onBox(closedBy<QMessageBox>([&](QMessageBox* box) {
            told << box->text();
            QTest::keyClick(box->windowHandle(), Qt::Key_Return);
        }));
        TestSupport::OnModal<QorvaFileDialog> onDialog(
            closedBy<QorvaFileDialog>([&](QorvaFileDialog* dialog) {
                ++dialogs;
                dialog->reject();
            }));
        ASSERT_TRUE(QFile::remove(replaced));
        ASSERT_TRUE(QDir().mkpath(replaced));
        TLarkfenActionSet& set = *w.actionSet();
        QMenuBar* bar = set.menuBar();
        QApplication::setActiveWindow(&w);
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                          bar->actionGeometry(set.fileMenu()->menuAction()).center());
        WAIT_FOR(set.fileMenu()->isVisible());
        QMenu* recent = w.recentFilesMenu();
        QTest::mouseClick(set.fileMenu(), Qt::LeftButton, Qt::NoModifier,
                          set.fileMenu()->actionGeometry(recent->menuAction()).center());
        WAIT_FOR(recent->isVisible());
        QAction* entry = nullptr;
        for (QAction* action : recent->actions())
            if (action->data().toString() == replaced) entry = action;
        ASSERT_NE(entry, nullptr);
        QTest::mouseClick(recent, Qt::LeftButton, Qt::NoModifier, recent->actionGeometry(entry).center());
        // A second box would come from the open that follows the first.
        WAIT_FOR(!told.isEmpty() && !PluginUI::isLoading() && !QApplication::activeModalWidget());
        for (QAction* action : w.recentFilesMenu()->actions())
            entriesAfter << action->data().toString();
    });
    ASSERT_EQ(told.size(), 1) << told.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(told.first().contains(QStringLiteral("folder"))) << told.first().toStdString();
    EXPECT_TRUE(told.first().contains(replaced)) << told.first().toStdString();
    EXPECT_FALSE(told.first().contains(QStringLiteral("no longer exists"))) << told.first().toStdString();
    EXPECT_EQ(dialogs, 0);
    EXPECT_FALSE(entriesAfter.contains(replaced));
}

} // namespace
