// Which tables a transform takes for each intent, the tables it computes for
// itself (prelinearisation curves, soft-proof and gamut tables), rendering
// intents from profile headers, and built-in profiles written to bytes.
#include "color/xform/BlackPoint.h"
#include "color/xform/cGammaTable.h"
#include "color/xform/cLUT.h"
#include "color/xform/cProfile.h"
#include "color/xform/cXForm.h"
#include "pixels/testsupport/MessageCapture.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCryptographicHash>

#include <array>
#include <cmath>

using namespace Qorva::CMM;
using Qorva::TestSupport::MessageCapture;

namespace {

constexpr std::uint32_t kLab16 = 0x4001A;
constexpr std::uint32_t kRGB16 = 0x6001A;
constexpr icTagSignature kA2B0 = Sig('A', '2', 'B', '0'), kA2B1 = Sig('A', '2', 'B', '1'),
                         kB2A0 = Sig('B', '2', 'A', '0'), kB2A1 = Sig('B', '2', 'A', '1');

// The test profiles use D50 as their white, so d50 is filled from the XYZ constants first; Set
// turns them into the xyY form that CreateLab takes.
cProfile::ptr_t Lab()
{
    sCIExyY d50;
    d50.Set(sCIEXYZ{kD50X, kD50Y, kD50Z});
    return cProfile::CreateLab(&d50);
}

// An empty RGB profile of the class with Lab as its connection space.
cProfile::ptr_t RGBOverLab(icProfileClassSignature deviceClass)
{
    // Only the three header fields are filled here. Each test adds the tables it needs, so a
    // lookup can find nothing but what that test put in.
    cProfile::ptr_t p(new cProfile);
    p->SetDeviceClass(deviceClass);
    p->SetColorSpace(Sig('R', 'G', 'B', ' '));
    p->SetPCS(Sig('L', 'a', 'b', ' '));
    return p;
}

// A two-point grid whose every node holds `node`.
cLUT Constant(int inputs, std::array<std::uint16_t, 3> node)
{
    cLUT lut(2, inputs, 3, false);
    // Grid values are interleaved by output channel, so index i belongs to channel i % 3: values
    // 0, 3, 6 and so on take node[0]. With equal nodes, interpolation returns `node` for whatever
    // input, and the output alone tells which table was used.
    for (std::size_t i = 0; i < lut.gridValues.size(); ++i)
        lut.gridValues[i] = node[i % 3];
    return lut;
}

std::array<std::uint16_t, 3> Eval3(const cXForm& x, std::array<std::uint16_t, 3> in)
{
    // Only the first three words are filled; the zeroed rest gives Eval defined values and leaves
    // room for formats with more than three channels.
    std::uint16_t a[32] = {}, b[32] = {};
    std::copy(in.begin(), in.end(), a);
    x.Eval(a, b);
    return {b[0], b[1], b[2]};
}

// ICC files store numbers big-endian. Each byte goes through uint8_t first because char may be
// signed, and a byte such as 0xFF would otherwise spread its sign over the higher bits. The caller
// must make sure that at + 3 is inside the array.
std::uint32_t BE32(const QByteArray& b, int at)
{
    return (std::uint32_t(std::uint8_t(b[at])) << 24) | (std::uint32_t(std::uint8_t(b[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(b[at + 2])) << 8) | std::uint32_t(std::uint8_t(b[at + 3]));
}

// A failed save comes back as an empty array, so callers assert that the result is not empty
// before they read header offsets from it.
QByteArray SaveBytes(const cProfile& p)
{
    QBuffer buffer;
    return p.Save(buffer) ? buffer.data() : QByteArray();
}

// Type signature of the element that the tag table points to for `sig`, or 0.
std::uint32_t ElementType(const QByteArray& b, icTagSignature sig)
{
    // The tag count follows the 128-byte header, and after it come 12-byte entries of signature,
    // offset and size. Entry 2, for example, starts at 132 + 24 = 156 and has its offset at 160.
    // That offset counts from the start of the file, and the first four bytes found there are the
    // element's type.
    const std::uint32_t count = BE32(b, 128);
    for (std::uint32_t i = 0; i < count; ++i) {
        const int at = 132 + int(i) * 12;
        if (BE32(b, at) == sig) return BE32(b, int(BE32(b, at + 4)));
    }
    return 0;
}

// Turns Lab words back into a colour, the reverse of ToFixed, so that tests can measure table
// output as a Delta E. It reads three words.
sCIELab LabOf(const std::uint16_t* w)
{
    sCIELab l;
    l.SetFromFixed(w);
    return l;
}

} // namespace

// Input tables: 'A2B0' gives L 0x4000, 'A2B1' L 0x8000, there is no 'A2B2';
// the matrix-shaper tags of sRGB map white to L 100.
TEST(IntentFallback, DeviceToPCSTablesByIntent)
{
    const cProfile::ptr_t lab = Lab();
    const cProfile::ptr_t srgb = cProfile::Create_sRGB();
    struct Case
    {
        bool withA2B0;
        icRenderingIntent intent;
        std::uint16_t L;
    };
    const Case cases[] = {
        {true, 0, 0x4000},
        {true, 1, 0x8000},
        {true, 2, 0x4000},
        {true, 3, 0x8000},
        // Without 'A2B0' intents 0 and 2 fall back to the matrix-shaper (white: L 100).
        {false, 0, 0xFF00},
        {false, 1, 0x8000},
        {false, 2, 0xFF00},
        {false, 3, 0x8000},
    };
    for (const Case& c : cases) {
        // Copying sRGB brings along the matrix-shaper tags that the fallback cases need, and a new
        // copy for each case keeps a table set in one case out of the next.
        cProfile::ptr_t p(new cProfile(*srgb));
        p->SetDeviceClass(Sig('s', 'c', 'n', 'r'));
        // The nodes set below are Lab words, so the connection space must be Lab for them to be
        // read as such.
        p->SetPCS(Sig('L', 'a', 'b', ' '));
        if (c.withA2B0) p->SetTag(kA2B0, Constant(3, {0x4000, 0x8000, 0x8000}));
        p->SetTag(kA2B1, Constant(3, {0x8000, 0x8000, 0x8000}));
        const cXForm x(p.get(), kRGB16, lab.get(), kLab16, c.intent, XForm_NoPrecalculation, nullptr, 3);
        ASSERT_TRUE(x.IsValid()) << c.intent;
        // White is the input that makes the fallback visible: the constant tables ignore the
        // input, while the matrix-shaper turns white into 0xFF00, which neither table holds.
        EXPECT_NEAR(Eval3(x, {0xFFFF, 0xFFFF, 0xFFFF})[0], c.L, 2)
            << "A2B0 " << c.withA2B0 << " intent " << c.intent;
    }
}

// "Four lut16 tags that name one 210-point grid", here 17 points: the
// transforms made of the profile, one for each pixel format and direction
// as the display makes them, and their copies hold the profile's grid, not
// a copy of it each, and still convert as the tables say.
TEST(TransformTables, TransformsHoldTheProfileGrids)
{
    const cProfile::ptr_t lab = Lab();
    const cProfile::ptr_t p = RGBOverLab(Sig('s', 'c', 'n', 'r'));
    cLUT table(17, 3, 3, false);
    // The nodes hold 0x4000, 0x6000 and 0x8000 for the three outputs, the values expected from
    // Eval below.
    for (std::size_t i = 0; i < table.gridValues.size(); ++i)
        table.gridValues[i] = std::uint16_t(0x4000 + (i % 3) * 0x2000);
    for (icTagSignature sig : {kA2B0, kA2B1, kB2A0, kB2A1})
        p->SetTag(sig, table);
    // The addresses of the grid storage are compared, not the contents, since a separate copy with
    // equal values would pass a comparison of contents. They are read after the last SetTag, when
    // the profile no longer changes.
    const std::uint16_t* toPCS = p->Tag<cLUT>(kA2B0)->gridValues.data();
    const std::uint16_t* fromPCS = p->Tag<cLUT>(kB2A0)->gridValues.data();
    for (const std::uint32_t code : {kRGB16, std::uint32_t(0x60019)}) {
        for (const eXForm_Flags flags : {eXForm_Flags(XForm_NoPrecalculation), eXForm_Flags()}) {
            // The profile is the source here, so its 'A2B0' grid appears as inputLut; in the
            // opposite transform below it is the destination and its 'B2A0' grid appears as
            // outputLut.
            const cXForm in(p.get(), code, lab.get(), kLab16, 0, flags, nullptr, 3);
            const cXForm out(lab.get(), kLab16, p.get(), code, 0, flags, nullptr, 3);
            ASSERT_TRUE(in.IsValid() && out.IsValid()) << std::hex << code;
            EXPECT_EQ(in.inputLut.gridValues.data(), toPCS) << std::hex << code;
            EXPECT_EQ(out.outputLut.gridValues.data(), fromPCS) << std::hex << code;
            const cXForm copy(in);
            EXPECT_EQ(copy.inputLut.gridValues.data(), toPCS);
            // Converted values are checked only for the transforms that run the profile's tables
            // directly; the sharing checks above cover both kinds.
            if (flags & XForm_NoPrecalculation) {
                const std::array<std::uint16_t, 3> pcs = Eval3(in, {0x1234, 0x8000, 0xFFFF});
                EXPECT_NEAR(pcs[0], 0x4000, 2);
                EXPECT_NEAR(pcs[1], 0x6000, 2);
                EXPECT_NEAR(pcs[2], 0x8000, 2);
            }
        }
    }
}

// Output tables: 'B2A0' gives 0x1000, 'B2A1' 0x2000, no 'B2A2'.
TEST(IntentFallback, PCSToDeviceTablesByIntent)
{
    const cProfile::ptr_t lab = Lab();
    const cProfile::ptr_t p = RGBOverLab(Sig('p', 'r', 't', 'r'));
    p->SetTag(kB2A0, Constant(3, {0x1000, 0x1000, 0x1000}));
    p->SetTag(kB2A1, Constant(3, {0x2000, 0x2000, 0x2000}));
    // Indexed by intent. Intent 2 has no table of its own and falls back to 'B2A0', while intent 3
    // shares 'B2A1' with intent 1.
    const std::uint16_t expected[4] = {0x1000, 0x2000, 0x1000, 0x2000};
    for (icRenderingIntent intent = 0; intent < 4; ++intent) {
        // The choice of table must not depend on whether the transform is precalculated. A
        // constant table leaves nothing to interpolate, so the result is compared exactly in both
        // modes.
        for (const eXForm_Flags flags : {eXForm_Flags(XForm_NoPrecalculation), eXForm_Flags()}) {
            const cXForm x(lab.get(), kLab16, p.get(), kRGB16, intent, flags, nullptr, 3);
            ASSERT_TRUE(x.IsValid()) << intent;
            EXPECT_EQ(Eval3(x, {0x8000, 0x8000, 0x8000})[1], expected[intent]) << "intent " << intent;
        }
    }
}

TEST(Prelinearization, LabInputGetsLabCurvesOthersNone)
{
    const cProfile::ptr_t lab = Lab();
    const cProfile::ptr_t srgb = cProfile::Create_sRGB(), cmyk = cProfile::Create_CMYK();
    // Lab to a device: the three Lab prelinearisation curves.
    const cXForm toPress(lab.get(), kLab16, cmyk.get(), 0x80022, 1, eXForm_Flags(), nullptr, 3);
    ASSERT_TRUE(toPress.IsValid());
    // This must hold before the curves are compared below, because the flag says whether
    // inputCurves are in use.
    ASSERT_TRUE(toPress.deviceLink.flags & LUT_HasInputCurves);
    // The reference curves are generated separately and compared entry by entry, so a change in
    // either the generator's use or the channel order shows up.
    cGammaTable expected[3];
    cGammaTable::CreateLabPrelinearization(expected);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(toPress.deviceLink.inputCurves[c].table, expected[c].table) << c;
    // The same transform as above with only the flag changed, which shows that the flag alone
    // removes the curves.
    const cXForm unlinearised(lab.get(), kLab16, cmyk.get(), 0x80022, 1, XForm_NoPrelinearization, nullptr,
                              3);
    EXPECT_FALSE(unlinearised.deviceLink.flags & LUT_HasInputCurves);
    // Straight measured curves (the same profile twice) and CMYK inputs get none.
    const cXForm same(srgb.get(), kRGB16, srgb.get(), kRGB16, 0, eXForm_Flags(), nullptr, 3);
    EXPECT_FALSE(same.deviceLink.flags & LUT_HasInputCurves);
    const cXForm press(cmyk.get(), 0x80022, srgb.get(), kRGB16, 1, eXForm_Flags(), nullptr, 3);
    EXPECT_FALSE(press.deviceLink.flags & LUT_HasInputCurves);
}

TEST(SoftProofTable, AbsoluteUsesRelativeAndInGamutColoursStay)
{
    const cProfile::ptr_t lab = Lab();
    const cProfile::ptr_t cmyk = cProfile::Create_CMYK();
    cLUT absolute, relative;
    absolute.ComputeSoftProof(cmyk.get(), 3, lab.get());
    // Intent 1 is relative and 3 absolute colorimetric. Identical grids show that the absolute
    // request was computed as the relative one, so either table could serve for the colour checks
    // below.
    relative.ComputeSoftProof(cmyk.get(), 1, lab.get());
    ASSERT_TRUE(absolute.IsSetUp());
    EXPECT_EQ(absolute.gridParams.gridPoints, 33);
    EXPECT_TRUE(absolute.flags & LUT_HasInputCurves);
    EXPECT_EQ(absolute.gridValues, relative.gridValues);

    std::uint16_t in[16], out[16];
    // A mid gray prints; a saturated violet does not.
    sCIELab{50.0f, 0.0f, 0.0f}.ToFixed(in);
    relative.Eval(in, out);
    // The table maps Lab to the Lab that the press would show. A printable colour therefore
    // returns almost unchanged, while one outside the gamut is moved far away.
    EXPECT_LT(LabOf(in).DeltaE(LabOf(out)), 3.0f);
    sCIELab{50.0f, 100.0f, -100.0f}.ToFixed(in);
    relative.Eval(in, out);
    EXPECT_GT(LabOf(in).DeltaE(LabOf(out)), 20.0f);

    // A proof profile without the tags to build its transforms gives no table.
    const cProfile::ptr_t bare = cProfile::CreateRGB(nullptr, nullptr, nullptr);
    // Starting from a table that is set up shows that a failed computation clears the old
    // contents; an empty cLUT would pass even if the call did nothing.
    cLUT none = relative;
    none.ComputeSoftProof(bare.get(), 1, lab.get());
    EXPECT_FALSE(none.IsSetUp());
    // The failed call above left the table empty, so it is filled again to make the gamut check
    // start from a valid one too.
    none = relative;
    none.ComputeGamutWithInput(nullptr, bare.get(), 1, lab.get());
    EXPECT_FALSE(none.IsSetUp());
}

TEST(GamutTable, ZeroInsideGrowsOutsideAndGridFollowsTheInput)
{
    const cProfile::ptr_t lab = Lab();
    const cProfile::ptr_t cmyk = cProfile::Create_CMYK(), srgb = cProfile::Create_sRGB();
    cLUT onLab;
    // With no input profile the grid is laid over Lab itself and has 53 points per axis; with the
    // sRGB profile further down it is laid over RGB and has 49.
    onLab.ComputeGamutWithInput(nullptr, cmyk.get(), 1, lab.get());
    ASSERT_TRUE(onLab.IsSetUp());
    EXPECT_EQ(onLab.gridParams.gridPoints, 53);
    std::uint16_t in[16], out[16];
    sCIELab{50.0f, 0.0f, 0.0f}.ToFixed(in);
    onLab.Eval(in, out);
    // Exactly zero is required, not a small value, because zero is what marks a colour as
    // printable. The violet below only has to be above it.
    EXPECT_EQ(out[0], 0);
    sCIELab{50.0f, 100.0f, -100.0f}.ToFixed(in);
    onLab.Eval(in, out);
    EXPECT_GT(out[0], 0);

    cLUT onRGB;
    onRGB.ComputeGamutWithInput(srgb.get(), cmyk.get(), 1, lab.get());
    ASSERT_TRUE(onRGB.IsSetUp());
    EXPECT_EQ(onRGB.inputChannels, 3);
    EXPECT_EQ(onRGB.gridParams.gridPoints, 49);
}

// A header intent outside 0..3 names no intent: a device link with one
// supports no intent, its black point is not found, and it still converts.
TEST(HeaderIntent, BadIntentOfALinkIsNoIntent)
{
    const cProfile::ptr_t srgb = cProfile::Create_sRGB(), cmyk = cProfile::Create_CMYK(), lab = Lab();
    const cXForm x(srgb.get(), kRGB16, cmyk.get(), 0x80022, 1, eXForm_Flags(), nullptr, 3);
    const cProfile::ptr_t link = cProfile::CreateDeviceLink(x, 0);
    ASSERT_TRUE(link);
    // The undamaged link does support intent 1, so the refusals in the loop come from the changed
    // header field and not from the link.
    EXPECT_TRUE(link->IsIntentSupported(1, 0));
    for (const icRenderingIntent bad :
         {icRenderingIntent(7), icRenderingIntent(-1), icRenderingIntent(0x7FFFFFFF)}) {
        cProfile::ptr_t p(new cProfile(*link));
        p->SetRenderingIntent(bad);
        // The value read from a file goes through unchanged.
        cProfile back;
        const QByteArray bytes = SaveBytes(*p);
        ASSERT_TRUE(back.Load(reinterpret_cast<const unsigned char*>(bytes.constData()),
                              (unsigned long)bytes.size()));
        EXPECT_EQ(back.RenderingIntent(), bad);
        // The questions start at -1 so that a header holding -1 is also asked about its own value:
        // equality with the header is not enough, the intent must be a real one. The loop relies
        // on icRenderingIntent being signed.
        for (icRenderingIntent i = -1; i < 4; ++i)
            EXPECT_FALSE(back.IsIntentSupported(i, 0)) << bad << " asked " << i;
        // Starting from nonzero values shows that DetectBlackPoint writes zero itself when it
        // finds no black point, instead of leaving the caller's value in place.
        sCIEXYZ black{1, 1, 1};
        EXPECT_FALSE(DetectBlackPoint(black, back, 1, false, lab.get()));
        EXPECT_EQ(black.Y, 0.0f);
        // A device link holds the whole conversion, so there is no output profile. Compensation is
        // requested on purpose: the missing black point must not make the transform invalid.
        const cXForm viaLink(&back, kRGB16, nullptr, 0x80022, 0, XForm_BlackPointCompensation, nullptr, 3);
        ASSERT_TRUE(viaLink.IsValid());
    }
}

TEST(BuiltInFile, LabV4SavesWithItsProfileID)
{
    sCIExyY d50;
    d50.Set(sCIEXYZ{kD50X, kD50Y, kD50Z});
    const cProfile::ptr_t p = cProfile::CreateLab_V4(&d50);
    const QByteArray b = SaveBytes(*p);
    ASSERT_FALSE(b.isEmpty());
    EXPECT_EQ(BE32(b, 8), 0x04000000u);
    QByteArray zeroed = b;
    // The profile ID is an MD5 over the file with three header fields set to zero: the flags at
    // 44, the rendering intent at 64 and the ID itself at 84. The ID could not otherwise be part
    // of the data it is computed from.
    zeroed.replace(44, 4, QByteArray(4, '\0'));
    zeroed.replace(64, 4, QByteArray(4, '\0'));
    zeroed.replace(84, 16, QByteArray(16, '\0'));
    const QByteArray id = b.mid(84, 16);
    // An ID of zeros means that none was computed, so this separates a missing ID from a wrong
    // one.
    EXPECT_NE(id, QByteArray(16, '\0'));
    EXPECT_EQ(id, QCryptographicHash::hash(zeroed, QCryptographicHash::Md5));
    // Version 4 stores its texts as 'mluc' elements, whereas the Lab tables here are still written
    // as 'mft2', the 16-bit table type.
    EXPECT_EQ(ElementType(b, Tags::desc), Sig('m', 'l', 'u', 'c'));
    EXPECT_EQ(ElementType(b, Tags::dmdd), Sig('m', 'l', 'u', 'c'));
    EXPECT_EQ(ElementType(b, Tags::cprt), Sig('m', 'l', 'u', 'c'));
    EXPECT_EQ(ElementType(b, kA2B0), Sig('m', 'f', 't', '2'));
    EXPECT_EQ(ElementType(b, kB2A0), Sig('m', 'f', 't', '2'));

    cProfile back;
    ASSERT_TRUE(back.Load(reinterpret_cast<const unsigned char*>(b.constData()), (unsigned long)b.size()));
    // The ID must also survive loading, byte for byte, and not only be right in the file.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(back.ProfileID()), 16), id);
    EXPECT_EQ(*back.Tag<QString>(Tags::desc), *p->Tag<QString>(Tags::desc));
    EXPECT_EQ(back.FormatVersion(), 0x04000000u);
    EXPECT_EQ(back.DeviceClass(), Sig('a', 'b', 's', 't'));
}

TEST(BuiltInFile, sRGBSavedAndReadBack)
{
    const cProfile::ptr_t p = cProfile::Create_sRGB();
    const QByteArray b = SaveBytes(*p);
    ASSERT_FALSE(b.isEmpty());
    EXPECT_EQ(BE32(b, 8), 0x02300000u);
    // The tag table is written in ascending order of signature, which for these ASCII names is
    // alphabetical. The indices 0, 6 and 8 used below pick the three TRC tags from this list.
    const icTagSignature order[] = {Sig('b', 'T', 'R', 'C'), Sig('b', 'X', 'Y', 'Z'), Sig('c', 'h', 'r', 'm'),
                                    Sig('c', 'p', 'r', 't'), Sig('d', 'e', 's', 'c'), Sig('d', 'm', 'd', 'd'),
                                    Sig('g', 'T', 'R', 'C'), Sig('g', 'X', 'Y', 'Z'), Sig('r', 'T', 'R', 'C'),
                                    Sig('r', 'X', 'Y', 'Z'), Sig('w', 't', 'p', 't')};
    // An assertion that stops the test, because the loops below read eleven entries from the
    // table.
    ASSERT_EQ(BE32(b, 128), 11u);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(BE32(b, 132 + i * 12), order[i]) << i;
    for (const icTagSignature trc : {order[0], order[6], order[8]}) {
        EXPECT_EQ(ElementType(b, trc), Sig('c', 'u', 'r', 'v'));
        for (std::uint32_t i = 0; i < 11; ++i) {
            if (BE32(b, 132 + int(i) * 12) == trc) {
                // Two steps lead to the number: the word at entry + 4 gives the element's offset,
                // and a 'curv' element has its entry count 8 bytes in, after the type signature
                // and a reserved word. Each curve has 1024 entries.
                EXPECT_EQ(BE32(b, int(BE32(b, 132 + int(i) * 12 + 4)) + 8), 1024u);
            }
        }
    }

    cProfile back;
    ASSERT_TRUE(back.Load(reinterpret_cast<const unsigned char*>(b.constData()), (unsigned long)b.size()));
    EXPECT_EQ(back.Tags().size(), 11u);
    EXPECT_EQ(*back.Tag<QString>(Tags::desc), QStringLiteral("sRGB IEC61966-2.1"));
    const sCIExyYTriple* chrm = back.Tag<sCIExyYTriple>(Sig('c', 'h', 'r', 'm'));
    ASSERT_TRUE(chrm);
    // The x and y of the red, green and blue sRGB primaries; the tolerance leaves room for
    // rounding in the stored fixed-point numbers.
    const float xy[3][2] = {{0.64f, 0.33f}, {0.30f, 0.60f}, {0.15f, 0.06f}};
    const sCIExyY* primaries[3] = {&chrm->Red, &chrm->Green, &chrm->Blue};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(primaries[i]->x, xy[i][0], 1e-4) << i;
        EXPECT_NEAR(primaries[i]->y, xy[i][1], 1e-4) << i;
    }
    // Read back it converts as the built one does.
    const cXForm built(p.get(), kRGB16, p.get(), kRGB16, 1, XForm_NoPrecalculation, nullptr, 3);
    const cXForm read(&back, kRGB16, &back, kRGB16, 1, XForm_NoPrecalculation, nullptr, 3);
    // The colorants are stored as 15.16 numbers: a few units of difference.
    const auto r = Eval3(read, {0x1234, 0x8000, 0xF000}), e = Eval3(built, {0x1234, 0x8000, 0xF000});
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(r[std::size_t(c)], e[std::size_t(c)], 8) << c;
}
