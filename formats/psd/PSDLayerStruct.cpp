// The record's defaults: four per-channel ranges and a fresh extra-data tree.
#include "formats/psd/PSDLayerStruct.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

PSDLayerStruct::PSDLayerStruct() : channelRanges(4), textData(QByteArray()) {}

PSDLayerStruct::~PSDLayerStruct() = default;

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
