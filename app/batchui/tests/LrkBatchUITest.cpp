// The batch settings dialog offscreen: what it shows on first use and from
// stored settings, the folder chooser, the checks on Start, and the settings
// it leaves behind however it ends.
#include "app/batchui/LrkBatchUI.h"
#include "app/batchui/Ui_LrkBatchUIClass.h"
#include "app/batchui/tests/BatchUiTestSupport.h"

#include "pixels/identity/AppVars.h"
#include "pixels/testsupport/OnModal.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using BatchUiTest::answerModal;

// Each test gets its own instance, and with it a fresh folder holding src, dst and an empty
// marks.larkfen. The settings are shared by all the tests, so the fixture clears the dialog's
// group before each one.
class BatchSettingsDialog : public testing::Test
{
protected:
    // A failed assertion here makes the framework skip the test body, so no test runs against a
    // half-built folder.
    void SetUp() override
    {
        QSettings s(QSettings::UserScope, Qorva::AppVars::companyName(), Qorva::AppVars::applicationName());
        // Removing the group drops every key below it. Without this, choices left by an earlier
        // dialog would show up in the first-use test.
        s.remove("Batching");
        ASSERT_TRUE(QDir().mkpath(tmp.filePath("src")));
        ASSERT_TRUE(QDir().mkpath(tmp.filePath("dst")));
        // Opening for writing is what creates the file. It stays empty, which is enough because
        // the dialog only asks whether it exists.
        QFile mask(tmp.filePath("marks.larkfen"));
        ASSERT_TRUE(mask.open(QIODevice::WriteOnly));
    }

    // Plants a value for a dialog built afterwards; one that is already open has read its
    // settings.
    void store(const QString& key, const QVariant& value)
    {
        QSettings s(QSettings::UserScope, Qorva::AppVars::companyName(), Qorva::AppVars::applicationName());
        s.setValue("Batching/" + key, value);
    }

    // A key that was never written gives an invalid QVariant, which reads as an empty string, 0 or
    // false.
    QVariant stored(const QString& key)
    {
        QSettings s(QSettings::UserScope, Qorva::AppVars::companyName(), Qorva::AppVars::applicationName());
        return s.value("Batching/" + key);
    }

    // Deleted with its contents when the fixture goes, after the test body has ended.
    QTemporaryDir tmp;
};

TEST_F(BatchSettingsDialog, FirstUseShowsEmptyPathsAndTheBestJpeg)
{
    LrkBatchUI dialog;
    Ui_LrkBatchUIClass* ui = dialog.form();
    EXPECT_EQ(dialog.objectName(), "LrkBatchUIClass");
    EXPECT_EQ(dialog.windowTitle(), "Batch processing");
    EXPECT_TRUE(ui->editSource->text().isEmpty());
    EXPECT_TRUE(ui->editTarget->text().isEmpty());
    EXPECT_TRUE(ui->editMask->text().isEmpty());
    EXPECT_FALSE(ui->checkScan->isChecked());
    EXPECT_EQ(ui->comboSaveAs->currentText(), "JPEG, Best Quality");
    EXPECT_EQ(dialog.saveMode, 1);
    ASSERT_EQ(ui->comboSaveAs->count(), 5);
    // The mode is the entry's position plus 1, so 0 stays free to mean that no entry is selected.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ui->comboSaveAs->itemData(i).toInt(), i + 1);
    EXPECT_EQ(ui->comboSaveAs->itemText(4), "PNG, Original Bit Depth");
    EXPECT_EQ(dialog.minimumSize(), QSize(370, 190));
    EXPECT_EQ(dialog.maximumSize(), QSize(370, 190));
    EXPECT_EQ(ui->labelPreset->text(), "Selection");
    EXPECT_TRUE(ui->btnOk->isDefault());
}

TEST_F(BatchSettingsDialog, AStoredModeNoEntryHasSelectsNothingAndPassesZero)
{
    // The entries carry 1 to 5, so 0, 6 and -1 find none and give index -1 and mode 0, while 3 is
    // found at index 2. The values are stored anew each round because the previous dialog writes
    // its own on ending.
    for (int mode : {0, 6, -1, 3}) {
        store("batchSaveMode", mode);
        store("batchSourceDir", tmp.filePath("src"));
        store("batchTargetDir", tmp.filePath("dst"));
        store("batchMaskFile", tmp.filePath("marks.larkfen"));
        store("batchSubdirScan", true);
        LrkBatchUI dialog;
        const bool known = mode == 3;
        EXPECT_EQ(dialog.form()->comboSaveAs->currentIndex(), known ? 2 : -1) << mode;
        EXPECT_EQ(dialog.saveMode, known ? 3 : 0) << mode;
        EXPECT_TRUE(dialog.form()->checkScan->isChecked());
        EXPECT_EQ(dialog.form()->editSource->text(), tmp.filePath("src"));
        // All three paths exist, so Start opens no box and the click returns at once, even with no
        // format selected.
        dialog.form()->btnOk->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << mode;
        EXPECT_EQ(dialog.saveMode, known ? 3 : 0);
        EXPECT_TRUE(dialog.subdirScan);
    }
}

TEST_F(BatchSettingsDialog, AChosenSourceFillsAnEmptyTargetOnly)
{
    LrkBatchUI dialog;
    dialog.show();
    const QString src = tmp.filePath("src");
    // Builds the answer for one chooser. The folder is copied into the returned callable, which
    // therefore does not depend on the argument's lifetime.
    auto choose = [&](const QString& folder) {
        return [folder](QDialog* d) {
            auto* chooser = qobject_cast<QFileDialog*>(d);
            ASSERT_NE(chooser, nullptr);
            chooser->setDirectory(folder);
            // accept() is protected in QFileDialog, so it is called by name through the
            // meta-object. If the folder cannot be selected, rejecting still closes the chooser,
            // and the test fails on the paths instead of hanging.
            if (Qorva::TestSupport::selectInFileDialog(chooser, folder))
                QMetaObject::invokeMethod(chooser, "accept");
            else
                chooser->reject();
        };
    };
    EXPECT_EQ(answerModal([&] { dialog.form()->btnSource->click(); }, choose(src)), "Source Folder");
    // Compared as QDir, so that two spellings of the same folder, such as one with a trailing
    // slash, count as equal.
    EXPECT_EQ(QDir(dialog.form()->editSource->text()), QDir(src));
    EXPECT_EQ(QDir(dialog.form()->editTarget->text()), QDir(src));
    EXPECT_EQ(dialog.targetDir, dialog.form()->editTarget->text());

    dialog.form()->editTarget->setText(tmp.filePath("dst"));
    // The source moves from src to its parent, while the target, no longer empty, must keep dst.
    answerModal([&] { dialog.form()->btnSource->click(); }, choose(tmp.path()));
    EXPECT_EQ(QDir(dialog.form()->editSource->text()), QDir(tmp.path()));
    EXPECT_EQ(dialog.form()->editTarget->text(), tmp.filePath("dst"));

    // A chooser that is cancelled changes nothing.
    answerModal([&] { dialog.form()->btnTarget->click(); }, [](QDialog* d) { d->reject(); });
    EXPECT_EQ(dialog.form()->editTarget->text(), tmp.filePath("dst"));
}

TEST_F(BatchSettingsDialog, CancelStillStoresTheEditedChoices)
{
    {
        // The inner block destroys the dialog before the settings are read back.
        LrkBatchUI dialog;
        // None of these paths needs to exist, since Cancel does not run the checks that Start
        // does.
        dialog.form()->editSource->setText("/typed/source");
        dialog.form()->editTarget->setText("/typed/target");
        dialog.form()->editMask->setText("/typed/marks.larkfen");
        dialog.form()->checkScan->click();
        // Index 3 is stored as mode 4, and the second dialog must turn that back into the same
        // entry.
        dialog.form()->comboSaveAs->setCurrentIndex(3);
        dialog.form()->btnCancel->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    EXPECT_EQ(stored("batchSourceDir").toString(), "/typed/source");
    EXPECT_EQ(stored("batchTargetDir").toString(), "/typed/target");
    EXPECT_EQ(stored("batchMaskFile").toString(), "/typed/marks.larkfen");
    EXPECT_EQ(stored("batchSubdirScan").toBool(), true);
    EXPECT_EQ(stored("batchSaveMode").toInt(), 4);

    LrkBatchUI again;
    EXPECT_EQ(again.form()->editSource->text(), "/typed/source");
    EXPECT_EQ(again.form()->comboSaveAs->currentText(), "TIFF, Original Bit Depth");
}

TEST_F(BatchSettingsDialog, StartRefusesBadPathsInAWarningBox)
{
    const QString src = tmp.filePath("src"), dst = tmp.filePath("dst"), mask = tmp.filePath("marks.larkfen");
    const struct
    {
        // An empty message marks a case that Start accepts. Each refused case has just one bad
        // path, so the message shows which check caught it.
        QString source, target, mask, message;
    } cases[] = {{"", dst, mask, "Invalid source folder name"},
                 {tmp.filePath("none"), dst, mask, "Invalid source folder name"},
                 {mask, dst, mask, "Invalid source folder name"},
                 {src, "", mask, "Invalid target folder name"},
                 {src, tmp.filePath("none"), mask, "Invalid target folder name"},
                 {src, dst, "", "Invalid mask file name"},
                 {src, dst, tmp.filePath("none.larkfen"), "Invalid mask file name"},
                 // Only existence is asked of the strokes file.
                 {src, dst, dst, ""},
                 {src, dst, mask, ""}};
    for (const auto& c : cases) {
        LrkBatchUI dialog;
        // Shown first, so that isVisible() below can tell a dialog that Start closed from one it
        // left open.
        dialog.show();
        dialog.form()->editSource->setText(c.source);
        dialog.form()->editTarget->setText(c.target);
        dialog.form()->editMask->setText(c.mask);
        QString text;
        // With valid paths no box appears: the callback never runs, and both the text and the
        // title stay empty.
        const QString title = answerModal([&] { dialog.form()->btnOk->click(); },
                                          [&](QDialog* d) {
                                              text = qobject_cast<QMessageBox*>(d)->text();
                                              d->accept();
                                          });
        EXPECT_EQ(text, c.message) << qPrintable(c.source) << " " << qPrintable(c.target) << " "
                                   << qPrintable(c.mask);
        EXPECT_EQ(title, c.message.isEmpty() ? QString() : QString("Warning"));
        EXPECT_EQ(dialog.isVisible(), !c.message.isEmpty());
        // Rejected is also the result a dialog has before it ends, so for a refused Start it means
        // still undecided, not cancelled.
        EXPECT_EQ(dialog.result(), c.message.isEmpty() ? QDialog::Accepted : QDialog::Rejected);
        // The typed mask path reaches the member even when Start refuses it.
        EXPECT_EQ(dialog.maskFile, c.mask);
    }
}

} // namespace
