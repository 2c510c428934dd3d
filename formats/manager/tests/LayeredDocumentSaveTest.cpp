// The application's own layered document format stays unregistered, and
// saving it to a path through the manager goes through a temporary file that
// replaces the target only after a complete save.
#include "color/planes/PixelPlane.h"
#include "document/model/DocumentData.h"
#include "document/model/RasterLayer.h"
#include "formats/core/FileSaveOptionsBase.h"
#include "formats/manager/FileFormatManager.h"
#include "formats/manager/FormatRegistry.h"
#include "formats/qorva/FileFormatQorva.h"
#include "pixels/core/ProgressData.h"
#include "pixels/store/DataChannel.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qorva;
using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;
using namespace Qorva::DataStorage;

namespace {

// Saves a gradient picture in the layered format and reads it back, once as a document written to
// a path and once as a lone plane written to a memory buffer. Each row of a channel holds a single
// value that depends on the row and the channel id, so misplaced rows or swapped channels change
// the samples. The first test saves twice to one path, and its cancelled second save is judged
// against the bytes of the first. The second test goes through a manager that has the format
// switched on.
SharedPtr<PixelPlane> Gradient(SizeT<int> size)
{
    SharedPtr<PixelPlane> plane(
        new PixelPlane(ChannelSet::standardChannels(ColorSpaceRGB, true), ChannelTypeUInt8, size));
    for (const Channel id : plane->channelSet(7)) {
        DataChannel* channel = plane.data()->channelReadWrite(id);
        for (int y = 0; y < size.height; ++y) {
            // The sum wraps at 256: for an id of 0, row 89 gives 267, stored as 11.
            const quint8 v = quint8(y * 3 + int(id) * 20);
            channel->fillRect(RectT<int>(0, y, size.width, y + 1), &v);
        }
    }
    return plane;
}

} // namespace

TEST(LayeredDocumentSave, UnregisteredFormatSavesToAPathOnlyWhenComplete)
{
    EXPECT_FALSE(enabledQorva());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("document.qorva");
    const SizeT<int> size(150, 90);
    const SharedPtr<PixelPlane> plane = Gradient(size);
    shared_ptr<DocumentData> document(new DocumentData);
    document.data()->SetSize(size);
    auto* raster = new RasterLayer;
    raster->SetPlane(plane);
    // The shared pointer owns the raw layer from here on, so nothing else may delete it.
    shared_ptr<Layer> layer(raster);
    document.data()->internalAddLayer(layer, 0, 0, 0);
    snapshots_t versions;
    versions.snapshots.append(SnapshotInfo(document, "A"));

    FileFormatQorva format;
    FileFormatManager manager(false, false, false, false, false);
    EXPECT_TRUE(manager.Formats().empty());
    // Each save gets options of its own, so the cancelled one does not reuse what the first has
    // been through. The captures are by reference.
    auto makeOptions = [&] {
        FileFormatBase::OptionsPtr options = format.CreateNativeSaveOptions(
            ColorSpaceRGB, ChannelTypeUInt8, size, BaseCapsFlags(0x7F), LostFeaturesFlags());
        format.FinalizeSaveOptions(options, versions, *plane);
        options->SetTargetPath(path);
        return options;
    };
    // The manager lists no formats, so success shows that the format reaches Save through the
    // options.
    ASSERT_TRUE(manager.Save(makeOptions(), nullptr)) << manager.LastError().toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray first = file.readAll();
    // The same QFile is opened again after the second save, which fails on a file still open.
    file.close();
    {
        QBuffer buffer(&first);
        snapshots_t loaded;
        ASSERT_TRUE(format.LoadData(&buffer, loaded, nullptr));
        EXPECT_EQ(loaded.snapshots.size(), 1);
    }

    // A cancelled save leaves the previous file as it was and nothing else.
    ProgressData progress;
    // Set before the save starts, so the cancellation does not depend on timing.
    progress.stop = true;
    EXPECT_FALSE(manager.Save(makeOptions(), &progress));
    EXPECT_EQ(manager.LastError(), "Canceled by user");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), first);
    // Hidden files are listed too, so a leftover temporary file with a dot name would show.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"document.qorva"});
}

TEST(LayeredDocumentSave, LonePlaneThroughTheRegistryLoadsBack)
{
    // The format switched on by hand: a plane and its metadata, no versions.
    const SizeT<int> size(150, 90);
    const SharedPtr<PixelPlane> plane = Gradient(size);
    shared_ptr<MetaData> metadata(new MetaData);
    FileFormatManager manager(/*qorva=*/true, false, false, false, false);
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // A buffer has no file name, so the extension is passed to choose the format.
        FileFormatBase::OptionsPtr options = manager.GetNativeSaveOptions(&buffer, "qorva", *plane, metadata);
        ASSERT_TRUE(options);
        ASSERT_TRUE(manager.Save(options, nullptr)) << manager.LastError().toStdString();
    }
    FileFormatQorva format;
    QBuffer buffer(&bytes);
    PixelPlane read;
    FileFormatBase::ProfilePtr profile;
    FileFormatBase::MetaDataPtr readMetadata(new MetaData);
    ASSERT_TRUE(format.LoadPlane(&buffer, read, profile, readMetadata, nullptr, nullptr))
        << format.LastError().toStdString();
    // Fatal on a mismatch, because the loop dereferences the read plane's channel for each of
    // these ids.
    ASSERT_TRUE(read.channelSet(7) == plane->channelSet(7));
    for (const Channel id : plane->channelSet(7)) {
        const DataChannel& a = *plane->channelReadOnly(id);
        const DataChannel& b = *read.channelReadOnly(id);
        ASSERT_EQ(a.size(), b.size());
        // Rows 0 to 84 and columns 0 to 143 are sampled, 13 by 12 points in each channel.
        for (int y = 0; y < size.height; y += 7)
            for (int x = 0; x < size.width; x += 13)
                EXPECT_EQ(a.getElementT<quint8>(PointT<int>(x, y)), b.getElementT<quint8>(PointT<int>(x, y)));
    }
    snapshots_t loaded;
    // The buffer comes straight from LoadPlane without a rewind, and a plane saved without
    // versions still loads as one snapshot.
    EXPECT_TRUE(format.LoadData(&buffer, loaded, nullptr)) << format.LastError().toStdString();
    EXPECT_EQ(loaded.snapshots.size(), 1);
}
