// The archive behind the "$" names: opened and checked once, shared by the
// engines it makes.
#include "style/core/ZipEngineHandler.h"

#include "style/core/ZipEngine.h"
#include "style/core/ZipMemberReader.h"

#include <minizip/unzip.h>

#include <QFile>

#include <stdexcept>

namespace Qorva {
namespace Style {

namespace {

void checkArchive(unzFile archive, const std::string& password)
{
    if (unzLocateFile(archive, "Standard.palette", 2) != UNZ_OK)
        throw std::runtime_error("Not open zip file!");
    unz_file_info info;
    if (unzGetCurrentFileInfo(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        qint64(info.uncompressed_size) > ZipEngine::MaxMemberSize)
        throw std::runtime_error("Not open zip file!");
    // An encrypted archive opened without a password would hand out its
    // encrypted bytes as the style's files.
    if ((info.flag & 1) != 0 && password.empty()) throw std::runtime_error("Wrong password!");
    ZipMemberReader reader;
    const int opened = reader.open(archive, password);
    if (opened == ZipMemberReader::BadPassword) throw std::runtime_error("Wrong password!");
    if (opened != UNZ_OK) throw std::runtime_error("Not open zip file!");
    char probe[4096];
    int count = reader.read(probe, 4);
    if (count < 0) {
        reader.close();
        throw std::runtime_error("Wrong password!");
    }
    // The password check of the format is one byte: a wrong password slips
    // through it once in 256 tries. The palette's checksum, known only after
    // the whole member is read, settles it.
    while (count > 0)
        count = reader.read(probe, sizeof probe);
    const int closed = reader.close();
    if (count < 0 || closed == UNZ_CRCERROR) throw std::runtime_error("Wrong password!");
}

} // namespace

ZipEngineHandler::ZipEngineHandler(const QString& path)
{
    QByteArray archivePath = QFile::encodeName(path);
    const int bar = archivePath.indexOf('|');
    if (bar >= 0) {
        m_password = archivePath.mid(bar + 1).toStdString();
        archivePath.truncate(bar);
    }
    unzFile archive = unzOpen(archivePath.constData());
    if (!archive) throw std::runtime_error("Not open zip file!");
    try {
        checkArchive(archive, m_password);
    } catch (...) {
        unzClose(archive);
        throw;
    }
    m_archive = archive;
}

ZipEngineHandler::~ZipEngineHandler()
{
    unzCloseCurrentFile(m_archive);
    unzClose(m_archive);
}

QAbstractFileEngine* ZipEngineHandler::create(const QString& fileName) const
{
    if (fileName.isEmpty() || fileName.at(0) != QLatin1Char('$')) return nullptr;
    try {
        return new ZipEngine(m_archive, fileName, QByteArray::fromStdString(m_password));
    } catch (...) {
        return nullptr;
    }
}

} // namespace Style
} // namespace Qorva
