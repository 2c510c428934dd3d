// The application's own layered document file: one container of nested,
// tagged blocks, each closed by a table of (tag, length) entries with a
// CRC-32. The writer streams the whole file front to back; readers open
// windows over single blocks and walk down through the tables.
#pragma once

#include "color/bridge/ColorExchange.h"
#include "document/core/shared_ptr.h"
#include "document/metadata/MetaData.h"
#include "document/metadata/NodeTree.h"
#include "document/model/ArtisticLayer.h"
#include "document/model/DocumentData.h"
#include "document/model/Layer.h"
#include "document/model/LayerCombiner.h"
#include "document/model/LayerEffect.h"
#include "document/model/LayerVisitor.h"
#include "document/model/Selection.h"
#include "document/model/TextLayer.h"
#include "formats/core/FileFormatTypes.h"
#include "formats/core/FormatForwards.h"
#include "formats/stream/BaseReadWrite.h"
#include "pixels/base/Geometry.h"
#include "pixels/base/SharedPtr.h"
#include "pixels/base/SmartPtr.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/store/DataChannel.h"

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QMetaType>
#include <QString>

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {

// Every tag in use; the low 24 bits of an entry's first word.
enum TAGID : quint32
{
    TagChannel = 0x2,
    TagProfile = 0x3,
    TagMetaValue = 0x4,
    TagMask = 0x5,
    TagText = 0x7,
    TagFont = 0x8,
    TagArtisticPlane = 0x9,
    TagArtisticFirst = 0xA,
    TagArtisticSecond = 0xB,
    TagArtisticTexture = 0xC,
    TagTiles = 0xD,
    TagEffectColorOverlay = 0xE,
    TagEffectColorStroke = 0xF,
    TagEffectDropShadow = 0x10,
    TagEffectBevel = 0x11,
    TagEffectEmboss = 0x12,
    TagEffectScarf = 0x13,
    TagEffectInnerGlow = 0x14,
    TagEffectInnerShadow = 0x15,
    TagEffectOuterGlow = 0x16,
    TagEffectPerspectiveShadow = 0x17,
    TagEffectSatin = 0x18,
    TagImage = 0x800001,
    TagRasterPlane = 0x800002,
    TagThumbnail = 0x800003,
    TagSnapshotMeta = 0x800004,
    TagMetaSection = 0x800005,
    TagGroupLayer = 0x800006,
    TagRasterLayer = 0x800007,
    TagTextLayer = 0x800009,
    TagArtisticLayer = 0x80000C,
    TagSnapshot = 0x80000D,
    TagSelection = 0x80000E,
    TagDocumentMeta = 0x80000F,
    TagEffects = 0x800010,
};

// The name under which a data channel travels in a QVariant of metadata.
extern const char* const DataChannelMetaTypeName;
// The registered id of that meta type (registered on first use).
int DataChannelMetaType();

// One layer prepared for writing, or the decoded header of one when reading.
struct QorvaLayerStruct
{
    quint32 id = 0;
    QString name;
    quint32 kind = 0;
    quint32 state = 1;
    quint32 locks = 0;
    PointT<int> offset;
    PointT<int> maskOffset;
    DataStorage::ChannelSet blendChannels;
    quint32 mode = LayerCombiner::Normal;
    float opacity = 1.0f;
    quint8 blendIf[8] = {0, 0, 255, 255, 0, 0, 255, 255};
    SharedPtr<DataStorage::PixelPlane> plane;
    ArtisticLayer::HolderPtr artisticData;
    TextLayer::HolderPtr textData;
    bool active = false;
    Layer::MaskPtr mask;
    std::vector<std::shared_ptr<QorvaLayerStruct>> children;
    Layer::EffectList effects;
};

// Copies share the record; a new handle holds a new record with defaults.
class PQorvaLayerStruct
{
public:
    PQorvaLayerStruct() : m_record(std::make_shared<QorvaLayerStruct>()) {}
    QorvaLayerStruct* operator->() const { return m_record.get(); }
    QorvaLayerStruct& operator*() const { return *m_record; }
    const std::shared_ptr<QorvaLayerStruct>& record() const { return m_record; }
    explicit PQorvaLayerStruct(std::shared_ptr<QorvaLayerStruct> record) : m_record(std::move(record)) {}

private:
    std::shared_ptr<QorvaLayerStruct> m_record;
};

// One document version prepared for writing; shares every field with the
// version it was made from.
struct SnapshotStruct
{
    QString name;
    SizeT<int> size;
    DataStorage::ChannelSet channelSet;
    int channelType = DataStorage::ChannelTypeUInt8;
    shared_ptr<MetaData> metaData;
    SmartPtr<CMM::cProfile> profile;
    PQorvaLayerStruct layers;
    quint32 activeSelection = 0;
    SelectionList selections;
};

// Builds the record tree of one version; children vectors list a group's
// children from its last child to its first.
class QorvaLayerVisitor : public LayerVisitor
{
public:
    explicit QorvaLayerVisitor(const ActiveLayers& active);
    ~QorvaLayerVisitor() override;

    void EnterLayerGroup(const LayerGroup* group) override;
    void ExitLayerGroup(const LayerGroup* group) override;
    void VisitRasterLayer(const RasterLayer* layer) override;
    void VisitArtisticLayer(const ArtisticLayer* layer) override;
    void VisitTextLayer(const TextLayer* layer) override;

    const PQorvaLayerStruct& Root() const { return m_root; }

private:
    // A new record of the given kind with the fields every layer has.
    PQorvaLayerStruct VisitLayer(quint32 kind, const Layer* layer);
    // Records are shared, so the caller may go on filling the one returned.
    QorvaLayerStruct& Append(const PQorvaLayerStruct& record);

    const ActiveLayers* m_active;
    std::vector<std::vector<std::shared_ptr<QorvaLayerStruct>>*> m_stack;
    PQorvaLayerStruct m_root;
};

// The writer over the target device and the root stream that readers open
// their windows on. Little-endian, rows through the predicting zlib codec.
class QorvaFileStruct : public BaseReadWrite
{
public:
    using TagList = std::vector<std::pair<quint32, qint64>>;

    explicit QorvaFileStruct(QIODevice* device);
    ~QorvaFileStruct() override;

    quint64 WriteSignature();
    bool ReadSignature();
    quint64 WritePackedLong(quint32 value);
    quint64 WritePackedLongLong(quint64 value);
    quint64 WriteText(const QString& text);
    quint64 WriteTextBlock(const QString& text);
    quint64 WriteByteArray(const QByteArray& bytes);
    quint64 WriteChannelSet(DataStorage::ChannelSet set);
    quint64 WriteTagsTable(TagList entries);

    // Pixel data.
    quint64 WriteDataChannel(const DataStorage::DataChannel& channel);
    quint64 WriteMonotoneDataChannel(const DataStorage::DataChannel& channel);
    quint64 WritePixelPlane(const DataStorage::PixelPlane& plane);
    quint64 WriteImage(const DataStorage::PixelPlane& plane) { return WritePixelPlane(plane); }
    quint64 WriteTiles(DataStorage::ProgressData* progress);
    quint64 WriteProfile(const SmartPtr<CMM::cProfile>& profile);
    bool HasTiles() const { return !m_tileList.empty(); }

    // Previews.
    quint64 WriteThumbnail(const DataStorage::PixelPlane& plane);
    quint64 WriteJpegImage(const DataStorage::PixelPlane& plane);

    // Colours and blend settings.
    quint64 WriteColor(const DataStorage::ColorExchange& color);
    quint64 WriteLayerCombiner(const shared_ptr<LayerCombiner>& combiner);
    quint64 WriteLayerCombiner(const PQorvaLayerStruct& record);
    quint64 WriteLayerCombinerFilter(const PQorvaLayerStruct& record);

    // Metadata.
    quint64 WriteMetaData(const shared_ptr<MetaData>& metadata, bool withExif);
    quint64 WriteMetaDataSection(const shared_ptr<MetaDataSection>& section);
    quint64 WriteMetaDataValue(const MetaDataSection::Entry& entry);

    // Layers and effects.
    quint64 WriteLayer(const PQorvaLayerStruct& record);
    quint64 WriteLayerHeader(const PQorvaLayerStruct& record);
    quint64 WriteTextLayerHeader(const PQorvaLayerStruct& record);
    quint64 WriteArtisticLayerHeader(const PQorvaLayerStruct& record);
    quint64 WriteFont(const QFont& font);
    quint64 WriteLayerEffects(const Layer::EffectList& effects);
    quint64 WriteEffectColorOverlay(const shared_ptr<LayerEffect>& effect);
    quint64 WriteEffectDropShadow(const shared_ptr<LayerEffect>& effect);
    quint64 WriteEffectInnerShadow(const shared_ptr<LayerEffect>& effect);
    quint64 WriteEffectSatin(const shared_ptr<LayerEffect>& effect);
    quint64 WriteEffectOuterGlow(const shared_ptr<LayerEffect>& effect);
    quint64 WriteEffectInnerGlow(const shared_ptr<LayerEffect>& effect);
    quint64 WriteEffectColorStroke(const shared_ptr<LayerEffect>& effect);
    quint64 WriteEffectPerspectiveShadow(const shared_ptr<LayerEffect>& effect);
    quint64 WriteEffectEmboss(const shared_ptr<LayerEffect>& effect);

    // Versions.
    quint64 WriteSnapshot(const SnapshotStruct& snapshot, bool withExif, bool withProfile);
    quint64 WriteSelection(const shared_ptr<Selection>& selection);

    // The resolution the plane loader reports.
    double resolutionX = 72.0;
    double resolutionY = 72.0;

private:
    // Tile number of a descriptor, registering it on first sight.
    quint32 TileNumber(DataStorage::TileDescriptor* tile);
    quint64 WriteElement(const void* value, int type);

    std::unordered_map<const DataStorage::TileDescriptor*, quint32> m_tileNumbers;
    std::vector<SmartPtr<DataStorage::TileDescriptor>> m_tileList;
};

class BlockFileStruct;

// The reader's registry of the file's shared tiles, so that tiles shared in
// the file become shared in memory. The writer numbers tiles in the order the
// file first refers to them, so the block is walked front to back as
// channels ask for its records: beyond the walk's own cursor it keeps only
// the position of every 64th record walked (a record asked for again or out
// of order is found from there) and the tiles loaded so far, which the
// document holds anyway.
class TilesDump
{
public:
    // Without a tiles block: a file whose rasters are all uniform.
    TilesDump();
    // Reads the first record's header: a block without one is refused here.
    explicit TilesDump(BaseReadWrite* parent, quint64 start, quint64 size);
    ~TilesDump();
    TilesDump(const TilesDump&) = delete;
    TilesDump& operator=(const TilesDump&) = delete;

    // Makes tile index of the channel the file's tile of that number.
    void ReadTile(DataStorage::DataChannel& channel, int index, quint32 number);
    // Tiles first to first + count - 1 of the channel likewise, numbers[k]
    // for tile first + k; the new ones are inflated on every core. step, when
    // set, is called once per tile (the load's progress and cancel point).
    void ReadTiles(DataStorage::DataChannel& channel, int first, const quint32* numbers, int count,
                   const std::function<void()>& step);
    // The tile records walked so far.
    size_t Count() const { return size_t(m_walked); }

    // Layer thumbnails made during this load, by the tiles and placement
    // they were made from: versions that share a layer's pixels make its
    // thumbnail once. The tiles stay alive for the load (this registry and
    // the layers hold them), so their addresses identify them.
    using ThumbnailKey = std::vector<std::uintptr_t>;
    const QImage* FindThumbnail(const ThumbnailKey& key) const;
    void KeepThumbnail(ThumbnailKey key, const QImage& image);

private:
    struct Record
    {
        quint64 position;
        quint16 length;
    };
    // Where a walk from outside the cursor may resume.
    struct Resume
    {
        quint64 number = 0;
        quint64 position = 0;
        bool valid = false;
    };
    struct Slot
    {
        DataStorage::DataChannel* page;
        int index;
    };
    Record Locate(quint32 number, Resume& resume);
    Record WalkTo(quint32 number);
    void Keep(quint32 number, const DataStorage::DataChannel& channel, int index);

    std::unique_ptr<BlockFileStruct> m_window;
    // Records 0 to m_walked - 1 have been walked; m_cursor is where the next
    // one starts.
    quint64 m_walked = 0;
    quint64 m_cursor = 0;
    std::vector<quint64> m_checkpoints;
    // Each loaded tile is held at a slot of a page channel of its type, so
    // that later channels can share it.
    std::unordered_map<quint32, Slot> m_loaded;
    std::vector<SmartPtr<DataStorage::DataChannel>> m_pages;
    std::map<int, std::pair<DataStorage::DataChannel*, int>> m_openPages;
    std::map<ThumbnailKey, QImage> m_thumbnails;
};

// A read-only window over one block of the file. Bounded reads throw
// "Read beyond of file!" at the window's end; the window has no position of
// its own (all windows share the device position), so readers seek first.
class BlockFileStruct : public BaseReadWrite
{
public:
    struct TableElement
    {
        quint32 id;
        qint64 offset;
        qint64 length;
    };
    using Table = std::vector<TableElement>;

    BlockFileStruct(BaseReadWrite* parent, quint64 start, quint64 size);
    ~BlockFileStruct() override;

    quint8 GetChar() override;
    bool Seek(quint64 position) override;
    qint64 Position() override;
    qint64 Size() override;
    quint16 ReadWord() override;
    quint32 ReadLong() override;
    quint64 ReadLongLong() override;
    float ReadFloat() override;
    double ReadDouble() override;
    using BaseReadWrite::Skip;

    quint32 ReadPackedLong();
    quint64 ReadPackedLongLong();
    QString ReadText();
    QString ReadTextBlock();
    QByteArray ReadByteArray();
    DataStorage::ChannelSet ReadChannelSet();
    Table ReadTable();
    // Exactly count bytes of the window from the current position.
    QByteArray ReadRaw(qint64 count);

    // A window over the block of one table entry; base is where the block's
    // header ends.
    std::unique_ptr<BlockFileStruct> Open(qint64 base, const TableElement& entry);

    // Pixel data.
    // One element of e bytes of the channel type, as a uniform tile or channel
    // stores it, into value in the machine's byte order.
    void ReadElement(int type, int e, unsigned char* value);
    // With end, the offset where the record ended is stored there (a record
    // inside a metadata value may be followed by more).
    void ReadDataChannel(TilesDump& tiles, DataStorage::DataChannel& channel,
                         DataStorage::ProgressData* progress, qint64* end = nullptr);
    void ReadPixelPlane(TilesDump& tiles, DataStorage::PixelPlane& plane,
                        DataStorage::ProgressData* progress);
    SizeT<int> GetPixelPlaneSize();
    bool ReadProfile(SmartPtr<CMM::cProfile>& profile);

    // Previews.
    void ReadThumbnail(QImage* image, unsigned maxSide);
    SizeT<int> JpegSize();
    std::list<SizeT<int>> GetSizesOfImages();
    bool LoadThumbnail(QImage* image, unsigned maxSide);
    void ReadBlocks(DataStorage::PixelPlane& plane, SmartPtr<CMM::cProfile>& profile,
                    shared_ptr<MetaData>& metadata, QImage* thumbnail, DataStorage::ProgressData* progress);
    void ReadBlocks(snapshots_t& snapshots, DataStorage::ProgressData* progress);
    bool ReadMetaInfo(shared_ptr<MetaData>& metadata, SizeT<int>& size);
    bool ReadImageInfo(ImageInfoStruct& info);
    bool ReadSnapshotInfo(ImageInfoStruct& info);

    // Colours and blend settings.
    void ReadColor(DataStorage::ColorExchange& color);
    shared_ptr<LayerCombiner> ReadLayerCombiner();

    // Metadata.
    bool ReadMetaData(TilesDump& tiles, shared_ptr<MetaData>& metadata);
    bool ReadMetaDataSection(TilesDump& tiles, PContainerNode& parent, int depth);
    bool ReadMetaDataValue(TilesDump& tiles, PContainerNode& parent);

    // Layers and effects.
    PQorvaLayerStruct ReadLayerHeader();
    PQorvaLayerStruct ReadTextLayerHeader();
    PQorvaLayerStruct ReadArtisticLayerHeader();
    // A layer block: its tag table, its header read by readHeader, and the
    // position of the records behind the header.
    struct LayerBlock
    {
        Table table;
        PQorvaLayerStruct header;
        qint64 base;
    };
    LayerBlock OpenLayerBlock(PQorvaLayerStruct (BlockFileStruct::*readHeader)());
    QFont ReadFont();
    void ReadLayerEffects(Layer::EffectList& effects);
    shared_ptr<LayerEffect> ReadEffectColorOverlay();
    shared_ptr<LayerEffect> ReadEffectDropShadow();
    shared_ptr<LayerEffect> ReadEffectInnerShadow();
    shared_ptr<LayerEffect> ReadEffectSatin();
    shared_ptr<LayerEffect> ReadEffectOuterGlow();
    shared_ptr<LayerEffect> ReadEffectInnerGlow();
    shared_ptr<LayerEffect> ReadEffectColorStroke();
    shared_ptr<LayerEffect> ReadEffectPerspectiveShadow();
    shared_ptr<LayerEffect> ReadEffectBevel();
    shared_ptr<LayerEffect> ReadEffectEmboss();
    shared_ptr<LayerEffect> ReadEffectScarf();
    void ReadLayerGroup(TilesDump& tiles, DocumentData& document, ActiveLayers& active, unsigned parent,
                        DataStorage::ProgressData* progress, int depth = 0);
    void ReadRasterLayer(TilesDump& tiles, DocumentData& document, ActiveLayers& active, unsigned parent,
                         DataStorage::ProgressData* progress);
    void ReadTextLayer(TilesDump& tiles, DocumentData& document, ActiveLayers& active, unsigned parent,
                       DataStorage::ProgressData* progress);
    void ReadArtisticLayer(TilesDump& tiles, DocumentData& document, ActiveLayers& active, unsigned parent,
                           DataStorage::ProgressData* progress);

    // Versions.
    void ReadSnapshot(TilesDump& tiles, snapshots_t& snapshots, DataStorage::ProgressData* progress);
    void ReadSnapshot(TilesDump& tiles, SmartPtr<CMM::cProfile>& profile, shared_ptr<MetaData>& metadata);
    void ReadSelection(TilesDump& tiles, Selection& selection);

private:
    friend class TilesDump;
    void Need(qint64 bytes);
    // The tiles of the file, from the top-level table; empty without a block.
    std::unique_ptr<TilesDump> MakeTiles(qint64 base, const Table& table);
    void ReadLayerMaskAndEffects(TilesDump& tiles, Layer& layer, qint64 base, const Table& table, bool mask,
                                 bool effects, DataStorage::ProgressData* progress);

    BaseReadWrite* m_parent;
    quint64 m_start;
    quint64 m_size;
};

// The table helpers of the readers.
const BlockFileStruct::TableElement* FindTag(const BlockFileStruct::Table& table, quint32 tag, int nth = 0);
int CountTag(const BlockFileStruct::Table& table, quint32 tag);

// The stored blend mode when it is one of the mode table, otherwise Normal.
LayerCombiner::eMode ValidMode(quint32 mode);

// Translated error of the format code.
[[noreturn]] void ThrowError(const char* text);

} // namespace FileFormat
} // namespace Document
} // namespace Qorva

Q_DECLARE_METATYPE(Qorva::SharedPtr<Qorva::DataStorage::DataChannel>)
