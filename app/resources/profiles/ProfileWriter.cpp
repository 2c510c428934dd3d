// Writes the two wide-gamut RGB profiles the application carries, with the
// colour engine's own profile builder and writer, at build time: no profile
// file is taken from elsewhere.
//
// Usage: app_profile_gen <output folder>
#include "color/cmm/CIE.h"
#include "color/xform/cGammaTable.h"
#include "color/xform/cProfile.h"

#include <QDir>
#include <QString>

#include <cstdio>

using Qorva::CMM::cGammaTable;
using Qorva::CMM::cProfile;
using Qorva::CMM::sCIExyY;
using Qorva::CMM::sCIExyYTriple;

namespace {

// Matrix-shaper profile of the primaries and white point, each channel a pure
// power curve.
cProfile::ptr_t rgbProfile(const sCIExyY& white, const sCIExyYTriple& primaries, float gamma,
                           const QString& description)
{
    cGammaTable curves[3];
    curves[0].Build(1024, /*type=*/1, &gamma);
    curves[1] = curves[0];
    curves[2] = curves[0];
    cProfile::ptr_t profile = cProfile::CreateRGB(&white, &primaries, curves);
    if (profile) {
        profile->SetTag(Qorva::CMM::Tags::desc, description);
        profile->SetTag(Qorva::CMM::Tags::dmdd, description);
    }
    return profile;
}

bool write(const cProfile::ptr_t& profile, const QString& path)
{
    if (!profile || !profile->Save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);

    // The photographic wide gamut: D50 white, primaries at the spectrum's edge, gamma 1.8.
    const sCIExyY d50{0.3457f, 0.3585f, 1.0f};
    const sCIExyYTriple romm{{0.7347f, 0.2653f, 1.0f}, {0.1596f, 0.8404f, 1.0f}, {0.0366f, 0.0001f, 1.0f}};
    // The 1998 wide gamut of print work: D65 white, gamma 563/256.
    sCIExyY d65;
    d65.SetWhitePointFromTemp(6504);
    const sCIExyYTriple wide1998{{0.64f, 0.33f, 1.0f}, {0.21f, 0.71f, 1.0f}, {0.15f, 0.06f, 1.0f}};

    const bool ok = write(rgbProfile(d50, romm, 1.8f, QStringLiteral("ProPhoto RGB")),
                          folder + QStringLiteral("/ProPhoto.icm")) &&
                    write(rgbProfile(d65, wide1998, 563.0f / 256.0f, QStringLiteral("AdobeRGB1998")),
                          folder + QStringLiteral("/AdobeRGB1998.icc"));
    return ok ? 0 : 1;
}
