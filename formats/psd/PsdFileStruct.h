// The reader and writer of one PSD or PSB file on a Qt device: the file
// header, the colour-mode data, the positions of the sections that follow it,
// the row codec of image data and the image-resources section.
#pragma once

#include "document/core/shared_ptr.h"
#include "document/metadata/NodeTree.h"
#include "formats/stream/BaseReadWrite.h"
#include "pixels/core/ChannelTypes.h"

#include <QByteArray>

#include <set>
#include <vector>

namespace Qorva {
namespace Document {

class MetaData;

namespace FileFormat {
using DataStorage::ChannelType;
using DataStorage::ColorSpace;

// Compression code of the merged image and of every layer channel.
enum ePSDCompression : quint16
{
    PSDCompressionRaw = 0,
    PSDCompressionPackBits = 1,
    PSDCompressionZip = 2,
    PSDCompressionZipPred = 3,
};

// Owns the values read from or to be written to the fixed parts of one file;
// always big-endian. Serves one load or one save on one thread and is then
// thrown away, so nothing here is guarded.
class PsdFileStruct : public BaseReadWrite
{
public:
    // Positions the device at 0. A null device throws "Can not create PsdFileStruct!".
    PsdFileStruct(QIODevice* device, quint16 version);
    ~PsdFileStruct() override;

    // The largest width or height a file of this version may declare.
    static quint32 MaxSide(quint16 version) { return version == 2 ? 300000u : 30000u; }
    static ColorSpace GetColorSpace(quint16 colorMode);
    static ChannelType GetChannelType(quint16 depth);

    void ReadFileHeader();
    void WriteHeader();
    void ReadColorModeData(quint64 offset);
    void WriteColorModeData();
    // Installs the row codec of a compression code; an unknown code installs
    // the raw codec and answers false.
    bool SetCodec(quint32 compression);

    // The image-resources section.
    bool ReadImageResources(quint64 position, PContainerNode tree);
    void FindThumbnailResource(quint64 position);
    void WriteImageResources(const shared_ptr<MetaData>& metadata, const PContainerNode& exif, bool layers);

    void ReadResolutionInfo();
    void ReadIPTC(quint32 size, PContainerNode tree);
    void ReadGuideLines(PContainerNode tree, quint32 size);
    void ReadThumbnailInfo(quint32 size);
    void ReadAlphaIdentifiers(quint32 size);
    void ReadEXIF(quint32 size, PContainerNode tree);
    void ReadActiveLayers(quint32 size);

    qint64 WriteResolutionInfo();
    qint64 WriteLayerState();
    qint64 WriteIPTC(const shared_ptr<MetaData>& metadata);
    qint64 WriteGuideLines(const shared_ptr<MetaData>& metadata);
    qint64 WriteURL();
    qint64 WriteThumbnail();
    qint64 WriteProfile();
    qint64 WriteAlphaIdentifiers();
    qint64 WriteEXIF(const PContainerNode& exif);
    qint64 WriteActiveLayers();

    // Steps over the layer-and-mask section (4-byte length in PSD, 8 in PSB)
    // and records where the merged image begins.
    void SkipLayerAndMaskInfo(quint64 position);

    // A merged image carries alpha when a palette index or the first alpha
    // identifier says the channel after the colour channels is transparency.
    bool HasMergedTransparency() const;

    struct ThumbnailHeader
    {
        quint32 format = 0;
        quint32 width = 0;
        quint32 height = 0;
        quint32 widthBytes = 0;
        quint32 totalSize = 0;
        quint32 compressedSize = 0;
        quint16 bitsPerPixel = 0;
        quint16 planes = 0;
    };

    ColorSpace m_colorSpace = DataStorage::ColorSpaceNone;
    ChannelType m_channelType = DataStorage::ChannelTypeInvalid;
    quint16 m_version;
    quint16 m_channels = 0;
    quint32 m_height = 0;
    quint32 m_width = 0;
    quint16 m_depth = 0;
    quint16 m_colorMode = 0;
    double m_xResolution = 72.0;
    double m_yResolution = 72.0;
    qint32 m_resolutionUnit = 2;
    quint64 m_resourcesPosition = 0;
    quint64 m_layerAndMaskPosition = 0;
    quint64 m_mergedImagePosition = 0;
    std::vector<quint8> m_paletteRed;
    std::vector<quint8> m_paletteGreen;
    std::vector<quint8> m_paletteBlue;
    std::vector<quint8> m_colorModeData;
    QByteArray m_iccData;
    QByteArray m_thumbnailData;
    ThumbnailHeader m_thumbnailHeader;
    qint16 m_transparencyIndex = -1;
    qint16 m_indexedColorCount = -1;
    std::set<quint32> m_alphaIdentifiers;
    qint16 m_targetLayer = 0;
    std::vector<quint16> m_layerGroupIds;
    std::set<quint32> m_activeLayers;
    bool m_mergedTransparency = false;
    bool m_textLayers = false;

private:
    // One resource walk; the thumbnail walk handles only what a thumbnail needs.
    bool WalkImageResources(quint64 position, PContainerNode* tree);
    qint64 WriteBlockHeader(quint16 id, quint32 size);
    qint64 WriteBlock(quint16 id, const QByteArray& data);
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
