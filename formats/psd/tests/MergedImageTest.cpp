// The merged image: every depth and mode read from built image data, the
// reduced shapes, the damaged-file checks, progress and cancellation, and
// the channel and merged-image writers read back.
#include "formats/psd/tests/PsdTestSupport.h"

#include "formats/psd/PsdProgressEngine.h"
#include "formats/samples/SampleConverters.h"
#include "formats/stream/BaseCodec.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/ProgressData.h"
#include "pixels/planes/PixelPlane.h"
#include "pixels/store/ChannelOperations.h"
#include "pixels/store/DataChannel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace PsdTest;
using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::Document::FileFormat;

namespace {

// Copies the whole channel row by row into a tightly packed vector. The stride passed to getData
// is in bytes, hence the sizeof. The size is multiplied as size_t, and an empty channel gives an
// empty vector without a call to getData.
template <typename T> std::vector<T> Samples(const DataChannel& channel)
{
    std::vector<T> out(size_t(channel.width()) * channel.height());
    if (!out.empty()) getData(channel, channel.bounds(), out.data(), unsigned(channel.width() * sizeof(T)));
    return out;
}

// The channel must exist in the plane, since the result of the lookup is dereferenced unchecked.
template <typename T> std::vector<T> Samples(const PixelPlane& plane, Channel id)
{
    return Samples<T>(*plane.channelReadOnly(id));
}

// A structure whose header fields are set by hand and whose merged image
// starts at offset 4 of the buffer.
struct Merged : Memory
{
    // The base class is built over four zero bytes followed by the image, which is why the
    // position set below is 4. Colour space and channel type are derived from mode and depth, so a
    // case cannot set them inconsistently. The modes used here are 0 bitmap, 1 grey, 2 indexed, 3
    // RGB and 4 CMYK. The image begins with its two-byte compression code: 0 raw, 1 PackBits, 2
    // zip.
    Merged(quint16 mode, quint16 depth, quint32 width, quint32 height, quint16 channels,
           const QByteArray& image, quint16 version = 1)
        : Memory(Bytes().Zeros(4).Raw(image).data, version)
    {
        psd->m_colorMode = mode;
        psd->m_colorSpace = PsdFileStruct::GetColorSpace(mode);
        psd->m_depth = depth;
        psd->m_channelType = PsdFileStruct::GetChannelType(depth);
        psd->m_width = width;
        psd->m_height = height;
        psd->m_channels = channels;
        psd->m_mergedImagePosition = 4;
    }
};

QByteArray Floats(std::initializer_list<float> values)
{
    Bytes b;
    for (float v : values) {
        quint32 bits;
        // The bits are copied, not converted, so that U32 stores the float's own pattern in the
        // byte order of the file.
        std::memcpy(&bits, &v, 4);
        b.U32(bits);
    }
    return b.data;
}

TEST(PsdMergedImage, WithoutTransparencyAlphaIsFullInPlaneAndPreview)
{
    // 2 x 1 RGB raw at each depth; the preview of minimum side 1 is 1 x 1.
    {
        // Samples are stored channel after channel, not pixel by pixel: 01 02 is red, 03 04 green
        // and 05 06 blue. The preview keeps the first pixel, so its green is 3.
        Merged m(3, 8, 2, 1, 3, Bytes().U16(0).Raw(Hex("0102 0304 0506")).data);
        PixelPlane plane, preview;
        m.psd->ReadImage(plane, preview, 1);
        EXPECT_EQ(Samples<quint8>(plane, ChannelRed), (std::vector<quint8>{1, 2}));
        EXPECT_EQ(Samples<quint8>(plane, ChannelBlue), (std::vector<quint8>{5, 6}));
        EXPECT_EQ(Samples<quint8>(plane, ChannelAlpha), (std::vector<quint8>{255, 255}));
        EXPECT_EQ(Samples<quint8>(preview, ChannelGreen), (std::vector<quint8>{3}));
        EXPECT_EQ(Samples<quint8>(preview, ChannelAlpha), (std::vector<quint8>{255}));
    }
    {
        Merged m(3, 16, 2, 1, 3, Bytes().U16(0).Raw(Hex("0102 0304 0506 0708 090a 0b0c")).data);
        PixelPlane plane, preview;
        m.psd->ReadImage(plane, preview, 1);
        EXPECT_EQ(Samples<quint16>(plane, ChannelRed), (std::vector<quint16>{0x0102, 0x0304}));
        // Full alpha follows the sample type: 255 at 8 bits, 65535 at 16 and 1.0 for float.
        EXPECT_EQ(Samples<quint16>(plane, ChannelAlpha), (std::vector<quint16>{65535, 65535}));
        EXPECT_EQ(Samples<quint16>(preview, ChannelAlpha), (std::vector<quint16>{65535}));
    }
    {
        Merged m(1, 32, 2, 1, 1, Bytes().U16(0).Raw(Floats({0.5f, 0.125f})).data);
        PixelPlane plane, preview;
        m.psd->ReadImage(plane, preview, 1);
        EXPECT_EQ(Samples<float>(plane, ChannelGray), (std::vector<float>{0.5f, 0.125f}));
        EXPECT_EQ(Samples<float>(plane, ChannelAlpha), (std::vector<float>{1.0f, 1.0f}));
        EXPECT_EQ(Samples<float>(preview, ChannelAlpha), (std::vector<float>{1.0f}));
    }
}

TEST(PsdMergedImage, CmykInksAreInvertedAndAlphaIsNot)
{
    // 1 x 1 CMYK with an opaque alpha (so no white matte) at 8 and 16 bits:
    // stored 0 is full ink.
    {
        Merged m(4, 8, 1, 1, 5, Bytes().U16(0).Raw(Hex("00 10 20 ff ff")).data);
        // Identifier 0 marks the extra channel as the image's transparency. Other numbers leave
        // extra channels to the user, and alpha is then opaque.
        m.psd->m_alphaIdentifiers.insert(0);
        PixelPlane plane;
        m.psd->ReadImage(plane);
        EXPECT_EQ(Samples<quint8>(plane, ChannelCyan)[0], 255);
        // 255 - 0x10 is 0xef. The alpha beside it is stored as 0xff and read unchanged.
        EXPECT_EQ(Samples<quint8>(plane, ChannelMagenta)[0], 0xEF);
        EXPECT_EQ(Samples<quint8>(plane, ChannelBlack)[0], 0);
        EXPECT_EQ(Samples<quint8>(plane, ChannelAlpha)[0], 0xff);
    }
    {
        Merged m(4, 16, 1, 1, 5, Bytes().U16(0).Raw(Hex("0000 0010 0020 ffff ffff")).data);
        m.psd->m_alphaIdentifiers.insert(0);
        PixelPlane plane;
        m.psd->ReadImage(plane);
        EXPECT_EQ(Samples<quint16>(plane, ChannelCyan)[0], 65535);
        EXPECT_EQ(Samples<quint16>(plane, ChannelBlack)[0], 0);
        EXPECT_EQ(Samples<quint16>(plane, ChannelAlpha)[0], 0xffff);
    }
}

TEST(PsdMergedImage, TransparentRgbGreyAndCmykAreStoredOverWhiteAndReadWithoutIt)
{
    // 50 % red over white is stored as (255, 127, 127) with alpha 128; an
    // opaque and a fully transparent pixel beside it.
    {
        Merged m(3, 8, 3, 1, 4, Bytes().U16(0).Raw(Hex("ff 10 ff  7f 20 ff  7f 30 ff  80 ff 00")).data);
        m.psd->m_alphaIdentifiers.insert(0);
        PixelPlane plane;
        m.psd->ReadImage(plane);
        // White's share at alpha 128 is 255 - 128 = 127. Red gives (255 - 127) * 255 / 128 = 255
        // and green (127 - 127) * 255 / 128 = 0. The opaque pixel is unchanged, and the one with
        // alpha 0, where the division is impossible, stays white.
        EXPECT_EQ(Samples<quint8>(plane, ChannelRed), (std::vector<quint8>{255, 0x10, 255}));
        EXPECT_EQ(Samples<quint8>(plane, ChannelGreen), (std::vector<quint8>{0, 0x20, 255}));
        EXPECT_EQ(Samples<quint8>(plane, ChannelBlue), (std::vector<quint8>{0, 0x30, 255}));
        EXPECT_EQ(Samples<quint8>(plane, ChannelAlpha), (std::vector<quint8>{0x80, 0xff, 0}));

        Memory out;
        out.psd->WriteImage<SaveArray8>(plane, true, PSDCompressionRaw, nullptr);
        // Writing puts the white back: green 0 * 128 / 255 + 127 is 0x7f again, so the bytes match
        // those read.
        EXPECT_EQ(out.data, Hex("0000 ff10ff 7f20ff 7f30ff 80ff00"));
    }
    {
        // 16-bit RGB 25 % at a quarter alpha over white: 0.25 * 0.25 + 0.75.
        Merged m(3, 16, 1, 1, 4, Bytes().U16(0).Raw(Hex("d000 d000 d000 4000")).data);
        m.psd->m_alphaIdentifiers.insert(0);
        PixelPlane plane;
        m.psd->ReadImage(plane);
        // 0xd000 is 53248 and white's share is 65535 - 16384 = 49151. The remaining 4097 times
        // 65535 / 16384 is about 16388; the tolerance of 1 allows for rounding.
        EXPECT_NEAR(Samples<quint16>(plane, ChannelGreen)[0], 16388, 1);
        Memory out;
        out.psd->WriteImage<SaveArray16>(plane, true, PSDCompressionRaw, nullptr);
        EXPECT_EQ(out.data, Hex("0000 d000 d000 d000 4000"));
    }
    {
        // Grey is stored over white too: (0xd0 - 191) / (64 / 255) is 68.
        Merged m(1, 8, 1, 1, 2, Bytes().U16(0).Raw(Hex("d0 40")).data);
        m.psd->m_alphaIdentifiers.insert(0);
        PixelPlane plane;
        m.psd->ReadImage(plane);
        EXPECT_EQ(Samples<quint8>(plane, ChannelGray)[0], 68);
        Memory out;
        out.psd->WriteImage<SaveArray8>(plane, true, PSDCompressionRaw, nullptr);
        // 68 * 64 / 255 is 17 after rounding, and 17 + 191 is 0xd0 again.
        EXPECT_EQ(out.data, Hex("0000 d0 40"));
    }
    {
        // CMYK over white paper: the stored inverted 0xd0 is 47 of ink at
        // alpha 64, so 187 of ink before the matte; no ink stays none.
        Merged m(4, 8, 1, 1, 5, Bytes().U16(0).Raw(Hex("d0 ff ff ff 40")).data);
        m.psd->m_alphaIdentifiers.insert(0);
        PixelPlane plane;
        m.psd->ReadImage(plane);
        // The sample is inverted first, 255 - 208 = 47, and then divided by the alpha: 47 * 255 /
        // 64 is 187. In terms of ink, white paper is 0, so nothing is subtracted.
        EXPECT_EQ(Samples<quint8>(plane, ChannelCyan)[0], 187);
        EXPECT_EQ(Samples<quint8>(plane, ChannelMagenta)[0], 0);
        EXPECT_EQ(Samples<quint8>(plane, ChannelBlack)[0], 0);
        EXPECT_EQ(Samples<quint8>(plane, ChannelAlpha)[0], 0x40);
        Memory out;
        out.psd->WriteImage<SaveArray8Inv>(plane, true, PSDCompressionRaw, nullptr);
        // The way back scales first and inverts last: 187 * 64 / 255 is 47, and 255 - 47 is 0xd0.
        EXPECT_EQ(out.data, Hex("0000 d0 ff ff ff 40"));
    }
    {
        // Without transparency nothing is taken off.
        Merged m(3, 8, 1, 1, 3, Bytes().U16(0).Raw(Hex("7f 7f 7f")).data);
        PixelPlane plane;
        m.psd->ReadImage(plane);
        EXPECT_EQ(Samples<quint8>(plane, ChannelRed)[0], 0x7f);
    }
}

TEST(PsdMergedImage, BitmapRowOfWidthTenTakesTwoBytes)
{
    // Two rows: 0x80 0x00 is one black pixel then white; the second row
    // starts at its own byte.
    Merged m(0, 1, 10, 2, 1, Bytes().U16(0).Raw(Hex("8000 ffc0")).data);
    // Ten bits round up to two bytes, and the last six bits of a row are padding. A set bit is
    // black, so it reads as grey 0.
    PixelPlane plane;
    m.psd->ReadImage(plane);
    const std::vector<quint8> gray = Samples<quint8>(plane, ChannelGray);
    const std::vector<quint8> expected = {0, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                          0, 0,   0,   0,   0,   0,   0,   0,   0,   0};
    EXPECT_EQ(gray, expected);
}

TEST(PsdMergedImage, FloatSamplesAreClampedToUnit)
{
    Merged m(1, 32, 3, 1, 1, Bytes().U16(0).Raw(Floats({-0.5f, 0.25f, 3.0f})).data);
    PixelPlane plane;
    m.psd->ReadImage(plane);
    // The reader limits values to 0 through 1: -0.5 becomes 0 and 3 becomes 1, while 0.25 passes
    // unchanged.
    EXPECT_EQ(Samples<float>(plane, ChannelGray), (std::vector<float>{0.0f, 0.25f, 1.0f}));
}

TEST(PsdMergedImage, IndexedColoursAndTransparency)
{
    // Palette entry k is (k, 2k, 3k) mod 256; indices 0, 1, 2, 1 in a 2 x 2 image.
    auto make = [](qint16 transparent, bool alphaId) {
        // Held by pointer, so the structure can leave the lambda without being moved or copied.
        auto m = std::make_unique<Merged>(2, 8, 2, 2, 1, Bytes().U16(0).Raw(Hex("0001 0201")).data);
        // The palette is three parallel arrays of 256 entries. The cast to quint8 does the
        // wrapping: entry 100 has blue 300 - 256 = 44.
        for (int k = 0; k < 256; ++k) {
            m->psd->m_paletteRed.push_back(quint8(k));
            m->psd->m_paletteGreen.push_back(quint8(2 * k));
            m->psd->m_paletteBlue.push_back(quint8(3 * k));
        }
        m->psd->m_transparencyIndex = transparent;
        if (alphaId) m->psd->m_alphaIdentifiers.insert(0);
        return m;
    };
    {
        // Index 1 is the transparent one, so the second and fourth pixels get alpha 0 but keep
        // their palette colours. The preview holds just the first pixel, index 0, and is opaque.
        auto m = make(1, false);
        PixelPlane plane, preview;
        m->psd->ReadImage(plane, preview, 1);
        EXPECT_EQ(Samples<quint8>(plane, ChannelGreen), (std::vector<quint8>{0, 2, 4, 2}));
        EXPECT_EQ(Samples<quint8>(plane, ChannelBlue), (std::vector<quint8>{0, 3, 6, 3}));
        EXPECT_EQ(Samples<quint8>(plane, ChannelAlpha), (std::vector<quint8>{255, 0, 255, 0}));
        // The preview is filled as for the other modes.
        EXPECT_EQ(Samples<quint8>(preview, ChannelAlpha), (std::vector<quint8>{255}));
    }
    {
        // Alpha asked for by the alpha identifiers alone: opaque, not blank.
        auto m = make(-1, true);
        PixelPlane plane, preview;
        m->psd->ReadImage(plane, preview, 1);
        EXPECT_EQ(Samples<quint8>(plane, ChannelAlpha), (std::vector<quint8>{255, 255, 255, 255}));
        EXPECT_EQ(Samples<quint8>(preview, ChannelAlpha), (std::vector<quint8>{255}));
    }
}

TEST(PsdMergedImage, ScaledReadTakesEveryFactorthRowOfEachChannel)
{
    // RGB 1 x 10: red row y holds y, green 10 + y, blue 20 + y; factor 4.
    Bytes image;
    image.U16(0);
    for (int c = 0; c < 3; ++c)
        for (int y = 0; y < 10; ++y)
            image.U8(quint8(10 * c + y));
    Merged m(3, 8, 1, 10, 3, image.data);
    PixelPlane plane;
    m.psd->ReadScaledImage(plane, 4);
    // Ten rows at factor 4 give 3, rounded up: rows 0, 4 and 8.
    ASSERT_EQ(plane.height(), 3);
    EXPECT_EQ(Samples<quint8>(plane, ChannelRed), (std::vector<quint8>{0, 4, 8}));
    // Row 9 of red is not wanted but must still be passed over. If it were not, green would begin
    // with 9 instead of 10.
    EXPECT_EQ(Samples<quint8>(plane, ChannelGreen), (std::vector<quint8>{10, 14, 18}));
    EXPECT_EQ(Samples<quint8>(plane, ChannelBlue), (std::vector<quint8>{20, 24, 28}));

    // Factor 1 is the full image.
    Merged full(3, 8, 1, 10, 3, image.data);
    PixelPlane whole, reduced;
    full.psd->ReadImage(whole);
    // The same structure is read twice, so each read has to return to the start of the merged
    // image by itself.
    full.psd->ReadScaledImage(reduced, 1);
    EXPECT_EQ(Samples<quint8>(whole, ChannelBlue), Samples<quint8>(reduced, ChannelBlue));
}

TEST(PsdMergedImage, PreviewFactorKeepsTheMinimumSide)
{
    // These cases fit the largest power of two that keeps the longer side at or above the minimum,
    // with 32 as the most. 1000 / 2 is below 512, so the factor is 1. 20000 / 32 is 625, although
    // the shorter side drops to 313. 40000 / 64 would still be 625, yet the factor stays at 32.
    EXPECT_EQ(PsdFileStruct::PreviewFactor(1000, 700, 512), 1u);
    EXPECT_EQ(PsdFileStruct::PreviewFactor(20000, 10000, 512), 32u);
    EXPECT_EQ(PsdFileStruct::PreviewFactor(40000, 30000, 512), 32u);
    EXPECT_EQ(PsdFileStruct::PreviewFactor(4000, 3000, 512), 4u);
    // The preview of a 40000 x 30000 image is 1250 x 938.
    EXPECT_EQ((40000 + 31) / 32, 1250);
    EXPECT_EQ((30000 + 31) / 32, 938);
    // A real read: 9 x 3 with minimum side 2 gives factor 4 and a 3 x 1 preview.
    Bytes image;
    image.U16(0);
    for (int i = 0; i < 27; ++i)
        image.U8(quint8(i));
    Merged m(1, 8, 9, 3, 1, image.data);
    PixelPlane plane, preview;
    m.psd->ReadImage(plane, preview, 2);
    // The samples count up from 0 along the first row, so every fourth column gives 0, 4 and 8.
    // Row 0 is the one row taken.
    EXPECT_EQ(Samples<quint8>(preview, ChannelGray), (std::vector<quint8>{0, 4, 8}));
}

TEST(PsdMergedImage, PackBitsTableIsTwoBytesPerRowInPsdAndFourInPsb)
{
    // Gray 2 x 2 with 3 header channels (the table counts all of them), the
    // two extra ones the user's: each row is one literal packet "01 aa bb".
    for (quint16 version : {1, 2}) {
        Bytes image;
        image.U16(1);
        // Three channels of two rows make six counts of 3 bytes, a header byte and two samples.
        // Packets follow for the grey rows alone, so the reader must not ask for the data of the
        // user's channels.
        for (int k = 0; k < 6; ++k)
            version == 2 ? image.U32(3) : image.U16(3);
        image.Raw(Hex("01 0a0b 01 0c0d"));
        Merged m(1, 8, 2, 2, 3, image.data, version);
        m.psd->m_alphaIdentifiers = {5, 6};
        PixelPlane plane;
        m.psd->ReadImage(plane);
        EXPECT_EQ(Samples<quint8>(plane, ChannelGray), (std::vector<quint8>{10, 11, 12, 13})) << version;
    }
}

TEST(PsdMergedImage, ZipImageDataReadsLikeRaw)
{
    // Gray 16-bit 3 x 2, compression 2: one zlib stream over all rows.
    Memory w;
    // The structure's own encoder makes the test data. It writes just the stream, so the
    // compression code is put in front of it below.
    w.psd->SetCodec(PSDCompressionZip);
    const quint16 rows[2][3] = {{1, 2, 3}, {65535, 0, 4660}};
    for (const auto& row : rows)
        w.psd->WriteEncoded(row, 3);
    // The stream must be finished before w.data is used, or its end could still be held in the
    // codec.
    w.psd->GetCodec()->FlushData();
    Merged m(1, 16, 3, 2, 1, Bytes().U16(2).Raw(w.data).data);
    PixelPlane plane;
    m.psd->ReadImage(plane);
    EXPECT_EQ(Samples<quint16>(plane, ChannelGray), (std::vector<quint16>{1, 2, 3, 65535, 0, 4660}));
}

TEST(PsdMergedImage, RgbWithExtraChannelsAndNoTransparencyIsOpaque)
{
    // Two extra channels the alpha identifiers give to the user.
    Merged m(3, 8, 1, 1, 5, Bytes().U16(0).Raw(Hex("01 02 03 04 05")).data);
    m.psd->m_alphaIdentifiers = {7, 8};
    PixelPlane plane;
    m.psd->ReadImage(plane);
    EXPECT_EQ(Samples<quint8>(plane, ChannelBlue)[0], 3);
    // The fourth channel holds 4 and is not taken for alpha, which is filled with 255.
    EXPECT_EQ(Samples<quint8>(plane, ChannelAlpha)[0], 255);
}

TEST(PsdMergedImage, DamagedImageDataGivesItsMessage)
{
    struct Case
    {
        const char* what;
        quint16 mode, depth, channels;
        QByteArray image;
        const char* message;
    };
    // The sizes are for a 2 x 2 image. Raw RGB needs 12 bytes and has 5; its row table needs six
    // counts and has one. The shortest PackBits packet takes two bytes, so four bytes could hold
    // two rows, and the fault shows only when the second row's packet asks for 11 literals. Two
    // bytes cannot hold both rows. The 16-bit indexed case has all its 8 bytes, so the depth alone
    // is at fault.
    const Case cases[] = {
        {"raw data longer than the file", 3, 8, 3, Bytes().U16(0).Raw(Hex("0102030405")).data,
         "Damaged file!"},
        {"row-count table longer than the file", 3, 8, 3, Bytes().U16(1).U16(2).data, "Damaged file!"},
        {"PackBits row cut short", 1, 8, 1, Bytes().U16(1).U16(3).U16(3).Raw(Hex("01 0a 0b 0a")).data,
         "Read error!"},
        {"PackBits rows the data cannot hold", 1, 8, 1, Bytes().U16(1).U16(3).U16(3).Raw(Hex("01 0a")).data,
         "Damaged file!"},
        {"zip data that cannot hold the rows", 1, 8, 1, Bytes().U16(2).data, "Damaged file!"},
        {"indexed without a palette", 2, 8, 1, Bytes().U16(0).Raw(Hex("00000000")).data, "Damaged file!"},
        {"indexed at 16 bits", 2, 16, 1, Bytes().U16(0).Zeros(8).data, "Unsupported bit depth!"},
    };
    for (const Case& c : cases) {
        Merged m(c.mode, c.depth, 2, 2, c.channels, c.image);
        PixelPlane plane;
        EXPECT_EQ(ErrorOf([&] { m.psd->ReadImage(plane); }), c.message) << c.what;
    }
    Merged unknown(1, 8, 1, 1, 1, Bytes().U16(0).U8(1).data);
    // Position 0 counts as having no merged image. Read from there, the zero bytes would otherwise
    // pass for a raw 1 x 1 image.
    unknown.psd->m_mergedImagePosition = 0;
    PixelPlane plane;
    EXPECT_EQ(ErrorOf([&] { unknown.psd->ReadImage(plane); }), "Read error!");
}

TEST(PsdMergedImage, ProgressCountsPercentAndCancelStopsAtTheNextRow)
{
    Bytes image;
    image.U16(0).Zeros(100);
    {
        // The progress object outlives the structure whose engine reports to it.
        ProgressData progress;
        Merged m(1, 8, 10, 10, 1, image.data);
        m.psd->StartProgress(&progress);
        PixelPlane plane;
        m.psd->ReadImage(plane);
        // The last row ends the file: 100 percent in whole steps.
        EXPECT_EQ(progress.steps.load(), 100);
        m.psd->EndProgress();
    }
    {
        ProgressData progress;
        Merged m(1, 8, 10, 10, 1, image.data);
        // Set before the read begins. The flag is looked at after a row has been read, so one row
        // of ten bytes is consumed after the four leading bytes and the compression code.
        progress.stop = true;
        m.psd->StartProgress(&progress);
        PixelPlane plane;
        EXPECT_EQ(ErrorOf([&] { m.psd->ReadImage(plane); }), "Canceled by user");
        // The first row was read, and only it.
        EXPECT_EQ(m.psd->Position(), 4 + 2 + 10);
    }
}

// Writing one channel: the worked lengths and the stored bytes.
TEST(PsdChannelWriting, LengthsAndTablesOfTheWorkedExamples)
{
    DataChannel channel(SizeT<int>(2, 2), ChannelTypeUInt8);
    const quint8 samples[] = {1, 2, 3, 3};
    // The first row has two different samples and the second two equal ones, so PackBits needs
    // both of its packet kinds. The last argument is the stride in bytes.
    setData(channel, channel.bounds(), samples, 2);
    {
        Memory m;
        // The returned length includes the two-byte compression code: 2 + 4 samples.
        EXPECT_EQ(m.psd->WriteChannel<SaveArray8>(channel, PSDCompressionRaw), 6u);
        EXPECT_EQ(m.data, Hex("0000 0102 0303"));
    }
    {
        // PackBits: a literal of two, then a run of two; 2-byte counts.
        Memory m(QByteArray(), 1);
        // The sum is the compression code, two row counts of two bytes, then rows of 3 and 2
        // bytes. Header 01 announces two literals; header ff is -1 and repeats the next byte
        // twice.
        EXPECT_EQ(m.psd->WriteChannel<SaveArray8>(channel, PSDCompressionPackBits), 2u + 4u + 3u + 2u);
        EXPECT_EQ(m.data, Hex("0001 0003 0002 010102 ff03"));
    }
    {
        Memory m(QByteArray(), 2);
        // Version 2 widens just the row counts, to four bytes each, so the total grows from 11 to
        // 15; the packets are the same.
        EXPECT_EQ(m.psd->WriteChannel<SaveArray8>(channel, PSDCompressionPackBits), 2u + 8u + 3u + 2u);
        EXPECT_EQ(m.data, Hex("0001 00000003 00000002 010102 ff03"));
    }
    {
        Memory m;
        EXPECT_EQ(m.psd->WriteChannel<SaveArray8Inv>(channel, PSDCompressionRaw), 6u);
        // The samples 1, 2, 3, 3 are stored as 255 minus their value.
        EXPECT_EQ(m.data, Hex("0000 fefd fcfc"));
    }
    {
        DataChannel empty(SizeT<int>(3, 0), ChannelTypeUInt8);
        Memory m;
        // A channel without rows has no row table either, so the compression code is all that is
        // written.
        EXPECT_EQ(m.psd->WriteChannel<SaveArray8>(empty, PSDCompressionPackBits), 2u);
        EXPECT_EQ(m.data, Hex("0001"));
    }
    {
        DataChannel floats(SizeT<int>(3, 1), ChannelTypeFloat);
        const float values[] = {-1.0f, 0.5f, 2.0f};
        setData(floats, floats.bounds(), values, 12);
        Memory m;
        // Two bytes of code and three floats of four bytes. Values outside 0 to 1 are limited on
        // writing as they are on reading.
        EXPECT_EQ(m.psd->WriteChannel<SaveArrayFloat>(floats, PSDCompressionRaw), 14u);
        EXPECT_EQ(m.data, Bytes().U16(0).Raw(Floats({0.0f, 0.5f, 1.0f})).data);
    }
}

TEST(PsdChannelWriting, MergedCmykInvertsInksAndKeepsAlpha)
{
    PixelPlane plane(ChannelSet::standardChannels(ColorSpaceCMYK, true), ChannelTypeUInt8, SizeT<int>(1, 1));
    // An opaque alpha, so that no white matte changes the inks.
    const quint8 pixel[] = {0, 16, 32, 255, 255};
    setData(*plane.channelWriteOnly(ChannelCyan), RectT<int>(0, 0, 1, 1), &pixel[0], 1);
    setData(*plane.channelWriteOnly(ChannelMagenta), RectT<int>(0, 0, 1, 1), &pixel[1], 1);
    setData(*plane.channelWriteOnly(ChannelYellow), RectT<int>(0, 0, 1, 1), &pixel[2], 1);
    setData(*plane.channelWriteOnly(ChannelBlack), RectT<int>(0, 0, 1, 1), &pixel[3], 1);
    setData(*plane.channelWriteOnly(ChannelAlpha), RectT<int>(0, 0, 1, 1), &pixel[4], 1);
    {
        Memory m;
        m.psd->WriteImage<SaveArray8Inv>(plane, true, PSDCompressionRaw, nullptr);
        // Inks 0, 16, 32 and 255 become ff, ef, df and 00, while alpha 255 is written as ff
        // without inversion.
        EXPECT_EQ(m.data, Hex("0000 ff efdf00 ff"));
    }
    {
        // Without the alpha flag only the inks are written.
        Memory m;
        m.psd->WriteImage<SaveArray8Inv>(plane, false, PSDCompressionRaw, nullptr);
        EXPECT_EQ(m.data, Hex("0000 ff efdf00"));
    }
    {
        // A plane without alpha writes its colour whatever the flag says.
        PixelPlane gray(ChannelSet::standardChannels(ColorSpaceGray, false), ChannelTypeUInt8,
                        SizeT<int>(1, 1));
        Memory m;
        m.psd->WriteImage<SaveArray8>(gray, true, PSDCompressionPackBits, nullptr);
        // One row count of 2, then header 00 for a single literal and the sample 0 of the plane,
        // which was never filled.
        EXPECT_EQ(m.data, Hex("0001 0002 0000"));
    }
}

TEST(PsdChannelWriting, CancelledProgressStopsTheMergedImage)
{
    PixelPlane plane(ChannelSet::standardChannels(ColorSpaceGray, false), ChannelTypeUInt8, SizeT<int>(2, 2));
    ProgressData progress;
    // Set before the call, so the writer has to look at the flag itself and leave by an exception
    // instead of returning normally.
    progress.stop = true;
    Memory m;
    EXPECT_EQ(ErrorOf([&] { m.psd->WriteImage<SaveArray8>(plane, false, PSDCompressionRaw, &progress); }),
              "Canceled by user");
}

} // namespace

TEST(PsdSampleConverters, InvertedAndClampedConverters)
{
    const quint8 bits[] = {0x80, 0x00}; // one black pixel, then white
    EXPECT_EQ(LoadArray1pixelInv::Value(bits, 0), 0);
    EXPECT_EQ(LoadArray1pixelInv::Value(bits, 1), 255);
    // The index counts pixels, not bytes: pixel 9 is the second bit of the second byte.
    EXPECT_EQ(LoadArray1pixelInv::Value(bits, 9), 255);
    const quint8 bytes[] = {0, 200};
    EXPECT_EQ(LoadArray8Inv::Value(bytes, 0), 255);
    EXPECT_EQ(LoadArray8Inv::Value(bytes, 1), 55);
    const quint16 words[] = {0, 1000};
    // At 16 bits the inversion is from 65535, so 1000 gives 64535.
    EXPECT_EQ(LoadArray16Inv::Value(words, 1), 64535);
    const float floats[] = {-0.5f, 0.25f, 3.0f, std::nanf("")};
    // NaN loads as 0. It fails both comparisons of a plain range check, so this case needs care
    // when the converter is changed.
    const float loaded[] = {0.0f, 0.25f, 1.0f, 0.0f};
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ(LoadArrayFloat::Value(floats, k), loaded[k]) << k;
    quint8 out8[1];
    // Store takes the output array, the sample's index and the value; the inversion is done on the
    // way out, 255 - 10 = 245.
    SaveArray8Inv::Store(out8, 0, 10);
    EXPECT_EQ(out8[0], 245);
    quint16 out16[1];
    SaveArray16Inv::Store(out16, 0, 0);
    EXPECT_EQ(out16[0], 65535);
    float outF[3];
    // The float writer limits to the same range as the loader: -1 is stored as 0 and 2 as 1.
    SaveArrayFloat::Store(outF, 0, -1.0f);
    SaveArrayFloat::Store(outF, 1, 0.5f);
    SaveArrayFloat::Store(outF, 2, 2.0f);
    EXPECT_EQ(outF[0], 0.0f);
    EXPECT_EQ(outF[1], 0.5f);
    EXPECT_EQ(outF[2], 1.0f);
}
