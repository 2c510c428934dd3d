// The archive behind the "$" names: opened and checked once, shared by the
// engines it makes.
#include "style/core/ZipEngineHandler.h"

#include "style/core/ZipEngine.h"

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
    const int opened = password.empty() ? unzOpenCurrentFile(archive)
                                        : unzOpenCurrentFilePassword(archive, password.c_str());
    if (opened != UNZ_OK) throw std::runtime_error("Not open zip file!");
    char probe[4];
    const int count = unzReadCurrentFile(archive, probe, sizeof probe);
    unzCloseCurrentFile(archive);
    // Without the right password the decrypted stream fails to inflate here.
    if (count < 0) throw std::runtime_error("Wrong password!");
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
