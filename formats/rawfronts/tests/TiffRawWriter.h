// Camera raw test files made in memory: a TIFF writer for the makers' files
// (IFD0, an EXIF directory with a maker note, SubIFDs and private
// directories, raw strips, a JPEG preview) in either byte order, and the
// Kodak KDC writer built on it.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

namespace RawTestFiles {

// One directory entry. Values are kept by kind and laid out in the file's
// byte order when the directory is written.
struct Entry
{
    uint16_t tag = 0;
    uint16_t type = 0;
    std::vector<uint32_t> numbers;                     // SHORT, LONG, IFD
    std::vector<std::pair<uint32_t, uint32_t>> ratios; // RATIONAL
    QByteArray bytes;                                  // BYTE, ASCII, UNDEFINED
    // The value field holds this offset as it stands, with the count given
    // (a maker note's block, written elsewhere).
    bool offsetField = false;
    uint32_t count = 0;
    uint32_t offset = 0;

    static Entry Short(uint16_t tag, std::vector<uint32_t> values);
    static Entry Long(uint16_t tag, std::vector<uint32_t> values);
    static Entry Rational(uint16_t tag, uint32_t numerator, uint32_t denominator);
    static Entry Ascii(uint16_t tag, const QByteArray& text); // a terminator is added
    static Entry Bytes(uint16_t tag, const QByteArray& bytes, uint16_t type = 1);
    static Entry Block(uint16_t tag, uint16_t type, uint32_t count, uint32_t offset);
};

// Builds a TIFF file front to back: blocks and child directories first, so
// their offsets are known when the directory that points to them is written;
// IFD0 last, its offset patched into the header.
class TiffRawWriter
{
public:
    explicit TiffRawWriter(bool bigEndian);

    bool BigEndian() const { return m_big; }
    // Appends bytes at an even offset and returns that offset.
    uint32_t Append(const QByteArray& block);
    // Writes a directory (entries sorted by tag, next-directory 0) with its
    // out-of-line values in the given byte order; an order mark ("II"/"MM")
    // is written before the count when asked (the Kodak maker note's form).
    uint32_t WriteIfd(std::vector<Entry> entries, bool bigEndian, bool orderMark = false);
    uint32_t WriteIfd(const std::vector<Entry>& entries) { return WriteIfd(entries, m_big); }
    // Writes IFD0 and returns the finished file.
    QByteArray Finish(const std::vector<Entry>& ifd0);

private:
    bool m_big;
    QByteArray m_out;
};

// 12-bit samples two in three bytes, high bits first; an odd count ends
// with a half group padded with zero bits.
QByteArray Pack12(const unsigned short* samples, std::size_t count);

// What a KDC test file holds. Defaults: a small R G / G B little-endian file
// with one strip, the private directory, a maker note and no preview.
struct KdcSpec
{
    int width = 8;
    int height = 6;
    std::vector<unsigned short> samples; // width x height, 12-bit; a ramp when empty
    bool bigEndian = false;
    QByteArray make = "EASTMAN KODAK COMPANY";
    QByteArray model = "KODAK TEST CAMERA";
    int orientation = 1;
    QByteArray cfa = QByteArray("\0\1\1\2", 4); // written as CFAPattern (33422)
    bool withPrivate = true;                     // KodakKDCPrivateIFD with size and levels
    std::vector<uint32_t> wbLevels = {512, 256, 384};
    int privateWidth = -1; // SensorWidth of the private directory; -1: width
    int privateHeight = -1;
    bool withRawSize = true; // ImageWidth and ImageLength in the raw SubIFD
    bool withMakerNote = true;
    bool makerNoteBigEndian = false; // an order mark precedes the maker note
    bool makerNoteOrderMark = false;
    bool withCameraInfo = false; // a 0xFF00 directory inside the maker note
    int rowsPerStrip = 0;        // 0: one strip
    bool imageOffset = false;    // the data located by ImageOffset, no StripOffsets
    bool decoySubIfd = false;    // a reduced-size SubIFD (NewSubfileType 1) after the raw one
    bool twoRawSubIfds = false;  // a second full-size SubIFD whose data is the first's, doubled
    QByteArray preview;          // JPEG bytes for IFD0's JPEGInterchangeFormat
    double exposureTime = 0.01;
    double fNumber = 4.0;
    uint32_t iso = 100;
    bool truncateData = false; // cut the file in the middle of the raw data
};

QByteArray MakeKdc(const KdcSpec& spec);
// A JPEG of a QImage, at the given quality.
QByteArray MakeJpeg(const QImage& image, int quality = 90);

} // namespace RawTestFiles
