// The conversion of the options' plane just before a save: nothing copied
// when nothing is lost, the bit depth and the transparency taken away when
// the format cannot keep them, and the document's plane never changed.
#include "formats/core/FileFormatBase.h"
#include "formats/core/FileSaveOptionsBase.h"
#include "formats/core/tests/TestFormat.h"

#include "color/bridge/cManagerCMM_Profile.h"
#include "color/planes/PixelPlane.h"
#include "pixels/store/DataChannel.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace {

using namespace DataStorage;
using test::ScriptedFormat;

// T and type must name the same sample type, such as uint8_t with ChannelTypeUInt8, because
// fillRect takes the address of one sample. A non-null alphaLast changes the alpha of the corner
// pixel (64, 64) alone, which lies in another tile than (0, 0); null leaves the alpha uniform.
template <class T> PixelPlane rgba(int type, T red, T alphaAll, const T* alphaLast)
{
    PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, true), type, SizeT<int>(65, 65));
    const T zero = 0;
    plane.channelReadWrite(ChannelRed)->fillRect(plane.bounds(), &red);
    plane.channelReadWrite(ChannelGreen)->fillRect(plane.bounds(), &zero);
    plane.channelReadWrite(ChannelBlue)->fillRect(plane.bounds(), &zero);
    plane.channelReadWrite(ChannelAlpha)->fillRect(plane.bounds(), &alphaAll);
    if (alphaLast) plane.channelReadWrite(ChannelAlpha)->fillRect(RectT<int>(64, 64, 65, 65), alphaLast);
    return plane;
}

// Each step needs the one before: CollectFeatures fills the two flag sets, the options are built
// from them, FinalizeSaveOptions hands over the plane, and only then has ConvertDataToCaps
// something to convert. The options are given the address of format, so each test declares its
// format first and it outlives them.
FileFormatBase::OptionsPtr prepare(const FileFormatBase& format, const PixelPlane& plane)
{
    BaseCapsFlags features;
    LostFeaturesFlags lost;
    format.CollectFeatures(plane, plane.profile(), {}, features, lost);
    FileFormatBase::OptionsPtr options(new FileSaveOptionsBase(&format, features, lost));
    format.FinalizeSaveOptions(options, plane, plane.profile(), {});
    format.ConvertDataToCaps(options);
    return options;
}

// Compares tile addresses, not samples, so equal pixels in separate tiles give false. Both planes
// must have the channel and the same size, since the tile count is taken from the first alone.
bool sameTiles(const PixelPlane& a, const PixelPlane& b, int id)
{
    const DataChannel* x = a.channelReadOnly(id);
    const DataChannel* y = b.channelReadOnly(id);
    for (int i = 0; i < x->tileCount(); ++i) {
        if (x->pointer_by_number(i) != y->pointer_by_number(i)) return false;
    }
    return true;
}

TEST(ConvertDataToCapsTest, OpaqueAlphaToJpegChangesNothing)
{
    cManagerCMM_Profile* registry = ManagerCMM_Profile();
    ASSERT_NE(registry, nullptr);
    PixelPlane plane = rgba<uint8_t>(ChannelTypeUInt8, 200, 255, nullptr);
    plane.setProfile(registry->Get("*sRGB"));
    ScriptedFormat jpegLike;
    const FileFormatBase::OptionsPtr options = prepare(jpegLike, plane);
    EXPECT_EQ(int(options->Features()), 0);
    EXPECT_EQ(int(options->LostFeatures()), 0);
    EXPECT_TRUE(options->Plane().fastIsClone(plane)) << "no tile copied";
}

TEST(ConvertDataToCapsTest, OnePixelAt254IsCompositedAndLosesItsAlpha)
{
    const uint8_t almost = 254;
    const PixelPlane plane = rgba<uint8_t>(ChannelTypeUInt8, 200, 255, &almost);
    // This copy shares its tiles with plane, so a conversion that wrote into the source would show
    // up as a differing tile address.
    const PixelPlane snapshot = plane;
    ScriptedFormat jpegLike;
    const FileFormatBase::OptionsPtr options = prepare(jpegLike, plane);
    // 0x2 is the transparency bit in both sets; one pixel of 65 x 65 is enough to set it.
    EXPECT_EQ(int(options->Features()), 0x2);
    EXPECT_EQ(int(options->LostFeatures()), 0x2);
    const PixelPlane& out = options->Plane();
    EXPECT_FALSE(out.hasChannel(ChannelAlpha));
    // Blended over white, red keeps 200 * 254 / 255 = 199 in integer division and white adds 1,
    // which gives 200. Green starts at 0 and shows only that 1, while the opaque pixel at (0, 0)
    // takes nothing from the white.
    EXPECT_EQ(out.channelReadOnly(ChannelRed)->getElementT<uint8_t>(PointT<int>(64, 64)),
              uint8_t(200 * 254 / 255 + 1));
    EXPECT_EQ(out.channelReadOnly(ChannelGreen)->getElementT<uint8_t>(PointT<int>(64, 64)), 1);
    EXPECT_EQ(out.channelReadOnly(ChannelGreen)->getElementT<uint8_t>(PointT<int>(0, 0)), 0);
    // The document's plane is bit-identical and still shares its tiles.
    EXPECT_TRUE(plane.hasChannel(ChannelAlpha));
    for (int id : {ChannelRed, ChannelGreen, ChannelBlue, ChannelAlpha})
        EXPECT_TRUE(sameTiles(plane, snapshot, id)) << id;
    EXPECT_EQ(plane.channelReadOnly(ChannelGreen)->getElementT<uint8_t>(PointT<int>(64, 64)), 0);
}

TEST(ConvertDataToCapsTest, SixteenBitToAnEightBitFormat)
{
    const PixelPlane plane = rgba<uint16_t>(ChannelTypeUInt16, 65535, 65535, nullptr);
    ScriptedFormat bmpLike;
    bmpLike.trueType = ChannelTypeUInt8;
    const FileFormatBase::OptionsPtr options = prepare(bmpLike, plane);
    // Only the bit depth is lost. The alpha is 65535 everywhere, so the transparency bit stays
    // clear and the channel is kept, although this format keeps no transparency.
    EXPECT_EQ(int(options->LostFeatures()), 0x100);
    const PixelPlane& out = options->Plane();
    EXPECT_EQ(out.colorChannelType(), ChannelTypeUInt8);
    EXPECT_EQ(out.size(), plane.size());
    EXPECT_TRUE(out.hasChannel(ChannelAlpha)) << "the alpha goes with the data";
    EXPECT_EQ(out.channelReadOnly(ChannelRed)->getElementT<uint8_t>(PointT<int>(10, 10)), 255);
    EXPECT_EQ(out.channelReadOnly(ChannelGreen)->getElementT<uint8_t>(PointT<int>(10, 10)), 0);
    EXPECT_EQ(plane.colorChannelType(), ChannelTypeUInt16) << "the source plane keeps its depth";
}

TEST(ConvertDataToCapsTest, TransparentFloatBecomesWhite)
{
    const float clear = 0.0f;
    const PixelPlane plane = rgba<float>(ChannelTypeFloat, 0.25f, 1.0f, &clear);
    ScriptedFormat format;
    const FileFormatBase::OptionsPtr options = prepare(format, plane);
    const PixelPlane& out = options->Plane();
    ASSERT_FALSE(out.hasChannel(ChannelAlpha));
    // At alpha 0 nothing of the colour remains: red is 0.25 * 0 + 1 * (1 - 0) = 1. At (0, 0) the
    // alpha is 1, so red stays 0.25.
    for (int id : {ChannelRed, ChannelGreen, ChannelBlue})
        EXPECT_FLOAT_EQ(out.channelReadOnly(id)->getElementT<float>(PointT<int>(64, 64)), 1.0f);
    EXPECT_FLOAT_EQ(out.channelReadOnly(ChannelRed)->getElementT<float>(PointT<int>(0, 0)), 0.25f);
}

} // namespace
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
