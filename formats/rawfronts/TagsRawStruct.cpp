// The shared fields of the TIFF-based camera raw structures.
#include "formats/rawfronts/TagsRawStruct.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

TagsRawStruct::TagsRawStruct(QIODevice* device, quint16 byteOrder, uint32_t defaultWidth,
                             uint32_t defaultHeight, int32_t defaultUnit)
    : TagsFileStruct(device, byteOrder), visibleWidth(defaultWidth), visibleHeight(defaultHeight),
      resolutionUnit(defaultUnit)
{
}

TagsRawStruct::~TagsRawStruct() = default;

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
