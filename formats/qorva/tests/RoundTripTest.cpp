// Whole documents saved and loaded again: versions, the layer tree with every
// kind and setting, selections, metadata and profile, shared tiles, and the
// previews and summaries the format gives without loading the layers.
#include "QorvaTestSupport.h"

#include "color/xform/cProfile.h"
#include "pixels/core/ProgressData.h"

#include <QColor>

#include <map>
#include <set>

using namespace QorvaTest;

namespace {

// Layer ids are handed out while the tree is built, so they are kept here under the layer's name.
// MakeDocument looks up parents in the map, and tests use it to pick active layers or to reach one
// layer for editing.
struct Built
{
    shared_ptr<DocumentData> document;
    std::map<QString, unsigned> ids;
};

// Gives each effect class in the list at least one instance, mostly with a few parameters set by
// hand. The drop shadow and the stroke are also disabled, so the flag is covered in both states.
// The list holds smart pointers, so each raw new passes into its ownership at emplace_back.
Layer::EffectList AllEffects()
{
    Layer::EffectList effects;
    auto* overlay = new ColorOverlay;
    overlay->params.color = ColorExchange(QColor(0, 128, 255));
    effects.emplace_back(overlay);
    auto* drop = new DropShadow;
    drop->params.distance = 4;
    drop->params.angle = 120;
    drop->params.spread = 5;
    drop->params.size = 6;
    drop->SetDisabled(true);
    effects.emplace_back(drop);
    auto* inner = new InnerShadow;
    inner->params.spread = 9;
    effects.emplace_back(inner);
    auto* satin = new Satin;
    satin->params.invert = true;
    satin->params.size = 17;
    effects.emplace_back(satin);
    auto* outer = new OuterGlow;
    outer->params.range = 33;
    shared_ptr<LayerCombiner> screen(new LayerCombiner);
    screen.data()->SetMode(LayerCombiner::Screen);
    screen.data()->SetOpacityCoeff(0.25f);
    outer->params.resultCombiner = screen;
    effects.emplace_back(outer);
    auto* glow = new InnerGlow;
    glow->params.size = 21;
    effects.emplace_back(glow);
    auto* emboss = new Emboss;
    emboss->params.depth = 70;
    emboss->params.gradientSize = 3;
    emboss->params.shadowColor = ColorExchange(QColor(40, 0, 0));
    effects.emplace_back(emboss);
    // Bevel and Scarf go in with whatever their constructors set, which covers effects stored
    // without a hand-made change.
    effects.emplace_back(new Bevel);
    effects.emplace_back(new Scarf);
    auto* stroke = new ColorStroke;
    stroke->params.color = ColorExchange(QColor(200, 10, 30));
    stroke->params.size = 7;
    stroke->params.reserved = 60;
    stroke->params.smooth = 2;
    stroke->params.border = 35;
    stroke->params.position = 2;
    // The stroke's existing combiner is changed in place and not swapped for a plain
    // LayerCombiner, as is done for the outer glow. ExpectSameEffects requires the loaded stroke
    // to hold a StrokeCombiner, so its kind matters as well as its mode and opacity.
    stroke->params.resultCombiner.data()->SetMode(LayerCombiner::Multiply);
    stroke->params.resultCombiner.data()->SetOpacityCoeff(0.5f);
    stroke->SetDisabled(true);
    effects.emplace_back(stroke);
    auto* perspective = new PerspectiveShadow;
    perspective->params.damp = 80;
    perspective->params.angle = 200;
    perspective->params.altitude = 30;
    perspective->params.spread = 12;
    perspective->params.smooth = 25;
    perspective->params.color = ColorExchange(QColor(0, 60, 0));
    effects.emplace_back(perspective);
    return effects;
}

// Builds the tree that most tests here share: Group holds Raster and Nested, Nested holds Twin,
// and Text and Artistic are added with parent id 0. A parent has to be added before its children,
// because they need the id AddLayer returns. ExpectSameDocument repeats the metadata values set
// here, so change both together.
Built MakeDocument(ColorSpace space, int type, SizeT<int> size)
{
    Built b;
    b.document = NewDocument(space, type, size);
    DocumentData* d = b.document.data();
    d->SetProfile(FileFormatBase::StandardProfile(space));

    auto* group = new LayerGroup;
    group->SetName("Group");
    shared_ptr<LayerCombiner> multiply(new LayerCombiner);
    multiply.data()->SetMode(LayerCombiner::Multiply);
    multiply.data()->SetOpacityCoeff(0.5f);
    group->SetCombiner(multiply);
    Layer::FilterPtr filter(new LayerCombinerFilter);
    filter.data()->underlyingLayer.blackHigh = 40;
    group->SetCombinerFilter(filter);
    // This mask serves twice: it is the group's mask, and a copy of it becomes the "Channel"
    // metadata value further down.
    Layer::MaskPtr groupMask(new DataChannel(size, ChannelTypeUInt8));
    Pattern(*groupMask.data(), 9);
    group->SetMask(groupMask);
    group->SetMaskOffset(PointT<int>(2, 3));
    for (const auto& effect : AllEffects())
        group->AddEffect(effect, -1);
    b.ids["Group"] = AddLayer(*d, group, 0);

    // One plane object goes to both Raster and Twin. The tests rely on this to check that tiles
    // shared in memory before saving are shared again after loading.
    const SharedPtr<PixelPlane> plane = MakePlane(space, type, size, 1);
    auto* raster = new RasterLayer;
    raster->SetName("Raster");
    raster->SetPlane(plane);
    raster->SetOffset(PointT<int>(3, -2));
    // The value is 0x12B, made of bits 0x01, 0x02, 0x08, 0x20 and 0x100. ExpectSameLayer leaves
    // out 0x78 when it compares, so 0x08 and 0x20 may change on the way while 0x103 has to come
    // back.
    raster->SetState(0x2B | 0x100);
    raster->SetLayerLocks(5);
    raster->SetBlendChannels(ChannelSet::standardChannels(space, false));
    Layer::MaskPtr mask(new DataChannel(size, ChannelTypeUInt8));
    const quint8 half = 128;
    // Only the left half is filled: a width of 130 gives 65 columns at 128, and the rest stays as
    // constructed. That gives the mask a flat area with a hard vertical edge, unlike the patterned
    // group mask.
    mask.data()->fillRect(RectT<int>(0, 0, size.width / 2, size.height), &half);
    raster->SetMask(mask);
    b.ids["Raster"] = AddLayer(*d, raster, b.ids["Group"]);

    auto* nested = new LayerGroup;
    nested->SetName("Nested");
    b.ids["Nested"] = AddLayer(*d, nested, b.ids["Group"]);
    // Twin gets a name and a plane and nothing more, so it shows how a layer with untouched
    // settings comes back, next to Raster with many of them set.
    auto* twin = new RasterLayer;
    twin->SetName("Twin");
    twin->SetPlane(plane);
    b.ids["Twin"] = AddLayer(*d, twin, b.ids["Nested"]);

    auto* text = new TextLayer;
    text->SetName("Text");
    TextLayer::HolderPtr holder(new TextLayer::sDataHolder);
    TextLayer::sDataHolder* h = holder.data();
    h->antialias = false;
    h->angle = 12.5f;
    h->scaleX = 1.5;
    h->shearY = 0.25;
    h->boxSize = SizeT<int>(120, 40);
    h->SetDPI(PointT<double>(300, 300));
    // Starting from the application's font avoids naming a family that may not be installed, which
    // could make the family comparison after loading depend on the machine.
    QFont font = QGuiApplication::font();
    font.setPointSize(14);
    font.setUnderline(true);
    h->document->setDefaultFont(font);
    h->document->setPlainText(QStringLiteral("Hello layered world"));
    text->SetDataHolder(holder);
    b.ids["Text"] = AddLayer(*d, text, 0);

    auto* artistic = new ArtisticLayer;
    artistic->SetName("Artistic");
    ArtisticLayer::HolderPtr art(new ArtisticLayer::sDataHolder);
    ArtisticLayer::sDataHolder* a = art.data();
    a->paintColor = MakePlane(space, type, size, 4);
    a->paintBump = ArtisticLayer::sDataHolder::ChannelPtr(new DataChannel(size, ChannelTypeFloat));
    Pattern(*a->paintBump.data(), 5);
    a->paintDamp = ArtisticLayer::sDataHolder::ChannelPtr(new DataChannel(size, ChannelTypeFloat));
    Pattern(*a->paintDamp.data(), 6);
    // The texture is 32 by 32 and 8-bit while the paint channels are float and as large as the
    // document. Size and type therefore have to be restored for each channel and can't be taken
    // from the document.
    a->textureBump =
        ArtisticLayer::sDataHolder::ChannelPtr(new DataChannel(SizeT<int>(32, 32), ChannelTypeUInt8));
    Pattern(*a->textureBump.data(), 7);
    a->backType = ArtisticLayer::sDataHolder::eBackType(3);
    a->textureScale = 2.0f;
    a->textureRough = 0.3f;
    a->colorOpacity = 0.75f;
    a->colorTrans = 0.2f;
    a->backColor1 = ColorExchange(QColor(200, 10, 10));
    artistic->SetDataHolder(art);
    b.ids["Artistic"] = AddLayer(*d, artistic, 0);

    // The three selections differ in name, offset, lock and pixels, so a swap would show. For i =
    // 0, 1, 2 the offsets are (0, 0), (1, -1) and (2, -2), the pattern seeds are 20, 21 and 22,
    // and just the middle one is locked.
    for (int i = 0; i < 3; ++i) {
        shared_ptr<Selection> selection(new Selection);
        Selection* s = selection.data();
        s->SetName(QStringLiteral("Selection %1").arg(i));
        s->SetLocked(i == 1);
        s->SetOffset(PointT<int>(i, -i));
        Selection::RasterPtr raster(new DataChannel(size, ChannelTypeUInt8));
        Pattern(*raster.data(), 20 + i);
        s->SetRaster(raster);
        // The second argument is the id of the last selection added so far, or 0 while the list is
        // empty, since back() must not be called on an empty list.
        d->AddSelection(selection, d->selections().empty() ? 0 : d->selections().back()->id(), 1);
    }
    d->SetActiveSelection(d->selections()[1]->id());

    shared_ptr<MetaData> metadata(new MetaData);
    MetaDataSection* q = metadata.data()->rwGetSection("/QORVA").data();
    // The values in this section cover a list, a colour, a flag, a string and a whole channel,
    // because each type has to survive being stored as a variant.
    q->SetValue("Guides", QVariantList{10, 20, 30});
    q->SetValue("Color", QColor(1, 2, 3));
    q->SetValue("Flag", true);
    q->SetValue("Name", QStringLiteral("guide"));
    q->SetValue("Channel",
                QVariant::fromValue(SharedPtr<DataChannel>(new DataChannel(*groupMask.constData()))));
    metadata.data()->rwGetSection("/EXIF/IFD0").data()->SetValue("Make", QByteArray("Camera"));
    // This 300 is not expected back. The round trip test requires 72.0 after loading, which shows
    // that "/STD" is written anew by the loader and not restored from the saved metadata.
    metadata.data()->rwGetSection("/STD").data()->SetValue("XResolution", 300.0);
    d->SetMetaData(metadata);
    return b;
}

// Turns a profile into bytes so that two separate profile objects can be compared by content. A
// null profile gives an empty array, so two documents without a profile count as equal.
QByteArray ProfileBytes(const SmartPtr<CMM::cProfile>& profile)
{
    QByteArray bytes;
    if (!profile) return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    profile->Save(buffer);
    return bytes;
}

// Compares the lists pair by pair, so the order of effects counts too. The size check is fatal
// because the loop indexes b by a's length. A fatal check leaves just this helper, and the caller
// carries on.
void ExpectSameEffects(const Layer::EffectList& a, const Layer::EffectList& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(layerEffectType(a[i].get()), layerEffectType(b[i].get())) << i;
        EXPECT_EQ(a[i]->IsDisabled(), b[i]->IsDisabled()) << i;
        EXPECT_TRUE(a[i]->IsEqualParameters(b[i].get())) << i;
        // A stroke only composites its alpha right through its own combiner kind.
        if (const auto* stroke = dynamic_cast<const ColorStroke*>(b[i].get())) {
            EXPECT_TRUE(
                dynamic_cast<const ColorStroke::StrokeCombiner*>(stroke->params.resultCombiner.get()));
        }
    }
}

// Compares two layers and calls itself for the children of groups. Each level adds its name to the
// trace, so a failure in Twin is reported with Group, Nested and Twin. The loaded layer is always
// b, and some checks are stricter for it than for a.
void ExpectSameLayer(const Layer& a, const Layer& b)
{
    SCOPED_TRACE(a.name().toStdString());
    ASSERT_EQ(a.LayerType(), b.LayerType());
    EXPECT_EQ(a.name(), b.name());
    // Bits 0x08 to 0x40 only mark cached bounds for recomputing.
    EXPECT_EQ(a.state() & ~0x78u, b.state() & ~0x78u);
    EXPECT_EQ(a.locks(), b.locks());
    EXPECT_EQ(a.offset(), b.offset());
    EXPECT_EQ(a.maskOffset(), b.maskOffset());
    EXPECT_TRUE(a.blendChannels() == b.blendChannels());
    // A source layer may have no combiner, but the loaded one must. The missing one stands for
    // PassThrough on a group and Normal on other kinds, with opacity 1, so those are the values
    // expected in b.
    const LayerCombiner::eMode mode =
        a.combiner() ? a.combiner()->Mode()
                     : (a.LayerType() == LayerTypeGroup ? LayerCombiner::PassThrough : LayerCombiner::Normal);
    ASSERT_TRUE(b.combiner());
    EXPECT_EQ(b.combiner()->Mode(), mode);
    EXPECT_EQ(b.combiner()->Opacity(), a.combiner() ? a.combiner()->Opacity() : 1.0f);
    // The presence check is fatal so that b's filter is not dereferenced when only a has one. The
    // mask below is handled the same way.
    ASSERT_EQ(bool(a.combinerFilter()), bool(b.combinerFilter()));
    if (a.combinerFilter()) {
        EXPECT_TRUE(a.combinerFilter()->IsEqualParameters(b.combinerFilter().constData()));
    }
    ASSERT_EQ(bool(a.mask()), bool(b.mask()));
    if (a.mask()) ExpectSameChannel(*a.mask(), *b.mask());
    ExpectSameEffects(a.effects(), b.effects());

    // The types were asserted equal at the top, so b can be cast to the class chosen by a's type.
    switch (a.LayerType()) {
    case LayerTypeGroup: {
        const auto& ca = static_cast<const LayerGroup&>(a).children();
        const auto& cb = static_cast<const LayerGroup&>(b).children();
        ASSERT_EQ(ca.size(), cb.size());
        for (size_t i = 0; i < ca.size(); ++i)
            ExpectSameLayer(*ca[i], *cb[i]);
        break;
    }
    case LayerTypeRaster:
        ExpectSamePlane(*static_cast<const RasterLayer&>(a).plane(),
                        *static_cast<const RasterLayer&>(b).plane());
        break;
    case LayerTypeText: {
        const auto& ha = *static_cast<const TextLayer&>(a).dataHolder();
        const auto& hb = *static_cast<const TextLayer&>(b).dataHolder();
        // Text is compared as plain text plus the default font, so formatting inside the text is
        // not covered by this check.
        EXPECT_EQ(ha.document->toPlainText(), hb.document->toPlainText());
        EXPECT_EQ(ha.document->defaultFont().family(), hb.document->defaultFont().family());
        EXPECT_EQ(ha.document->defaultFont().pointSize(), hb.document->defaultFont().pointSize());
        EXPECT_EQ(ha.document->defaultFont().underline(), hb.document->defaultFont().underline());
        EXPECT_EQ(ha.antialias, hb.antialias);
        EXPECT_EQ(ha.boxSize, hb.boxSize);
        EXPECT_EQ(ha.angle, hb.angle);
        EXPECT_EQ(ha.scaleX, hb.scaleX);
        EXPECT_EQ(ha.scaleY, hb.scaleY);
        EXPECT_EQ(ha.shearX, hb.shearX);
        EXPECT_EQ(ha.shearY, hb.shearY);
        EXPECT_EQ(ha.dpi, hb.dpi);
        break;
    }
    case LayerTypeArtistic: {
        const auto& ha = *static_cast<const ArtisticLayer&>(a).dataHolder();
        const auto& hb = *static_cast<const ArtisticLayer&>(b).dataHolder();
        EXPECT_EQ(int(ha.backType), int(hb.backType));
        EXPECT_EQ(ha.textureScale, hb.textureScale);
        EXPECT_EQ(ha.textureRough, hb.textureRough);
        EXPECT_EQ(ha.colorOpacity, hb.colorOpacity);
        EXPECT_EQ(ha.colorTrans, hb.colorTrans);
        EXPECT_TRUE(ha.backColor1.IsEqual(hb.backColor1, false));
        EXPECT_TRUE(ha.backColor2.IsEqual(hb.backColor2, false));
        ExpectSamePlane(*ha.paintColor, *hb.paintColor);
        ExpectSameChannel(*ha.paintBump, *hb.paintBump);
        ExpectSameChannel(*ha.paintDamp, *hb.paintDamp);
        ExpectSameChannel(*ha.textureBump, *hb.textureBump);
        // MakeDocument never sets visualPlane, so there is nothing in a to compare with. The check
        // is that the loaded holder has one as large as the paint plane.
        EXPECT_EQ(hb.visualPlane.size(), ha.paintColor->size());
        break;
    }
    default:
        break;
    }
}

// Names of the active layers, for comparing across renumbered ids.
std::set<QString> ActiveNames(const DocumentData& document)
{
    // A set ignores the order of the ids, and an id that finds no layer is skipped. Layers with
    // the same name would merge into one entry, so the documents compared need distinct names.
    std::set<QString> names;
    for (const unsigned id : document.activeLayers().layerIds)
        if (const auto& layer = document.GetLayer(id)) names.insert(layer->name());
    return names;
}

// Here a is the document that was saved and b the loaded one. The first must come from
// MakeDocument or be a copy of such a document, because the metadata checks at the end expect its
// fixed values.
void ExpectSameDocument(const DocumentData& a, const DocumentData& b)
{
    EXPECT_EQ(a.size(), b.size());
    EXPECT_TRUE(a.channelSet() == b.channelSet());
    EXPECT_EQ(a.channelType(), b.channelType());
    EXPECT_EQ(ProfileBytes(a.profile()), ProfileBytes(b.profile()));
    // The root group's own settings are not stored; its children are.
    const auto& ca = a.root()->children();
    const auto& cb = b.root()->children();
    ASSERT_EQ(ca.size(), cb.size());
    for (size_t i = 0; i < ca.size(); ++i)
        ExpectSameLayer(*ca[i], *cb[i]);
    EXPECT_EQ(ActiveNames(a), ActiveNames(b));
    ASSERT_EQ(a.selections().size(), b.selections().size());
    for (size_t i = 0; i < a.selections().size(); ++i) {
        const Selection& sa = *a.selections()[i];
        const Selection& sb = *b.selections()[i];
        EXPECT_EQ(sa.name(), sb.name());
        EXPECT_EQ(sa.isLocked(), sb.isLocked());
        EXPECT_EQ(sa.offset(), sb.offset());
        // Loaded selections are numbered from 1 in list order, so the three made by MakeDocument
        // must come back as 1, 2 and 3.
        EXPECT_EQ(sb.id(), unsigned(i + 1));
        ExpectSameChannel(*sa.Raster(), *sb.Raster());
    }
    const int active = a.activeSelection();
    // Unlike active layers, which are compared by name, the active selection is compared by its
    // raw id. The source document's numbering therefore has to agree with the loaded one.
    EXPECT_EQ(b.activeSelection(), unsigned(active));
    // Metadata: every stored section comes back; "/STD" is the loaders'.
    ASSERT_TRUE(b.metaData());
    const MetaDataSection::Ptr& q = b.metaData()->GetSection("/QORVA");
    ASSERT_TRUE(q);
    EXPECT_EQ(q->GetValue("Guides"), QVariant(QVariantList{10, 20, 30}));
    EXPECT_EQ(q->GetValue("Color").value<QColor>(), QColor(1, 2, 3));
    EXPECT_EQ(q->GetValue("Flag"), QVariant(true));
    EXPECT_EQ(q->GetValue("Name"), QVariant(QStringLiteral("guide")));
    // The variant holds the channel by pointer, so it is unpacked and its pixels are compared. The
    // assertion also catches a value that came back with another type, since value() would then
    // give a null pointer.
    const auto channel = q->GetValue("Channel").value<SharedPtr<DataChannel>>();
    ASSERT_TRUE(channel);
    ExpectSameChannel(
        *a.metaData()->GetSection("/QORVA")->GetValue("Channel").value<SharedPtr<DataChannel>>(), *channel);
    ASSERT_TRUE(b.metaData()->GetSection("/EXIF/IFD0"));
    EXPECT_EQ(b.metaData()->GetSection("/EXIF/IFD0")->GetValue("Make"), QVariant(QByteArray("Camera")));
}

// Searches ids 1 to 63 and returns the first layer with the name, because ids may differ after
// loading. The cast is unchecked, so the name must belong to a raster layer, and the reference
// lasts no longer than the document. A missing name throws, which fails the test.
const RasterLayer& Raster(const DocumentData& document, const char* name)
{
    for (unsigned id = 1; id < 64; ++id) {
        const auto& layer = document.GetLayer(id);
        if (layer && layer->name() == name) return static_cast<const RasterLayer&>(*layer);
    }
    throw std::runtime_error("no such layer");
}

struct Case
{
    ColorSpace space;
    int type;
};

class QorvaRoundTrip : public ::testing::TestWithParam<Case>
{
};

} // namespace

TEST_P(QorvaRoundTrip, EveryLayerSettingSelectionAndPixelComesBack)
{
    const Case c = GetParam();
    const SizeT<int> size(130, 70);
    Built built = MakeDocument(c.space, c.type, size);
    snapshots_t versions;
    versions.snapshots.append(SnapshotInfo(built.document, QStringLiteral("Only")));
    ActiveLayers active;
    active.layerIds = {built.ids["Raster"], built.ids["Text"]};
    versions.snapshots[0].SetActiveLayers(active);
    versions.activeIndex = 0;
    // The flattened image uses seed 11, while the layer planes use 1 and 4. Getting it back from
    // LoadPlane therefore shows that the stored image was read and not one composed from the
    // layers.
    const SharedPtr<PixelPlane> flat = MakePlane(c.space, c.type, size, 11);

    const QByteArray bytes = SaveDocument(versions, *flat);
    snapshots_t loaded;
    QString error;
    ASSERT_TRUE(LoadDocument(bytes, loaded, &error)) << error.toStdString();
    ASSERT_EQ(loaded.snapshots.size(), 1);
    EXPECT_EQ(loaded.snapshots[0].name, QStringLiteral("Only"));
    EXPECT_EQ(loaded.activeIndex, 0);
    const DocumentData& doc = *loaded.snapshots[0].document;
    ExpectSameDocument(*built.document, doc);

    // The two layers that shared a plane share its tiles again.
    const PixelPlane& raster = *Raster(doc, "Raster").plane();
    const PixelPlane& twin = *Raster(doc, "Twin").plane();
    // Compares tile addresses, not pixels. Equal pixels in separate tiles would pass
    // ExpectSameLayer but fail here, as the memory would no longer be shared.
    for (const Channel id : raster.channelSet(7))
        for (int t = 0; t < raster.channelReadOnly(id)->tileCount(); ++t)
            EXPECT_EQ(raster.channelReadOnly(id)->pointer_by_number(t),
                      twin.channelReadOnly(id)->pointer_by_number(t));

    // The flattened image and what the loaders state.
    FileFormatQorva format;
    // QBuffer needs a pointer to an array it may modify, and bytes is const.
    QByteArray copy(bytes);
    QBuffer buffer(&copy);
    PixelPlane plane;
    FileFormatBase::ProfilePtr profile;
    FileFormatBase::MetaDataPtr metadata(new MetaData);
    ASSERT_TRUE(format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr));
    ExpectSamePlane(*flat, plane);
    EXPECT_EQ(ProfileBytes(profile), ProfileBytes(built.document->profile()));
    const MetaDataSection::Ptr& std = metadata->GetSection("/STD");
    ASSERT_TRUE(std);
    EXPECT_EQ(std->GetValue("XResolution"), QVariant(72.0));
    EXPECT_EQ(std->GetValue("ResolutionUnit"), QVariant(2));
    EXPECT_EQ(std->GetValue("Width"), QVariant(uint(size.width)));
    EXPECT_EQ(metadata->GetSection("/TMP/FileHints")->GetValue("FileFormat"),
              QVariant(QStringLiteral("Qorva")));
    EXPECT_EQ(doc.metaData()->GetSection("/STD")->GetValue("XResolution"), QVariant(72.0));

    ImageInfoStruct info;
    ASSERT_TRUE(format.GetImageInfo(&buffer, info));
    EXPECT_EQ(info.width, size.width);
    EXPECT_EQ(info.channelType, c.type);
    // The element size is in bytes, so an 8-bit channel gives 8 and a 16-bit channel gives 16.
    EXPECT_EQ(info.bitsPerSample, 8 * elementSize(c.type));
    EXPECT_EQ(info.colorSpace, int(c.space));
}

// The four cases pair each colour space with one channel type and are not every combination. 8-bit
// appears twice, 16-bit and float once each.
INSTANTIATE_TEST_SUITE_P(SpacesAndTypes, QorvaRoundTrip,
                         ::testing::Values(Case{ColorSpaceRGB, ChannelTypeUInt8},
                                           Case{ColorSpaceGray, ChannelTypeUInt16},
                                           Case{ColorSpaceCMYK, ChannelTypeFloat},
                                           Case{ColorSpaceLab, ChannelTypeUInt8}));

TEST(QorvaVersions, ThreeVersionsKeepOrderAndShareTheirTilesOnce)
{
    const SizeT<int> size(200, 130);
    Built built = MakeDocument(ColorSpaceRGB, ChannelTypeUInt16, size);
    shared_ptr<DocumentData> second(new DocumentData(*built.document));
    {
        // The second version changes one tile of one layer.
        shared_ptr<Layer>& layer = second.data()->rwRoot().data()->rwGetChild(built.ids["Raster"]);
        RasterLayer* raster = static_cast<RasterLayer*>(layer.data());
        const quint16 white = 0xFFFF;
        // The 10 by 10 corner lies inside tile 0 of the red channel. The checks at the end depend
        // on that: tile 0 must differ and tile 1 must still be shared.
        raster->rwPlane().data()->channelReadWrite(ChannelRed)->fillRect(RectT<int>(0, 0, 10, 10), &white);
    }
    // The third version is copied after the edit, so it carries the white corner too and adds no
    // new pixels of its own.
    shared_ptr<DocumentData> third(new DocumentData(*second));
    const SharedPtr<PixelPlane> flat = MakePlane(ColorSpaceRGB, ChannelTypeUInt16, size, 11);

    snapshots_t one;
    one.snapshots.append(SnapshotInfo(built.document, "First"));
    const QByteArray single = SaveDocument(one, *flat);

    snapshots_t three;
    three.snapshots.append(SnapshotInfo(built.document, "First"));
    three.snapshots.append(SnapshotInfo(second, "Second"));
    three.snapshots.append(SnapshotInfo(third, "Third"));
    three.activeIndex = 1;
    // This metadata belongs to the set of versions as a whole and is separate from the "/QORVA"
    // section inside each document.
    three.metaData = shared_ptr<MetaData>(new MetaData);
    three.metaData.data()->rwGetSection("/QORVA").data()->SetValue("Shared", 7);
    const QByteArray bytes = SaveDocument(three, *flat);
    // Versions that share their tiles cost little more than one.
    EXPECT_LT(bytes.size(), single.size() * 105 / 100);

    snapshots_t loaded;
    ASSERT_TRUE(LoadDocument(bytes, loaded));
    ASSERT_EQ(loaded.snapshots.size(), 3);
    EXPECT_EQ(loaded.snapshots[0].name, QStringLiteral("First"));
    EXPECT_EQ(loaded.snapshots[2].name, QStringLiteral("Third"));
    EXPECT_EQ(loaded.activeIndex, 1);
    ASSERT_TRUE(loaded.metaData);
    EXPECT_EQ(loaded.metaData->GetSection("/QORVA")->GetValue("Shared"), QVariant(7));
    ExpectSameDocument(*second, *loaded.snapshots[1].document);
    ExpectSameDocument(*third, *loaded.snapshots[2].document);
    // Unchanged layers of different versions share their tiles again.
    const DataChannel* a = Raster(*loaded.snapshots[0].document, "Twin").plane()->channelReadOnly(ChannelRed);
    const DataChannel* b = Raster(*loaded.snapshots[2].document, "Twin").plane()->channelReadOnly(ChannelRed);
    for (int t = 0; t < a->tileCount(); ++t)
        EXPECT_EQ(a->pointer_by_number(t), b->pointer_by_number(t));
    const DataChannel* changed =
        Raster(*loaded.snapshots[1].document, "Raster").plane()->channelReadOnly(ChannelRed);
    // Raster of the second version is compared with Twin of the first. This works because both
    // layers started from the same plane, so it checks sharing across layers and versions at once.
    EXPECT_NE(changed->pointer_by_number(0), a->pointer_by_number(0));
    EXPECT_EQ(changed->pointer_by_number(1), a->pointer_by_number(1));
}

TEST(QorvaVersions, CurrentIndexBeyondTheVersions)
{
    const SizeT<int> size(40, 30);
    Built built = MakeDocument(ColorSpaceRGB, ChannelTypeUInt8, size);
    shared_ptr<DocumentData> second(new DocumentData(*built.document));
    // The one-pixel difference tells the versions apart later: a width of 41 can come only from
    // the second, while 40 fits the first version and the flattened image.
    second.data()->SetSize(SizeT<int>(41, 31));
    snapshots_t versions;
    versions.snapshots.append(SnapshotInfo(built.document, "A"));
    versions.snapshots.append(SnapshotInfo(second, "B"));
    versions.activeIndex = 7;
    const SharedPtr<PixelPlane> flat = MakePlane(ColorSpaceRGB, ChannelTypeUInt8, size, 2);
    QByteArray bytes = SaveDocument(versions, *flat);
    // The index is stored as given, so byte 8 holds 7 even though there are just two versions.
    EXPECT_EQ(quint8(bytes[8]), 7);

    FileFormatQorva format;
    QBuffer buffer(&bytes);
    ImageInfoStruct info;
    // An index past the end makes GetImageInfo fail, but LoadMetaInfo and the full load still
    // succeed. The loaded set then reports -1 instead of 7.
    EXPECT_FALSE(format.GetImageInfo(&buffer, info));
    FileFormatBase::MetaDataPtr metadata(new MetaData);
    ASSERT_TRUE(format.LoadMetaInfo(&buffer, metadata));
    EXPECT_EQ(metadata->GetSection("/STD")->GetValue("Width"), QVariant(uint(40)));
    EXPECT_TRUE(metadata->GetSection("/QORVA"));
    // LoadMetaInfo needs an object to fill and returns false for a null pointer. LoadPlane, by
    // contrast, is called with null metadata in a later test and must succeed.
    FileFormatBase::MetaDataPtr none;
    EXPECT_FALSE(format.LoadMetaInfo(&buffer, none));
    snapshots_t loaded;
    ASSERT_TRUE(LoadDocument(bytes, loaded));
    EXPECT_EQ(loaded.activeIndex, -1);
    // The last version is current and gets the loaders' keys and the thumbnail.
    const DocumentData& last = *loaded.snapshots[1].document;
    EXPECT_EQ(last.metaData()->GetSection("/STD")->GetValue("Width"), QVariant(uint(41)));
    QImage thumbnail;
    EXPECT_TRUE(last.GetThumbnail(ThumbnailContent, 0, thumbnail, 256));
    EXPECT_FALSE(thumbnail.isNull());
}

TEST(QorvaVersions, WithoutProfileFlagVersionsGetTheStandardProfile)
{
    const SizeT<int> size(40, 30);
    for (const ColorSpace space : {ColorSpaceRGB, ColorSpaceLab}) {
        Built built = MakeDocument(space, ChannelTypeUInt8, size);
        snapshots_t versions;
        versions.snapshots.append(SnapshotInfo(built.document, "A"));
        const QByteArray bytes =
            SaveDocument(versions, *MakePlane(space, ChannelTypeUInt8, size, 1),
                         ~uint32_t(FileSaveOptionsBase::UsedProfile | FileSaveOptionsBase::UsedExif));
        snapshots_t loaded;
        ASSERT_TRUE(LoadDocument(bytes, loaded));
        const DocumentData& doc = *loaded.snapshots[0].document;
        // Compares pointers, not contents: the loaded document must hold the very object
        // StandardProfile returns for that colour space.
        EXPECT_EQ(doc.profile().get(), FileFormatBase::StandardProfile(space).get());
        EXPECT_FALSE(doc.metaData()->GetSection("/EXIF"));
        EXPECT_TRUE(doc.metaData()->GetSection("/QORVA"));
    }
}

TEST(QorvaVersions, AllUniformDocumentWithoutTilesLoads)
{
    const SizeT<int> size(100, 50);
    shared_ptr<DocumentData> document = NewDocument(ColorSpaceRGB, ChannelTypeUInt8, size);
    SharedPtr<PixelPlane> plane(
        new PixelPlane(ChannelSet::standardChannels(ColorSpaceRGB, true), ChannelTypeUInt8, size));
    const quint8 v = 0x80;
    // Green is filled over its whole area with one value and the other channels stay as
    // constructed. The file then has no patterned pixels, and the loader must cope with that.
    plane.data()->channelReadWrite(ChannelGreen)->fillRect(plane->bounds(), &v);
    auto* raster = new RasterLayer;
    raster->SetPlane(plane);
    AddLayer(*document.data(), raster, 0);
    snapshots_t versions;
    versions.snapshots.append(SnapshotInfo(document, "A"));
    const QByteArray bytes = SaveDocument(versions, *plane);
    snapshots_t loaded;
    QString error;
    ASSERT_TRUE(LoadDocument(bytes, loaded, &error)) << error.toStdString();
    const auto& layer = static_cast<const RasterLayer&>(*loaded.snapshots[0].document->root()->children()[0]);
    ExpectSamePlane(*plane, *layer.plane());

    FileFormatQorva format;
    QByteArray copy(bytes);
    QBuffer buffer(&copy);
    PixelPlane flat;
    FileFormatBase::ProfilePtr profile;
    FileFormatBase::MetaDataPtr metadata;
    EXPECT_TRUE(format.LoadPlane(&buffer, flat, profile, metadata, nullptr, nullptr));
    ExpectSamePlane(*plane, flat);
}

TEST(QorvaPreviews, SizesThumbnailsFromJpegAndFromFlattenedImage)
{
    const struct
    {
        SizeT<int> size;
        unsigned request;
        SizeT<int> expected;
    } cases[] = {
        {SizeT<int>(40, 30), 100, SizeT<int>(40, 30)},
        {SizeT<int>(600, 300), 256, SizeT<int>(256, 128)},
        {SizeT<int>(600, 300), 257, SizeT<int>(257, 129)},
    };
    for (const auto& c : cases) {
        Built built = MakeDocument(ColorSpaceRGB, ChannelTypeUInt8, c.size);
        snapshots_t versions;
        versions.snapshots.append(SnapshotInfo(built.document, "A"));
        QByteArray bytes = SaveDocument(versions, *MakePlane(ColorSpaceRGB, ChannelTypeUInt8, c.size, 3));
        FileFormatQorva format;
        QBuffer buffer(&bytes);
        const auto sizes = format.GetThumbnailSizes(&buffer);
        ASSERT_EQ(sizes.size(), 2u);
        // The document's full size must come first, followed by one more size.
        EXPECT_EQ(sizes.front(), c.size);
        QImage image;
        ASSERT_TRUE(format.LoadThumbnail(&buffer, image, c.request, nullptr))
            << format.LastError().toStdString();
        EXPECT_NEAR(image.width(), c.expected.width, 1) << c.request;
        EXPECT_NEAR(image.height(), c.expected.height, 1) << c.request;
    }
    QByteArray other("not a layered document at all");
    QBuffer buffer(&other);
    FileFormatQorva format;
    EXPECT_TRUE(format.GetThumbnailSizes(&buffer).empty());
    EXPECT_EQ(format.LastError(), "Bad File Format");
}

TEST(QorvaSave, CancelledSaveEndsWithCanceledByUser)
{
    const SizeT<int> size(200, 100);
    Built built = MakeDocument(ColorSpaceRGB, ChannelTypeUInt8, size);
    snapshots_t versions;
    versions.snapshots.append(SnapshotInfo(built.document, "A"));
    ProgressData progress;
    // Stop is set before saving begins, so the outcome does not depend on timing. The result flag
    // starts as true, so a false at the end has to come from the save.
    progress.stop = true;
    bool ok = true;
    SaveDocument(versions, *MakePlane(ColorSpaceRGB, ChannelTypeUInt8, size, 1), 0xFF, &progress, &ok);
    EXPECT_FALSE(ok);
}

TEST(QorvaSave, LonePlaneLoadsBackAsTheSamePlaneInOneVersion)
{
    // A 16-bit RGB plane with a patterned alpha, its metadata, no versions.
    const SizeT<int> size(150, 70);
    const SharedPtr<PixelPlane> plane = MakePlane(ColorSpaceRGB, ChannelTypeUInt16, size, 4);
    shared_ptr<MetaData> metadata(new MetaData);
    metadata.data()->rwGetSection("/QORVA").data()->SetValue("note", QStringLiteral("lone"));
    FileFormatQorva format;
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        FileFormatBase::OptionsPtr options = format.CreateNativeSaveOptions(
            ColorSpaceRGB, ChannelTypeUInt16, size, BaseCapsFlags(0x7F), LostFeaturesFlags());
        format.FinalizeSaveOptions(options, *plane, plane->profile(), metadata);
        options->SetTargetDevice(&buffer);
        ASSERT_TRUE(format.Save(options, nullptr)) << format.LastError().toStdString();
    }

    QBuffer buffer(&bytes);
    PixelPlane flat;
    FileFormatBase::ProfilePtr profile;
    FileFormatBase::MetaDataPtr read(new MetaData);
    ASSERT_TRUE(format.LoadPlane(&buffer, flat, profile, read, nullptr, nullptr))
        << format.LastError().toStdString();
    ExpectSamePlane(*plane, flat);
    EXPECT_TRUE(profile);
    EXPECT_EQ(read->GetSection("/QORVA")->GetValue("note").toString(), "lone");

    snapshots_t loaded;
    QString error;
    ASSERT_TRUE(LoadDocument(bytes, loaded, &error)) << error.toStdString();
    ASSERT_EQ(loaded.snapshots.size(), 1);
    const DocumentData& document = *loaded.snapshots[0].document;
    EXPECT_EQ(document.size(), size);
    EXPECT_EQ(document.channelType(), ChannelTypeUInt16);
    EXPECT_TRUE(document.channelSet() == plane->channelSet(7));
    // No layer was supplied, yet the document must load with one raster layer named "Layer 0" that
    // holds the plane and is the single active layer.
    ASSERT_EQ(document.root()->children().size(), 1u);
    const auto& layer = static_cast<const RasterLayer&>(*document.root()->children()[0]);
    EXPECT_EQ(layer.name(), "Layer 0");
    ExpectSamePlane(*plane, *layer.plane());
    EXPECT_EQ(loaded.snapshots[0].ActiveLayers().layerIds.size(), 1);
}

TEST(QorvaVersions, LayerThumbnailsFollowEachVersionsPixels)
{
    // Version B shares layer 1 with A and has its own pixels in layer 2.
    const SizeT<int> size(130, 70);
    shared_ptr<DocumentData> a = NewDocument(ColorSpaceRGB, ChannelTypeUInt8, size);
    std::vector<unsigned> ids;
    for (int seed : {1, 2}) {
        auto* raster = new RasterLayer;
        raster->SetPlane(MakePlane(ColorSpaceRGB, ChannelTypeUInt8, size, seed));
        ids.push_back(AddLayer(*a.data(), raster, 0));
    }
    // B is copied before its second layer gets a new plane, so the first layer stays common to
    // both. Seed 40 gives pixels unlike those of seeds 1 and 2.
    shared_ptr<DocumentData> b(new DocumentData(*a));
    auto* changed = static_cast<RasterLayer*>(b.data()->rwRoot().data()->rwGetChild(ids[1]).data());
    changed->SetPlane(MakePlane(ColorSpaceRGB, ChannelTypeUInt8, size, 40));
    snapshots_t versions;
    versions.snapshots.append(SnapshotInfo(a, "A"));
    versions.snapshots.append(SnapshotInfo(b, "B"));
    snapshots_t loaded;
    QString error;
    ASSERT_TRUE(LoadDocument(SaveDocument(versions, *MakePlane(ColorSpaceRGB, ChannelTypeUInt8, size, 9)),
                             loaded, &error))
        << error.toStdString();
    ASSERT_EQ(loaded.snapshots.size(), 2);
    // Returns a null image when a layer has no thumbnails, so the assertions below can report it
    // and front() is not called on an empty list.
    auto thumbnail = [&](int version, int child) {
        const auto& children = loaded.snapshots[version].document->root()->children();
        const QList<QImage> images = children[size_t(child)]->thumbnails(false);
        return images.isEmpty() ? QImage() : images.front();
    };
    // Both thumbnails must exist before they are compared, because two null images count as equal
    // and would raise the count.
    for (int child = 0; child < 2; ++child) {
        ASSERT_FALSE(thumbnail(0, child).isNull());
        ASSERT_FALSE(thumbnail(1, child).isNull());
    }
    // Children are listed in the same order in both versions.
    int same = 0;
    for (int child = 0; child < 2; ++child)
        if (thumbnail(0, child) == thumbnail(1, child)) ++same;
    // Exactly one pair may match. Two would mean that B shows A's thumbnail for the changed layer,
    // and none would mean that the shared layer looks different in the two versions.
    EXPECT_EQ(same, 1);
}
