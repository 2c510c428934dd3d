// Pixel-format codes from layouts and back, the refusals with their messages,
// and the row adapters chosen for a code.
#include "color/bridge/CMMPixelFormat.h"
#include "pixels/testsupport/MessageCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace Qorva {
namespace DataStorage {
namespace {

using TestSupport::MessageCapture;

// Layouts are written as plain channel lists, closed with ChannelListEnd and turned into codes,
// and codes are turned back into layouts. Code 0 or a format with no channels means refusal; some
// refusals also log a message, so captured messages are checked next to the results. The expected
// numbers also fix how a code is put together: colour space, order bits, extra channels, colour
// channels and sample size. The last test goes one step further and checks which row adapter is
// chosen from those same bits.
PixelFormat Format(std::vector<int> ids, ChannelType type)
{
    ids.push_back(ChannelListEnd);
    return PixelFormat(ids.data(), type);
}

// One layout with its expected code, where 0 means that the layout cannot be expressed.
struct CodeCase
{
    // Also becomes the test's name suffix, so it must be unique and consist of letters and digits.
    const char* name;
    std::vector<int> ids;
    ChannelType type;
    unsigned code;
};

class CodeFromFormat : public ::testing::TestWithParam<CodeCase>
{
};

TEST_P(CodeFromFormat, GivesTheCode)
{
    const CodeCase& c = GetParam();
    MessageCapture messages;
    EXPECT_EQ(PixelFormat2CMM_PF(Format(c.ids, c.type)), c.code) << c.name;
    // Checked for the refused layouts too: they give 0 without a message.
    EXPECT_TRUE(messages.critical().isEmpty());
}

// BGRA shows how a code adds up: 0x60000 for RGB, 0x800 and 0x400 for the order, 0x80 for one
// extra channel, 0x18 for three colour channels and 1 for one byte, together 0x60C99. RBG is
// neither the forward nor the reversed order, RAGB has its extra channel between the colours, and
// ARGBMask has extras on both sides, so all three give 0. Seven extras are 7 x 0x80 = 0x380, which
// fills the count.
INSTANTIATE_TEST_SUITE_P(
    Layouts, CodeFromFormat,
    ::testing::Values(
        CodeCase{"RGBA", {ChannelRed, ChannelGreen, ChannelBlue, ChannelAlpha}, ChannelTypeUInt8, 0x60099},
        CodeCase{"BGRA", {ChannelBlue, ChannelGreen, ChannelRed, ChannelAlpha}, ChannelTypeUInt8, 0x60C99},
        CodeCase{"ARGB", {ChannelAlpha, ChannelRed, ChannelGreen, ChannelBlue}, ChannelTypeUInt8, 0x60899},
        CodeCase{"ABGR", {ChannelAlpha, ChannelBlue, ChannelGreen, ChannelRed}, ChannelTypeUInt8, 0x60499},
        CodeCase{"BGR", {ChannelBlue, ChannelGreen, ChannelRed}, ChannelTypeUInt8, 0x60419},
        CodeCase{"GrayA16", {ChannelGray, ChannelAlpha}, ChannelTypeUInt16, 0x5008A},
        CodeCase{"AGray8", {ChannelAlpha, ChannelGray}, ChannelTypeUInt8, 0x50889},
        CodeCase{"LabAFloat", {ChannelL, ChannelA, ChannelB, ChannelAlpha}, ChannelTypeFloat, 0x40098},
        CodeCase{
            "KYMC", {ChannelBlack, ChannelYellow, ChannelMagenta, ChannelCyan}, ChannelTypeUInt8, 0x80421},
        CodeCase{"RGBAMask",
                 {ChannelRed, ChannelGreen, ChannelBlue, ChannelAlpha, ChannelMask},
                 ChannelTypeUInt8,
                 0x60119},
        CodeCase{"RBG", {ChannelRed, ChannelBlue, ChannelGreen}, ChannelTypeUInt8, 0},
        CodeCase{"RAGB", {ChannelRed, ChannelAlpha, ChannelGreen, ChannelBlue}, ChannelTypeUInt8, 0},
        CodeCase{"ARGBMask",
                 {ChannelAlpha, ChannelRed, ChannelGreen, ChannelBlue, ChannelMask},
                 ChannelTypeUInt8,
                 0},
        CodeCase{"Indexed", {ChannelIndexed}, ChannelTypeUInt8, 0},
        CodeCase{"Double", {ChannelRed, ChannelGreen, ChannelBlue}, ChannelTypeDouble, 0},
        // Eight extra channels do not fit the three-bit count.
        CodeCase{"EightExtras",
                 {ChannelGray, ChannelAlpha, ChannelMask, ChannelSelection, ChannelExtra, ChannelUser0,
                  ChannelUser1, ChannelUser2, ChannelUser3},
                 ChannelTypeUInt8,
                 0},
        CodeCase{"SevenExtras",
                 {ChannelGray, ChannelAlpha, ChannelMask, ChannelSelection, ChannelExtra, ChannelUser0,
                  ChannelUser1, ChannelUser2},
                 ChannelTypeUInt8,
                 0x50389}),
    [](const ::testing::TestParamInfo<CodeCase>& info) { return std::string(info.param.name); });

TEST(PixelFormatCode, MixedSampleTypesAreRefusedWithTheMessage)
{
    // Channels are added one by one because the constructor taking a list gives them all the same
    // type.
    PixelFormat f;
    f.addChannel(ChannelRed, ChannelTypeUInt8);
    f.addChannel(ChannelGreen, ChannelTypeUInt16);
    f.addChannel(ChannelBlue, ChannelTypeUInt8);
    MessageCapture messages;
    EXPECT_EQ(PixelFormat2CMM_PF(f), 0u);
    // Unlike a layout that has no code, mixed sample types are reported.
    EXPECT_TRUE(messages.containsCritical("Not identical pixel type in Qorva pixel format not supported\n"));
}

TEST(PixelFormatCode, FormatsRoundTripThroughTheirCodes)
{
    // The only extra channel used is a single alpha. A code stores how many extras there are but
    // not which, so other extras could not come back unchanged.
    const std::vector<std::vector<int>> layouts = {
        {ChannelRed, ChannelGreen, ChannelBlue, ChannelAlpha},
        {ChannelBlue, ChannelGreen, ChannelRed, ChannelAlpha},
        {ChannelAlpha, ChannelRed, ChannelGreen, ChannelBlue},
        {ChannelAlpha, ChannelBlue, ChannelGreen, ChannelRed},
        {ChannelBlue, ChannelGreen, ChannelRed},
        {ChannelGray, ChannelAlpha},
        {ChannelAlpha, ChannelGray},
        {ChannelL, ChannelA, ChannelB},
        {ChannelCyan, ChannelMagenta, ChannelYellow, ChannelBlack, ChannelAlpha}};
    for (ChannelType type : {ChannelTypeUInt8, ChannelTypeUInt16, ChannelTypeFloat})
        for (const auto& ids : layouts) {
            const PixelFormat f = Format(ids, type);
            const unsigned code = PixelFormat2CMM_PF(f);
            // Must hold before the way back is tried, since 0 is no code.
            ASSERT_NE(code, 0u);
            EXPECT_TRUE(CMM_PF2PixelFormat(code) == f) << std::hex << code;
        }
}

TEST(PixelFormatCode, CodesWithoutAFormat)
{
    // Two extra channels (0x100) cannot be named from their count, so only the colour channels
    // come back.
    EXPECT_TRUE(CMM_PF2PixelFormat(0x60119) ==
                Format({ChannelRed, ChannelGreen, ChannelBlue}, ChannelTypeUInt8));
    MessageCapture messages;
    // 0x30000 belongs to no colour space known here, and in the next code the low three bits ask
    // for three bytes per sample, which no channel type has. Both are refused silently.
    EXPECT_EQ(CMM_PF2PixelFormat(0x30019).count, 0);
    EXPECT_EQ(CMM_PF2PixelFormat(0x6001B).count, 0);
    EXPECT_TRUE(messages.critical().isEmpty());
    // Bit 0x2000 is refused with a message, although the rest of the code is plain 8-bit RGB.
    EXPECT_EQ(CMM_PF2PixelFormat(0x60019 | 0x2000).count, 0);
    EXPECT_TRUE(messages.containsCritical("CMM Flavor in color format not supported\n"));
}

TEST(PixelFormatCode, ColourSpaces)
{
    EXPECT_EQ(ColorSpace2CMM_PF(ColorSpaceRGB, ChannelTypeUInt8), 0x60019u);
    // Float samples have 0 in the size bits, so one gray channel leaves just 0x08 below the colour
    // space.
    EXPECT_EQ(ColorSpace2CMM_PF(ColorSpaceGray, ChannelTypeFloat), 0x50008u);
    // Four channels give 4 x 8 = 0x20, and two bytes per sample make it 0x22.
    EXPECT_EQ(ColorSpace2CMM_PF(ColorSpaceCMYK, ChannelTypeUInt16), 0x80022u);
    EXPECT_EQ(ColorSpace2CMM_PF(ColorSpaceLab, ChannelTypeUInt8), 0x40019u);
    EXPECT_EQ(ColorSpace2CMM_PF(ColorSpaceIndexed, ChannelTypeUInt8), 0u);
    EXPECT_EQ(ColorSpace2CMM_PF(ColorSpaceRGB, ChannelTypeDouble), 0u);
    EXPECT_EQ(CMM_PF2ColorSpace(0x50009), ColorSpaceGray);
    EXPECT_EQ(CMM_PF2ColorSpace(0x30019), ColorSpaceNone);
    EXPECT_EQ(ColorSpaceCMM2Qorva(CMM::Sig('C', 'M', 'Y', 'K')), ColorSpaceCMYK);
    // XYZ is a valid signature but has no counterpart among these colour spaces.
    EXPECT_EQ(ColorSpaceCMM2Qorva(CMM::Sig('X', 'Y', 'Z', ' ')), ColorSpaceNone);
}

TEST(PixelFormatCode, AdapterSelection)
{
    using CMM::cProcessing;
    using Detail::sInputConv;
    using Detail::sOutputConv;
    // The last template argument carries the order bits of the code, 0x400 and 0x800, plus marks
    // for special cases. Gray sets 0x100000 when unpacking only, while Lab sets 0x200000 in both
    // directions.
    EXPECT_EQ(GetUnpackAdapter(0x50009),
              (&cProcessing::tAdapter<unsigned char, sInputConv, Int2Type<0x100000>>::Unpack));
    EXPECT_EQ(GetPackAdapter(0x50009),
              (&cProcessing::tAdapter<unsigned char, sOutputConv, Int2Type<0>>::Pack));
    EXPECT_EQ(GetUnpackAdapter(0x40099),
              (&cProcessing::tAdapter<unsigned char, sInputConv, Int2Type<0x200000>>::Unpack));
    EXPECT_EQ(GetPackAdapter(0x40099),
              (&cProcessing::tAdapter<unsigned char, sOutputConv, Int2Type<0x200000>>::Pack));
    // Mark and order bit combine: 0x100000 for gray input and 0x800 for the leading alpha.
    EXPECT_EQ(GetUnpackAdapter(0x50889),
              (&cProcessing::tAdapter<unsigned char, sInputConv, Int2Type<0x100800>>::Unpack));
    EXPECT_EQ(GetPackAdapter(0x50889),
              (&cProcessing::tAdapter<unsigned char, sOutputConv, Int2Type<0x800>>::Pack));
    // Size 2 selects unsigned short, and the reversed order stays as 0x400.
    EXPECT_EQ(GetPackAdapter(0x6041A),
              (&cProcessing::tAdapter<unsigned short, sOutputConv, Int2Type<0x400>>::Pack));
    MessageCapture messages;
    // Sizes 3 and 7 have no sample type, so the result is null and the message names the size.
    EXPECT_EQ(GetUnpackAdapter(0x6001B), nullptr);
    EXPECT_EQ(GetPackAdapter(0x6001F), nullptr);
    EXPECT_TRUE(messages.containsCritical("Unsupported bytes size: 3\n"));
    EXPECT_TRUE(messages.containsCritical("Unsupported bytes size: 7\n"));
}

} // namespace
} // namespace DataStorage
} // namespace Qorva
