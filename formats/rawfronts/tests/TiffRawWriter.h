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
    // is written before the count when asked (the Kodak maker note's form);
    // next is the offset of the following directory of a chain.
    uint32_t WriteIfd(std::vector<Entry> entries, bool bigEndian, bool orderMark = false, uint32_t next = 0);
    uint32_t WriteIfd(const std::vector<Entry>& entries) { return WriteIfd(entries, m_big); }
    // Writes IFD0 (followed by the directory at next) and returns the file.
    QByteArray Finish(const std::vector<Entry>& ifd0, uint32_t next = 0);
    // Overwrites bytes 8 to 11 of the header (CR2's "CR" and version).
    void SetHeaderMark(const QByteArray& mark);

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
    bool withPrivate = true;                    // KodakKDCPrivateIFD with size and levels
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

// What a CR2 test file holds: a TIFF with "CR", 2, 0 at byte 8; IFD0 with the
// camera, a JPEG preview; IFD1 with a thumbnail; IFD2; IFD3 with the raw data
// as a lossless-JPEG frame in slices; EXIF with Canon's maker note. Defaults:
// a small Bayer frame of 14 bits in two components and one slice.
struct Cr2Spec
{
    bool bigEndian = false;
    QByteArray model = "Canon EOS TEST";
    int orientation = 1;
    uint32_t modelId = 0x80000218;
    // The raw frame, row-major; a ramp when empty.
    int sensorWidth = 24;
    int sensorHeight = 16;
    std::vector<unsigned short> samples;
    int precision = 14;
    int components = 2; // 2 or 4 for Bayer frames
    // Reduced-size raws: groups of 4 (two lumas) or 6 (four lumas) samples,
    // luma first then Cb and Cr; samples then holds the decoded rows.
    int srawGroup = 0;
    // RawImageSegmentation (count, width, last); count 0: one slice, no tag.
    std::vector<uint32_t> slices;
    // SensorInfo borders: left, top, right, bottom; black mask the same.
    std::vector<int> borders = {0, 0, -1, -1}; // -1: the last column or row
    std::vector<int> blackMask = {0, 0, 0, 0};
    bool withSensorInfo = true;
    bool withMakerNote = true;
    bool withRawIfd = true;
    std::vector<unsigned short> colorBalance; // 0x4001 as SHORT values
    QByteArray colorBalanceBytes;             // 0x4001 as one byte string
    QByteArray cameraWhiteBalance;            // 0x0029
    int whiteBalanceSetting = -1;             // ShotInfo value 7; -1: no ShotInfo
    QByteArray cameraInfo;                    // 0x000D
    QByteArray firmware;                      // 0x0007
    int lensType = -1;                        // CameraSettings value 22
    // Raw maker-note entries appended after the others.
    std::vector<Entry> extraNoteEntries;
    QByteArray preview;   // JPEG of IFD0
    QByteArray thumbnail; // JPEG of IFD1
    int rawCompression = 6;
    // Cut the file this many bytes into the raw data (0: whole).
    int truncateRawAt = 0;
};

// The encoded frame alone; the whole file, with where the raw data and the
// maker note start.
QByteArray MakeCr2RawFrame(const Cr2Spec& spec);
QByteArray MakeCr2(const Cr2Spec& spec, uint32_t* rawOffset = nullptr, uint32_t* noteOffset = nullptr);
// A JPEG of a QImage, at the given quality.
QByteArray MakeJpeg(const QImage& image, int quality = 90);

} // namespace RawTestFiles
