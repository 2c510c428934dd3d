// The CR2 reader on files made by the test writer: the probe, the maker note,
// the metadata read back from it, the lossless-JPEG decoding of Bayer and
// reduced-size frames, the lens and matrix tables, the load pipeline and
// damaged files.
#include "formats/rawfronts/tests/OpenedStruct.h"
#include "formats/rawfronts/tests/TiffRawWriter.h"

#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "document/metadata/MetaData.h"
#include "document/metadata/MetaDataSection.h"
#include "formats/core/FileSaveOptionsBase.h"
#include "formats/rawfronts/Cr2FileStruct.h"
#include "formats/rawfronts/FileFormatCr2.h"
#include "formats/stream/FileFormatError.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/core/ProgressData.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>

using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;
using namespace Qorva::DataStorage;
using namespace RawTestFiles;

namespace {

// Checks the CR2 reader from the inside out: single steps on an opened file structure first, then
// whole loads through the format class. A spec is altered by a lambda, the writer turns it into
// bytes, and the structure is read from them. Decoding tests follow a fixed order: read the
// metadata, set the codec, then read the image, because the later steps use sizes, crop and
// pattern found by the first. Pixels are compared as interleaved 16-bit RGB. Expected values are
// worked out from the spec, not taken from stored pictures.
struct Opened : OpenedStruct<Cr2FileStruct>
{
    using OpenedStruct::OpenedStruct;
    PContainerNode Note() const { return root.FindContainer("TMP/MakerNote"); }
};

// Starts from the writer's defaults and lets the caller change single fields. An empty function
// leaves the defaults as they are, which is why change is tested before the call.
Cr2Spec spec(const std::function<void(Cr2Spec&)>& change = {})
{
    Cr2Spec s;
    if (change) change(s);
    return s;
}

// Copies the whole plane into a tightly packed array: pixel x, y starts at (y * width + x) * 3,
// and a row takes 6 bytes per pixel.
std::vector<unsigned short> rgbOf(const PixelPlane& plane)
{
    std::vector<unsigned short> v(std::size_t(plane.width()) * plane.height() * 3);
    const PixelFormat format(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeUInt16);
    getData(plane, plane.bounds(), v.data(), unsigned(plane.width() * 6), format);
    return v;
}

// Writes the words least significant byte first whatever the host's byte order: 258, which is
// 0x0102, becomes the bytes 02 01 00 00.
QByteArray le32(const std::vector<unsigned>& words)
{
    QByteArray b;
    for (unsigned w : words)
        for (int i = 0; i < 4; ++i)
            b.append(char((w >> (8 * i)) & 0xFF));
    return b;
}

// ---------------------------------------------------------------- probe

TEST(Cr2Probe, OnlyLittleEndianTiffMarkedCrTwo)
{
    TiffRawWriter plain(false);
    // Only the two byte-order letters change, so the rest of the header still looks like a CR2 and
    // the refusal has to come from the byte order.
    QByteArray bigCr2 = MakeCr2(spec());
    bigCr2[0] = 'M';
    bigCr2[1] = 'M';
    const struct
    {
        const char* name;
        QByteArray bytes;
        bool accepted;
    } cases[] = {
        {"CR2", MakeCr2(spec()), true},
        {"plain little-endian TIFF", plain.Finish({Entry::Short(256, {8})}), false},
        {"big-endian CR2-like", bigCr2, false},
        {"CR version 3", MakeCr2(spec()).replace(10, 1, "\x03"), false},
        {"short file", QByteArray("II*\0CR", 6), false},
    };
    FileFormatCr2 cr2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One reader serves the whole table, so the message is cleared first. Otherwise the text
        // of a refused case could still be there when an accepted one expects it to be empty.
        cr2.SetLastError(QString());
        QByteArray bytes = c.bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        EXPECT_EQ(cr2.CanLoadFile(&buffer), c.accepted);
        EXPECT_EQ(cr2.LastError(), c.accepted ? QString() : FileFormatBase::BadFileFormatText());
    }
}

// The probe opens a closed device itself, for reading only, and leaves it open. A missing file
// gives the text for a device that cannot be opened instead of the one for a wrong format, and a
// null device is refused without a crash.
TEST(Cr2Probe, ClosedDeviceIsOpenedAndOneThatCannotBeGivesCanNotOpenFile)
{
    FileFormatCr2 cr2;
    QByteArray bytes = MakeCr2(spec());
    QBuffer closed(&bytes);
    EXPECT_TRUE(cr2.CanLoadFile(&closed));
    EXPECT_TRUE(closed.isOpen());
    EXPECT_TRUE(closed.openMode() & QIODevice::ReadOnly);
    EXPECT_FALSE(closed.openMode() & QIODevice::WriteOnly);

    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    QFile missing(empty.filePath("no-such-file.cr2"));
    EXPECT_FALSE(cr2.CanLoadFile(&missing));
    EXPECT_EQ(cr2.LastError(), RawFormatFront::CanNotOpenFileText());
    EXPECT_FALSE(cr2.CanLoadFile(nullptr));
}

// ----------------------------------------------------------- maker note

TEST(Cr2MakerNote, NamesSplitRecordsAndKeepsTheLaterColorBalance)
{
    // The note carries a three-value entry 0x00A9 beside the 120 values of the colour balance, and
    // the white balance record is one byte longer than two words.
    Opened o(MakeCr2(spec([](Cr2Spec& s) {
        s.lensType = 132;
        s.whiteBalanceSetting = 5;
        s.colorBalance.assign(120, 7);
        s.cameraWhiteBalance = le32({1, 2}) + QByteArray(1, '\x09'); // 9 bytes
        s.extraNoteEntries = {Entry::Short(17, {1}), Entry::Short(0x00A9, {1, 2, 3})};
    })));
    ASSERT_TRUE(o.Read());
    const PContainerNode note = o.Note();
    EXPECT_FALSE(note.GetDataNode("Unknown (17)").isEmpty());
    // These three records are split into containers of named values, so no plain node of the same
    // name may remain beside them.
    for (const char* split : {"CameraSettings", "ShotInfo", "SensorInfo"})
        EXPECT_TRUE(note.GetDataNode(split).isEmpty()) << split << " lives in its container";
    EXPECT_EQ(note.GetSubContainer("CameraSettings").GetDataNode("LensType").GetValue(0).toUInt(), 132u);
    EXPECT_EQ(note.GetSubContainer("ShotInfo").GetDataNode("WhiteBalance").GetValue(0).toUInt(), 5u);
    EXPECT_EQ(note.GetSubContainer("SensorInfo").GetDataNode("SensorWidth").GetValue(0).toUInt(), 24u);
    const PDataNode balance = note.GetDataNode("ColorBalance");
    // The id shows which entry filled the node: the one with 120 values under 0x4001, not the
    // three values under 0x00A9.
    EXPECT_EQ(balance.GetAttribute("Id").toInt(), 0x4001);
    EXPECT_EQ(balance->values.size(), 120);
    const PDataNode camera = note.GetDataNode("CameraWhiteBalance");
    // Nine bytes hold two whole 32-bit words; the ninth byte is dropped.
    EXPECT_EQ(camera.GetAttribute("Length").toInt(), 2);
    EXPECT_EQ(camera.GetValue(1).toUInt(), 2u);
    // Lens type 132 from the camera settings has been looked up in the lens table: shortest and
    // longest focal length, then the two apertures.
    EXPECT_EQ(o.file->lensInfo, (QList<float>{1200.0f, 1200.0f, 5.6f, 5.6f}));
}

// A balance stored as bytes is paired into 16-bit values, and an odd last byte is dropped: 7 bytes
// give 3 values. The first pair, 01 02, must read as 0x0102 in a big-endian file and as 0x0201 in
// a little-endian one. The node then reports type 3 and the number of values, not of bytes.
TEST(Cr2MakerNote, ColorBalanceStringIsReadInTheFilesByteOrder)
{
    for (const bool big : {false, true}) {
        for (const int length : {10, 7}) {
            SCOPED_TRACE(std::to_string(length) + (big ? " MM" : " II"));
            QByteArray bytes;
            for (int i = 0; i < length; ++i)
                bytes.append(char(i + 1));
            Opened o(MakeCr2(spec([&](Cr2Spec& s) {
                s.bigEndian = big;
                s.colorBalanceBytes = bytes;
            })));
            o.Read();
            const PDataNode balance = o.Note().GetDataNode("ColorBalance");
            ASSERT_EQ(balance->values.size(), length / 2);
            EXPECT_EQ(balance.GetAttribute("Length").toInt(), length / 2);
            EXPECT_EQ(balance.GetAttribute("Type").toInt(), 3);
            EXPECT_EQ(balance.GetValue(0).toInt(), big ? 0x0102 : 0x0201);
        }
    }
}

// One model and firmware combination with the place of the orientation byte. expectNode separates
// a record that yields no node from one that yields a node with value 0.
struct OrientationCase
{
    const char* name;
    uint32_t model;
    QByteArray firmware; // null: no firmware entry
    int offset;          // where the test puts the byte; -1 nowhere
    bool expectNode;
    unsigned expected;
};

TEST(Cr2MakerNote, CameraOrientationByModelAndFirmware)
{
    // Model 0x80000250 keeps the byte at 49 with firmware 3.7.5 but at 53 with 2.0.3. A firmware
    // text without a number counts as old, while a missing firmware entry gives no node at all.
    const OrientationCase cases[] = {
        {"0x80000218 at 49", 0x80000218, QByteArray(), 49, true, 2},
        {"0x80000250 new firmware", 0x80000250, "Firmware Version 3.7.5", 49, true, 2},
        {"0x80000250 old firmware", 0x80000250, "Firmware Version 2.0.3", 53, true, 2},
        {"0x80000250 ends in a blank", 0x80000250, "Firmware Version ", 53, true, 2},
        {"0x80000250 without firmware", 0x80000250, QByteArray(), 49, false, 0},
        {"model outside the table", 0x80000999, QByteArray(), 49, false, 0},
        {"record too short", 0x80000302, QByteArray(), -1, true, 0},
    };
    for (const OrientationCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The record is zero apart from the one byte, so a read at the wrong offset gives 0
        // instead of the expected 2.
        QByteArray info(100, '\0');
        if (c.offset >= 0) info[c.offset] = char(c.expected);
        Opened o(MakeCr2(spec([&](Cr2Spec& s) {
            s.modelId = c.model;
            s.cameraInfo = info;
            s.firmware = c.firmware;
        })));
        o.Read();
        const PContainerNode camera = o.Note().GetSubContainer("CameraInfo");
        const PDataNode node = camera.GetDataNode("CameraOrientation");
        EXPECT_EQ(!node.isEmpty(), c.expectNode);
        if (c.expectNode) {
            EXPECT_EQ(node.GetValue(0).toUInt(), c.expected);
        }
    }
    // A byte 0xFF is a signed -1 widened.
    QByteArray info(60, '\0');
    // The default model, 0x80000218, reads offset 49. Widened with its sign, the byte becomes
    // 4294967295 as an unsigned value; without the sign it would be 255.
    info[49] = char(0xFF);
    Opened o(MakeCr2(spec([&](Cr2Spec& s) { s.cameraInfo = info; })));
    o.Read();
    EXPECT_EQ(o.Note().GetSubContainer("CameraInfo").GetDataNode("CameraOrientation").GetValue(0).toUInt(),
              4294967295u);
    // No model id: no CameraInfo at all.
    Opened none(MakeCr2(spec([&](Cr2Spec& s) {
        s.modelId = 0;
        s.cameraInfo = info;
    })));
    none.Read();
    EXPECT_FALSE(none.Note().GetSubContainer("CameraInfo"));
}

// Calls the note reader directly on a container of its own, to see what a damaged or empty note
// leaves behind. The caller's stream position has to survive in both cases, since the note is read
// in the middle of other work.
TEST(Cr2MakerNote, EmptyOrDamagedNoteKeepsWhatWasReadAndTheStreamPosition)
{
    // The third of five entries has type 14: the first two stay.
    QByteArray info(60, '\0');
    uint32_t offset = 0;
    const QByteArray bytes =
        MakeCr2(spec([&](Cr2Spec& s) {
                    // Without the sensor record the note has exactly the five entries the case
                    // counts on: 0x000D, 0x000E, the damaged 0x000F, the model id and 0x0012.
                    s.withSensorInfo = false;
                    s.cameraInfo = info; // 0x000D, first
                    s.modelId = 0x80000218;
                    s.extraNoteEntries = {Entry::Short(0x000E, {5}), Entry::Bytes(0x000F, "xxxxxxxx", 14),
                                          Entry::Short(0x0012, {2})};
                }),
                nullptr, &offset);
    Opened o(bytes);
    PContainerNode fresh;
    // An odd position that the note reader would not reach by itself, so finding 7 again means it
    // was restored.
    o.file->Seek(7);
    o.file->ReadMakerNote(fresh, offset, 0);
    EXPECT_EQ(o.file->Position(), 7);
    const PContainerNode makerNote = fresh.FindContainer("TMP/MakerNote");
    // FileLength is the second entry and stays. The model id comes after the damaged entry and is
    // never reached, and without it the camera record, though already read, cannot be split into
    // its container.
    EXPECT_FALSE(makerNote.GetDataNode("FileLength").isEmpty());
    EXPECT_TRUE(makerNote.GetDataNode("ModelID").isEmpty());
    EXPECT_FALSE(makerNote.GetSubContainer("CameraInfo"));

    // A count of 0 adds nothing, not even "TMP".
    uint32_t at = 0;
    // With neither sensor record nor model id the writer has no entry left to put into the note.
    Opened empty(MakeCr2(spec([](Cr2Spec& s) {
                             s.withSensorInfo = false;
                             s.modelId = 0;
                         }),
                         nullptr, &at));
    PContainerNode untouched;
    empty.file->Seek(3);
    empty.file->ReadMakerNote(untouched, at, 0);
    EXPECT_FALSE(untouched);
    EXPECT_EQ(empty.file->Position(), 3);
}

// ------------------------------------------------------------- metadata

TEST(Cr2MetaData, ColorBalanceLayoutsAndCameraWhiteBalance)
{
    std::vector<unsigned short> v582(582, 0);
    // In the layout of 582 values, positions 25 to 28 hold red, green, green and blue, and 29 the
    // colour temperature. The neutral is green over the colour: 1024 / 2000 = 0.512 for red and
    // 1024 / 1500, about 0.683, for blue.
    v582[25] = 2000;
    v582[26] = 1024;
    v582[27] = 1024;
    v582[28] = 1500;
    v582[29] = 5200;
    std::vector<unsigned short> zero582 = v582;
    // A red level of 0 cannot be divided by. Both neutrals then stay at 1.0, blue included, while
    // the temperature is still taken.
    zero582[25] = 0;
    std::vector<unsigned> camera(80, 1000);
    // Word i holds 100 + i, so an expected value names the words it came from. Setting 5 expects
    // 158/159 and 161/160: the first of four words over the second, and the fourth over the third.
    for (unsigned i = 0; i < 80; ++i)
        camera[i] = 100 + i;
    // The record is only a fallback for files without a colour balance: the case of 120 values
    // also has a setting and a full record and still expects 1.0. A zero divisor or a record that
    // ends too early leaves 1.0 as well.
    struct Case
    {
        const char* name;
        std::vector<unsigned short> balance;
        int setting;
        QByteArray record;
        double red, blue;
        unsigned temperature;
    } const cases[] = {
        {"582 values", v582, -1, QByteArray(), double(1024.0f / 2000.0f), double(1024.0f / 1500.0f), 5200},
        {"582 with a zero level", zero582, -1, QByteArray(), 1.0, 1.0, 5200},
        {"120 values, no fallback", std::vector<unsigned short>(120, 9), 5, le32(camera), 1.0, 1.0, 0},
        {"setting 5 reads 58 to 61",
         {},
         5,
         le32(camera),
         double(158.0f / 159.0f),
         double(161.0f / 160.0f),
         0},
        {"setting 20 reads 2 to 5",
         {},
         20,
         le32(camera),
         double(102.0f / 103.0f),
         double(105.0f / 104.0f),
         0},
        {"no ShotInfo reads 10 to 13",
         {},
         -1,
         le32(camera),
         double(110.0f / 111.0f),
         double(113.0f / 112.0f),
         0},
        {"zero divisor stays 1.0", {}, 0, le32({0, 0, 5, 0, 0, 7}), 1.0, 1.0, 0},
        {"record too short", {}, 16, le32({1, 2, 3}), 1.0, 1.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Opened o(MakeCr2(spec([&](Cr2Spec& s) {
            s.colorBalance = c.balance;
            s.whiteBalanceSetting = c.setting;
            s.cameraWhiteBalance = c.record;
        })));
        ASSERT_TRUE(o.Read());
        ASSERT_EQ(o.file->asShotNeutral.size(), 3u);
        // Compared exactly, which works because the table divides in float and widens afterwards.
        // The same quotient computed in double would differ in its last digits.
        EXPECT_EQ(o.file->asShotNeutral[0], c.red);
        EXPECT_EQ(o.file->asShotNeutral[1], 1.0);
        EXPECT_EQ(o.file->asShotNeutral[2], c.blue);
        EXPECT_EQ(o.file->colorTempAsShot, c.temperature);
    }
}

// The three numbers are a count, the width of that many slices, and the width of the last one: {2,
// 1728, 1904} gives 1728 + 1728 + 1904 = 5360, the sensor width. The read index starts at the end
// of the row buffer, not at 0. With a count of 0 there is a single slice as wide as the frame.
TEST(Cr2MetaData, SlicesFromRawImageSegmentation)
{
    Opened o(MakeCr2(spec([](Cr2Spec& s) {
        s.sensorWidth = 5360;
        s.sensorHeight = 2;
        s.slices = {2, 1728, 1904};
    })));
    ASSERT_TRUE(o.Read());
    EXPECT_EQ(o.file->sliceWidths, (std::vector<uint32_t>{1728, 1728, 1904}));
    EXPECT_EQ(o.file->sensorWidth, 5360);
    EXPECT_EQ(o.file->rowBuffer.size(), 5360u);
    EXPECT_EQ(o.file->rowReadIndex, 5360u);

    Opened one(MakeCr2(spec([](Cr2Spec& s) { s.slices = {0, 8, 16}; })));
    ASSERT_TRUE(one.Read());
    EXPECT_EQ(one.file->sliceWidths, (std::vector<uint32_t>{24}));
}

// Borders and mask are left, top, right and bottom positions in the frame; the four values after
// them are the expected crops, counted inwards from each edge. A right border of 5335 in a frame
// of 5344 columns leaves a crop of 5344 - 1 - 5335 = 8.
struct CropCase
{
    const char* name;
    uint32_t model;
    int width, height;
    std::vector<int> borders;
    std::vector<int> mask;
    int left, top, right, bottom;
    std::vector<uint32_t> expectedMask; // empty: not checked
};

TEST(Cr2MetaData, CropAndBlackMaskByModel)
{
    // For 0x80000218 the left and top borders give up margins of 10 and 5: 42 becomes 32 and 14
    // becomes 9. A border of 6 is smaller than its margin and ends at 0 instead of going negative.
    // The unlisted model 0x80000999 has no margins and keeps 42 and 14, which is why other tests
    // use it to set a crop directly.
    const CropCase cases[] = {
        {"0x80000218 margins", 0x80000218, 64, 32, {42, 14, -1, -1}, {1, 1, 1, 1}, 32, 9, 0, 0, {}},
        {"0x80000218 border under the margin",
         0x80000218,
         64,
         32,
         {6, 14, -1, -1},
         {1, 1, 1, 1},
         0,
         9,
         0,
         0,
         {}},
        {"unlisted model keeps the borders",
         0x80000999,
         64,
         32,
         {42, 14, -1, -1},
         {1, 1, 1, 1},
         42,
         14,
         0,
         0,
         {}},
        {"default row right border", 0x80000999, 5344, 2, {0, 0, 5335, 1}, {1, 1, 1, 1}, 0, 0, 8, 0, {}},
        {"0x80000190 right border", 0x80000190, 5344, 8, {10, 5, 5335, 7}, {1, 1, 1, 1}, 0, 0, 0, 4, {}},
        {"0x02920000 constant right",
         0x02920000,
         5344,
         16,
         {20, 12, 5335, 15},
         {1, 1, 1, 1},
         0,
         0,
         8,
         12,
         {}},
        {"0x80000215 mask replaced",
         0x80000215,
         64,
         3516,
         {42, 14, 63, 3515},
         {0, 0, 47, 3515},
         32,
         9,
         0,
         4,
         {16, 9, 19, 3512}},
        {"0x80000281 mask kept",
         0x80000281,
         64,
         40,
         {42, 14, 63, 39},
         {0, 0, 47, 35},
         32,
         9,
         0,
         0,
         {0, 0, 47, 35}},
    };
    for (const CropCase& c : cases) {
        SCOPED_TRACE(c.name);
        Opened o(MakeCr2(spec([&](Cr2Spec& s) {
            s.modelId = c.model;
            s.sensorWidth = c.width;
            s.sensorHeight = c.height;
            s.borders = c.borders;
            s.blackMask = c.mask;
        })));
        ASSERT_TRUE(o.Read());
        EXPECT_EQ(o.file->cropLeft, c.left);
        EXPECT_EQ(o.file->cropTop, c.top);
        EXPECT_EQ(o.file->cropRight, c.right);
        EXPECT_EQ(o.file->cropBottom, c.bottom);
        // The width follows from the crops: 64 columns less 32 on the left and 0 on the right
        // leave 32.
        EXPECT_EQ(o.file->imageWidth, uint32_t(c.width - c.left - c.right));
        if (!c.expectedMask.empty()) {
            EXPECT_EQ((std::vector<uint32_t>{o.file->blackMaskLeft, o.file->blackMaskTop,
                                             o.file->blackMaskRight, o.file->blackMaskBottom}),
                      c.expectedMask);
        }
    }
}

// Covers values that one part of the file overrides in another: the camera's orientation byte
// against the TIFF entry, the crop against the colour pattern, and the reduced-size frame against
// the balance and crop.
TEST(Cr2MetaData, OrientationPatternAndReducedSizeBalance)
{
    QByteArray info(60, '\0');
    // A camera byte of 1 means turned and gives orientation 6, although the TIFF entry says 3. The
    // byte 5 set further down has no such meaning, so there the 3 stays.
    info[49] = 1;
    Opened turned(MakeCr2(spec([&](Cr2Spec& s) {
        s.orientation = 3;
        s.cameraInfo = info;
    })));
    ASSERT_TRUE(turned.Read());
    EXPECT_EQ(turned.file->orientation, 6);
    info[49] = 5;
    Opened kept(MakeCr2(spec([&](Cr2Spec& s) {
        s.orientation = 3;
        s.cameraInfo = info;
    })));
    ASSERT_TRUE(kept.Read());
    EXPECT_EQ(kept.file->orientation, 3);

    // An unlisted model cropped by one column starts green, red.
    Opened shifted(MakeCr2(spec([](Cr2Spec& s) {
        s.modelId = 0x80000999;
        s.borders = {1, 0, -1, -1};
    })));
    ASSERT_TRUE(shifted.Read());
    // The first four bytes are two rows of two columns: green, red, then blue, green. Without the
    // odd crop the rows would start with red and blue.
    EXPECT_EQ(shifted.file->cfaPattern.left(4), QByteArray("\1\0\2\1", 4));

    // sRAW: the neutral becomes the analog balance.
    std::vector<unsigned short> balance(582, 0);
    balance[25] = 2048;
    balance[26] = 1024;
    balance[27] = 1024;
    balance[28] = 1280;
    Opened sraw(MakeCr2(spec([&](Cr2Spec& s) {
        s.precision = 15;
        s.srawGroup = 4;
        s.colorBalance = balance;
        s.modelId = 0x80000190; // a constant bottom crop of 4
        s.borders = {10, 5, -1, 10};
    })));
    ASSERT_TRUE(sraw.Read());
    EXPECT_EQ(sraw.file->bitsPerSample, 15u);
    EXPECT_EQ(sraw.file->analogBalance.at(0, 0), 2.0);
    EXPECT_EQ(sraw.file->analogBalance.at(1, 1), 1.0);
    // The balance is the reciprocal of the neutral: red 1024 / 2048 = 0.5 gives 2.0, and blue 1024
    // / 1280 gives about 1.25. The inner quotient is kept in float to match the reader's rounding.
    EXPECT_EQ(sraw.file->analogBalance.at(2, 2), 1.0 / double(1024.0f / 1280.0f));
    EXPECT_EQ(sraw.file->analogBalance.at(0, 1), 0.0);
    // The neutral goes back to ones once its reciprocal is in the analog balance; keeping both
    // would apply the white balance twice.
    EXPECT_EQ(sraw.file->asShotNeutral, (std::vector<double>{1.0, 1.0, 1.0}));
    // Neither the model's constant 4 nor the bottom border at row 10 crops a reduced-size frame.
    // The white level of 32767 is the largest 15-bit value.
    EXPECT_EQ(sraw.file->cropBottom, 0);
    EXPECT_EQ(sraw.file->whiteLevel, 32767);
}

// Read fails without a maker note or a raw directory, but what was read before the failure stays
// set. A raw directory with another compression is different: Read succeeds with 0 bits and a
// white level of 0, and only the summary refuses the file. A true result therefore does not yet
// promise a picture.
TEST(Cr2MetaData, MissingPartsAndUnreadHeader)
{
    Opened noNote(MakeCr2(spec([](Cr2Spec& s) { s.withMakerNote = false; })));
    EXPECT_FALSE(noNote.Read());
    Opened noRaw(MakeCr2(spec([](Cr2Spec& s) { s.withRawIfd = false; })));
    EXPECT_FALSE(noRaw.Read());
    EXPECT_EQ(noRaw.file->modelId, 0x80000218u) << "maker-note values stay";
    Opened other(MakeCr2(spec([](Cr2Spec& s) { s.rawCompression = 1; })));
    EXPECT_TRUE(other.Read());
    EXPECT_EQ(other.file->bitsPerSample, 0u);
    EXPECT_EQ(other.file->whiteLevel, 0);
    ImageInfoStruct info;
    Opened summary(MakeCr2(spec([](Cr2Spec& s) { s.rawCompression = 1; })));
    EXPECT_FALSE(summary.file->GetImageInfo(info));
}

// ------------------------------------------------------------- decoding

// The frame that the writer encodes for a spec without samples of its own.
std::vector<unsigned short> rampOf(const Cr2Spec& s)
{
    std::vector<unsigned short> v(std::size_t(s.sensorWidth) * s.sensorHeight);
    // Has to stay equal to the writer's own formula. At 14 bits the samples run 300, 337, 374 and
    // so on, wrap at 16383 and so never reach the top value; neighbours differ, which exposes a
    // shifted column.
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = (unsigned short)((i * 37 + 300) % ((1u << s.precision) - 1));
    return v;
}

// Decodes a Bayer file; the mosaic against the frame's image area.
void expectMosaic(const Cr2Spec& s)
{
    // The order matters: Read finds the size, crop and pattern, SetCodec prepares the decoder, and
    // ReadImage fills the plane.
    Opened o(MakeCr2(s));
    ASSERT_TRUE(o.Read());
    o.file->SetCodec();
    PixelPlane plane;
    o.file->ReadImage(plane, nullptr);
    ASSERT_EQ(plane.width(), int(o.file->imageWidth));
    const std::vector<unsigned short> frame = rampOf(s);
    const std::vector<unsigned short> rgb = rgbOf(plane);
    const Cr2FileStruct& f = *o.file;
    for (int y = 0; y < plane.height(); ++y)
        for (int x = 0; x < plane.width(); ++x) {
            // The pattern holds eight rows of two columns, and its origin is the cropped image.
            // The sample, in contrast, is looked up in the uncropped frame, so the crop is added
            // there and not here.
            const int c = f.cfaPattern[(y & 7) * 2 + (x & 1)];
            const unsigned short want =
                frame[std::size_t(y + f.cropTop) * std::size_t(s.sensorWidth) + std::size_t(x + f.cropLeft)];
            // A mosaic pixel carries its sample in the one channel of its colour; the other two
            // must be 0, which also catches a sample stored under the wrong colour.
            for (int k = 0; k < 3; ++k)
                ASSERT_EQ(rgb[(std::size_t(y) * plane.width() + x) * 3 + k], k == c ? want : 0)
                    << x << "," << y << " channel " << k;
        }
}

TEST(Cr2Decode, BayerFramesOfOneTwoAndFourComponentsAndSlices)
{
    expectMosaic(spec());
    expectMosaic(spec([](Cr2Spec& s) { s.components = 4; }));
    // Two slices of widths 16 and 16 plus a last of 8; the image cropped by
    // an odd number of columns, so the second slice starts at an odd column.
    expectMosaic(spec([](Cr2Spec& s) {
        // With three columns cropped, the slice that begins at frame column 16 begins at image
        // column 13. The right border 36 of 40 columns crops another 3, leaving a width of 34; the
        // bottom border 10 of 12 rows crops 1, leaving 9 rows.
        s.sensorWidth = 40;
        s.sensorHeight = 12;
        s.slices = {2, 16, 8};
        s.modelId = 0x80000999;
        s.borders = {3, 2, 36, 10};
    }));
}

// The eight columns left of the image are filled with 1024 and the image with 3000. The unlisted
// model keeps the left border at 8, so the image starts exactly where the dark columns end. If
// image samples leaked into the measurement, the levels would rise well beyond the tolerance of 1.
TEST(Cr2Decode, BlackLevelsFromTheMaskAreNeutralAndLowerTheWhite)
{
    Cr2Spec s;
    s.sensorWidth = 32;
    s.sensorHeight = 24;
    s.modelId = 0x80000999;
    s.borders = {8, 2, -1, -1};
    s.samples.assign(std::size_t(32 * 24), 3000);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 8; ++x)
            s.samples[std::size_t(y * 32 + x)] = 1024;
    Opened o(MakeCr2(s));
    ASSERT_TRUE(o.Read());
    o.file->SetCodec();
    PixelPlane plane;
    o.file->ReadImage(plane, nullptr);
    ASSERT_EQ(o.file->blackLevels.size(), 3u);
    for (unsigned short b : o.file->blackLevels)
        EXPECT_NEAR(b, 1024, 1);
    const unsigned short lowest = *std::min_element(o.file->blackLevels.begin(), o.file->blackLevels.end());
    // The white level drops by the smallest of the three black levels: with a lowest level of 1024
    // it is 16383 - 1024 = 15359.
    EXPECT_EQ(o.file->whiteLevel, 16383 - lowest);
}

// The cut does not throw: the rows decoded before it stay, and those after it remain zero. No
// black levels are derived from such a frame.
TEST(Cr2Decode, TruncatedDataLeavesZeroRowsAndNoLevels)
{
    Cr2Spec s;
    s.sensorWidth = 32;
    s.sensorHeight = 32;
    // The frame is encoded once just to learn its compressed size, so the cut falls into the
    // middle of the data whatever the encoder makes of it.
    const QByteArray whole = MakeCr2RawFrame(s);
    s.truncateRawAt = whole.size() / 2;
    Opened o(MakeCr2(s));
    ASSERT_TRUE(o.Read());
    o.file->SetCodec();
    PixelPlane plane;
    o.file->ReadImage(plane, nullptr);
    EXPECT_TRUE(o.file->blackLevels.empty());
    const std::vector<unsigned short> rgb = rgbOf(plane);
    const std::size_t lastRow = std::size_t(plane.height() - 1) * plane.width() * 3;
    EXPECT_EQ(std::count(rgb.begin() + long(lastRow), rgb.end(), 0), long(plane.width() * 3));
    // The first row must not be all zero, or a decoder that wrote nothing at all would pass the
    // check of the last row.
    EXPECT_NE(std::count(rgb.begin(), rgb.begin() + plane.width() * 3, 0), long(plane.width() * 3));
}

// One reduced-size formula: the model that selects it, the number of samples in a group, and the
// RGB values expected for the first two pixels.
struct SrawCase
{
    const char* name;
    uint32_t model;
    int group;
    RGBstruct<unsigned short> first, second;
};

TEST(Cr2Decode, ReducedSizeFormulasByModel)
{
    // Both chroma samples are 16384 and shift no colour for the older formula, which gives 1000 -
    // 512 = 488 and 1200 - 512 = 688 in all three channels. The newer formula gives each channel
    // its own offset, 11, -8 and 14, for both lumas.
    const SrawCase cases[] = {
        {"older, two lumas", 0x80000217, 4, {488, 488, 488}, {688, 688, 688}},
        {"newer, two lumas", 0x80000218, 4, {1011, 992, 1014}, {1211, 1192, 1214}},
    };
    for (const SrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        Cr2Spec s;
        s.precision = 15;
        s.srawGroup = c.group;
        s.modelId = c.model;
        s.sensorWidth = 16; // four groups per decoded row
        s.sensorHeight = 4;
        s.withSensorInfo = true;
        s.samples.clear();
        // Four groups of two lumas and two chromas fill the 16 samples of a row.
        for (int r = 0; r < s.sensorHeight; ++r)
            for (int g = 0; g < 4; ++g)
                for (unsigned short v : {1000, 1200, 16384, 16384})
                    s.samples.push_back(v);
        Opened o(MakeCr2(s));
        ASSERT_TRUE(o.Read());
        o.file->SetCodec();
        PixelPlane plane;
        o.file->ReadImage15(plane, nullptr);
        EXPECT_TRUE(o.file->demosaiced);
        const std::vector<unsigned short> rgb = rgbOf(plane);
        EXPECT_EQ((std::vector<unsigned short>(rgb.begin(), rgb.begin() + 6)),
                  (std::vector<unsigned short>{c.first.red, c.first.green, c.first.blue, c.second.red,
                                               c.second.green, c.second.blue}));
        // n / 2 pixels per decoded row: pixel 8 is past the data.
        EXPECT_EQ(rgb[8 * 3], 0);
        EXPECT_EQ(rgb[7 * 3], c.second.red);
    }
}

// A group of four lumas and two chromas covers two pixels in each of two rows. Decoded row 0 fills
// output rows 0 and 1, and row 1 starts at output row 2. The odd height of 3 leaves no place for
// its second row, which must not be written past the plane.
TEST(Cr2Decode, SixSampleGroupsGiveTwoRowsPerDecodedRow)
{
    Cr2Spec s;
    s.precision = 15;
    s.srawGroup = 6;
    s.modelId = 0x80000217;
    s.sensorWidth = 12; // two groups: four pixels per output row
    s.sensorHeight = 3; // an odd image height: the last second row is clipped
    for (int r = 0; r < 3; ++r)
        for (int g = 0; g < 2; ++g)
            for (unsigned short v : {1000, 1100, 1200, 1300, 16384, 16384})
                s.samples.push_back(v);
    Opened o(MakeCr2(s));
    ASSERT_TRUE(o.Read());
    o.file->SetCodec();
    PixelPlane plane;
    o.file->ReadImage15(plane, nullptr);
    const std::vector<unsigned short> rgb = rgbOf(plane);
    const int w = plane.width();
    EXPECT_EQ(rgb[0], 488);
    // Luma 2 is 1200, and 1200 - 512 = 688 is the first pixel of the second row.
    EXPECT_EQ(rgb[std::size_t(w) * 3], 688) << "second output row from lumas 2 and 3";
    EXPECT_EQ(rgb[std::size_t(2 * w) * 3], 488);
    EXPECT_EQ(rgb[std::size_t(4) * 3], 0) << "four pixels per row";

    // Fifteen bits in plain Bayer groups make no pixels: refused.
    Cr2Spec bayer15;
    bayer15.precision = 15;
    Opened refused(MakeCr2(bayer15));
    ASSERT_TRUE(refused.Read());
    refused.file->SetCodec();
    PixelPlane none;
    // A plain try block instead of EXPECT_THROW, because the message is checked as well as the
    // type. ADD_FAILURE catches the case that nothing is thrown.
    try {
        refused.file->ReadImage15(none, nullptr);
        ADD_FAILURE() << "no error";
    } catch (const FileFormatError& e) {
        EXPECT_EQ(e.Message(), "Damaged file!");
    }
}

// ---------------------------------------------------------------- tables

TEST(CanonTables, LensRecords)
{
    EXPECT_EQ(Cr2FileStruct::GetLensType(1), (QList<float>{50.0f, 50.0f, 1.8f, 1.8f}));
    float f;
    // The bit pattern of the float 1.8. Comparing through it pins the stored aperture to that
    // exact value, and memcpy moves the bits without breaking the aliasing rules.
    const uint32_t bits = 0x3FE66666;
    std::memcpy(&f, &bits, 4);
    EXPECT_EQ(Cr2FileStruct::GetLensType(1).at(2), f);
    EXPECT_EQ(Cr2FileStruct::GetLensType(132), (QList<float>{1200.0f, 1200.0f, 5.6f, 5.6f}));
    for (unsigned id : {224u, 225u, 226u, 227u})
        EXPECT_EQ(Cr2FileStruct::GetLensType(id), (QList<float>{70.0f, 200.0f, 2.8f, 2.8f})) << id;
    EXPECT_EQ(Cr2FileStruct::GetLensType(4148), (QList<float>{55.0f, 250.0f, 4.0f, 5.6f}));
    // Ids with no record give an empty list instead of an error. They include 0, gaps inside the
    // table, 4149 just after the listed 4148, and the largest unsigned value.
    for (unsigned id : {0u, 12u, 19u, 255u, 506u, 4141u, 4149u, 4294967295u})
        EXPECT_TRUE(Cr2FileStruct::GetLensType(id).isEmpty()) << id;
}

// SetMatrix works from the current modelId and analogBalance of the structure, so the test changes
// these fields and calls it again instead of building a file for each model.
TEST(CanonTables, Cr2MatricesByModelAndAnalogBalance)
{
    Opened o(MakeCr2(spec()));
    ASSERT_TRUE(o.Read());
    Cr2FileStruct& f = *o.file;
    f.SetMatrix();
    EXPECT_EQ(f.colorMatrix1.at(0, 0), 5309 / 10000.0);
    EXPECT_EQ(f.colorMatrix1.at(2, 2), 6664 / 10000.0);
    EXPECT_EQ(f.colorMatrix2.at(1, 1), 15474 / 10000.0);
    EXPECT_EQ(f.colorMatrix2.at(2, 0), -1496 / 10000.0);

    // Leaves the model id and both matrices of f changed. The check on the fallback below relies
    // on that: it looks at the matrices left by the last call, for the unknown model 0x12345678.
    const auto matricesOf = [&](uint32_t model) {
        f.modelId = model;
        f.SetMatrix();
        return std::vector<double>(f.colorMatrix1.data, f.colorMatrix1.data + 9);
    };
    EXPECT_EQ(matricesOf(0x80000325), matricesOf(0x80000302));
    EXPECT_EQ(matricesOf(0x80000346), matricesOf(0x80000301));
    const std::vector<double> fallback = matricesOf(0);
    EXPECT_EQ(fallback[0], 19627 / 10000.0);
    EXPECT_EQ(matricesOf(0x12345678), fallback);
    EXPECT_EQ(f.colorMatrix1.at(2, 2), f.colorMatrix2.at(2, 2));

    // A reciprocal neutral on the diagonal scales the rows.
    f.analogBalance.at(0, 0) = 2.0;
    f.modelId = 0x80000218;
    f.SetMatrix();
    EXPECT_EQ(f.colorMatrix1.at(0, 0), 2.0 * (5309 / 10000.0));
    EXPECT_EQ(f.colorMatrix1.at(1, 0), -6241 / 10000.0);
    // A 2 x 2 balance cannot be multiplied with a 3 x 3 matrix, and SetMatrix reports that by
    // throwing.
    f.analogBalance.resize(2, 2);
    EXPECT_THROW(f.SetMatrix(), Qorva::MatrixError);
}

// Checks sample entries digit by digit, then the whole table by its structure: a listed model must
// not land on the fallback, and two models may share matrices only where that is intended.
TEST(CanonTables, Cr2MatricesForEveryListedModel)
{
    Opened o(MakeCr2(spec()));
    ASSERT_TRUE(o.Read());
    Cr2FileStruct& f = *o.file;
    using Pair = std::pair<std::vector<double>, std::vector<double>>;
    const auto matricesOf = [&](uint32_t model) {
        f.modelId = model;
        f.SetMatrix();
        return Pair(std::vector<double>(f.colorMatrix1.data, f.colorMatrix1.data + 9),
                    std::vector<double>(f.colorMatrix2.data, f.colorMatrix2.data + 9));
    };
    // Divides the integers as the table's values are expected to be divided, so the doubles can be
    // compared exactly.
    const auto scaled = [](std::vector<int> v) {
        std::vector<double> d;
        for (int n : v)
            d.push_back(n / 10000.0);
        return d;
    };

    // One model of each family; these carry their daylight matrix in both
    // slots.
    const struct
    {
        uint32_t model;
        std::vector<int> daylight;
    } samples[] = {
        {0x02230000, {7368, -2141, -598, -5621, 13254, 2625, -1418, 1696, 5743}},
        {0x03360000, {8039, -2643, -654, -3783, 11230, 2930, -206, 690, 4194}},
        {0x03340000, {12432, -4753, -1247, -2110, 10691, 1629, -412, 1623, 4926}},
        {0x80000269, {6847, -614, -1014, -4669, 12737, 2139, -1197, 2488, 6846}},
        {0x80000175, {6599, -537, -891, -8071, 15783, 2424, -1983, 2234, 7462}},
        {0x80000189, {6018, -617, -965, -8645, 15881, 2975, -1530, 1719, 7642}},
        {0x80000285, {6722, -635, -963, -4287, 12460, 2028, -908, 2162, 5668}},
        {0x80000325, {7034, -804, -1014, -4420, 12564, 2058, -851, 1994, 5758}},
    };
    for (const auto& s : samples) {
        SCOPED_TRACE(s.model);
        const Pair m = matricesOf(s.model);
        EXPECT_EQ(m.first, scaled(s.daylight));
        EXPECT_EQ(m.second, scaled(s.daylight));
    }

    // Every listed model has an entry of its own, apart from the models
    // that share one.
    const uint32_t listed[] = {
        0x02230000, 0x02460000, 0x02490000, 0x02700000, 0x02720000, 0x02920000, 0x02950000, 0x03080000,
        0x03110000, 0x03330000, 0x03340000, 0x03360000, 0x03540000, 0x80000169, 0x80000174, 0x80000175,
        0x80000176, 0x80000188, 0x80000189, 0x80000190, 0x80000213, 0x80000215, 0x80000218, 0x80000232,
        0x80000234, 0x80000236, 0x80000250, 0x80000252, 0x80000254, 0x80000261, 0x80000269, 0x80000270,
        0x80000281, 0x80000285, 0x80000286, 0x80000287, 0x80000288, 0x80000301, 0x80000302, 0x80000325,
        0x80000326, 0x80000331, 0x80000346};
    const std::vector<std::set<uint32_t>> shared = {{0x80000302, 0x80000325},
                                                    {0x80000301, 0x80000326, 0x80000331, 0x80000346}};
    const Pair fallback = matricesOf(0);
    // Using the matrices as the key groups the models with identical entries. An entry copied to
    // the wrong model would show up as an additional group member.
    std::map<Pair, std::set<uint32_t>> byMatrices;
    for (uint32_t model : listed) {
        const Pair m = matricesOf(model);
        EXPECT_NE(m.first, fallback.first) << std::hex << model;
        byMatrices[m].insert(model);
    }
    // One pair shares an entry, which saves 1, and one group of four saves 3: the 43 listed models
    // must give 43 - 4 = 39 different entries.
    EXPECT_EQ(byMatrices.size(), std::size(listed) - 4);
    for (const auto& entry : byMatrices) {
        if (entry.second.size() > 1) {
            EXPECT_NE(std::find(shared.begin(), shared.end(), entry.second), shared.end())
                << *entry.second.begin();
        }
    }
}

// -------------------------------------------------------------- pipeline

struct Loaded
{
    bool ok = false;
    PixelPlane plane;
    FileFormatBase::ProfilePtr profile;
    // Present by default, so that a load has somewhere to put its metadata; a test that wants to
    // load without it resets the pointer.
    FileFormatBase::MetaDataPtr metadata{new MetaData};
};

// Takes its own copy of the bytes, so the caller's array may be in use by another buffer. The
// error text is not copied: callers read it from the reader before the next load.
Loaded load(const FileFormatCr2& format, QByteArray bytes, ProgressData* progress = nullptr,
            QImage* image = nullptr)
{
    Loaded l;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    l.ok = format.LoadPlane(&buffer, l.plane, l.profile, l.metadata, image, progress);
    return l;
}

// The default model's margins of 10 and 5 use up the borders of 10 and 5, so nothing is cropped
// and 40 x 24 turns into 24 x 40. The plane, the metadata of the full load and those of the
// metadata-only load must agree on that upright size.
TEST(Cr2Pipeline, DevelopsOpaqueSrgbWithUprightSize)
{
    FileFormatCr2 cr2;
    QByteArray info(60, '\0');
    info[49] = 1; // turned: orientation 6
    const QByteArray turned = MakeCr2(spec([&](Cr2Spec& s) {
        s.cameraInfo = info;
        s.sensorWidth = 40;
        s.sensorHeight = 24;
        s.borders = {10, 5, -1, -1};
    }));
    const Loaded l = load(cr2, turned);
    ASSERT_TRUE(l.ok) << cr2.LastError().toStdString();
    EXPECT_EQ(l.plane.width(), 24);
    EXPECT_EQ(l.plane.height(), 40);
    EXPECT_TRUE(l.profile == FileFormatBase::StandardProfile(ColorSpaceRGB));
    std::vector<unsigned short> alpha(std::size_t(l.plane.width()) * l.plane.height());
    getData(l.plane, l.plane.bounds(), alpha.data(), unsigned(l.plane.width() * 2),
            PixelFormat(ChannelSet(1, ChannelAlpha), ChannelTypeUInt16));
    // Every alpha sample must be the full 65535, as a developed raw file has no transparency.
    EXPECT_EQ(std::count(alpha.begin(), alpha.end(), 65535), long(alpha.size()));
    const auto std = l.metadata->GetSection("/STD");
    EXPECT_EQ(std->GetValue("Width").toInt(), 24);
    EXPECT_EQ(std->GetValue("Height").toInt(), 40);
    EXPECT_EQ(l.metadata->GetSection("/TMP/FileHints")->GetValue("FileFormat"), QVariant("CR2"));

    QByteArray bytes = turned;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    FileFormatBase::MetaDataPtr meta(new MetaData);
    ASSERT_TRUE(cr2.LoadMetaInfo(&buffer, meta));
    EXPECT_EQ(meta->GetSection("/STD")->GetValue("Width").toInt(), 24);
    EXPECT_EQ(meta->GetSection("/STD")->GetValue("Height").toInt(), 40);

    // No metadata object, no thumbnail, no progress: still a plane.
    Loaded bare;
    bare.metadata = FileFormatBase::MetaDataPtr();
    QByteArray again = turned;
    QBuffer b2(&again);
    b2.open(QIODevice::ReadOnly);
    EXPECT_TRUE(cr2.LoadPlane(&b2, bare.plane, bare.profile, bare.metadata, nullptr, nullptr));
}

// Runs a reduced-size file through the whole load and again through the single steps, leaving out
// white balance and demosaicing. Equal pixels show that the load skips these two as well; it may
// not do them again, since the frame already holds full RGB.
TEST(Cr2Pipeline, ReducedSizeRawSkipsBalanceAndDemosaic)
{
    FileFormatCr2 cr2;
    Cr2Spec s;
    s.precision = 15;
    s.srawGroup = 4;
    s.modelId = 0x80000217;
    s.sensorWidth = 32;
    s.sensorHeight = 8;
    for (int i = 0; i < 32 * 8 / 4; ++i)
        for (unsigned short v : {5000, 5000, 16384, 16384})
            s.samples.push_back(v);
    ProgressData progress;
    const QByteArray bytes = MakeCr2(s);
    const Loaded l = load(cr2, bytes, &progress);
    ASSERT_TRUE(l.ok) << cr2.LastError().toStdString();
    // The progress levels opened during the load have to be closed again, or the caller's later
    // progress would be scaled by a leftover level.
    EXPECT_TRUE(progress.isolationStack.isEmpty());
    EXPECT_GT(progress.progress, 0.99);
    // The same steps without white balance and demosaicing give the plane.
    Opened o(bytes);
    ASSERT_TRUE(o.Read());
    o.file->SetCodec();
    PixelPlane expected;
    o.file->ReadImage15(expected, nullptr);
    // The matrix must be set before PreTransform and Transform, and the tone curve comes last, as
    // in the load being compared.
    o.file->SetMatrix();
    o.file->PreTransform();
    o.file->Transform(expected);
    o.file->SetToneCurve(expected, nullptr);
    EXPECT_EQ(rgbOf(l.plane), rgbOf(expected));
}

TEST(Cr2Pipeline, CancelMissingPartsAndSaving)
{
    FileFormatCr2 cr2;
    ProgressData stopped;
    // The stop is set before the load begins, so the first check of it ends the load. The level
    // stack has to be empty on this way out as well.
    stopped.stop = true;
    EXPECT_FALSE(load(cr2, MakeCr2(spec()), &stopped).ok);
    EXPECT_EQ(cr2.LastError(), FileFormatBase::CanceledByUserText());
    EXPECT_TRUE(stopped.isolationStack.isEmpty());

    // Without the maker note: refused, and the user is told why.
    cr2.SetLastError("before");
    EXPECT_FALSE(load(cr2, MakeCr2(spec([](Cr2Spec& s) { s.withMakerNote = false; }))).ok);
    EXPECT_EQ(cr2.LastError(), "Damaged file!");

    // The format is read-only: saving returns false, and both requests for save options return
    // null.
    EXPECT_FALSE(cr2.Save(FileFormatBase::OptionsPtr(), nullptr));
    EXPECT_TRUE(cr2.CreateNativeSaveOptions(ColorSpaceRGB, ChannelTypeUInt16, Qorva::SizeT<int>(8, 8),
                                            BaseCapsFlags(), LostFeaturesFlags()) == nullptr);
    EXPECT_TRUE(cr2.CreateSaveOptions(ColorSpaceRGB, ChannelTypeUInt16, Qorva::SizeT<int>(8, 8),
                                      BaseCapsFlags(), LostFeaturesFlags()) == nullptr);
}

// The two embedded pictures differ in colour as well as in size, so a test can tell which one was
// used, not just how large the result is.
TEST(Cr2Pipeline, PreviewsThumbnailsAndSummary)
{
    QImage big(320, 240, QImage::Format_RGB32);
    big.fill(Qt::red);
    QImage small(160, 120, QImage::Format_RGB32);
    small.fill(Qt::blue);
    const QByteArray file = MakeCr2(spec([&](Cr2Spec& s) {
        s.preview = MakeJpeg(big);
        s.thumbnail = MakeJpeg(small);
    }));
    FileFormatCr2 cr2;
    QByteArray bytes = file;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const std::list<Qorva::SizeT<int>> sizes = cr2.GetThumbnailSizes(&buffer);
    ASSERT_EQ(sizes.size(), 2u);
    // The larger preview is listed first, then the thumbnail.
    EXPECT_EQ(sizes.front().width, 320);
    EXPECT_EQ(sizes.back().width, 160);
    QImage thumbnail;
    ASSERT_TRUE(cr2.LoadThumbnail(&buffer, thumbnail, 160, nullptr));
    EXPECT_EQ(thumbnail.width(), 160);
    // Asking for 160 must pick the blue picture; the red one scaled down would have the right
    // width too. The limit of 200 instead of 255 allows for the loss in JPEG.
    EXPECT_GT(qBlue(thumbnail.pixel(80, 60)), 200);
    ImageInfoStruct info;
    ASSERT_TRUE(cr2.GetImageInfo(&buffer, info));
    // The summary describes the raw frame of 24 x 16 at 14 bits, not one of the embedded JPEGs.
    EXPECT_EQ(info.width, 24);
    EXPECT_EQ(info.height, 16);
    EXPECT_EQ(info.bitsPerSample, 14);

    QImage fromLoad;
    EXPECT_TRUE(load(cr2, file, nullptr, &fromLoad).ok);
    EXPECT_EQ(std::max(fromLoad.width(), fromLoad.height()), 160);
}

// ---------------------------------------------------------- bad input

// The previews stand for the raw frame: beside a frame of 8,000 x 6,000
// declared over four samples, neither the 320 x 240 preview nor the
// thumbnail is shown for a file the window refuses.
TEST(Cr2Damaged, PreviewsOfAFrameItsDataCannotHoldAreNotShown)
{
    QImage big(320, 240, QImage::Format_RGB32);
    big.fill(Qt::red);
    QImage small(160, 120, QImage::Format_RGB32);
    small.fill(Qt::blue);
    // Both embedded JPEGs are intact, so the refusal has to come from comparing the declared 48
    // million samples with the data.
    QByteArray bytes = MakeCr2(spec([&](Cr2Spec& s) {
        s.sensorWidth = 8000;
        s.sensorHeight = 6000;
        s.samples.assign(4, 100);
        s.preview = MakeJpeg(big);
        s.thumbnail = MakeJpeg(small);
    }));
    FileFormatCr2 cr2;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImage thumbnail;
    EXPECT_FALSE(cr2.LoadThumbnail(&buffer, thumbnail, 160, nullptr));
    // The refused preview must not leave a picture behind in the caller's image.
    EXPECT_TRUE(thumbnail.isNull());
    EXPECT_FALSE(load(cr2, bytes).ok);
}

TEST(Cr2Damaged, CraftedSizesAndCutsFailWithAClearError)
{
    FileFormatCr2 cr2;
    const QByteArray good = MakeCr2(spec());
    uint32_t rawAt = 0;
    // A second run with the same spec, made for the offset of the raw data. The layout is the same
    // as in good, so the offset is valid there.
    MakeCr2(spec(), &rawAt);
    struct Case
    {
        const char* name;
        QByteArray bytes;
    } const cases[] = {
        {"header only", good.left(16)},
        {"cut in the raw header", good.left(int(rawAt) + 10)},
        {"65535 x 65535 over a few bytes", MakeCr2(spec([](Cr2Spec& s) {
             s.sensorWidth = 65535;
             s.sensorHeight = 65535;
             s.samples.assign(4, 100);
         }))},
        {"slice count 2^31", MakeCr2(spec([](Cr2Spec& s) {
             s.slices = {0x80000000u, 8, 8};
         }))},
        {"zero slice width", MakeCr2(spec([](Cr2Spec& s) {
             s.slices = {2, 0, 24};
         }))},
        {"crop larger than the frame", MakeCr2(spec([](Cr2Spec& s) {
             s.modelId = 0x80000999;
             s.borders = {30, 0, -1, -1};
         }))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cr2.SetLastError(QString());
        const Loaded l = load(cr2, c.bytes);
        EXPECT_FALSE(l.ok);
        EXPECT_FALSE(cr2.LastError().isEmpty());
        // A refused file leaves the caller's plane empty, without a half-filled or merely
        // allocated picture.
        EXPECT_EQ(l.plane.width(), 0);
    }
}

} // namespace
