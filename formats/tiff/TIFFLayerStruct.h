// The in-memory layer record of a layered TIFF file: what the private layer
// directory says of one layer, group or layer mask, and the page it owns.
#pragma once

#include "color/planes/PixelPlane.h"
#include "document/model/ArtisticLayer.h"
#include "pixels/base/SharedPtr.h"
#include "pixels/core/ChannelSet.h"

#include <QString>

#include <array>
#include <cstdint>

namespace Qorva {
namespace Document {
namespace FileFormat {

// A plain copyable value: copies share the plane and the artistic data
// through their reference counts.
struct TIFFLayerStruct
{
    qint32 layerId = 0;
    // The group that directly holds the layer, 0 at the top level; in a mask
    // record the id of the masked layer.
    qint32 ownerId = 0;
    QString name;
    qint32 layerType = 1;
    qint32 state = 1;
    qint32 locks = 0;
    qint32 blendModeKey = 2;
    DataStorage::ChannelSet blendChannels;
    float opacity = 1.0f;
    std::array<quint8, 4> blendSourceRange{{0, 0, 255, 255}};
    std::array<quint8, 4> blendDestinationRange{{0, 0, 255, 255}};
    SharedPtr<DataStorage::PixelPlane> plane;
    SharedPtr<ArtisticLayer::sDataHolder> artisticData;
    bool selected = false;
    // TIFF NewSubfileType bits: 1 reduced resolution, 2 page, 4 transparency mask.
    quint32 newSubfileType = 0;
    // The IFD of the record's page; the reader sets it from the file's pages.
    quint32 pageOffset = 0;

    // True when the record has a page of its own.
    static bool IfPage(TIFFLayerStruct record) { return (record.newSubfileType & 2) != 0; }
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
