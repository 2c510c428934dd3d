// Fujifilm RAF and Leaf MOS test files made in memory: the RAF container
// (header offsets, an embedded JPEG with EXIF, the record directory, raw
// TIFF blocks, plain and 12-bit packed frames for the Bayer, 45-degree,
// two-frame and 6 x 6 layouts) and the MOS file (a Leaf packet maker note
// with camera and image profiles, an XMP packet, plain or lossless-JPEG
// data, a JPEG preview packet).
#pragma once

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <utility>
#include <vector>

namespace RawTestFiles {

// The 6 x 6 pattern the writers use, row by row (0 red, 1 green, 2 blue).
extern const char kSixBySixPattern[36];

// What a RAF test file holds. Defaults: a small Bayer frame of plain 16-bit
// samples behind a raw TIFF block, R G / G B, no margins.
struct RafSpec
{
    enum class Layout
    {
        Bayer,
        Rotated,  // 45-degree sensor, one stored line per row
        Paired,   // 45-degree sensor, two stored lines per row
        TwoFrame, // two frames filling alternate columns
        SixBySix,
    };
    enum class Coding
    {
        Plain16,     // 16-bit samples
        Packed12,    // Packed 1: 12-bit fields from the high end of 32-bit words
        Packed12Low, // Packed 0: from the low end
        RowPairs,    // each stored line as two 16-bit rows that add up to it,
                     // marked by a second header (paired rows only)
    };
    Layout layout = Layout::Bayer;
    Coding coding = Coding::Plain16;
    // One stored frame (and the second for TwoFrame), rawWidth x rawHeight.
    int rawWidth = 24;
    int rawHeight = 16;
    std::vector<unsigned short> samples; // a ramp when empty
    std::vector<unsigned short> second;  // the ramp plus 1000 when empty
    // The visible size as the RawImageSize record states it (the record's
    // own units: paired rows halve the height and double the width); -1 for
    // the raw size. With sizeRecord2, the size goes into RawImageSize2.
    int width = -1;
    int height = -1;
    bool sizeRecord = true;
    bool sizeRecord2 = false;
    bool rawBlock = true;   // the raw TIFF block in front of each frame
    bool bigEndian = false; // the EXIF's order; without a raw block, the samples' too
    int headerSize = 160;   // where the embedded JPEG starts (jpegOffset)
    QByteArray make = "FUJIFILM";
    QByteArray model = "X-TEST";
    int orientation = 1;
    // CFAPattern codes in reading order (stored reversed); none when empty.
    // SixBySix gets kSixBySixPattern unless one is given.
    QByteArray cfa;
    std::vector<uint32_t> wbGrgb = {302, 604, 302, 453}; // none when empty
    std::vector<uint32_t> blackLevel;                    // raw block's BlackLevel, none when empty
    int directoryCount = -1;                             // -1: the records' count
    QImage preview;                                      // the embedded JPEG; 64 x 48 grey when null
    QImage thumbnail;                                    // the EXIF thumbnail of IFD1, none when null
    int truncateAt = 0;                                  // cut the file at this many bytes (0: whole)
    // Records after the writer's own, each a tag and its data (the length is
    // the data's size).
    std::vector<std::pair<uint16_t, QByteArray>> moreRecords;
    // Entries 34310 in the first raw TIFF block's IFD0, each naming the
    // record directory as 5 bytes of UNDEFINED; with any, the directory lies
    // in that block after its frame. The directory is read in the block's
    // byte order there: a big-endian block reads the header's records.
    int noteNamings = 0;
    bool rawBlockBig = false; // the raw TIFF block's byte order
};
QByteArray MakeRaf(const RafSpec& spec);
// The default file whose record directory ends in layoutRecords FujiLayout
// records of layoutBytes bytes and a ColorTemperature record 0x1450, named
// by the header and by `namings` entries 34310 of the big-endian raw block.
RafSpec RafLayoutNamed(int namings, int layoutBytes, int layoutRecords = 1);
// The FujiLayout byte of a layout.
uint8_t RafLayoutByte(RafSpec::Layout layout);

// What a MOS test file holds. Defaults: 16-bit plain samples, R G / G B, a
// camera profile without rotation.
struct MosSpec
{
    int width = 16;
    int height = 12;
    std::vector<unsigned short> samples; // a ramp when empty
    bool bigEndian = true;
    bool losslessJpeg = false; // Leaf lossless JPEG, a restart every line
    QByteArray mosaic;         // mosaic_pattern lines, none when empty
    QByteArray rawRotation;    // raw_data_rotation, none when empty
    QByteArray angle;          // rotation_angle, none when empty
    QByteArray neutrals;       // neutrals lines, none when empty
    QByteArray tones;          // tones lines, none when empty
    uint32_t rowsData = 0;
    QImage preview; // JPEG_preview_data, none when null
    QByteArray xmp; // the XMP packet, a few EXIF values when empty
    // Packets right after "Rows_data", at offset 56 of the maker note.
    QByteArray morePackets;
    // EXIF MakerNote entries, each naming the bytes at an offset into the
    // maker note with a count (0: to the note's end); no EXIF directory when
    // empty.
    std::vector<std::pair<uint32_t, uint32_t>> exifNotes;
};
QByteArray MakeMos(const MosSpec& spec);
// The default file with a packet "Lines_info" of lineBytes bytes of "1\n"
// lines after "Rows_data", which its EXIF directory names `namings` times,
// each with a count of one byte.
MosSpec MosLinesNamed(int namings, int lineBytes);
// A packet record in the file's byte order: magic, a word, the 40-byte name,
// the size and the data.
QByteArray MosPacket(const QByteArray& name, const QByteArray& data, bool big);

// Packets of a maker note (MosSpec::morePackets) that name the same bytes
// again: units of 104 bytes, each a packet whose 52-byte list holds only the
// header of a packet declaring every byte to the end of these packets, so
// that its list holds all later units; then a packet "Unit_lines" of
// lineBytes bytes of "1\n" lines. Read as declared, every unit reads all
// the units after it twice: inside it, and as its list's next siblings.
QByteArray OverlappingMosPackets(int units, int lineBytes, bool big);

// Row-major samples from a photograph's channel under a filter pattern:
// pattern(y, x) gives the colour (0 red, 1 green, 2 blue) of each site.
template <class Pattern> std::vector<unsigned short> MosaicOf(const QImage& photo, int bits, Pattern pattern)
{
    std::vector<unsigned short> s(std::size_t(photo.width()) * std::size_t(photo.height()));
    const int shift = 16 - bits;
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x) {
            const QRgb p = photo.pixel(x, y);
            const int c = pattern(y, x);
            const int v = c == 0 ? qRed(p) : c == 1 ? qGreen(p) : qBlue(p);
            s[std::size_t(y) * std::size_t(photo.width()) + std::size_t(x)] =
                (unsigned short)((v * 257) >> shift);
        }
    return s;
}

} // namespace RawTestFiles
