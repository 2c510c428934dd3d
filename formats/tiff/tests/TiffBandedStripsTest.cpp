// Pages of strips taller than one band of tile rows load on several threads:
// every pass kind, strips that straddle the bands, rows too odd for the
// bands, the scaled form, a damaged strip and a stop request.
#include "formats/tiff/TiffSampleLayouts.h"
#include "formats/tiff/tests/TiffLayoutCheck.h"
#include "formats/tiff/tests/TiffTestSupport.h"

#include "pixels/core/ProgressData.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace Qorva;
using namespace Qorva::Document::FileFormat;
using namespace Qorva::Document::FileFormat::TiffTest;
using namespace Qorva::DataStorage;

namespace {

// Several bands of 64 rows, the last one short.
constexpr quint32 TallHeight = 300;

// Strips of 7 and 1 rows straddle or split the bands; LZW decodes a strip
// only whole.
const std::vector<QStringList>& BandVariants()
{
    static const std::vector<QStringList> variants = {{"-r", "7"}, {"-r", "1"}, {"-c", "lzw", "-r", "5"}};
    return variants;
}

TEST(BandedStrips, TallPagesLoadAsTheirSamplesSay)
{
    // Contiguous and separate planes (one pass and several), palette passes,
    // an alpha the page lacks, MinIsWhite, packed rows of an odd byte count
    // (width 1 at 12 bits, left to the one-thread walk) and float planes.
    const std::vector<PageKind> wide = {
        {"rgb+alpha", PHOTOMETRIC_RGB, 3, true, {67}},
        {"miniswhite", PHOTOMETRIC_MINISWHITE, 1, false, {3}},
        {"palette+alpha", PHOTOMETRIC_PALETTE, 1, true, {67}},
    };
    CheckLayouts<quint16, LoadArray16, LoadArray16Inv, LoadArray16Lab>(16, 0, wide, BandVariants(), {},
                                                                       TallHeight);
    CheckLayouts<quint16, LoadArray12pixel, LoadArray12pixelInv, LoadArray12pixel>(
        12, 0, {{"rgb", PHOTOMETRIC_RGB, 3, false, {1, 67}}}, BandVariants(), {}, TallHeight);
    CheckLayouts<float, LoadArrayFloat16, LoadArrayFloat16Inv, LoadArrayFloat16>(
        16, SAMPLEFORMAT_IEEEFP, wide, BandVariants(), {}, TallHeight);
    CheckLayouts<float, LoadArray32, LoadArray32Inv, LoadArray32>(
        32, 0, {{"rgb", PHOTOMETRIC_RGB, 3, false, {67}}}, BandVariants(), {}, TallHeight);
}

TEST(BandedStrips, ScaledLoadsTakeEveryStepthRowAndColumn)
{
    for (quint16 planar : {PLANARCONFIG_CONTIG, PLANARCONFIG_SEPARATE}) {
        const QByteArray bytes = GenerateTiff(TallRgb16(planar, COMPRESSION_LZW, TallHeight));
        PixelPlane full;
        ReadOne(bytes, full);
        const std::vector<quint16> all = Samples<quint16>(full);
        for (unsigned step : {2u, 3u}) {
            PixelPlane scaled;
            ReadOne(bytes, scaled, step);
            ASSERT_EQ(scaled.width(), int((45 + step - 1) / step));
            ASSERT_EQ(scaled.height(), int((TallHeight + step - 1) / step));
            std::vector<quint16> expected;
            for (int y = 0; y < scaled.height(); ++y)
                for (int x = 0; x < scaled.width(); ++x)
                    for (int c = 0; c < 4; ++c)
                        expected.push_back(all[(size_t(y) * step * 45 + size_t(x) * step) * 4 + c]);
            EXPECT_TRUE(SameValues(Samples<quint16>(scaled), expected))
                << "planar " << planar << ", step " << step;
        }
    }
}

TEST(BandedStrips, ADamagedStripEndsTheLoadWithReadError)
{
    for (quint16 planar : {PLANARCONFIG_CONTIG, PLANARCONFIG_SEPARATE}) {
        const QByteArray bytes = GenerateTiff(TallRgb16(planar, COMPRESSION_LZW, TallHeight));
        // The strips come first; the directory sits after them.
        quint32 ifd = 0;
        std::memcpy(&ifd, bytes.constData() + 4, 4);
        QByteArray damaged = bytes;
        for (quint32 i = 8 + (ifd - 8) / 2; i < 8 + (ifd - 8) / 2 + 256; ++i)
            damaged[int(i)] = char(0xFF);
        PixelPlane full, preview;
        EXPECT_EQ(ErrorOf([&] { ReadTwo(damaged, full, preview, 2); }), "Read error!") << planar;
    }
}

TEST(BandedStrips, AStopRequestCancelsTheBands)
{
    struct StopAfter : ProgressData
    {
        int steps = 0;
        void incStep() override
        {
            ProgressData::incStep();
            if (++steps == 70) stop = true;
        }
    } progress;
    PixelPlane full, preview;
    EXPECT_EQ(ErrorOf([&] {
                  ReadTwo(GenerateTiff(TallRgb16(PLANARCONFIG_CONTIG, COMPRESSION_NONE, TallHeight)), full,
                          preview, 2, &progress);
              }),
              "Canceled by user");
    EXPECT_EQ(full.height(), int(TallHeight));
}

} // namespace
