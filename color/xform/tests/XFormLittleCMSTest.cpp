// The engine against an independent colour engine (LittleCMS) linked into the
// same program: the mean of 8-bit results over many pixels, white through
// precalculated transforms, absolute colorimetric directly and through Lab,
// profiles whose descriptive tags are damaged, a CMYK printer connected
// through XYZ, and 16-bit darks through a gamma output curve. Comparisons on
// Debian's profiles skip when the profile package is not installed.
#include "color/cmm/CIE.h"
#include "color/xform/cGammaTable.h"
#include "color/xform/cInternalProcessing.h"
#include "color/xform/cProfile.h"
#include "color/xform/cXForm.h"
#include "color/xform/tests/IccBytes.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QString>

#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <vector>

using namespace Qorva::CMM;
using namespace Qorva::CMM::Test;

namespace {

constexpr std::uint32_t kRGB8 = 0x60019;
constexpr std::uint32_t kCMYK8 = 0x80021;
constexpr std::uint32_t kGray8 = 0x50009;
constexpr std::uint32_t kRGBFloat = 0x60018;
constexpr std::uint32_t kCMYKFloat = 0x80020;
constexpr std::uint32_t kLabFloat = 0x40018;
constexpr std::uint32_t kLab16 = 0x4001A;
constexpr icColorSpaceSignature kRGBSpace = Sig('R', 'G', 'B', ' ');
constexpr icColorSpaceSignature kCMYKSpace = Sig('C', 'M', 'Y', 'K');
constexpr icColorSpaceSignature kGraySpace = Sig('G', 'R', 'A', 'Y');

QString ProfilePath(const char* name)
{
    const QByteArray dir = qgetenv("LARKFEN_ICC_DIR");
    return (dir.isEmpty() ? QStringLiteral("/usr/share/color/icc") : QString::fromLocal8Bit(dir)) +
           QLatin1Char('/') + QLatin1String(name);
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

cProfile::ptr_t LoadBytes(const QByteArray& bytes)
{
    cProfile::ptr_t p(new cProfile);
    if (bytes.isEmpty() ||
        !p->Load(reinterpret_cast<const unsigned char*>(bytes.constData()), (unsigned long)bytes.size()))
        return cProfile::ptr_t();
    return p;
}

// The reference engine's objects, released with their owners.
struct ProfileCloser
{
    void operator()(void* p) const { cmsCloseProfile(p); }
};
struct TransformDeleter
{
    void operator()(void* t) const { cmsDeleteTransform(t); }
};
using RefProfile = std::unique_ptr<void, ProfileCloser>;
using RefTransform = std::unique_ptr<void, TransformDeleter>;

RefProfile RefOpen(const QByteArray& bytes)
{
    return RefProfile(cmsOpenProfileFromMem(bytes.constData(), cmsUInt32Number(bytes.size())));
}

RefTransform RefXForm(const RefProfile& in, cmsUInt32Number inType, const RefProfile& out,
                      cmsUInt32Number outType, int intent, cmsUInt32Number flags = 0)
{
    if (!in || !out) return RefTransform();
    return RefTransform(
        cmsCreateTransform(in.get(), inType, out.get(), outType, cmsUInt32Number(intent), flags));
}

// The reference engine reports damaged tags on its own; the tests judge by the results.
void QuietReference()
{
    cmsSetLogErrorHandler([](cmsContext, cmsUInt32Number, const char*) {});
}

cmsUInt32Number RefType8(icColorSpaceSignature space)
{
    return space == kCMYKSpace ? TYPE_CMYK_8 : space == kGraySpace ? TYPE_GRAY_8 : TYPE_RGB_8;
}

std::uint32_t Code8(icColorSpaceSignature space)
{
    return space == kCMYKSpace ? kCMYK8 : space == kGraySpace ? kGray8 : kRGB8;
}

int DeviceChannels(icColorSpaceSignature space)
{
    return space == kCMYKSpace ? 4 : space == kGraySpace ? 1 : 3;
}

// White in 8-bit device values: full for additive spaces, no ink for CMYK.
std::vector<unsigned char> White8(icColorSpaceSignature space)
{
    return std::vector<unsigned char>(std::size_t(DeviceChannels(space)), space == kCMYKSpace ? 0 : 255);
}

std::vector<unsigned char> Convert8(const cXForm& x, std::uint32_t in, std::uint32_t out,
                                    const std::vector<unsigned char>& src, int outChannels)
{
    const int count = int(src.size()) / (cColorFormat::Channels(in) + cColorFormat::Extras(in));
    std::vector<unsigned char> dst(std::size_t(count) * std::size_t(outChannels));
    const cInternalProcessing p(&x, in, out);
    p.Do(src.data(), dst.data(), count);
    return dst;
}

// An output-class profile, version 4, RGB with a Lab PCS: tables only, whose
// grids are sampled from smooth functions and do not send white exactly to white.
QByteArray LabOutputProfile()
{
    HeaderFields h;
    h.version = 0x04300000;
    h.deviceClass = "prtr";
    h.colorSpace = "RGB ";
    h.pcs = "Lab ";
    V4Stages a2b;
    a2b.b = CurveElement(0) + CurveElement(0) + CurveElement(0);
    a2b.a = GammaElement(2.2) + GammaElement(2.2) + GammaElement(2.2);
    a2b.grid = GridElement({9, 9, 9}, 3, [](const double* x, double* y) {
        y[0] = 0.02 + 0.97 * (0.3 * x[0] + 0.6 * x[1] + 0.1 * x[2]);
        y[1] = 0.502 + 0.3 * (x[0] - x[1]);
        y[2] = 0.502 + 0.3 * (x[1] - x[2]);
    });
    V4Stages b2a;
    b2a.b = CurveElement(0) + CurveElement(0) + CurveElement(0);
    b2a.a = GammaElement(1 / 2.2) + GammaElement(1 / 2.2) + GammaElement(1 / 2.2);
    b2a.grid = GridElement({17, 17, 17}, 3, [](const double* x, double* y) {
        const double l = (x[0] - 0.02) / 0.97, a = (x[1] - 0.502) / 0.3, b = (x[2] - 0.502) / 0.3;
        // The inverse of the forward grid's linear map, so the profile is plausible; not exact at white.
        y[1] = l - 0.3 * a + 0.1 * b;
        y[0] = y[1] + a;
        y[2] = y[1] - b;
        y[0] *= 0.996;
        y[1] *= 0.996;
        y[2] *= 0.996;
    });
    return Profile({{"wtpt", D50WhiteElement()},
                    {"A2B0", V4Element("mAB ", 3, 3, a2b)},
                    {"B2A0", V4Element("mBA ", 3, 3, b2a)}},
                   h);
}

// A version 2 'curv' element of one gamma (u8Fixed8).
QByteArray GammaElementV2(double gamma)
{
    return Bytes().base("curv").u32(1).u16(std::uint32_t(std::lround(gamma * 256))).u16(0).data();
}

// A version 2 printer-class RGB profile of matrix and curves whose paper
// white is not D50: what absolute colorimetry scales by.
QByteArray PaperWhiteRGBPrinter()
{
    HeaderFields h;
    h.deviceClass = "prtr";
    auto xyz = [](double x, double y, double z) { return Bytes().base("XYZ ").s15(x).s15(y).s15(z).data(); };
    return Profile({{"rXYZ", xyz(0.4361, 0.2225, 0.0139)},
                    {"gXYZ", xyz(0.3851, 0.7169, 0.0971)},
                    {"bXYZ", xyz(0.1431, 0.0606, 0.7141)},
                    {"rTRC", GammaElementV2(2.2)},
                    {"gTRC", GammaElementV2(2.2)},
                    {"bTRC", GammaElementV2(2.2)},
                    {"wtpt", xyz(0.8740, 0.9030, 0.6820)}},
                   h);
}

double DeltaE76(const float* a, const float* b)
{
    return std::sqrt(double((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                            (a[2] - b[2]) * (a[2] - b[2])));
}

} // namespace

// 8-bit conversions over a million random pixels: the mean difference from
// the reference engine is a rounding bias (a truncating narrowing shows
// about -0.5 levels); precalculated and not, matrix-shaper and table outputs.
TEST(LittleCMSReference, EightBitMeanBiasIsBelowATwentiethOfALevel)
{
    QuietReference();
    struct Case
    {
        const char* input;
        const char* output;
    };
    const Case cases[] = {{"sRGB.icc", "compatibleWithAdobeRGB1998.icc"},
                          {"sRGB.icc", "ghostscript/default_cmyk.icc"},
                          {"compatibleWithAdobeRGB1998.icc", "colord/ProPhotoRGB.icc"}};
    const int pixels = 1 << 20;
    std::vector<unsigned char> src(std::size_t(pixels) * 3);
    std::mt19937 rng(101);
    for (auto& b : src)
        b = static_cast<unsigned char>(rng() & 0xFF);
    int compared = 0;
    for (const Case& c : cases) {
        const QByteArray inBytes = ReadFile(ProfilePath(c.input)), outBytes = ReadFile(ProfilePath(c.output));
        const cProfile::ptr_t in = LoadBytes(inBytes), out = LoadBytes(outBytes);
        if (!in || !out) continue;
        const icColorSpaceSignature outSpace = out->ColorSpace();
        const int outN = DeviceChannels(outSpace);
        const RefTransform ref = RefXForm(RefOpen(inBytes), TYPE_RGB_8, RefOpen(outBytes), RefType8(outSpace),
                                          INTENT_RELATIVE_COLORIMETRIC);
        ASSERT_TRUE(ref) << c.output;
        std::vector<unsigned char> expected(std::size_t(pixels) * std::size_t(outN));
        cmsDoTransform(ref.get(), src.data(), expected.data(), cmsUInt32Number(pixels));
        for (const eXForm_Flags flags : {eXForm_Flags(), eXForm_Flags(XForm_NoPrecalculation)}) {
            const cXForm x(in.get(), kRGB8, out.get(), Code8(outSpace), 1, flags, nullptr, 3);
            ASSERT_TRUE(x.IsValid());
            const std::vector<unsigned char> got = Convert8(x, kRGB8, Code8(outSpace), src, outN);
            double bias = 0;
            for (std::size_t i = 0; i < got.size(); ++i)
                bias += double(got[i]) - double(expected[i]);
            bias /= double(got.size());
            std::printf("[figures] %s -> %s %s: mean 8-bit bias against LittleCMS %+.4f levels\n", c.input,
                        c.output, (flags & XForm_NoPrecalculation) ? "unprecalculated" : "precalculated",
                        bias);
            EXPECT_LE(std::fabs(bias), 0.05) << c.input << " -> " << c.output;
        }
        ++compared;
    }
    if (compared == 0) GTEST_SKIP() << "icc-profiles-free and colord-data not installed";
}

// White through every precalculated transform: from sRGB and from Lab
// (whose white lies between the grid's nodes) into every profile, and from
// every profile into sRGB, relative and perceptual, comes out as the output
// space's white. (Unprecalculated transforms give what the tables give: a
// log-encoded film profile puts white well below full scale.)
TEST(LittleCMSReference, WhiteStaysWhiteThroughPrecalculatedTransforms)
{
    QuietReference();
    std::vector<std::pair<QString, QByteArray>> profiles;
    profiles.emplace_back(QStringLiteral("generated version 4 Lab-output RGB"), LabOutputProfile());
    for (const char* dir : {"", "colord/", "ghostscript/"}) {
        const QDir d(ProfilePath(dir));
        for (const QString& name :
             d.entryList({QStringLiteral("*.icc"), QStringLiteral("*.icm")}, QDir::Files))
            profiles.emplace_back(QLatin1String(dir) + name, ReadFile(d.filePath(name)));
    }
    const cProfile::ptr_t srgb = cProfile::Create_sRGB();
    sCIExyY d50;
    d50.Set(sCIEXYZ{kD50X, kD50Y, kD50Z});
    const cProfile::ptr_t lab = cProfile::CreateLab(&d50);
    const std::uint16_t labWhite[3] = {0xFF00, 0x8000, 0x8000};
    for (const auto& entry : profiles) {
        const cProfile::ptr_t p = LoadBytes(entry.second);
        if (!p) continue;
        const icColorSpaceSignature space = p->ColorSpace();
        const icProfileClassSignature cls = p->DeviceClass();
        if ((space != kRGBSpace && space != kCMYKSpace && space != kGraySpace) ||
            cls == Sig('l', 'i', 'n', 'k') || cls == Sig('a', 'b', 's', 't'))
            continue;
        const std::uint32_t code = Code8(space);
        const int n = DeviceChannels(space);
        for (int intent : {0, 1}) {
            const icRenderingIntent ri = icRenderingIntent(intent);
            if (p->IsIntentSupported(ri, /*direction=*/1)) {
                const cXForm fromRGB(srgb.get(), kRGB8, p.get(), code, ri, eXForm_Flags(), nullptr, 3);
                ASSERT_TRUE(fromRGB.IsValid()) << qPrintable(entry.first);
                EXPECT_EQ(Convert8(fromRGB, kRGB8, code, White8(kRGBSpace), n), White8(space))
                    << "sRGB -> " << qPrintable(entry.first) << ", intent " << intent;
                const cXForm fromLab(lab.get(), kLab16, p.get(), code, ri, eXForm_Flags(), nullptr, 3);
                ASSERT_TRUE(fromLab.IsValid()) << qPrintable(entry.first);
                std::vector<unsigned char> out(static_cast<std::size_t>(n), 0);
                cInternalProcessing(&fromLab, kLab16, code).Do(labWhite, out.data(), 1);
                EXPECT_EQ(out, White8(space))
                    << "Lab -> " << qPrintable(entry.first) << ", intent " << intent;
            }
            if (p->IsIntentSupported(ri, /*direction=*/0)) {
                const cXForm toRGB(p.get(), code, srgb.get(), kRGB8, ri, eXForm_Flags(), nullptr, 3);
                ASSERT_TRUE(toRGB.IsValid()) << qPrintable(entry.first);
                EXPECT_EQ(Convert8(toRGB, code, kRGB8, White8(space), 3), White8(kRGBSpace))
                    << qPrintable(entry.first) << " -> sRGB, intent " << intent;
            }
        }
    }
}

// Absolute colorimetric from a display to printers whose paper is not D50:
// the direct transform, the same two steps through Lab, and the reference
// engine (observer not adapted, as the engine's absolute intent) agree. The
// printer results are compared in Lab, read back through the printer profile.
TEST(LittleCMSReference, AbsoluteColorimetricDirectAgreesWithTheChainThroughLab)
{
    QuietReference();
    const QByteArray srgbBytes = ReadFile(ProfilePath("sRGB.icc"));
    const cProfile::ptr_t srgb = LoadBytes(srgbBytes);
    if (!srgb) GTEST_SKIP() << "icc-profiles-free not installed";
    sCIExyY d50;
    d50.Set(sCIEXYZ{kD50X, kD50Y, kD50Z});
    const cProfile::ptr_t lab = cProfile::CreateLab(&d50);
    cmsSetAdaptationState(0);

    const std::pair<const char*, QByteArray> printers[] = {
        {"paper-white RGB printer", PaperWhiteRGBPrinter()},
        {"ghostscript/default_cmyk.icc", ReadFile(ProfilePath("ghostscript/default_cmyk.icc"))}};
    std::vector<float> rgb;
    for (int i = 0; i < 11 * 11 * 11; ++i)
        for (int v : {i % 11, i / 11 % 11, i / 121})
            rgb.push_back(float(v) / 10.0f);
    const int count = int(rgb.size() / 3);
    for (const auto& printer : printers) {
        const cProfile::ptr_t out = LoadBytes(printer.second);
        if (!out) continue;
        const bool cmyk = out->ColorSpace() == kCMYKSpace;
        const std::uint32_t outCode = cmyk ? kCMYKFloat : kRGBFloat;
        const int outN = cmyk ? 4 : 3;
        const cXForm direct(srgb.get(), kRGBFloat, out.get(), outCode, 3, XForm_NoPrecalculation, nullptr, 3);
        const cXForm toLab(srgb.get(), kRGBFloat, lab.get(), kLabFloat, 3, XForm_NoPrecalculation, nullptr,
                           3);
        const cXForm fromLab(lab.get(), kLabFloat, out.get(), outCode, 3, XForm_NoPrecalculation, nullptr, 3);
        const cXForm readBack(out.get(), outCode, lab.get(), kLabFloat, 3, XForm_NoPrecalculation, nullptr,
                              3);
        ASSERT_TRUE(direct.IsValid() && toLab.IsValid() && fromLab.IsValid() && readBack.IsValid());
        std::vector<float> viaDirect(std::size_t(count * outN)), pcs(rgb.size()), viaLab(viaDirect.size());
        cInternalProcessing(&direct, kRGBFloat, outCode).Do(rgb.data(), viaDirect.data(), count);
        cInternalProcessing(&toLab, kRGBFloat, kLabFloat).Do(rgb.data(), pcs.data(), count);
        cInternalProcessing(&fromLab, kLabFloat, outCode).Do(pcs.data(), viaLab.data(), count);

        // The reference writes CMYK doubles in percent and RGB doubles in 0 to 1.
        const RefTransform ref =
            RefXForm(RefOpen(srgbBytes), TYPE_RGB_FLT, RefOpen(printer.second),
                     cmyk ? TYPE_CMYK_FLT : TYPE_RGB_FLT, INTENT_ABSOLUTE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE);
        ASSERT_TRUE(ref);
        std::vector<float> viaRef(viaDirect.size());
        cmsDoTransform(ref.get(), rgb.data(), viaRef.data(), cmsUInt32Number(count));
        if (cmyk)
            for (float& v : viaRef)
                v /= 100.0f;

        const cInternalProcessing back(&readBack, outCode, kLabFloat);
        std::vector<float> labDirect(rgb.size()), labChain(rgb.size()), labRef(rgb.size());
        back.Do(viaDirect.data(), labDirect.data(), count);
        back.Do(viaLab.data(), labChain.data(), count);
        back.Do(viaRef.data(), labRef.data(), count);
        double meanChain = 0, maxChain = 0, meanRef = 0, maxRef = 0;
        for (int i = 0; i < count; ++i) {
            const double dc = DeltaE76(&labDirect[std::size_t(i) * 3], &labChain[std::size_t(i) * 3]);
            const double dr = DeltaE76(&labDirect[std::size_t(i) * 3], &labRef[std::size_t(i) * 3]);
            meanChain += dc / count;
            meanRef += dr / count;
            maxChain = std::max(maxChain, dc);
            maxRef = std::max(maxRef, dr);
        }
        std::printf("[figures] sRGB -> %s absolute: direct vs through Lab dE76 mean %.4f max %.4f; direct vs "
                    "LittleCMS mean %.4f max %.4f\n",
                    printer.first, meanChain, maxChain, meanRef, maxRef);
        EXPECT_LE(meanChain, 0.02) << printer.first;
        EXPECT_LE(meanRef, 0.05) << printer.first;
    }
}

namespace {

// A version 2 display profile of matrix and curves whose description comes
// first, as in most files, and whose copyright and media white come last.
QByteArray DescribedDisplayProfile()
{
    auto xyz = [](double x, double y, double z) { return Bytes().base("XYZ ").s15(x).s15(y).s15(z).data(); };
    const QByteArray text = "Damaged tags test";
    Bytes desc;
    desc.base("desc").u32(std::uint32_t(text.size() + 1)).raw(text).u8(0).zeros(78);
    return Profile({{"desc", desc.data()},
                    {"rXYZ", xyz(0.4361, 0.2225, 0.0139)},
                    {"gXYZ", xyz(0.3851, 0.7169, 0.0971)},
                    {"bXYZ", xyz(0.1431, 0.0606, 0.7141)},
                    {"rTRC", GammaElementV2(2.2)},
                    {"gTRC", GammaElementV2(1.8)},
                    {"bTRC", GammaElementV2(2.4)},
                    {"cprt", Bytes().base("text").raw("No copyright").u8(0).data()},
                    {"wtpt", xyz(0.9505, 1.0, 1.0890)}});
}

// Position of the tag table entry of a signature.
int EntryOf(const QByteArray& profile, const char* sig)
{
    for (int at = 132; at + 12 <= profile.size(); at += 12)
        if (profile.mid(at, 4) == QByteArray(sig, 4)) return at;
    return -1;
}

void PutU32(QByteArray& b, int at, std::uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        b[at + k] = char((v >> (24 - 8 * k)) & 0xFF);
}

std::uint32_t GetU32(const QByteArray& b, int at)
{
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k)
        v = v << 8 | std::uint8_t(b[at + k]);
    return v;
}

} // namespace

// A profile whose description, copyright or media white is damaged in one of
// the ways files are stays usable, as the reference engine keeps it: the
// damaged tag is left out (an empty description, a D50 white), every other
// tag is read, and its transforms are those of the intact profile. A profile
// of an unknown major version is refused.
TEST(LittleCMSReference, DamagedDescriptiveTagsLeaveTheProfileUsable)
{
    QuietReference();
    const QByteArray intact = DescribedDisplayProfile();
    const cProfile::ptr_t good = LoadBytes(intact);
    ASSERT_TRUE(good);
    ASSERT_EQ(good->TakeProductName(), QStringLiteral("Damaged tags test"));
    const cProfile::ptr_t srgb = cProfile::Create_sRGB();
    std::vector<unsigned char> src;
    for (int v = 0; v < 256; v += 5)
        for (int c = 0; c < 3; ++c)
            src.push_back(static_cast<unsigned char>((v * (c + 1)) & 0xFF));
    const cXForm goodX(good.get(), kRGB8, srgb.get(), kRGB8, 1, eXForm_Flags(), nullptr, 3);
    const std::vector<unsigned char> expected = Convert8(goodX, kRGB8, kRGB8, src, 3);

    struct Damage
    {
        const char* what;
        std::function<void(QByteArray&, int entry)> apply;
        bool textOnly = false; // the XYZ reader takes its twelve bytes whatever the size says
    };
    const Damage damages[] = {
        {"element of a wrong type",
         [](QByteArray& b, int e) { b.replace(int(GetU32(b, e + 4)), 4, "junk"); }},
        {"size 0 in the table", [](QByteArray& b, int e) { PutU32(b, e + 8, 0); }},
        {"offset inside the header", [](QByteArray& b, int e) { PutU32(b, e + 4, 100); }},
        {"offset past the end",
         [](QByteArray& b, int e) { PutU32(b, e + 4, std::uint32_t(b.size() + 4096)); }},
        {"element shorter than its base", [](QByteArray& b, int e) { PutU32(b, e + 8, 4); }},
        {"element running past the end",
         [](QByteArray& b, int e) {
             PutU32(b, e + 4, std::uint32_t(b.size() - 12));
             PutU32(b, e + 8, 400);
         }},
        {"text count beyond the element",
         [](QByteArray& b, int e) {
             const int at = int(GetU32(b, e + 4));
             if (b.mid(at, 4) == "desc")
                 PutU32(b, at + 8, 0xFFFFFF);
             else
                 PutU32(b, e + 8, 0x7FFFFFF);
         },
         /*textOnly=*/true},
    };
    for (const char* tag : {"desc", "cprt", "wtpt"})
        for (const Damage& d : damages) {
            if (d.textOnly && QByteArray(tag) == "wtpt") continue;
            QByteArray bytes = intact;
            const int entry = EntryOf(bytes, tag);
            ASSERT_GE(entry, 0);
            d.apply(bytes, entry);
            const cProfile::ptr_t p = LoadBytes(bytes);
            ASSERT_TRUE(p) << tag << ": " << d.what;
            const bool isWhite = QByteArray(tag) == "wtpt";
            EXPECT_EQ(p->Tag<sCIEXYZ>(Tags::wtpt) != nullptr, !isWhite) << tag << ": " << d.what;
            EXPECT_EQ(p->MediaWhitePoint().X, isWhite ? kD50X : good->MediaWhitePoint().X)
                << tag << ": " << d.what;
            EXPECT_EQ(p->TakeProductName().isEmpty(), QByteArray(tag) == "desc") << tag << ": " << d.what;
            EXPECT_EQ(p->TakeCopyright().isEmpty(), QByteArray(tag) == "cprt") << tag << ": " << d.what;
            const cXForm x(p.get(), kRGB8, srgb.get(), kRGB8, 1, eXForm_Flags(), nullptr, 3);
            ASSERT_TRUE(x.IsValid()) << tag << ": " << d.what;
            EXPECT_EQ(Convert8(x, kRGB8, kRGB8, src, 3), expected) << tag << ": " << d.what;
            const RefTransform ref =
                RefXForm(RefOpen(bytes), TYPE_RGB_8, RefOpen(ReadFile(QStringLiteral(":/profile/cmyk.icc"))),
                         TYPE_CMYK_8, INTENT_RELATIVE_COLORIMETRIC);
            EXPECT_TRUE(ref) << "the reference engine refuses " << tag << ": " << d.what;
        }

    for (std::uint32_t major : {1u, 3u, 5u, 9u}) {
        QByteArray bytes = intact;
        PutU32(bytes, 8, major << 24);
        EXPECT_FALSE(LoadBytes(bytes)) << "version " << major;
    }
    QByteArray v4 = intact;
    PutU32(v4, 8, 0x04200000);
    EXPECT_TRUE(LoadBytes(v4));
}

namespace {

constexpr std::uint32_t kRGB16 = 0x6001A;
constexpr std::uint32_t kCMYK16 = 0x80022;

QByteArray XYZElement(double x, double y, double z)
{
    return Bytes().base("XYZ ").s15(x).s15(y).s15(z).data();
}

// A lut16 element: identity curves of two entries, the matrix (row by row)
// and a grid of the given points per axis whose nodes are f(x), x in [0, 1].
QByteArray Lut16Element(int inputs, int outputs, int points, const double matrix[9],
                        const std::function<void(const double* x, double* y)>& f)
{
    Bytes b;
    b.base("mft2").u8(std::uint32_t(inputs)).u8(std::uint32_t(outputs)).u8(std::uint32_t(points)).u8(0);
    for (int i = 0; i < 9; ++i)
        b.s15(matrix[i]);
    b.u16(2).u16(2);
    for (int c = 0; c < inputs; ++c)
        b.u16(0).u16(0xFFFF);
    // The version 4 grid block without its 20-byte head is the lut16 grid.
    b.raw(GridElement(std::vector<int>(std::size_t(inputs), points), outputs, f).mid(20));
    for (int c = 0; c < outputs; ++c)
        b.u16(0).u16(0xFFFF);
    return b.data();
}

// A version 4 CMYK printer whose connection space is XYZ, built as such
// printers are: lut16 tables only, the one from the PCS a diagonal matrix that
// scales the XYZ words to the paper white, then a coarse five-point grid of
// a colour mixing with crosstalk, clipped to the gamut, under a 1/2.2 gamma.
// Neutrals lie on the grid's diagonal; the nodes off it are clipped, strongly
// coloured inks.
QByteArray XYZConnectedCMYKPrinter()
{
    HeaderFields h;
    h.version = 0x04200000;
    h.deviceClass = "prtr";
    h.colorSpace = "CMYK";
    h.pcs = "XYZ ";
    const double white[3] = {kD50X, kD50Y, kD50Z};
    const double word = 32768.0 / 65535.0; // 1.0 of the XYZ words, as a part of full scale
    mat33real_t mix{};
    // The display primaries of the other fixtures, as parts of the white.
    const float colorants[3][3] = {
        {0.4361f, 0.2225f, 0.0139f}, {0.3851f, 0.7169f, 0.0971f}, {0.1431f, 0.0606f, 0.7141f}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            mix[i][j] = colorants[j][i] / float(white[i]);
    mat33real_t unmix;
    mix.Inverse(unmix);
    const double unit[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const QByteArray a2b = Lut16Element(4, 3, 5, unit, [&](const double* x, double* y) {
        vec3real_t rgb;
        for (int k = 0; k < 3; ++k)
            rgb[k] = float(std::pow((1 - x[k]) * (1 - x[3]), 2.2));
        const vec3real_t n = mix * rgb;
        for (int k = 0; k < 3; ++k)
            y[k] = double(n[k]) * white[k] * word;
    });
    const double scale[9] = {1 / (white[0] * word), 0, 0, 0, 1 / (white[1] * word), 0, 0, 0,
                             1 / (white[2] * word)};
    const QByteArray b2a = Lut16Element(3, 4, 5, scale, [&](const double* x, double* y) {
        const vec3real_t rgb = unmix * vec3real_t{{float(x[0]), float(x[1]), float(x[2])}};
        for (int k = 0; k < 3; ++k)
            y[k] = 1 - std::pow(std::min(1.0, std::max(0.0, double(rgb[k]))), 1 / 2.2);
        y[3] = 0;
    });
    return Profile({{"wtpt", D50WhiteElement()}, {"bkpt", XYZElement(0, 0, 0)}, {"A2B0", a2b}, {"B2A0", b2a}},
                   h);
}

// A version 2 display profile of matrix and one gamma for the three curves.
QByteArray GammaDisplayProfile(double gamma)
{
    auto xyz = [](double x, double y, double z) { return XYZElement(x, y, z); };
    return Profile({{"rXYZ", xyz(0.4361, 0.2225, 0.0139)},
                    {"gXYZ", xyz(0.3851, 0.7169, 0.0971)},
                    {"bXYZ", xyz(0.1431, 0.0606, 0.7141)},
                    {"rTRC", GammaElementV2(gamma)},
                    {"gTRC", GammaElementV2(gamma)},
                    {"bTRC", GammaElementV2(gamma)},
                    {"wtpt", D50WhiteElement()}});
}

struct Figures
{
    double mean = 0;
    double max = 0;
};

RefProfile RefLab()
{
    return RefProfile(cmsCreateLab4Profile(nullptr));
}

// CIE76 differences of two sets of device results (16-bit words), both read
// back into Lab through the reference engine and the profile's own table.
Figures DeviceDifferences(const QByteArray& profile, cmsUInt32Number type,
                          const std::vector<std::uint16_t>& a, const std::vector<std::uint16_t>& b,
                          int channels)
{
    const RefTransform back = RefXForm(RefOpen(profile), type, RefLab(), TYPE_Lab_DBL,
                                       INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE);
    const int count = int(a.size()) / channels;
    std::vector<double> labA(std::size_t(count) * 3), labB(labA.size());
    cmsDoTransform(back.get(), a.data(), labA.data(), cmsUInt32Number(count));
    cmsDoTransform(back.get(), b.data(), labB.data(), cmsUInt32Number(count));
    Figures f;
    for (std::size_t i = 0; i < labA.size(); i += 3) {
        const double d = std::sqrt((labA[i] - labB[i]) * (labA[i] - labB[i]) +
                                   (labA[i + 1] - labB[i + 1]) * (labA[i + 1] - labB[i + 1]) +
                                   (labA[i + 2] - labB[i + 2]) * (labA[i + 2] - labB[i + 2]));
        f.mean += d / count;
        f.max = std::max(f.max, d);
    }
    return f;
}

} // namespace

// A version 4 CMYK printer whose connection space is XYZ, with a matrix
// before a coarse grid, against the reference engine over a grid of RGB
// inputs, 8-bit and 16-bit, as the application converts (perceptual,
// precalculated): the results agree in colour, read back into Lab through the
// printer's own table, and every ink within one level (8-bit) or 64 words
// (16-bit). Greys come out with equal C, M and Y, as the printer's grid holds
// them. (A single 8-bit level of ink near full coverage is several units of
// dE76 on such a coarse table, so the 8-bit largest difference is not bounded.)
TEST(LittleCMSReference, XYZConnectedCMYKPrinterAgreesOverAGridOfInputs)
{
    QuietReference();
    struct Case
    {
        const char* name;
        QByteArray rgb, printer;
    };
    std::vector<Case> cases = {{"generated printer", GammaDisplayProfile(2.2), XYZConnectedCMYKPrinter()}};
    const QByteArray srgb = ReadFile(ProfilePath("sRGB.icc")),
                     ps = ReadFile(ProfilePath("ghostscript/ps_cmyk.icc"));
    if (!srgb.isEmpty() && !ps.isEmpty()) cases.push_back({"ghostscript/ps_cmyk.icc", srgb, ps});
    constexpr int kSteps = 17;
    constexpr int kCount = kSteps * kSteps * kSteps;
    for (const Case& c : cases) {
        const cProfile::ptr_t in = LoadBytes(c.rgb), out = LoadBytes(c.printer);
        ASSERT_TRUE(in && out) << c.name;
        for (const int bits : {8, 16}) {
            const int top = bits == 8 ? 255 : 65535;
            std::vector<std::uint16_t> src16;
            for (int i = 0; i < kCount; ++i)
                for (int v : {i / (kSteps * kSteps), i / kSteps % kSteps, i % kSteps})
                    src16.push_back(std::uint16_t((v * top + (kSteps - 1) / 2) / (kSteps - 1)));
            const std::vector<unsigned char> src8(src16.begin(), src16.end());
            const std::uint32_t inCode = bits == 8 ? kRGB8 : kRGB16, outCode = bits == 8 ? kCMYK8 : kCMYK16;
            const cXForm x(in.get(), inCode, out.get(), outCode, 0, eXForm_Flags(), nullptr, 3);
            ASSERT_TRUE(x.IsValid()) << c.name;
            const RefTransform ref =
                RefXForm(RefOpen(c.rgb), bits == 8 ? TYPE_RGB_8 : TYPE_RGB_16, RefOpen(c.printer),
                         bits == 8 ? TYPE_CMYK_8 : TYPE_CMYK_16, INTENT_PERCEPTUAL);
            ASSERT_TRUE(ref) << c.name;
            // Results as 16-bit words whatever the depth, for the read-back.
            std::vector<std::uint16_t> got(std::size_t(kCount) * 4), expected(got.size());
            const cInternalProcessing p(&x, inCode, outCode);
            if (bits == 8) {
                std::vector<unsigned char> g8(got.size()), e8(got.size());
                p.Do(src8.data(), g8.data(), kCount);
                cmsDoTransform(ref.get(), src8.data(), e8.data(), cmsUInt32Number(kCount));
                for (std::size_t i = 0; i < got.size(); ++i) {
                    got[i] = std::uint16_t(g8[i] * 257);
                    expected[i] = std::uint16_t(e8[i] * 257);
                }
            } else {
                p.Do(src16.data(), got.data(), kCount);
                cmsDoTransform(ref.get(), src16.data(), expected.data(), cmsUInt32Number(kCount));
            }
            int worstInk = 0, worstGrey = 0;
            for (std::size_t i = 0; i < got.size(); ++i)
                worstInk = std::max(worstInk, std::abs(int(got[i]) - int(expected[i])));
            for (int v = 0; v < kSteps; ++v) {
                const std::uint16_t* grey = &got[std::size_t(v * (kSteps * kSteps + kSteps + 1)) * 4];
                worstGrey = std::max({worstGrey, std::abs(int(grey[0]) - int(grey[1])),
                                      std::abs(int(grey[1]) - int(grey[2]))});
            }
            const Figures f = DeviceDifferences(c.printer, TYPE_CMYK_16, got, expected, 4);
            const double level = bits == 8 ? 257.0 : 1.0;
            std::printf("[figures] RGB -> %s %d-bit: dE76 against LittleCMS mean %.3f max %.3f; largest ink "
                        "difference %.0f levels; largest C, M, Y spread of a grey %.0f levels\n",
                        c.name, bits, f.mean, f.max, worstInk / level, worstGrey / level);
            EXPECT_LE(f.mean, 0.1) << c.name << ", " << bits << "-bit";
            if (bits == 16) {
                EXPECT_LE(f.max, 1.0) << c.name;
            }
            EXPECT_LE(worstInk, bits == 8 ? 257 : 64) << c.name << ", " << bits << "-bit";
            EXPECT_LE(worstGrey, bits == 8 ? 257 : 64) << c.name << ", " << bits << "-bit";
        }
    }
}

namespace {

// A version 4 display profile with the sRGB primaries adapted to D50 and the
// sRGB tone curve as a 'para' element of function type 3.
QByteArray ParametricSRGBDisplay()
{
    HeaderFields h;
    h.version = 0x04400000;
    const QByteArray trc = SRGBParametricElement();
    return Profile({{"wtpt", D50WhiteElement()},
                    {"rXYZ", XYZElement(0.43585, 0.22238, 0.01392)},
                    {"gXYZ", XYZElement(0.38533, 0.71704, 0.09714)},
                    {"bXYZ", XYZElement(0.14302, 0.06059, 0.71384)},
                    {"rTRC", trc},
                    {"gTRC", trc},
                    {"bTRC", trc}},
                   h);
}

// A version 2 display profile with wide primaries whose 'curv' elements hold
// the one gamma 2.2 (563/256), as the common wide-gamut working space.
QByteArray WideGamma22Display()
{
    return Profile({{"wtpt", XYZElement(0.95045, 1.0, 1.08905)},
                    {"rXYZ", XYZElement(0.60974, 0.31111, 0.01947)},
                    {"gXYZ", XYZElement(0.20528, 0.62567, 0.06087)},
                    {"bXYZ", XYZElement(0.14919, 0.06322, 0.74457)},
                    {"rTRC", GammaElementV2(563 / 256.0)},
                    {"gTRC", GammaElementV2(563 / 256.0)},
                    {"bTRC", GammaElementV2(563 / 256.0)}});
}

} // namespace

// 16-bit darks from a version 4 display to a display whose curves are one
// gamma 2.2, against the reference engine's full-precision result: the
// inverse of the gamma leaves black with an unbounded slope. Precalculated,
// as the application converts pictures, the grid follows it through its
// measured input curves (the white of the pair is a word short of full
// scale, which must not cost the curves); only the straightened foot of
// those curves below about 2% remains, as much as three 8-bit levels at
// level one. Unprecalculated, as single colour values are converted, the
// inverse curve itself is exact to the word, and what remains is the 16-bit
// rounding of linear light.
TEST(LittleCMSReference, SixteenBitDarksThroughAGammaOutputCurve)
{
    QuietReference();
    struct Case
    {
        const char* name;
        QByteArray in, out;
    };
    std::vector<Case> cases = {{"generated", ParametricSRGBDisplay(), WideGamma22Display()}};
    const QByteArray v4 = ReadFile(ProfilePath("colord/sRGB.icc")),
                     wide = ReadFile(ProfilePath("compatibleWithAdobeRGB1998.icc"));
    if (!v4.isEmpty() && !wide.isEmpty())
        cases.push_back({"colord/sRGB.icc -> compatibleWithAdobeRGB1998.icc", v4, wide});
    const std::uint16_t levels[] = {0, 16, 64, 256, 826, 1296, 2048, 3000, 4096, 6000, 9182, 19538};
    std::vector<std::uint16_t> src;
    for (std::uint16_t r : levels)
        for (std::uint16_t g : levels)
            for (std::uint16_t b : levels)
                src.insert(src.end(), {r, g, b});
    const int count = int(src.size() / 3);
    struct Path
    {
        const char* name;
        eXForm_Flags flags;
        int maxError;
        double maxDeltaE;
    };
    const Path paths[] = {{"precalculated", eXForm_Flags(), 800, 0.8},
                          {"unprecalculated", eXForm_Flags(XForm_NoPrecalculation), 320, 0.1}};
    for (const Case& c : cases) {
        const cProfile::ptr_t in = LoadBytes(c.in), out = LoadBytes(c.out);
        ASSERT_TRUE(in && out) << c.name;
        const RefTransform ref = RefXForm(RefOpen(c.in), TYPE_RGB_16, RefOpen(c.out), TYPE_RGB_16,
                                          INTENT_PERCEPTUAL, cmsFLAGS_NOOPTIMIZE);
        ASSERT_TRUE(ref) << c.name;
        std::vector<std::uint16_t> expected(src.size());
        cmsDoTransform(ref.get(), src.data(), expected.data(), cmsUInt32Number(count));
        for (const Path& path : paths) {
            const cXForm x(in.get(), kRGB16, out.get(), kRGB16, 0, path.flags, nullptr, 3);
            ASSERT_TRUE(x.IsValid()) << c.name;
            std::vector<std::uint16_t> got(src.size());
            cInternalProcessing(&x, kRGB16, kRGB16).Do(src.data(), got.data(), count);
            int worst = 0, exampleError = 0;
            for (std::size_t i = 0; i < got.size(); ++i) {
                const int d = std::abs(int(got[i]) - int(expected[i]));
                worst = std::max(worst, d);
                // The colour users reported: 9182, 826, 19538.
                if (src[i - i % 3] == 9182 && src[i - i % 3 + 1] == 826 && src[i - i % 3 + 2] == 19538)
                    exampleError = std::max(exampleError, d);
            }
            const Figures f = DeviceDifferences(c.out, TYPE_RGB_16, got, expected, 3);
            std::printf("[figures] %s, 16-bit darks %s: max error %d/65535 (at 9182, 826, 19538: %d), dE76 "
                        "mean %.3f max %.3f\n",
                        c.name, path.name, worst, exampleError, f.mean, f.max);
            EXPECT_LE(worst, path.maxError) << c.name << ", " << path.name;
            EXPECT_LE(f.max, path.maxDeltaE) << c.name << ", " << path.name;
            EXPECT_LE(exampleError, 32) << c.name << ", " << path.name;
        }
    }
}
