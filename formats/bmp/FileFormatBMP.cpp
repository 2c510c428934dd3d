/*
 * Reads and writes Windows bitmap files by driving a BmpFileStruct that is built on the device
 * anew in each call, so no file state outlives a call. The loading methods first test the device
 * with CanLoadFile, then read the headers, and only then use the size, depth, metadata, profile or
 * pixels. Save runs the other way: it fixes the header fields, writes header and gray palette,
 * sends the rows out in batches, and writes the header again once the byte count is known. The
 * True… methods narrow a color space, channel type or channel set to what the format takes, and
 * CollectFeatures separates XMP loss from other metadata loss.
 */
#include "formats/bmp/FileFormatBMP.h"

#include "color/bridge/cManagerCMM_Profile.h"
#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "color/xform/cProfile.h"
#include "document/metadata/MetaData.h"
#include "formats/bmp/BmpFileStruct.h"
#include "formats/core/DocumentLoading.h"
#include "formats/core/PixelBatch.h"
#include "formats/core/PreviewReading.h"
#include "formats/core/ProgressHelper.h"
#include "formats/options/FileSaveOptionsBMP.h"
#include "formats/options/OptionsSettings.h"
#include "formats/stream/FileFormatError.h"
#include "formats/stream/RLE8.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/store/DataChannel.h"
#include "raster/qt/QImageHelpers.h"

#include <QIODevice>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace DataStorage;

namespace {

// The info header directly follows the file header in the stream, so the two reads cannot be
// swapped. Until both are done, the bi fields and colorSpace that the callers use do not describe
// the file.
void ReadHeaders(BmpFileStruct& file)
{
    file.GetFileHeader();
    file.GetInfoHeader();
}

void StoreMetadata(const BmpFileStruct& file, FileFormatBase::MetaDataPtr& metadata)
{
    // Pixels per metre become pixels per centimetre, which is unit 3: 2835 in the header gives
    // 28.35.
    double x = file.biXPelsPerMeter / 100.0;
    double y = file.biYPelsPerMeter / 100.0;
    int unit = 3;
    // One unusable axis discards both, so a stored pair never mixes units; the fallback is 72 per
    // inch, unit 2.
    if (!(x > 0 && y > 0)) {
        x = y = 72.0;
        unit = 2;
    }
    MetaData* data = metadata.data();
    MetaDataSection* std = data->rwGetSection("/STD").data();
    std->SetValue("XResolution", x);
    std->SetValue("YResolution", y);
    std->SetValue("ResolutionUnit", unit);
    std->SetValue("Width", uint(file.biWidth));
    // A negative height marks rows stored top first, so only its magnitude is kept. Widening
    // before the negation lets -2147483648 become 2147483648 without overflow.
    std->SetValue("Height", uint(file.biHeight < 0 ? -qint64(file.biHeight) : file.biHeight));
    data->rwGetSection("/TMP/FileHints").data()->SetValue("FileFormat", QString("BMP"));
}

// Reverse of the conversion in StoreMetadata: 72 at unit 2 gives 72 * 39.375 = 2835. Any unit
// other than 2 counts as per centimetre, and fractions are cut off.
quint32 PixelsPerMetre(double resolution, int unit)
{
    const double value = unit == 2 ? resolution * 39.375 : resolution * 100.0;
    // The negated test also catches NaN, which a plain value <= 0 would let through. The 0
    // returned here is read back by StoreMetadata as 72 per inch.
    if (!(value > 0)) return 0;
    // Converting a double beyond the range of quint32 is undefined in C++, so the limit has to be
    // applied before the cast.
    if (value >= 4294967295.0) return 4294967295u;
    return quint32(value);
}

} // namespace

// The dimension limit is the largest signed 32-bit value, so Save can still negate the height of a
// flipped image without overflow.
FileFormatBMP::FileFormatBMP()
    : FlatFileFormat({"bmp", "Windows Bitmap (*.bmp)", CapSave | CapTransparency, FileTypeBMP,
                      /*maxImageDimension=*/2147483647u, "BM", 2, /*needsSeek=*/false})
{
}

// Everything but gray maps to RGB, which leaves just the two spaces that Save accepts.
ColorSpace FileFormatBMP::TrueColorSpace(ColorSpace space) const
{
    return space == ColorSpaceGray ? ColorSpaceGray : ColorSpaceRGB;
}

ChannelType FileFormatBMP::TrueChannelType(ChannelType) const
{
    return ChannelTypeUInt8;
}

// Gray is saved as a single 8-bit channel, so its set is requested without the extra channel; RGB
// can carry alpha through the 32-bit form.
ChannelSet FileFormatBMP::TrueChannelSet(const ChannelSet& set) const
{
    if (set.colorSpace() == ColorSpaceGray) return ChannelSet::standardChannels(ColorSpaceGray, false);
    return ChannelSet::standardChannels(ColorSpaceRGB, true);
}

bool FileFormatBMP::LoadPlane(QIODevice* device, PixelPlane& out, ProfilePtr& profile, MetaDataPtr& metadata,
                              QImage* preview, ProgressData* progress) const
{
    return Guarded("FileFormatBMP::LoadPlane", [&] {
        if (!CanLoadFile(device)) return false;
        BmpFileStruct file(device);
        ReadHeaders(file);
        if (metadata) StoreMetadata(file, metadata);
        // The fallback profile depends on colorSpace and must be in place before the pixels are
        // read, because ReadImageWithPreview receives the profile too.
        if (!file.LoadICCProfile(profile)) profile = FileFormatBase::StandardProfile(file.colorSpace);
        ReadImageWithPreview(file, out, profile, preview, progress);
        CheckMonotone(out);
        return true;
    });
}

bool FileFormatBMP::LoadMetaInfo(QIODevice* device, MetaDataPtr& out) const
{
    return Guarded(nullptr, [&] {
        // A null out fails the call here, since metadata is the only result, whereas LoadPlane
        // just skips that step.
        if (!CanLoadFile(device) || !out) return false;
        BmpFileStruct file(device);
        ReadHeaders(file);
        StoreMetadata(file, out);
        return true;
    });
}

bool FileFormatBMP::GetImageInfo(QIODevice* device, ImageInfoStruct& info) const
{
    return Guarded(nullptr, [&] {
        if (!CanLoadFile(device)) return false;
        BmpFileStruct file(device);
        ReadHeaders(file);
        info.width = file.biWidth;
        info.height = file.biHeight < 0 ? -file.biHeight : file.biHeight;
        info.colorSpace = file.colorSpace;
        // Bits times samples give back the stored depth: 4 * 4 = 16, 8 * 3 = 24, 8 * 4 = 32. Up to
        // 8 bits a pixel is one sample. Other depths leave the caller's two values as they were.
        switch (file.biBitCount) {
        case 1:
        case 4:
        case 8:
            info.bitsPerSample = file.biBitCount;
            info.samplesPerPixel = 1;
            break;
        case 16:
            info.bitsPerSample = 4;
            info.samplesPerPixel = 4;
            break;
        case 24:
            info.bitsPerSample = 8;
            info.samplesPerPixel = 3;
            break;
        case 32:
            info.bitsPerSample = 8;
            info.samplesPerPixel = 4;
            break;
        default:
            break;
        }
        return true;
    });
}

bool FileFormatBMP::LoadThumbnail(QIODevice* device, QImage& image, unsigned size,
                                  ProgressData* progress) const
{
    return Guarded(nullptr, [&] {
        if (!CanLoadFile(device)) return false;
        BmpFileStruct file(device);
        ReadHeaders(file);
        const int height = file.biHeight < 0 ? -file.biHeight : file.biHeight;
        PixelPlane plane;
        // The pixels are read already reduced, by a factor taken from the image size and the
        // wanted size, so the full image is not requested for a thumbnail.
        file.ReadScaledImage(plane, BmpFileStruct::PreviewFactor(file.biWidth, height, size), progress);
        ProfilePtr profile;
        // The result is ignored on purpose of flow: unlike LoadPlane, no standard profile is
        // substituted, and ProfiledThumbnail gets the pointer as it stands.
        file.LoadICCProfile(profile);
        return ProfiledThumbnail(image, plane, profile, size);
    });
}

void FileFormatBMP::CollectFeatures(const PixelPlane& plane, const ProfilePtr& profile,
                                    const MetaDataPtr& metadata, BaseCapsFlags& features,
                                    LostFeaturesFlags& lost) const
{
    // The base class judges the metadata twice, first whole and then without its XMP section;
    // comparing the two runs shows whether XMP alone caused the metadata loss.
    FileFormatBase::CollectFeatures(plane, profile, metadata, features, lost);
    if (!metadata || !metadata->IsExistSection("/XMP")) return;
    lost |= LostXmp;
    MetaDataPtr rest = metadata;
    rest.data()->DeleteSection("/XMP");
    // Fresh flags keep the second result apart from the first, whose bits are already merged into
    // the caller's flags.
    BaseCapsFlags restFeatures;
    LostFeaturesFlags restLost;
    FileFormatBase::CollectFeatures(plane, profile, rest, restFeatures, restLost);
    // The packet alone is no EXIF or IPTC: without the feature the options
    // do not name that loss again when a choice changes.
    if (!restLost.testFlag(LostMetadata)) {
        lost &= ~LostFeaturesFlags(LostMetadata);
        features &= ~BaseCapsFlags(CapMetadata);
    }
}

bool FileFormatBMP::Save(const OptionsPtr& options, ProgressData* progress) const
{
    // The cast yields null for null options as well as for options of another format; both return
    // false without setting a last error.
    const FileSaveOptionsBMP* bmp = dynamic_cast<const FileSaveOptionsBMP*>(options.get());
    if (!bmp) return false;
    const PixelPlane& plane = bmp->Plane();
    const ColorSpace space = plane.channelSet(3).colorSpace();
    if (space != ColorSpaceGray && space != ColorSpaceRGB) {
        qCritical("FileFormatBMP::Save() : Unsupported color space\n");
        SetLastError(FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Unsupported color space!"))
                         .Message());
        return false;
    }
    const int bits = bmp->bitCount;
    // This check and the color space check come before anything is built on the target device, so
    // a rejected save writes nothing.
    if (bits != 8 && bits != 24 && bits != 32) {
        SetLastError(
            FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Unsupported bit depth!")).Message());
        return false;
    }
    return Guarded("FileFormatBMP::Save", [&] {
        BmpFileStruct file(bmp->TargetDevice());
        const int W = plane.width();
        const int H = plane.height();
        // Readers take the fourth byte of an uncompressed 32-bit pixel as
        // unused: alpha is kept only as a bit field named by its mask, which
        // needs the header that holds the masks.
        const bool alphaMask = bits == 32;
        file.biSize = alphaMask ? 108 : 40;
        file.biWidth = W;
        file.biPlanes = 1;
        file.biBitCount = quint16(bits);
        // Run-length coding applies to 8 bits only; at 24 or 32 bits the option is ignored.
        const bool compress = bmp->compress && bits == 8;
        file.biCompression = compress ? 1 : (alphaMask ? 3 : 0);
        if (alphaMask) {
            // Stored little-endian, these masks put blue in the first byte, then green, red and
            // alpha, which is the order of the bgra list below. Change one and the other must
            // follow.
            file.bV4RedMask = 0x00FF0000;
            file.bV4GreenMask = 0x0000FF00;
            file.bV4BlueMask = 0x000000FF;
            file.bV4AlphaMask = 0xFF000000;
            file.bV4CSType = 0x73524742; // "sRGB"
        }
        // Run-length rows are coded through the codec itself, which counts a
        // padded row of 2^31 bytes and its codes in 64 bits.
        const boost::shared_ptr<Codecs::RLE8> runs(compress ? new Codecs::RLE8(&file) : nullptr);
        if (runs) file.SetCodec(runs);

        double x = 72.0, y = 72.0;
        int unit = 2;
        {
            const OptionsSettings settings;
            x = y = double(settings.Read().Integer("Units/ScreenResolution", 72));
        }
        const MetaDataSection::Ptr section =
            bmp->Metadata() ? bmp->Metadata()->GetSection("/STD") : MetaDataSection::Ptr();
        // The three values are taken together or not at all, since a resolution means nothing
        // without its unit. Otherwise the screen resolution from the settings serves both axes.
        if (section && section->IsExistValue("XResolution") && section->IsExistValue("YResolution") &&
            section->IsExistValue("ResolutionUnit")) {
            x = section->GetValue("XResolution").toDouble();
            y = section->GetValue("YResolution").toDouble();
            unit = section->GetValue("ResolutionUnit").toInt();
        }
        file.biXPelsPerMeter = PixelsPerMetre(x, unit);
        file.biYPelsPerMeter = PixelsPerMetre(y, unit);
        file.biHeight = bmp->flipped ? -H : H;
        const bool gray = bits == 8;
        // Pixels start after the 14-byte file header, the info header and, for gray, the palette:
        // 14 + 40 + 1024 = 1078, against 54 for 24 bits and 122 for 32 bits.
        file.bfOffBits = gray ? 1078 : 14 + file.biSize;
        // This first header holds the place in front of the pixels; bfSize is not known until the
        // rows have been written.
        file.WriteHeader();
        if (gray) {
            quint8 entries[1024];
            // Palette entry i is the gray level i, so sample values can be stored directly as
            // indices.
            for (int i = 0; i < 256; ++i) {
                entries[4 * i] = entries[4 * i + 1] = entries[4 * i + 2] = quint8(i);
                entries[4 * i + 3] = 0;
            }
            file.WriteBuffer(entries, 1024);
        }

        ProgressHelper helper(progress, H);
        static const int bgr[] = {ChannelBlue, ChannelGreen, ChannelRed, -1};
        static const int bgra[] = {ChannelBlue, ChannelGreen, ChannelRed, ChannelAlpha, -1};
        static const int grayList[] = {ChannelGray, -1};
        const PixelFormat format(bits == 32 ? bgra : (bits == 24 ? bgr : grayList), ChannelTypeUInt8);
        const std::size_t pixelBytes = std::size_t(format.pixelSize);
        // Rows are padded to a multiple of four bytes: at 24 bits, W = 5 needs 15 bytes, and (15 +
        // 3) & ~3 gives 16.
        const std::size_t rowBytes = (pixelBytes * std::size_t(W) + 3) & ~std::size_t(3);
        // Rows go in batches of bounded bytes, taken from the tiles in one
        // piece, put in stored order and, uncompressed, written in one call:
        // a tile row of rows, fewer when they are wide, and a row wider than
        // a batch in pieces across, since neither a buffer nor a write may
        // grow with the width. A run-length row is coded whole.
        const PixelBatch batch = PixelBatch::Within(
            W, H, pixelBytes, compress ? std::max(rowBytes, PixelBatchBytes) : PixelBatchBytes,
            DataChannel::TileSide);
        const bool pieces = batch.columns < W;
        // Pieces are packed without padding, which is written separately after the last piece of a
        // row; whole rows include theirs.
        const std::size_t stride = pieces ? pixelBytes * std::size_t(batch.columns) : rowBytes;
        // Zero-filled once: the pixels never reach a row's padding.
        std::vector<quint8> band(stride * std::size_t(batch.rows), 0);
        // The second buffer is needed only to reverse several rows; flipped output and single-row
        // batches are written straight from band.
        std::vector<quint8> stored(bmp->flipped || batch.rows == 1 ? 0 : band.size(), 0);
        quint64 written = 0;
        for (int done = 0, rows = 0; done < H; done += rows) {
            rows = std::min(batch.rows, H - done);
            // Unflipped files store the bottom row first, so batches climb from the lower edge: H
            // = 10 with batches of 4 reads from rows 6, 2 and 0, the last batch having 2 rows.
            const int top = bmp->flipped ? done : H - done - rows;
            if (pieces) {
                for (int left = 0, right = 0; left < W; left = right) {
                    right = left + std::min(batch.columns, W - left);
                    // Only the row at top is read, while done advances by rows, so this branch
                    // relies on a batch holding a single row whenever it is split across.
                    getData(plane, RectT<int>(left, top, right, top + 1), band.data(), unsigned(stride),
                            format);
                    written += quint64(
                        file.WriteEncoded(band.data(), quint32(pixelBytes * std::size_t(right - left))));
                }
                const quint8 padding[4] = {};
                if (rowBytes > pixelBytes * std::size_t(W))
                    written +=
                        quint64(file.WriteEncoded(padding, quint32(rowBytes - pixelBytes * std::size_t(W))));
                helper.NextStep();
                continue;
            }
            getData(plane, RectT<int>(0, top, W, top + rows), band.data(), unsigned(rowBytes), format);
            const quint8* out = band.data();
            // Batches are already taken bottom up, but getData delivers each one top down, so the
            // rows inside must be reversed too: with 4 rows, stored row 0 is band row 3.
            if (!bmp->flipped && rows > 1) {
                for (int k = 0; k < rows; ++k)
                    std::memcpy(stored.data() + rowBytes * std::size_t(k),
                                band.data() + rowBytes * std::size_t(rows - 1 - k), rowBytes);
                out = stored.data();
            }
            if (compress) {
                for (int k = 0; k < rows; ++k)
                    written +=
                        quint64(runs->EncodeWideRow(out + rowBytes * std::size_t(k), qint64(rowBytes)));
            } else {
                written += quint64(file.WriteEncoded(out, quint32(rowBytes * std::size_t(rows))));
            }
            for (int k = 0; k < rows; ++k)
                helper.NextStep();
        }
        // The local runs pointer still holds the run-length codec, so replacing it in file does
        // not destroy it here.
        file.SetCodec(boost::shared_ptr<Codecs::BaseCodec>(new Codecs::BaseCodec(&file)));
        // The sum is made in 64 bits and capped, because the header field has 32: a 40000 x 40000
        // image at 32 bits takes 6.4 billion bytes and is recorded as 4294967295.
        file.bfSize = quint32(std::min<quint64>(file.bfOffBits + written, 0xFFFFFFFFu));
        file.WriteHeader();
        return true;
    });
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
