// One layer record of the layer and mask section of a PSD or PSB file, with
// its channel entries and blending ranges: the plain values between the
// document's layers and the bytes of the file.
#pragma once

#include "document/metadata/NodeTree.h"
#include "document/model/LayerCombiner.h"
#include "pixels/base/Geometry.h"
#include "pixels/base/SmartPtr.h"
#include "pixels/core/ChannelTypes.h"
#include "pixels/store/DataChannel.h"

#include <QString>

#include <array>
#include <set>
#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {

// Eight bytes in file order: source black low and high, source white low and
// high, then the same four for the destination. The default lets every value blend.
struct BlendingRanges
{
    std::array<quint8, 8> values{{0, 0, 255, 255, 0, 0, 255, 255}};

    quint8& operator[](size_t i) { return values[i]; }
    quint8 operator[](size_t i) const { return values[i]; }
    bool operator==(const BlendingRanges& other) const { return values == other.values; }
    bool operator!=(const BlendingRanges& other) const { return values != other.values; }
};

// One channel entry; copies share the samples.
struct ChannelStruct
{
    // -1 transparency, -2 user mask, 0, 1, 2, ... the colour channels in the
    // colour space's order.
    qint16 id = 0;
    DataStorage::Channel channel = DataStorage::ChannelNone;
    // Bytes of the channel's image data in the file, its compression word included.
    quint64 length = 0;
    // Null for an entry without pixels (its file data is the compression word alone).
    SmartPtr<DataStorage::DataChannel> data;
};

// A value type kept in vectors. Copies share the channel samples and the
// extra-data tree, whose count is not atomic: a record and its copies stay on
// the thread that made them.
struct PSDLayerStruct
{
    PSDLayerStruct();
    PSDLayerStruct(const PSDLayerStruct& other) = default;
    PSDLayerStruct& operator=(const PSDLayerStruct& other) = default;
    ~PSDLayerStruct();

    // Writing: the visitor's running number; reading: the record's index in
    // the file, or its "lyid" value when the file selects layers by id.
    int layerId = 0;
    QString name;
    quint32 locks = 0;
    quint32 state = 0;
    // Left, top, right, bottom in document coordinates; right and bottom exclusive.
    RectT<int> bounds;
    PointT<int> offset;
    LayerCombiner::eMode blendMode = LayerCombiner::Normal;
    float opacity = 1.0f;
    BlendingRanges grayRanges;
    quint8 clipping = 0;
    quint8 flags = 0;
    std::vector<ChannelStruct> channels;
    std::vector<BlendingRanges> channelRanges;
    std::set<quint32> blendRestrictions;
    RectT<int> maskBounds;
    quint8 maskColor = 0;
    quint8 maskFlags = 0;
    quint32 nameSource = 0;
    quint32 sectionType = 0;
    // The type-layer tree ("TySh"); empty for other layers.
    PContainerNode textData;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
