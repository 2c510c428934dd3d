// Lossless JPEG markers and rows: the header walk, the tables' fill-up, the
// restart re-synchronisation of Leaf data and the predictors.
#include "formats/rawdecode/LosslessJpegDecoder.h"

#include "formats/stream/BaseReadWrite.h"
#include "formats/stream/FileFormatError.h"
#include "formats/stream/HuffmanNode.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

// Keeps the stream big-endian while the markers are read and gives it its own
// byte order back by any way out.
class BigEndianScope
{
public:
    explicit BigEndianScope(BaseReadWrite* stream) : m_stream(stream), m_saved(stream->ByteOrder())
    {
        stream->SetByteOrder(0x4D4D);
    }
    BigEndianScope(const BigEndianScope&) = delete;
    BigEndianScope& operator=(const BigEndianScope&) = delete;
    ~BigEndianScope() { m_stream->SetByteOrder(m_saved); }

private:
    BaseReadWrite* m_stream;
    quint16 m_saved;
};

// Skips a payload; a skip past the end is the end of the data.
void SkipPayload(BaseReadWrite* stream, qint64 count)
{
    if (count > 0 && (stream->Position() + count > stream->Size() || !stream->Skip(count)))
        throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Read error!"));
}

} // namespace

LosslessJpegDecoder::LosslessJpegDecoder(BaseReadWrite* stream, bool leaf, bool length16ReadsBits)
    : m_stream(stream), m_bits(stream), m_leaf(leaf), m_length16ReadsBits(length16ReadsBits)
{
}

LosslessJpegDecoder::~LosslessJpegDecoder() = default;

const HuffmanNode* LosslessJpegDecoder::Table(int c) const
{
    return c >= 0 && std::size_t(c) < m_tables.size() ? m_tables[std::size_t(c)].get() : nullptr;
}

void LosslessJpegDecoder::Reset()
{
    m_bits.Restart();
    m_tables.clear();
    m_usable = false;
}

bool LosslessJpegDecoder::ReadHeader()
{
    m_usable = false;
    // The markers are read from the stream itself: hand back what the bit
    // reader read ahead.
    m_bits.Source().GiveBack();
    const BigEndianScope bigEndian(m_stream);
    bool scanReached = false;
    try {
        scanReached = ParseMarkers();
    } catch (const FileFormatError&) {
        return false;
    }
    m_usable = scanReached && WithinLimits();
    return m_usable;
}

bool LosslessJpegDecoder::ParseMarkers()
{
    if (m_stream->ReadWord() != 0xFFD8) return false;
    for (;;) {
        const quint16 marker = m_stream->ReadWord();
        if ((marker >> 8) != 0xFF) {
            FillUp();
            return false;
        }
        const int length = m_stream->ReadWord();
        const int payload = length - 2;
        switch (marker) {
        case 0xFFC4: {
            // One table per segment: a class-and-id byte, 16 counts and the values.
            if (length < 20 || length > 83) return false;
            m_stream->GetChar();
            quint8 counts[16];
            for (quint8& count : counts)
                count = m_stream->GetChar();
            quint8 values[64];
            const int valueCount = length - 19;
            for (int i = 0; i < valueCount; ++i)
                values[i] = m_stream->GetChar();
            int needed = 0;
            for (quint8 count : counts)
                needed += count;
            if (needed > valueCount) return false;
            // Slots beyond the sixth are never used, whatever the fill-up does.
            boost::shared_ptr<HuffmanNode> tree(
                HuffmanNode::BuildTree(counts, values, std::size_t(valueCount)));
            if (m_tables.size() < std::size_t(MaxComponents)) m_tables.push_back(tree);
            break;
        }
        case 0xFFC3: {
            m_precision = m_stream->GetChar();
            m_height = m_stream->ReadWord();
            m_width = m_stream->ReadWord();
            m_components = m_stream->GetChar();
            m_stream->GetChar(); // the first component's id
            const int hv = m_stream->GetChar();
            m_extra = (((hv >> 4) * (hv & 15)) - 1) & 3;
            m_components += m_extra;
            SkipPayload(m_stream, qint64(length) - 10);
            break;
        }
        case 0xFFDA: {
            std::vector<quint8> scan(std::size_t(payload > 0 ? payload : 0));
            for (quint8& byte : scan)
                byte = m_stream->GetChar();
            const std::size_t ns = scan.empty() ? 0 : scan[0];
            // A scan header too short for its own component count is malformed.
            if (scan.size() < 2 * ns + 4) return false;
            m_predictor = scan[2 * ns + 1];
            m_precision -= scan[2 * ns + 3] & 15;
            FillUp();
            return true;
        }
        default:
            if (m_leaf && marker == 0xFFDD) {
                m_restartInterval = m_stream->ReadWord();
                break;
            }
            SkipPayload(m_stream, payload);
            break;
        }
    }
}

void LosslessJpegDecoder::FillUp()
{
    if (!m_tables.empty()) {
        while (m_tables.size() < std::size_t(MaxComponents))
            m_tables.push_back(m_tables.back());
        if (m_extra != 0) {
            // Component 0 and the extra slots of a subsampled frame share the
            // first table; the other components take the second.
            for (int c = 2; c < MaxComponents; ++c)
                m_tables[std::size_t(c)] = m_tables[1];
            for (int c = 1; c <= m_extra; ++c)
                m_tables[std::size_t(c)] = m_tables[0];
        }
    }
    for (int c = 0; c < MaxComponents; ++c) {
        const HuffmanNode* tree = Table(c);
        // Slots sharing a tree share its table too.
        int same = 0;
        while (same < c && Table(same) != tree)
            ++same;
        if (same < c)
            m_lookups[c] = m_lookups[same];
        else
            m_lookups[c].Build(tree);
    }
    if (WithinLimits()) m_rows.assign(std::size_t(2 * RowLength()), 0);
}

bool LosslessJpegDecoder::WithinLimits() const
{
    return !m_tables.empty() && m_components >= 1 && m_components <= MaxComponents && m_width >= 1 &&
           m_precision >= 2 && m_precision <= 16 && (!m_leaf || m_restartInterval >= 1);
}

void LosslessJpegDecoder::Resynchronise()
{
    // The coded data before a restart marker is padded to a whole byte, and
    // the bit reader may have taken the marker's 0xFF as data and dropped the
    // byte after it: look from two bytes back for the next 0xFFDx.
    ByteSource& source = m_bits.Source();
    source.GiveBack();
    const qint64 position = m_stream->Position();
    m_stream->Seek(quint64(position >= 2 ? position - 2 : 0));
    quint8 previous = 0;
    for (;;) {
        const quint8 byte = source.Next();
        if (previous == 0xFF && (byte & 0xF0) == 0xD0) break;
        previous = byte;
    }
}

const quint16* LosslessJpegDecoder::ReadRow(int row)
{
    const int components = m_components;
    const int width = m_width;
    const std::size_t rowLength = std::size_t(components) * std::size_t(width);
    const qint64 start = qint64(row) * width;
    const bool restart = m_leaf ? start % m_restartInterval == 0 : start == 0;
    if (restart) {
        if (m_leaf) {
            if (row != 0) Resynchronise();
            m_bits.Restart();
        }
        for (quint32& v : m_vertical)
            v = quint32(1) << (m_precision - 1);
    }
    quint16* current = m_rows.data() + (row & 1) * rowLength;
    const quint16* above = m_rows.data() + ((row + 1) & 1) * rowLength;
    const HuffmanNode* tables[MaxComponents];
    for (int c = 0; c < components; ++c)
        tables[c] = m_tables[std::size_t(c)].get();
    const HuffmanLookup* lookups = m_lookups;
    const bool length16IsFixed = m_leaf || !m_length16ReadsBits;
    const int extra = m_extra;
    const int predictor = m_predictor;
    quint32 shared = 0;
    for (int x = 0; x < width; ++x) {
        for (int c = 0; c < components; ++c) {
            const int length = m_bits.GetHufValue(tables[c], lookups[c]);
            const int diff = length == 16 && length16IsFixed ? -32768 : ReadDifference(m_bits, length);
            const std::size_t at = std::size_t(x) * std::size_t(components) + std::size_t(c);
            quint32 value;
            if (x == 0 && (c == 0 || extra == 0 || c > extra)) {
                m_vertical[c] += quint32(diff);
                value = m_vertical[c];
            } else {
                int p = extra != 0 && c <= extra ? int(shared) : current[at - std::size_t(components)];
                if (row != 0 && x != 0) {
                    const int rb = above[at];
                    const int rc = above[at - std::size_t(components)];
                    switch (predictor) {
                    case 1:
                        break;
                    case 2:
                        p = rb;
                        break;
                    case 3:
                        p = rc;
                        break;
                    case 4:
                        p = p + rb - rc;
                        break;
                    case 5:
                        p = p + ((rb - rc) >> 1);
                        break;
                    case 6:
                        p = rb + ((p - rc) >> 1);
                        break;
                    case 7:
                        p = (p + rb) >> 1;
                        break;
                    default:
                        p = 0;
                        break;
                    }
                }
                value = quint32(p) + quint32(diff);
            }
            current[at] = quint16(value);
            if (c <= extra) shared = value & 0xFFFF;
        }
    }
    return current;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
