// Pattern codes and shift, histogram percentiles, one colour to and from Lab,
// the development parameters in the metadata and the geometry guard.
#include "formats/raw/CameraSensor.h"
#include "formats/raw/RawGeometry.h"
#include "formats/stream/FileFormatError.h"

#include "document/metadata/NodeTree.h"

#include <gtest/gtest.h>

using namespace Qorva::Document::FileFormat;

// Checks the sensor helpers and the geometry guard against fixed expected values. The code tables,
// histogram and Lab tests call straight through the class, while the others set fields on a fresh
// CameraSensor and run one call on it, so the order of the tests does not matter. The exception
// within a test is the metadata one: two sensors write into the same node tree in turn, and the
// second round of expectations builds on what the first left there.
TEST(SensorHelpers, PatternCodeTables)
{
    // Bit 3 of the code makes no difference here, hence the lookup with code % 8: codes 2 and 10
    // both give 2.
    const int rgb[8] = {0, 1, 2, 1, 0, 1, 2, 1};
    // Codes 3, 4, 5 and 11, 12, 13 give 1, 2, 3; the others fall back to 0.
    const int gcmy[16] = {0, 0, 0, 1, 2, 3, 0, 0, 0, 0, 0, 1, 2, 3, 0, 0};
    for (int code = 0; code < 16; ++code) {
        EXPECT_EQ(CameraSensor::CfaRgb(code), rgb[code % 8]) << code;
        EXPECT_EQ(CameraSensor::CfaGcmy(code), gcmy[code]) << code;
    }
}

TEST(SensorHelpers, HistogramPercentiles)
{
    using H = std::vector<unsigned int>;
    // total 2560: the threshold is a count of 10.
    EXPECT_EQ(CameraSensor::GetMinimum(H{}, 2560), 0u);
    EXPECT_EQ(CameraSensor::GetMinimum(H{10, 5, 5}, 2560), 0u);
    // The running sum goes 3, 8, 10 and reaches the threshold in bin 2, so a count equal to it is
    // enough.
    EXPECT_EQ(CameraSensor::GetMinimum(H{3, 5, 2, 7}, 2560), 2u);
    EXPECT_EQ(CameraSensor::GetMinimum(H{1, 1, 1}, 2560), 0u); // never reached
    // With no bin above 1 there is nothing to count, and the answer is 0 however full the bins
    // are.
    EXPECT_EQ(CameraSensor::GetMaximum(H{100, 100}, 2560), 0u);
    EXPECT_EQ(CameraSensor::GetMaximum(H{100}, 2560), 0u);
    EXPECT_EQ(CameraSensor::GetMaximum(H{100, 100, 10}, 2560), 2u);
    // The 9 falls one short of 10; the result is then the last bin, not 0 as in GetMinimum.
    EXPECT_EQ(CameraSensor::GetMaximum(H{100, 100, 9}, 2560), 2u); // bins 0 and 1 never count
    // Summed from the top: 1, then 7, then 10 in bin 3.
    EXPECT_EQ(CameraSensor::GetMaximum(H{0, 0, 4, 3, 6, 1}, 2560), 3u);
    // The four counts add up to only 4, so the last bin, 5, is returned.
    EXPECT_EQ(CameraSensor::GetMaximum(H{0, 0, 1, 1, 1, 1}, 2560), 5u);
    // A total of 0 (fewer than four pixels) gives 0.
    EXPECT_EQ(CameraSensor::GetMinimum(H{0, 0, 5}, 0), 0u);
    EXPECT_EQ(CameraSensor::GetMaximum(H{0, 0, 5}, 0), 0u);
}

TEST(SensorHelpers, LabOfNeutrals)
{
    // Starts away from zero, so the checks for 0 below fail if the call leaves a member unwritten.
    LabStruct<float> lab{1, 1, 1};
    CameraSensor::RGBtoLAB(lab, {0, 0, 0});
    EXPECT_NEAR(lab.L, 0, 1e-4);
    EXPECT_NEAR(lab.a, 0, 1e-4);
    EXPECT_NEAR(lab.b, 0, 1e-4);

    RGBstruct<unsigned short> rgb{};
    CameraSensor::LABtoRGB(rgb, {50, 0, 0});
    // A neutral Lab colour does not give three equal channels: blue ends 6 below red, so each
    // channel has its own expected value.
    EXPECT_NEAR(rgb.red, 30563, 1);
    EXPECT_NEAR(rgb.green, 30562, 1);
    EXPECT_NEAR(rgb.blue, 30557, 1);
    CameraSensor::LABtoRGB(rgb, {100, 0, 0});
    EXPECT_EQ(rgb.red, 65535);
    EXPECT_EQ(rgb.green, 65535);

    // Round trip through Lab for a neutral.
    CameraSensor::RGBtoLAB(lab, {30563, 30562, 30557});
    EXPECT_NEAR(lab.L, 50, 0.01);
}

TEST(SensorHelpers, PatternShiftToTheCropOrigin)
{
    // The length is passed because the data begins with a zero byte, at which a plain C string
    // would end.
    const QByteArray bayer("\0\1\1\2\0\1\1\2\0\1\1\2\0\1\1\2", 16); // R G / G B
    const struct
    {
        int top, left;
        QByteArray firstTwoRows;
    } cases[] = {
        {0, 0, QByteArray("\0\1\1\2", 4)}, {0, 1, QByteArray("\1\0\2\1", 4)},
        {1, 0, QByteArray("\1\2\0\1", 4)}, {1, 1, QByteArray("\2\1\1\0", 4)},
        {9, 0, QByteArray("\1\2\0\1", 4)},
    };
    for (const auto& c : cases) {
        CameraSensor s;
        s.cfaPattern = bayer;
        s.cropTop = c.top;
        s.cropLeft = c.left;
        s.MovingMosaic();
        // Rows are two bytes wide here, so four bytes show both the row and the column shift. An
        // offset of 9 acts like 1, since the pattern repeats after eight rows.
        EXPECT_EQ(s.cfaPattern.left(4), c.firstTwoRows) << c.top << ", " << c.left;
        EXPECT_EQ(s.cfaPattern.size(), 16);
    }

    // 8 x 2 of distinct rows: cropTop 1 moves row 0 to row 7.
    CameraSensor rows;
    // Each byte holds its own index, so a byte in the result tells which cell it came from.
    for (int i = 0; i < 16; ++i)
        rows.cfaPattern.append(char(i));
    rows.cropTop = 1;
    rows.MovingMosaic();
    EXPECT_EQ(rows.cfaPattern.mid(14, 2), QByteArray("\0\1", 2));
    EXPECT_EQ(rows.cfaPattern.left(2), QByteArray("\2\3", 2));

    // 6 x 6 wins over the staggered layout; cropLeft 7 shifts by one column.
    CameraSensor six;
    for (int i = 0; i < 36; ++i)
        six.cfaPattern.append(char(i));
    six.cfa6x6 = true;
    six.cfaLayout = 2;
    six.cropLeft = 7;
    six.MovingMosaic();
    EXPECT_EQ(six.cfaPattern.left(6), QByteArray("\1\2\3\4\5\0", 6));
    // The last cell, row 5 column 5, wraps to column 0 of its row: 5 * 6 + 0 = 30.
    EXPECT_EQ(six.cfaPattern.at(35), char(30));

    // 4 x 4 staggered; a longer pattern keeps its length with zeros past the form.
    CameraSensor staggered;
    // Values start at 1, so that a zero in the result can only be padding.
    for (int i = 0; i < 18; ++i)
        staggered.cfaPattern.append(char(i + 1));
    staggered.cfaLayout = 2;
    staggered.cropTop = 1;
    staggered.MovingMosaic();
    EXPECT_EQ(staggered.cfaPattern.size(), 18);
    // The escape \10 is octal, so this is row 1 of the 4 x 4 form: 5, 6, 7, 8.
    EXPECT_EQ(staggered.cfaPattern.left(4), QByteArray("\5\6\7\10", 4));
    EXPECT_EQ(staggered.cfaPattern.mid(12, 6), QByteArray("\1\2\3\4\0\0", 6));

    // A short pattern is padded with 0 before the shift, never read past.
    CameraSensor shortOne;
    shortOne.cfaPattern = QByteArray("\1\2\3\4", 4);
    shortOne.cropTop = 7;
    shortOne.MovingMosaic();
    // Row r takes row (r + 7) % 8: row 0 gets the padded row 7, and the two given rows land in
    // rows 1 and 2.
    EXPECT_EQ(shortOne.cfaPattern, QByteArray(2, '\0') + QByteArray("\1\2\3\4", 4) + QByteArray(10, '\0'));
}

TEST(RawMetaData, NodesConditionsAndReplacement)
{
    PContainerNode root;
    PContainerNode other("Other");
    other.AddNode(PDataNode("X", 1));
    PContainerNode tmp("TMP");
    tmp.AddNode(other);
    root.AddNode(tmp);

    CameraSensor s;
    s.multipliers[0] = 2.5f;
    s.tintAsShot = -12;
    s.colorTempAsShot = 65000;
    s.lensInfo = {18.f, 55.f, 3.5f, 5.6f};
    // Set although the flag passed below is false, which shows that the flag and not an empty
    // curve keeps the node out.
    s.toneCurve = {0, 7, 9};
    s.SetRawMetaData(root, false);

    PContainerNode raw = root.FindContainer("TMP/FILTER_Raw");
    // Stops the test here, as the lines below dereference raw.
    ASSERT_TRUE(bool(raw));
    EXPECT_TRUE(bool(root.FindContainer("TMP/Other"))); // the existing TMP is kept
    const QStringList expected = {"Type",          "Orientation",   "BitsPerSample", "WhiteBalance0",
                                  "WhiteBalance1", "WhiteBalance2", "ExposureTime",  "ColorTempAsShot",
                                  "TintAsShot",    "ISO",           "FocalLength",   "ApertureValue",
                                  "FNumber",       "Make",          "Model",         "LensInfo"};
    QStringList names;
    for (const PDataNode& n : raw->dataNodes)
        names << QString::fromLatin1(n->name);
    EXPECT_EQ(names, expected); // three colours: no "WhiteBalance3"; no shutter count, no tone curve
    EXPECT_EQ(raw.GetDataNode("Type").GetValue(0).toString(), "Qorva::Document::Filters::PostProcessing");
    // The stored type is checked apart from the value, because toFloat() would also convert a
    // double or an integer.
    EXPECT_EQ(raw.GetDataNode("WhiteBalance0").GetValue(0).userType(), int(QMetaType::Float));
    EXPECT_EQ(raw.GetDataNode("WhiteBalance0").GetValue(0).toFloat(), 2.5f);
    EXPECT_EQ(raw.GetDataNode("TintAsShot").GetValue(0), QVariant(-12));
    EXPECT_EQ(raw.GetDataNode("ColorTempAsShot").GetValue(0), QVariant(65000));
    EXPECT_EQ(raw.GetDataNode("LensInfo")->values.size(), 4);
    EXPECT_EQ(raw.GetDataNode("LensInfo").GetValue(3).userType(), int(QMetaType::Float));

    // A second call replaces nodes of the same name, moving them last; a node
    // the second sensor skips stays from the first.
    CameraSensor four;
    four.fourColors = true;
    four.iso = 800;
    four.shutterCount = 1234;
    four.toneCurve = {0, 7, 9};
    four.SetRawMetaData(root, true);
    names.clear();
    // Reads through the handle found before the second call, so the container has to be updated in
    // place, not exchanged for a new one.
    for (const PDataNode& n : raw->dataNodes)
        names << QString::fromLatin1(n->name);
    // The second sensor has no lens data, so this node stays put while the replaced ones are
    // appended behind it.
    EXPECT_EQ(names.first(), "LensInfo");
    EXPECT_EQ(names.mid(names.indexOf("WhiteBalance3") - 3, 4),
              QStringList({"WhiteBalance0", "WhiteBalance1", "WhiteBalance2", "WhiteBalance3"}));
    EXPECT_EQ(names.mid(names.size() - 2), QStringList({"ShutterCount", "ToneCurve"}));
    EXPECT_EQ(raw.GetDataNode("ISO").GetUIntValue(0), 800u);
    EXPECT_EQ(raw.GetDataNode("ToneCurve")->values, (QList<QVariant>{0, 7, 9}));
    EXPECT_EQ(names.count("ISO"), 1);
}

// Sizes that cannot be are damage; a frame or image past the side or area
// bound, and one just inside it, are sized as a whole file could be.
TEST(RawGeometry, GuardRefusesUnusableSizes)
{
    const QString damaged = "Damaged file!", tooLarge = "The picture is too large to open!";
    // Starts from a frame that passes, applies one change and returns the error message, or an
    // empty string if the size is accepted. The picture width 5980 is 6000 less the two crops of
    // 10.
    const auto refusal = [](const std::function<void(CameraSensor&, int&, int&)>& change) {
        CameraSensor s;
        s.sensorWidth = 6000;
        s.sensorHeight = 4000;
        s.cropLeft = 10;
        s.cropRight = 10;
        s.cfaPattern = QByteArray(16, '\1');
        int w = 5980, h = 4000;
        change(s, w, h);
        try {
            CheckRawGeometry(s, w, h);
        } catch (const FileFormatError& e) {
            return e.Message();
        }
        return QString();
    };
    // Sides and area are bounded separately: 65536 x 4000 is below 2^28 and fails by its side
    // alone. Crops must leave something over: 10 + 5990 uses up all 6000 columns. The pattern
    // needs 16 bytes, or 36 for 6 x 6, so 15 bytes fail, as do 16 with cfa6x6 set.
    const struct
    {
        std::function<void(CameraSensor&, int&, int&)> change;
        QString error;
    } cases[] = {
        {[](CameraSensor&, int&, int&) {}, {}},
        {[](CameraSensor& s, int&, int&) {
             // A demosaiced picture passes without a pattern.
             s.cfaPattern.clear();
             s.demosaiced = true;
         },
         {}},
        {[](CameraSensor& s, int& w, int& h) { s.sensorWidth = w = s.sensorHeight = h = 16384; }, {}},
        {[](CameraSensor& s, int& w, int& h) {
             // 65535 * 4096 is 4096 below 2^28; the 16384 square above hits 2^28 exactly and still
             // passes.
             s.sensorWidth = w = 65535;
             s.sensorHeight = h = 4096;
         },
         {}}, // the longest side
        {[](CameraSensor& s, int&, int&) { s.sensorWidth = 0; }, damaged},
        {[](CameraSensor&, int& w, int&) { w = 0; }, damaged},
        {[](CameraSensor&, int&, int& h) { h = -5; }, damaged},
        {[](CameraSensor& s, int&, int&) { s.sensorWidth = 65536; }, tooLarge},
        {[](CameraSensor&, int& w, int&) { w = 65536; }, tooLarge},
        {[](CameraSensor& s, int& w, int& h) {
             // Both sides are allowed by themselves, but one row more than in the accepted case
             // takes the area 61439 past 2^28.
             s.sensorWidth = w = 65535;
             s.sensorHeight = h = 4097;
         },
         tooLarge}, // area just over 2^28
        {[](CameraSensor& s, int& w, int& h) { s.sensorWidth = s.sensorHeight = w = h = 16385; }, tooLarge},
        {[](CameraSensor& s, int&, int&) { s.cropTop = -1; }, damaged},
        {[](CameraSensor& s, int&, int&) { s.cropRight = 5990; }, damaged},
        {[](CameraSensor& s, int&, int&) { s.cropBottom = 4000; }, damaged},
        {[](CameraSensor& s, int&, int&) { s.cfaPattern.chop(1); }, damaged},
        {[](CameraSensor& s, int&, int&) { s.cfa6x6 = true; }, damaged},
    };
    // The index is printed because many cases share a message, which alone would not tell which
    // one failed.
    for (std::size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
        EXPECT_EQ(refusal(cases[i].change), cases[i].error) << "case " << i;
}
