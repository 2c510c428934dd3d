// The batch progress dialog offscreen: the bar and the three lines, Escape,
// the cancel question, how a batch's end closes it, and the starter's steps
// with a real retouching batch behind it.
#include "app/batchui/BatchProgressUI.h"
#include "app/batchui/LrkBatchUI.h"
#include "app/batchui/Ui_BatchProgressUIClass.h"
#include "app/batchui/Ui_LrkBatchUIClass.h"
#include "app/batchui/tests/BatchUiTestSupport.h"

#include "app/batch/BatchRetouchThread.h"
#include "app/batch/tests/BatchTestSupport.h"
#include "pixels/core/ProgressData.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

using BatchUiTest::answerModal;
using Qorva::DataStorage::ProgressData;

// A progress of 0.5 over a display range of 10000 has to give 5000. The bar is checked before and
// after setProgressData, which shows that the value appears at once and does not wait for the
// first showing or a timer tick.
TEST(BatchProgressDialog, BarShowsTheValueOnTenThousandSteps)
{
    ProgressData progress;
    progress.progress = 0.5;
    BatchProgressUI dialog;
    EXPECT_EQ(dialog.form()->progressBar->maximum(), 10000);
    EXPECT_EQ(dialog.form()->progressBar->value(), 0);
    dialog.setProgressData(&progress);
    EXPECT_EQ(progress.displayRange, 10000);
    EXPECT_EQ(dialog.form()->progressBar->value(), 5000);
    EXPECT_EQ(dialog.form()->labelText1->text(), "Preparing...");
    // A null pixmap would mean that no icon was found under the name built from the application's
    // name.
    EXPECT_FALSE(dialog.form()->labelIcon->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_EQ(dialog.objectName(), "BatchProgressUIClass");
}

// Tests both sides of the limit: 20 + 3 + 37 = 60 characters stay whole, while 20 + 4 + 37 = 61
// lose the four in the middle to three dots. The distinct letters show which part was dropped.
TEST(BatchProgressDialog, LongPathsAreShortenedToSixtyCharacters)
{
    BatchProgressUI dialog;
    const QString sixty = QString(20, 'a') + QString(3, 'b') + QString(37, 'c');
    const QString sixtyOne = QString(20, 'a') + "XYZW" + QString(37, 'c');
    dialog.setLabelText(3, sixty);
    EXPECT_EQ(dialog.form()->labelText3->text(), sixty);
    dialog.setLabelText(3, sixtyOne);
    EXPECT_EQ(dialog.form()->labelText3->text(), QString(20, 'a') + "..." + QString(37, 'c'));
    dialog.setLabelText(1, "Processing 1 of 2");
    dialog.setLabelText(2, "Time remain: 3 sec");
    // No line has this number; the call must leave the other lines alone, as the checks below
    // confirm.
    dialog.setLabelText(4, "nowhere");
    EXPECT_EQ(dialog.form()->labelText1->text(), "Processing 1 of 2");
    EXPECT_EQ(dialog.form()->labelText2->text(), "Time remain: 3 sec");
}

// The progress object starts out used, at 0.7 and with its stop flag up, as an earlier batch could
// leave it. The first showing has to clear both, or the new batch would begin as cancelled.
TEST(BatchProgressDialog, FirstShowResetsTheProgressAndStartsOnce)
{
    ProgressData progress;
    progress.progress = 0.7;
    progress.stop = true;
    BatchProgressUI dialog;
    dialog.setProgressData(&progress);
    int started = 0;
    QObject::connect(&dialog, &BatchProgressUI::processStarted, [&] { ++started; });
    dialog.show();
    // The second show runs showEvent again, and the count of 1 proves that it starts nothing.
    dialog.hide();
    dialog.show();
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(progress.stop);
    EXPECT_EQ(progress.progress, 0);
    EXPECT_EQ(progress.displayRange, 10000);
    EXPECT_EQ(dialog.form()->progressBar->value(), 0);
}

TEST(BatchProgressDialog, EscapeDoesNothing)
{
    ProgressData progress;
    BatchProgressUI dialog;
    dialog.setProgressData(&progress);
    dialog.show();
    // keyClick sends a press and a release, so both key handlers are passed through.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(progress.stop);
}

// Goes through the question three times on one dialog: No changes nothing, Yes raises the flag but
// leaves the window open, and a further call brings no question. The order matters, since after
// Yes the flag stays up.
TEST(BatchProgressDialog, CancelAsksAndNoGoesOnYesStopsASecondPressDoesNothing)
{
    ProgressData progress;
    BatchProgressUI dialog;
    dialog.setProgressData(&progress);
    dialog.show();
    dialog.setLabelText(2, "Time remain: 3 sec");
    dialog.setLabelText(3, "/a/b.jpg");
    QString text;
    // Makes the action that answerModal runs on the open message box. It also notes the text and
    // checks that No is the default button, so that a hasty Enter does not cancel the batch.
    auto answer = [&text](QMessageBox::StandardButton button) {
        return [&text, button](QDialog* d) {
            auto* box = qobject_cast<QMessageBox*>(d);
            text = box->text();
            EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
            box->button(button)->click();
        };
    };
    EXPECT_EQ(answerModal([&] { dialog.form()->btnCancel->click(); }, answer(QMessageBox::No)), "Warning");
    EXPECT_EQ(text, "Process will be canceled, you are assured ?");
    EXPECT_FALSE(progress.stop);
    EXPECT_TRUE(dialog.form()->btnCancel->isEnabled());

    // Calls the slot directly where the first round pressed the button; both ways must ask the
    // same question.
    EXPECT_EQ(answerModal([&] { dialog.setCancel(); }, answer(QMessageBox::Yes)), "Warning");
    EXPECT_TRUE(progress.stop);
    EXPECT_FALSE(dialog.form()->btnCancel->isEnabled());
    EXPECT_EQ(dialog.form()->labelText1->text(), "Process is canceled, wait for end...");
    EXPECT_TRUE(dialog.form()->labelText2->text().isEmpty());
    EXPECT_TRUE(dialog.form()->labelText3->text().isEmpty());
    // After Yes the dialog still waits for the batch to end, and nothing here has called
    // processFinished.
    EXPECT_TRUE(dialog.isVisible());

    // The empty title stands for no message box at all. The reject in the handler would close one
    // if it did appear, so that a failure is reported and the test does not hang.
    EXPECT_EQ(answerModal([&] { dialog.setCancel(); }, [](QDialog* d) { d->reject(); }), QString());
    EXPECT_TRUE(dialog.isVisible());
}

TEST(BatchProgressDialog, ClosingTheWindowAsksLikeCancelAndNeverEndsARunningBatch)
{
    ProgressData progress;
    BatchProgressUI dialog;
    dialog.setProgressData(&progress);
    dialog.show();
    auto click = [](QMessageBox::StandardButton button) {
        return [button](QDialog* d) { qobject_cast<QMessageBox*>(d)->button(button)->click(); };
    };
    // close() sends a close event, which the dialog ignores before it asks, so the window is still
    // there after either answer.
    EXPECT_EQ(answerModal([&] { dialog.close(); }, click(QMessageBox::No)), "Warning");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(progress.stop);
    answerModal([&] { dialog.close(); }, click(QMessageBox::Yes));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(progress.stop);
    // The batch's end is what closes the window, and the raised flag turns the result into
    // Rejected.
    dialog.processFinished();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// Runs the dialog modally once for each outcome, with a fresh progress object and dialog, because
// the stop flag and the finished state last for the life of their objects.
TEST(BatchProgressDialog, AFinishedBatchAcceptsACancelledOneRejects)
{
    for (bool cancel : {false, true}) {
        ProgressData progress;
        BatchProgressUI dialog;
        dialog.setProgressData(&progress);
        // Stands for the thread: it ends soon after it was started.
        QObject::connect(&dialog, &BatchProgressUI::processStarted, &dialog, [&] {
            // The delay lets exec enter its event loop first; processStarted comes while the
            // dialog is still being shown.
            QTimer::singleShot(20, &dialog, [&] {
                // Raises the flag without the question, after the reset of the first showing,
                // which would have cleared it.
                if (cancel) progress.stop = true;
                dialog.processFinished();
            });
        });
        EXPECT_EQ(dialog.exec(), cancel ? QDialog::Rejected : QDialog::Accepted);
    }
}

// A retouching batch into PNG files: count pictures named p0 to p<count - 1>
// with the extension, under "src" of tmp, a strokes file with one marked
// rectangle, the target "dst".
bool prepareBatch(QTemporaryDir& tmp, Qorva::BatchRetouchThread& thread, int count, const char* extension,
                  QSize picture, QSize strokeMap, const QRect& marked)
{
    thread.sourceDir = tmp.filePath("src");
    thread.targetDir = tmp.filePath("dst");
    // The mode that LrkBatchUI lists as PNG, so the results end in .png whatever the extension of
    // the sources.
    thread.saveMode = 5;
    // Any step that fails gives false, and the callers' ASSERT_TRUE then ends the test before a
    // thread is started.
    if (!QDir().mkpath(thread.sourceDir) || !QDir().mkpath(thread.targetDir)) return false;
    for (int i = 0; i < count; ++i) {
        const QString name = thread.sourceDir + QString("/p%1.%2").arg(i).arg(extension);
        if (!BatchTest::writeImage(name, BatchTest::picture(picture.width(), picture.height(), false, i)))
            return false;
    }
    const QString strokes = tmp.filePath("marks.larkfen");
    // The strokes are written to a file and read back by the thread class's own reader, so the
    // mask takes the way it takes from a user's file. The read is skipped if the writing failed.
    return BatchTest::writeStrokes(strokes, strokeMap.width(), strokeMap.height(), marked) &&
           Qorva::BatchRetouchThread::readMask(strokes, thread.mask);
}

// The main window's batch action, step by step, with a real retouching batch.
TEST(BatchStarter, TheDialogStartsTheThreadShowsItsTextsAndClosesAtItsEnd)
{
    // Declared first and so destroyed last: the folder outlives the thread that works in it.
    QTemporaryDir tmp;
    Qorva::BatchRetouchThread thread;
    // The strokes map of 300 by 200 is larger than the pictures of 90 by 60 but has the same 3:2
    // proportion.
    ASSERT_TRUE(prepareBatch(tmp, thread, 3, "jpg", {90, 60}, {300, 200}, QRect(100, 80, 40, 30)));
    const QString dst = thread.targetDir;

    BatchProgressUI dialog;
    dialog.setProgressData(&thread.progress);
    QStringList shown;
    // The thread is started by the dialog's signal, so it begins with the progress already reset
    // and the window on its way to the screen.
    QObject::connect(&dialog, &BatchProgressUI::processStarted, &thread, [&thread] { thread.start(); });
    // finished is emitted in the batch thread, while the dialog lives in the GUI thread, so Qt
    // queues the call and processFinished runs in the dialog's event loop.
    QObject::connect(&thread, &QThread::finished, &dialog, &BatchProgressUI::processFinished);
    QObject::connect(&thread, &Qorva::BatchThread::setLabelText, &dialog, &BatchProgressUI::setLabelText);
    // The dialog as context object makes the lambda run in the GUI thread too, so the list is
    // filled and read by one thread.
    QObject::connect(&thread, &Qorva::BatchThread::setLabelText, &dialog,
                     [&shown](int num, const QString& text) { shown << QString::number(num) + ":" + text; });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    thread.join();
    EXPECT_TRUE(thread.errorText.isEmpty()) << qPrintable(thread.errorText);
    EXPECT_EQ(BatchTest::allFiles(dst), QStringList({"p0.png", "p1.png", "p2.png"}));
    // The last status text has to arrive before the dialog closes, and it stays in the label
    // afterwards.
    EXPECT_TRUE(shown.contains("1:Processing 3 of 3"));
    EXPECT_EQ(dialog.form()->labelText1->text(), "Processing 3 of 3");
}

// The cancel question holds the batch: nothing is written while it is open,
// and No lets the batch finish.
TEST(BatchStarter, TheCancelQuestionHoldsTheBatchUntilAnswered)
{
    // Eight pictures of 400 by 300 are meant to keep the batch busy long enough for the question
    // to open in the middle of it; the checks at the end fail if it was over too soon.
    QTemporaryDir tmp;
    const int count = 8;
    Qorva::BatchRetouchThread thread;
    ASSERT_TRUE(prepareBatch(tmp, thread, count, "png", {400, 300}, {400, 300}, QRect(150, 100, 60, 50)));
    const QString dst = thread.targetDir;

    BatchProgressUI dialog;
    dialog.setProgressData(&thread.progress);
    QObject::connect(&dialog, &BatchProgressUI::processStarted, &thread, [&thread] { thread.start(); });
    QObject::connect(&thread, &QThread::finished, &dialog, &BatchProgressUI::processFinished);
    // As the main window wires them.
    QObject::connect(&dialog, &BatchProgressUI::questionOpen, &thread, &Qorva::BatchThread::setPaused);

    // Doubles as the guard of the timer's slot and as the proof that the question was reached. The
    // counts start at -1, which no real number of files can equal.
    bool asked = false;
    int whenOpened = -1, afterWaiting = -1;
    bool runningWhileOpen = false;
    QTimer watch;
    watch.setInterval(5);
    // Polls the target folder and opens the question once the first result is there, so the batch
    // has certainly begun to write.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (asked || BatchTest::allFiles(dst).isEmpty()) return;
        // Set before the question opens: its event loop keeps the 5 ms timer running, and the next
        // tick would otherwise press Cancel again.
        asked = true;
        answerModal([&] { QTest::mouseClick(dialog.form()->btnCancel, Qt::LeftButton); },
                    [&](QDialog* box) {
                        // What was under way when the question opened ends first.
                        QTest::qWait(1500);
                        // Counts after the first wait; a second later the number has to be the
                        // same, or the batch went on writing behind the question.
                        whenOpened = BatchTest::allFiles(dst).size();
                        QTest::qWait(1000);
                        afterWaiting = BatchTest::allFiles(dst).size();
                        // Taken while the question is still open, since the thread is free to run
                        // to its end after the answer.
                        runningWhileOpen = thread.isRunning();
                        QTest::mouseClick(qobject_cast<QMessageBox*>(box)->button(QMessageBox::No),
                                          Qt::LeftButton);
                    });
    });
    // The timer begins to tick once exec below runs the event loop.
    watch.start();
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    thread.wait();
    ASSERT_TRUE(asked);
    // Without this the equal counts would prove nothing, as a finished batch writes no more files
    // either.
    EXPECT_TRUE(runningWhileOpen) << "the batch ended before the question could hold it";
    EXPECT_LT(whenOpened, count);
    EXPECT_EQ(afterWaiting, whenOpened) << "files were written while the question was open";
    EXPECT_TRUE(thread.errorText.isEmpty()) << qPrintable(thread.errorText);
    // After No the batch has to resume and deliver all eight files.
    EXPECT_EQ(BatchTest::allFiles(dst).size(), count);
}

} // namespace

namespace {

// The English texts the application shows, from its own translation file.
TEST(BatchEnglish, TheDialogsAndTheBatchSpeakTheShippedEnglish)
{
    // The texts in the code serve as keys, and the shipped English differs from them: "Warning"
    // becomes "Attention", for example. Comparing with the translated wording shows that each text
    // is looked up in a context the translation file knows.
    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral(":/translate/Translations/larkfen_en.qm")));
    // Installed before the dialogs are made, because their constructors look up texts then and
    // keep the result.
    QCoreApplication::installTranslator(&english);

    BatchTest::StubThread thread;
    // The thread gets no source folder here, so it ends with an error text that can be compared
    // with the translation.
    BatchTest::runToEnd(thread);
    EXPECT_EQ(thread.errorText, "Invalid source folder name.");

    QTemporaryDir tmp;
    {
        LrkBatchUI settings;
        EXPECT_EQ(settings.windowTitle(), "Batch Processing");
        EXPECT_EQ(settings.form()->checkScan->text(), "Include All Subfolders");
        settings.show();
        // An existing folder in both fields lets the first two checks pass, so that Start gets as
        // far as the check of the strokes file.
        settings.form()->editSource->setText(tmp.path());
        settings.form()->editTarget->setText(tmp.path());
        QString text;
        const QString title = answerModal([&] { settings.form()->btnOk->click(); },
                                          [&text](QDialog* d) {
                                              text = qobject_cast<QMessageBox*>(d)->text();
                                              d->accept();
                                          });
        EXPECT_EQ(title, "Attention");
        EXPECT_EQ(text, "Choose a file with selection!");
    }

    ProgressData progress;
    BatchProgressUI dialog;
    dialog.setProgressData(&progress);
    dialog.show();
    QString question;
    EXPECT_EQ(answerModal([&] { dialog.setCancel(); },
                          [&question](QDialog* d) {
                              auto* box = qobject_cast<QMessageBox*>(d);
                              question = box->text();
                              box->button(QMessageBox::Yes)->click();
                          }),
              "Attention");
    EXPECT_EQ(question, "Interrupt image processing?");
    EXPECT_EQ(dialog.form()->labelText1->text(), "Process is canceled. Please wait.");
    // Taken out again because the other tests in this program compare with the untranslated texts.
    QCoreApplication::removeTranslator(&english);
}

} // namespace
