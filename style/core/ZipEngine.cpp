// Archive members as files, read through minizip.
#include "style/core/ZipEngine.h"

#include <minizip/unzip.h>

#include <QDateTime>

#include <stdexcept>

namespace Qorva {
namespace Style {

namespace {

// Member lookups fold the letters a to z only, as minizip's own comparison does.
const int caseInsensitive = 2;

QByteArray memberName(const QString& fileName)
{
    // Cuts the leading "$/": "$/Images/a.png" becomes "Images/a.png". A bare "$" or "$/" leaves an
    // empty name, which lookUp refuses.
    return QFile::encodeName(fileName).mid(2);
}

} // namespace

ZipEngine::ZipEngine(void* archive, const QString& fileName, const QByteArray& password)
    : m_archive(archive), m_member(memberName(fileName)), m_password(password.toStdString())
{
    // The exception does not reach Qt: ZipEngineHandler::create catches it and returns null.
    if (!lookUp()) throw std::runtime_error("File not found!");
    m_exists = ExistsFlag;
}

ZipEngine::~ZipEngine() = default;

bool ZipEngine::lookUp()
{
    if (m_member.isEmpty()) return false;
    // Besides finding the member, this makes it the archive's current one, which the information
    // call below depends on.
    if (unzLocateFile(m_archive, m_member.constData(), caseInsensitive) != UNZ_OK) return false;
    unz_file_info info;
    if (unzGetCurrentFileInfo(m_archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
    if (qint64(info.uncompressed_size) > MaxMemberSize) return false;
    m_size = qint64(info.uncompressed_size);
    const tm_unz& t = info.tmu_date;
    // minizip counts months from 0, so 0 is January and QDate needs 1 added. Zip times carry no
    // zone and are taken as local.
    m_time = QDateTime(QDate(int(t.tm_year), int(t.tm_mon) + 1, int(t.tm_mday)),
                       QTime(int(t.tm_hour), int(t.tm_min), int(t.tm_sec)), Qt::LocalTime);
    return true;
}

bool ZipEngine::open(QIODevice::OpenMode openMode)
{
    // ReadWrite contains the WriteOnly bit, so it is refused here as well.
    if (openMode & QIODevice::WriteOnly) {
        setError(QFile::OpenError, QStringLiteral("File not open!"));
        return false;
    }
    // The member is located again because other engines on the same archive may have moved the
    // current member since lookUp. Without this, m_reader would open whichever member was located
    // last.
    if (!m_exists || unzLocateFile(m_archive, m_member.constData(), caseInsensitive) != UNZ_OK) {
        setError(QFile::OpenError, QStringLiteral("File not open!"));
        return false;
    }
    m_read = 0;
    return m_reader.open(m_archive, m_password) == UNZ_OK;
}

bool ZipEngine::close()
{
    return m_reader.close() == UNZ_OK;
}

qint64 ZipEngine::read(char* data, qint64 maxlen)
{
    // Never more than the member declared, whatever the compressed stream holds.
    const qint64 wanted = qMin(maxlen, qMax<qint64>(0, m_size - m_read));
    // With a size of 10 and 8 bytes already read, a request for 4096 is cut to 2. The INT_MAX cap
    // keeps the count within the int that the reader returns.
    const int count = wanted > 0 ? m_reader.read(data, unsigned(qMin<qint64>(wanted, INT_MAX))) : 0;
    if (count <= 0) {
        setError(QFile::ReadError, QStringLiteral("Read error!"));
        return -1;
    }
    m_read += count;
    return count;
}

qint64 ZipEngine::size() const
{
    return m_size;
}

qint64 ZipEngine::pos() const
{
    return m_reader.position();
}

bool ZipEngine::isSequential() const
{
    return false;
}

bool ZipEngine::isRelativePath() const
{
    return false;
}

bool ZipEngine::caseSensitive() const
{
    return true;
}

QAbstractFileEngine::FileFlags ZipEngine::fileFlags(FileFlags type) const
{
    const FileFlags readable = ReadOwnerPerm | ReadUserPerm | ReadGroupPerm | ReadOtherPerm | FileType;
    // Only ExistsFlag varies, following the last lookUp; the mask then keeps just the flags asked
    // for.
    return (m_exists | readable) & type;
}

QString ZipEngine::fileName(FileName file) const
{
    const QString member = QString::fromLocal8Bit(m_member.constData());
    switch (file) {
    case DefaultName:
    case AbsoluteName:
        return QStringLiteral("$/") + member;
    case BaseName: {
        const int slash = member.lastIndexOf(QLatin1Char('/'));
        // "Images/a.png" gives "a.png"; a name without a slash is returned whole.
        return slash > 0 ? member.mid(slash + 1) : member;
    }
    case PathName:
    case AbsolutePathName: {
        const int slash = member.lastIndexOf(QLatin1Char('/'));
        // "Images/a.png" gives "$/Images", and a member at the top level gives "$/".
        return QStringLiteral("$/") + (slash > 0 ? member.left(slash) : QString());
    }
    default:
        return member;
    }
}

QDateTime ZipEngine::fileTime(FileTime) const
{
    return m_time;
}

void ZipEngine::setFileName(const QString& file)
{
    m_member = memberName(file);
    // Unlike the constructor, a missing member does not throw here; the cleared flag makes open
    // refuse instead.
    m_exists = lookUp() ? FileFlags(ExistsFlag) : FileFlags();
}

QStringList ZipEngine::entryList(QDir::Filters, const QStringList&) const
{
    return QStringList();
}

QString ZipEngine::owner(FileOwner) const
{
    return QString();
}

uint ZipEngine::ownerId(FileOwner) const
{
    // The value Qt itself uses for a file without an owner id.
    return uint(-2);
}

bool ZipEngine::remove()
{
    return false;
}

bool ZipEngine::rename(const QString&)
{
    return false;
}

bool ZipEngine::mkdir(const QString&, bool) const
{
    return false;
}

bool ZipEngine::rmdir(const QString&, bool) const
{
    return false;
}

bool ZipEngine::setSize(qint64)
{
    return false;
}

bool ZipEngine::setPermissions(uint)
{
    return false;
}

bool ZipEngine::supportsExtension(Extension extension) const
{
    // The end test is the one extension offered; extension answers it from m_reader.
    return extension == AtEndExtension;
}

bool ZipEngine::extension(Extension extension, const ExtensionOption*, ExtensionReturn*)
{
    if (extension != AtEndExtension) return false;
    return m_reader.atEnd();
}

} // namespace Style
} // namespace Qorva
