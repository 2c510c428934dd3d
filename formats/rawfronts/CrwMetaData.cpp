// The CRW structure's metadata: the sensor description taken from the walked
// CIFF tree (camera, geometry by model, white balance, colour-filter pattern)
// or from the table of headerless sensor dumps, and the colour matrices of
// the CRW models.
#include "formats/rawfronts/CameraMatrices.h"
#include "formats/rawfronts/Cr2FileStruct.h"
#include "formats/rawfronts/CrwFileStruct.h"
#include "formats/stream/FileFormatError.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

// Works out what the pixel code must know about a frame: its size on the sensor, the crops, the
// sample depth, the colour pattern, the gains and where the data starts. ReadMetaData takes one of
// two roads, a table row found by file size or the walked CIFF tree, and both end in
// CommonSettings, which derives the image size, white level and neutral values. Later records
// overwrite what earlier ones set, so the order of the reads in ReadCiff and ReadExif is part of
// the result. SetMatrix comes after them, as it depends on modelId and colorCount.
struct DumpModel
{
    qint64 size;
    const char* model;
    // The last four are pixels to cut off at each side. They stand as top, left, right, bottom
    // here, but BorderRule lists right, left, top, bottom.
    int width, height, top, left, right, bottom;
    float red, blue; // 0: no balance known
};

// The exact byte count is the key and must stay unique: ReadHeaderless goes through all rows, so
// of two equal sizes the last would win. In the first row the borders cut 2400 x 1766 down to 2344
// x 1754.
const DumpModel kDumps[] = {
    {5298000, "Canon PowerShot SD300", 2400, 1766, 12, 12, 44, 0, 0, 0},
    {6553440, "Canon PowerShot A460", 2664, 1968, 4, 4, 44, 0, 0, 0},
    {6573120, "Canon PowerShot A610", 2672, 1968, 8, 12, 44, 0, 1.8f, 1.5f},
    {6653280, "Canon PowerShot A530", 2672, 1992, 6, 10, 42, 0, 0, 0},
    {7710960, "Canon PowerShot S3 IS", 2888, 2136, 8, 44, 4, 0, 1.58f, 1.7186f},
    {9219600, "Canon PowerShot A620", 3152, 2340, 12, 36, 4, 0, 1.5f, 1.9f},
    {9243240, "Canon PowerShot A470", 3152, 2346, 6, 12, 44, 0, 0, 0},
    {10341600, "Canon PowerShot A720", 3336, 2480, 5, 6, 32, 3, 1.9f, 2.0f},
    {10383120, "Canon PowerShot A630", 3344, 2484, 6, 12, 44, 0, 0, 0},
    {12945240, "Canon PowerShot A640", 3736, 2772, 6, 12, 52, 6, 2.3f, 1.5f},
    {15467760, "Canon PowerShot SX110 IS", 3720, 2772, 12, 6, 30, 0, 0, 0},
    {15534576, "Canon PowerShot SX120 IS", 3728, 2778, 18, 16, 48, 0, 0, 0},
    {15636240, "Canon PowerShot A650", 4104, 3048, 12, 48, 24, 12, 1.5f, 2.5f},
    {18653760, "Canon PowerShot SX20 IS", 4080, 3048, 12, 24, 24, 0, 0, 0},
};

// Corrections to the borders a SensorInfo record gives. ReadExif subtracts right, left and top
// from the distances it finds, while bottom is the crop itself.
struct BorderRule
{
    int right, left, top, bottom; // bottom -1: cropBottom unchanged
};

// The key is modelId. A larger right, left or top number makes the crop smaller and so keeps more
// of the sensor. Models not listed get the default.
BorderRule borderRule(uint32_t key)
{
    switch (key) {
    case 0x01100000:
    case 0x01110000:
    case 0x01190000:
    case 0x01210000:
        return {21, 20, 8, 2};
    case 0x01120000:
        return {21, 20, 6, 2};
    case 0x01140000:
        return {9, 8, 6, 2};
    case 0x01290000:
    case 0x01310000:
        return {13, 12, 8, 3};
    case 0x01370000:
        return {13, 12, 12, 6};
    case 0x01380000:
    case 0x01400000:
        return {21, 20, 12, 4};
    case 0x01390000:
        return {13, 12, 8, 2};
    case 0x03010000:
        return {17, 24, 13, -1};
    case 0x04040000:
        return {21, 20, 7, 3};
    default:
        return {9, 8, 4, -1};
    }
}

bool present(const PDataNode& node)
{
    return !node.isEmpty();
}

// Values are read wide and cut to 32 bits, so a stored -1 comes out as 4294967295 and intOf turns
// it back into -1. What is not a number gives 0, which the balance code takes as a divisor it can
// not use.
unsigned uintOf(const PDataNode& node, int i = 0)
{
    const QVariant v = node.GetValue(i);
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    return ok ? unsigned(quint32(n)) : 0u;
}

int intOf(const PDataNode& node, int i = 0)
{
    return int(uintOf(node, i));
}

// The model name is later compared as a whole and made into a key, where a blank at the end would
// make it another model; hence the trimming.
QString textOf(const PDataNode& node)
{
    return node.GetValue(0).toString().trimmed();
}

// The character of an index table at index; past its end, the first one.
unsigned tableEntry(const char* table, unsigned index)
{
    const std::size_t length = std::strlen(table);
    // Taking '0' off also works for the character after '9': ':' stands for 10.
    return unsigned(table[index < length ? index : 0] - '0');
}

// Unpacks sixteen two-bit codes, lowest bits first, into eight rows of two. The byte 0x94 gives 0,
// 1, 1, 2, which is red, green over green, blue; 0x94949494 repeats that four times.
QByteArray patternOf(uint32_t word)
{
    QByteArray pattern(16, '\0');
    for (int i = 0; i < 16; ++i)
        pattern[i] = char((word >> (2 * i)) & 3);
    return pattern;
}

} // namespace

// Only a FileFormatError becomes false; other exceptions pass through. After a failure
// CommonSettings has not run, so width, height and the levels are not to be used, and root may
// already hold part of the tree.
bool CrwFileStruct::ReadMetaData(PContainerNode root)
{
    if (headerless) {
        ReadHeaderless();
        CommonSettings();
        return true;
    }
    try {
        if (!ReadCiff(root)) return false;
    } catch (const FileFormatError&) {
        return false;
    }
    CommonSettings();
    return true;
}

void CrwFileStruct::ReadHeaderless()
{
    const qint64 size = Size();
    for (const DumpModel& row : kDumps) {
        if (row.size != size) continue;
        make = "Canon";
        model = QString::fromLatin1(row.model);
        sensorWidth = row.width;
        sensorHeight = row.height;
        cropTop = row.top;
        cropLeft = row.left;
        cropRight = row.right;
        cropBottom = row.bottom;
        // Red and blue are gains relative to green, whose multiplier is not touched. A row with 0
        // leaves autoWhiteBalance as it is.
        if (row.red != 0) {
            multipliers[0] = row.red;
            multipliers[2] = row.blue;
            autoWhiteBalance = false;
        }
    }
    // A dump has no ModelID record, so the key is made from the name alone.
    modelId = CameraModelKey(model);
    rawDataOffset = 0;
    m_rawDataKnown = true;
    bitsPerSample = 10;
    // The dumps' rows start with the pattern's first row: no shift by the crop.
    cfaPattern = patternOf(0x94949494u);
}

// The order of the reads matters: RawData comes first because ReadExif adds to its offset, and
// ImageInfo and CameraObject come before EXIF because that may replace the sensor size and modelId
// they gave.
bool CrwFileStruct::ReadCiff(PContainerNode root)
{
    quint64 cursor = 0;
    // The byte order has to be set before the header length is read. The mark itself reads the
    // same either way, as "II" and "MM" are each two equal bytes.
    SetByteOrder(ReadWord(cursor));
    const quint32 headerLength = ReadLong(cursor);
    const qint64 fileSize = Size();
    // The root heap runs from the end of the header to the end of the file, in 32-bit numbers. A
    // header longer than the file would make the subtraction in the next call wrap round, and a
    // larger file would not fit its length.
    if (fileSize < 0 || quint64(headerLength) > quint64(fileSize) || fileSize > qint64(0xFFFFFFFFu))
        return false;
    if (!ReadIFD(root, "TMP", headerLength, uint32_t(fileSize - headerLength))) return false;

    uint32_t patternWord = 0x94949494u;
    PContainerNode tmp = root.GetSubContainer("TMP");
    if (tmp) {
        const PDataNode raw = tmp.GetDataNode("RawData");
        if (present(raw)) {
            rawDataOffset = raw.GetAttribute("Offset").toUInt();
            m_rawDataKnown = true;
        }
        PContainerNode props = tmp.GetSubContainer("ImageProps");
        if (props) {
            PContainerNode info = props.GetSubContainer("ImageInfo");
            if (info) {
                const PDataNode w = info.GetDataNode("ImageWidth");
                // Serves files without a sensor width of their own: an ImageWidth of 3072 gives
                // 3088. ReadExif replaces it when SensorInfo has the width.
                if (present(w)) sensorWidth = int(uintOf(w) + 16);
                const PDataNode h = info.GetDataNode("ImageHeight");
                if (present(h)) sensorHeight = intOf(h);
                const PDataNode rotation = info.GetDataNode("Rotation");
                if (present(rotation)) {
                    // The angles become TIFF orientation values, 3 for the half turn and 6 and 8
                    // for the quarter turns. Other angles count as upright.
                    switch (uintOf(rotation)) {
                    case 180:
                        orientation = 3;
                        break;
                    case 270:
                        orientation = 8;
                        break;
                    case 90:
                        orientation = 6;
                        break;
                    default:
                        orientation = 1;
                        break;
                    }
                }
            }
            PContainerNode camera = props.GetSubContainer("CameraObject");
            if (camera) {
                const PDataNode m = camera.GetDataNode("Make");
                if (present(m)) make = textOf(m);
                const PDataNode n = camera.GetDataNode("Model");
                if (present(n)) {
                    model = textOf(n);
                    // Stands until ReadExif finds a ModelID record, which takes its place.
                    modelId = CameraModelKey(model);
                }
                PContainerNode spec = camera.GetSubContainer("CameraSpecification");
                if (spec) {
                    const PDataNode iso = spec.GetDataNode("BaseISO");
                    if (present(iso)) this->iso = uintOf(iso);
                }
            }
            PContainerNode exif = props.GetSubContainer("EXIF");
            if (exif) ReadExif(exif, patternWord);
        }
    }

    // Without raw data there is nothing to scan: such a file still gives
    // its metadata and previews.
    bitsPerSample = m_rawDataKnown && HasLowbits() ? 12 : 10;
    // Comes after ReadExif and the scan so that it overrides both; ten bits lead SetCodec to
    // Canon10Bit. This pattern repeats only after all eight rows: the lowest byte 0x27 gives 3, 1
    // over 2, 0, and the next one, 0x8D, gives 1, 3 over 0, 2.
    if (model == QLatin1String("Canon PowerShot Pro70")) {
        fourColors = true;
        bitsPerSample = 10;
        patternWord = 0x2D878D27u;
    }
    cfaPattern = patternOf(patternWord);
    // Called once both the pattern and the crops are set. The pixel readers look colours up from
    // the first pixel inside the crop.
    MovingMosaic();
    return true;
}

// The balance is sought in ColorInfo2, then ColorInfo1, then WhiteBalanceTable, and the last
// record with usable values wins. Finding one turns autoWhiteBalance off, so that AutoBalance does
// not measure over it. Of all records here only ColorInfo2 changes patternWord.
void CrwFileStruct::ReadExif(PContainerNode exif, uint32_t& patternWord)
{
    const PDataNode id = exif.GetDataNode("ModelID");
    if (present(id)) modelId = uintOf(id);
    const PDataNode focal = exif.GetDataNode("FocalLength");
    if (present(focal)) focalLength = float(focal.GetValue(0).toDouble());
    const PDataNode temperature = exif.GetDataNode("ColorTemperature");
    if (present(temperature)) colorTempAsShot = static_cast<unsigned short>(uintOf(temperature) & 0xFFFF);

    // The white balance setting of the shot, 0 when none is recorded. It picks the group of values
    // used from ColorInfo1 and WhiteBalanceTable.
    unsigned index = 0;
    PContainerNode shot = exif.GetSubContainer("ShotInfo");
    if (shot) {
        const PDataNode wb = shot.GetDataNode("WhiteBalance");
        if (present(wb)) index = uintOf(wb);
    }
    PContainerNode settings = exif.GetSubContainer("CameraSettings");
    if (settings) {
        const PDataNode lens = settings.GetDataNode("LensType");
        if (present(lens)) lensInfo = Cr2FileStruct::GetLensType(uintOf(lens));
    }
    const PDataNode decoder = exif.GetDataNode("DecoderTable");
    if (present(decoder)) {
        huffmanTable = uintOf(decoder, 0);
        // Moves the start of the data on from the RawData offset, which ReadCiff must therefore
        // have stored before.
        rawDataOffset += uintOf(decoder, 2);
    }

    PContainerNode sensor = exif.GetSubContainer("SensorInfo");
    if (sensor) {
        // Looked up only now because the ModelID record may have replaced the key made from the
        // name.
        const BorderRule rule = borderRule(modelId);
        const PDataNode w = sensor.GetDataNode("SensorWidth");
        if (present(w)) {
            sensorWidth = intOf(w);
            const PDataNode right = sensor.GetDataNode("SensorRightBorder");
            if (present(right)) {
                // Worked in 64 bits because numbers from the file could overflow an int, and held
                // at 0 when the border lies too near the edge. A width of 3152, a right border of
                // 3115 and a rule of 21 leave 16 columns to cut.
                const long long r = (long long)sensorWidth - intOf(right) - rule.right;
                cropRight = r > 0 ? int(r) : 0;
            }
        }
        const PDataNode h = sensor.GetDataNode("SensorHeight");
        if (present(h)) sensorHeight = intOf(h);
        const PDataNode left = sensor.GetDataNode("SensorLeftBorder");
        if (present(left)) {
            // A left border of 84 with a rule of 20 cuts 64 columns; a border of 10 cuts none.
            const long long l = (long long)intOf(left) - rule.left;
            cropLeft = l > 0 ? int(l) : 0;
        }
        const PDataNode top = sensor.GetDataNode("SensorTopBorder");
        if (present(top)) {
            const long long t = (long long)intOf(top) - rule.top;
            cropTop = t > 0 ? int(t) : 0;
        }
        if (rule.bottom >= 0) cropBottom = rule.bottom;
    }

    // Does not test the divisor, so value b must be known to be non-zero before the call.
    const auto ratio = [](const PDataNode& node, int a, int b) {
        return float(uintOf(node, a)) / float(uintOf(node, b));
    };
    const PDataNode info2 = exif.GetDataNode("ColorInfo2");
    const bool haveInfo2 = present(info2);
    if (haveInfo2) {
        // A first value above 512 marks the four-colour layout. Its pattern byte 0x78 gives 0, 2
        // over 3, 1, which is green, magenta over yellow, cyan. Orientations 6 and 8 are set back
        // to 1 here, while 3 is kept.
        if (uintOf(info2, 0) > 512) {
            fourColors = true;
            if (orientation > 4) orientation = 1;
            patternWord = 0x78787878u;
            if (uintOf(info2, 60) != 0) {
                // Value 60 is the common divisor and the multiplier of cyan, at index 1, stays as
                // it was. With 1000 there and 1500 in value 62, green gets 1.5.
                multipliers[0] = ratio(info2, 62, 60);
                multipliers[2] = ratio(info2, 63, 60);
                multipliers[3] = ratio(info2, 61, 60);
                autoWhiteBalance = false;
            }
        } else {
            patternWord = 0x94949494u;
            // Red and blue each have a divisor of their own, values 50 and 53, so both must be
            // non-zero before either gain is set.
            if (uintOf(info2, 50) != 0 && uintOf(info2, 53) != 0) {
                multipliers[0] = ratio(info2, 51, 50);
                multipliers[2] = ratio(info2, 52, 53);
                autoWhiteBalance = false;
            }
        }
    }
    const PDataNode info1 = exif.GetDataNode("ColorInfo1");
    if (present(info1)) {
        // A record of exactly 384 values has an entry for each of the four multipliers and
        // overrides ColorInfo2. Records of other sizes are used only when there is no ColorInfo2.
        if (info1->values.size() == 384) {
            // The last two change places: value 39 goes to multiplier 2 and value 38 to multiplier
            // 3.
            static const int at[4] = {36, 37, 39, 38};
            for (int k = 0; k < 4; ++k) {
                const unsigned v = uintOf(info1, at[k]);
                // The larger the value, the smaller the gain: 2048 gives 0.5 and 512 gives 2. A
                // zero leaves that multiplier as it was.
                if (v != 0) multipliers[k] = 1024.0f / float(v);
            }
            autoWhiteBalance = false;
        } else if (!haveInfo2) {
            unsigned mask[2] = {0, 0};
            unsigned c;
            // A first value of 0x0410 means that the values are stored xored, even positions with
            // 0x0410 and odd ones with 0x45F3. The table turns the setting into a group of four
            // values: outside the Pro1, setting 5 finds ':', which is 10, and 2 more make group
            // 12, values 88 to 91.
            if (uintOf(info1, 0) == 0x0410) {
                mask[0] = 0x0410;
                mask[1] = 0x45F3;
                c = tableEntry(model.contains(QLatin1String("Pro1")) ? "012346000000000000"
                                                                     : "01345:000000006008",
                               index) +
                    2;
            } else {
                // Here the values are plain, so both masks stay 0. Setting 0 gives group 3, values
                // 52 to 55.
                c = tableEntry("323457000000006000", index);
            }
            unsigned a[4];
            // The position 40 + 4 * c is even, so i & 1 tells even positions from odd ones and
            // picks the right mask.
            for (unsigned i = 0; i < 4; ++i)
                a[i] = uintOf(info1, int(40 + 4 * c + i)) ^ mask[i & 1];
            if (a[0] != 0 && a[3] != 0) {
                multipliers[0] = float(a[1]) / float(a[0]);
                multipliers[2] = float(a[2]) / float(a[3]);
                autoWhiteBalance = false;
            }
        }
    }
    const PDataNode table = exif.GetDataNode("WhiteBalanceTable");
    if (present(table)) {
        // A table that reaches value 33 has its groups in another order, so the setting is
        // translated first: 2 becomes 3 and values 13 to 16 are read. In a shorter table 2 is used
        // as it is and gives values 9 to 12.
        if (table.GetValue(33).isValid()) index = tableEntry("0134567028", index);
        unsigned a[4];
        for (unsigned i = 0; i < 4; ++i)
            a[i] = uintOf(table, int(4 * index + 1 + i));
        // The divisors are the middle two of the group, where ColorInfo1 has them at the two ends.
        if (a[1] != 0 && a[2] != 0) {
            multipliers[0] = float(a[0]) / float(a[1]);
            multipliers[2] = float(a[3]) / float(a[2]);
            autoWhiteBalance = false;
        }
    }
}

// Has to run last on either road: it reads the crops, the sample depth, fourColors and the
// multipliers, and makes the width and height that the pixel readers use.
void CrwFileStruct::CommonSettings()
{
    calibrationTemperature1 = 2850.0;
    calibrationTemperature2 = 6500.0;
    colorCount = fourColors ? 4 : 3;
    asShotNeutral.assign(colorCount, 1.0);
    for (unsigned k = 0; k < colorCount; ++k) {
        // A record whose numerator is 0 gives no usable gain: neutral.
        if (!(multipliers[k] > 0.0f) || !std::isfinite(multipliers[k])) multipliers[k] = 1.0f;
        // The neutral value is the inverse of the gain: a multiplier of 2 gives 0.5.
        asShotNeutral[k] = 1.0 / double(multipliers[k]);
    }
    // Ten bits give 1023 and twelve give 4095.
    whiteLevel = static_cast<unsigned short>((1u << bitsPerSample) - 1);
    // Crops that take up more than the sensor give 0, where an unsigned subtraction would wrap to
    // a huge size. GetImageInfo then reports failure.
    const long long h = (long long)sensorHeight - cropTop - cropBottom;
    const long long w = (long long)sensorWidth - cropLeft - cropRight;
    height = h > 0 ? uint32_t(h) : 0;
    width = w > 0 ? uint32_t(w) : 0;
}

// The CRW colour matrices, XYZ to camera, one row per colour plane (green,
// cyan, magenta, yellow on four-colour sensors). Models with a daylight
// matrix only carry it for both illuminants.
namespace {

// Lets the tables keep whole ten-thousandths: M(-2787) is -0.2787. The result has no outer
// brackets, so it suits list entries only, and the name is undefined again after the tables.
#define M(v) (v) / 10000.0

// The matrices are stored row by row, three numbers each, so a three-row entry fills the first
// nine places and the rest are 0. With single set, colorMatrix2 is all zeros and SetMatrix does
// not use it.
struct CrwMatrices
{
    uint32_t key;
    int rows;    // 3 or 4
    bool single; // one matrix for both illuminants
    double colorMatrix1[12];
    double colorMatrix2[12];
};

// A new entry needs the key that ends up in modelId: the value of the ModelID record where the
// file has one, else what CameraModelKey makes of the name. Nothing compares rows with the numbers
// given, so the two must be kept in step by hand.
const CrwMatrices kCrwMatrices[] = {
    {0x01100000,
     3,
     true,
     {M(9194), M(-2787), M(-1059), M(-8098), M(15657), M(2608), M(-2610), M(3064), M(7867)},
     {}},
    {0x01110000,
     3,
     true,
     {M(8606), M(-2573), M(-949), M(-8237), M(15489), M(2974), M(-2649), M(3076), M(9100)},
     {}},
    {0x01120000,
     3,
     true,
     {M(10744), M(-3813), M(-1142), M(-7962), M(15966), M(2075), M(-2492), M(2805), M(7744)},
     {}},
    {0x01140000,
     3,
     true,
     {M(9900), M(-2771), M(-1324), M(-7072), M(14229), M(3140), M(-2790), M(3344), M(8861)},
     {}},
    {0x01190000,
     3,
     true,
     {M(9326), M(-2882), M(-1084), M(-7940), M(15447), M(2677), M(-2620), M(3090), M(7740)},
     {}},
    {0x01210000,
     3,
     true,
     {M(8251), M(-2410), M(-964), M(-8047), M(15430), M(2823), M(-2380), M(2824), M(8119)},
     {}},
    {0x01290000,
     3,
     true,
     {M(9869), M(-2972), M(-942), M(-7314), M(15098), M(2369), M(-1898), M(2536), M(7282)},
     {}},
    {0x01310000,
     3,
     true,
     {M(8979), M(-2658), M(-871), M(-7721), M(15500), M(2357), M(-1773), M(2366), M(6634)},
     {}},
    {0x01370000,
     3,
     true,
     {M(10062), M(-3522), M(-1000), M(-7643), M(15117), M(2730), M(-765), M(817), M(7322)},
     {}},
    {0x01380000,
     3,
     true,
     {M(9976), M(-3810), M(-832), M(-7115), M(14463), M(2906), M(-901), M(989), M(7889)},
     {}},
    {0x01390000,
     3,
     true,
     {M(8794), M(-2482), M(-797), M(-7804), M(15403), M(2572), M(-1422), M(1996), M(7083)},
     {}},
    {0x01400000,
     3,
     true,
     {M(9876), M(-3774), M(-871), M(-7613), M(14807), M(3071), M(-1448), M(1305), M(7485)},
     {}},
    {0x01668000,
     3,
     true,
     {M(6211), M(-1358), M(-896), M(-8557), M(15766), M(3012), M(-3001), M(3507), M(8567)},
     {}},
    {0x03010000,
     4,
     true,
     {M(-5912), M(10768), M(2288), M(-6153), M(10897), M(5944), M(4612), M(-989), M(4333), M(-2907), M(12288),
      M(624)},
     {}},
    {0x04040000,
     4,
     true,
     {M(-5686), M(10300), M(2223), M(-6128), M(10783), M(6163), M(4725), M(-1157), M(4383), M(-2688),
      M(12093), M(604)},
     {}},
    {0x80000168,
     3,
     false,
     {M(8985), M(-3002), M(-447), M(-5604), M(12978), M(2940), M(-1424), M(2167), M(9412)},
     {M(8197), M(-2000), M(-1118), M(-6714), M(14335), M(2592), M(-2536), M(3178), M(8266)}},
    {0x80000170,
     3,
     false,
     {M(8985), M(-3002), M(-447), M(-5604), M(12978), M(2940), M(-1424), M(2167), M(9412)},
     {M(8197), M(-2000), M(-1118), M(-6714), M(14335), M(2592), M(-2536), M(3178), M(8266)}},
    {0x65634619,
     4,
     false,
     {M(-2389), M(7480), M(1754), M(-3481), M(7804), M(6729), M(4139), M(-366), M(3781), M(50), M(7310),
      M(2136)},
     {M(-4155), M(9818), M(1529), M(-5521), M(9870), M(6610), M(3939), M(-25), M(4522), M(-2238), M(10873),
      M(1342)}},
    {0xD2B20C12,
     3,
     true,
     {M(15265), M(-6193), M(-1558), M(-4125), M(12116), M(2010), M(-888), M(1639), M(5220)},
     {}},
    {0xF99F5FD1,
     3,
     true,
     {M(15591), M(-6402), M(-1592), M(-5365), M(13198), M(2168), M(-1300), M(1824), M(5075)},
     {}},
    {0x84E8AB94,
     3,
     true,
     {M(13124), M(-5329), M(-1390), M(-3602), M(11658), M(1944), M(-1612), M(2863), M(4885)},
     {}},
    {0x9DF39AD5,
     3,
     true,
     {M(9427), M(-3036), M(-959), M(-2581), M(10671), M(1911), M(-1039), M(1982), M(4430)},
     {}},
    {0xD3706625,
     3,
     true,
     {M(14573), M(-5482), M(-1546), M(-1266), M(9799), M(1468), M(-1040), M(1912), M(3810)},
     {}},
    {0x1FAAADF6,
     3,
     true,
     {M(14062), M(-5199), M(-1446), M(-4712), M(12470), M(2243), M(-1286), M(2028), M(4836)},
     {}},
};

// Serves both illuminants when modelId is not in the table. It has nine numbers, and SetMatrix
// must not read a fourth row from it.
const double kCrwDefault[9] = {M(31336), M(-16168), M(-4907), M(-9787), M(19161),
                               M(335),   M(721),    M(-2291), M(14054)};

#undef M

} // namespace

// Needs modelId and the colorCount that CommonSettings sets. Rows without data stay 0: a
// four-colour sensor of an unknown model gets the default in its first three rows and zeros in the
// fourth.
void CrwFileStruct::SetMatrix()
{
    // Gives at least one row, so the matrices are not made empty while colorCount is still 0.
    const int rows = int(std::max(colorCount, 1u));
    colorMatrix1.resize(3, rows);
    colorMatrix2.resize(3, rows);
    colorMatrix1.fill(0.0);
    colorMatrix2.fill(0.0);
    const CrwMatrices* found = nullptr;
    // The search does not stop at a match, so of two entries with the same key the last would
    // count.
    for (const CrwMatrices& entry : kCrwMatrices)
        if (entry.key == modelId) found = &entry;
    // A four-row entry meeting a three-plane sensor fills the rows there is
    // room for; the default has three rows only.
    const double* first = found ? found->colorMatrix1 : kCrwDefault;
    const double* second = found && !found->single ? found->colorMatrix2 : first;
    const int given = found ? found->rows : 3;
    // The smaller count protects both sides: no write past the matrix when the entry has more
    // rows, and no read past the entry when the sensor has more planes.
    for (int r = 0; r < std::min(rows, given); ++r)
        for (int c = 0; c < 3; ++c) {
            colorMatrix1.at(r, c) = first[r * 3 + c];
            colorMatrix2.at(r, c) = second[r * 3 + c];
        }
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
