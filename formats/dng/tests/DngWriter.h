// DNG test files made in memory: a TIFF directory writer with every field
// type the DNG tags use, a small lossless JPEG encoder (predictor 1, one code
// table), opcode-list bytes, and a DNG writer that puts the DNG tags and a
// small preview in IFD0 and the raw image in a sub-IFD (or the other way
// round), stripped or tiled, uncompressed, PackBits or lossless JPEG.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace DngTestFiles {

// One directory entry; numbers are laid out by the type, bytes as they stand.
struct Tag
{
    uint16_t id = 0;
    uint16_t type = 0;
    std::vector<double> numbers;
    QByteArray bytes;

    static Tag Short(uint16_t id, std::vector<double> values);
    static Tag Long(uint16_t id, std::vector<double> values);
    static Tag Rational(uint16_t id, std::vector<double> values);
    static Tag SRational(uint16_t id, std::vector<double> values);
    static Tag Double(uint16_t id, std::vector<double> values);
    static Tag Ascii(uint16_t id, const QByteArray& text);
    static Tag Bytes(uint16_t id, const QByteArray& bytes, uint16_t type = 1);
};

// Builds a TIFF file front to back: data blocks and child directories first,
// IFD0 last with its offset patched into the header.
class TiffWriter
{
public:
    explicit TiffWriter(bool bigEndian);
    uint32_t Append(const QByteArray& block);
    uint32_t WriteIfd(std::vector<Tag> tags);
    QByteArray Finish(std::vector<Tag> ifd0);
    bool BigEndian() const { return m_big; }

private:
    bool m_big;
    QByteArray m_out;
};

// Lossless JPEG of height rows of width x components interleaved samples,
// predictor 1, precision bits.
QByteArray EncodeLosslessJpeg(const std::vector<uint16_t>& samples, int width, int height, int components,
                              int bits);
// PackBits of bytes, literal runs only where no repeat pays.
QByteArray EncodePackBits(const QByteArray& bytes);

// One MapPolynomial opcode's bytes and a whole list of opcodes.
struct OpcodeSpec
{
    uint32_t id = 8;
    uint32_t version = 0x01030000;
    uint32_t flags = 0;
    QByteArray parameters; // used as they stand when id is not 8
    // MapPolynomial
    uint32_t top = 0, left = 0, bottom = 0, right = 0;
    uint32_t plane = 0, planes = 1, rowPitch = 1, colPitch = 1;
    std::vector<double> coefficients{0.0, 1.0};
};
QByteArray OpcodeListBytes(const std::vector<OpcodeSpec>& opcodes, int cutBytes = 0);

// What a DNG test file holds. Defaults: an 8 x 6 RGGB little-endian file,
// 16-bit samples in one uncompressed strip, identity colour matrix.
struct DngSpec
{
    int width = 8;
    int height = 6;
    int spp = 1;
    int bits = 16;                 // 8, 10, 12 or 16 (14-bit values in 16); others packed
    bool packed14 = false;         // 14-bit samples packed, BitsPerSample 14
    std::vector<uint16_t> samples; // width x height x spp; a ramp when empty
    bool bigEndian = false;
    int compression = 1;  // 1, 32773 (PackBits) or 7 (lossless JPEG); others written as given
    int rowsPerStrip = 0; // 0: one strip
    int tileWidth = 0;    // both set: tiled
    int tileLength = 0;
    QByteArray cfa = QByteArray("\0\1\1\2", 4);
    int cfaRows = 2;
    int cfaCols = 2;
    int cfaLayout = 0;                                 // 0: no CFALayout tag
    bool linear = false;                               // PhotometricInterpretation LinearRaw, no CFA tags
    QByteArray dngVersion = QByteArray("\1\4\0\0", 4); // empty: no tag
    std::vector<double> colorMatrix1{1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0};
    std::vector<double> asShotNeutral{1.0, 1.0, 1.0};
    int whiteLevel = -1; // -1: no tag
    std::vector<Tag> ifd0Extra;
    std::vector<Tag> rawExtra;
    bool rawInIfd0 = false; // the raw image in IFD0, the preview in its first sub-IFD
    // Further sub-IFDs listed before and after the raw one (with the raw
    // image in IFD0, after the preview).
    std::vector<std::vector<Tag>> subIfdsBefore;
    std::vector<std::vector<Tag>> subIfdsAfter;
    int cutAtEnd = 0; // bytes cut from the end of the raw data (the file ends there)
    // The stored strips or tiles as given, in place of the samples encoded:
    // lossy JPEG streams (compression 34892), which the writer does not make.
    std::vector<QByteArray> segments;
    // The first of segments stored once and named by every strip or tile of
    // the layout, as a crafted file names one stream thousands of times.
    bool oneSegmentForAll = false;
    // The uncompressed RGB preview in IFD0, one colour throughout.
    int previewWidth = 4;
    int previewHeight = 3;
    uint8_t previewColour[3] = {0x80, 0x80, 0x80};
};

// The stored sample stream of one strip row or tile, before compression.
std::vector<uint16_t> RampSamples(const DngSpec& spec);
QByteArray MakeDng(const DngSpec& spec);

} // namespace DngTestFiles
