// The DNG tag set: which directory is the raw image, how each tag is read,
// normalised and defaulted, and which files are refused.
#include "formats/dng/tests/DngOpen.h"

#include "formats/stream/FileFormatError.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qorva::Document::FileFormat;
using namespace DngTestFiles;

namespace {

// The spec with a 4032 x 3024 raw size declared over the small data.
void declareLargeSize(DngSpec& spec)
{
    // Tags 256 and 257 are ImageWidth and ImageLength. The spec's own width and height stay small,
    // so no samples are written for the declared size.
    spec.rawExtra.push_back(Tag::Long(256, {4032}));
    spec.rawExtra.push_back(Tag::Long(257, {3024}));
}

// Returns the message of the error the metadata pass throws, or an empty string. The pass's bool
// result is dropped, so a file refused with false reads as empty here too.
QString loadError(const DngSpec& spec)
{
    // Opened outside the try block: an error thrown while the header is read leaves this helper
    // and fails the calling test.
    OpenedDng file(spec);
    try {
        file.ReadMetaData();
    } catch (const FileFormatError& e) {
        return e.Message();
    }
    return QString();
}

// The refusal of the check that the raw data can hold the declared samples,
// "" where it passes.
QString dataError(const DngSpec& spec)
{
    OpenedDng file(spec);
    try {
        // A pass that returns false gets a text of its own, so it cannot be mistaken for an
        // accepted file. The codec is set before the data check, the order the fuzz target uses as
        // well.
        if (!file.ReadMetaData()) return QString("no metadata");
        file->SetCodec();
        file->CheckDataPresent();
    } catch (const FileFormatError& e) {
        return e.Message();
    }
    return QString();
}

} // namespace

TEST(DngTagSet, EdgeCases)
{
    // Each case edits a default spec with make and inspects the structure read from it with check.
    // A refused file has no check, and accepted defaults to true so that only refusals spell it
    // out.
    struct Case
    {
        const char* name;
        std::function<void(DngSpec&)> make;
        std::function<void(DngFileStruct&)> check;
        bool accepted = true;
    };
    const std::vector<Case> cases = {
        {"raw image in IFD0, preview in a sub-IFD", [](DngSpec& s) { s.rawInIfd0 = true; },
         [](DngFileStruct& d) {
             EXPECT_EQ(d.sensorWidth, 8);
             EXPECT_EQ(d.activeHeight, 6);
             EXPECT_EQ(d.cfaPattern.left(4), QByteArray("\0\1\1\2", 4));
         }},
        {"a reduced IFD0 is never the raw image",
         [](DngSpec& s) {
             // Tag 254 is NewSubfileType, whose lowest bit marks a reduced image. With no other
             // candidate for the raw image the pass returns false; it does not throw.
             s.rawInIfd0 = true;
             s.rawExtra.push_back(Tag::Long(254, {1}));
         },
         nullptr, false},
        {"of two raw sub-IFDs the last",
         [](DngSpec& s) {
             // The widths tell the candidates apart: 99 is a full-size directory before the real
             // one and loses to it, while 77 comes last but is marked reduced and is passed over.
             // Only the real one has 8.
             s.subIfdsBefore.push_back(
                 {Tag::Long(254, {0}), Tag::Long(256, {99}), Tag::Long(257, {6}), Tag::Long(273, {8})});
             s.subIfdsAfter.push_back(
                 {Tag::Long(254, {1}), Tag::Long(256, {77}), Tag::Long(257, {6}), Tag::Long(273, {8})});
         },
         [](DngFileStruct& d) { EXPECT_EQ(d.sensorWidth, 8); }},
        {"ColorMatrix1 peaking at 1.005 is kept",
         [](DngSpec& s) { s.colorMatrix1 = {0, 1.005, 0, 0, 1, 0, 0, 0, 1}; },
         [](DngFileStruct& d) { EXPECT_NEAR(d.colorMatrix1.at(0, 1), 1.005, 1e-6); }},
        {"ColorMatrix1 peaking at 0.5 is doubled",
         [](DngSpec& s) { s.colorMatrix1 = {0, 0.5, 0, 0, 0.5, 0, 0, 0, 0.5}; },
         [](DngFileStruct& d) {
             // The matrix is divided by its peak, 0.5 / 0.5 = 1. The case before shows that a peak
             // as near to 1 as 1.005 is left alone.
             EXPECT_NEAR(d.colorMatrix1.at(0, 1), 1.0, 1e-6);
             EXPECT_NEAR(d.colorMatrix2.at(2, 2), 1.0, 1e-6);
         }},
        {"12 ColorMatrix1 values give four colours with rows 1 and 2 exchanged",
         [](DngSpec& s) {
             // Twelve values make four rows of three. Row 1 starts with 0.1 and row 2 with 0.4, so
             // after the exchange their ratio is 4, whatever factor the normalisation applies. The
             // neutral's entries 1 and 2 change places with them.
             s.colorMatrix1 = {0.9, 0, 0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0, 0, 0.8};
             s.asShotNeutral = {0.5, 1, 0.8, 0.6};
             s.cfa = QByteArray("\3\4\5\1", 4);
         },
         [](DngFileStruct& d) {
             ASSERT_EQ(d.colorMatrix1.rows, 4);
             EXPECT_EQ(d.colorCount, 4u);
             EXPECT_TRUE(d.fourColors);
             // Rows 1 and 2 exchanged before the normalisation.
             EXPECT_NEAR(d.colorMatrix1.at(1, 0) / d.colorMatrix1.at(2, 0), 4.0, 1e-9);
             EXPECT_EQ(d.asShotNeutral, (std::vector<double>{0.5, 0.8, 1, 0.6}));
             // Cyan, magenta, yellow, green mapped to the four-colour planes.
             EXPECT_EQ(d.cfaPattern.left(4), QByteArray("\1\2\3\0", 4));
         }},
        {"no neutral and no white point", [](DngSpec& s) { s.asShotNeutral.clear(); },
         [](DngFileStruct& d) {
             // This flag is what lets FindWhiteLevel later estimate the neutral from the
             // histograms instead of leaving asShotNeutral as it is.
             EXPECT_TRUE(d.noAsShotWhite);
             EXPECT_DOUBLE_EQ(d.whiteXY.first, 0.3324);
         }},
        {"BitsPerSample 20 gives 16 and 65535",
         [](DngSpec& s) { s.rawExtra.push_back(Tag::Short(258, {20})); },
         [](DngFileStruct& d) {
             // The depth is capped at 16 bits, and the white level follows the capped value: 2^16
             // - 1 = 65535.
             EXPECT_EQ(d.bitsPerSample, 16u);
             EXPECT_EQ(d.whiteLevel, 65535);
         }},
        {"BitsPerSample 12 gives white 4095", [](DngSpec& s) { s.bits = 12; },
         [](DngFileStruct& d) {
             EXPECT_EQ(d.whiteLevel, 4095);
             // One entry for each 12-bit code, 0 to 4095, entry i holding i / 4095, so the last is
             // exactly 1.
             ASSERT_EQ(d.linearizationTable.size(), 4096u);
             EXPECT_FLOAT_EQ(d.linearizationTable[4095], 1.0f);
         }},
        {"8-bit data without a table: 256 entries, white 65535", [](DngSpec& s) { s.bits = 8; },
         [](DngFileStruct& d) {
             // The table takes code 255 to 1.0, and quantising turns 1.0 into the white level;
             // that is why the level is 65535 and not 255.
             EXPECT_EQ(d.linearizationTable.size(), 256u);
             EXPECT_FLOAT_EQ(d.linearizationTable[255], 1.0f);
             EXPECT_EQ(d.whiteLevel, 65535);
         }},
        {"LinearizationTable (0, 100, 200) with WhiteLevel 1000",
         [](DngSpec& s) {
             s.whiteLevel = 1000;
             s.rawExtra.push_back(Tag::Short(50712, {0, 100, 200}));
         },
         [](DngFileStruct& d) {
             // One entry for each level from 0 to the white level. Stored values are divided by
             // it, 100 / 1000 = 0.1, and the last stored value, 0.2, fills the rest up to entry
             // 1000.
             ASSERT_EQ(d.linearizationTable.size(), 1001u);
             EXPECT_FLOAT_EQ(d.linearizationTable[1], 0.1f);
             EXPECT_FLOAT_EQ(d.linearizationTable[2], 0.2f);
             EXPECT_FLOAT_EQ(d.linearizationTable[1000], 0.2f);
         }},
        {"ActiveArea (10, 20, 3010, 4020) on 4032 x 3024",
         [](DngSpec& s) {
             declareLargeSize(s);
             // ActiveArea is given as top, left, bottom, right in sensor coordinates, while the
             // crop fields are margins: 3024 - 3010 = 14 below and 4032 - 4020 = 12 on the right.
             // The active size is 4020 - 20 by 3010 - 10.
             s.rawExtra.push_back(Tag::Long(50829, {10, 20, 3010, 4020}));
         },
         [](DngFileStruct& d) {
             EXPECT_EQ(d.cropTop, 10);
             EXPECT_EQ(d.cropLeft, 20);
             EXPECT_EQ(d.cropBottom, 14);
             EXPECT_EQ(d.cropRight, 12);
             EXPECT_EQ(d.activeWidth, 4000);
             EXPECT_EQ(d.activeHeight, 3000);
         }},
        {"ActiveArea bottom beyond the height",
         [](DngSpec& s) {
             // A bottom of 60 is limited to the height of 6, leaving no lower margin and 6 - 1 = 5
             // active rows.
             s.rawExtra.push_back(Tag::Long(50829, {1, 2, 60, 8}));
         },
         [](DngFileStruct& d) {
             EXPECT_EQ(d.cropBottom, 0);
             EXPECT_EQ(d.activeHeight, 5);
         }},
        {"the PENTAX K-7 margins keep the left one",
         [](DngSpec& s) {
             declareLargeSize(s);
             s.rawExtra.push_back(Tag::Long(50829, {10, 20, 3010, 4020}));
             // The active area is the one that gave margins 10, 20, 14 and 12 above; with this
             // model name only the left margin of 20 survives.
             s.ifd0Extra.push_back(Tag::Ascii(272, "PENTAX K-7"));
         },
         [](DngFileStruct& d) {
             EXPECT_EQ(d.cropTop, 2);
             EXPECT_EQ(d.cropLeft, 20);
             EXPECT_EQ(d.cropRight, 52);
             EXPECT_EQ(d.cropBottom, 12);
         }},
        {"two samples per pixel with CFALayout 1 are widened",
         [](DngSpec& s) {
             s.spp = 2;
             s.cfaLayout = 1;
             s.tileWidth = 4;
             s.tileLength = 6;
             // The two samples of a pixel become two columns, so every horizontal measure doubles:
             // width 8 to 16, tile width 4 to 8, and the left and right margins from 1 to 2. Each
             // column delta is repeated, (1, 2) to (1, 1, 2, 2). The scales 1/√2 and √2 make up
             // for the doubled width and keep the area.
             s.rawExtra.push_back(Tag::Long(50829, {0, 1, 6, 7}));
             s.rawExtra.push_back(Tag::Short(50713, {1, 1}));
             s.rawExtra.push_back(Tag::SRational(50715, {1, 2}));
         },
         [](DngFileStruct& d) {
             EXPECT_EQ(d.sensorWidth, 16);
             EXPECT_EQ(d.cropLeft, 2);
             EXPECT_EQ(d.cropRight, 2);
             EXPECT_EQ(d.tileWidth, 8u);
             EXPECT_EQ(d.samplesPerPixel, 1);
             EXPECT_TRUE(d.exrLayout);
             EXPECT_TRUE(d.blackRepeatSingle);
             EXPECT_EQ(d.rowsPerSegment, 1);
             EXPECT_FLOAT_EQ(d.defaultScaleH, 0.70710677f);
             EXPECT_FLOAT_EQ(d.defaultScaleV, 1.4142135f);
             EXPECT_EQ(d.blackLevelDeltaH.values(), (std::vector<short>{1, 1, 2, 2}));
         }},
        {"BlackLevelDeltaH -2.5 and 2.5 round away from zero",
         [](DngSpec& s) {
             s.rawExtra.push_back(Tag::SRational(50715, {-2.5, 2.5}));
         },
         [](DngFileStruct& d) {
             EXPECT_EQ(d.blackLevelDeltaH.values(), (std::vector<short>{-3, 3}));
             // An index past the two stored deltas reads as 0, so a list shorter than the row is
             // harmless.
             EXPECT_EQ(d.blackLevelDeltaH[7], 0);
         }},
        {"a 36-byte CFA pattern is kept whole",
         [](DngSpec& s) {
             s.cfaRows = s.cfaCols = 6;
             s.cfa = QByteArray(36, '\1');
             // The last byte differs from the others, so a pattern cut to 16 bytes or filled by
             // repetition would show.
             s.cfa[35] = '\2';
         },
         [](DngFileStruct& d) {
             EXPECT_TRUE(d.cfa6x6);
             ASSERT_EQ(d.cfaPattern.size(), 36);
             EXPECT_EQ(d.cfaPattern.at(35), 2);
         }},
        {"a pattern that does not divide 16 ends with zeros",
         [](DngSpec& s) { s.cfa = QByteArray("\1\2\1", 3); },
         [](DngFileStruct& d) {
             // Three bytes fit five times into 16, filling 0 to 14; entry 14 is the pattern's
             // third byte, and the one left over stays 0.
             ASSERT_EQ(d.cfaPattern.size(), 16);
             EXPECT_EQ(d.cfaPattern.at(14), 1);
             EXPECT_EQ(d.cfaPattern.at(15), 0);
         }},
        {"a missing Compression tag means uncompressed, tiles read one a call",
         [](DngSpec& s) {
             s.tileWidth = 4;
             s.tileLength = 4;
             // RowsPerStrip describes strips, so the 2 given here must not affect a tiled image:
             // both row counts are expected to be 1.
             s.rawExtra.push_back(Tag::Short(278, {2}));
         },
         [](DngFileStruct& d) {
             EXPECT_EQ(d.compression, 1);
             EXPECT_EQ(d.rowsPerSegment, 1);
             EXPECT_EQ(d.rowsInSegment, 1);
         }},
        {"illuminants: one given serves both",
         [](DngSpec& s) { s.ifd0Extra.push_back(Tag::Short(50778, {17})); },
         [](DngFileStruct& d) {
             EXPECT_EQ(d.calibrationTemperature1, 2850);
             EXPECT_EQ(d.calibrationTemperature2, 2850);
         }},
        {"a hue/saturation map whose data is too short is left empty",
         [](DngSpec& s) {
             // The divisions multiply to 10^18 entries, more than 32 bits hold, against three
             // stored numbers. The map is dropped and the file still opens.
             s.ifd0Extra.push_back(Tag::Long(50937, {1000000, 1000000, 1000000}));
             s.ifd0Extra.push_back(Tag::Double(50938, {0, 1, 1}));
         },
         [](DngFileStruct& d) { EXPECT_TRUE(d.hueSatMap1.empty()); }},
        {"no ColorMatrix1", [](DngSpec& s) { s.colorMatrix1.clear(); }, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DngSpec spec;
        c.make(spec);
        OpenedDng file(spec);
        // A fatal failure here ends the whole test, so the cases after it do not run; check must
        // not look at a structure whose pass went the wrong way.
        ASSERT_EQ(file.ReadMetaData(), c.accepted);
        if (c.check) c.check(*file.dng);
    }
}

TEST(DngTagSet, ShortHueSatMapTakesItsNeighbours)
{
    // 2 hues x 2 saturations, short form: only the saturation-1 entries stored.
    DngSpec spec;
    spec.ifd0Extra.push_back(Tag::Long(50937, {2, 2, 1}));
    // The full form would take 2 x 2 x 3 = 12 numbers; the six given are one triple of hue shift,
    // saturation scale and value scale for each hue.
    spec.ifd0Extra.push_back(Tag::Double(50938, {10, 0.5, 0.8, 20, 0.7, 0.9}));
    OpenedDng file(spec);
    ASSERT_TRUE(file.ReadMetaData());
    const auto& map = file->hueSatMap1;
    ASSERT_EQ(map.size(), 4u);
    // Saturation 0 of the short form takes its saturation-1 neighbour's hue
    // shift and saturation scale, with a value scale of 1.
    EXPECT_FLOAT_EQ(map[0].hueShift, 10.0f);
    EXPECT_FLOAT_EQ(map[0].satScale, 0.5f);
    EXPECT_FLOAT_EQ(map[0].valScale, 1.0f);
    // Saturation runs fastest: entries 0 and 1 belong to the first hue, 2 and 3 to the second.
    // Entries 1 and 3 are therefore the stored triples.
    EXPECT_FLOAT_EQ(map[1].hueShift, 10.0f);
    EXPECT_FLOAT_EQ(map[1].valScale, 0.8f);
    EXPECT_FLOAT_EQ(map[3].satScale, 0.7f);
}

TEST(DngTagSet, RefusedCompressions)
{
    const std::vector<std::pair<int, QString>> cases = {
        {5, "LZW"}, {6, "OldJPEG"}, {8, "Deflate"}, {32946, "OldDeflate"}};
    for (const auto& [code, name] : cases) {
        DngSpec spec;
        spec.compression = code;
        EXPECT_EQ(loadError(spec), "Unsupported compression: " + name);
    }
    // Lossy JPEG, code 34892, raises no error in the metadata pass, unlike the codes above.
    DngSpec lossy;
    lossy.compression = 34892;
    EXPECT_EQ(loadError(lossy), QString());
}

TEST(DngTagSet, CraftedSizesAreRefused)
{
    // The two texts separate a size beyond the limits from data that contradicts itself, so each
    // case also fixes which of the two is reported.
    const QString damaged = "Damaged file!", tooLarge = "The picture is too large to open!";
    const std::vector<std::pair<std::function<void(DngSpec&)>, QString>> cases = {
        {[](DngSpec& s) { s.rawExtra.push_back(Tag::Long(256, {100000})); }, tooLarge},
        {[](DngSpec& s) {
             // More pixels than the raw bounds take, each side allowed.
             s.rawExtra.push_back(Tag::Long(256, {65535}));
             // 65535 x 4097 = 268,496,895 pixels, just past 2^28, so the pixel count has to be
             // checked apart from the sides.
             s.rawExtra.push_back(Tag::Long(257, {4097}));
         },
         tooLarge},
        {[](DngSpec& s) {
             s.tileWidth = s.tileLength = 4;
             s.rawExtra.push_back(Tag::Long(322, {65536}));
         },
         tooLarge},
        {[](DngSpec& s) {
             // 8192 x 8192 x 2 samples: above the tile limit, each side allowed.
             s.tileWidth = s.tileLength = 4;
             // Two samples a pixel double the tile to 2^27 samples; the limit counts samples, not
             // pixels.
             s.spp = 2;
             s.cfaLayout = 2;
             s.rawExtra.push_back(Tag::Long(322, {8192}));
             s.rawExtra.push_back(Tag::Long(323, {8192}));
         },
         tooLarge},
        {[](DngSpec& s) { s.rawExtra.push_back(Tag::Short(277, {60})); }, damaged},
        {[](DngSpec& s) { s.ifd0Extra.push_back(Tag::Rational(50727, std::vector<double>(100000, 1.0))); },
         damaged},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        DngSpec spec;
        cases[i].first(spec);
        EXPECT_EQ(loadError(spec), cases[i].second);
    }
}

// A valid DNG one pixel wider than the raw bounds take, as stored or as its
// default scale stretches it, is too large to open, not damaged; one at the
// bound reads.
TEST(DngTagSet, AFrameJustPastTheLongestSideIsTooLargeToOpen)
{
    // The bound is 65535 for both forms: 32767 stretched by 2 is 65534 and opens, 32768 stretched
    // by 2 is 65536 and does not.
    const struct
    {
        int width;
        double scale;
        bool opens;
    } cases[] = {{65535, 1, true}, {65536, 1, false}, {32767, 2, true}, {32768, 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " stretched " << c.scale);
        DngSpec spec;
        spec.width = c.width;
        // Two rows keep the pixel count tiny, so only the check of the longest side can refuse
        // these files.
        spec.height = 2;
        if (c.scale != 1) spec.rawExtra.push_back(Tag::Rational(50718, {c.scale, 1}));
        EXPECT_EQ(loadError(spec), c.opens ? QString() : QString("The picture is too large to open!"));
    }
}

// The default scale stretches the developed plane after every size check
// saw the active area: the stretched size is checked too.
TEST(DngTagSet, DefaultScaleIsCheckedAsTheActiveSizeIs)
{
    // The area may grow up to four times, which 2 x 2 just reaches. At 500 x 500 the 8 x 6 image
    // would be 4000 x 3000, within every size limit, so only the growth check stops it. A width
    // scale of 0.01 leaves 8 x 0.01 = 0.08 of a pixel.
    const struct
    {
        double h, v;
        bool accepted;
    } cases[] = {
        {1, 2, true},       // non-square pixels
        {0.5, 0.5, true},   // shrunk
        {2, 2, true},       // the most growth allowed
        {500, 500, false},  // 8 x 6 made 4000 x 3000
        {4, 2, false},      // eight times the area
        {100000, 1, false}, // far past the growth allowed
        {0.01, 1, false},   // no pixel left
        {-1, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.h << " x " << c.v);
        DngSpec spec;
        spec.rawExtra.push_back(Tag::Rational(50718, {c.h < 0 ? 0 : c.h, c.v}));
        // A Rational is unsigned and cannot carry -1, so the tag just added with 0 is replaced by
        // a signed one.
        if (c.h < 0) spec.rawExtra.back() = Tag::SRational(50718, {c.h, c.v});
        EXPECT_EQ(loadError(spec), c.accepted ? QString() : QString("Damaged file!"));
    }
}

// What the strips can decode to is weighed by their own bytes and the
// densest form of their coding, not by the bytes of the whole file.
TEST(DngTagSet, DeclaredSamplesAreWeighedAgainstTheStripsBytes)
{
    // 100 KB of another tag make the file large, the strip stays small.
    const Tag padding = Tag::Bytes(50740, QByteArray(100000, '\x11'));
    // At 16 bits the 64 x 64 image needs 8192 bytes: the strip has 96, but the padded file has
    // over 100,000, so a check against the file's size would let it through. PackBits yields at
    // most 128 bytes from 2, about 6400 from this strip, far below the 524,288 of 512 x 512.
    const struct
    {
        const char* name;
        int compression, width, height;
        bool accepted;
    } cases[] = {
        {"uncompressed as written", 1, 8, 6, true},
        {"PackBits as written", 32773, 8, 6, true},
        {"lossless JPEG as written", 7, 8, 6, true},
        {"uncompressed declaring a larger sensor", 1, 64, 64, false},
        // The written strip codes 96 bytes in about 100: no run of PackBits
        // makes 512 x 512 samples of it.
        {"PackBits declaring 512 x 512", 32773, 512, 512, false},
        {"lossless JPEG declaring 512 x 512", 7, 512, 512, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DngSpec spec;
        spec.compression = c.compression;
        spec.ifd0Extra.push_back(padding);
        // The default spec is 8 wide, so the cases marked as written get no overriding size tags.
        if (c.width != 8) {
            spec.rawExtra.push_back(Tag::Long(256, {double(c.width)}));
            spec.rawExtra.push_back(Tag::Long(257, {double(c.height)}));
        }
        EXPECT_EQ(dataError(spec), c.accepted ? QString() : QString("Damaged file!"));
    }
}

// Tiles that all name one stored tile each decode it again: each is weighed
// by what that tile's own bytes hold, up to a tile's samples, so a 64 x 64
// raw image whose 16 tiles name one passes in every coding, alone in its
// file, and reads every tile as that one; the tile cut to 8 bytes holds too
// little for the 16.
TEST(DngTagSet, TilesNamingOneStoredTileEachHoldWhatItDecodesTo)
{
    for (const int compression : {1, 32773, 7}) {
        SCOPED_TRACE(compression);
        DngSpec spec;
        spec.width = spec.height = 64;
        spec.tileWidth = spec.tileLength = 16;
        spec.compression = compression;
        spec.oneSegmentForAll = true;
        EXPECT_EQ(dataError(spec), QString());
        // Read whole, every tile holds the first one's samples.
        OpenedDng file(spec);
        // The read takes a freshly opened file, as dataError works on one of its own.
        ASSERT_TRUE(file.ReadMetaData());
        Qorva::DataStorage::PixelPlane plane;
        ASSERT_NO_THROW({
            file->SetCodec();
            ReadChosenImage(*file.dng, plane);
        });
        // The loops below index a 64 x 64 plane, so a narrower one has to stop the test first.
        ASSERT_EQ(plane.width(), 64);
        const std::vector<uint16_t> samples = ColourSamples(plane);
        const size_t channels = samples.size() / (64 * 64);
        // Each sample is compared with the one at the same place in the first tile, (x % 16, y %
        // 16). Differences are counted and reported once, not for each sample.
        int differ = 0;
        for (size_t y = 0; y < 64; ++y)
            for (size_t x = 16; x < 64; ++x)
                for (size_t c = 0; c < channels; ++c)
                    differ += samples[(y * 64 + x) * channels + c] !=
                              samples[((y % 16) * 64 + x % 16) * channels + c];
        EXPECT_EQ(differ, 0);
    }
    DngSpec cut;
    cut.width = cut.height = 64;
    cut.tileWidth = cut.tileLength = 16;
    // An uncompressed 16 x 16 tile at 16 bits takes 512 bytes. Sixteen tiles of 8 bytes hold 128
    // of the 8192 needed.
    cut.segments = {QByteArray(8, '\x20')};
    cut.oneSegmentForAll = true;
    EXPECT_EQ(dataError(cut), QString("Damaged file!"));
}

TEST(DngTagSet, IlluminantTemperatures)
{
    // A code without a known temperature gives 0, not an error; the mixing of the hue/saturation
    // maps then relies on the first map alone.
    const std::vector<std::pair<uint32_t, double>> cases = {{1, 5500},  {2, 4200},  {17, 2850}, {21, 6500},
                                                            {22, 7500}, {12, 6400}, {23, 5000}, {15, 3450},
                                                            {24, 3200}, {0, 0},     {7, 0},     {255, 0}};
    for (const auto& [code, kelvin] : cases)
        EXPECT_EQ(DngFileStruct::IlluminantToTemperature(code), kelvin) << code;
}

TEST(DngTagSet, BadByteOrderIsRefused)
{
    // The length is passed because the bytes contain zeros. A TIFF header starts with II or MM, so
    // XX names no byte order.
    QByteArray bytes("XX*\0\0\0\0\0", 8);
    // The constructor itself throws, before any metadata pass. The braces matter: with parentheses
    // the statement would declare a variable named bytes.
    EXPECT_THROW(OpenedDng{bytes}, FileFormatError);
}
