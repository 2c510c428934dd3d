// The plain-words reasons of failed opens and saves, one case for each thing
// that can be wrong with a file or its folder, made on disk by the test.
#include "formats/manager/FileFailureText.h"

#include "formats/core/FileFormatBase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Qorva::Document::FileFormat::FileFailureText;
using Qorva::Document::FileFormat::FileFormatBase;

// Gives true only when the whole array reached the file: write() returns the number of bytes
// taken, or -1 on failure. An empty array counts as a success (0 == 0) and leaves an empty file
// behind. The QFile closes as it goes out of scope, so the bytes can be read by path once the call
// returns.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class FileFailureTextTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no case runs without a
        // folder.
        ASSERT_TRUE(tmp.isValid());
        // Symbolic links in the temporary path are resolved once here, and the tests build both
        // their input paths and the paths in the expected sentences from this one string.
        root = QDir(tmp.path()).canonicalPath();
    }
    // Only joins text and creates nothing. The name may hold slashes, as in
    // "report.txt/a/b/out.png", and need not exist.
    QString at(const char* name) const { return root + QLatin1Char('/') + QLatin1String(name); }

    // gtest builds a new fixture for each test, and QTemporaryDir deletes its folder when
    // destroyed, so files made by one test are not seen by another.
    QTemporaryDir tmp;
    QString root;
};

TEST_F(FileFailureTextTest, OpeningSaysWhatIsWrongWithTheFile)
{
    // Each case but one gets its own object on disk; "gone.jpg" is left out on purpose, since its
    // absence is the case.
    ASSERT_TRUE(writeBytes(at("empty.jpg"), QByteArray()));
    ASSERT_TRUE(writeBytes(at("notes.tif"), "a text"));
    // The eight bytes of the PNG signature and nothing after them: the file is neither empty nor
    // foreign, so only the general sentence fits it.
    ASSERT_TRUE(writeBytes(at("cut.png"), "\x89PNG\r\n\x1a\n"));
    ASSERT_TRUE(QDir().mkpath(at("folder.png")));
    // The same error text goes in for "empty.jpg" and "notes.tif", yet different reasons are
    // expected, so the text alone cannot decide the answer.
    const QString bad = FileFormatBase::BadFileFormatText();
    const struct
    {
        const char* file;
        QString error;
        // Still holds %1, which the loop fills with the full path and not with the bare file name.
        QString reason;
    } cases[] = {
        {"gone.jpg", "No such file or directory",
         "The file '%1' was not found. It may have been moved, renamed or deleted."},
        {"folder.png", "Is a directory", "'%1' is a folder, not a picture file."},
        {"empty.jpg", bad,
         "The file '%1' is empty (0 bytes), so there is no picture in it. It may have been copied or "
         "downloaded "
         "incompletely."},
        {"notes.tif", bad,
         "The file '%1' is not a picture in a format this program can open, or it is damaged. Its name may "
         "not "
         "match what it contains."},
        {"cut.png", "Read error!", "The file '%1' could not be opened."},
    };
    for (const auto& c : cases) {
        const QString path = at(c.file);
        EXPECT_EQ(FileFailureText::OpeningReason(path, c.error), c.reason.arg(path)) << c.file;
        // The format's or the file layer's text stays the first line.
        EXPECT_EQ(FileFailureText::Opening(path, c.error), c.error + QLatin1Char('\n') + c.reason.arg(path))
            << c.file;
    }
    // Without a path there is no reason to add: the error comes back alone, with no line break
    // after it.
    EXPECT_EQ(FileFailureText::Opening(QString(), bad), bad);
    // Without an error there is no failure to describe, so the result stays empty even though this
    // file really is missing.
    EXPECT_EQ(FileFailureText::Opening(at("gone.jpg"), QString()), QString());
}

TEST_F(FileFailureTextTest, SavingSaysWhatIsWrongWithTheFolder)
{
    // The first two cases use this file as if it were a folder. The expected sentence names the
    // file itself, not the deeper "a/b" that was asked for.
    ASSERT_TRUE(writeBytes(at("report.txt"), "a file"));
    ASSERT_TRUE(QDir().mkpath(at("taken.png")));
    const struct
    {
        const char* target;
        const char* error;
        // Complete sentence, unlike in the opening test: each case names a different folder, so %1
        // is filled in where the case is listed.
        QString reason;
    } cases[] = {
        // A file where a folder on the way should be, however deep below it.
        {"report.txt/out.png", "Not a directory",
         QString("'%1' is a file, not a folder, so 'out.png' cannot be saved there. Choose another folder.")
             .arg(root + "/report.txt")},
        {"report.txt/a/b/out.png", "Not a directory",
         QString("'%1' is a file, not a folder, so 'out.png' cannot be saved there. Choose another folder.")
             .arg(root + "/report.txt")},
        {"missing/out.png", "No such file or directory",
         QString("The folder '%1' does not exist, so 'out.png' cannot be saved there. Choose another folder.")
             .arg(root + "/missing")},
        {"taken.png", "Is a directory",
         QString("'%1' is a folder. Choose another name for the picture.").arg(root + "/taken.png")},
        {"out.png", "Write error!",
         QString(
             "'out.png' could not be saved in the folder '%1'. Check that you may write there and that the "
             "disk has room, or choose another folder.")
             .arg(root)},
    };
    for (const auto& c : cases) {
        const QString path = at(c.target);
        EXPECT_EQ(FileFailureText::SavingReason(path, c.error), c.reason) << c.target;
        EXPECT_EQ(FileFailureText::Saving(path, c.error), QString(c.error) + QLatin1Char('\n') + c.reason)
            << c.target;
    }
    // The same path with "Write error!" gave the general sentence above, so here the system's text
    // is what tells the full disk. It is built with qt_error_string because its wording belongs to
    // the system and not to the test.
    EXPECT_EQ(
        FileFailureText::SavingReason(at("out.png"), qt_error_string(ENOSPC)),
        QString("There is no room left on the disk of the folder '%1' for 'out.png'. Make room or choose "
                "another disk.")
            .arg(root));
}

// The heading of a failed save names the cause where the folder or the
// system's line tells it, whatever the format's own text says; the format's
// and the system's lines become the detail.
TEST_F(FileFailureTextTest, FailedSavesAreHeadedByTheirCauseWithTheSystemsLinesAsDetail)
{
    ASSERT_TRUE(writeBytes(at("report.txt"), "a file"));
    const QString out = at("out.jpg");
    const struct
    {
        const char* what;
        // error is the format's or file layer's text; system is the system's own line, which may
        // be empty or repeat error.
        QString path, error, system;
        const char* heading;
        const char* reason; // the start of the sentence
    } cases[] = {
        {"full disk, the format stopped at a seek", out, "Seek error!", qt_error_string(ENOSPC),
         "The picture was not saved: the disk is full.", "There is no room left"},
        {"quota", out, "Write error!", qt_error_string(EDQUOT),
         "The picture was not saved: the disk is full.", "There is no room left"},
        {"full disk, the file layer's own text", out, qt_error_string(ENOSPC), QString(),
         "The picture was not saved: the disk is full.", "There is no room left"},
        {"read-only disk", out, qt_error_string(EROFS), qt_error_string(EROFS),
         "The picture was not saved: the disk can only be read.", "The folder '"},
        {"permission", out, "Write error!", qt_error_string(EACCES),
         "The picture was not saved: you may not write in its folder.", "You are not allowed"},
        {"a file where the folder should be", at("report.txt/out.jpg"), qt_error_string(ENOTDIR),
         qt_error_string(ENOTDIR), "The picture was not saved: the folder chosen is a file.", "'"},
        {"unknown", out, "Write error!", qt_error_string(EIO), "The picture was not saved.",
         "'out.jpg' could"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto failure = FileFailureText::DescribeSaving(c.path, c.error, c.system);
        EXPECT_EQ(failure.heading, QString::fromUtf8(c.heading));
        EXPECT_TRUE(failure.reason.startsWith(QString::fromUtf8(c.reason))) << failure.reason.toStdString();
        // Each line once, the format's first.
        QStringList detail{c.error};
        // Quota case: "Write error!" and the system's line differ, so the detail has two lines.
        // Read-only case: both texts are equal, so it has one. When the system's line is empty,
        // only the error stands.
        if (!c.system.isEmpty() && c.system != c.error) detail << c.system;
        EXPECT_EQ(failure.detail, detail.join('\n'));
    }
}

TEST_F(FileFailureTextTest, SavingIntoAFolderWithoutWritePermissionSaysSo)
{
    // Permission bits do not hold root back, so the folder made below would still be writable.
    if (::geteuid() == 0) GTEST_SKIP() << "root may write in any folder: the case needs another user";
    ASSERT_TRUE(QDir().mkpath(at("locked")));
    // 0555 lets everyone list and enter the folder but not create files in it. encodeName gives
    // the path in the byte form that the system call takes.
    ASSERT_EQ(::chmod(QFile::encodeName(at("locked")).constData(), 0555), 0);
    // Asked for while the folder is still locked and kept in a variable, so that the mode is back
    // at 0755 before the check.
    const QString reason = FileFailureText::SavingReason(at("locked/out.png"), "Permission denied");
    ::chmod(QFile::encodeName(at("locked")).constData(), 0755);
    EXPECT_EQ(reason, QString("You are not allowed to write in the folder '%1', so 'out.png' cannot be saved "
                              "there. Choose another folder, such as one in your home folder.")
                          .arg(at("locked")));
}

} // namespace
