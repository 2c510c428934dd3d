// The part the TIFF-based camera raw structures share: the tag engine, the
// sensor facts, and the visible size and resolution the fronts report.
#pragma once

#include "formats/raw/CameraSensor.h"
#include "formats/tags/TagsFileStruct.h"

#include <QtGlobal>

#include <cstdint>

class QIODevice;

namespace Qorva {
namespace Document {
namespace FileFormat {

// The device belongs to the caller. The fields' first values are the derived
// format's own defaults, given to the constructor with the byte order the
// tag engine starts in.
class TagsRawStruct : public TagsFileStruct, public CameraSensor
{
public:
    uint32_t visibleWidth;
    uint32_t visibleHeight;
    double xResolution = 72.0;
    double yResolution = 72.0;
    int32_t resolutionUnit;

protected:
    TagsRawStruct(QIODevice* device, quint16 byteOrder, uint32_t defaultWidth, uint32_t defaultHeight,
                  int32_t defaultUnit);
    ~TagsRawStruct() override;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
