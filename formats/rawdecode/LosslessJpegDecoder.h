// The lossless JPEG process shared by the DNG and Leaf row codecs: the markers
// up to the scan, the code tables' fill-up, and one image row decoded with the
// seven predictors.
#pragma once

#include "formats/rawdecode/HuffmanLookup.h"
#include "formats/rawdecode/MsbBitReader.h"

#include <boost/shared_ptr.hpp>

#include <QtGlobal>

#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {

class BaseReadWrite;
class HuffmanNode;

// Owns the bit reader, the frame's facts, the code trees (one per component
// slot after the fill-up; slots may share a tree), the running first-column
// predictors and a buffer of two rows (the current one and the one above).
// A header that failed, or a frame outside the limits below, leaves the
// decoder unusable until a header succeeds: Usable() is then false.
class LosslessJpegDecoder
{
public:
    // A Leaf decoder honours restart intervals (DRI) and re-synchronises on
    // the markers between them, and always takes a difference length of 16 as
    // -32768 without further bits. Otherwise `length16ReadsBits` decides
    // whether 16 bits follow that length (older DNG writers put them there).
    LosslessJpegDecoder(BaseReadWrite* stream, bool leaf, bool length16ReadsBits);
    ~LosslessJpegDecoder();

    // Parses the markers from the stream's position up to and including the
    // scan header, leaving the stream at the first coded byte; the stream's
    // byte order is as before on every way out. False when the stream does
    // not start with SOI, a marker is malformed, the data ends, or the frame
    // is outside the limits: no code table, more than six components with
    // the extra ones, no lines' width, a precision outside 2 to 16 after the
    // point transform, or (Leaf) a restart interval of 0.
    bool ReadHeader();

    // Decodes image row `row` (for restart points and the row slot) and
    // returns its components x width interleaved samples, valid until the
    // next call. Requires Usable(); the end of the data throws the stream's
    // FileFormatError.
    const quint16* ReadRow(int row);

    // Bits restart from a new byte and the code tables are dropped; the
    // decoder is unusable until the next header.
    void Reset();

    bool Usable() const { return m_usable; }
    int Components() const { return m_components; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int RowLength() const { return m_components * m_width; }
    int Precision() const { return m_precision; }
    int ExtraComponents() const { return m_extra; }
    int Predictor() const { return m_predictor; }
    int RestartInterval() const { return m_restartInterval; }
    // The tree of component slot c after the fill-up; null outside the slots.
    const HuffmanNode* Table(int c) const;

    JpegBitReader& Bits() { return m_bits; }

    static constexpr int MaxComponents = 6;

private:
    bool ParseMarkers();
    void FillUp();
    bool WithinLimits() const;
    void Resynchronise();

    BaseReadWrite* m_stream;
    JpegBitReader m_bits;
    const bool m_leaf;
    const bool m_length16ReadsBits;
    bool m_usable = false;
    int m_precision = 0;
    int m_extra = 0;
    int m_predictor = 0;
    int m_components = 0;
    int m_height = 0;
    int m_width = 0;
    int m_restartInterval = 1;
    // Wrapping: only their low 16 bits ever reach a sample.
    quint32 m_vertical[MaxComponents] = {};
    std::vector<boost::shared_ptr<HuffmanNode>> m_tables;
    // The short codes of m_tables[c], made with the fill-up.
    HuffmanLookup m_lookups[MaxComponents];
    std::vector<quint16> m_rows;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
