// Panasonic RW2 and Samsung SRW test files made in memory on the TIFF raw
// writer: the makers' own directories and maker notes, raw data in each of
// their codings (the compressed ones through the test encoders of the
// decoders' formats) and embedded JPEG previews.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace RawTestFiles {

// Raw samples of a test file: width x height, row by row.
std::vector<unsigned short> RampSamples(int width, int height, int bits);

// What an RW2 test file holds. Defaults: a small unpacked 12-bit
// little-endian file, G R / B G, no preview.
struct Rw2Spec
{
    enum class Coding
    {
        Unpacked,       // 16-bit words, samples in the high bits (Compression 34316 alone)
        Packed,         // CompressionParam 2: 12-bit, low byte first, a filler per 15 bytes
        Compressed,     // CompressionParam 3: Panasonic blocks, split 0
        Compressed8200, // CompressionParam 4: Panasonic blocks, split 8200
    };
    int width = 28; // the compressed codings need a multiple of 14
    int height = 10;
    std::vector<unsigned short> samples; // width x height; RampSamples when empty
    bool bigEndian = false;
    Coding coding = Coding::Unpacked;
    QByteArray make = "Panasonic";
    QByteArray model = "DMC-TEST";
    int orientation = 1;
    int leftBorder = 0;  // SensorLeftBorder, -1 for none
    int topBorder = 0;   // SensorTopBorder, -1 for none
    int imageWidth = -1; // ImageWidth; -1: what the borders leave
    int imageHeight = -1;
    int filters = 2;                             // -1 for none
    int bits = 12;                               // BitsPerSample, -1 for none
    std::vector<int> blackLevels = {16, 16, 16}; // red, green, blue tag values; -1 leaves one out
    std::vector<uint32_t> wbLevels = {512, 256, 384};
    bool compressionTags = true;    // Compression and CompressionParam as the coding says
    bool stripOffsetsUnset = false; // StripOffsets 0xFFFFFFFF, the data found by RawDataOffset
    QByteArray jpgFromRaw;          // bytes of IFD0's JpgFromRaw, none when empty
    bool truncateData = false;      // cut the file in the middle of the raw data
};
QByteArray MakeRw2(const Rw2Spec& spec);

// What an SRW test file holds. Defaults: a small little-endian file of plain
// 16-bit samples (Compression 32769), pattern G R / B G from CFAPattern.
struct SrwSpec
{
    int width = 20;
    int height = 12;
    std::vector<unsigned short> samples; // width x height raw samples; RampSamples when empty
    bool bigEndian = false;
    int compression = 32769; // 32770, 32771, or 32772 (always with the per-line table)
    QByteArray make = "SAMSUNG";
    QByteArray model = "SAMSUNG TEST";
    int orientation = 1;
    QByteArray cfa = QByteArray("\1\0\2\1", 4);                // null for none
    std::vector<uint32_t> wbLevels = {2048, 1024, 1024, 1536}; // WB_RGGBLevelsUncorrected, none when empty
    std::vector<uint32_t> wbBlack;                             // WB_RGGBLevelsBlack, none when empty
    int lensType = -1;
    bool withRawSubIfd = true;
    QByteArray smallPreview;      // JPEG of IFD0/SubIFD0
    QByteArray largePreview;      // JPEG of IFD1/SubIFD2
    bool tableOffTheFile = false; // the per-line table's offset points near the end
    bool truncateData = false;
};
QByteArray MakeSrw(const SrwSpec& spec);

// The stored lines of Samsung's compressed pairs: raw rows y and y + 1 (y
// even) interleaved so that the reader's pair mapping gives them back.
std::vector<std::vector<unsigned short>> SamsungStoredLines(const std::vector<unsigned short>& samples,
                                                            int width, int height);

} // namespace RawTestFiles
