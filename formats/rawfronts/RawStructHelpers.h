// Small helpers the camera raw structures share for reading their metadata
// tree, for keeping their stream's state around a group of reads, and for
// their summaries.
#pragma once

#include "document/metadata/NodeTree.h"
#include "formats/core/FileFormatTypes.h"
#include "formats/stream/BaseReadWrite.h"
#include "formats/stream/FileFormatError.h"

#include <QString>
#include <QVariant>

#include <algorithm>
#include <cstdint>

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

// The direct sub-container of that name, made and added when absent.
inline PContainerNode TakeContainer(PContainerNode parent, const QByteArray& name)
{
    PContainerNode found = parent.GetSubContainer(name);
    if (found) return found;
    PContainerNode made(name);
    parent.AddNode(made);
    return made;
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
