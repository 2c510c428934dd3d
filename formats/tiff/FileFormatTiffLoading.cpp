// Loading a TIFF file as a document: the layer records of the file's pages
// and private layer directory become raster layers, groups, artistic layers
// and masks of one new document version.
#include "color/bridge/ColorManagedCopy.h"
#include "color/planes/PixelPlane.h"
#include "color/xform/cProfile.h"
#include "document/metadata/NodeTreeBridge.h"
#include "document/model/ArtisticLayer.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerCombiner.h"
#include "document/model/LayerCombinerFilter.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "formats/core/DocumentLoading.h"
#include "formats/jpeg/EmbeddedImageList.h"
#include "formats/stream/FileFormatError.h"
#include "formats/tags/PageMetadata.h"
#include "formats/tiff/FileFormatTiff.h"
#include "formats/tiff/TIFFLayerStruct.h"
#include "formats/tiff/TiffFileStruct.h"
#include "pixels/core/ProgressData.h"
#include "raster/qt/QImageHelpers.h"

#include <QCoreApplication>
#include <QImage>
#include <QStringList>

#include <tiffio.h>

#include <algorithm>
#include <map>
#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace DataStorage;

namespace {

// One nested progress range for the whole load, closed on every way out.
class ProgressDataIsolation
{
public:
    explicit ProgressDataIsolation(ProgressData* progress) : m_progress(progress)
    {
        if (m_progress) m_progress->startIsolation();
    }
    ~ProgressDataIsolation()
    {
        if (m_progress) m_progress->endIsolation();
    }
    ProgressDataIsolation(const ProgressDataIsolation&) = delete;
    ProgressDataIsolation& operator=(const ProgressDataIsolation&) = delete;

private:
    ProgressData* const m_progress;
};

bool IsDefaultRange(const std::array<quint8, 4>& range)
{
    return range[0] == 0 && range[1] == 0 && range[2] == 255 && range[3] == 255;
}

LayerCombinerFilter::sParam ToParam(const std::array<quint8, 4>& range)
{
    LayerCombinerFilter::sParam param;
    param.blackLow = range[0];
    param.blackHigh = range[1];
    param.whiteLow = range[2];
    param.whiteHigh = range[3];
    return param;
}

// The directories of the file's own chain that declare no kind, or kind 0,
// and differ in size from the first picture: the image list takes them for
// reduced images of it, so they open as no layer. Their numbers in the
// chain (from 1), in order, for the warning that names them; a directory
// that declares itself reduced, or holds only a JPEG thumbnail, is none.
std::vector<int> PagesOfAnotherSize(TiffFileStruct& file, const PContainerNode& root)
{
    std::vector<int> pages;
    for (const EmbeddedImageList::ImageData_t& image : EmbeddedImageList::GetImageDataList(file, root)) {
        if (image.kind != EmbeddedImageList::KindReduced || !image.path.startsWith("/TMP/IFD")) continue;
        bool numbered = false;
        const int index = image.path.mid(8).toInt(&numbered);
        if (!numbered) continue;
        const PContainerNode directory = root.FindContainer(image.path);
        if (!directory || directory.GetDataNode("ImageWidth").isEmpty()) continue;
        const PDataNode kind = directory.GetDataNode("NewSubfileType");
        if (kind.isEmpty() ? !directory.GetDataNode("SubfileType").isEmpty() : kind.GetUIntValue(0) != 0)
            continue;
        pages.push_back(index + 1);
    }
    std::sort(pages.begin(), pages.end());
    return pages;
}

QString PageList(const std::vector<int>& pages)
{
    QStringList numbers;
    for (int page : pages)
        numbers << QString::number(page);
    return numbers.join(QStringLiteral(", "));
}

QString PagesLeftOutText(const std::vector<int>& pages)
{
    return QCoreApplication::translate("FileFormat",
                                       "Pages of another size than the image were not opened: %1")
        .arg(PageList(pages));
}

QString PagesPastBudgetText(const std::vector<int>& pages)
{
    return QCoreApplication::translate("FileFormat",
                                       "Pages past the most one file may open were not opened: %1")
        .arg(PageList(pages));
}

// The numbers in the file's own chain (from 1) of its directories, by
// their offsets, for the warning that names the pages left out.
std::map<quint64, int> PageNumbers(TiffFileStruct& file, const PContainerNode& root)
{
    std::map<quint64, int> numbers;
    for (const EmbeddedImageList::ImageData_t& image : EmbeddedImageList::GetImageDataList(file, root)) {
        if (!image.path.startsWith("/TMP/IFD")) continue;
        bool numbered = false;
        const int index = image.path.mid(8).toInt(&numbered);
        if (numbered)
            numbers.emplace(TiffFileStruct::PageDirectory(root, image.path, image.offset), index + 1);
    }
    return numbers;
}

// The walk over the records of one file: the stacks of open groups, the
// active list, and the document being filled.
class DocumentBuilder
{
public:
    DocumentBuilder(TiffFileStruct& file, DocumentData& document, std::vector<TIFFLayerStruct>& records,
                    std::map<quint64, int> pageNumbers, ProgressData* progress)
        : m_file(file), m_document(document), m_records(records), m_pageNumbers(std::move(pageNumbers)),
          m_progress(progress)
    {
        // A mask page is read as part of its layer, without a share of its
        // own: counting it would leave the progress short of the end.
        const auto pages = std::count_if(records.begin(), records.end(), [](const TIFFLayerStruct& record) {
            return TIFFLayerStruct::IfPage(record) && !(record.newSubfileType & 4);
        });
        m_pageCount = int(pages);
        m_pageWeight = pages ? 1.0 / double(pages) : 1.0;
    }

    void Run()
    {
        for (m_index = 0; m_index < m_records.size(); ++m_index) {
            const TIFFLayerStruct& record = m_records[m_index];
            switch (record.layerType) {
            case LayerTypeGroup:
                AddGroup(record);
                break;
            // A text layer's page holds its rendered pixels: it opens as a
            // raster layer rather than vanishing.
            case LayerTypeRaster:
            case LayerTypeText:
                AddRaster(record);
                break;
            case LayerTypeArtistic:
                AddArtistic(record);
                break;
            default:
                break;
            }
        }
    }

    const QList<unsigned>& Active() const { return m_active; }
    // The pages that the file's budget could not hold, by number, in order.
    const std::vector<int>& PagesPastBudget() const { return m_pastBudget; }
    const QImage& PageThumbnail() const { return m_pageThumbnail; }
    // The number in the file's own chain (from 1) of the page whose layer
    // is on top, 0 when the top layer is no page's.
    int TopPage() const
    {
        const auto number = m_topPage ? m_pageNumbers.find(m_topPage) : m_pageNumbers.end();
        return number != m_pageNumbers.end() ? number->second : 0;
    }

    // The file's thumbnail comes from this page: it is made from the page's
    // full image once that is decoded, rather than by decoding it again.
    void TakeThumbnailFrom(const TiffFileStruct::ThumbnailChoice& choice) { m_thumbnailChoice = choice; }
    const QImage& ChosenThumbnail() const { return m_chosenThumbnail; }

private:
    void PopToOwner(const TIFFLayerStruct& record)
    {
        while (m_owners.back() != unsigned(record.ownerId) && m_owners.size() > 1) {
            m_owners.pop_back();
            if (m_parents.size() > 1) m_parents.pop_back();
        }
    }

    void CommonSettings(Layer& layer, const TIFFLayerStruct& record)
    {
        layer.SetState(std::uint32_t(record.state));
        layer.SetLayerLocks(std::uint32_t(record.locks));
        layer.SetName(record.name);
        shared_ptr<LayerCombiner> combiner(new LayerCombiner);
        combiner.data()->SetMode(LayerCombiner::eMode(record.blendModeKey));
        combiner.data()->SetOpacityCoeff(record.opacity);
        layer.SetCombiner(combiner);
    }

    void BlendRanges(Layer& layer, const TIFFLayerStruct& record)
    {
        if (IsDefaultRange(record.blendSourceRange) && IsDefaultRange(record.blendDestinationRange)) return;
        Layer::FilterPtr filter(new LayerCombinerFilter);
        filter.data()->thisLayer = ToParam(record.blendSourceRange);
        filter.data()->underlyingLayer = ToParam(record.blendDestinationRange);
        layer.SetCombinerFilter(filter);
    }

    // The mask page right after the record becomes the layer's mask and is
    // consumed; without one the layer does not blend a Mask channel.
    void MaskAndBlendChannels(Layer& layer, const TIFFLayerStruct& record)
    {
        ChannelSet channels = record.blendChannels;
        const ChannelSet maskOnly(1, ChannelMask);
        if (channels.hasChannels(maskOnly)) {
            if (!AttachMask(layer)) channels -= maskOnly;
        }
        layer.SetBlendChannels(channels);
    }

    bool AttachMask(Layer& layer)
    {
        if (m_index + 1 >= m_records.size()) return false;
        const TIFFLayerStruct& next = m_records[m_index + 1];
        if (!(next.newSubfileType & 4) || !m_file.SetDirectory(next.pageOffset)) return false;
        // A mask the budget cannot hold is left to the walk, which names it.
        if (!m_file.BudgetHolds(m_file.CurrentPageSamples())) return false;
        PixelPlane plane, preview;
        m_file.ReadImage(plane, preview, 256, nullptr);
        DataChannel* gray = plane.channelReadWrite(ChannelGray);
        if (!gray) return false;
        layer.SetMask(Layer::MaskPtr(new DataChannel(*gray)));
        QImage thumbnail;
        if (ThumbnailToQImage(thumbnail, preview, 256))
            layer.UpdateThumbnail(thumbnail, /*mask=*/true, QString());
        ++m_index;
        return true;
    }

    unsigned Add(shared_ptr<Layer>& layer, const TIFFLayerStruct& record)
    {
        const unsigned id = m_document.internalAddLayer(layer, m_parents.back(), /*siblingId=*/0, /*mode=*/0);
        if (record.selected && id) m_active.append(id);
        // Each layer goes to the front of its group: the last one added at
        // the top level is the one on top.
        if (id && m_parents.back() == 0) m_topPage = record.pageOffset;
        return id;
    }

    // The pages of one file share one budget: a page past it is named, not
    // opened, and takes its mask page with it.
    void LeaveOut(const TIFFLayerStruct& record)
    {
        NamePastBudget(record);
        const bool masked = record.blendChannels.hasChannels(ChannelSet(1, ChannelMask));
        if (masked && m_index + 1 < m_records.size() && (m_records[m_index + 1].newSubfileType & 4))
            NamePastBudget(m_records[++m_index]);
    }
    void NamePastBudget(const TIFFLayerStruct& record)
    {
        const auto number = m_pageNumbers.find(record.pageOffset);
        if (number != m_pageNumbers.end()) m_pastBudget.push_back(number->second);
    }

    void WeighPage()
    {
        if (m_progress && !m_progress->disabled) m_progress->setComplexity(m_pageWeight);
    }

    void AddGroup(const TIFFLayerStruct& record)
    {
        PopToOwner(record);
        LayerGroup* group = new LayerGroup;
        shared_ptr<Layer> layer(group);
        CommonSettings(*group, record);
        const unsigned id = Add(layer, record);
        m_parents.push_back(id);
        m_owners.push_back(unsigned(record.layerId));
        MaskAndBlendChannels(*group, record);
    }

    void AddRaster(const TIFFLayerStruct& record)
    {
        if (!m_file.SetDirectory(record.pageOffset)) return;
        if (!m_file.BudgetHolds(m_file.CurrentPageSamples())) return LeaveOut(record);
        PopToOwner(record);
        RasterLayer* raster = new RasterLayer;
        shared_ptr<Layer> layer(raster);
        RasterLayer::PlanePtr plane(new PixelPlane);
        PixelPlane preview;
        WeighPage();
        m_file.ReadImage(*plane.data(), preview, FileFormatTiff::TwoMaxThumbnailSize, m_progress);
        if (m_thumbnailChoice.directory != 0 && m_thumbnailChoice.directory == record.pageOffset)
            ChosenThumbnailFrom(*plane.data());
        preview.setProfile(ToDocumentFormat(*plane.data()));
        QImage thumbnail;
        if (ThumbnailToQImage(thumbnail, preview, 256)) {
            raster->UpdateThumbnail(thumbnail, /*mask=*/false, QString());
            if (m_pageThumbnail.isNull() && m_pageCount == 1) m_pageThumbnail = thumbnail;
        }
        CommonSettings(*raster, record);
        raster->SetPlane(plane);
        BlendRanges(*raster, record);
        MaskAndBlendChannels(*raster, record);
        CheckMonotone(*plane.data());
        Add(layer, record);
    }

    // Pages of another colour space or sample depth than the first one's
    // become layers of the document's: their colours converted from their
    // own profile (or the standard one of their space) into the document's,
    // their samples to its depth. The profile the page's pixels are in
    // comes back, for its thumbnail.
    FileFormatBase::ProfilePtr ToDocumentFormat(PixelPlane& page)
    {
        const ColorSpace space = page.channelSet(ChannelFilterColor).colorSpace();
        const bool sameSpace = space == m_document.channelSet().colorSpace();
        if (sameSpace && ChannelType(page.colorChannelType()) == m_document.channelType())
            return m_document.profile();
        FileFormatBase::ProfilePtr own = m_document.profile();
        if (!sameSpace) {
            if (m_file.LoadICCProfile(own))
                FileFormatBase::VerificationProfile(own, space);
            else
                own = FileFormatBase::StandardProfile(space);
        }
        PixelPlane converted(m_document.channelSet(), m_document.channelType(), page.size(),
                             m_document.profile());
        page.setProfile(own);
        copy(converted, page, page.bounds(), PointT<int>(0, 0));
        // Layer planes leave their profile to the document's, as the first
        // page's do.
        converted.setProfile(FileFormatBase::ProfilePtr());
        page.swap(converted);
        return own;
    }

    // As the thumbnail read of the page makes it: the same image turned the
    // same way, with the page's own profile. A page whose turn upright
    // differs there (it has no tag of its own and the file names another
    // turn) is left to that read.
    void ChosenThumbnailFrom(const PixelPlane& page)
    {
        quint16 orientation = ORIENTATION_TOPLEFT;
        TIFFGetFieldDefaulted(m_file.Handle(), TIFFTAG_ORIENTATION, &orientation);
        if (orientation != m_thumbnailChoice.orientation) return;
        PixelPlane shown(page);
        SmartPtr<CMM::cProfile> profile;
        if (!m_file.LoadICCProfile(profile))
            profile = FileFormatBase::StandardProfile(shown.channelSet(3).colorSpace());
        shown.setProfile(profile);
        ThumbnailToQImage(m_chosenThumbnail, shown, 256);
        m_thumbnailChoice = TiffFileStruct::ThumbnailChoice();
    }

    void AddArtistic(const TIFFLayerStruct& record)
    {
        if (!m_file.SetDirectory(record.pageOffset)) return;
        // The layer reads nothing of its page but renders a plane of the
        // document's: that plane is what it spends.
        const SizeT<int>& size = m_document.size();
        if (!m_file.Spend(TiffFileStruct::PageSamples(quint64(std::max(size.width, 0)),
                                                      quint64(std::max(size.height, 0)), 0, true,
                                                      m_document.channelSet().count)))
            return LeaveOut(record);
        PopToOwner(record);
        WeighPage();
        ArtisticLayer* artistic = new ArtisticLayer;
        shared_ptr<Layer> layer(artistic);
        CommonSettings(*artistic, record);
        BlendRanges(*artistic, record);
        MaskAndBlendChannels(*artistic, record);
        ArtisticLayer::HolderPtr holder = record.artisticData;
        if (!holder) holder = ArtisticLayer::HolderPtr(new ArtisticLayer::sDataHolder);
        ArtisticLayer::sDataHolder* data = holder.data();
        data->visualPlane = PixelPlane(m_document.channelSet(), m_document.channelType(), m_document.size(),
                                       m_document.profile());
        artistic->SetDataHolder(holder);
        data->UpdateRasterPlane(data->visualPlane.bounds(), nullptr);
        Add(layer, record);
    }

    TiffFileStruct& m_file;
    DocumentData& m_document;
    std::vector<TIFFLayerStruct>& m_records;
    const std::map<quint64, int> m_pageNumbers;
    std::vector<int> m_pastBudget;
    ProgressData* const m_progress;
    int m_pageCount = 0;
    double m_pageWeight = 1.0;
    size_t m_index = 0;
    std::vector<unsigned> m_parents{0};
    std::vector<unsigned> m_owners{0};
    QList<unsigned> m_active;
    quint64 m_topPage = 0;
    QImage m_pageThumbnail;
    TiffFileStruct::ThumbnailChoice m_thumbnailChoice;
    QImage m_chosenThumbnail;
};

} // namespace

bool FileFormatTiff::LoadData(QIODevice* device, snapshots_t& snapshots, ProgressData* progress) const
{
    if (!CanLoadFile(device)) return false;
    return Guarded("FileFormatTiff::LoadData", [&] {
        TiffFileStruct file(device);
        PContainerNode root;
        // A file whose tags the engine cannot read goes on with what was read.
        file.ReadMetaData(root);
        file.GetResolution();
        file.AddStdContainer(root);

        const ColorSpace space = file.GetColorSpace();
        quint16 bits = 1;
        TIFFGetFieldDefaulted(file.Handle(), TIFFTAG_BITSPERSAMPLE, &bits);
        const ChannelType type = TiffFileStruct::GetChannelType(bits);
        const SizeT<int> size(int(file.Width()), int(file.Height()));
        ProfilePtr profile;
        if (file.LoadICCProfile(profile))
            VerificationProfile(profile, space);
        else
            profile = StandardProfile(space);

        std::vector<TIFFLayerStruct> records;
        file.GetLayerInfo(records, root);
        if (records.empty()) return false;

        MetaDataPtr metadata(new MetaData);
        NodeContainerToMetaData(metadata, root);

        // A page that the layers decode gives the thumbnail as it is
        // decoded, and is read again only when its layer did not make it; a
        // reduced image is read after the layers, which the file's budget
        // serves first.
        QImage thumbnail;
        TiffFileStruct::ThumbnailChoice choice;
        const bool chosen = file.ChooseThumbnail(root, ThumbnailKinds, 256, choice);
        const bool fromLayer =
            chosen && choice.directory != 0 &&
            std::any_of(records.begin(), records.end(), [&](const TIFFLayerStruct& record) {
                return (record.layerType == LayerTypeRaster || record.layerType == LayerTypeText) &&
                       record.pageOffset == choice.directory;
            });
        auto readThumbnail = [&] {
            PixelPlane plane;
            if (file.ReadThumbnail(root, choice, plane, nullptr)) ThumbnailToQImage(thumbnail, plane, 256);
        };

        shared_ptr<DocumentData> document(new DocumentData);
        DocumentData* doc = document.data();
        doc->SetMetaData(metadata);
        doc->SetProfile(profile);
        doc->SetChannelSet(ChannelSet::standardChannels(space, true));
        doc->SetChannelType(type);
        doc->SetSize(size);

        DocumentBuilder builder(file, *doc, records, PageNumbers(file, root), progress);
        if (fromLayer) builder.TakeThumbnailFrom(choice);
        {
            ProgressDataIsolation isolation(progress && !progress->disabled ? progress : nullptr);
            builder.Run();
        }
        // A file whose every page is past the budget opens nothing.
        if (doc->root()->children().empty() && !builder.PagesPastBudget().empty())
            throw FileFormatError::Translated(
                QT_TRANSLATE_NOOP("FileFormat", "The picture is too large to open!"));
        // The pages of another program's file are pictures of their own, one
        // layer each: the merged picture a save holds is the top one's, and
        // so is the metadata it writes. A file with the private directory
        // keeps the document's in its first directory.
        const int top = builder.TopPage();
        const PContainerNode layers = root.FindContainer("/TMP/IFD0/QORVA");
        if (top > 1 && !(layers && layers->containers.size() > 0)) {
            TakePageMetadata(metadata, unsigned(top - 1));
            doc->SetMetaData(metadata);
        }
        if (chosen && !fromLayer) readThumbnail();
        if (fromLayer) {
            thumbnail = builder.ChosenThumbnail();
            if (thumbnail.isNull()) readThumbnail();
        }
        if (thumbnail.isNull()) thumbnail = builder.PageThumbnail();
        if (!thumbnail.isNull()) doc->UpdateThumbnail(ThumbnailContent, 0, thumbnail, QString());

        ActiveLayers active;
        active.layerIds = builder.Active();
        // A directory that selects no layer still opens, with its topmost
        // layer active as in files without the directory.
        if (active.layerIds.isEmpty() && !doc->root()->children().empty())
            active.layerIds.append(doc->root()->children().front()->id());
        if (active.layerIds.isEmpty()) return false;
        SnapshotInfo snapshot(document, QString());
        snapshot.SetActiveLayers(active);
        snapshots.snapshots.append(snapshot);
        const std::vector<int> leftOut = PagesOfAnotherSize(file, root);
        if (!leftOut.empty()) AddLoadWarning(PagesLeftOutText(leftOut));
        if (!builder.PagesPastBudget().empty())
            AddLoadWarning(PagesPastBudgetText(builder.PagesPastBudget()));
        return true;
    });
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
