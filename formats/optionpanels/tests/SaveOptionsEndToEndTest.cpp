// One TIFF save as the save dialog sees it: the features of a layered 8-bit
// RGBA document with its own profile are collected, the options with their panel
// start from the stored values, the user's clicks report the losses the
// dialog lists, and the destroyed options leave the clicks as the next
// options' starting values.
#include "color/planes/PixelPlane.h"
#include "color/xform/cProfile.h"
#include "document/model/DocumentData.h"
#include "document/model/RasterLayer.h"
#include "formats/core/tests/TestFormat.h"
#include "formats/optionpanels/SaveOptionsTiff.h"
#include "formats/optionpanels/tests/PanelTestApplication.h"
#include "formats/options/FileSaveOptionsTiff.h"
#include "pixels/store/DataChannel.h"

#include <QRadioButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace {

using namespace DataStorage;

// What a TIFF keeps: transparency, profile, metadata, layers and the
// application's data.
class TiffLikeFormat : public test::ScriptedFormat
{
public:
    TiffLikeFormat() { caps = BaseCapsFlags(0x6f); }
    eFileType FileFormatType() const override { return FileTypeTIFF; }
    OptionsPtr CreateNativeSaveOptions(ColorSpace space, ChannelType type, const SizeT<int>& size,
                                       BaseCapsFlags features, LostFeaturesFlags lost) const override
    {
        return OptionsPtr(new FileSaveOptionsTiff(this, space, type, size, features, lost, false));
    }
    OptionsPtr CreateSaveOptions(ColorSpace space, ChannelType type, const SizeT<int>& size,
                                 BaseCapsFlags features, LostFeaturesFlags lost) const override
    {
        return OptionsPtr(new FileSaveOptionsTiff(this, space, type, size, features, lost, true));
    }
};

TEST(SaveOptionsEndToEndTest, ClicksBecomeLossesAndTheNextStartingValues)
{
    QSettings& settings = PanelTest::app().settings;
    settings.clear();
    // stored: profile dropped last time, LZW, Motorola byte order
    settings.setValue(QStringLiteral("FileOptions/Tiff/UsedProfile"), false);
    settings.setValue(QStringLiteral("FileOptions/Tiff/Compression"), 5);
    settings.setValue(QStringLiteral("FileOptions/Tiff/Format"), 0x4D4D);

    // a document of two layers with a profile of its own; its merged image
    // 65 x 65 8-bit RGBA, half transparent
    PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, true), ChannelTypeUInt8, SizeT<int>(65, 65));
    const uint8_t half = 128;
    plane.channelReadWrite(ChannelAlpha)->fillRect(plane.bounds(), &half);
    const FileFormatBase::ProfilePtr profile = CMM::cProfile::Create_sRGB();
    ASSERT_TRUE(profile);
    shared_ptr<DocumentData> document(new DocumentData);
    document.data()->SetProfile(profile);
    for (int k = 0; k < 2; ++k) {
        shared_ptr<Layer> layer(new RasterLayer);
        document.data()->internalAddLayer(layer, 0, 0, InsertBefore);
    }
    snapshots_t snapshots;
    snapshots.snapshots << SnapshotInfo(document, QString());

    TiffLikeFormat format;
    BaseCapsFlags features;
    LostFeaturesFlags lost;
    format.CollectFeatures(snapshots, plane, features, lost);
    ASSERT_EQ(int(features), 0x26) << "transparency, profile and layers";
    ASSERT_EQ(int(lost), 0x0);

    QList<QVariant> reported;
    {
        FileFormatBase::OptionsPtr options =
            format.CreateSaveOptions(ColorSpaceRGB, ChannelTypeUInt8, plane.size(), features, lost);
        auto* panel = qobject_cast<SaveOptionsTiff*>(options->Panel());
        ASSERT_NE(panel, nullptr);
        auto* tiff = static_cast<FileSaveOptionsTiff*>(options.get());
        EXPECT_EQ(int(options->LostFeatures()), 0x4) << "the stored choice already drops the profile";
        EXPECT_TRUE(panel->findChild<QRadioButton*>(QStringLiteral("radioButtonLZW"))->isChecked());
        EXPECT_TRUE(panel->findChild<QRadioButton*>(QStringLiteral("radioButtonMM"))->isChecked());
        EXPECT_FALSE(panel->findChild<QRadioButton*>(QStringLiteral("radioButtonJPEG"))->isEnabled());
        EXPECT_EQ(panel->findChild<QCheckBox*>(QStringLiteral("chExif"))->isEnabled(), false);

        QSignalSpy spy(panel, &SaveOptionsTiff::Attention);
        panel->findChild<QCheckBox*>(QStringLiteral("chProfile"))->click();
        panel->findChild<QCheckBox*>(QStringLiteral("chAlpha"))->click();
        panel->findChild<QCheckBox*>(QStringLiteral("chLayers"))->click();
        panel->findChild<QRadioButton*>(QStringLiteral("radioButtonJPEG"))->click();
        panel->findChild<QRadioButton*>(QStringLiteral("radioButtonII"))->click();
        for (const QList<QVariant>& call : spy)
            reported << call.at(0);
        EXPECT_EQ(tiff->compression, 7);
        EXPECT_EQ(tiff->byteOrder, 0x4949);
    }
    EXPECT_EQ(reported, (QList<QVariant>{0x0, 0x2, 0x42})) << "what the dialog lists after each click";

    const FileFormatBase::OptionsPtr next =
        format.CreateNativeSaveOptions(ColorSpaceRGB, ChannelTypeUInt8, plane.size(), features, lost);
    const auto* tiff = static_cast<const FileSaveOptionsTiff*>(next.get());
    EXPECT_EQ(tiff->compression, 7);
    EXPECT_EQ(tiff->byteOrder, 0x4949);
    EXPECT_EQ(tiff->planar, 1);
    EXPECT_EQ(next->UsedOptions() & 0x26, 0x4u) << "profile kept, alpha and layers dropped";
    EXPECT_EQ(tiff->allowedCompressions, 31) << "without kept alpha, 8-bit data may use JPEG";
    EXPECT_EQ(next->Panel(), nullptr);
    settings.clear();
}

} // namespace
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
