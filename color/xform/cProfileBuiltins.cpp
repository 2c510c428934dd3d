// Profiles the engine builds in memory: RGB, gray, sRGB, Lab, XYZ, the null
// profile, the BCHSW abstract profile, device links, and the CMYK profile
// carried as an application resource.
#include "color/xform/cProfile.h"

#include "color/cmm/WhitePoint.h"
#include "color/xform/cGammaTable.h"
#include "color/xform/cLUT.h"
#include "color/xform/cXForm.h"

#include <QString>
#include <QtGlobal>

#include <cmath>

// Resources of a static library are registered explicitly, at global scope.
static void InitColorResources()
{
    // Without this call the linker can leave the resource data out of the program, and a path
    // beginning with ":/" would not be found.
    Q_INIT_RESOURCE(color_resources);
}

namespace Qorva {
namespace CMM {

namespace {

constexpr icProfileClassSignature kDisplay = Sig('m', 'n', 't', 'r');
constexpr icProfileClassSignature kAbstract = Sig('a', 'b', 's', 't');
constexpr icProfileClassSignature kLink = Sig('l', 'i', 'n', 'k');
constexpr icProfileClassSignature kInput = Sig('s', 'c', 'n', 'r');
constexpr icProfileClassSignature kOutput = Sig('p', 'r', 't', 'r');
constexpr icColorSpaceSignature kRGB = Sig('R', 'G', 'B', ' ');
constexpr icColorSpaceSignature kGray = Sig('G', 'R', 'A', 'Y');
constexpr icColorSpaceSignature kLab = Sig('L', 'a', 'b', ' ');
constexpr icColorSpaceSignature kXYZ = Sig('X', 'Y', 'Z', ' ');
constexpr icColorSpaceSignature kCMYK = Sig('C', 'M', 'Y', 'K');
constexpr icTagSignature kA2B0 = Sig('A', '2', 'B', '0');
constexpr icTagSignature kB2A0 = Sig('B', '2', 'A', '0');
constexpr icTagSignature kPre0 = Sig('p', 'r', 'e', '0');
constexpr icTagSignature kChrm = Sig('c', 'h', 'r', 'm');
// Red, green, blue order: CreateRGB uses one index for these signatures, the caller's curves and
// the matrix columns.
constexpr icTagSignature kTRC[3] = {Sig('r', 'T', 'R', 'C'), Sig('g', 'T', 'R', 'C'),
                                    Sig('b', 'T', 'R', 'C')};
constexpr icTagSignature kColorant[3] = {Sig('r', 'X', 'Y', 'Z'), Sig('g', 'X', 'Y', 'Z'),
                                         Sig('b', 'X', 'Y', 'Z')};

const sCIEXYZ kD50{kD50X, kD50Y, kD50Z};
const char* const kCopyright = "No copyright, use freely";

// The white point's short name and a blank, or nothing.
QString WhiteName(const sCIExyY* white)
{
    // The blank belongs to the name, so a null or unnamed white leaves no double blank: "RGB
    // %1virtual profile" becomes "RGB virtual profile".
    if (!white) return QString();
    const QString name = ShortIdentifyWhitePoint(*white);
    return name.isEmpty() ? QString() : name + QLatin1Char(' ');
}

// Three channels in and out with no grid points and no curves set, so no stage alters the values.
cLUT IdentityLUT()
{
    return cLUT(0, 3, 3, false);
}

bool IsPCS(icColorSpaceSignature s)
{
    return s == kXYZ || s == kLab;
}

// Adjusts one grid node in LCh. The context is the array of ten floats filled in
// CreateAbstractBCHSW, and its order must match the indices here.
int BCHSWSampler(const std::uint16_t* in, std::uint16_t* out, void* context)
{
    const float* p = static_cast<const float*>(context);
    // bright, contrast, hue, saturation, then the two white points as XYZ.
    sCIELab lab;
    lab.SetFromFixed(in);
    sCIELCh lch;
    lch.Set(lab);
    // Contrast scales lightness about 0 and brightness is added afterwards: L 50 with contrast 1.2
    // and brightness 10 gives 70. Saturation and hue are plain offsets.
    lch.L = lch.L * p[1] + p[0];
    lch.C = lch.C + p[3];
    lch.h = lch.h + p[2];
    lab.Set(lch);
    const sCIEXYZ src{p[4], p[5], p[6]};
    const sCIEXYZ dst{p[7], p[8], p[9]};
    // The Lab values become XYZ under the source white, then Lab again under the destination
    // white. Equal whites skip this, which avoids needless rounding.
    if (src.X != dst.X || src.Y != dst.Y || src.Z != dst.Z) {
        sCIEXYZ xyz;
        xyz.Set(lab, src);
        lab.Set(xyz, dst);
    }
    lab.ToFixed(out);
    return 1;
}

// Lowers C, M and Y by a common ratio until the ink total meets the limit; K passes unchanged.
int InkLimitingSampler(const std::uint16_t* in, std::uint16_t* out, void* context)
{
    // The limit is in percent of one ink, and 100 percent is 65535, hence 655.35 for each percent.
    // A limit of 300 becomes 196605.
    const float limit = *static_cast<const float*>(context) * 655.35f;
    const float s = float(in[0]) + float(in[1]) + float(in[2]);
    const float t = s + float(in[3]);
    float ratio = 1.0f;
    if (t > limit) {
        // The whole excess is taken from C, M and Y. With four full inks and a limit of 300, s is
        // 196605 and the excess 65535, so the ratio is 2/3: each of the three drops to 43690 and
        // the total is 196605 again. With s at 0 there is nothing to scale, and the test avoids
        // dividing by zero.
        ratio = s == 0.0f ? 0.0f : 1.0f - (t - limit) / s;
        // When K by itself exceeds the limit the ratio turns negative; C, M and Y then go to 0 and
        // K still keeps its value.
        if (ratio < 0.0f) ratio = 0.0f;
    }
    // Adding 0.5 before the floor rounds to nearest. The ratio never exceeds 1, so the result
    // stays within 16 bits.
    for (int i = 0; i < 3; ++i)
        out[i] = std::uint16_t(std::floor(float(in[i]) * ratio + 0.5f));
    out[3] = in[3];
    return 1;
}

// Header and descriptive tags common to the links built from scratch; the caller still has to add
// the A2B0 table.
cProfile::ptr_t NewLinkProfile(icColorSpaceSignature space, icColorSpaceSignature pcs, const char* desc,
                               const char* model)
{
    cProfile::ptr_t p(new cProfile);
    p->SetDeviceClass(kLink);
    p->SetColorSpace(space);
    p->SetPCS(pcs);
    p->SetTag(Tags::desc, QString::fromLatin1(desc));
    p->SetTag(Tags::dmdd, QString::fromLatin1(model));
    p->SetTag(Tags::wtpt, kD50);
    return p;
}

} // namespace

// Any argument may be null, and its tags are then left out. Null is returned only when primaries
// are given and rejected, which is why the Lab and XYZ builders, passing no primaries, use the
// result unchecked.
cProfile::ptr_t cProfile::CreateRGB(const sCIExyY* white, const sCIExyYTriple* primaries,
                                    const cGammaTable* curves)
{
    ptr_t p(new cProfile);
    p->SetDeviceClass(kDisplay);
    p->SetColorSpace(kRGB);
    p->SetPCS(kXYZ);
    p->SetTag(Tags::desc, QStringLiteral("RGB %1virtual profile").arg(WhiteName(white)));
    p->SetTag(Tags::dmdd, QStringLiteral("RGB built-in"));
    p->SetTag(Tags::cprt, QString::fromLatin1(kCopyright));
    if (white) {
        sCIEXYZ w;
        w.Set(*white);
        p->SetTag(Tags::wtpt, w);
        if (primaries) {
            sCIExyY w1 = *white;
            // The matrix is built for a white of luminance 1, while the white point tag above
            // keeps the caller's Y.
            w1.Y = 1.0f;
            mat33real_t m;
            if (!IsRGBColorSpace(w1, *primaries) || !BuildRGB2XYZ_TransferMatrix(m, w1, *primaries))
                return ptr_t();
            // The connection space is relative to D50, so the colorants are adapted from the same
            // white the matrix was built with.
            AdaptMatrixToD50(m, w1);
            // Column c of the matrix is the XYZ of primary c, its rows being X, Y and Z.
            for (int c = 0; c < 3; ++c)
                p->SetTag(kColorant[c], sCIEXYZ{m[0][c], m[1][c], m[2][c]});
        }
    }
    // A non-null pointer must lead to three tables, one for each channel.
    if (curves)
        for (int c = 0; c < 3; ++c)
            p->SetTag(kTRC[c], curves[c]);
    // Stores the primaries as given, not adapted to D50, and does so even when no white was
    // passed.
    if (primaries) p->SetTag(kChrm, *primaries);
    return p;
}

cProfile::ptr_t cProfile::CreateGray(const sCIExyY* white, const cGammaTable* curve)
{
    ptr_t p(new cProfile);
    p->SetDeviceClass(kDisplay);
    p->SetColorSpace(kGray);
    p->SetPCS(kXYZ);
    p->SetTag(Tags::desc, QStringLiteral("Gray %1virtual profile").arg(WhiteName(white)));
    p->SetTag(Tags::dmdd, QStringLiteral("Gray built-in"));
    if (white) {
        sCIEXYZ w;
        w.Set(*white);
        p->SetTag(Tags::wtpt, w);
    }
    if (curve) p->SetTag(Sig('k', 'T', 'R', 'C'), *curve);
    return p;
}

cProfile::ptr_t cProfile::Create_sRGB()
{
    sCIExyY white;
    white.SetWhitePointFromTemp(6504);
    const sCIExyYTriple primaries{{0.64f, 0.33f, 1.0f}, {0.30f, 0.60f, 1.0f}, {0.15f, 0.06f, 1.0f}};
    // Exponent, scale, offset, linear slope and threshold of the sRGB curve. From 0.04045 up it is
    // (0.94786733x + 0.052132703)^2.4, so 0.5 gives about 0.214; below that it is 0.07739938x.
    const float params[5] = {2.4f, 0.94786733f, 0.052132703f, 0.07739938f, 0.04045f};
    cGammaTable curves[3];
    curves[0].Build(1024, 4, params);
    curves[1] = curves[0];
    curves[2] = curves[0];
    ptr_t p = CreateRGB(&white, &primaries, curves);
    if (!p) return p;
    // Replaces the generic names that CreateRGB has already stored.
    p->SetTag(Tags::desc, QStringLiteral("sRGB IEC61966-2.1"));
    p->SetTag(Tags::dmdd, QStringLiteral("sRGB built-in"));
    return p;
}

cProfile::ptr_t cProfile::Create_CMYK()
{
    InitColorResources();
    ptr_t p(new cProfile);
    if (!p->Load(QStringLiteral(":/profile/cmyk.icc"))) return ptr_t();
    // Names are added only where the resource has none; setting a tag also discards any bytes kept
    // from the load.
    if (!p->HasTag(Tags::desc)) p->SetTag(Tags::desc, QStringLiteral("CMYK virtual profile"));
    if (!p->HasTag(Tags::dmdd)) p->SetTag(Tags::dmdd, QStringLiteral("CMYK built-in"));
    return p;
}

cProfile::ptr_t cProfile::CreateLab(const sCIExyY* white)
{
    ptr_t p = CreateRGB(white, nullptr, nullptr);
    p->SetDeviceClass(kAbstract);
    p->SetColorSpace(kLab);
    p->SetPCS(kLab);
    p->SetTag(Tags::desc, QStringLiteral("Lab %1identity").arg(WhiteName(white)));
    p->SetTag(Tags::dmdd, QStringLiteral("Lab built-in"));
    p->SetTag(kA2B0, IdentityLUT());
    p->SetTag(kB2A0, IdentityLUT());
    return p;
}

cProfile::ptr_t cProfile::CreateLab_V4(const sCIExyY* white)
{
    ptr_t p = CreateRGB(white, nullptr, nullptr);
    // The major version sits in the top byte, so this is version 4.0.
    p->SetFormatVersion(0x04000000);
    p->SetDeviceClass(kAbstract);
    p->SetColorSpace(kLab);
    p->SetPCS(kLab);
    p->SetTag(Tags::desc, QStringLiteral("Lab %1identity v4").arg(WhiteName(white)));
    p->SetTag(Tags::dmdd, QStringLiteral("Lab v4 built-in"));
    p->SetTag(kA2B0, IdentityLUT());
    p->SetTag(kB2A0, IdentityLUT());
    return p;
}

cProfile::ptr_t cProfile::CreateXYZ()
{
    sCIExyY d50;
    d50.Set(kD50);
    ptr_t p = CreateRGB(&d50, nullptr, nullptr);
    p->SetDeviceClass(kAbstract);
    p->SetColorSpace(kXYZ);
    p->SetPCS(kXYZ);
    p->SetTag(Tags::desc, QStringLiteral("XYZ identity"));
    p->SetTag(Tags::dmdd, QStringLiteral("XYZ built-in"));
    p->SetTag(kA2B0, IdentityLUT());
    p->SetTag(kB2A0, IdentityLUT());
    p->SetTag(kPre0, IdentityLUT());
    return p;
}

cProfile::ptr_t cProfile::CreateNULL()
{
    ptr_t p(new cProfile);
    p->SetDeviceClass(kOutput);
    p->SetColorSpace(kGray);
    p->SetPCS(kLab);
    // Every colour goes to 0. The curve has two zero entries rather than
    // none: an empty curve in an active curve stage cannot be interpolated.
    cGammaTable zero;
    zero.table.assign(2, 0);
    // Three Lab channels in and one gray channel out: the connection space to device direction,
    // hence the B2A0 tag below.
    cLUT lut(0, 3, 1, false);
    lut.SetLinearTable(2, &zero);
    p->SetTag(kB2A0, lut);
    return p;
}

cProfile::ptr_t cProfile::CreateAbstractBCHSW(float bright, float contrast, float hue, float saturation,
                                              int sourceTemp, int destinationTemp)
{
    sCIEXYZ src = kD50, dst = kD50;
    src.SetWhitePointFromTemp(sourceTemp);
    dst.SetWhitePointFromTemp(destinationTemp);
    // The order is the one BCHSWSampler reads by index.
    float context[10] = {bright, contrast, hue, saturation, src.X, src.Y, src.Z, dst.X, dst.Y, dst.Z};
    cLUT lut(33, 3, 3, false);
    if (!lut.Sample3DGrid(&BCHSWSampler, context, eSampler_Flags())) return ptr_t();
    ptr_t p(new cProfile);
    p->SetDeviceClass(kAbstract);
    p->SetColorSpace(kLab);
    p->SetPCS(kLab);
    p->SetTag(Tags::desc, QStringLiteral("CMM BCHSW abstract profile"));
    p->SetTag(Tags::dmdd, QStringLiteral("BCHSW built-in"));
    p->SetTag(kA2B0, lut);
    p->SetTag(Tags::wtpt, kD50);
    return p;
}

cProfile::ptr_t cProfile::CreateDeviceLink(const cXForm& xform, int flags)
{
    const icColorSpaceSignature in = xform.entrySpace;
    const icColorSpaceSignature out = xform.exitSpace;
    icProfileClassSignature deviceClass = kLink;
    icColorSpaceSignature space = in;
    icColorSpaceSignature pcs = out;
    // Without this flag the profile stays a link from entry to exit space. With it, RGB to Lab
    // becomes an input profile, Lab to XYZ an abstract one, and RGB to CMYK remains a link.
    if (flags & XForm_GuessDeviceClass) {
        if (!IsPCS(in)) {
            deviceClass = IsPCS(out) ? kInput : kLink;
        } else if (IsPCS(out)) {
            deviceClass = kAbstract;
        } else {
            // A profile names its device space first, so Lab to CMYK is recorded as colour space
            // CMYK with connection space Lab, the reverse of the transform's direction.
            deviceClass = kOutput;
            space = out;
            pcs = in;
        }
    }
    cLUT lut;
    // A table the transform already holds is copied; otherwise one is computed, and a table still
    // not set up means failure.
    if (xform.deviceLink.IsSetUp())
        lut = xform.deviceLink;
    else
        xform.PrecalculateDeviceLink(lut, eXForm_Flags(std::uint32_t(flags)));
    if (!lut.IsSetUp()) return ptr_t();
    ptr_t p(new cProfile);
    p->SetDeviceClass(deviceClass);
    p->SetColorSpace(space);
    p->SetPCS(pcs);
    p->SetRenderingIntent(xform.intent);
    p->SetTag(Tags::desc, QStringLiteral("Device link"));
    p->SetTag(Tags::dmdd, QStringLiteral("Device link built-in"));
    p->SetTag(Tags::wtpt, kD50);
    // An output profile's table runs from connection space to device, which is B2A0; the other
    // classes use A2B0.
    p->SetTag(deviceClass == kOutput ? kB2A0 : kA2B0, lut);
    return p;
}

cProfile::ptr_t cProfile::CreateInkLimitingDeviceLink(icColorSpaceSignature space, float limit)
{
    // Any other space ends the program through qFatal, so callers must check it beforehand.
    if (space != kCMYK) {
        qFatal("InkLimiting: Only CMYK currently supported\n");
        return ptr_t();
    }
    // Written as a negated range test so that NaN is caught too. 450 becomes 400, while -5 and NaN
    // become 0.
    if (!(limit >= 0.0f && limit <= 400.0f)) {
        qCritical("InkLimiting: limit should be between 0..400\n");
        limit = limit > 400.0f ? 400.0f : 0.0f;
    }
    // 17 points on each of four channels make 83521 nodes, each passed through the sampler with
    // the limit as corrected above.
    cLUT lut(17, ChannelsOf(kCMYK), ChannelsOf(kCMYK), false);
    if (!lut.Sample3DGrid(&InkLimitingSampler, &limit, eSampler_Flags())) return ptr_t();
    ptr_t p = NewLinkProfile(kCMYK, kCMYK, "Ink limiting device link", "ink limiting built-in");
    p->SetTag(kA2B0, lut);
    return p;
}

cProfile::ptr_t cProfile::CreateLinearizationDeviceLink(icColorSpaceSignature space,
                                                        const cGammaTable* curves)
{
    const int n = ChannelsOf(space);
    cLUT lut(0, n, n, false);
    // Curves are per channel, so CMYK needs four. With a null pointer the table has no stage set
    // and the link leaves values as they are.
    if (curves) lut.SetLinearTable(1, curves);
    ptr_t p = NewLinkProfile(space, space, "Linearization device link", "linearization built-in");
    p->SetTag(kA2B0, lut);
    return p;
}

} // namespace CMM
} // namespace Qorva
