// The text every image writer stores as the file's creating software (the
// EXIF and TIFF "Software" tag, the PNG "Software" text, the HDR "SOFTWARE="
// line), so that all formats name the product alike.
#pragma once

namespace Qorva {
namespace Document {
namespace FileFormat {

// Plain 8-bit text, null-terminated: the product name and its version as
// AppVars gives them. A constant so writers on any thread can take its bytes.
extern const char* const QorvaSoftware;

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
