// The built-in colour matrices by model key, their fallbacks and the model
// key itself, and the Samsung lens table.
#include "formats/raw/CameraSensor.h"
#include "formats/rawfronts/CameraMatrices.h"
#include "formats/rawfronts/SamsungLens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Qorva::Document::FileFormat;

namespace {

// Copies the values out, so that two matrices can be compared whole and the result outlives the
// sensor it came from.
std::vector<double> elements(const Qorva::MatrixDynamic<double>& m)
{
    return std::vector<double>(m.data, m.data + m.count());
}

// The two matrices a sensor ends up with for one key, as flat lists of nine.
struct Developed
{
    std::vector<double> m1, m2;
};

// Looks a key up the way a reader would: a fresh sensor of three colours goes through
// SetCameraMatrices, so nothing carries over from an earlier key.
Developed matricesFor(const CameraMatrixTable& table, uint32_t key)
{
    CameraSensor sensor;
    sensor.colorCount = 3;
    sensor.modelId = key;
    SetCameraMatrices(sensor, table);
    // These are EXPECT and not ASSERT because a fatal assertion returns without a value, which
    // this function cannot do. A wrong shape is recorded and the caller's comparison still runs.
    EXPECT_EQ(sensor.colorMatrix1.rows, 3);
    EXPECT_EQ(sensor.colorMatrix1.columns, 3);
    EXPECT_EQ(sensor.colorMatrix2.rows, 3);
    EXPECT_EQ(sensor.colorMatrix2.columns, 3);
    return {elements(sensor.colorMatrix1), elements(sensor.colorMatrix2)};
}

// The Kodak, Fujifilm and Panasonic tables give this one for both matrices when the key is
// unknown.
const std::vector<double> kFallbackA = {1.9627, -0.6108, -0.3414, -0.9788, 1.9161,
                                        0.0335, 0.0287,  -0.1407, 1.3492};
// The Leaf and Samsung tables fall back to a pair of two different matrices, this one and the
// next.
const std::vector<double> kFallbackB1 = {1.1681, -0.4928, -0.0648, -0.5013, 1.3274,
                                         0.1891, -0.0444, 0.1358,  0.9125};
const std::vector<double> kFallbackB2 = {1.0332, -0.3234, -0.1168, -0.6111, 1.4639,
                                         0.1520, -0.1352, 0.2647,  0.8331};

// The vectors are compared with ==, without tolerance, so the table must yield the very double
// that the literal stands for. Dividing 15463 by 10000 does, being correctly rounded; multiplying
// by 0.0001 can miss by the last bit.
TEST(CameraMatrices, TellingEntriesBitForBit)
{
    // Holds the table by reference, so each table function has to return an object that outlives
    // the loop.
    struct Case
    {
        const char* name;
        const CameraMatrixTable& table;
        uint32_t key;
        std::vector<double> m1, m2;
    } const cases[] = {
        {"Kodak 5CA237A7",
         KdcMatrixTable(),
         0x5CA237A7,
         {1.5463, -0.7578, 0.0196, -0.5835, 1.3172, 0.2976, -0.0626, 0.1273, 0.8044},
         {1.2805, -0.4662, -0.1376, -0.7480, 1.5267, 0.2360, -0.1626, 0.2194, 0.7904}},
        {"Kodak A9FD761F",
         KdcMatrixTable(),
         0xA9FD761F,
         {1.2413, -0.5270, -0.0613, -0.1204, 0.9387, 0.2150, 0.0270, 0.0824, 0.4992},
         {1.1749, -0.4048, -0.1309, -0.1867, 1.0572, 0.1489, -0.0138, 0.1449, 0.4522}},
        {"Leaf Aptus-II 10",
         MosMatrixTable(),
         0x155C9A68,
         {0.7282, 0.1991, -0.1238, -0.5212, 1.2267, 0.3343, -0.0864, 0.2535, 0.6365},
         {0.7527, 0.1285, -0.0166, -0.6929, 1.4061, 0.3176, -0.1995, 0.3747, 0.6077}},
        {"Leaf AFi-II 7",
         MosMatrixTable(),
         0xB8402CF2,
         {0.7268, 0.0203, -0.0374, -0.5082, 1.2246, 0.3217, -0.1095, 0.2769, 0.6512},
         {0.7691, -0.0108, -0.0339, -0.6185, 1.3627, 0.2833, -0.2046, 0.3899, 0.5952}},
        {"Fujifilm D4FE33ED",
         RafMatrixTable(),
         0xD4FE33ED,
         {1.4143, -0.6562, -0.0590, -0.2896, 1.0673, 0.2569, 0.0255, 0.0893, 0.5002},
         {1.3690, -0.5358, -0.1474, -0.3369, 1.1600, 0.1998, -0.0132, 0.1554, 0.4395}},
        {"Panasonic 60BAC42B",
         Rw2MatrixTable(),
         0x60BAC42B,
         {1.1127, -0.5386, 0.0410, -0.1849, 0.9339, 0.2962, 0.0066, 0.0807, 0.5378},
         {1.0148, -0.3743, -0.0991, -0.2837, 1.1366, 0.1659, -0.0701, 0.1893, 0.4899}},
        {"Samsung 0B259D50",
         SrwMatrixTable(),
         0x0B259D50,
         {0.8306, -0.3396, -0.0291, -0.4093, 1.1851, 0.2540, -0.0400, 0.1133, 0.5868},
         {0.7557, -0.2522, -0.0739, -0.4679, 1.2949, 0.1894, -0.0840, 0.1777, 0.5311}},
    };
    for (const Case& c : cases) {
        // Names the camera in the failure message, which would otherwise show only two lists of
        // numbers.
        SCOPED_TRACE(c.name);
        const Developed d = matricesFor(c.table, c.key);
        EXPECT_EQ(d.m1, c.m1);
        EXPECT_EQ(d.m2, c.m2);
    }
}

// Keys of one group must lead to equal matrices. Keys missing from a table would also agree, all
// on the fallback; the next test rules that out, as it lists every key used here.
TEST(CameraMatrices, SharedKeysGiveTheSamePair)
{
    struct Group
    {
        const CameraMatrixTable& table;
        std::vector<uint32_t> keys;
    } const groups[] = {
        {RafMatrixTable(), {0x9B58AC89, 0xA152CDF9, 0xD4FE33ED, 0xD52C5157, 0xE224A33C, 0xE99E1A5D}},
        {RafMatrixTable(), {0x0B611C90, 0x478D0442, 0xC3B89698}},
        {RafMatrixTable(), {0x44AF1558, 0x5DB42419, 0xF5F2B247}},
        {RafMatrixTable(), {0x52232450, 0x7AE0214E}},
        {RafMatrixTable(), {0x6A134EA3, 0x7D6A9104, 0xDF20234F}},
        {RafMatrixTable(), {0x72FB3BBF, 0xBA1BB4CF}},
        {RafMatrixTable(), {0x8F993FFE, 0x9061B588}},
        {RafMatrixTable(), {0xD832AC04, 0xDEF96EEF}},
        {Rw2MatrixTable(), {0x3CB4EF95, 0x858C8EFF}},
        {Rw2MatrixTable(), {0x46B46E87, 0x4BB3DF03}},
        {Rw2MatrixTable(), {0x51CDB120, 0xC8C4E09A}},
        {SrwMatrixTable(), {0x0B259D50, 0x867964A6, 0xEA92DA86, 0xF0EA6BEE}},
        {SrwMatrixTable(), {0x199032BE, 0xE8333098, 0xF389EBC7}},
    };
    for (const Group& g : groups) {
        SCOPED_TRACE(g.keys.front());
        // The first key is the reference and is looked up again in the loop, which also shows that
        // a repeated lookup gives the same result.
        const Developed first = matricesFor(g.table, g.keys.front());
        for (uint32_t key : g.keys) {
            const Developed d = matricesFor(g.table, key);
            EXPECT_EQ(d.m1, first.m1) << std::hex << key;
            EXPECT_EQ(d.m2, first.m2) << std::hex << key;
        }
    }
}

// Ties the number of keys to the number of matrix pairs. Fujifilm has 39 keys: 16 with a pair of
// their own and 23 in the eight groups above, which makes 24 pairs. Panasonic has 34 keys, 28
// alone and six in three groups, so 31 pairs.
TEST(CameraMatrices, EveryListedKeyIsKnownAndPairsAreCountedRight)
{
    struct Reader
    {
        const char* name;
        const CameraMatrixTable& table;
        std::vector<uint32_t> keys;
        // Table entries, one for each matrix pair however many keys share it. A new camera that
        // reuses a pair adds to the keys but not to this.
        std::size_t pairs;
    } const readers[] = {
        {"Kodak", KdcMatrixTable(), {0x5CA237A7, 0xA9FD761F}, 2},
        {"Leaf",
         MosMatrixTable(),
         {0x13975883, 0x155C9A68, 0x1A8DA1E7, 0x3037C5B4, 0x7639F7B0, 0xA3F89DCF, 0xB8402CF2},
         7},
        {"Fujifilm",
         RafMatrixTable(),
         {0x15CCF982, 0x31F2ABDC, 0x352F5DF6, 0x459FA6FD, 0x5647C2C7, 0x5AB1C722, 0x5BBEC64D, 0x6F90CA35,
          0x7398358A, 0x92E413BC, 0x942FD157, 0x96696F0E, 0xA7D4539C, 0xC6C3E6A2, 0xE3A8B97E, 0xE9FF7807,
          0x0B611C90, 0x478D0442, 0xC3B89698, 0x44AF1558, 0x5DB42419, 0xF5F2B247, 0x52232450, 0x7AE0214E,
          0x6A134EA3, 0x7D6A9104, 0xDF20234F, 0x72FB3BBF, 0xBA1BB4CF, 0x8F993FFE, 0x9061B588, 0x9B58AC89,
          0xA152CDF9, 0xD4FE33ED, 0xD52C5157, 0xE224A33C, 0xE99E1A5D, 0xD832AC04, 0xDEF96EEF},
         24},
        {"Panasonic",
         Rw2MatrixTable(),
         {0x0608CA2D, 0x10D030A4, 0x2140FD82, 0x314E5772, 0x4792D4D8, 0x4AE18166, 0x4CDE1B1A,
          0x50526DAB, 0x5647CD14, 0x56A07539, 0x5D985EC1, 0x5E89E599, 0x60BAC42B, 0x67D70032,
          0x6CBF871B, 0x6CEF2BCA, 0x6F790FE3, 0x8EB4A507, 0xB23968EB, 0xB44D9D1B, 0xB60B2342,
          0xBFC3D00C, 0xCB7CD707, 0xCF4E9CAE, 0xCFA43EEE, 0xCFA92483, 0xD2BA8EB9, 0xD5D74AA0,
          0x3CB4EF95, 0x858C8EFF, 0x46B46E87, 0x4BB3DF03, 0x51CDB120, 0xC8C4E09A},
         31},
        {"Samsung",
         SrwMatrixTable(),
         {0x05AC4120, 0x9DEEB8CF, 0xAAAC415F, 0x0B259D50, 0x867964A6, 0xEA92DA86, 0xF0EA6BEE, 0x199032BE,
          0xE8333098, 0xF389EBC7},
         5},
    };
    for (const Reader& r : readers) {
        SCOPED_TRACE(r.name);
        std::size_t listed = 0;
        // Sums the keys over the entries, as one entry can serve several.
        for (std::size_t i = 0; i < r.table.entryCount; ++i)
            listed += r.table.entries[i].keyCount;
        // The keys listed here are distinct and the loop below finds each of them, so an equal
        // total leaves no room in the table for a duplicate or an unlisted key.
        EXPECT_EQ(listed, r.keys.size()) << "each key once";
        EXPECT_EQ(r.table.entryCount, r.pairs);
        // Key 0 is in none of the lists and so stands for an unknown camera.
        const Developed fallback = matricesFor(r.table, 0);
        for (uint32_t key : r.keys) {
            const Developed d = matricesFor(r.table, key);
            // A key fails only when both matrices equal the fallback's, since a known camera may
            // share one of the two.
            EXPECT_FALSE(d.m1 == fallback.m1 && d.m2 == fallback.m2) << std::hex << key;
            // Catches a mistyped digit count in the first matrix: 0.12345 would scale to 1234.5,
            // half a unit from a whole number. The small tolerance absorbs the rounding of the
            // multiplication.
            for (double v : d.m1)
                EXPECT_NEAR(v * 10000, std::round(v * 10000), 1e-6) << "four decimal places";
        }
    }
}

TEST(CameraMatrices, UnknownKeysGetTheReadersFallback)
{
    // These three tables have a single fallback matrix, so both results are compared with the same
    // list.
    for (const CameraMatrixTable* table : {&KdcMatrixTable(), &RafMatrixTable(), &Rw2MatrixTable()}) {
        const Developed d = matricesFor(*table, 0);
        EXPECT_EQ(d.m1, kFallbackA);
        EXPECT_EQ(d.m2, kFallbackA);
    }
    // Here the two results differ, and a mix-up of first and second would show. The key is again
    // one that no list above contains.
    for (const CameraMatrixTable* table : {&MosMatrixTable(), &SrwMatrixTable()}) {
        const Developed d = matricesFor(*table, 0x12345678);
        EXPECT_EQ(d.m1, kFallbackB1);
        EXPECT_EQ(d.m2, kFallbackB2);
    }
}

// The case where sharing would be easiest to introduce is the one tested: equal matrices that must
// still be separate buffers.
TEST(CameraMatrices, MatricesOwnTheirStorage)
{
    CameraSensor sensor;
    sensor.colorCount = 3;
    sensor.modelId = 0; // fallback A: the second matrix is a copy of the first
    SetCameraMatrices(sensor, KdcMatrixTable());
    EXPECT_NE(sensor.colorMatrix1.data, sensor.colorMatrix2.data);
    // Writes through the first matrix only; with common storage the zero would turn up in the
    // second, which must keep 1.9627.
    sensor.colorMatrix1.at(0, 0) = 0.0;
    EXPECT_EQ(sensor.colorMatrix2.at(0, 0), 1.9627);
}

TEST(CameraMatrices, ModelKeyIsTheCrcOfTheTrimmedLatin1Text)
{
    // CRC-32 check value of the nine digits.
    EXPECT_EQ(CameraModelKey("123456789"), 0xCBF43926u);
    // Blanks and tabs at either end do not count, so a padded model name finds the same matrices.
    EXPECT_EQ(CameraModelKey("  123456789 \t"), 0xCBF43926u);
    EXPECT_EQ(CameraModelKey(""), 0u);
    // The key made from raw bytes must agree with the one made from text, so that both lead to the
    // same table entry.
    EXPECT_EQ(CameraBytesKey(QByteArray("12345")), CameraModelKey("12345"));
    // A character beyond Latin-1 counts as "?".
    EXPECT_EQ(CameraModelKey(QString::fromUtf8("A\u20ACB")), CameraModelKey("A?B"));
}

TEST(SamsungLens, TableRowsAndUnknownNumbers)
{
    // The order is shortest and longest focal length, then the widest aperture at each: 18-55 mm,
    // f/3.5-5.6.
    EXPECT_EQ(SamsungLensInfo(2), QList<float>({18.0f, 55.0f, 3.5f, 5.6f}));
    EXPECT_EQ(SamsungLensInfo(6), QList<float>({18.0f, 200.0f, 3.5f, 6.3f}));
    // A fixed focal length fills both ends of each range with the same number, so the list always
    // has four values here.
    EXPECT_EQ(SamsungLensInfo(10), QList<float>({45.0f, 45.0f, 1.8f, 1.8f}));
    EXPECT_EQ(SamsungLensInfo(11), SamsungLensInfo(10));
    EXPECT_EQ(SamsungLensInfo(12), QList<float>({12.0f, 24.0f, 4.0f, 5.6f}));
    // Numbers just outside the known rows, and the largest 32-bit value, which is also what 0 - 1
    // wraps to in unsigned arithmetic. An unknown lens gives an empty list, not zeros.
    for (unsigned n : {0u, 13u, 4294967295u})
        EXPECT_TRUE(SamsungLensInfo(n).isEmpty()) << n;
}

} // namespace
