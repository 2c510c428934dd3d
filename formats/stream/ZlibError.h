// zlib's failures as the format code's exception. zlib's own text is passed
// on untranslated; when zlib leaves none, its description of the code is used
// so that the user never sees a failure without words. Also the finishing of
// a deflate stream, which the deflate codecs share.
#pragma once

#include "formats/stream/BaseReadWrite.h"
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

// Finishes a deflate stream through buffer into out and ends it, also when
// finishing fails: finishing cannot recover from an error, so it throws
// instead of looping. Returns the bytes written.
inline qint32 FinishDeflate(z_stream& stream, quint8* buffer, uInt size, BaseReadWrite& out)
{
    qint32 written = 0;
    try {
        for (;;) {
            stream.next_in = nullptr;
            stream.avail_in = 0;
            stream.next_out = buffer;
            stream.avail_out = size;
            const int rc = deflate(&stream, Z_FINISH);
            const qint64 produced = qint64(size - stream.avail_out);
            if (produced > 0) written += qint32(out.WriteBuffer(buffer, produced));
            if (rc == Z_STREAM_END) break;
            if (rc != Z_OK) throw ZlibError(stream, rc);
        }
    } catch (...) {
        deflateEnd(&stream);
        throw;
    }
    deflateEnd(&stream);
    return written;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
