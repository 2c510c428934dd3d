/*
 * Gives a format its behaviour where it supplies none of its own: sides up to the 32-bit maximum,
 * colour space, sample type and channels kept as they are, and no image info, thumbnails or mask.
 * Beside these defaults stand the pieces that loading code shares: message texts, collected
 * warnings, a guard against exceptions and the opening of a device. Failure travels as false, in
 * several cases with a text left through SetLastError, while warnings gather separately in
 * m_loadWarning.
 */
#include "formats/core/FileFormatBase.h"

#include "color/planes/PixelPlane.h"
#include "formats/stream/FileFormatError.h"
#include "pixels/store/DataChannel.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QImage>
#include <QtGlobal>

#include <limits>

namespace Qorva {
namespace Document {
namespace FileFormat {

FileFormatBase::FileFormatBase() = default;
FileFormatBase::~FileFormatBase() = default;

uint32_t FileFormatBase::MaxImageDimension() const
{
    return std::numeric_limits<uint32_t>::max();
}

// CollectFeatures compares the answer with the argument, so returning the space unchanged means no
// colour space is reported as lost. TrueChannelType works the same way for the bit depth.
DataStorage::ColorSpace FileFormatBase::TrueColorSpace(DataStorage::ColorSpace space) const
{
    return space;
}
DataStorage::ChannelType FileFormatBase::TrueChannelType(DataStorage::ChannelType type) const
{
    return type;
}
DataStorage::ChannelSet FileFormatBase::TrueChannelSet(const DataStorage::ChannelSet& set) const
{
    return set;
}

bool FileFormatBase::GetImageInfo(QIODevice*, ImageInfoStruct&) const
{
    return false;
}

std::list<SizeT<int>> FileFormatBase::GetThumbnailSizes(QIODevice*) const
{
    return {};
}

bool FileFormatBase::LoadThumbnail(QIODevice*, QImage&, unsigned, ProgressData*) const
{
    SetLastError(BadFileFormatText());
    return false;
}

// Unlike LoadThumbnail this sets no error, because LoadData takes false to mean that there is no
// mask and carries on.
bool FileFormatBase::LoadMask(QIODevice*, SharedPtr<DataStorage::DataChannel>&) const
{
    return false;
}

QString FileFormatBase::BadFileFormatText()
{
    return QCoreApplication::translate("FileFormat", "Bad File Format");
}
QString FileFormatBase::UnknownExceptionText()
{
    return QCoreApplication::translate("FileFormat", "Unknown exception");
}
QString FileFormatBase::CanceledByUserText()
{
    return QCoreApplication::translate("FileFormat", "Canceled by user");
}

QString FileFormatBase::IncompleteImageText()
{
    return QCoreApplication::translate(
        "FileFormat", "The file is damaged: only part of the image could be read, the rest is left empty.");
}

QString FileFormatBase::ChromaticitiesIgnoredText()
{
    return QCoreApplication::translate(
        "FileFormat", "The primaries and white point of the file are not a colour space: the "
                      "image is shown in the standard colours.");
}

void FileFormatBase::AddLoadWarning(const QString& warning) const
{
    if (warning.isEmpty()) return;
    // Warnings are kept one to a line and compared as whole lines, so a repeated one is stored
    // once.
    if (m_loadWarning.split(QLatin1Char('\n')).contains(warning)) return;
    if (!m_loadWarning.isEmpty()) m_loadWarning += QLatin1Char('\n');
    m_loadWarning += warning;
}

// A false returned by work passes through with whatever error it set; only an exception replaces
// the error text. A null logName silences the log but not the error.
bool FileFormatBase::Guarded(const char* logName, const std::function<bool()>& work) const
{
    try {
        return work();
    } catch (const FileFormatError& error) {
        SetLastError(error.Message());
        if (logName) qCritical("%s() : exception caught %s\n", logName, qUtf8Printable(error.Message()));
    } catch (...) {
        SetLastError(UnknownExceptionText());
        if (logName) qCritical("%s() : exception caught\n", logName);
    }
    return false;
}

bool FileFormatBase::OpenForReading(QIODevice* device, bool needsSeek) const
{
    if (!device) return false;
    if (!device->isOpen() || !device->isReadable()) {
        // A device open without read access has to be closed before it can be opened again for
        // reading.
        if (device->isOpen()) device->close();
        if (!device->open(QIODevice::ReadOnly)) {
            SetLastError(
                FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Can not open file")).Message());
            return false;
        }
    }
    if (needsSeek && device->isSequential()) {
        SetLastError(
            FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "File is sequential!")).Message());
        return false;
    }
    return true;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
