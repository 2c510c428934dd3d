/*
 * Reads and writes pixel planes in a simple uncompressed layout: an eight-byte signature, then
 * width, height, sample type, channel count and channel ids as 32-bit little-endian numbers, then
 * the samples in bands of BandRows rows. Within a band the channels follow one another in header
 * order. Loading and querying both start with hasMagic, which rewinds the device and leaves it
 * just past the signature, where readHeader expects it. Failures are thrown as FileFormatError
 * inside lambdas passed to Guarded. LoadPlane and Save walk the bands in the same order and run
 * the optional afterBand hook after each one, so a change to one loop must be mirrored in the
 * other.
 */
#include "formats/manager/tests/RawRowsFormat.h"

#include "formats/core/DocumentLoading.h"
#include "formats/core/FileSaveOptionsBase.h"
#include "formats/core/ProgressHelper.h"
#include "formats/stream/FileFormatError.h"

#include "color/planes/PixelPlane.h"
#include "pixels/store/ChannelOperations.h"

#include <QIODevice>
#include <QtEndian>

#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace test {

using namespace DataStorage;

namespace {

const char kMagic[8] = {'L', 'R', 'K', 'R', 'O', 'W', 'S', '1'};
constexpr int kMaxSide = 1 << 18;

// The defaults do not pass the checks in readHeader, so a usable header has had its fields filled
// from a file. The order of channels matters: it is the order of the channel blocks inside a band.
struct Header
{
    int width = 0;
    int height = 0;
    int type = 0;
    std::vector<int> channels;
};

// QT_TRANSLATE_NOOP hands its text back unchanged and marks it for the translation tools, so the
// message must stay a literal here.
[[noreturn]] void readError()
{
    throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Read error!"));
}
[[noreturn]] void writeError()
{
    throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Write error!"));
}
[[noreturn]] void damaged()
{
    throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Damaged file!"));
}

// A short read counts as a failure just as an error return does, so callers can use the whole
// buffer afterwards.
void readExactly(QIODevice* device, void* buffer, qint64 size)
{
    if (device->read(static_cast<char*>(buffer), size) != size) readError();
}

void writeExactly(QIODevice* device, const void* buffer, qint64 size)
{
    if (device->write(static_cast<const char*>(buffer), size) != size) writeError();
}

quint32 readNumber(QIODevice* device)
{
    quint32 value;
    readExactly(device, &value, 4);
    return qFromLittleEndian(value);
}

void writeNumber(QIODevice* device, quint32 value)
{
    const quint32 le = qToLittleEndian(value);
    writeExactly(device, &le, 4);
}

// A null device or a failed seek gives false, so callers may pass null and report a bad format. On
// success the position is 8, ready for readHeader.
bool hasMagic(QIODevice* device)
{
    if (!device || !device->seek(0)) return false;
    char magic[sizeof kMagic];
    return device->read(magic, sizeof magic) == qint64(sizeof magic) &&
           std::equal(magic, magic + sizeof magic, kMagic);
}

// The header of a file that has the signature; sizes that the rest of the
// file cannot hold are refused before anything is allocated.
Header readHeader(QIODevice* device)
{
    Header header;
    // Clamping happens while the value is still unsigned. A stored 4294967295 becomes 262145,
    // which the range check refuses, instead of turning into a negative int.
    header.width = int(qMin<quint32>(readNumber(device), kMaxSide + 1));
    header.height = int(qMin<quint32>(readNumber(device), kMaxSide + 1));
    // Types are negative and travel as their unsigned 32-bit pattern: -2 is stored as 4294967294
    // and becomes -2 again here.
    header.type = int(readNumber(device));
    const quint32 count = readNumber(device);
    if (header.width < 1 || header.height < 1 || header.width > kMaxSide || header.height > kMaxSide)
        damaged();
    if (header.type < -4 || header.type > -1 || count < 1 || count > quint32(ChannelIdCount)) damaged();
    for (quint32 i = 0; i < count; ++i) {
        const quint32 id = readNumber(device);
        // Ids are compared unsigned before the cast, so later code can use them as channel ids
        // without another range check.
        if (id >= quint32(ChannelIdCount)) damaged();
        header.channels.push_back(int(id));
    }
    // Two sides of 262144 give 2^36 pixels, more than an int holds, hence the 64-bit product.
    const qint64 pixels = qint64(header.width) * header.height;
    // A 100 x 50 image with 2-byte elements and 3 channels needs 30000 bytes after the header. A
    // sequential device cannot report its full size, so there a short file shows up later, in
    // readExactly.
    if (!device->isSequential() &&
        device->size() - device->pos() < pixels * elementSize(header.type) * qint64(count))
        readError();
    return header;
}

} // namespace

RawRowsFormat::RawRowsFormat(const char* extension, const char* filter)
    : m_extension(extension), m_filter(filter)
{
}

// ChannelTypeInvalid in storedType means no override, and the requested type is handed back.
ChannelType RawRowsFormat::TrueChannelType(ChannelType type) const
{
    return storedType == ChannelTypeInvalid ? type : storedType;
}

// Looks at the signature alone, so a file with a bad header passes here and fails in readHeader.
// The device position is moved.
bool RawRowsFormat::CanLoadFile(QIODevice* device) const
{
    return hasMagic(device);
}

BaseCapsFlags RawRowsFormat::BaseCaps() const
{
    return caps;
}

bool RawRowsFormat::LoadPlane(QIODevice* device, PixelPlane& out, ProfilePtr&, MetaDataPtr& metadata, QImage*,
                              ProgressData* progress) const
{
    return Guarded("RawRowsFormat::LoadPlane", [&] {
        if (!hasMagic(device)) throw FileFormatError(BadFileFormatText());
        const Header header = readHeader(device);
        ChannelSet set;
        for (int id : header.channels)
            set |= ChannelSet(1, id);
        PixelPlane plane(set, header.type, SizeT<int>(header.width, header.height));

        // Rounds up so that a partial last band counts. If BandRows were 64, a height of 150 would
        // give (150 + 63) / 64 = 3 bands, the last with 22 rows. BandRows is not stored in the
        // file, yet it sets how channels interleave, so changing it alters the layout of files
        // with several bands and channels.
        const int bands = (header.height + BandRows - 1) / BandRows;
        ProgressHelper helper(progress, bands);
        const int element = elementSize(header.type);
        // Sized once for a full band of one channel; a shorter last band fills just the front of
        // it.
        std::vector<unsigned char> buffer(size_t(header.width) * element * BandRows);
        for (int band = 0; band < bands; ++band) {
            const RectT<int> rect(0, band * BandRows, header.width,
                                  qMin(header.height, (band + 1) * BandRows));
            const qint64 bytes = qint64(header.width) * element * rect.height();
            for (int id : header.channels) {
                readExactly(device, buffer.data(), bytes);
                setData(*plane.channelWriteOnly(id), rect, buffer.data(), unsigned(header.width * element));
            }
            if (afterBand) afterBand(band);
            helper.NextStep();
        }
        CheckMonotone(plane);
        // Assigned after all bands are read and CheckMonotone has returned, so an exception before
        // this point leaves the caller's plane as it was.
        out = plane;
        // Metadata supplied by the caller is kept and gains the format hint; a new object is made
        // for a null pointer.
        if (!metadata) metadata = MetaDataPtr(new MetaData);
        metadata.data()
            ->rwGetSection("/TMP/FileHints")
            .data()
            ->SetValue("FileFormat", QString::fromLatin1(m_extension));
        return true;
    });
}

bool RawRowsFormat::LoadMetaInfo(QIODevice* device, MetaDataPtr& out) const
{
    return Guarded(nullptr, [&] {
        if (!hasMagic(device)) throw FileFormatError(BadFileFormatText());
        out = MetaDataPtr(new MetaData);
        return true;
    });
}

// Reads no samples, but readHeader still compares the file size with the dimensions, so a
// truncated file on a seekable device is refused here too.
bool RawRowsFormat::GetImageInfo(QIODevice* device, ImageInfoStruct& out) const
{
    return Guarded(nullptr, [&] {
        if (!hasMagic(device)) throw FileFormatError(BadFileFormatText());
        const Header header = readHeader(device);
        ChannelSet set;
        for (int id : header.channels)
            set |= ChannelSet(1, id);
        out.width = header.width;
        out.height = header.height;
        out.bitsPerSample = elementSize(header.type) * 8;
        out.samplesPerPixel = int(header.channels.size());
        out.colorSpace = set.colorSpace();
        out.channelType = header.type;
        return true;
    });
}

FileFormatBase::OptionsPtr RawRowsFormat::CreateNativeSaveOptions(ColorSpace, ChannelType, const SizeT<int>&,
                                                                  BaseCapsFlags features,
                                                                  LostFeaturesFlags lost) const
{
    OptionsPtr options(new FileSaveOptionsBase(this, features, lost));
    // Alpha and profile use follow what caps declares, not the features argument.
    options->SetUsedAlpha(caps.testFlag(CapTransparency));
    options->SetUsedProfile(caps.testFlag(CapProfile));
    return options;
}

FileFormatBase::OptionsPtr RawRowsFormat::CreateSaveOptions(ColorSpace space, ChannelType type,
                                                            const SizeT<int>& size, BaseCapsFlags features,
                                                            LostFeaturesFlags lost) const
{
    return CreateNativeSaveOptions(space, type, size, features, lost);
}

// The hook runs before the base class conversion, so it sees the options while they are still
// unconverted.
void RawRowsFormat::ConvertDataToCaps(const OptionsPtr& options) const
{
    if (beforeConvert) beforeConvert();
    FileFormatBase::ConvertDataToCaps(options);
}

bool RawRowsFormat::Save(const OptionsPtr& options, ProgressData* progress) const
{
    return Guarded("RawRowsFormat::Save", [&] {
        const PixelPlane& plane = options->Plane();
        QIODevice* device = options->TargetDevice();
        const ChannelSet set = plane.channelSet(ChannelFilter(7));
        std::vector<int> channels;
        for (Channel id : set)
            channels.push_back(id);
        const int type = plane.commonType();
        // These checks come before the first write, so a plane refused here leaves the device
        // untouched.
        if (channels.empty() || type == 0 || plane.size().isEmpty()) damaged();

        // The field order must match readHeader. With 3 channels the header takes 8 + 16 + 12 = 36
        // bytes before the first sample.
        writeExactly(device, kMagic, sizeof kMagic);
        writeNumber(device, quint32(plane.width()));
        writeNumber(device, quint32(plane.height()));
        writeNumber(device, quint32(type));
        writeNumber(device, quint32(channels.size()));
        for (int id : channels)
            writeNumber(device, quint32(id));

        const int bands = (plane.height() + BandRows - 1) / BandRows;
        ProgressHelper helper(progress, bands);
        const int element = elementSize(type);
        std::vector<unsigned char> buffer(size_t(plane.width()) * element * BandRows);
        for (int band = 0; band < bands; ++band) {
            const RectT<int> rect(0, band * BandRows, plane.width(),
                                  qMin(plane.height(), (band + 1) * BandRows));
            const qint64 bytes = qint64(plane.width()) * element * rect.height();
            for (int id : channels) {
                // Rows are packed with a stride of exactly width times element size, so the band
                // is one gapless block of the given byte count, as LoadPlane expects.
                getData(*plane.channelReadOnly(id), rect, buffer.data(), unsigned(plane.width() * element));
                writeExactly(device, buffer.data(), bytes);
            }
            if (afterBand) afterBand(band);
            helper.NextStep();
        }
        return true;
    });
}

} // namespace test
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
