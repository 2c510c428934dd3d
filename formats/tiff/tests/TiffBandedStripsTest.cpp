// Pages of strips taller than one band of tile rows load on several threads:
// every pass kind, strips that straddle the bands, rows too odd for the
// bands, the scaled form, a damaged strip and a stop request, both of which
// keep the preview rows of the rows loaded.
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

// Every row of a page of TallRgb16 that the plane kept (its alpha, which
// the page lacks, filled) is in the preview too, also when the load failed
// or stopped; and some row was kept.
void ExpectPreviewHoldsKeptRows(const PixelPlane& full, const PixelPlane& preview)
{
    const std::vector<quint16> all = Samples<quint16>(full), small = Samples<quint16>(preview);
    const size_t width = size_t(preview.width());
    size_t factor = 1;
    while ((45 + factor - 1) / factor > width)
        ++factor;
    ASSERT_EQ(size_t(preview.height()), (TallHeight + factor - 1) / factor);
    int kept = 0;
    for (size_t py = 0; py < size_t(preview.height()); ++py) {
        const size_t y = py * factor;
        if (all[y * 45 * 4 + 3] != 0xFFFF) continue;
        ++kept;
        for (size_t px = 0; px < width; ++px)
            for (size_t c = 0; c < 3; ++c)
                ASSERT_EQ(small[(py * width + px) * 4 + c], all[(y * 45 + px * factor) * 4 + c])
                    << "row " << py;
    }
    EXPECT_GT(kept, 0);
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
        ExpectPreviewHoldsKeptRows(full, preview);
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
    ExpectPreviewHoldsKeptRows(full, preview);
}

} // namespace
