// The header, the colour-mode data and the codec choice of PsdFileStruct,
// on built bytes and on the public PSD suite.
#include "formats/psd/tests/PsdTestSupport.h"
#include "pixels/testsupport/Fixtures.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace PsdTest;
using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::Document::FileFormat;

namespace {

// The fields add up to 26 bytes: 4 signature, 2 version, 6 zeros, 2 channels, 4 height, 4 width, 2
// depth and 2 mode. That sum is the 26 passed to ReadColorModeData elsewhere in these tests.
// Height goes out before width although the parameters come the other way round, and the channel
// count is fixed at 3.
QByteArray Header(quint16 version, quint32 width, quint32 height, quint16 depth, quint16 mode,
                  quint32 signature = 0x38425053)
{
    return Bytes()
        .U32(signature)
        .U16(version)
        .Zeros(6)
        .U16(3)
        .U32(height)
        .U32(width)
        .U16(depth)
        .U16(mode)
        .data;
}

TEST(PsdHeader, NullDeviceIsRefused)
{
    EXPECT_EQ(ErrorOf([] { PsdFileStruct psd(nullptr, 1); }), "Can not create PsdFileStruct!");
}

TEST(PsdHeader, WrittenHeaderReadsBack)
{
    Memory m;
    m.psd->m_channels = 4;
    m.psd->m_width = 640;
    m.psd->m_height = 480;
    m.psd->m_depth = 16;
    m.psd->m_colorMode = 4;
    m.psd->WriteHeader();
    // After the signature and version 0001 come six zero bytes, then 0004 channels, 000001e0 for
    // the height of 480, 00000280 for the width of 640, 0010 for depth 16 and 0004 for the mode.
    // Unequal sides make a swap of width and height visible.
    EXPECT_EQ(m.data.toHex().toStdString(), "3842505300010000000000000004000001e0000002800010"
                                            "0004");
    // The reader is set up with 2 while the bytes hold version 1, so the check of m_version shows
    // that the header's own value wins.
    Memory r(m.data, 2);
    r.psd->ReadFileHeader();
    EXPECT_EQ(r.psd->m_version, 1);
    EXPECT_EQ(r.psd->m_channels, 4);
    EXPECT_EQ(r.psd->m_width, 640u);
    EXPECT_EQ(r.psd->m_height, 480u);
    EXPECT_EQ(r.psd->m_colorSpace, ColorSpaceCMYK);
    EXPECT_EQ(r.psd->m_channelType, ChannelTypeUInt16);
}

TEST(PsdHeader, ModesAndDepthsMapToSpacesAndTypes)
{
    // Several modes share a space: 0, 1 and 8 all become gray, and the indexed mode 2 becomes RGB
    // because its palette entries are RGB colours.
    const std::pair<quint16, ColorSpace> modes[] = {
        {0, ColorSpaceGray}, {1, ColorSpaceGray}, {2, ColorSpaceRGB}, {3, ColorSpaceRGB},
        {4, ColorSpaceCMYK}, {8, ColorSpaceGray}, {9, ColorSpaceLab}};
    for (const auto& [mode, space] : modes) {
        Memory m(Header(1, 5, 5, 8, mode));
        m.psd->ReadFileHeader();
        EXPECT_EQ(m.psd->m_colorSpace, space) << "mode " << mode;
    }
    // A 1-bit document gets 8-bit samples, so m_depth and the width of a sample in memory differ
    // there.
    const std::pair<quint16, ChannelType> depths[] = {
        {1, ChannelTypeUInt8}, {8, ChannelTypeUInt8}, {16, ChannelTypeUInt16}, {32, ChannelTypeFloat}};
    for (const auto& [depth, type] : depths) {
        Memory m(Header(1, 5, 5, depth, 3));
        m.psd->ReadFileHeader();
        EXPECT_EQ(m.psd->m_channelType, type) << "depth " << depth;
    }
}

TEST(PsdHeader, BadHeadersGiveTheirMessages)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        const char* error;
    };
    for (const Case& c : {
             // The size cases sit on both sides of each limit. A side may reach 30000 in version 1
             // and 300000 in version 2. The product is limited too: 46340 squared is 2147395600
             // and fits a signed 32-bit count, while 46341 squared is 2147488281 and does not;
             // 300000 by 7158 gives 2147400000 and still fits. The last case keeps 16 bytes, which
             // end two bytes into the height.
             Case{"other signature", Header(1, 5, 5, 8, 3, 0x38425052), "Bad File Format"},
             Case{"multichannel", Header(1, 5, 5, 8, 7), "Unsupported color space!"},
             Case{"mode 5", Header(1, 5, 5, 8, 5), "Unsupported color space!"},
             Case{"mode 10", Header(1, 5, 5, 8, 10), "Unsupported color space!"},
             Case{"depth 12", Header(1, 5, 5, 12, 3), "Unsupported bit depth!"},
             Case{"width 0", Header(1, 0, 5, 8, 3), "Damaged file!"},
             Case{"height 0", Header(1, 5, 0, 8, 3), "Damaged file!"},
             Case{"psd width 30001", Header(1, 30001, 5, 8, 3), "Damaged file!"},
             Case{"psb height 300001", Header(2, 5, 300001, 8, 3), "Damaged file!"},
             Case{"psd 30000 square", Header(1, 30000, 30000, 8, 3), ""},
             Case{"psb 300000 by 7158", Header(2, 300000, 7158, 8, 3), ""},
             Case{"psb 300000 square, more samples than a channel takes", Header(2, 300000, 300000, 8, 3),
                  "The picture is too large to open!"},
             Case{"psb 46341 square, just past what a channel takes", Header(2, 46341, 46341, 8, 3),
                  "The picture is too large to open!"},
             Case{"psb 46340 square", Header(2, 46340, 46340, 8, 3), ""},
             Case{"psb above the psd limit", Header(2, 30001, 5, 8, 3), ""},
             Case{"cut off in the size", Header(1, 5, 5, 8, 3).left(16), "Read error!"},
         }) {
        Memory m(c.bytes);
        // An empty expected text stands for a header that must be accepted.
        EXPECT_EQ(ErrorOf([&] { m.psd->ReadFileHeader(); }), c.error) << c.name;
    }
}

TEST(PsdColorModeData, OnlyExactly768BytesMakeAPalette)
{
    // A palette is three runs of 256 bytes, so the lengths tried are 768 and its two neighbours.
    // ReadFileHeader is not called here, so the length alone must decide, not a mode taken from
    // the header.
    for (int length : {767, 768, 769}) {
        QByteArray table(length, '\0');
        // The pattern makes the three runs differ at the same index. Entry 7 of red is byte 7 with
        // value 7, of green byte 263 with 7 ^ 0x55, and of blue byte 519 with 7 ^ 0xaa, so swapped
        // or interleaved planes would show.
        for (int i = 0; i < length; ++i)
            table[i] = char(i % 256 ^ (i / 256) * 0x55);
        Memory m(Header(1, 5, 5, 8, 2) + Bytes().U32(quint32(length)).Raw(table).data);
        m.psd->ReadColorModeData(26);
        // The next section starts after the 26 header bytes, the 4-byte length and the data,
        // whether or not the data was taken as a palette.
        EXPECT_EQ(m.psd->m_resourcesPosition, quint64(30 + length));
        if (length == 768) {
            ASSERT_EQ(m.psd->m_paletteRed.size(), 256u);
            EXPECT_EQ(m.psd->m_paletteRed[7], 7);
            EXPECT_EQ(m.psd->m_paletteGreen[7], 7 ^ 0x55);
            EXPECT_EQ(m.psd->m_paletteBlue[7], 7 ^ 0xaa);
            EXPECT_TRUE(m.psd->m_colorModeData.empty());
        } else {
            EXPECT_TRUE(m.psd->m_paletteRed.empty()) << length;
            EXPECT_EQ(m.psd->m_colorModeData.size(), size_t(length));
        }
    }
}

TEST(PsdColorModeData, LengthBeyondTheFileIsDamagedBeforeAllocating)
{
    // The block claims almost 4 GiB with only 10 bytes behind it. The length has to be checked
    // against the file size first, and the empty vector below confirms that nothing was stored.
    Memory m(Header(1, 5, 5, 8, 3) + Bytes().U32(0xFFFFFFF0).Zeros(10).data);
    EXPECT_EQ(ErrorOf([&] { m.psd->ReadColorModeData(26); }), "Damaged file!");
    EXPECT_TRUE(m.psd->m_colorModeData.empty());
}

TEST(PsdColorModeData, Only32BitDocumentsWriteTheToningBlock)
{
    for (quint16 depth : {8, 16, 32}) {
        Memory m;
        m.psd->m_depth = depth;
        m.psd->WriteColorModeData();
        // Depths 8 and 16 write a zero length and no data, which is still a complete section.
        if (depth != 32) {
            EXPECT_EQ(m.data, Hex("00000000")) << depth;
            continue;
        }
        // 78 is the 4-byte length field plus the 0x4a, or 74, bytes that it announces.
        ASSERT_EQ(m.data.size(), 78);
        EXPECT_EQ(m.data.left(12), Hex("0000004a6864727400000003"));
        // "Default" in 16-bit units with its terminator, then the fixed tail.
        EXPECT_EQ(m.data.mid(24, 16), Hex("00440065006600610075006c00740000"));
        EXPECT_EQ(m.data.right(16), Hex("4180000000000001000000003f800000"));
        // Reading back puts the block behind a header. Its 74 bytes are not a palette, and the
        // recorded position must pass the length field and the whole block.
        Memory r(Header(1, 5, 5, 32, 3) + m.data);
        r.psd->ReadColorModeData(26);
        EXPECT_EQ(r.psd->m_resourcesPosition, 26u + 78u);
    }
}

TEST(PsdSections, LayerAndMaskLengthIsFourBytesInPsdAndEightInPsb)
{
    // A PSB length of 2^32 + 6 must not be cut to its low word.
    Memory psb(Bytes().Zeros(10).U32(1).U32(6).data, 2);
    // The words 1 and 6 form one big-endian 64-bit length, 4294967302. The buffer ends right after
    // them, so the position has to be computed without needing the skipped bytes to exist.
    psb.psd->SkipLayerAndMaskInfo(10);
    EXPECT_EQ(psb.psd->m_mergedImagePosition, 10 + 8 + (quint64(1) << 32) + 6);
    // With version 1 just the first word is the length. Taking eight bytes here would read 6 as
    // the high half and give a huge position.
    Memory psd(Bytes().Zeros(10).U32(6).U32(0).data, 1);
    psd.psd->SkipLayerAndMaskInfo(10);
    EXPECT_EQ(psd.psd->m_mergedImagePosition, 10u + 4u + 6u);
}

TEST(PsdCodec, KnownCodesInstallTheirCodecAndOthersFallBackToRaw)
{
    Memory m;
    for (quint32 code : {0u, 1u, 2u, 3u})
        EXPECT_TRUE(m.psd->SetCodec(code)) << code;
    // False reports an unknown code, yet the object must stay usable. Code 3 was installed just
    // before, so the unchanged row below also proves that the fallback replaced it.
    EXPECT_FALSE(m.psd->SetCodec(4));
    // The fallback copies rows unchanged.
    const quint8 row[3] = {1, 2, 3};
    EXPECT_EQ(m.psd->WriteEncoded(row, 3), 3);
    EXPECT_EQ(m.data, Hex("010203"));
}

// Headers of the public suite: the sizes, depths and modes the files declare.
TEST(PsdHeader, SuiteFilesReadTheirHeaders)
{
    LARKFEN_REQUIRE_FIXTURES("psd-tools/psd_files");
    struct Case
    {
        const char* file;
        quint16 version;
        quint32 width, height;
        quint16 depth;
        ColorSpace space;
    };
    const QString base = PsdFixtures();
    for (const Case& c : {
             Case{"16bit5x5.psd", 1, 5, 5, 16, ColorSpaceRGB},
             Case{"16bit5x5.psb", 2, 5, 5, 16, ColorSpaceRGB},
             Case{"32bit5x5.psd", 1, 5, 5, 32, ColorSpaceRGB},
             Case{"32bit5x5.psb", 2, 5, 5, 32, ColorSpaceRGB},
         }) {
        QFile file(base + c.file);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.file;
        // The structure is created with version 1 for the PSB files too. ReadFileHeader must
        // correct it before SkipLayerAndMaskInfo, which picks a 4-byte or 8-byte length by
        // version.
        PsdFileStruct psd(&file, 1);
        psd.ReadFileHeader();
        EXPECT_EQ(psd.m_version, c.version) << c.file;
        EXPECT_EQ(psd.m_width, c.width) << c.file;
        EXPECT_EQ(psd.m_height, c.height) << c.file;
        EXPECT_EQ(psd.m_depth, c.depth) << c.file;
        EXPECT_EQ(psd.m_colorSpace, c.space) << c.file;
        // The calls depend on their order, since each one leaves the position from which the next
        // one starts.
        psd.ReadColorModeData(26);
        psd.ReadImageResources(psd.m_resourcesPosition, PContainerNode());
        psd.SkipLayerAndMaskInfo(psd.m_layerAndMaskPosition);
        // Every section reached by its recorded position lands on a valid
        // compression word of the merged image.
        ASSERT_LT(psd.m_mergedImagePosition + 2, quint64(file.size())) << c.file;
        psd.Seek(psd.m_mergedImagePosition);
        EXPECT_LE(psd.ReadWord(), 3) << c.file;
    }
}

} // namespace

namespace {

// Every colour mode of the suite walks to its merged image; Multichannel is
// refused, and the indexed file carries its palette.
TEST(PsdSections, SuiteColourModesWalkToTheMergedImage)
{
    LARKFEN_REQUIRE_FIXTURES("psd-tools/psd_files");
    const QDir dir(PsdFixtures() + QStringLiteral("colormodes"));
    const QStringList files = dir.entryList({QStringLiteral("*.psd")}, QDir::Files);
    // The exact count makes an incomplete or changed suite fail here, where a shorter loop would
    // pass unnoticed.
    ASSERT_EQ(files.size(), 15);
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        PsdFileStruct psd(&file, 1);
        const std::string error = ErrorOf([&] { psd.ReadFileHeader(); });
        if (name.contains(QStringLiteral("multichannel"))) {
            EXPECT_EQ(error, "Unsupported color space!");
            // Once the header is refused there is nothing valid to walk, so the later sections are
            // not tried for this file.
            continue;
        }
        ASSERT_EQ(error, "");
        EXPECT_EQ(psd.m_width, 4u);
        EXPECT_EQ(psd.m_height, 4u);
        psd.ReadColorModeData(26);
        // Only the indexed file has a 768-byte colour table; in the others the red palette must
        // stay empty.
        EXPECT_EQ(psd.m_paletteRed.size(), name.contains(QStringLiteral("index")) ? 256u : 0u);
        psd.ReadImageResources(psd.m_resourcesPosition, PContainerNode());
        psd.SkipLayerAndMaskInfo(psd.m_layerAndMaskPosition);
        ASSERT_LT(psd.m_mergedImagePosition + 2, quint64(file.size()));
        psd.Seek(psd.m_mergedImagePosition);
        // Codes 0 to 3 are the ones SetCodec accepts, so a larger word means that the walk ended
        // at a wrong offset.
        EXPECT_LE(psd.ReadWord(), 3);
    }
}

} // namespace
