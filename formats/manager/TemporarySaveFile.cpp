#include "formats/manager/TemporarySaveFile.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

// The process's file-creation mask without changing it (umask() would, and
// other threads may be creating files meanwhile).
mode_t currentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly | QIODevice::Text)) {
        while (!status.atEnd()) {
            const QByteArray line = status.readLine();
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok) return mode_t(mask);
            }
        }
    }
    return 022;
}

QString randomSuffix()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString suffix;
    for (int i = 0; i < 8; ++i)
        suffix += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof(letters) - 1))]);
    return suffix;
}

} // namespace

TemporarySaveFile::TemporarySaveFile(const QString& targetPath) : m_targetPath(targetPath) {}

TemporarySaveFile::~TemporarySaveFile()
{
    Discard();
}

bool TemporarySaveFile::Open()
{
    // Without a name there is no folder to write in either.
    if (m_targetPath.isEmpty()) {
        m_error = qt_error_string(ENOENT);
        return false;
    }
    const QFileInfo target(m_targetPath);
    // Hidden and random, so it never meets a file of the user's, such as a
    // "<target>.tmp" left by another program.
    const QString stem = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QLatin1Char('.');
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = stem + randomSuffix();
        const int fd =
            ::open(QFile::encodeName(name).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            m_error = qt_error_string(errno);
            return false;
        }
        m_name = name;
        if (!m_file.open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) {
            m_error = m_file.errorString();
            ::close(fd);
            ::unlink(QFile::encodeName(name).constData());
            return false;
        }
        m_exists = true;
        return true;
    }
    m_error = qt_error_string(EEXIST);
    return false;
}

bool TemporarySaveFile::Commit()
{
    if (!m_exists) return false;
    auto fail = [this](const QString& error) {
        m_error = error;
        Discard();
        return false;
    };
    if (!m_file.flush()) return fail(m_file.errorString());
    const int fd = m_file.handle();

    struct stat old;
    const QByteArray target = QFile::encodeName(m_targetPath);
    const mode_t mode =
        ::stat(target.constData(), &old) == 0 ? (old.st_mode & 07777) : (0666 & ~currentUmask());
    // File systems without Unix permissions (a memory card's) refuse this;
    // the data is no less complete, so the save goes on.
    (void)::fchmod(fd, mode);
    if (::fsync(fd) != 0) return fail(qt_error_string(errno));
    m_file.close();
    if (m_file.error() != QFileDevice::NoError) return fail(m_file.errorString());

    // rename() replaces the target in one step: readers see either the old
    // file or the complete new one, never a missing or partial target.
    if (::rename(QFile::encodeName(m_name).constData(), target.constData()) != 0)
        return fail(qt_error_string(errno));
    m_exists = false;
    return true;
}

QString TemporarySaveFile::DeviceError() const
{
    if (m_file.error() == QFileDevice::NoError) return QString();
    // A short write leaves an error without the system's word for it, and
    // the device then answers its default text, which says nothing.
    const QString line = m_file.errorString();
    return line == QFile().errorString() ? QString() : line;
}

void TemporarySaveFile::Discard()
{
    if (!m_exists) return;
    m_file.close();
    ::unlink(QFile::encodeName(m_name).constData());
    m_exists = false;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
