// The pictures a TIFF-based file embeds, listed from the node tree that the
// tag engine read: main images and pages, previews and thumbnails (JPEG data
// included, measured from the JPEG's header), masks and maker-note previews.
#pragma once

#include "document/metadata/NodeTree.h"
#include "pixels/base/Geometry.h"

#include <QByteArray>

#include <cstdint>
#include <list>

namespace Qorva {
namespace Document {
namespace FileFormat {

class BaseReadWrite;

// The lists sit beside the JPEG reader rather than in the tag engine, since
// measuring embedded JPEG data needs the reader, which is above the engine.
// The stream is the one the tree was read from; it is read only for JPEG
// headers and its position is not kept.
class EmbeddedImageList
{
public:
    enum Kind : uint32_t
    {
        KindReduced = 1,
        KindFullSize = 2,
        KindMask = 4,
        KindUnknownSize = 8,
    };

    struct ImageData_t
    {
        uint32_t page = 0;
        QByteArray path;
        uint32_t width = 0;
        uint32_t height = 0;
        uint32_t compression = 0;
        uint32_t kind = 0;
        uint32_t offset = 0;
    };

    // Every picture, full-size pictures by page first, then reduced ones, then
    // those of unknown size; larger first within a kind. No kind stays 0.
    static std::list<ImageData_t> GetImageDataList(BaseReadWrite& stream, PContainerNode root);
    // Whether a picture of `kind` may stand for a request for `mask` as a
    // thumbnail or preview: a page marked as a mask (reduced or not) stands
    // only for masks, never for the picture.
    static bool Serves(uint32_t kind, unsigned mask)
    {
        return (kind & KindMask) ? (mask & KindMask) != 0 : (kind & mask) != 0;
    }
    // The sizes and paths of the pictures whose kind shares a bit with mask.
    static std::list<SizeT<int>> GetSizesOfImages(BaseReadWrite& stream, PContainerNode root, unsigned mask);
    static std::list<QByteArray> GetListOfImages(BaseReadWrite& stream, PContainerNode root, unsigned mask);

    // True when x goes before y.
    static bool Greater(const ImageData_t& x, const ImageData_t& y);
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
