// The bitonal stream's header and the marker segments the library's decoder
// steps over to find a NEWLEN marker; the web coder's container and
// bitstream headers.
#include "formats/tiff/TiffCoderHeaders.h"

#include <cstring>
#include <optional>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace TiffCoderHeaders {

namespace {

constexpr quint8 Escape = 0xFF;
constexpr quint8 Stuff = 0x00;
constexpr quint8 StripeEnd = 0x02;
constexpr quint8 StripeReset = 0x03;
constexpr quint8 Abort = 0x04;
constexpr quint8 NewLength = 0x05;
constexpr quint8 AtMove = 0x06;
constexpr quint8 Comment = 0x07;

// Options of the header: a private table of deterministic prediction that
// follows it (1,728 bytes) unless the last one is to be used again.
constexpr quint8 DpOn = 0x04, DpPrivate = 0x02, DpLast = 0x01;
constexpr size_t DpTableBytes = 1728;

quint64 BigEndian32(const quint8* at)
{
    return quint64(at[0]) << 24 | quint64(at[1]) << 16 | quint64(at[2]) << 8 | quint64(at[3]);
}

quint64 LittleEndian(const quint8* at, int bytes)
{
    quint64 value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | at[i];
    return value;
}

// Where the coded data or marker segment at `at` ends, stepping over them
// as the decoder's own search for NEWLEN does: coded data runs to the next
// escape that is not a stuffed 0xFF; none where the stream ends inside one
// or the marker is unknown.
std::optional<size_t> NextSegment(const quint8* data, size_t size, size_t at)
{
    if (size - at < 2) return std::nullopt;
    if (data[at] != Escape || data[at + 1] == Stuff) {
        do {
            while (data[at] == Escape && data[at + 1] == Stuff) {
                at += 2;
                if (size - at < 2) return std::nullopt;
            }
            const void* escape = std::memchr(data + at, Escape, size - at - 1);
            if (!escape) return std::nullopt;
            at = size_t(static_cast<const quint8*>(escape) - data);
        } while (data[at + 1] == Stuff);
        return at;
    }
    switch (data[at + 1]) {
    case StripeEnd:
    case StripeReset:
    case Abort:
        return at + 2;
    case NewLength:
        if (size - at < 6) return std::nullopt;
        return at + 6;
    case AtMove:
        if (size - at < 8) return std::nullopt;
        return at + 8;
    case Comment: {
        if (size - at < 6) return std::nullopt;
        const quint64 length = BigEndian32(data + at + 2);
        if (size - at - 6 < length) return std::nullopt;
        return at + 6 + size_t(length);
    }
    default:
        return std::nullopt;
    }
}

// The rows of the first NEWLEN marker that the library would put into the
// header: none past the header's own rows, none after an abort marker.
std::optional<quint64> NewLengthRows(const quint8* data, size_t size, quint64 rows)
{
    size_t at = JbigHeaderBytes;
    if ((data[19] & (DpOn | DpPrivate | DpLast)) == (DpOn | DpPrivate)) at += DpTableBytes;
    if (at >= size) return std::nullopt;
    for (std::optional<size_t> next = NextSegment(data, size, at); next;
         next = NextSegment(data, size, *next)) {
        at = *next;
        // A marker needs its second byte: a lone escape ends the stream.
        if (size - at < 2 || data[at] != Escape) continue;
        if (data[at + 1] == Abort) return std::nullopt;
        if (data[at + 1] != NewLength) continue;
        if (size - at < 6) return std::nullopt;
        const quint64 shorter = BigEndian32(data + at + 2);
        return shorter <= rows ? std::optional<quint64>(shorter) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace

bool JbigFits(const quint8* data, size_t size, quint64 bytes)
{
    // Every stream of the code begins with the header: one cut inside it is no picture.
    if (size < JbigHeaderBytes) return false;
    const quint64 planes = data[2];
    const quint64 rowBytes = (BigEndian32(data + 4) + 7) / 8;
    quint64 rows = BigEndian32(data + 8);
    if (const std::optional<quint64> shorter = NewLengthRows(data, size, rows)) rows = *shorter;
    const quint64 planeRows = planes * rows;
    return planeRows == 0 || rowBytes <= bytes / planeRows;
}

bool WebpFits(const quint8* data, size_t size, quint64 columns, quint64 rows)
{
    // Whether the stream holds n bytes from at; at may lie past its end.
    auto holds = [&](size_t at, size_t n) { return at <= size && size - at >= n; };
    auto tagAt = [&](size_t at, const char* tag) {
        return holds(at, 4) && std::memcmp(data + at, tag, 4) == 0;
    };
    auto fits = [&](quint64 width, quint64 height) { return width <= columns && height <= rows; };
    size_t at = 0;
    if (tagAt(0, "RIFF") && tagAt(8, "WEBP")) at = 12;
    if (tagAt(at, "VP8X")) {
        if (!holds(at, 18)) return false;
        return fits(LittleEndian(data + at + 12, 3) + 1, LittleEndian(data + at + 15, 3) + 1);
    }
    // A chunk names its bitstream; a bare one says by its signature.
    bool lossless = false;
    if (tagAt(at, "VP8L") || tagAt(at, "VP8 ")) {
        lossless = data[at + 3] == 'L';
        // The chunk's tag and size, which the stream may end inside.
        at += 8;
    } else {
        lossless = holds(at, 5) && data[at] == 0x2F && data[at + 4] >> 5 == 0;
    }
    if (lossless) {
        if (!holds(at, 5)) return false;
        const quint64 bits = LittleEndian(data + at + 1, 4);
        return fits((bits & 0x3FFF) + 1, (bits >> 14 & 0x3FFF) + 1);
    }
    // The decoder reads no other stream, so one that is neither says no size.
    if (!holds(at, 10) || data[at + 3] != 0x9D || data[at + 4] != 0x01 || data[at + 5] != 0x2A) return false;
    return fits(LittleEndian(data + at + 6, 2) & 0x3FFF, LittleEndian(data + at + 8, 2) & 0x3FFF);
}

} // namespace TiffCoderHeaders
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
