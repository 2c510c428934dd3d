// zlib's failures as the format code's exception. zlib's own text is passed
// on untranslated; when zlib leaves none, its description of the code is used
// so that the user never sees a failure without words.
#pragma once

#include "formats/stream/FileFormatError.h"

#include <zlib.h>

namespace Qorva {
namespace Document {
namespace FileFormat {

inline FileFormatError ZlibError(const z_stream& stream, int code)
{
    const char* text = stream.msg ? stream.msg : zError(code);
    return FileFormatError(QString::fromLatin1(text && *text ? text : zError(Z_ERRNO)));
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
