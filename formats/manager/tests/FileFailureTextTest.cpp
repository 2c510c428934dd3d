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
        ASSERT_TRUE(tmp.isValid());
        root = QDir(tmp.path()).canonicalPath();
    }
    QString at(const char* name) const { return root + QLatin1Char('/') + QLatin1String(name); }

    QTemporaryDir tmp;
    QString root;
};

TEST_F(FileFailureTextTest, OpeningSaysWhatIsWrongWithTheFile)
{
    ASSERT_TRUE(writeBytes(at("empty.jpg"), QByteArray()));
    ASSERT_TRUE(writeBytes(at("notes.tif"), "a text"));
    ASSERT_TRUE(writeBytes(at("cut.png"), "\x89PNG\r\n\x1a\n"));
    ASSERT_TRUE(QDir().mkpath(at("folder.png")));
    const QString bad = FileFormatBase::BadFileFormatText();
    const struct
    {
        const char* file;
        QString error;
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
    EXPECT_EQ(FileFailureText::Opening(QString(), bad), bad);
    EXPECT_EQ(FileFailureText::Opening(at("gone.jpg"), QString()), QString());
}

TEST_F(FileFailureTextTest, SavingSaysWhatIsWrongWithTheFolder)
{
    ASSERT_TRUE(writeBytes(at("report.txt"), "a file"));
    ASSERT_TRUE(QDir().mkpath(at("taken.png")));
    const struct
    {
        const char* target;
        const char* error;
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
    EXPECT_EQ(
        FileFailureText::SavingReason(at("out.png"), qt_error_string(ENOSPC)),
        QString("There is no room left on the disk of the folder '%1' for 'out.png'. Make room or choose "
                "another disk.")
            .arg(root));
}

TEST_F(FileFailureTextTest, SavingIntoAFolderWithoutWritePermissionSaysSo)
{
    if (::geteuid() == 0) GTEST_SKIP() << "root may write in any folder: the case needs another user";
    ASSERT_TRUE(QDir().mkpath(at("locked")));
    ASSERT_EQ(::chmod(QFile::encodeName(at("locked")).constData(), 0555), 0);
    const QString reason = FileFailureText::SavingReason(at("locked/out.png"), "Permission denied");
    ::chmod(QFile::encodeName(at("locked")).constData(), 0755);
    EXPECT_EQ(reason, QString("You are not allowed to write in the folder '%1', so 'out.png' cannot be saved "
                              "there. Choose another folder, such as one in your home folder.")
                          .arg(at("locked")));
}

} // namespace
