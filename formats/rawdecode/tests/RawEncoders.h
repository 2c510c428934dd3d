// Encoders of the camera raw codings, written from the formats' descriptions
// and independent of the decoders: bit writers in both bit orders, canonical
// Huffman codes, and row encoders that mirror each decoder's predictors. The
// tests feed their output to the decoders and expect the rows back; the
// benchmark makes its streams with them.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace RawTest {

// Bits appended from the most significant end of each byte; the last byte is
// padded with zeros.
class MsbBitWriter
{
public:
    // The low `count` bits of value, highest first.
    void Put(quint32 value, int count)
    {
        for (int i = count - 1; i >= 0; --i)
            PutBit((value >> i) & 1);
    }
    // A string of '0' and '1'; other characters are skipped (spaces for reading).
    void Put(const char* bits)
    {
        for (; *bits; ++bits)
            if (*bits == '0' || *bits == '1') PutBit(*bits == '1');
    }
    void PutBit(int bit)
    {
        if (m_used == 8) {
            m_bytes.append('\0');
            m_used = 0;
        }
        if (bit) m_bytes[m_bytes.size() - 1] = char(quint8(m_bytes[m_bytes.size() - 1]) | (0x80 >> m_used));
        ++m_used;
    }
    // Pads to a whole number of `bits`-bit units.
    void Align(int bits)
    {
        while ((BitCount() % std::size_t(bits)) != 0)
            PutBit(0);
    }
    std::size_t BitCount() const { return std::size_t(m_bytes.size()) * 8 - std::size_t(8 - m_used); }
    const QByteArray& Bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
    int m_used = 8;
};

// Bits appended from the least significant end of each byte; values are
// written lowest bit first.
class LsbBitWriter
{
public:
    void Put(quint32 value, int count)
    {
        for (int i = 0; i < count; ++i) {
            if (m_used == 8) {
                m_bytes.append('\0');
                m_used = 0;
            }
            if ((value >> i) & 1)
                m_bytes[m_bytes.size() - 1] = char(quint8(m_bytes[m_bytes.size() - 1]) | (1 << m_used));
            ++m_used;
        }
    }
    const QByteArray& Bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
    int m_used = 8;
};

struct Code
{
    quint32 bits = 0;
    int length = 0;
};

// The canonical codes of JPEG-style counts (entry i: codes of length i + 1),
// in value order; where a value appears twice the first code is kept.
inline std::map<int, Code> CanonicalCodes(const quint8* counts, const quint8* values)
{
    std::map<int, Code> codes;
    quint32 code = 0;
    int next = 0;
    for (int length = 1; length <= 16; ++length) {
        for (int k = 0; k < counts[length - 1]; ++k) {
            codes.emplace(values[next++], Code{code, length});
            ++code;
        }
        code <<= 1;
    }
    return codes;
}

// Every code of a table in code order, duplicates included.
inline std::vector<std::pair<int, Code>> AllCodes(const quint8* counts, const quint8* values)
{
    std::vector<std::pair<int, Code>> all;
    quint32 code = 0;
    int next = 0;
    for (int length = 1; length <= 16; ++length) {
        for (int k = 0; k < counts[length - 1]; ++k)
            all.push_back({values[next++], Code{code++, length}});
        code <<= 1;
    }
    return all;
}

// The JPEG-style difference coding: the bit length of |d| and the bits, d
// itself when positive, d + 2^length - 1 when negative.
inline int DifferenceLength(int d)
{
    int length = 0;
    for (int a = std::abs(d); a; a >>= 1)
        ++length;
    return length;
}
inline quint32 DifferenceBits(int d, int length)
{
    return quint32(d >= 0 ? d : d + (1 << length) - 1);
}

// Nikon Huffman rows through the tables' shift-free codes, with an identity
// curve in mind (the running values are the samples). Throws where a
// difference needs a length the table lacks.
class NikonEncoder
{
public:
    // counts/values of the first table and, for a split, of the second.
    NikonEncoder(std::map<int, Code> first, std::map<int, Code> second, quint32 splitRow,
                 const quint16* predictors)
        : m_first(std::move(first)), m_second(std::move(second)), m_splitRow(splitRow)
    {
        for (int i = 0; i < 4; ++i)
            m_vertical[i / 2][i % 2] = qint16(predictors[i]);
    }
    void EncodeRow(const std::vector<quint16>& row)
    {
        const bool switched = m_splitRow != 0 && m_row >= m_splitRow;
        const std::map<int, Code>& codes = switched ? m_second : m_first;
        ++m_row;
        qint16* vertical = m_vertical[m_row & 1];
        qint16 horizontal[2] = {0, 0};
        for (std::size_t x = 0; x < row.size(); ++x) {
            qint16& running = x < 2 ? vertical[x] : horizontal[x & 1];
            const int d = qint16(row[x] - running);
            const int length = DifferenceLength(d);
            const auto code = codes.find(length);
            if (code == codes.end()) throw std::runtime_error("no code of that length");
            bits.Put(code->second.bits, code->second.length);
            bits.Put(DifferenceBits(d, length), length);
            running = qint16(row[x]);
            if (x < 2) horizontal[x] = running;
        }
    }
    MsbBitWriter bits;

private:
    std::map<int, Code> m_first, m_second;
    quint32 m_splitRow;
    quint32 m_row = 0;
    qint16 m_vertical[2][2];
};

// Sony's difference code as read with inverted bits: 1 -> 11, 2 -> 10,
// 0 -> 011, 3 -> 010, 4 -> 001, k from 5 to 16 -> k - 2 zeros and a 1, 17 ->
// fifteen zeros.
inline QString SonyCode(int length)
{
    switch (length) {
    case 1:
        return "11";
    case 2:
        return "10";
    case 0:
        return "011";
    case 3:
        return "010";
    case 4:
        return "001";
    case 17:
        return QString(15, '0');
    default:
        return QString(length - 2, '0') + "1";
    }
}

// Differences of Sony's running sum.
inline void PutSonyDifference(MsbBitWriter& bits, int d)
{
    const int length = DifferenceLength(d);
    bits.Put(SonyCode(length).toLatin1().constData());
    bits.Put(DifferenceBits(d, length), length);
}

// One Sony 8-bit block: 11-bit maximum and minimum, 4-bit positions, then
// 7-bit offsets for the other positions.
inline void PutSony8BitBlock(LsbBitWriter& bits, int max, int min, int imax, int imin,
                             const std::vector<int>& offsets)
{
    bits.Put(quint32(max), 11);
    bits.Put(quint32(min), 11);
    bits.Put(quint32(imax), 4);
    bits.Put(quint32(imin), 4);
    for (int v : offsets)
        bits.Put(quint32(v), 7);
}

// The width of a magnitude's raw low part in Olympus data.
inline int OlympusLowWidth(int magnitude, int smallCount)
{
    const int t = smallCount < 3 ? 1 : 0;
    int width = 2 + 2 * t;
    while (((magnitude & 0xFFFF) >> (width + 2 * t)) != 0)
        ++width;
    return width;
}

inline int OlympusPredict(int w, int n, int nw)
{
    const bool between = (w < nw && nw < n) || (n < nw && nw < w);
    if (between) return (std::abs(w - nw) > 32 || std::abs(n - nw) > 32) ? w + n - nw : (w + n) >> 1;
    return std::abs(w - nw) > std::abs(n - nw) ? w : n;
}

// Olympus rows, keeping the decoder's two row buffers and adaptive state.
// Throws where a magnitude does not fit its escape.
class OlympusEncoder
{
public:
    explicit OlympusEncoder(std::size_t width) : m_above2(width), m_above1(width) {}
    void EncodeRow(const std::vector<quint16>& row)
    {
        int magnitude[2] = {0, 0}, average[2] = {0, 0}, small[2] = {0, 0};
        const std::size_t n = row.size();
        for (std::size_t x = 0; x < n; ++x) {
            const int c = x & 1;
            const int width = OlympusLowWidth(magnitude[c], small[c]);
            const int prediction =
                x < 2 ? m_above2[x] : OlympusPredict(row[x - 2], m_above2[x], m_above2[x - 2]);
            const int residual = (row[x] - prediction) & 0xFFFF;
            const int low = residual & 3;
            int diff = residual >> 2;
            if (diff >= 1 << 13) diff -= 1 << 14;
            const int target = diff - average[c];
            const bool negative = target < 0;
            const int m = negative ? ~target : target;
            bits.Put(quint32((negative ? 4 : 0) | low), 3);
            const int high = m >> width;
            if (high < 12) {
                bits.Put(1, high + 1);
            } else {
                if (high >= 1 << (15 - width)) throw std::runtime_error("magnitude too large");
                bits.Put(0, 12);
                bits.Put(quint32(high << 1), 16 - width);
            }
            bits.Put(quint32(m & ((1 << width) - 1)), width);
            magnitude[c] = m;
            average[c] = (diff * 3 + average[c]) >> 5;
            small[c] = m > 16 ? 0 : small[c] + 1;
            if (x >= 2) m_above2[x - 2] = row[x - 2];
        }
        m_above2[n - 2] = row[n - 2];
        m_above2[n - 1] = row[n - 1];
        std::swap(m_above2, m_above1);
    }
    MsbBitWriter bits;

private:
    std::vector<quint16> m_above2, m_above1;
};

// A Pentax maker-note code description: index i has lengths[i] bits; the code
// words are canonical in the order (length, index), so index order and code
// order differ when the lengths are not sorted.
struct PentaxDescription
{
    explicit PentaxDescription(const std::vector<int>& lengths)
    {
        const std::size_t k = lengths.size();
        std::vector<int> order(k);
        for (std::size_t i = 0; i < k; ++i)
            order[i] = int(i);
        std::stable_sort(order.begin(), order.end(), [&](int l, int r) { return lengths[l] < lengths[r]; });
        quint32 code = 0;
        int length = lengths[order[0]];
        for (int i : order) {
            code <<= (lengths[i] - length);
            length = lengths[i];
            codes[i] = Code{code++, length};
        }
        bytes.assign(14 + 3 * k, 0);
        bytes[1] = quint8((k - 12) & 15);
        for (std::size_t i = 0; i < k; ++i) {
            bytes[14 + 2 * i] = quint8(codes[int(i)].bits >> 8);
            bytes[15 + 2 * i] = quint8(codes[int(i)].bits);
            bytes[14 + 2 * k + i] = quint8(lengths[i]);
        }
    }
    std::vector<quint8> bytes;
    std::map<int, Code> codes;
};

// Pentax rows: differences from the vertical predictors (pair by row parity,
// first row the first pair) and from two columns left.
class PentaxEncoder
{
public:
    explicit PentaxEncoder(std::map<int, Code> codes) : m_codes(std::move(codes)) {}
    void EncodeRow(const std::vector<quint16>& row)
    {
        qint16* vertical = m_vertical[m_row++ & 1];
        qint16 horizontal[2] = {0, 0};
        for (std::size_t x = 0; x < row.size(); ++x) {
            qint16& running = x < 2 ? vertical[x] : horizontal[x & 1];
            const int d = qint16(row[x] - running);
            const int length = DifferenceLength(d);
            const auto code = m_codes.find(length);
            if (code == m_codes.end()) throw std::runtime_error("no code of that length");
            bits.Put(code->second.bits, code->second.length);
            bits.Put(DifferenceBits(d, length), length);
            running = qint16(row[x]);
            if (x < 2) horizontal[x] = running;
        }
    }
    MsbBitWriter bits;

private:
    std::map<int, Code> m_codes;
    quint32 m_row = 0;
    qint16 m_vertical[2][2] = {};
};

// Panasonic blocks: a 16 KiB buffer filled from its end downwards, each
// 16-byte group from the top bit of its last byte; stored in the file with
// its two parts swapped around the split offset.
class PanasonicWriter
{
public:
    explicit PanasonicWriter(int splitOffset) : m_split(splitOffset) {}
    void Put(quint32 value, int count)
    {
        if (m_position == 0) Flush();
        m_position = (m_position - count) & 0x1FFFF;
        // The decoder reads a 16-bit word at the group byte and the byte
        // physically after it.
        const int byte = (m_position >> 3) ^ 0x3FF0;
        for (int i = 0; i < count; ++i) {
            const int bit = (m_position & 7) + i;
            if ((value >> i) & 1) m_buffer[std::size_t(byte + bit / 8)] |= quint8(1 << (bit & 7));
        }
    }
    // One row of 12-bit samples (n a multiple of 14; neighbouring samples of a
    // colour within 127 of each other; first samples of a colour 16 or more),
    // coded with shift 0 throughout.
    void EncodeRow(const std::vector<quint16>& row)
    {
        int prediction[2] = {0, 0};
        for (std::size_t x = 0; x < row.size(); ++x) {
            const int i = int(x % 14), j = i & 1;
            if (i % 3 == 2) Put(0, 2);
            if (i < 2) {
                if (row[x] < 16 || row[x] > 4095) throw std::runtime_error("first sample out of range");
                Put(row[x] >> 4, 8);
                Put(row[x] & 15, 4);
            } else {
                const int v = row[x] - prediction[j] + 0x80;
                if (v < 1 || v > 255) throw std::runtime_error("step out of range");
                Put(quint32(v), 8);
            }
            prediction[j] = row[x];
        }
    }
    // The file's bytes: every finished block, and the one in progress.
    QByteArray Bytes()
    {
        Flush();
        return m_file;
    }

private:
    void Flush()
    {
        if (m_started) {
            m_file.append(reinterpret_cast<const char*>(m_buffer.data()) + m_split, 0x4000 - m_split);
            m_file.append(reinterpret_cast<const char*>(m_buffer.data()), m_split);
        }
        m_buffer.assign(0x4000 + 1, 0);
        m_started = true;
        m_position = 0;
    }
    int m_split;
    std::vector<quint8> m_buffer;
    int m_position = 0;
    bool m_started = false;
    QByteArray m_file;
};

// Samsung rows: each row from a fresh 32-bit word, the bits of each word from
// its most significant end, words stored in the given byte order.
class SamsungEncoder
{
public:
    explicit SamsungEncoder(bool bigEndian) : m_bigEndian(bigEndian) {}
    // Predicts from the previous block (dir 0) and sets all four lengths in
    // every block header to what the block needs.
    void EncodeRow(const std::vector<quint16>& row)
    {
        MsbBitWriter bits;
        const std::size_t n = row.size();
        for (std::size_t b = 0; b < n; b += 16) {
            int residual[16] = {};
            int widths[4] = {0, 0, 0, 0};
            for (int c = 0; c < 16; ++c) {
                const int prediction = b == 0 ? 128 : row[b - 2 + (c & 1)];
                residual[c] = b + std::size_t(c) < n ? qint16(row[b + std::size_t(c)] - prediction) : 0;
                int& w = widths[2 * (c & 1) + (c >> 3)];
                while (!FitsSigned(residual[c], w))
                    ++w;
            }
            bits.Put(0, 1);
            for (int k = 0; k < 4; ++k)
                bits.Put(3, 2);
            for (int w : widths) {
                if (w > 15) throw std::runtime_error("difference too large");
                bits.Put(quint32(w), 4);
            }
            for (int odd = 0; odd < 2; ++odd)
                for (int c = odd; c < 16; c += 2) {
                    const int w = widths[2 * odd + (c >> 3)];
                    bits.Put(quint32(residual[c]) & ((1u << w) - 1), w);
                }
        }
        bits.Align(32);
        AppendWords(bits.Bytes());
    }
    // Bits already laid out most significant first, padded to whole words.
    void AppendWords(const QByteArray& msbFirst)
    {
        for (int i = 0; i + 3 < msbFirst.size(); i += 4) {
            if (m_bigEndian) {
                m_bytes.append(msbFirst.mid(i, 4));
            } else {
                for (int k = 3; k >= 0; --k)
                    m_bytes.append(msbFirst[i + k]);
            }
        }
    }
    const QByteArray& Bytes() const { return m_bytes; }

    static bool FitsSigned(int value, int width)
    {
        return width == 0 ? value == 0 : value >= -(1 << (width - 1)) && value < (1 << (width - 1));
    }

private:
    bool m_bigEndian;
    QByteArray m_bytes;
};

// Bits written with JPEG's byte stuffing: a 0 byte after every 0xFF; the last
// byte is padded with 1 bits, as the standard pads before a marker.
class StuffedBitWriter
{
public:
    void Put(quint32 value, int count)
    {
        for (int i = count - 1; i >= 0; --i) {
            m_byte = quint8(m_byte << 1 | ((value >> i) & 1));
            if (++m_used == 8) Emit();
        }
    }
    QByteArray Finish()
    {
        while (m_used != 0)
            Put(1, 1);
        return m_bytes;
    }

private:
    void Emit()
    {
        m_bytes.append(char(m_byte));
        if (m_byte == 0xFF) m_bytes.append('\0');
        m_byte = 0;
        m_used = 0;
    }
    QByteArray m_bytes;
    quint8 m_byte = 0;
    int m_used = 0;
};

// A code table of the difference lengths 0 to 16 in JPEG's DHT form.
struct JpegTable
{
    quint8 counts[16];
    std::vector<quint8> values;
};

// Two valid tables with different codes for the same lengths, so that a
// stream decoded with the wrong one goes astray at once.
inline JpegTable LosslessTable(int which)
{
    JpegTable t{{0, 1, 5, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0}, {}};
    const quint8 first[17] = {2, 0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const quint8 second[17] = {5, 6, 4, 7, 3, 8, 2, 9, 1, 10, 0, 11, 12, 13, 14, 15, 16};
    t.values.assign(which == 0 ? first : second, (which == 0 ? first : second) + 17);
    return t;
}

inline void PutMarker(QByteArray& out, int marker, const QByteArray& payload)
{
    out.append(char(0xFF));
    out.append(char(marker & 0xFF));
    const int length = payload.size() + 2;
    out.append(char(length >> 8));
    out.append(char(length & 0xFF));
    out.append(payload);
}

inline QByteArray DhtPayload(const JpegTable& t, int id)
{
    QByteArray p;
    p.append(char(id));
    p.append(reinterpret_cast<const char*>(t.counts), 16);
    p.append(reinterpret_cast<const char*>(t.values.data()), int(t.values.size()));
    return p;
}

// A lossless JPEG stream (SOF3) written from the standard: Huffman-coded
// differences from predictor 1 in row 0, from the sample above in column 0
// (2^(P-1) for the first sample), and from the chosen predictor elsewhere;
// a difference of -32768 is length 16 without bits. Components 1 and up use
// the second table when there are two.
struct LosslessJpegFrame
{
    int width = 0; // samples per line per component
    int height = 0;
    int components = 1;
    int precision = 16;
    int predictor = 1;
    int tables = 1;
    // Lines of components x width interleaved samples.
    std::vector<quint16> samples;

    quint16 At(int y, int x, int c) const
    {
        return samples[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * std::size_t(components) +
                       std::size_t(c)];
    }

    QByteArray Encode() const
    {
        QByteArray out;
        out.append(char(0xFF));
        out.append(char(0xD8));
        for (int t = 0; t < tables; ++t)
            PutMarker(out, 0xC4, DhtPayload(LosslessTable(t), t));
        QByteArray sof;
        sof.append(char(precision));
        sof.append(char(height >> 8)).append(char(height & 0xFF));
        sof.append(char(width >> 8)).append(char(width & 0xFF));
        sof.append(char(components));
        for (int c = 0; c < components; ++c)
            sof.append(char(c + 1)).append(char(0x11)).append('\0');
        PutMarker(out, 0xC3, sof);
        QByteArray sos;
        sos.append(char(components));
        for (int c = 0; c < components; ++c)
            sos.append(char(c + 1)).append(char(tables > 1 && c > 0 ? 0x10 : 0x00));
        sos.append(char(predictor)).append('\0').append('\0');
        PutMarker(out, 0xDA, sos);
        std::vector<std::map<int, Code>> codes;
        for (int t = 0; t < tables; ++t) {
            const JpegTable table = LosslessTable(t);
            codes.push_back(CanonicalCodes(table.counts, table.values.data()));
        }
        StuffedBitWriter bits;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < components; ++c) {
                    const int d = qint16(quint16(At(y, x, c) - Prediction(y, x, c)));
                    const int length = d == -32768 ? 16 : DifferenceLength(d);
                    const Code code = codes[std::size_t(tables > 1 && c > 0 ? 1 : 0)].at(length);
                    bits.Put(code.bits, code.length);
                    if (length < 16) bits.Put(DifferenceBits(d, length), length);
                }
        out.append(bits.Finish());
        out.append(char(0xFF));
        out.append(char(0xD9));
        return out;
    }

    int Prediction(int y, int x, int c) const
    {
        if (y == 0 && x == 0) return 1 << (precision - 1);
        if (y == 0) return At(y, x - 1, c);
        if (x == 0) return At(y - 1, x, c);
        const int ra = At(y, x - 1, c), rb = At(y - 1, x, c), rc = At(y - 1, x - 1, c);
        switch (predictor) {
        case 1:
            return ra;
        case 2:
            return rb;
        case 3:
            return rc;
        case 4:
            return ra + rb - rc;
        case 5:
            return ra + ((rb - rc) >> 1);
        case 6:
            return rb + ((ra - rc) >> 1);
        default:
            return (ra + rb) / 2;
        }
    }
};

} // namespace RawTest
