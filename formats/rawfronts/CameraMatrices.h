// The built-in colour matrices of the camera raw readers whose files carry
// none: per reader a table of XYZ-to-camera matrix pairs keyed by a 32-bit
// model key, and the fallback used for every model the table does not know.
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

namespace Qorva {
namespace Document {
namespace FileFormat {

class CameraSensor;

// One matrix pair of a table, shared by every key listed with it. The
// matrices are 3 x 3, row by row: rows camera red, green, blue; columns X, Y, Z.
struct CameraMatrixEntry
{
    const uint32_t* keys;
    std::size_t keyCount;
    double colorMatrix1[9]; // for the 2850 K illuminant
    double colorMatrix2[9]; // for the 6500 K illuminant
};

// A reader's table and what a model outside it gets.
struct CameraMatrixTable
{
    const CameraMatrixEntry* entries;
    std::size_t entryCount;
    // Fallback A: one matrix in colorMatrix1, copied into colorMatrix2.
    // Fallback B: a pair of its own.
    bool fallbackPair;
};

const CameraMatrixTable& KdcMatrixTable();
const CameraMatrixTable& MosMatrixTable();
const CameraMatrixTable& RafMatrixTable();
const CameraMatrixTable& Rw2MatrixTable();
const CameraMatrixTable& SrwMatrixTable();

// The key of a model text: CRC-32 (start 0) of the text trimmed of white
// space at both ends, as Latin-1 bytes (characters above U+00FF become "?").
uint32_t CameraModelKey(const QString& model);
// The CRC-32 of raw bytes, for keys that are not model texts (Leaf serials).
uint32_t CameraBytesKey(const QByteArray& bytes);

// Shapes both matrices of the sensor to colorCount rows of 3 (colorCount at
// least 3) and writes the pair of sensor.modelId, or the table's fallback.
// Touches nothing else of the sensor.
void SetCameraMatrices(CameraSensor& sensor, const CameraMatrixTable& table);

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
