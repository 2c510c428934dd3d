// PSD and PSB files through a format manager with the PSD group on: public
// files whose merged layers match their stored merged image, and a document
// with nested groups, masks, hidden and locked layers, blend modes and
// blend-if ranges saved in every colour space and depth and read back by us,
// by python3-psd-tools and by ImageMagick.
#include "formats/testsupport/PsdFixtures.h"

#include "document/model/DocumentData.h"
#include "document/model/LayerCombinerFilter.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "formats/core/FileSaveOptionsBase.h"
#include "formats/manager/FileFormatManager.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/planes/InterleavedAccess.h"
#include "pixels/store/ChannelOperations.h"
#include "pixels/store/DataChannel.h"
#include "pixels/testsupport/Fixtures.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace {

using namespace DataStorage;
using namespace testsupport;

// Each file's layers are merged afresh and held against the merged image stored in the same file,
// with at most 1.0 allowed in the measure of MergedDifference. A file that can't be opened ends
// the whole test, so the names after it are not tried; the trace tells which one it was.
TEST(PsdEndToEnd, MergedLayersMatchTheStoredMergedImage)
{
    LARKFEN_REQUIRE_FIXTURES("psd-tools/psd_files");
    for (const char* name : {"group.psd", "semi-transparent-layers.psd", "mask.psd"}) {
        SCOPED_TRACE(name);
        PsdFixture fixture;
        ASSERT_TRUE(OpenPsdFixture(name, fixture)) << fixture.error.toStdString();
        const PixelPlane merge = MergeLayers(fixture.document());
        EXPECT_LE(MergedDifference(merge, fixture.merged), 1.0);
    }
}

// Rows are packed without padding, so the sample of pixel (x, y) is at y * width + x. Reading as
// float whatever the plane's own type lets the callers compare with 0.0f and scale by 255 in one
// way.
std::vector<float> AlphaOf(const PixelPlane& plane)
{
    std::vector<float> alpha(size_t(plane.width()) * size_t(plane.height()));
    getData(plane, plane.bounds(), alpha.data(), unsigned(plane.width()) * sizeof(float),
            PixelFormat(ChannelSet(1, ChannelAlpha), ChannelTypeFloat));
    return alpha;
}

// Transparent files that say so only through a negative layer count or by
// an extra channel no resource describes: their stored merged image, the
// one the batch and the thumbnails read, keeps the transparency (down to 0,
// as the layers merged show it where they cover the same picture).
TEST(PsdEndToEnd, TransparentFilesKeepTheirTransparencyInTheStoredMergedImage)
{
    LARKFEN_REQUIRE_FIXTURES("psd-tools/psd_files");
    const struct
    {
        const char* name;
        bool likeTheLayers; // the artboard's background is no layer
    } files[] = {{"transparentbg-gimp.psd", true},
                 {"broken-groups.psd", true},
                 {"third-party-psds/cactus_top.psd", true},
                 {"artboard-bgcolor.psd", false}};
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        PsdFixture fixture;
        ASSERT_TRUE(OpenPsdFixture(file.name, fixture)) << fixture.error.toStdString();
        const std::vector<float> stored = AlphaOf(fixture.merged);
        // One wholly transparent pixel is enough here. An image flattened onto an opaque
        // background would have a minimum above 0.
        EXPECT_EQ(*std::min_element(stored.begin(), stored.end()), 0.0f);
        if (!file.likeTheLayers) continue;
        const PixelPlane layers = MergeLayers(fixture.document());
        const std::vector<float> merged = AlphaOf(layers);
        // The loop below indexes both vectors with the same i, so a difference in size has to end
        // the test first.
        ASSERT_EQ(merged.size(), stored.size());
        float worst = 0;
        for (size_t i = 0; i < stored.size(); ++i)
            worst = std::max(worst, std::fabs(stored[i] - merged[i]));
        // The worst alpha difference is turned into 8-bit steps and may reach one step: 0.003
        // gives 0.765 and passes, 0.005 gives 1.275 and fails.
        EXPECT_LE(worst * 255, 1.0f);
        EXPECT_LE(MergedDifference(layers, fixture.merged), 2.0);
    }
}

// Size of the documents built below and of the grid on which layers are compared. The sides
// differ, so swapped axes would show. MaskPattern writes up to x = 69 and y = 49 and needs a
// document at least that large.
const SizeT<int> kDoc(90, 70);

// Samples of every channel from a seed, as floats converted into the type;
// the alpha is zero on a border so that the saved records are cut.
SharedPtr<PixelPlane> Pattern(ColorSpace space, ChannelType type, const SizeT<int>& size, int seed)
{
    // The pixels are built interleaved, set.count floats for each pixel with x running faster than
    // y, and then converted by setData into the type asked for.
    SharedPtr<PixelPlane> plane(new PixelPlane(ChannelSet::standardChannels(space, true), type, size));
    const ChannelSet set = plane->channelSet(ChannelFilterColor | ChannelFilterExtra);
    std::vector<float> pixels(size_t(size.width) * size.height * set.count);
    size_t i = 0;
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            for (int c = 0; c < set.count; ++c) {
                // The alpha is taken to be the last channel of the set. With another order the
                // zero border would land in a colour channel.
                const bool alpha = c == set.count - 1;
                const bool border = x < 3 || y < 2;
                // Inside the border the alpha runs from 55 to 254 in 255ths, so it is neither 0
                // nor full there. For x = 3, y = 2, seed = 1 the alpha is (21 + 6 + 1) % 200 + 55
                // = 83, and channel 0 is (39 + 12 + 31) % 256 = 82. The factor 13 + c makes the
                // colour channels differ, so that exchanged channels are noticed.
                pixels[i++] = alpha ? (border ? 0.0f : float((x * 7 + y * 3 + seed) % 200 + 55) / 255.0f)
                                    : float((x * (13 + c) + y * (5 + seed) + seed * 31) % 256) / 255.0f;
            }
    setData(*plane.data(), plane->bounds(), pixels.data(), unsigned(size.width * set.count * sizeof(float)),
            PixelFormat(set, ChannelTypeFloat));
    return plane;
}

// A mask of the document's size that is zero except in a block from x = 20 + seed to 69 and y = 10
// to 49. Inside the block the added 1 keeps the values from 1 to 255 in 255ths, so no zero occurs
// there: seed 2 at x = 22, y = 10 gives 22 + 20 + 1 = 43.
SharedPtr<DataChannel> MaskPattern(ChannelType type, int seed)
{
    PixelPlane plane(ChannelSet(1, ChannelMask), type, kDoc);
    std::vector<float> v(size_t(kDoc.width) * kDoc.height, 0.0f);
    for (int y = 10; y < 50; ++y)
        for (int x = 20 + seed; x < 70; ++x)
            v[size_t(y) * kDoc.width + x] = float((x + y * seed) % 255 + 1) / 255.0f;
    setData(plane, plane.bounds(), v.data(), unsigned(kDoc.width * sizeof(float)),
            PixelFormat(ChannelSet(1, ChannelMask), ChannelTypeFloat));
    // The plane is local and ends here, so the caller gets a channel object of its own.
    return SharedPtr<DataChannel>(new DataChannel(*plane.channelReadOnly(ChannelMask)));
}

// Makes a visible layer that blends in all standard channels; the callers then change masks,
// locks, state and blend channels as they need.
shared_ptr<Layer> Raster(ColorSpace space, ChannelType type, const QString& name, const SizeT<int>& size,
                         PointT<int> offset, int seed)
{
    RasterLayer* r = new RasterLayer;
    // The shared pointer owns the layer from here on. The raw pointer r stays just to reach the
    // setters of RasterLayer.
    shared_ptr<Layer> layer(r);
    r->SetName(name);
    r->SetPlane(Pattern(space, type, size, seed));
    r->SetOffset(offset);
    r->SetBlendChannels(ChannelSet::standardChannels(space, true));
    r->SetState(StateVisible | StateBoundsInvalid);
    return layer;
}

// Each call makes a new combiner, so no two layers share one and a later change to one layer
// leaves the others alone.
void SetBlend(Layer& layer, LayerCombiner::eMode mode, float opacity)
{
    shared_ptr<LayerCombiner> c(new LayerCombiner);
    c.data()->SetMode(mode);
    c.data()->SetOpacityCoeff(opacity);
    layer.SetCombiner(c);
}

// root, top first: group "outer" { "top" (Multiply, 50 %, blend-if, linked
// mask), hidden group "inner" { "deep" (unlinked mask, pixels locked) } },
// "disabled" (disabled mask, transparency locked, Green excluded), "bottom".
shared_ptr<DocumentData> RichDocument(ColorSpace space, ChannelType type)
{
    // Layers are added from the bottom up, because every insertion goes before index 0 of its
    // parent. Parent 0 is the root, and a group must be added before its members, since the id
    // returned for it is their parent.
    shared_ptr<DocumentData> document(new DocumentData);
    DocumentData* doc = document.data();
    doc->SetChannelSet(ChannelSet::standardChannels(space, true));
    doc->SetChannelType(type);
    doc->SetSize(kDoc);
    const ChannelSet all = ChannelSet::standardChannels(space, true);
    // The mask channel among the blend channels is what marks a mask as enabled. "deep" and "top"
    // use this set; "disabled" has a mask too but blends without the mask channel.
    ChannelSet withMask = all;
    withMask |= ChannelSet(1, ChannelMask);

    shared_ptr<Layer> bottom = Raster(space, type, "bottom", kDoc, {0, 0}, 1);
    doc->internalAddLayer(bottom, 0, 0, InsertBefore);

    shared_ptr<Layer> disabled = Raster(space, type, "disabled", SizeT<int>(40, 30), {30, 25}, 2);
    disabled.data()->SetMask(MaskPattern(type, 2));
    disabled.data()->SetLayerLocks(LockTransparency);
    ChannelSet blend = all;
    // Takes the first colour channel out of the blending. Gray is left as it is, since it has a
    // single colour channel and would have none left.
    if (space != ColorSpaceGray) blend -= ChannelSet(1, *ChannelSet::standardChannels(space, false).begin());
    disabled.data()->SetBlendChannels(blend);
    disabled.data()->SetState(StateVisible | StateMaskLinked | StateBoundsInvalid);
    doc->internalAddLayer(disabled, 0, 0, InsertBefore);

    shared_ptr<Layer> outer(new LayerGroup);
    outer.data()->SetName("outer");
    outer.data()->SetState(StateVisible);
    outer.data()->SetBlendChannels(all);
    SetBlend(*outer.data(), LayerCombiner::PassThrough, 1.0f);
    const unsigned outerId = doc->internalAddLayer(outer, 0, 0, InsertBefore);

    shared_ptr<Layer> inner(new LayerGroup);
    inner.data()->SetName("inner");
    // Without StateVisible the group is hidden, while "deep" inside it keeps its own visible flag.
    // The comparison after reading checks the two flags separately.
    inner.data()->SetState(0);
    inner.data()->SetBlendChannels(all);
    SetBlend(*inner.data(), LayerCombiner::Screen, 0.8f);
    const unsigned innerId = doc->internalAddLayer(inner, outerId, 0, InsertBefore);

    // At offset -10 the first ten columns lie left of the document. InDocument leaves them out,
    // while the byte comparison with the reference reader takes in the whole plane that was read
    // back.
    shared_ptr<Layer> deep = Raster(space, type, "deep", SizeT<int>(50, 60), {-10, 5}, 3);
    deep.data()->SetMask(MaskPattern(type, 3));
    // The mask is moved apart from its layer. Its block from x = 23 to 69 and y = 10 to 49 lands
    // at x = 19 to 65 and y = 7 to 46, still wholly inside the document, so just zeros are pushed
    // over the edge.
    deep.data()->SetMaskOffset(PointT<int>(-4, -3));
    deep.data()->SetBlendChannels(withMask);
    deep.data()->SetLayerLocks(LockPixels);
    deep.data()->SetState(StateVisible | StateBoundsInvalid);
    SetBlend(*deep.data(), LayerCombiner::Difference, 1.0f);
    doc->internalAddLayer(deep, innerId, 0, InsertBefore);

    shared_ptr<Layer> top = Raster(space, type, "top", SizeT<int>(60, 50), {20, 10}, 4);
    top.data()->SetMask(MaskPattern(type, 4));
    top.data()->SetBlendChannels(withMask);
    top.data()->SetState(StateVisible | StateMaskLinked | StateBoundsInvalid);
    SetBlend(*top.data(), LayerCombiner::Multiply, 0.5f);
    Layer::FilterPtr filter(new LayerCombinerFilter);
    // The four values of each range all differ and ascend, so a value lost or exchanged on the way
    // through the file makes IsEqualParameters fail.
    filter.data()->thisLayer = {10, 30, 200, 240};
    filter.data()->underlyingLayer = {0, 20, 220, 255};
    top.data()->SetCombinerFilter(filter);
    const unsigned topId = doc->internalAddLayer(top, outerId, 0, InsertBefore);

    // A single active layer, deep enough in the tree that the reader has to find it again inside a
    // group.
    ActiveLayers active;
    active.SetSingleActiveLayer(topId);
    doc->rwActiveLayers() = active;
    return document;
}

// A plane's channels as floats in document coordinates (0 outside it).
std::vector<float> InDocument(const PixelPlane& plane, const PointT<int>& offset, Channel id)
{
    // The result has the document's full size even when the plane lacks the channel, so callers
    // may index two results with the same i.
    std::vector<float> out(size_t(kDoc.width) * kDoc.height, 0.0f);
    const DataChannel* c = plane.channelReadOnly(id);
    if (!c) return out;
    PixelPlane doc(ChannelSet(1, id), ChannelTypeFloat, kDoc);
    // The channel is converted in a temporary, which leaves the layer's own plane as it was, and
    // is then placed at the layer's offset.
    doc.channelReadWrite(id)->copy(DataChannel(*c, ChannelTypeFloat), c->bounds(), offset);
    getData(doc, doc.bounds(), out.data(), unsigned(kDoc.width * sizeof(float)),
            PixelFormat(ChannelSet(1, id), ChannelTypeFloat));
    return out;
}

// The layer must have a mask, as it is dereferenced without a test. Laying masks out on the
// document's grid compares them by position, so two that differ in stored size or offset can still
// be equal.
std::vector<float> MaskInDocument(const Layer& layer)
{
    PixelPlane plane(ChannelSet(1, ChannelMask), ChannelTypeFloat, kDoc);
    plane.channelReadWrite(ChannelMask)
        ->copy(DataChannel(*layer.mask(), ChannelTypeFloat), layer.mask()->bounds(), layer.maskOffset());
    std::vector<float> out(size_t(kDoc.width) * kDoc.height);
    getData(plane, plane.bounds(), out.data(), unsigned(kDoc.width * sizeof(float)),
            PixelFormat(ChannelSet(1, ChannelMask), ChannelTypeFloat));
    return out;
}

// A layer without a combiner counts as Normal, and OpacityOf gives it 1, so it equals a layer that
// has these values set explicitly.
LayerCombiner::eMode ModeOf(const Layer& l)
{
    return l.combiner() ? l.combiner()->Mode() : LayerCombiner::Normal;
}

float OpacityOf(const Layer& l)
{
    return l.combiner() ? l.combiner()->Opacity() : 1.0f;
}

// Declared ahead because groups and layers call each other while the comparison walks down the
// tree.
void ExpectSameLayer(const Layer& a, const Layer& b);

// Children are paired by index, so a change of order fails as well. The sizes are asserted first
// because the loop reads b up to the size of a.
void ExpectSameChildren(const LayerGroup& a, const LayerGroup& b)
{
    ASSERT_EQ(b.children().size(), a.children().size());
    for (size_t i = 0; i < a.children().size(); ++i)
        ExpectSameLayer(*a.children()[i], *b.children()[i]);
}

void ExpectSameLayer(const Layer& a, const Layer& b)
{
    SCOPED_TRACE(a.name().toStdString());
    EXPECT_EQ(b.name(), a.name());
    // The casts further down rest on this check. Everything that is not a group is cast to
    // RasterLayer, so the documents compared may hold just these two kinds.
    ASSERT_EQ(b.LayerType(), a.LayerType());
    // The flags are compared one by one, because the rest of the state, such as
    // StateBoundsInvalid, need not be the same after loading.
    EXPECT_EQ(b.state() & StateVisible, a.state() & StateVisible);
    EXPECT_EQ(b.locks(), a.locks());
    // For the opacity below, 0.5 gives int(127.5) = 127 on the expected side, where rounding would
    // give 128.
    EXPECT_EQ(ModeOf(b), ModeOf(a));
    // The file keeps the opacity in 8 bits, cut off rather than rounded.
    EXPECT_EQ(qRound(OpacityOf(b) * 255), int(OpacityOf(a) * 255.0f));
    EXPECT_TRUE(b.blendChannels() == a.blendChannels());
    EXPECT_EQ(bool(b.combinerFilter()), bool(a.combinerFilter()));
    if (a.combinerFilter() && b.combinerFilter()) {
        EXPECT_TRUE(b.combinerFilter()->IsEqualParameters(a.combinerFilter().get()));
    }
    // Must hold before the masks are dereferenced. The linked flag is compared just for layers
    // with a mask.
    ASSERT_EQ(bool(b.mask()), bool(a.mask()));
    if (a.mask()) {
        EXPECT_EQ(b.state() & StateMaskLinked, a.state() & StateMaskLinked);
        EXPECT_EQ(MaskInDocument(b), MaskInDocument(a));
    }
    if (a.LayerType() == LayerTypeGroup) {
        ExpectSameChildren(static_cast<const LayerGroup&>(a), static_cast<const LayerGroup&>(b));
        return;
    }
    const auto& ra = static_cast<const RasterLayer&>(a);
    const auto& rb = static_cast<const RasterLayer&>(b);
    const std::vector<float> alphaA = InDocument(*ra.plane(), ra.offset(), ChannelAlpha);
    const std::vector<float> alphaB = InDocument(*rb.plane(), rb.offset(), ChannelAlpha);
    // The colour check below uses the alpha of a for both layers, which is right only once the two
    // alphas are known to be equal.
    ASSERT_EQ(alphaB, alphaA);
    for (Channel id : ra.plane()->channelSet(ChannelFilterColor)) {
        const std::vector<float> ca = InDocument(*ra.plane(), ra.offset(), id);
        const std::vector<float> cb = InDocument(*rb.plane(), rb.offset(), id);
        // Colours are compared just where the alpha is above 0. The transparent border made by
        // Pattern is cut from the saved records, so the colours there do not come back.
        for (size_t i = 0; i < ca.size(); ++i)
            if (alphaA[i] > 0) {
                ASSERT_EQ(cb[i], ca[i]) << "channel " << id << " at " << i;
            }
    }
}

// Names and depths of the layers as python3-psd-tools lists them (each
// group's members bottom first), with the bytes of every channel.
struct Listed
{
    // Each name has one '>' in front for each level of depth. Entry i of names and entry i of
    // channels belong to the same layer.
    QStringList names;
    std::vector<std::map<int, QByteArray>> channels;
    QString error;
};

// Runs the script once for all files and parses the text file it writes for each. An empty map
// means that the script failed or took over five minutes; a problem with one file is put in the
// error of its entry.
std::map<QString, Listed> ReferenceListing(const QString& dir, const QStringList& files)
{
    std::map<QString, Listed> out;
    // Removed when the function returns, so every output file has to be parsed before that.
    QTemporaryDir outDir;
    QProcess script;
    // Passes the script's error output through to the test's own, where the reason for a failed
    // run can be read.
    script.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList args{QStringLiteral(LARKFEN_PSD_TREE_SCRIPT), dir, outDir.path()};
    for (const QString& f : files)
        args << dir + "/" + f;
    script.start("/usr/bin/python3", args);
    if (!script.waitForFinished(300000) || script.exitCode() != 0) return out;
    for (const QString& f : files) {
        // The entry is made before the file is opened, so an output that is absent is reported as
        // such and not taken for a script that did not run.
        Listed& l = out[f];
        QFile file(outDir.path() + "/" + f + ".txt");
        if (!file.open(QIODevice::ReadOnly)) {
            l.error = "no output";
            continue;
        }
        QTextStream in(&file);
        while (!in.atEnd()) {
            const QStringList p = in.readLine().split(' ');
            if (p[0] == "error") l.error = p.mid(1).join(' ');
            if (p[0] == "layer") {
                // The name comes as hex of its UTF-8 bytes, so spaces in it don't upset the split.
                // A depth field of 2 with the name field 64656570 becomes ">>deep".
                l.names << QString(p[1].toInt(), '>') +
                               QString::fromUtf8(QByteArray::fromHex(p[3].toLatin1()));
                // Opens an empty channel map for this layer; the channel lines that follow go into
                // the last map, and one that comes before any layer is skipped.
                l.channels.emplace_back();
            }
            if (p[0] == "channel" && !l.channels.empty())
                l.channels.back()[p[1].toInt()] = QByteArray::fromHex(p[2].toLatin1());
        }
    }
    return out;
}

// Children are kept top first, so the reverse walk gives the bottom-first order of the reference
// reader, with a group before its members. RichDocument gives "bottom", "disabled", "outer",
// ">inner", ">>deep", ">top". The layer pointers are borrowed, so the document must outlive them.
void Flatten(const LayerGroup& group, int depth, QStringList& names, std::vector<const Layer*>& layers)
{
    for (auto it = group.children().rbegin(); it != group.children().rend(); ++it) {
        names << QString(depth, '>') + (*it)->name();
        layers.push_back(it->get());
        if ((*it)->LayerType() == LayerTypeGroup)
            Flatten(static_cast<const LayerGroup&>(**it), depth + 1, names, layers);
    }
}

// The big-endian bytes the file holds for a channel (CMYK ink inverted in
// 8 and 16 bits).
QByteArray FileBytes(const DataChannel& channel, bool ink)
{
    const int n = channel.width() * channel.height();
    QByteArray out;
    switch (channel.type()) {
    case ChannelTypeUInt8: {
        std::vector<quint8> v(static_cast<size_t>(n));
        // An empty channel skips the read and gives an empty byte array.
        if (n) getData(channel, channel.bounds(), v.data(), unsigned(channel.width()));
        for (quint8 s : v)
            out.append(char(ink ? quint8(~s) : s));
        break;
    }
    case ChannelTypeUInt16: {
        std::vector<quint16> v(static_cast<size_t>(n));
        if (n) getData(channel, channel.bounds(), v.data(), unsigned(channel.width() * 2));
        for (quint16 s : v) {
            // The inversion comes before the split into bytes: 0x1234 as ink becomes 0xEDCB and is
            // written as ED, CB.
            const quint16 w = ink ? quint16(~s) : s;
            out.append(char(w >> 8)).append(char(w & 0xFF));
        }
        break;
    }
    // Every other type is read as a 32-bit float, and ink has no effect here. Copying the bits
    // into an integer lets shifts write the high byte first on any machine: 1.0 is written as 3F
    // 80 00 00.
    default: {
        std::vector<float> v(static_cast<size_t>(n));
        if (n) getData(channel, channel.bounds(), v.data(), unsigned(channel.width() * 4));
        for (float f : v) {
            quint32 u;
            std::memcpy(&u, &f, 4);
            for (int s = 24; s >= 0; s -= 8)
                out.append(char((u >> s) & 0xFF));
        }
        break;
    }
    }
    return out;
}

// Works in three passes. The first saves, reloads and compares 24 files, from four colour spaces,
// three types and two extensions; the other two hold the reloaded documents against the outside
// readers. The files stay in the temporary directory until the test ends.
TEST(PsdEndToEnd, RichDocumentsRoundTripInEveryColourSpaceDepthAndVersion)
{
    QTemporaryDir dir;
    FileFormatManager manager(/*qorva=*/false, /*psd=*/true, /*raw=*/false, /*images=*/false, /*hdr=*/false);
    manager.SetSilentMode(true);
    struct Saved
    {
        QString file;
        shared_ptr<DocumentData> document;
        ColorSpace space;
        ChannelType type;
    };
    std::vector<Saved> saved;
    for (ColorSpace space : {ColorSpaceGray, ColorSpaceRGB, ColorSpaceCMYK, ColorSpaceLab})
        for (ChannelType type : {ChannelTypeUInt8, ChannelTypeUInt16, ChannelTypeFloat})
            for (const char* ext : {"psd", "psb"}) {
                // Colour space, type and extension are all in the name, which keeps it unique; it
                // is also the key into the reference listing.
                const QString file = QString("doc-%1-%2.%3").arg(int(space)).arg(-int(type)).arg(ext);
                SCOPED_TRACE(file.toStdString());
                const shared_ptr<DocumentData> document = RichDocument(space, type);
                snapshots_t snapshots;
                snapshots.snapshots.append(SnapshotInfo(document, QString()));
                PixelPlane merged = MergeLayers(document);
                merged.setProfile(document->profile());
                const FileFormatBase::OptionsPtr options =
                    manager.GetNativeSaveOptions(dir.filePath(file), snapshots, merged);
                ASSERT_TRUE(options) << manager.LastError().toStdString();
                // The layer bit is added to the options already chosen, so the others stay set.
                // The comparisons below need the layers in the file.
                options->SetUsedOptions(options->UsedOptions() | FileSaveOptionsBase::UsedLayers);
                ASSERT_TRUE(manager.Save(options, nullptr)) << manager.LastError().toStdString();

                snapshots_t read;
                ASSERT_TRUE(manager.LoadData(dir.filePath(file), read, nullptr))
                    << manager.LastError().toStdString();
                const DocumentData& back = *read.snapshots.front().document;
                EXPECT_EQ(back.size(), kDoc);
                EXPECT_EQ(back.channelType(), type);
                EXPECT_TRUE(back.channelSet() == document->channelSet());
                ExpectSameChildren(*document->root(), *back.root());
                ASSERT_EQ(read.snapshots.front().ActiveLayers().layerIds.size(), 1);
                EXPECT_EQ(back.GetLayer(read.snapshots.front().ActiveLayers().layerIds.front())->name(),
                          "top");
                // The document kept is the one read back, not the one built, so its planes have
                // the extents the reader found in the file and can be compared byte for byte.
                // Keeping it also keeps the layers alive for Flatten.
                saved.push_back({file, read.snapshots.front().document, space, type});
            }

    const QStringList files = [&] {
        QStringList f;
        for (const Saved& s : saved)
            f << s.file;
        return f;
    }();
    const std::map<QString, Listed> listing = ReferenceListing(dir.path(), files);
    for (const Saved& s : saved) {
        SCOPED_TRACE(s.file.toStdString());
        const auto found = listing.find(s.file);
        ASSERT_NE(found, listing.end()) << "the reference reader did not run";
        const Listed& ref = found->second;
        ASSERT_TRUE(ref.error.isEmpty()) << ref.error.toStdString();
        QStringList names;
        std::vector<const Layer*> layers;
        Flatten(*s.document->root(), 0, names, layers);
        // Equal lists also mean equal counts, which makes it valid to index the reference channels
        // with i below.
        ASSERT_EQ(ref.names, names);
        for (size_t i = 0; i < layers.size(); ++i) {
            if (layers[i]->LayerType() != LayerTypeRaster) continue;
            const PixelPlane& plane = *static_cast<const RasterLayer*>(layers[i])->plane();
            // The reference reader numbers the colour channels from 0, so k counts along with the
            // plane's own channel order. Alpha and masks are not part of this comparison.
            int k = 0;
            for (Channel id : plane.channelSet(ChannelFilterColor)) {
                const auto c = ref.channels[i].find(k);
                ASSERT_NE(c, ref.channels[i].end()) << names[int(i)].toStdString() << " channel " << k;
                EXPECT_TRUE(c->second == FileBytes(*plane.channelReadOnly(id),
                                                   s.space == ColorSpaceCMYK && s.type != ChannelTypeFloat))
                    << names[int(i)].toStdString() << " channel " << k;
                ++k;
            }
        }
    }

    // ImageMagick lists the merged image and every pixel layer by name.
    for (const Saved& s : saved) {
        if (s.type != ChannelTypeUInt8) continue;
        SCOPED_TRACE(s.file.toStdString());
        QProcess identify;
        identify.start("identify", {"-format", "%[label]|%wx%h\n", dir.filePath(s.file)});
        ASSERT_TRUE(identify.waitForFinished(60000));
        const QStringList lines =
            QString::fromUtf8(identify.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QStringList names;
        std::vector<const Layer*> layers;
        Flatten(*s.document->root(), 0, names, layers);
        // The merged image comes first and has no label, so its line is "|90x70".
        QStringList expected{QString("|%1x%2").arg(kDoc.width).arg(kDoc.height)};
        for (const Layer* layer : layers) {
            if (layer->LayerType() != LayerTypeRaster) continue;
            const auto* r = static_cast<const RasterLayer*>(layer);
            // Groups are left out, and layers inside the hidden group are expected too. The sizes
            // come from the planes read back, because the saved records can be smaller than the
            // planes RichDocument made.
            expected
                << QString("%1|%2x%3").arg(layer->name()).arg(r->plane()->width()).arg(r->plane()->height());
        }
        EXPECT_EQ(lines, expected);
    }
}

} // namespace
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
