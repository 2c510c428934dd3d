// The reader and writer of one PSD or PSB file on a Qt device: the file
// header, the colour-mode data, the positions of the sections that follow it,
// the row codec of image data, the image-resources section, the layer and
// mask section with its channel data, the merged image and the thumbnail.
#pragma once

#include "document/core/shared_ptr.h"
#include "document/metadata/NodeTree.h"
#include "formats/core/FormatForwards.h"
#include "formats/psd/PSDLayerStruct.h"
#include "formats/psd/PsdSampleConverters.h"
#include "formats/stream/BaseReadWrite.h"
#include "pixels/base/SmartPtr.h"
#include "pixels/core/ChannelTypes.h"

#include <QByteArray>

#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

namespace Qorva {
namespace Document {

class ActiveLayers;
class DocumentData;
class Layer;
class LayerGroup;
class MetaData;

namespace FileFormat {

// The PSD encodings are the ones this structure's readers and writers mean.
using namespace PsdSamples;
using DataStorage::ChannelType;
using DataStorage::ColorSpace;

class BaseProgressEngine;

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

    // Reads stop at the read limit while a layer channel is decoded.
    using BaseReadWrite::GetChar;
    using BaseReadWrite::ReadBuffer;
    quint8 GetChar() override;
    qint64 PutChar(quint8 byte) override;
    void ungetChar(quint8 byte) override;
    bool Seek(quint64 offset) override;
    qint64 Position() override;
    qint64 ReadBuffer(quint8* data, qint64 count) override;
    qint64 ReadBuffer(quint16* data, qint64 count) override;
    qint64 ReadBuffer(float* data, qint64 count) override;

    // PackBits rows decoded straight from the read-ahead buffer, with the
    // row codec's own rules (a packet is cut at the row's end); false when
    // no read-ahead is active and the codec must read byte by byte.
    bool DecodePackBitsAhead(quint8* row, qint32 count, qint32& stored);

    // The largest width or height a file of this version may declare.
    static quint32 MaxSide(quint16 version) { return version == 2 ? 300000u : 30000u; }
    // The size of the raster a layer record's rectangle gives, computed wide
    // from its four fields: an inverted side (fill layers are written with
    // one) is 0, and a size no channel can hold is "Damaged file!".
    static SizeT<int> RasterSize(const RectT<int>& bounds);
    static ColorSpace GetColorSpace(quint16 colorMode);
    static ChannelType GetChannelType(quint16 depth);
    // The document channel of a PSD channel id in this file's colour space;
    // ChannelNone for ids without one.
    DataStorage::Channel GetChannelId(qint16 psdId) const;
    static LayerCombiner::eMode GetBlendMode(quint32 key);
    static quint32 SetBlendMode(LayerCombiner::eMode mode);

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
    // The XMP packet into "XMP" "XMP" of the tree, as the other formats keep it.
    void ReadXMP(quint32 size, PContainerNode tree);
    void ReadActiveLayers(quint32 size);

    qint64 WriteResolutionInfo();
    qint64 WriteLayerState();
    qint64 WriteIPTC(const shared_ptr<MetaData>& metadata);
    // The digest of the records WriteIPTC writes (resource 0x0425), so that
    // XMP-aware readers take them as written with the packet; nothing
    // without records.
    qint64 WriteIptcDigest(const shared_ptr<MetaData>& metadata);
    qint64 WriteGuideLines(const shared_ptr<MetaData>& metadata);
    qint64 WriteURL();
    qint64 WriteThumbnail();
    qint64 WriteProfile();
    qint64 WriteAlphaIdentifiers();
    qint64 WriteEXIF(const PContainerNode& exif);
    qint64 WriteXMP(const shared_ptr<MetaData>& metadata);
    qint64 WriteActiveLayers();

    bool LoadICCProfile(SmartPtr<CMM::cProfile>& profile) const;

    // The merged image at the end of the file. The preview form picks a factor
    // of 32 down to 1 so that the preview keeps a side of at least minSide.
    void ReadImage(DataStorage::PixelPlane& plane);
    static unsigned PreviewFactor(quint32 width, quint32 height, unsigned minSide);
    void ReadImage(DataStorage::PixelPlane& plane, DataStorage::PixelPlane& preview, unsigned minSide);
    void ReadScaledImage(DataStorage::PixelPlane& plane, unsigned factor);
    // One layer channel at the current position; errors are dropped and the
    // channel keeps the rows decoded so far.
    void ReadChannel(DataStorage::DataChannel& channel, DataStorage::Channel id);
    // S is one of SaveArray8, SaveArray8Inv, SaveArray16, SaveArray16Inv, SaveArrayFloat.
    template <class S>
    quint64 WriteChannel(const DataStorage::DataChannel& channel, ePSDCompression compression);
    template <class S>
    void WriteImage(const DataStorage::PixelPlane& plane, bool withAlpha, ePSDCompression compression,
                    DataStorage::ProgressData* progress);

    void MakeThumbnail(const DataStorage::PixelPlane& plane);
    bool LoadThumbnail(DataStorage::PixelPlane& plane, unsigned size, DataStorage::ProgressData* progress);

    // A null progress object puts the no-op engine back.
    void StartProgress(DataStorage::ProgressData* progress);
    void EndProgress();
    BaseProgressEngine& Progress() const { return *m_progressEngine; }

    // The layer and mask section. A failure part way keeps the records read
    // so far and leaves its message in m_layerSectionError.
    bool ReadLayerAndMaskInfo(quint64 position);
    // Whether the file holds the whole merged image its header declares: the
    // raw rows, or the PackBits rows the row-count table names, or some
    // compressed data.
    bool MergedImageStored();
    // Steps over the layer-and-mask section (4-byte length in PSD, 8 in PSB)
    // and records where the merged image begins, and whether the section
    // says that the merged image carries transparency.
    bool SkipLayerAndMaskInfo(quint64 position);
    quint64 ReadLayerInfo();
    quint64 ReadLayerStruct();
    quint64 ReadLayerData();
    quint64 ReadGlobalLayerMaskInfo();
    quint64 ReadAdditionalLayerInfo(quint64 budget);
    void WriteLayerAndMaskInfo();
    quint64 WriteLayerInfo();
    quint64 WriteGlobalLayerMaskInfo();
    quint64 WriteAdditionalLayerInfo();
    quint64 WriteLayerStruct();
    quint64 WriteLayerData(ePSDCompression compression);
    quint64 WriteExtraData(const PSDLayerStruct& record);
    quint64 WriteLayerMaskData(const PSDLayerStruct& record);
    quint64 WriteLayerBlendingRanges(const PSDLayerStruct& record);
    quint64 WriteLayerName(const QString& name);
    quint64 WriteLayerTags(const PSDLayerStruct& record);

    // Layers into a document. GetLayers walks the records from it (left on
    // the closing record of parent when one is given) and builds the tree of
    // a new document: groups from their divider and closing records, raster
    // layers from the others, each new layer at the front of its parent, the
    // ids of the active ones appended to active. The walk keeps its open
    // groups in a list of its own, never on the stack, and groups nested
    // deeper than MaxGroupNesting are not made: their members join the
    // innermost group made. A closing record with no group open throws
    // "Damaged file!".
    using RecordIterator = std::vector<PSDLayerStruct>::iterator;
    static constexpr size_t MaxGroupNesting = 100;
    void GetLayers(DocumentData& document, RecordIterator& it, ActiveLayers& active, LayerGroup* parent);
    // The common attributes of a closing record given to its group, whose id is set.
    void GetLayerGroup(DocumentData& document, const PSDLayerStruct& record, ActiveLayers& active,
                       LayerGroup* group);
    // A raster layer from an ordinary record, its id not yet set.
    shared_ptr<Layer> GetRasterLayer(DocumentData& document, const PSDLayerStruct& record);
    void ReadMask(Layer& layer, const DocumentData& document, const ChannelStruct& mask,
                  const PSDLayerStruct& record);
    // A mask entry that holds no rows (its compression code at most) makes a
    // raster of its colour around zeros over its rectangle, whatever else the
    // record says: the masks of one colour and rectangle make one raster,
    // which their layers share copy-on-write. False for an entry with rows.
    using RowlessMaskKey = std::tuple<quint8, int, int, int, int>;
    static bool IsRowlessMask(const PSDLayerStruct& record, const ChannelStruct& mask, RowlessMaskKey& key);

    // Type layers. The descriptors of a "TySh" block go into and come out
    // of the node tree: a descriptor is a container named by its class ID
    // with one node per item; writing needs each item's "Type" attribute.
    // Counts that claim more than is left of the block, and descriptors
    // nested deeper than MaxDescriptorDepth, throw "Damaged file!".
    static constexpr int MaxDescriptorDepth = 64;
    void ReadDescriptor(PContainerNode parent);
    // Key fields: length 0 and four bytes as they are, or a length and the
    // bytes without their zeros; written padded with spaces to four.
    QByteArray ReadKey();
    qint64 WriteKey(const QByteArray& key);
    void ReadEnum(PContainerNode target);
    void ReadRawData(const QByteArray& key, PContainerNode target);
    qint64 WriteDescriptor(const PContainerNode& descriptor);
    qint64 WriteEnum(const PContainerNode& item);
    qint64 WriteRawData(const PContainerNode& item);
    // The block content into record's text tree (shared with the original
    // record); content that overruns length throws "Damaged file!".
    void ReadLayerTextData(PSDLayerStruct record, quint32 length);
    // 0 when the record has no text tree.
    qint64 WriteLayerTextData(const PSDLayerStruct& record);
    // An editable text layer from a record's text tree, its id not yet set;
    // null when the text cannot be shown as it was made (vertical, warped,
    // scaled or leading-less type, or missing pieces), and the record's
    // pixels are to be used instead.
    shared_ptr<Layer> GetTextLayer(DocumentData& document, const PSDLayerStruct& record);

    // Whether the merged image carries alpha: an Indexed image when a palette
    // index is transparent, any other when it has a channel after its colour
    // channels and the file says that channel is transparency (a negative
    // layer count, a merged-transparency block, the alpha identifier 0), or
    // says nothing of it (no alpha identifiers, no channel names): writers
    // that store extra channels of their own name them.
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
    // Empty unless the layer and mask section failed part way.
    QString m_layerSectionError;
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
    // Set when the image resources name the merged image's extra channels.
    bool m_extraChannelNames = false;
    qint16 m_targetLayer = 0;
    std::vector<quint16> m_layerGroupIds;
    std::set<quint32> m_activeLayers;
    // Bottom layer first.
    std::vector<PSDLayerStruct> m_layers;
    // Written as a negative layer count; read from one, or from a
    // merged-transparency block of the layer and mask section.
    bool m_mergedTransparency = false;
    bool m_textLayers = false;

private:
    // Name, state, locks, blend channels with the mask, and combiner.
    void CommonAttributes(Layer& layer, const DocumentData& document, const PSDLayerStruct& record);
    // The blend-if ranges of a record, when they differ from the defaults.
    static void CombinerFilter(Layer& layer, const PSDLayerStruct& record);
    // What is left of the type-layer block being read (of the device outside one).
    quint64 TextBytesLeft();
    void ReadDescriptorAt(PContainerNode parent, int depth);
    // Steps over the data of an item of a type the tree does not keep.
    void SkipItem(quint32 type, int depth);
    // Appends id to active when the record is an active layer.
    void ActiveRule(const PSDLayerStruct& record, unsigned id, ActiveLayers& active) const;

    // Seeks to the merged image, installs its codec, skips the row-count
    // table and checks that the file can hold what the header declares.
    void StartMergedImage();
    template <class L>
    void Processing(DataStorage::PixelPlane& plane, DataStorage::PixelPlane& reduced, unsigned factor,
                    bool withAlpha);
    template <class L> void Processing(DataStorage::PixelPlane& plane, unsigned factor, bool withAlpha);
    template <class L> void Processing(DataStorage::DataChannel& channel);
    // Either plane may be null; the reduced one takes every factor-th pixel of
    // every factor-th row.
    template <class L>
    void ReadMerged(DataStorage::PixelPlane* full, DataStorage::PixelPlane* reduced, unsigned factor,
                    bool withAlpha);
    // The plane shapes: a full plane with its reduced copy (full not null),
    // or the reduced plane alone.
    template <class L>
    void ReadMergedAs(DataStorage::PixelPlane* full, DataStorage::PixelPlane* reduced, unsigned factor);
    void ReadMergedByDepth(DataStorage::PixelPlane* full, DataStorage::PixelPlane* reduced, unsigned factor);
    quint64 ReadLayerRecords(quint64 end);
    // The layer count's sign and the blocks of a section of length bytes at
    // the current position, without its records.
    void FindMergedTransparency(quint64 length);
    static bool IsMergedTransparencyKey(quint32 key);
    quint64 WriteLayerBody(ePSDCompression compression);
    // The wide lengths of PSB (8 bytes) or PSD (4 bytes).
    quint64 ReadWide();
    qint64 WriteWide(quint64 value);
    unsigned WideSize() const { return m_version == 2 ? 8 : 4; }

    bool PastReadLimit(qint64 count);
    template <typename T> qint64 LimitedRead(T* data, qint64 count);
    // The merged image is read through a block buffer of its own: its
    // PackBits rows come a byte at a time, which the device serves slowly.
    // StopReadAhead puts the device at the logical position again.
    void StartReadAhead();
    void StopReadAhead();
    bool FillReadAhead();
    qint64 ReadAheadBytes(quint8* data, qint64 count);
    friend class ReadAheadScope;
    // Image rows are written through a block buffer likewise: the PackBits
    // codec writes a byte at a time. Seeking and stopping write it out.
    void StartWriteBehind();
    void StopWriteBehind();
    void FlushWriteBehind();
    friend class WriteBehindScope;

    std::unique_ptr<BaseProgressEngine> m_progressEngine;
    // The end of the "TySh" block being read; 0 outside one.
    quint64 m_textEnd = 0;
    // The end of the block the layer records are read from; 0 for the device's end.
    quint64 m_blockEnd = 0;
    // The end of the current layer channel's data; -1 outside a channel.
    qint64 m_readLimit = -1;
    // The tiles of the layer rasters made so far in this layer section: each
    // block of records makes the rasters of all records again.
    quint64 m_layerTiles = 0;
    // The rasters of the rowless masks made so far, with their offsets and
    // thumbnails, shared by every layer whose mask has their key.
    struct RowlessMask;
    std::map<RowlessMaskKey, std::shared_ptr<RowlessMask>> m_rowlessMasks;
    // The compression of the merged image, known once StartMergedImage ran.
    quint16 m_mergedCompression = 0;
    std::vector<quint8> m_ahead;
    size_t m_aheadPos = 0;
    size_t m_aheadEnd = 0;
    bool m_aheadOn = false;
    std::vector<quint8> m_behind;
    bool m_behindOn = false;

    // One resource walk; the thumbnail walk handles only what a thumbnail needs.
    bool WalkImageResources(quint64 position, PContainerNode* tree);
    qint64 WriteBlockHeader(quint16 id, quint32 size);
    qint64 WriteBlock(quint16 id, const QByteArray& data);
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
