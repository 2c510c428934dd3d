// Small helpers the camera raw structures share for reading their metadata
// tree, for keeping their stream's state around a group of reads, and for
// their summaries.
#pragma once

#include "document/metadata/NodeTree.h"
#include "formats/core/FileFormatTypes.h"
#include "formats/raw/CameraSensor.h"
#include "formats/rawfronts/CameraMatrices.h"
#include "formats/stream/BaseReadWrite.h"
#include "formats/stream/FileFormatError.h"
#include "formats/tags/TagsFileStruct.h"

#include <QIODevice>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace RawStruct {

inline bool Present(const PDataNode& node)
{
    return !node.isEmpty();
}

// A text entry as stored: the tag engine keeps ASCII fields as bytes, with
// their terminator; the text ends at the first zero byte.
inline QString TextOf(const PDataNode& node)
{
    const QVariant value = node.GetValue(0);
    if (value.type() == QVariant::ByteArray) {
        QByteArray bytes = value.toByteArray();
        const int end = bytes.indexOf('\0');
        if (end >= 0) bytes.truncate(end);
        return QString::fromLatin1(bytes);
    }
    return value.toString();
}

inline long long IntOf(const PDataNode& node, int index = 0)
{
    return node.GetValue(index).toLongLong();
}

// A row of a maker's table of tag names.
struct IdName
{
    unsigned id;
    const char* name;
};

// The name of id in table, or null when the table does not list it.
template <std::size_t N> const char* NameOf(const IdName (&table)[N], unsigned id)
{
    for (const IdName& row : table)
        if (row.id == id) return row.name;
    return nullptr;
}

// The opening check of a TIFF-like raw structure: a device to read and a
// byte-order word of "II" or "MM", made the stream's; the stream is left at
// the start. Anything else throws failText, the structure's own message.
inline void CheckByteOrder(TagsFileStruct& file, const QIODevice* device, const char* failText)
{
    if (!device) throw FileFormatError::Translated(failText);
    quint16 order = 0;
    try {
        order = file.ReadFormat();
    } catch (const FileFormatError&) {
        throw FileFormatError::Translated(failText);
    }
    if (order != 0x4949 && order != 0x4D4D) throw FileFormatError::Translated(failText);
    file.Seek(0);
}

// The values of an offsets entry (StripOffsets and its like), one per value.
inline std::vector<uint32_t> OffsetsOf(const PDataNode& entry)
{
    const QList<QVariant>& values = entry->values;
    std::vector<uint32_t> offsets(std::size_t(values.size()), 0);
    for (int i = 0; i < values.size(); ++i)
        offsets[std::size_t(i)] = values[i].toUInt();
    return offsets;
}

// A CFAPattern entry's colour codes repeated to fill at least 16 entries of
// the sensor's pattern, any rest zero; empty for an empty entry.
inline QByteArray CfaPatternOf(const PDataNode& entry)
{
    QByteArray codes = entry.GetValue(0).toByteArray();
    // Short byte fields come back as the whole 4-byte entry field.
    const int declared = entry.GetAttribute("Length").toInt();
    if (declared > 0 && declared < codes.size()) codes.truncate(declared);
    const int n = codes.size();
    if (n == 0) return QByteArray();
    QByteArray pattern(std::max(n, 16), '\0');
    const int repeats = pattern.size() / n;
    int at = 0;
    for (int r = 0; r < repeats; ++r)
        for (int i = 0; i < n; ++i)
            pattern[at++] = char(CameraSensor::CfaRgb(quint8(codes[i])));
    return pattern;
}

// The camera as IFD0 names it: orientation, make and model with its key.
inline void ReadCameraTags(CameraSensor& sensor, const PContainerNode& ifd0)
{
    PDataNode entry = ifd0.GetDataNode("Orientation");
    if (Present(entry)) sensor.orientation = CameraSensor::ValidOrientation(IntOf(entry));
    entry = ifd0.GetDataNode("Make");
    if (Present(entry)) sensor.make = TextOf(entry).trimmed();
    entry = ifd0.GetDataNode("Model");
    if (Present(entry)) {
        sensor.model = TextOf(entry).trimmed();
        sensor.modelId = CameraModelKey(sensor.model);
    }
}

// IFD0's resolution and its unit, where given.
template <class Sensor> void ReadResolution(Sensor& sensor, const PContainerNode& ifd0)
{
    PDataNode entry = ifd0.GetDataNode("ResolutionUnit");
    if (Present(entry)) sensor.resolutionUnit = int32_t(IntOf(entry));
    entry = ifd0.GetDataNode("XResolution");
    if (Present(entry)) sensor.xResolution = entry.GetValue(0).toDouble();
    entry = ifd0.GetDataNode("YResolution");
    if (Present(entry)) sensor.yResolution = entry.GetValue(0).toDouble();
}

// The shot's exposure, aperture and focal length from the EXIF directory,
// when there is one; its ISO too where the maker keeps none of its own.
inline void ReadShotExif(CameraSensor& sensor, const PContainerNode& root, bool withIso)
{
    const PContainerNode exif = root.GetSubContainer("EXIF");
    if (!exif) return;
    PDataNode entry = exif.GetDataNode("ExposureTime");
    if (Present(entry)) sensor.exposureTime = float(entry.GetValue(0).toDouble());
    entry = exif.GetDataNode("FNumber");
    if (Present(entry)) sensor.fNumber = float(entry.GetValue(0).toDouble());
    entry = exif.GetDataNode("FocalLength");
    if (Present(entry)) sensor.focalLength = float(entry.GetValue(0).toDouble());
    if (withIso) {
        entry = exif.GetDataNode("ISOSpeedRatings");
        if (Present(entry)) sensor.iso = unsigned(IntOf(entry));
    }
    entry = exif.GetDataNode("MaxApertureValue");
    if (Present(entry)) sensor.apertureValue = float(entry.GetValue(0).toDouble());
    entry = exif.GetDataNode("ApertureValue");
    if (Present(entry)) sensor.apertureValue = float(entry.GetValue(0).toDouble());
}

// The calibration pair the built-in matrices are made for, and the as-shot
// neutral of the white-balance multipliers.
inline void SetShotNeutral(CameraSensor& sensor)
{
    sensor.calibrationTemperature1 = 2850.0;
    sensor.calibrationTemperature2 = 6500.0;
    sensor.asShotNeutral.assign(sensor.colorCount, 1.0);
    for (unsigned i = 0; i < sensor.colorCount && i < 4; ++i)
        sensor.asShotNeutral[i] = 1.0 / double(sensor.multipliers[i]);
}

// The visible size: the sensor less its margins.
template <class Sensor> void SetVisibleSize(Sensor& sensor)
{
    sensor.visibleHeight = uint32_t(sensor.sensorHeight - sensor.cropTop - sensor.cropBottom);
    sensor.visibleWidth = uint32_t(sensor.sensorWidth - sensor.cropLeft - sensor.cropRight);
}

// The stream's byte order and position, put back when a group of reads ends
// by any way out.
class StreamState
{
public:
    explicit StreamState(BaseReadWrite& stream)
        : m_stream(stream), m_order(stream.ByteOrder()), m_position(stream.Position())
    {
    }
    ~StreamState()
    {
        m_stream.SetByteOrder(m_order);
        m_stream.Seek(quint64(m_position));
    }
    StreamState(const StreamState&) = delete;
    StreamState& operator=(const StreamState&) = delete;

private:
    BaseReadWrite& m_stream;
    quint16 m_order;
    qint64 m_position;
};

// A file cut short still shows what it holds, but one that holds less than
// a quarter of the least raw data its size calls for is not a photograph
// that lost its end: developing its declared size would cost memory and time
// for nothing but blank rows. bytesPerSample is the densest coding's rate.
inline void CheckHeldData(BaseReadWrite& stream, uint32_t firstOffset, long long width, long long height,
                          double bytesPerSample)
{
    const long long size = std::max<qint64>(stream.Size(), 0);
    const long long held = size > (long long)firstOffset ? size - (long long)firstOffset : 0;
    const double least = double(width) * double(height) * bytesPerSample;
    if (double(held) < least / 4)
        throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Damaged file!"));
}

// CheckHeldData from the first of the raw data's strips; without strips the
// file holds no image data at all, and is refused the same way.
inline void CheckHeldStrips(BaseReadWrite& stream, const std::vector<uint32_t>& stripOffsets, long long width,
                            long long height, double bytesPerSample)
{
    if (stripOffsets.empty())
        throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Damaged file!"));
    CheckHeldData(stream, *std::min_element(stripOffsets.begin(), stripOffsets.end()), width, height,
                  bytesPerSample);
}

// The summary of a sensor structure from its metadata: the visible size,
// turned for orientations 5 to 8, one sample of the sensor's depth per pixel.
template <class Sensor> bool SensorImageInfo(Sensor& sensor, ImageInfoStruct& info)
{
    PContainerNode root;
    if (!sensor.ReadMetaData(root)) return false;
    info.width = int32_t(sensor.visibleWidth);
    info.height = int32_t(sensor.visibleHeight);
    if (sensor.orientation > 4) std::swap(info.width, info.height);
    info.bitsPerSample = int32_t(sensor.bitsPerSample);
    info.samplesPerPixel = 1;
    info.colorSpace = 2;
    return sensor.visibleWidth != 0 && sensor.visibleHeight != 0;
}

} // namespace RawStruct
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
