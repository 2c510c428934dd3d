// The monitor-profile level cache: texture formats and modes chosen from the
// channels, texels against the colour bridge's own conversion, invalidation
// of the level caches, and sharing between grids.
#include "DataView/GPU/OGL/tests/GLTestSupport.h"
#include "DataView/GPU/OGL/tests/PyramidFixtures.h"

#include "DataView/GPU/OGL/CacheEntry.h"
#include "color/bridge/CMMPixelFormat.h"
#include "color/bridge/ColorExchange.h"
#include "color/bridge/ProcessingFactoryCMM.h"
#include "color/bridge/cManagerCMM_XForm.h"
#include "color/cmm/CIE.h"
#include "pixels/convert/ConvertMemory.h"

#include <gtest/gtest.h>

namespace Qorva {
namespace GPU {
namespace Test {
namespace {

using namespace DataStorage;
using Entry = cTextureGrid::sCacheEntry;

// Neither side is a multiple of the 64-pixel store tiles, so whole-level reads cross tile edges
// and end in partly covered tiles. Both sides are even, so the 2:1 reduction to level 1 has
// complete 2 x 2 blocks.
const SizeT<int> kSize(150, 90);
const RectT<int> kWhole(0, 0, 150, 90);

// Reads a rectangle as tightly packed rows of texel bytes per pixel. The buffer starts out filled
// with init, so a byte that GetData leaves alone can be recognised afterwards. A failed read is
// recorded as a test failure, but the buffer is still returned.
std::vector<unsigned char> Texels(Entry& entry, int level, const RectT<int>& rect, int texel,
                                  unsigned char init = 0xAB)
{
    std::vector<unsigned char> buffer(size_t(rect.width()) * size_t(rect.height()) * size_t(texel), init);
    EXPECT_TRUE(entry.GetData(level, rect, buffer.data(), rect.width() * texel));
    return buffer;
}

// The colour bridge's conversion of the same level pixels into 8-bit BGR(A).
std::vector<unsigned char> BridgeConversion(const DataPyramid& pyramid, const PixelFormat& input,
                                            const CMM::cProfile::ptr_t& monitor, unsigned outputCode,
                                            int level, const RectT<int>& rect)
{
    // The reference takes its input from the same pyramid level but bypasses the entry and its
    // level caches, so a fault in either cannot show up on both sides of a comparison. The size of
    // an output pixel follows from outputCode.
    const unsigned inputCode = PixelFormat2CMM_PF(input);
    CMM::cXForm::ptr_t xform = ManagerCMM_XForm()->Get(pyramid.profile(), inputCode, monitor, outputCode,
                                                       CMM::cProfile::ptr_t(), -1, -1, DefaultXFormFlags());
    CMM::cProcessing::ptr_t converter = GetXFormForTextures(xform.get());
    const int n = rect.width() * rect.height();
    std::vector<unsigned char> in(size_t(n) * size_t(input.pixelSize));
    getData(pyramid.level(level), rect, in.data(), unsigned(rect.width() * input.pixelSize), input);
    std::vector<unsigned char> out(size_t(n) * size_t(CMM_PixelSize(outputCode)));
    converter->Do(in.data(), out.data(), n);
    return out;
}

// Level 0 must match the bridge's conversion exactly, while level 1 is compared with the averaged
// texels of level 0.
TEST(CacheEntry, Rgb16WithAnotherMonitorProfileConvertsThroughTheLevelCache)
{
    const auto monitor = AdobeProfile();
    ASSERT_TRUE(monitor);
    const ChannelSet rgb = ChannelSet::standardChannels(ColorSpaceRGB, false);
    auto pyramid = MakePyramid(rgb, ChannelTypeUInt16, kSize, CMM::cProfile::Create_sRGB(), &Pattern);
    Entry entry(pyramid.get(), rgb, monitor);
    EXPECT_EQ(entry.textureFormat, TexFmt_BGRX8);
    EXPECT_EQ(entry.mode, 1);
    ASSERT_TRUE(entry.converter);
    const auto texels = Texels(entry, 0, kWhole, 4);
    // The reference is packed at three bytes per pixel and the entry's texels at four, hence the
    // different strides 3 * i and 4 * i in the comparison.
    const auto expected =
        BridgeConversion(*pyramid, PixelFormat(rgb, ChannelTypeUInt16), monitor, 394265, 0, kWhole);
    // Differences are counted and checked once, so a wrong conversion gives one failure instead of
    // thousands.
    int mismatches = 0;
    for (int i = 0; i < kSize.width * kSize.height; ++i) {
        for (int c = 0; c < 3; ++c)
            mismatches += texels[4 * i + c] != expected[3 * i + c];
        EXPECT_EQ(texels[4 * i + 3], 0xAB) << "byte 3 is left for the upload";
    }
    EXPECT_EQ(mismatches, 0);

    // Level 1 derives from level 0's converted cache by 2:1 averaging, not by
    // converting the averaged source again.
    const RectT<int> half = pyramid->level(1).bounds();
    const auto coarse = Texels(entry, 1, half, 4);
    int far = 0;
    for (int y = 0; y < half.height(); ++y)
        for (int x = 0; x < half.width(); ++x)
            for (int c = 0; c < 3; ++c) {
                // Looks up one channel of a level 0 texel; the row stride is the full level width
                // of 150 pixels.
                const auto at = [&](int xx, int yy) {
                    return int(texels[4 * (size_t(yy) * kSize.width + xx) + c]);
                };
                // Adding 2 before dividing by 4 rounds to nearest: 10, 10, 11 and 11 sum to 42,
                // and (42 + 2) / 4 = 11.
                const int mean = (at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) +
                                  at(2 * x + 1, 2 * y + 1) + 2) /
                                 4;
                // A difference of 1 is accepted, so the averaging code may round differently from
                // this formula.
                far += std::abs(int(coarse[4 * (size_t(y) * half.width() + x) + c]) - mean) > 1;
            }
    EXPECT_EQ(far, 0);
}

// The entry and the pyramid are given the same profile object, so no transform is built although
// the samples still go from 16 to 8 bits.
TEST(CacheEntry, SameProfileObjectCopiesWithoutConversion)
{
    const ChannelSet rgb = ChannelSet::standardChannels(ColorSpaceRGB, false);
    const auto profile = CMM::cProfile::Create_sRGB();
    auto pyramid = MakePyramid(rgb, ChannelTypeUInt16, kSize, profile, &Pattern);
    Entry entry(pyramid.get(), rgb, profile);
    EXPECT_EQ(entry.textureFormat, TexFmt_BGRX8);
    EXPECT_EQ(entry.mode, 0);
    EXPECT_FALSE(entry.transform);
    const auto texels = Texels(entry, 0, kWhole, 4);
    std::vector<std::uint16_t> rgb16(size_t(kSize.width * kSize.height) * 3);
    getData(pyramid->level(0), kWhole, rgb16.data(), unsigned(kSize.width * 6),
            PixelFormat(rgb, ChannelTypeUInt16));
    unsigned char red = 0;
    // One sample is enough to check the depth conversion and the channel order. Pixel 77 lies in
    // row 0; its red is sample 231 of the RGB data and byte 310 of the texels, as red is the third
    // byte in BGRX.
    convertMemory(&red, &rgb16[3 * 77], ChannelTypeUInt8, ChannelTypeUInt16, 1);
    EXPECT_EQ(texels[4 * 77 + 2], red);
}

TEST(CacheEntry, DirectEightBitTexelsEqualTheStoreInterleaving)
{
    // Left part one colour (uniform tiles), the rest a pattern, crossing tile edges.
    for (bool alpha : {false, true}) {
        const ChannelSet set = ChannelSet::standardChannels(ColorSpaceRGB, alpha);
        const auto profile = CMM::cProfile::Create_sRGB();
        // Channel k is constant at 0.25 * (k + 1) left of x = 64, giving 0.25, 0.5, 0.75 and, with
        // alpha, 1.0. The edge falls on a tile boundary, so uniform and patterned tiles lie side
        // by side.
        auto pyramid = MakePyramid(set, ChannelTypeUInt8, kSize, profile, [](int k, int x, int y) {
            return x < 64 ? 0.25 * (k + 1) : Pattern(k, x, y);
        });
        // The entry is given the colour channels alone even when the pyramid has alpha, yet the
        // alpha byte is compared below: alpha comes from the pyramid and not from the shown
        // channels.
        Entry entry(pyramid.get(), set.filter(ChannelFilterColor), profile);
        ASSERT_EQ(entry.mode, 0);
        // The first rectangle is exactly one uniform tile. The second starts on the last row of
        // the first tile row and crosses the edges at x = 64, x = 128 and y = 64. Right and bottom
        // are exclusive.
        for (const RectT<int>& rect : {RectT<int>(0, 0, 64, 64), RectT<int>(1, 63, 130, 90), kWhole}) {
            const auto texels = Texels(entry, 0, rect, 4);
            std::vector<unsigned char> expected(texels.size(), 0xAB);
            getData(pyramid->level(0), rect, expected.data(), unsigned(rect.width() * 4),
                    entry.textureLayout);
            for (size_t i = 0; i < texels.size(); ++i) {
                // Without alpha the fourth byte carries no image data, so it is left out of the
                // comparison.
                if (alpha || i % 4 != 3) {
                    ASSERT_EQ(texels[i], expected[i]) << "alpha " << alpha << " byte " << i;
                }
            }
        }
    }
}

// Each block builds its own pyramid and entry; the trace text names the case in a failure message.
TEST(CacheEntry, ChannelCasesChooseFormatAndTexels)
{
    const auto monitor = AdobeProfile();
    const auto srgb = CMM::cProfile::Create_sRGB();
    {
        SCOPED_TRACE("Gray with alpha: never converted");
        const ChannelSet gray = ChannelSet::standardChannels(ColorSpaceGray, true);
        auto pyramid =
            MakePyramid(gray, ChannelTypeUInt8, kSize, srgb, [](int k, int, int) { return k ? 1.0 : 0.5; });
        Entry entry(pyramid.get(), gray.filter(ChannelFilterColor), monitor);
        EXPECT_EQ(entry.textureFormat, TexFmt_LuminanceAlpha8);
        EXPECT_EQ(entry.mode, 0);
        EXPECT_FALSE(entry.converter);
        const auto texels = Texels(entry, 0, RectT<int>(0, 0, 2, 1), 2);
        // Gray 0.5 becomes 127.5, rounded to 128, and alpha 1.0 becomes 255, stored as luminance
        // and alpha pairs for two pixels.
        EXPECT_EQ(texels, (std::vector<unsigned char>{128, 255, 128, 255}));
    }
    {
        SCOPED_TRACE("CMYK showing Cyan only");
        const ChannelSet cmyk = ChannelSet::standardChannels(ColorSpaceCMYK, false);
        auto pyramid = MakePyramid(cmyk, ChannelTypeUInt16, kSize, CMM::cProfile::Create_CMYK(),
                                   [](int, int x, int) { return x < 64 ? 0.0 : 1.0; });
        Entry entry(pyramid.get(), ChannelSet(1, ChannelCyan), monitor);
        EXPECT_EQ(entry.textureFormat, TexFmt_Luminance8);
        const auto texels = Texels(entry, 0, RectT<int>(62, 0, 66, 1), 1);
        // Ink is shown inverted: no cyan reads as white and full cyan as black. The rectangle
        // takes two pixels from each side of the tile edge at x = 64.
        EXPECT_EQ(texels, (std::vector<unsigned char>{255, 255, 0, 0}));
    }
    {
        SCOPED_TRACE("RGB without Green, unconverted");
        const ChannelSet rgb = ChannelSet::standardChannels(ColorSpaceRGB, false);
        auto pyramid = MakePyramid(rgb, ChannelTypeUInt8, kSize, srgb, [](int, int, int) { return 0.8; });
        Entry entry(pyramid.get(), ChannelSet(2, ChannelRed, ChannelBlue), srgb);
        EXPECT_EQ(entry.mode, 0);
        EXPECT_TRUE(entry.hiddenChannels);
        const auto texels = Texels(entry, 0, RectT<int>(63, 5, 66, 6), 4);
        // The texels are in BGR order, so the hidden green is byte 1 and reads as 0, while blue
        // and red keep 0.8 * 255 = 204. The three pixels span the tile edge at x = 64.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(texels[4 * i + 0], 204);
            EXPECT_EQ(texels[4 * i + 1], 0);
            EXPECT_EQ(texels[4 * i + 2], 204);
        }
    }
    {
        SCOPED_TRACE("Mask and selection keep the mask");
        const ChannelSet masks(2, ChannelMask, ChannelSelection);
        auto pyramid = MakePyramid(masks, ChannelTypeUInt8, kSize, CMM::cProfile::ptr_t(),
                                   [](int k, int, int) { return k ? 0.2 : 0.6; });
        // The set of shown colour channels is empty because the pyramid has none, and it has no
        // profile either; the entry must then fall back to the mask.
        Entry entry(pyramid.get(), ChannelSet(), monitor);
        EXPECT_EQ(entry.textureFormat, TexFmt_Alpha8);
        // The mask's 0.6 gives 153. Picking the selection by mistake would give 0.2 * 255 = 51.
        EXPECT_EQ(Texels(entry, 0, RectT<int>(0, 0, 1, 1), 1)[0], 153);
    }
    {
        SCOPED_TRACE("Colour channels of no colour space");
        auto pyramid = MakePyramid(ChannelSet(2, ChannelRed, ChannelGreen), ChannelTypeUInt8, kSize, srgb,
                                   [](int, int, int) { return 0.0; });
        // Created after the pyramid and before the entry, so the one message expected below is the
        // entry's own.
        MessageCapture capture;
        Entry entry(pyramid.get(), ChannelSet(2, ChannelRed, ChannelGreen), monitor);
        EXPECT_EQ(entry.textureFormat, TexFmt_None);
        EXPECT_EQ(capture.critical(), QStringList{"Unsupported channel set format\n"});
        unsigned char byte;
        // With no texture format there is nothing to read, and the caller learns it from the false
        // result; the content of byte is not examined.
        EXPECT_FALSE(entry.GetData(0, RectT<int>(0, 0, 1, 1), &byte, 1));
    }
}

// Compares an entry that hides b with one whose source really holds the neutral b, so the expected
// texels need no separate calculation.
TEST(CacheEntry, LabHiddenChannelsReadAsNeutralThroughTheLevelCache)
{
    const auto monitor = AdobeProfile();
    const auto lab = CMM::cProfile::CreateLab(nullptr);
    ASSERT_TRUE(lab);
    const ChannelSet labSet = ChannelSet::standardChannels(ColorSpaceLab, false);
    const PixelFormat labFormat(labSet, ChannelTypeUInt8);
    unsigned char grey[3] = {};
    // Finds the stored bytes of a neutral colour in this Lab layout. The third one, for b, is used
    // below; dividing it by 255 turns it into the 0 to 1 range the fixture takes.
    ColorExchange(CMM::sCIELab{50.0f, 0.0f, 0.0f}).ConvertTo(labFormat, lab, grey);
    auto pyramid = MakePyramid(labSet, ChannelTypeUInt8, kSize, lab, &Pattern);
    // The same L and a, with b holding the neutral encoding.
    auto reference = MakePyramid(labSet, ChannelTypeUInt8, kSize, lab, [&](int k, int x, int y) {
        return k == 2 ? grey[2] / 255.0 : Pattern(k, x, y);
    });

    {
        SCOPED_TRACE("without a and b: a single-channel view of L");
        Entry entry(pyramid.get(), ChannelSet(1, ChannelL), monitor);
        EXPECT_EQ(entry.textureFormat, TexFmt_Luminance8);
        // L alone is shown without colour conversion, so the texel is just the pattern value
        // scaled to 255 and rounded by adding 0.5.
        EXPECT_EQ(Texels(entry, 0, RectT<int>(5, 0, 6, 1), 1)[0],
                  static_cast<unsigned char>(Pattern(0, 5, 0) * 255 + 0.5));
    }
    Entry hidden(pyramid.get(), ChannelSet(2, ChannelL, ChannelA), monitor);
    EXPECT_EQ(hidden.mode, 1);
    Entry full(reference.get(), labSet, monitor);
    ASSERT_EQ(full.mode, 1);
    // Whole buffers are compared, including byte 3 of each texel; both start from the same fill
    // value, so a byte that neither entry writes still matches.
    EXPECT_EQ(Texels(hidden, 0, kWhole, 4), Texels(full, 0, kWhole, 4));
}

TEST(CacheEntry, ChangedRectangleMarksLevelZeroExactlyAndCoarserLevelsByTile)
{
    const auto monitor = AdobeProfile();
    const ChannelSet rgb = ChannelSet::standardChannels(ColorSpaceRGB, false);
    auto pyramid =
        MakePyramid(rgb, ChannelTypeUInt8, SizeT<int>(300, 300), CMM::cProfile::Create_sRGB(), &Pattern);
    Entry entry(pyramid.get(), rgb, monitor);
    ASSERT_EQ(entry.mode, 1);
    // The loops below index levels 0 to 2, so the test has to stop here if there are fewer.
    ASSERT_GE(entry.levels.size(), 3u);
    // Reading a level in full converts it and empties its invalid region. Without this the regions
    // checked later would still hold what was invalid from the start.
    for (int level = 0; level < 3; ++level)
        Texels(entry, level, pyramid->level(level).bounds(), 4);
    for (int level = 0; level < 3; ++level)
        ASSERT_TRUE(entry.levels[size_t(level)].invalid.isEmpty()) << level;

    // The change is left pending, without a notification, because the test compares the entry with
    // the pyramid's pending region.
    FillPyramid(*pyramid, PixelFormat(rgb, ChannelTypeUInt8), RectT<int>(10, 10, 20, 20),
                [](int, int, int) { return 1.0; });
    // Level 0 takes the pyramid's changed rectangles as they are.
    const std::vector<RectT<int>> changed = pyramid->pendingRegion().rects;
    ASSERT_EQ(changed.size(), 1u);
    ASSERT_TRUE(changed[0].contains(RectT<int>(10, 10, 20, 20)));
    // A version the entry has not seen yet is needed for the change to be applied.
    entry.SourcePartialDirty(entry.version + 1);
    EXPECT_EQ(entry.levels[0].invalid.rects, changed);
    // The written square from 10 to 20 shrinks to 5 to 10 on level 1 and to about 2 to 5 on level
    // 2. Both lie in the first tile, which is marked as a whole.
    EXPECT_EQ(entry.levels[1].invalid.rects, std::vector<RectT<int>>{RectT<int>(0, 0, 64, 64)});
    EXPECT_EQ(entry.levels[2].invalid.rects, std::vector<RectT<int>>{RectT<int>(0, 0, 64, 64)});
    // The same version again changes nothing.
    entry.levels[0].invalid.SetEmpty();
    // Level 0 was emptied by hand, so applying the still pending change a second time would show
    // up as a region that is no longer empty.
    entry.SourcePartialDirty(entry.version);
    EXPECT_TRUE(entry.levels[0].invalid.isEmpty());
    // Comes last because the steps above rely on the changes still being pending.
    pyramid->NotifyChanges();
}

// Follows one full invalidation through two grids that use the same entry, then checks when
// entries are shared, separate and released.
TEST(CacheEntry, TwoGridsShareOneEntryAppliedOnce)
{
    const auto monitor = AdobeProfile();
    const ChannelSet rgb = ChannelSet::standardChannels(ColorSpaceRGB, false);
    auto pyramid = MakePyramid(rgb, ChannelTypeUInt8, kSize, CMM::cProfile::Create_sRGB(), &Pattern);
    {
        cTextureGrid first, second;
        ASSERT_TRUE(first.InitCache(pyramid.get(), rgb, monitor));
        ASSERT_TRUE(second.InitCache(pyramid.get(), rgb, monitor));
        // Pyramid, channels and monitor profile are the same for both grids, so both must receive
        // the same entry object and not merely an equal one.
        ASSERT_EQ(first.CacheEntry(), second.CacheEntry());
        Entry& entry = *first.CacheEntry();
        // Both grids are told of the same version, as two views of one changed image would be. The
        // entry takes it over in the InitCache call that follows.
        first.MarkFullDirty(7);
        second.MarkFullDirty(7);
        first.InitCache(pyramid.get(), rgb, monitor);
        EXPECT_EQ(entry.version, 7);
        // Converted by the first view; the second must not reset it.
        Texels(entry, 0, kWhole, 4);
        ASSERT_TRUE(entry.levels[0].invalid.isEmpty());
        // The second grid still has version 7 pending, but the shared entry is already at 7, so
        // the texels converted in between have to stay valid.
        second.InitCache(pyramid.get(), rgb, monitor);
        EXPECT_TRUE(entry.levels[0].invalid.isEmpty());
        EXPECT_EQ(SharedCacheEntries().size(), 1u);

        // Another monitor profile is another entry with its own transform.
        cTextureGrid third;
        third.InitCache(pyramid.get(), rgb, CMM::cProfile::Create_sRGB());
        EXPECT_NE(third.CacheEntry(), first.CacheEntry());
        EXPECT_EQ(SharedCacheEntries().size(), 2u);
    }
    // The grids are gone at the end of the block, and the entries with them: the shared list does
    // not keep an entry alive on its own.
    EXPECT_TRUE(SharedCacheEntries().empty());
}

} // namespace
} // namespace Test
} // namespace GPU
} // namespace Qorva
