// Lists the pictures of a TIFF structure's node tree in the order the
// thumbnail and mask loaders prefer them.
#include "formats/jpeg/EmbeddedImageList.h"

#include "formats/jpeg/JpegFileStruct.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

using ImageData_t = EmbeddedImageList::ImageData_t;

bool present(const PContainerNode& container, const char* name)
{
    return !container.GetDataNode(QByteArray(name)).isEmpty();
}

unsigned value(const PContainerNode& container, const char* name)
{
    return container.GetDataNode(QByteArray(name)).GetUIntValue(0);
}

// The size of the JPEG data at offset; false when its header does not read.
bool measureJpeg(BaseReadWrite& stream, unsigned offset, ImageData_t& record)
{
    // Whatever the reader throws becomes false, so one damaged preview costs its own entry and not
    // the whole list. The record is filled only once the header has been read.
    try {
        JpegFileStruct jpeg(&stream, offset);
        jpeg.ReadHeader(false, false);
        record.width = jpeg.Width();
        record.height = jpeg.Height();
        record.compression = 6;
        return true;
    } catch (...) {
        return false;
    }
}

// Fills record from the directory container; true when the picture is listed.
bool fillRecord(BaseReadWrite& stream, const PContainerNode& directory, ImageData_t& record)
{
    // A tag that is absent leaves its field as the caller set it: page, compression and kind at 0,
    // offset at the directory's own.
    if (present(directory, "PageNumber")) record.page = value(directory, "PageNumber");
    if (present(directory, "Compression")) record.compression = value(directory, "Compression");
    if (present(directory, "NewSubfileType")) {
        // Read as signed, so a negative value counts by its magnitude: 0xFFFFFFFF is -1 and gives
        // 1, KindReduced.
        const int declared = static_cast<int>(value(directory, "NewSubfileType"));
        record.kind = static_cast<uint32_t>(std::abs(declared));
    } else if (present(directory, "SubfileType")) {
        // The older tag numbers its values differently from the Kind bits: 2 means reduced there,
        // and the rest count as full size.
        record.kind = value(directory, "SubfileType") == 2 ? 1 : 2;
    }
    if (present(directory, "ImageWidth") && present(directory, "ImageLength")) {
        record.width = value(directory, "ImageWidth");
        record.height = value(directory, "ImageLength");
        // For JPEG data the offset moves from the directory to the strip data.
        if (record.compression == 6 && present(directory, "StripOffsets"))
            record.offset = value(directory, "StripOffsets");
        return true;
    }
    if (present(directory, "JPEGInterchangeFormat") && present(directory, "JPEGInterchangeFormatLength")) {
        record.offset = value(directory, "JPEGInterchangeFormat");
        return measureJpeg(stream, record.offset, record);
    }
    // No size and no JPEG pointer, but a compression is known: the picture is still listed, and
    // the kind it declared gives way to KindUnknownSize.
    if (record.compression != 0 && record.offset != 0) {
        record.kind = EmbeddedImageList::KindUnknownSize;
        return true;
    }
    return false;
}

// The kind used for ordering alone. An undecided 0 ranks as full size, and a plain mask, 4,
// becomes 6, so that its bit 2 lets Greater order it by page among the full-size pictures.
uint32_t sortKind(uint32_t kind)
{
    if (kind == 0) return 2;
    if (kind == 4) return 6;
    return kind;
}

} // namespace

bool EmbeddedImageList::Greater(const ImageData_t& x, const ImageData_t& y)
{
    const uint32_t a = sortKind(x.kind);
    const uint32_t b = sortKind(y.kind);
    // Pages count before size, but only between two records that both carry the full-size bit;
    // reduced pictures are not ordered by page.
    if ((a & 2) && (b & 2)) {
        if (x.page < y.page) return true;
        if (x.page > y.page) return false;
    }
    if (a == b) return x.width * x.height > y.width * y.height;
    // Full size goes before reduced and unknown, reduced before unknown. For 2 against 6 on one
    // page this is false both ways.
    return ((a & 2) && (b & (1 | 8))) || ((a & 1) && (b & 8));
}

std::list<ImageData_t> EmbeddedImageList::GetImageDataList(BaseReadWrite& stream, PContainerNode root)
{
    std::vector<ImageData_t> records;
    const PContainerNode tmp = root.GetSubContainer("TMP");
    if (tmp) {
        for (const PContainerNode& directory : tmp->containers) {
            if (!directory->name.startsWith("IFD")) continue;
            const QByteArray path = "/TMP/" + directory->name;
            for (const PContainerNode& sub : directory->containers) {
                if (!sub->name.startsWith("SubIFD")) continue;
                ImageData_t record;
                record.path = path + "/" + sub->name;
                record.offset = sub.GetAttribute("IFD").toUInt();
                if (fillRecord(stream, sub, record)) {
                    // A SubIFD that declares no kind is full size at once, while the directory
                    // around it keeps 0 until the sizes can be compared after the sort.
                    if (record.kind == 0) record.kind = KindFullSize;
                    records.push_back(record);
                }
            }
            ImageData_t record;
            record.path = path;
            record.offset = directory.GetAttribute("IFD").toUInt();
            if (fillRecord(stream, directory, record)) records.push_back(record);
        }
    }
    const PContainerNode preview = root.FindContainer("/TMP/MakerNote/PreviewImage");
    if (preview && present(preview, "JPEGInterchangeFormat") &&
        present(preview, "JPEGInterchangeFormatLength")) {
        ImageData_t record;
        record.path = "/TMP/MakerNote/PreviewImage";
        // The position comes from the node's Offset attribute, not from its value as in
        // fillRecord.
        record.offset = preview.GetDataNode("JPEGInterchangeFormat").GetAttribute("Offset").toUInt();
        record.kind = KindReduced;
        if (measureJpeg(stream, record.offset, record)) records.push_back(record);
    }
    // Stable, so that records which compare equal stay in the order found, a SubIFD ahead of the
    // directory that holds it.
    std::stable_sort(records.begin(), records.end(), Greater);
    if (!records.empty()) {
        // The sort has to come first, since its front record is the measure for the undecided
        // ones. With a SubIFD of 6000 x 4000 in front, an undeclared directory of 160 x 120 on the
        // same page becomes KindReduced; it keeps its place in the list.
        const uint32_t width = records.front().width;
        const uint32_t height = records.front().height;
        for (ImageData_t& record : records) {
            if (record.kind == 0)
                record.kind = record.width == width && record.height == height ? KindFullSize : KindReduced;
        }
    }
    return std::list<ImageData_t>(records.begin(), records.end());
}

std::list<SizeT<int>> EmbeddedImageList::GetSizesOfImages(BaseReadWrite& stream, PContainerNode root,
                                                          unsigned mask)
{
    std::list<SizeT<int>> sizes;
    for (const ImageData_t& record : GetImageDataList(stream, root)) {
        // A plain bit test, not Serves: a reduced mask, kind 5, matches a request for 1 here,
        // while Serves takes it for masks only.
        if (record.kind & mask) sizes.push_back(SizeT<int>(int(record.width), int(record.height)));
    }
    return sizes;
}

std::list<QByteArray> EmbeddedImageList::GetListOfImages(BaseReadWrite& stream, PContainerNode root,
                                                         unsigned mask)
{
    std::list<QByteArray> paths;
    for (const ImageData_t& record : GetImageDataList(stream, root)) {
        // The same filter over the same order as in GetSizesOfImages, so for one tree and mask the
        // paths and sizes pair up by position. Each call builds the list anew and reads the JPEG
        // headers again.
        if (record.kind & mask) paths.push_back(record.path);
    }
    return paths;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
