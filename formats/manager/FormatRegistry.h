// The format classes the manager registers, group by group, and the build
// switches that choose the groups.
#pragma once

#include "formats/core/FileFormatBase.h"
#include "formats/core/FileFormatTypes.h"

#include <cstdint>
#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {

// The build switches of the format groups; the camera raw switch,
// enabledRAW, belongs to the product identity.
bool enabledQorva();
bool enabledPSD();
bool enabledImages();
bool enabledHDR();

// New objects of the enabled groups' formats in registration order: the
// layered document; PSD and PSB; the twelve camera raw formats; PNG, BMP,
// JPEG and TIFF; Radiance HDR. The caller owns them.
std::vector<FileFormatBase*> CreateRegisteredFormats(bool qorva, bool psd, bool raw, bool images, bool hdr);

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
