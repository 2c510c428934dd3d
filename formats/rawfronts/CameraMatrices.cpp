// The matrix tables of the KDC, MOS, RAF, RW2 and SRW readers and the lookup
// that fills a sensor's two calibration matrices from them.
#include "formats/rawfronts/CameraMatrices.h"

#include "formats/core/CameraSensor.h"

#include <QByteArray>

#include <zlib.h>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

// Fallback A of the Kodak, Fujifilm and Panasonic readers.
const double kFallbackA[9] = {1.9627, -0.6108, -0.3414, -0.9788, 1.9161, 0.0335, 0.0287, -0.1407, 1.3492};
// Fallback pair B of the Leaf and Samsung readers.
const double kFallbackB1[9] = {1.1681, -0.4928, -0.0648, -0.5013, 1.3274, 0.1891, -0.0444, 0.1358, 0.9125};
const double kFallbackB2[9] = {1.0332, -0.3234, -0.1168, -0.6111, 1.4639, 0.1520, -0.1352, 0.2647, 0.8331};

#define KEYS(name, ...) const uint32_t name[] = {__VA_ARGS__}
#define ENTRY(keys, ...) {keys, sizeof(keys) / sizeof(keys[0]), __VA_ARGS__}

// Kodak: the whole table.
KEYS(kKdc5CA237A7, 0x5CA237A7);
KEYS(kKdcA9FD761F, 0xA9FD761F);
const CameraMatrixEntry kKdcEntries[] = {
    ENTRY(kKdc5CA237A7, {1.5463, -0.7578, 0.0196, -0.5835, 1.3172, 0.2976, -0.0626, 0.1273, 0.8044},
          {1.2805, -0.4662, -0.1376, -0.7480, 1.5267, 0.2360, -0.1626, 0.2194, 0.7904}),
    ENTRY(kKdcA9FD761F, {1.2413, -0.5270, -0.0613, -0.1204, 0.9387, 0.2150, 0.0270, 0.0824, 0.4992},
          {1.1749, -0.4048, -0.1309, -0.1867, 1.0572, 0.1489, -0.0138, 0.1449, 0.4522}),
};

// Leaf backs, keyed by the first five bytes of the serial number.
KEYS(kMos155C9A68, 0x155C9A68);
KEYS(kMosB8402CF2, 0xB8402CF2);
const CameraMatrixEntry kMosEntries[] = {
    ENTRY(kMos155C9A68, {0.7282, 0.1991, -0.1238, -0.5212, 1.2267, 0.3343, -0.0864, 0.2535, 0.6365},
          {0.7527, 0.1285, -0.0166, -0.6929, 1.4061, 0.3176, -0.1995, 0.3747, 0.6077}),
    ENTRY(kMosB8402CF2, {0.7268, 0.0203, -0.0374, -0.5082, 1.2246, 0.3217, -0.1095, 0.2769, 0.6512},
          {0.7691, -0.0108, -0.0339, -0.6185, 1.3627, 0.2833, -0.2046, 0.3899, 0.5952}),
};

// Fujifilm.
KEYS(kRafD4FE33ED, 0x9B58AC89, 0xA152CDF9, 0xD4FE33ED, 0xD52C5157, 0xE224A33C, 0xE99E1A5D);
const CameraMatrixEntry kRafEntries[] = {
    ENTRY(kRafD4FE33ED, {1.4143, -0.6562, -0.0590, -0.2896, 1.0673, 0.2569, 0.0255, 0.0893, 0.5002},
          {1.3690, -0.5358, -0.1474, -0.3369, 1.1600, 0.1998, -0.0132, 0.1554, 0.4395}),
};

// Panasonic.
KEYS(kRw260BAC42B, 0x60BAC42B);
const CameraMatrixEntry kRw2Entries[] = {
    ENTRY(kRw260BAC42B, {1.1127, -0.5386, 0.0410, -0.1849, 0.9339, 0.2962, 0.0066, 0.0807, 0.5378},
          {1.0148, -0.3743, -0.0991, -0.2837, 1.1366, 0.1659, -0.0701, 0.1893, 0.4899}),
};

// Samsung.
KEYS(kSrw0B259D50, 0x0B259D50, 0x867964A6, 0xEA92DA86, 0xF0EA6BEE);
const CameraMatrixEntry kSrwEntries[] = {
    ENTRY(kSrw0B259D50, {0.8306, -0.3396, -0.0291, -0.4093, 1.1851, 0.2540, -0.0400, 0.1133, 0.5868},
          {0.7557, -0.2522, -0.0739, -0.4679, 1.2949, 0.1894, -0.0840, 0.1777, 0.5311}),
};

#undef ENTRY
#undef KEYS

template <std::size_t N> constexpr std::size_t countOf(const CameraMatrixEntry (&)[N])
{
    return N;
}

void writeRows(MatrixDynamic<double>& matrix, const double* values)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            matrix.at(r, c) = values[r * 3 + c];
}

const CameraMatrixEntry* findEntry(const CameraMatrixTable& table, uint32_t key)
{
    for (std::size_t i = 0; i < table.entryCount; ++i) {
        const CameraMatrixEntry& entry = table.entries[i];
        for (std::size_t k = 0; k < entry.keyCount; ++k)
            if (entry.keys[k] == key) return &entry;
    }
    return nullptr;
}

} // namespace

const CameraMatrixTable& KdcMatrixTable()
{
    static const CameraMatrixTable table{kKdcEntries, countOf(kKdcEntries), /*fallbackPair=*/false};
    return table;
}

const CameraMatrixTable& MosMatrixTable()
{
    static const CameraMatrixTable table{kMosEntries, countOf(kMosEntries), /*fallbackPair=*/true};
    return table;
}

const CameraMatrixTable& RafMatrixTable()
{
    static const CameraMatrixTable table{kRafEntries, countOf(kRafEntries), /*fallbackPair=*/false};
    return table;
}

const CameraMatrixTable& Rw2MatrixTable()
{
    static const CameraMatrixTable table{kRw2Entries, countOf(kRw2Entries), /*fallbackPair=*/false};
    return table;
}

const CameraMatrixTable& SrwMatrixTable()
{
    static const CameraMatrixTable table{kSrwEntries, countOf(kSrwEntries), /*fallbackPair=*/true};
    return table;
}

uint32_t CameraBytesKey(const QByteArray& bytes)
{
    return uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
}

uint32_t CameraModelKey(const QString& model)
{
    return CameraBytesKey(model.trimmed().toLatin1());
}

void SetCameraMatrices(CameraSensor& sensor, const CameraMatrixTable& table)
{
    const int rows = int(sensor.colorCount) < 3 ? 3 : int(sensor.colorCount);
    sensor.colorMatrix1.resize(3, rows);
    sensor.colorMatrix2.resize(3, rows);
    if (const CameraMatrixEntry* entry = findEntry(table, sensor.modelId)) {
        writeRows(sensor.colorMatrix1, entry->colorMatrix1);
        writeRows(sensor.colorMatrix2, entry->colorMatrix2);
    } else if (table.fallbackPair) {
        writeRows(sensor.colorMatrix1, kFallbackB1);
        writeRows(sensor.colorMatrix2, kFallbackB2);
    } else {
        writeRows(sensor.colorMatrix1, kFallbackA);
        sensor.colorMatrix2 = sensor.colorMatrix1;
    }
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
