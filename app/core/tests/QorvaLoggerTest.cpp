// The message handler: which messages give entries, the header, fatal
// messages ending the process, and whole lines from many threads.
#include "app/core/QorvaLogger.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <ostream>
#include <string>

#include <thread>
#include <vector>

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

// The anchored pattern covers the whole header up to its blank line, so the length of the match is
// also the position where the first entry starts. The date varies from run to run, so only its
// form is checked.
const QRegularExpression
    kHeader(QStringLiteral("^\n\n\nAPPLICATION: Larkfen\nREVISION:    7\\.0\\.986\\.10608\nDATE:        "
                           "\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n\n"));

// Calls the handler directly instead of going through qCritical() and the like, so a test can pass
// any message type, even one that Qt does not define.
void log(QtMsgType type, const char* text)
{
    QorvaLogger::qorvaMessageOutput(type, QMessageLogContext(), QString::fromUtf8(text));
}

// A file that cannot be opened gives an empty text, which then fails the header match in the
// calling test.
QString readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(file.readAll());
}

// The file name and the mask are static state of QorvaLogger and outlast a test, so SetUp sets
// both again. Each test gets its own folder, removed with the fixture.
class QorvaLoggerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_file = m_dir.filePath(QStringLiteral("Qorva_1.log"));
        // Setting a name also starts a new log, so a header written by an earlier test does not
        // suppress the one expected here.
        QorvaLogger::SetLogFileName(m_file);
        QorvaLogger::setMask(QorvaLogger::Reserved1 | QorvaLogger::Critical | QorvaLogger::Reserved4);
    }

    QTemporaryDir m_dir;
    QString m_file;
};

} // namespace

TEST_F(QorvaLoggerTest, CriticalMessagesAreWrittenAfterOneHeaderToTheFileAndTheErrorStream)
{
    CaptureStderr();
    log(QtWarningMsg, "a warning");
    log(QtDebugMsg, "a debug message");
    log(QtInfoMsg, "an info message");
    // The file is created by the first entry that passes the filter, not by the three messages
    // above.
    EXPECT_FALSE(QFile::exists(m_file)) << "no entry, no file";

    log(QtCriticalMsg, "first critical");
    // A text that already ends with a line feed must not get a second one; the expected text below
    // has no blank line after it.
    log(QtCriticalMsg, "ends with a line feed\n");
    log(QtWarningMsg, "another warning");
    log(QtCriticalMsg, "héllo wörld");
    // 7 is not a Qt message type. Such a message is still written, with its number in the prefix:
    // "U[7] :".
    log(QtMsgType(7), "unknown kind");
    // Without the Critical bit even a critical message leaves no entry.
    QorvaLogger::setMask(QorvaLogger::Reserved1 | QorvaLogger::Reserved4);
    log(QtCriticalMsg, "masked critical");
    const QString errors = QString::fromLocal8Bit(GetCapturedStderr().c_str());

    const QString text = readAll(m_file);
    const QRegularExpressionMatch header = kHeader.match(text);
    ASSERT_TRUE(header.hasMatch()) << text.toStdString();
    // Compares everything after the header exactly, so an entry from a warning or from the masked
    // message would show as well.
    EXPECT_EQ(text.mid(header.capturedLength()),
              QStringLiteral(
                  " C: first critical\n C: ends with a line feed\n C: héllo wörld\nU[7] :unknown kind\n"));
    EXPECT_EQ(errors, text);
}

TEST_F(QorvaLoggerTest, NewFileNameStartsANewLogWithItsOwnHeader)
{
    CaptureStderr();
    log(QtCriticalMsg, "one");
    const QString second = m_dir.filePath(QStringLiteral("Qorva_2.log"));
    // The header belongs to the log and not to the process: after the change of name the next
    // entry writes a header again, this time into the second file.
    QorvaLogger::SetLogFileName(second);
    log(QtCriticalMsg, "two");
    GetCapturedStderr();
    EXPECT_TRUE(kHeader.match(readAll(m_file)).hasMatch());
    EXPECT_TRUE(kHeader.match(readAll(second)).hasMatch());
    EXPECT_TRUE(readAll(second).endsWith(QStringLiteral(" C: two\n")));
}

TEST_F(QorvaLoggerTest, UnopenableFileStillReachesTheErrorStream)
{
    // The parent folders do not exist, so opening the file fails. The entry and its header must
    // then still appear on the error stream.
    QorvaLogger::SetLogFileName(m_dir.filePath(QStringLiteral("no/such/folder/Qorva_-1.log")));
    CaptureStderr();
    log(QtCriticalMsg, "only on the error stream");
    const QString errors = QString::fromLocal8Bit(GetCapturedStderr().c_str());
    EXPECT_TRUE(kHeader.match(errors).hasMatch());
    EXPECT_TRUE(errors.endsWith(QStringLiteral(" C: only on the error stream\n")));
}

TEST_F(QorvaLoggerTest, AStartedLogIsThereWithItsHeaderBeforeAnyEntry)
{
    CaptureStderr();
    // An empty result means success; otherwise the reason for the failure is returned.
    EXPECT_EQ(QorvaLogger::StartLogFile(), QString());
    EXPECT_EQ(QorvaLogger::StartLogFile(), QString()) << "a second start adds nothing";
    const QString beforeEntries = QString::fromLocal8Bit(GetCapturedStderr().c_str());
    const QString started = readAll(m_file);
    const QRegularExpressionMatch header = kHeader.match(started);
    ASSERT_TRUE(header.hasMatch()) << started.toStdString();
    EXPECT_EQ(header.capturedLength(), started.size()) << "the header alone";
    EXPECT_EQ(beforeEntries, QString()) << "the error stream gets the header with the first entry";

    // The file keeps its one header; the error stream gets its own once.
    CaptureStderr();
    log(QtCriticalMsg, "first critical");
    log(QtCriticalMsg, "second critical");
    const QString errors = QString::fromLocal8Bit(GetCapturedStderr().c_str());
    // The file text continues directly after the header from the start, so the first entry must
    // not write a second one there. File and error stream keep separate track of their headers.
    EXPECT_EQ(readAll(m_file), started + QStringLiteral(" C: first critical\n C: second critical\n"));
    const QRegularExpressionMatch errorHeader = kHeader.match(errors);
    ASSERT_TRUE(errorHeader.hasMatch()) << errors.toStdString();
    EXPECT_EQ(errors.mid(errorHeader.capturedLength()),
              QStringLiteral(" C: first critical\n C: second critical\n"));
}

TEST_F(QorvaLoggerTest, ALogThatCannotBeMadeSaysWhyAndTheHeaderWaitsForTheFirstEntry)
{
    const QString blocked = m_dir.filePath(QStringLiteral("file/Qorva_-1.log"));
    // A plain file stands where the path needs a folder, so opening the log below it fails with
    // ENOTDIR, the reason expected from StartLogFile.
    QFile blocker(m_dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QorvaLogger::SetLogFileName(blocked);
    // The system's reason, in the language of the environment.
    EXPECT_EQ(QorvaLogger::StartLogFile(), QString::fromLocal8Bit(std::strerror(ENOTDIR)));
    EXPECT_FALSE(QFile::exists(blocked));
    CaptureStderr();
    log(QtCriticalMsg, "still reported");
    const QString errors = QString::fromLocal8Bit(GetCapturedStderr().c_str());
    EXPECT_TRUE(kHeader.match(errors).hasMatch()) << errors.toStdString();
    EXPECT_TRUE(errors.endsWith(QStringLiteral(" C: still reported\n")));
}

// A message that must end the process. The type alone does not decide: an ordinary warning gives
// no entry, but one that reports a failed signal connection is fatal.
struct FatalCase
{
    QtMsgType type;
    const char* text;
};

void PrintTo(const FatalCase& c, std::ostream* os)
{
    *os << int(c.type) << ": " << c.text;
}

class QorvaLoggerFatalTest : public QorvaLoggerTest, public ::testing::WithParamInterface<FatalCase>
{
};

// Death tests fork, so the child writes to the parent's temporary file.
TEST_P(QorvaLoggerFatalTest, IsWrittenAsFatalAndEndsTheProcess)
{
    // The fast style forks without running the test again, so the child inherits m_file. The
    // threadsafe style would start the test anew in the child, with a different temporary folder,
    // and the parent would find no log.
    GTEST_FLAG_SET(death_test_style, "fast");
    const FatalCase& c = GetParam();
    // Expects the child to die with " F: " on its error stream. The parent goes on and reads the
    // file the child left, so the entry must be written out before the process ends.
    EXPECT_DEATH(log(c.type, c.text), " F: ");
    const QString text = readAll(m_file);
    ASSERT_TRUE(kHeader.match(text).hasMatch()) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral(" F: ") + QString::fromUtf8(c.text) + QLatin1Char('\n')))
        << text.toStdString();
}

// Indexed by the position of the case in the list below, so both lists must keep the same order
// and length.
const char* const kFatalNames[] = {"Fatal", "ConnectWarning", "QObjectConnectWarning", "ConnectCritical"};

INSTANTIATE_TEST_SUITE_P(
    Messages, QorvaLoggerFatalTest,
    ::testing::Values(FatalCase{QtFatalMsg, "fatal contract broken"},
                      FatalCase{QtWarningMsg, "Object::connect: No such slot Foo::bar()"},
                      // Qt 5's own form of the same report, also for a queued
                      // argument type that was never registered.
                      FatalCase{QtWarningMsg, "QObject::connect: Cannot queue arguments of type 'Foo'"},
                      FatalCase{QtCriticalMsg, "Object::connect: critical form"}),
    [](const ::testing::TestParamInfo<FatalCase>& info) { return std::string(kFatalNames[info.index]); });

TEST_F(QorvaLoggerTest, ThreadsLoggingAtOnceGetOneHeaderAndWholeLines)
{
    // Eight threads with 1,000 entries each.
    const int threads = 8, entries = 1000;
    // Only keeps the 8,000 entries out of the test output; the checks below use the file.
    CaptureStderr();
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([t] {
            // The temporary byte array lives until the end of the full statement, so the pointer
            // stays valid during the call of log.
            for (int i = 0; i < entries; ++i)
                log(QtCriticalMsg, QStringLiteral("thread %1 entry %2").arg(t).arg(i).toUtf8().constData());
        });
    for (std::thread& worker : workers)
        worker.join();
    GetCapturedStderr();

    const QString text = readAll(m_file);
    const QRegularExpressionMatch header = kHeader.match(text);
    ASSERT_TRUE(header.hasMatch());
    // Skipping empty parts drops the piece after the last line feed, so exactly one part per entry
    // remains.
    const QStringList lines = text.mid(header.capturedLength()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), threads * entries);
    // One digit is enough for the thread because the numbers run from 0 to 7. The anchors reject a
    // line in which two entries are mixed.
    const QRegularExpression line(QStringLiteral("^ C: thread (\\d) entry (\\d+)$"));
    // Holds the next entry number expected from each thread. Lines of different threads may
    // alternate freely, but after "thread 3 entry 0" the next line of thread 3 must be entry 1.
    std::vector<int> next(threads, 0);
    for (const QString& l : lines) {
        const QRegularExpressionMatch m = line.match(l);
        ASSERT_TRUE(m.hasMatch()) << l.toStdString();
        // Each thread's entries arrive in its own order.
        const int t = m.captured(1).toInt();
        ASSERT_EQ(m.captured(2).toInt(), next[t]++);
    }
}

TEST(QorvaLoggerSetupTest, RotatesNamesTheRunAndLeavesFiftyLogsOnceWritten)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("QORVA/Logs"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (int i = 1; i <= 60; ++i) {
        QFile file(folder + QStringLiteral("/Qorva_%1.log").arg(i));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    CaptureStderr();
    const QString name = QorvaLogger::SetupLog(folder);
    const QString announced = QString::fromLocal8Bit(GetCapturedStderr().c_str());
    // The new number is one above the highest present: 60 gives 61.
    EXPECT_EQ(name, folder + QStringLiteral("/Qorva_61.log"));
    EXPECT_EQ(QorvaLogger::LogFileName(), name);
    EXPECT_EQ(announced, QStringLiteral("\n* * *\n") + name + QStringLiteral("\n* * *\n"));
    // Eleven of the 60 logs are removed, which leaves 49 and room for this run. Its own file does
    // not exist yet; the first entry below creates it and brings the folder to 50.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 49);

    CaptureStderr();
    log(QtCriticalMsg, "first entry");
    GetCapturedStderr();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 50);
}

TEST(QorvaLoggerSetupTest, UnlistableFolderGivesMinusOneAndEntriesStillReachTheErrorStream)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Logs"));
    // A plain file in place of the folder cannot be listed, so no next number can be found and the
    // name gets -1.
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    CaptureStderr();
    const QString name = QorvaLogger::SetupLog(folder);
    log(QtCriticalMsg, "still reported");
    const QString errors = QString::fromLocal8Bit(GetCapturedStderr().c_str());
    EXPECT_EQ(name, folder + QStringLiteral("/Qorva_-1.log"));
    EXPECT_TRUE(errors.endsWith(QStringLiteral(" C: still reported\n"))) << errors.toStdString();
    // The name lies below a plain file, so the log cannot be created and the entry reaches only
    // the error stream.
    EXPECT_FALSE(QFile::exists(name));
}
