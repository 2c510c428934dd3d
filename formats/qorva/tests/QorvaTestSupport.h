// Documents to save and the comparisons of what comes back, for the tests of
// the layered document format.
#pragma once

#include "color/bridge/cManagerCMM_Profile.h"
#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "document/effects/LayerEffects.h"
#include "document/metadata/MetaDataSection.h"
#include "document/model/ArtisticLayer.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "document/model/Selection.h"
#include "document/model/TextLayer.h"
#include "formats/options/FileSaveOptionsQorva.h"
#include "formats/qorva/FileFormatQorva.h"
#include "formats/qorva/QorvaFileStruct.h"
#include "pixels/core/PixelFormat.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace QorvaTest {

using namespace Qorva;
using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;
using namespace Qorva::DataStorage;

// Text layers and fonts need the GUI application object.
class AppEnvironment : public ::testing::Environment
{
public:
    // The framework calls this once before the first test. An application object that exists
    // already is kept, because Qt allows one at a time.
    void SetUp() override
    {
        if (!QCoreApplication::instance()) {
            // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so
            // these must be static and not locals of SetUp.
            static int argc = 1;
            static char name[] = "formats_qorva_tests";
            static char* argv[] = {name, nullptr};
            // Kept for the whole run: the platform's screens outlive a
            // destroyed application object.
            static QGuiApplication* app = new QGuiApplication(argc, argv);
            (void)app;
        }
    }
};

// Initialised before main runs, hence registered before the tests start. Being inline, it is one
// variable for the program even when several test sources include this header. The framework takes
// ownership of the environment.
inline ::testing::Environment* const appEnvironment = ::testing::AddGlobalTestEnvironment(new AppEnvironment);

// The elements of a channel, row by row.
inline std::vector<unsigned char> ChannelBytes(const DataChannel& channel)
{
    // Sizes are widened to size_t before multiplying, so a large channel does not overflow an int.
    // A 70 x 20 channel of 16-bit elements gives 70 * 20 * 2 = 2800 bytes.
    const int e = channel.elementSize();
    std::vector<unsigned char> bytes(size_t(channel.width()) * size_t(channel.height()) * size_t(e));
    if (bytes.empty()) return bytes;
    // Wrapping the channel in a one-channel plane lets getData collect the tiles into rows. The
    // row step is width * e, so there is no padding and two results can be compared directly.
    const PixelPlane plane(channel, ChannelExtra);
    getData(plane, channel.bounds(), bytes.data(), unsigned(channel.width() * e),
            PixelFormat(ChannelSet(1, ChannelExtra), ChannelType(channel.type())));
    return bytes;
}

// A channel whose value changes along both axes, so that no tile is uniform.
inline void Pattern(DataChannel& channel, int seed)
{
    const int e = channel.elementSize();
    for (int i = 0; i < channel.tileCount(); ++i) {
        DataChannel::TileReadWrite tile(&channel, i);
        unsigned char* data = tile.data();
        // Fills all 64 * 64 elements of the tile, including those of edge tiles that lie outside
        // the channel's bounds.
        for (int k = 0; k < 4096; ++k) {
            // Tile number and seed shift the sequence, so tiles and channels differ. With k = 1, i
            // = 1 and seed = 3 the value is 7 + 13 + 93 = 113.
            const int v = (k * 7 + i * 13 + seed * 31) & 0xFF;
            switch (channel.type()) {
            case ChannelTypeUInt8:
                data[k] = quint8(v);
                break;
            case ChannelTypeUInt16: {
                // Multiplying by 257 stretches 0..255 over 0..65535; adding k makes the low byte
                // vary as well, and the sum may wrap at 65536.
                const quint16 w = quint16(v * 257 + k);
                std::memcpy(data + k * 2, &w, 2);
                break;
            }
            case ChannelTypeFloat: {
                const float f = float(v) / 255.0f;
                std::memcpy(data + k * 4, &f, 4);
                break;
            }
            default:
                std::memset(data + size_t(k) * size_t(e), v, size_t(e));
                break;
            }
        }
    }
}

inline SharedPtr<PixelPlane> MakePlane(ColorSpace space, int type, SizeT<int> size, int seed)
{
    SharedPtr<PixelPlane> plane(new PixelPlane(ChannelSet::standardChannels(space, true), type, size));
    PixelPlane* p = plane.data();
    // The channel id is added to the seed, so channels swapped on the way through a file show up
    // as a difference.
    for (const Channel id : p->channelSet(7))
        Pattern(*p->channelReadWrite(id), seed + int(id));
    return plane;
}

inline void ExpectSameChannel(const DataChannel& a, const DataChannel& b)
{
    // A failed ASSERT leaves just this function; the calling test goes on. Size and type must
    // agree before the bytes can be compared.
    ASSERT_EQ(a.size(), b.size());
    ASSERT_EQ(a.type(), b.type());
    EXPECT_TRUE(ChannelBytes(a) == ChannelBytes(b));
}

inline void ExpectSamePlane(const PixelPlane& a, const PixelPlane& b)
{
    // The sets are compared first because the loop takes its ids from a and looks them up in b.
    ASSERT_TRUE(a.channelSet(7) == b.channelSet(7));
    for (const Channel id : a.channelSet(7))
        ExpectSameChannel(*a.channelReadOnly(id), *b.channelReadOnly(id));
}

// Saves the versions with the flattened plane into bytes through the format.
inline QByteArray SaveDocument(const snapshots_t& snapshots, const PixelPlane& flat, uint32_t used = 0xFF,
                               ProgressData* progress = nullptr, bool* ok = nullptr)
{
    FileFormatQorva format;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    FileFormatBase::OptionsPtr options =
        format.CreateNativeSaveOptions(flat.channelSet(3).colorSpace(), ChannelType(flat.colorChannelType()),
                                       flat.size(), BaseCapsFlags(0x7F), LostFeaturesFlags());
    // The mask can drop options but never adds one that the format did not offer.
    options->SetUsedOptions(options->UsedOptions() & used);
    format.FinalizeSaveOptions(options, snapshots, flat);
    options->SetTargetDevice(&buffer);
    const bool saved = format.Save(options, progress);
    if (ok) *ok = saved;
    // With ok given, a failed save is the caller's to judge; without it the failure is recorded
    // here with its text. The bytes written so far are returned in both cases.
    EXPECT_TRUE(saved || ok) << format.LastError().toStdString();
    return bytes;
}

inline bool LoadDocument(const QByteArray& bytes, snapshots_t& out, QString* error = nullptr)
{
    FileFormatQorva format;
    // QBuffer needs a non-const array to point at, hence the copy.
    QByteArray copy(bytes);
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    const bool loaded = format.LoadData(&buffer, out, nullptr);
    if (error) *error = format.LastError();
    return loaded;
}

// Takes over the raw pointer, so the caller must not delete the layer. The returned id serves as
// parent for later layers.
inline unsigned AddLayer(DocumentData& document, Layer* layer, unsigned parent)
{
    shared_ptr<Layer> handle(layer);
    return document.internalAddLayer(handle, parent, 0, 0);
}

// Adds a transparency channel to the colour space's own and leaves the document without layers.
inline shared_ptr<DocumentData> NewDocument(ColorSpace space, int type, SizeT<int> size)
{
    shared_ptr<DocumentData> document(new DocumentData);
    DocumentData* d = document.data();
    d->SetChannelSet(ChannelSet::standardChannels(space, true));
    d->SetChannelType(ChannelType(type));
    d->SetSize(size);
    return document;
}

} // namespace QorvaTest
