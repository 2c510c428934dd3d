// Helpers of the manager's tests: a scripted format that records where the
// device stood when it was tried, planes with known pixels, and looks at the
// files of a folder.
#pragma once

#include "formats/core/FileFormatBase.h"
#include "formats/core/FileSaveOptionsBase.h"

#include "color/planes/PixelPlane.h"
#include "document/metadata/MetaData.h"
#include "pixels/store/ChannelOperations.h"
#include "pixels/store/DataChannel.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QImage>
#include <QStringList>

#include <functional>
#include <list>
#include <ostream>
#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace test {

// Refuses every file with "Bad File Format" unless told to accept, after
// reading a few bytes so that a search that does not rewind shows. Records
// the device position at the start of each try and the order of the tries.
class ProbeFormat : public FileFormatBase
{
public:
    ProbeFormat(const char* extension, const char* filter, std::vector<QString>* tries = nullptr)
        : m_extension(extension), m_filter(filter), m_tries(tries)
    {
    }

    // When set, LoadPlane answers with this plane and metadata.
    bool accept = false;
    DataStorage::PixelPlane plane;
    MetaDataPtr metadata;
    ProfilePtr profile;
    // When set, an accepted LoadPlane reports this recoverable damage.
    QString warning;
    // When set, LoadThumbnail answers with this image.
    QImage thumbnail;
    // The stored thumbnails' sizes; none answers like a format without any.
    std::list<SizeT<int>> thumbnailSizes;
    std::vector<qint64> positions;

    int Priority() const override { return 0; }
    const char* Extension() const override { return m_extension; }
    const char* SupportedExtensions() const override { return m_filter; }
    bool CanLoadFile(QIODevice*) const override { return accept; }
    BaseCapsFlags BaseCaps() const override { return CapSave; }
    eFileType FileFormatType() const override { return FileTypeBMP; }

    bool LoadPlane(QIODevice* device, PixelPlane& out, ProfilePtr& profileOut, MetaDataPtr& metadataOut,
                   QImage*, ProgressData*) const override
    {
        if (!tried(device)) return false;
        out = plane;
        profileOut = profile;
        metadataOut = metadata ? metadata : MetaDataPtr(new MetaData);
        AddLoadWarning(warning);
        return true;
    }
    bool LoadMetaInfo(QIODevice* device, MetaDataPtr& out) const override
    {
        if (!tried(device)) return false;
        out = MetaDataPtr(new MetaData);
        return true;
    }
    bool GetImageInfo(QIODevice* device, ImageInfoStruct& out) const override
    {
        if (!tried(device)) return false;
        out.width = plane.width();
        out.height = plane.height();
        return true;
    }
    bool LoadThumbnail(QIODevice* device, QImage& out, unsigned, ProgressData*) const override
    {
        if (!tried(device, !thumbnail.isNull())) return false;
        out = thumbnail;
        return true;
    }
    std::list<SizeT<int>> GetThumbnailSizes(QIODevice* device) const override
    {
        const_cast<ProbeFormat*>(this)->positions.push_back(device ? device->pos() : -1);
        if (device) device->read(5);
        return thumbnailSizes;
    }
    OptionsPtr CreateNativeSaveOptions(DataStorage::ColorSpace, DataStorage::ChannelType, const SizeT<int>&,
                                       BaseCapsFlags features, LostFeaturesFlags lost) const override
    {
        return OptionsPtr(new FileSaveOptionsBase(this, features, lost));
    }
    OptionsPtr CreateSaveOptions(DataStorage::ColorSpace space, DataStorage::ChannelType type,
                                 const SizeT<int>& size, BaseCapsFlags features,
                                 LostFeaturesFlags lost) const override
    {
        return CreateNativeSaveOptions(space, type, size, features, lost);
    }
    bool Save(const OptionsPtr&, ProgressData*) const override { return false; }

private:
    // Records the try and moves the device on; false with "Bad File Format"
    // unless the format accepts.
    bool tried(QIODevice* device) const { return tried(device, accept); }
    bool tried(QIODevice* device, bool ok) const
    {
        const_cast<ProbeFormat*>(this)->positions.push_back(device ? device->pos() : -1);
        if (m_tries) m_tries->push_back(QString::fromLatin1(m_extension));
        if (device) device->read(5);
        if (!ok) SetLastError(BadFileFormatText());
        return ok;
    }

    const char* m_extension;
    const char* m_filter;
    std::vector<QString>* m_tries;
};

// An RGBA 8-bit plane of 65 x 65 pixels (crossing a tile edge) whose samples
// differ from pixel to pixel.
inline DataStorage::PixelPlane gradientPlane(int width = 65, int height = 65)
{
    using namespace DataStorage;
    PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, true), ChannelTypeUInt8,
                     SizeT<int>(width, height));
    std::vector<uint8_t> row(size_t(width) * height);
    int id = 0;
    for (Channel c : plane.channelSet(ChannelFilter(7))) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                row[size_t(y) * width + x] = c == ChannelAlpha ? 255 : uint8_t(x * 3 + y * 5 + id * 40);
        setData(*plane.channelWriteOnly(c), plane.bounds(), row.data(), unsigned(width));
        ++id;
    }
    return plane;
}

// The samples of one channel, row after row.
inline std::vector<uint8_t> samples(const DataStorage::PixelPlane& plane, int channel)
{
    const DataStorage::DataChannel* c = plane.channelReadOnly(channel);
    if (!c) return {};
    const int element = DataStorage::elementSize(c->type());
    std::vector<uint8_t> out(size_t(plane.width()) * plane.height() * element);
    getData(*c, plane.bounds(), out.data(), unsigned(plane.width() * element));
    return out;
}

inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Every entry of the folder, hidden files included.
inline QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

} // namespace test
} // namespace FileFormat
} // namespace Document
} // namespace Qorva

// Readable failures of comparisons of texts.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '{' << list.join(", ").toStdString() << '}';
}
