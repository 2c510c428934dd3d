// The bounded block reads and error helpers of the tag engine.
#include "formats/tags/TagsPrivate.h"

#include "formats/stream/FileFormatError.h"

#include <climits>
#include <utility>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace TagsPrivate {

// Bounds block reads against the stream's size before memory is allocated and turns failures into
// FileFormatError exceptions with translatable messages. ReadBlockAt insists on the whole block
// and gets its refusals from UnreadableBlockText, which callers can also ask without an exception,
// while ReadPresentAt shortens the request to what is there. Separate checks on tag ids and bytes
// recognise EXIF dates and character-coded texts.
void ThrowBadTag()
{
    throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Bad TIFF tag!"));
}

void ThrowReadError()
{
    throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Read error!"));
}

void ThrowSeekError()
{
    throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Seek error!"));
}

void ThrowWriteError()
{
    throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Write error!"));
}

bool IsExifDateText(const QByteArray& text)
{
    static const char form[] = "dddd:dd:dd dd:dd:dd";
    if (text.size() != int(sizeof form - 1)) return false;
    // The length test above makes every index valid in both texts. Only the shape is checked, so
    // "9999:99:99 99:99:99" passes.
    for (int i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (form[i] == 'd' ? !digit : text[i] != form[i]) return false;
    }
    return true;
}

QByteArray SwappedCodedText(const QByteArray& text)
{
    // The codes as readers recognise them: the EXIF nulls, or the spaces
    // some cameras put in their place.
    static const QByteArray unicode("UNICODE");
    static const QByteArray jis("JIS");
    // Reads up to index 7, so it may run only after the size check below. The codes leave 1 byte
    // to check after "UNICODE" and 5 after "JIS".
    const auto padded = [&text](int from) {
        for (int i = from; i < 8; ++i)
            if (text[i] != '\0' && text[i] != ' ') return false;
        return true;
    };
    if (text.size() < 8) return text;
    const bool twoByte =
        (text.startsWith(unicode) && padded(unicode.size())) || (text.startsWith(jis) && padded(jis.size()));
    if (!twoByte) return text;
    QByteArray turned = text;
    char* units = turned.data();
    // Starts behind the 8-byte code and leaves an odd last byte alone: of 13 bytes, 8/9 and 10/11
    // are swapped and 12 stays. A second call undoes the first.
    for (int i = 8; i + 1 < turned.size(); i += 2)
        std::swap(units[i], units[i + 1]);
    return turned;
}

bool IsCodedTextTag(quint32 id, bool gps)
{
    // GPSProcessingMethod and GPSAreaInformation; UserComment.
    return gps ? (id == 27 || id == 28) : id == 37510;
}

void SeekOrThrow(BaseReadWrite& stream, qint64 position)
{
    // The sign is tested before the cast, which would turn a negative position into a huge one.
    // The end of the stream itself is accepted.
    if (position < 0 || position > stream.Size() || !stream.Seek(quint64(position))) ThrowSeekError();
}

const char* UnreadableBlockText(BaseReadWrite& stream, qint64 position, quint64 size, bool shortIsBadTag)
{
    const qint64 streamSize = stream.Size();
    // Once this passes, the subtraction below cannot go negative, and comparing size with the
    // remainder avoids an overflowing position + size. With 100 bytes and position 90, size 10
    // passes and 11 is refused.
    if (position < 0 || position > streamSize) return QT_TRANSLATE_NOOP("FileFormat", "Seek error!");
    // Qt buffers hold at most INT_MAX bytes; a larger block cannot be in the stream anyway.
    if (size > quint64(streamSize - position) || size > quint64(INT_MAX))
        return shortIsBadTag ? QT_TRANSLATE_NOOP("FileFormat", "Bad TIFF tag!")
                             : QT_TRANSLATE_NOOP("FileFormat", "Read error!");
    return nullptr;
}

QByteArray ReadBlockAt(BaseReadWrite& stream, qint64 position, quint64 size, bool shortIsBadTag)
{
    if (const char* unreadable = UnreadableBlockText(stream, position, size, shortIsBadTag))
        throw FileFormatError::Translated(unreadable);
    QByteArray block(int(size), Qt::Uninitialized);
    quint64 cursor = quint64(position);
    // The buffer starts uninitialised, so a short read must throw rather than return bytes that
    // were never filled.
    if (stream.ReadBuffer(reinterpret_cast<quint8*>(block.data()), qint64(size), cursor) != qint64(size)) {
        if (shortIsBadTag) ThrowBadTag();
        ThrowReadError();
    }
    return block;
}

QByteArray ReadPresentAt(BaseReadWrite& stream, qint64 position, quint64 size)
{
    const qint64 streamSize = stream.Size();
    if (position < 0 || position >= streamSize) return QByteArray();
    quint64 present = quint64(streamSize - position);
    // With 100 bytes in the stream, position 90 and size 50 give 10.
    if (present > size) present = size;
    if (present > quint64(INT_MAX)) present = quint64(INT_MAX);
    QByteArray block(int(present), Qt::Uninitialized);
    quint64 cursor = quint64(position);
    const qint64 got = stream.ReadBuffer(reinterpret_cast<quint8*>(block.data()), qint64(present), cursor);
    // Drops the tail a short read left unfilled; a failed read gives an empty array, not an
    // exception.
    block.truncate(got > 0 ? int(got) : 0);
    return block;
}

} // namespace TagsPrivate
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
