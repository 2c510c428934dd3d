#include "app/core/QorvaLogger.h"

#include "app/core/LogRotation.h"
#include "pixels/identity/AppVars.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

std::atomic<int> s_mask{QorvaLogger::Reserved1 | QorvaLogger::Critical | QorvaLogger::Reserved4};

// Guards s_fileName, s_encodedFileName and the two header flags. A plain
// mutex rather than appends without a lock: a file opened in append mode keeps
// single writes whole, but the header must still be written exactly once,
// before the first entry. A standard mutex, so that the thread checker sees it.
std::mutex s_mutex;
QString s_fileName;
QByteArray s_encodedFileName;
// The file and the error stream each get the header once: the file when it is
// made (StartLogFile) or else with the first entry, the stream with the first
// entry.
bool s_fileHeaderPending = true;
bool s_errorHeaderPending = true;

void writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR) continue;
            return;
        }
        data += written;
        left -= written;
    }
}

QString header()
{
    return QStringLiteral("\n\n") + QStringLiteral("\nAPPLICATION: ") + Qorva::AppVars::applicationName() +
           QStringLiteral("\nREVISION:    ") + Qorva::AppVars::applicationBuildRev() +
           QStringLiteral("\nDATE:        ") +
           QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
           QStringLiteral("\n\n");
}

void writeEntry(const QString& entry)
{
    // Encoded before the lock: only the file and the error stream wait for it.
    const QByteArray fileText = entry.toUtf8();
    const QByteArray errorText = entry.toLocal8Bit();
    std::lock_guard<std::mutex> lock(s_mutex);
    QByteArray fileOutput, errorOutput;
    if (s_fileHeaderPending || s_errorHeaderPending) {
        const QString text = header();
        if (s_fileHeaderPending) fileOutput = text.toUtf8();
        if (s_errorHeaderPending) errorOutput = text.toLocal8Bit();
        s_fileHeaderPending = false;
        s_errorHeaderPending = false;
    }
    if (!s_encodedFileName.isEmpty()) {
        const int fd = ::open(s_encodedFileName.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        // A file that cannot be opened receives nothing; the error stream still does.
        if (fd >= 0) {
            writeAll(fd, fileOutput.isEmpty() ? fileText : fileOutput + fileText);
            ::close(fd);
        }
    }
    writeAll(STDERR_FILENO, errorOutput.isEmpty() ? errorText : errorOutput + errorText);
}

} // namespace

void QorvaLogger::qorvaMessageOutput(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    QString entry;
    bool fatal = false;
    if (text.startsWith(QLatin1String("Object::connect")) ||
        text.startsWith(QLatin1String("QObject::connect"))) {
        entry = QStringLiteral(" F: ") + text;
        fatal = true;
    } else {
        switch (type) {
        case QtDebugMsg:
        case QtInfoMsg:
        case QtWarningMsg:
            return;
        case QtCriticalMsg:
            if (!(s_mask.load(std::memory_order_relaxed) & Critical)) return;
            entry = QStringLiteral(" C: ") + text;
            break;
        case QtFatalMsg:
            entry = QStringLiteral(" F: ") + text;
            fatal = true;
            break;
        default:
            entry = QStringLiteral("U[%1] :").arg(int(type)) + text;
            break;
        }
    }
    if (!entry.endsWith(QLatin1Char('\n'))) entry += QLatin1Char('\n');
    writeEntry(entry);
    // Broken internal contracts stop the program here, after the entry is out.
    if (fatal) std::abort();
}

void QorvaLogger::SetLogFileName(const QString& path)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    s_fileName = path;
    s_encodedFileName = QFile::encodeName(path);
    s_fileHeaderPending = true;
    s_errorHeaderPending = true;
}

QString QorvaLogger::StartLogFile()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    if (s_encodedFileName.isEmpty()) return QStringLiteral("no log file is named");
    if (!s_fileHeaderPending) return QString();
    const int fd = ::open(s_encodedFileName.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return QString::fromLocal8Bit(std::strerror(errno));
    writeAll(fd, header().toUtf8());
    ::close(fd);
    s_fileHeaderPending = false;
    return QString();
}

QString QorvaLogger::LogFileName()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    return s_fileName;
}

QorvaLogger::Options QorvaLogger::getMask()
{
    return Options(s_mask.load(std::memory_order_relaxed));
}

void QorvaLogger::setMask(Options mask)
{
    s_mask.store(int(mask), std::memory_order_relaxed);
}

QString QorvaLogger::LogFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/QORVA/Logs");
}

QString QorvaLogger::SetupLog(const QString& folder)
{
    QDir().mkpath(folder);
    const int number = Qorva::LogRotation::Rotate(folder);
    const QString name =
        folder + QStringLiteral("/Qorva_") + QString::number(number) + QStringLiteral(".log");
    writeAll(STDERR_FILENO, (QStringLiteral("\n* * *\n") + name + QStringLiteral("\n* * *\n")).toLocal8Bit());
    SetLogFileName(name);
    return name;
}
