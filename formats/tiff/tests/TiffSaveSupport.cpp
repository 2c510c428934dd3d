/*
 * Fills 8-bit planes, has the TIFF format save them or a document's snapshot into a byte array,
 * and parses those bytes again. A test takes options from FlatOptions or DocumentOptions, may
 * change them, and passes them to SaveBytes. ReadLayout then walks the result with its own small
 * parser, so the directories are checked without the format's loader. Byte order is settled once
 * from the header and handed to each Directory, whose Number needs it.
 */
#include "formats/tiff/tests/TiffSaveSupport.h"

#include "color/bridge/cManagerCMM_Profile.h"
#include "color/planes/InterleavedAccess.h"
#include "document/model/Layer.h"
#include "document/model/LayerGroup.h"
#include "formats/core/FileSaveOptionsBase.h"
#include "formats/tiff/FileFormatTiff.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/store/DataChannel.h"

#include <QBuffer>
#include <QtEndian>

#include <gtest/gtest.h>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace TiffTest {

using namespace DataStorage;

// A sample is a sum wrapped to 8 bits: x=10, y=4, c=1, seed=1 gives 60+20+40+17=137. For seeds
// from 0 up, alpha runs from 40 to 239, so the plane is neither fully transparent nor opaque
// anywhere.
PixelPlane PatternPlane(ColorSpace space, bool alpha, const SizeT<int>& size, int seed)
{
    const ChannelSet channels = ChannelSet::standardChannels(space, alpha);
    PixelPlane plane(channels, ChannelTypeUInt8, size);
    const PixelFormat format = plane.pixelFormat(3);
    const int n = format.count;
    std::vector<quint8> samples(size_t(size.width) * size.height * n);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            for (int c = 0; c < n; ++c) {
                quint8 v = quint8((x * (c + 1) * 3 + y * 5 + c * 40 + seed * 17) & 0xFF);
                if (alpha && c == n - 1) v = quint8(40 + (x + y + seed) % 200);
                samples[(size_t(y) * size.width + x) * n + c] = v;
            }
    // The rows are packed without padding, so the stride is width times the channel count.
    setData(plane, plane.bounds(), samples.data(), unsigned(size.width * n), format);
    return plane;
}

PixelPlane FlatPlane(ColorSpace space, bool alpha, const SizeT<int>& size, quint8 v)
{
    PixelPlane plane(ChannelSet::standardChannels(space, alpha), ChannelTypeUInt8, size);
    for (Channel id : plane.channelSet(7))
        plane.channelReadWrite(id)->fillRect(plane.bounds(), &v);
    return plane;
}

SmartPtr<FileSaveOptionsBase> FlatOptions(const FileFormatTiff& format, const PixelPlane& plane,
                                          const shared_ptr<MetaData>& metadata, BaseCapsFlags features,
                                          uint32_t used)
{
    const ColorSpace space = plane.channelSet(3).colorSpace();
    SmartPtr<FileSaveOptionsBase> options = format.CreateNativeSaveOptions(
        space, ChannelType(plane.colorChannelType()), plane.size(), features, LostFeaturesFlags());
    options->SetUsedOptions(used);
    // The used options are in place before completion. Callers change byte order, compression or
    // layer records on the returned options, after this step.
    format.FinalizeSaveOptions(options, plane, plane.profile(), metadata);
    return options;
}

SmartPtr<FileSaveOptionsBase> DocumentOptions(const FileFormatTiff& format, const snapshots_t& snapshots,
                                              const PixelPlane& merged, BaseCapsFlags features, uint32_t used)
{
    SmartPtr<FileSaveOptionsBase> options = format.CreateNativeSaveOptions(
        merged.channelSet(3).colorSpace(), ChannelType(merged.colorChannelType()), merged.size(), features,
        LostFeaturesFlags());
    options->SetUsedOptions(used);
    format.FinalizeSaveOptions(options, snapshots, merged);
    return options;
}

QByteArray SaveBytes(const FileFormatTiff& format, const SmartPtr<FileSaveOptionsBase>& options)
{
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::ReadWrite);
    options->SetTargetDevice(&device);
    const bool saved = format.Save(options, nullptr);
    // The device is a local, so the options, which the caller keeps, must let go of it before it
    // is destroyed.
    options->SetTargetDevice(nullptr);
    EXPECT_TRUE(saved) << format.LastError().toStdString();
    return bytes;
}

// Unlike SaveBytes it expects nothing itself, so a caller can test a refusal. The profile is
// passed apart from the plane, and the sample type is fixed at 8 bits.
bool SaveAsRead(const FileFormatBase& format, ColorSpace space, const PixelPlane& plane,
                const FileFormatBase::ProfilePtr& profile, const shared_ptr<MetaData>& metadata,
                BaseCapsFlags features, LostFeaturesFlags lost, QByteArray& bytes)
{
    FileFormatBase::OptionsPtr options =
        format.CreateNativeSaveOptions(space, ChannelTypeUInt8, plane.size(), features, lost);
    QBuffer target(&bytes);
    target.open(QIODevice::ReadWrite);
    options->SetTargetDevice(&target);
    options->SetUsedOptions(FileSaveOptionsBase::UsedExif);
    format.FinalizeSaveOptions(options, plane, profile, metadata);
    const bool saved = format.Save(options, nullptr);
    options->SetTargetDevice(nullptr);
    return saved;
}

// The width comes from the type: 2 bytes for SHORT, 4 for LONG and IFD, otherwise 1. With two
// SHORTs index 1 reads bytes 2 and 3, while index 2 would need 6 bytes and answers 0xFFFFFFFF, as
// an absent tag does.
quint32 Directory::Number(quint16 tag, int index) const
{
    const auto it = tags.find(tag);
    if (it == tags.end()) return 0xFFFFFFFF;
    const Entry& e = it->second;
    const int size = e.type == 3 ? 2 : e.type == 4 || e.type == 13 ? 4 : 1;
    if (e.data.size() < size * (index + 1)) return 0xFFFFFFFF;
    const uchar* p = reinterpret_cast<const uchar*>(e.data.constData()) + size * index;
    if (size == 1) return p[0];
    if (size == 2) return big ? qFromBigEndian<quint16>(p) : qFromLittleEndian<quint16>(p);
    return big ? qFromBigEndian<quint32>(p) : qFromLittleEndian<quint32>(p);
}

quint32 TiffLayout::U32(quint32 at) const
{
    // In a 10-byte file U32(8) would need 12 bytes and answers 0, which a walk over next fields
    // takes as the end of the chain.
    if (at + 4 > quint32(bytes.size())) return 0;
    const uchar* p = reinterpret_cast<const uchar*>(bytes.constData()) + at;
    return big ? qFromBigEndian<quint32>(p) : qFromLittleEndian<quint32>(p);
}

quint16 TiffLayout::U16(quint32 at) const
{
    if (at + 2 > quint32(bytes.size())) return 0;
    const uchar* p = reinterpret_cast<const uchar*>(bytes.constData()) + at;
    return big ? qFromBigEndian<quint16>(p) : qFromLittleEndian<quint16>(p);
}

Directory TiffLayout::ReadAt(quint32 offset) const
{
    static const int sizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
    Directory d;
    d.offset = offset;
    d.big = big;
    const quint16 n = U16(offset);
    for (quint16 i = 0; i < n; ++i) {
        const quint32 at = offset + 2 + 12 * i;
        const quint16 tag = U16(at);
        Entry e;
        e.type = U16(at + 2);
        e.count = U32(at + 4);
        const quint32 size = e.count * quint32(e.type < 14 ? sizes[e.type] : 1);
        e.field = U32(at + 8);
        // Values of up to 4 bytes stand in the field itself, longer ones where it points: two
        // SHORTs are inline, three take 6 bytes and are fetched from the offset.
        e.data = size <= 4 ? bytes.mid(int(at + 8), int(size)) : bytes.mid(int(e.field), int(size));
        d.order.push_back(tag);
        // Of a repeated tag the map keeps the last entry, while order lists each occurrence.
        d.tags[tag] = e;
    }
    // Includes the 4-byte next field, so that field is read at end - 4: 18 entries at offset 8
    // give 8+2+216+4=230, with next at 226.
    d.end = offset + 2 + 12 * n + 4;
    return d;
}

TiffLayout ReadLayout(const QByteArray& bytes)
{
    TiffLayout layout;
    layout.bytes = bytes;
    layout.big = bytes.startsWith("MM");
    quint32 next = layout.U32(4);
    // The limit of 64 directories ends the walk when a chain loops back on itself.
    while (next != 0 && next < quint32(bytes.size()) && layout.chain.size() < 64) {
        layout.chain.push_back(layout.ReadAt(next));
        next = layout.U32(layout.chain.back().end - 4);
    }
    return layout;
}

shared_ptr<DocumentData> NewDocument(const SizeT<int>& size)
{
    shared_ptr<DocumentData> document(new DocumentData);
    DocumentData* doc = document.data();
    doc->SetChannelSet(ChannelSet::standardChannels(ColorSpaceRGB, true));
    doc->SetChannelType(ChannelTypeUInt8);
    doc->SetSize(size);
    if (cManagerCMM_Profile* registry = ManagerCMM_Profile())
        doc->SetProfile(registry->Get(registry->ProfileName(ColorSpaceRGB)));
    return document;
}

unsigned AddLayer(DocumentData& document, Layer* layer, unsigned parent, unsigned id)
{
    // Takes ownership of the raw pointer, so callers pass a fresh layer and never delete it. An id
    // of 0 leaves the layer's own id alone.
    shared_ptr<Layer> held(layer);
    if (id) layer->SetId(id);
    // Each layer goes in front of its siblings: added in child order, the
    // list ends up reversed, so callers add the last child first.
    return document.internalAddLayer(held, parent, /*siblingId=*/0, /*mode=*/0);
}

snapshots_t Snapshots(const shared_ptr<DocumentData>& document, const QList<unsigned>& active)
{
    snapshots_t snapshots;
    SnapshotInfo info(document, QString());
    ActiveLayers layers;
    layers.layerIds = active;
    info.SetActiveLayers(layers);
    snapshots.snapshots.append(info);
    return snapshots;
}

} // namespace TiffTest
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
