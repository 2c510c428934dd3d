// White points: RGB-to-XYZ matrices from primaries, Bradford chromatic
// adaptation of colours and matrices, and names of white points for profile
// descriptions.
#pragma once

#include "color/cmm/CIE.h"
#include "color/cmm/Matrix33.h"

#include <QString>

namespace Qorva {
namespace CMM {

// The Bradford cone-response matrix, used whenever no other is given.
const mat33real_t& BradfordMatrix();

bool BuildRGB2XYZ_TransferMatrix(mat33real_t& out, const sCIExyY& white, const sCIExyYTriple& primaries);
// Whether a white and three primaries are an RGB colour space a profile can
// be built of: every coordinate a finite chromaticity (x and y in 0..1, x + y
// at most 1), the white's y above 0, the primaries' matrix invertible and the
// RGB-to-XYZ matrix made of them finite and invertible (a white on the line of
// two primaries is not). The one check of numbers that a file gives.
bool IsRGBColorSpace(const sCIExyY& white, const sCIExyYTriple& primaries);
// Adapts colours seen under `from` to `to`; a null cone matrix means Bradford.
bool AdaptationMatrix(mat33real_t& out, const sCIEXYZ& from, const sCIEXYZ& to, const mat33real_t* cone);
bool AdaptToIlluminant(sCIEXYZ& out, const sCIEXYZ& sourceWhite, const sCIEXYZ& illuminant,
                       const sCIEXYZ& value);
bool AdaptMatrixToD50(mat33real_t& m, const sCIExyY& white);
bool AdaptMatrixFromD50(mat33real_t& m, const sCIExyY& white);

QString ShortIdentifyWhitePoint(const sCIExyY& white);
QString IdentifyWhitePoint(const sCIExyY& white);

// One entry of the white-point name table.
struct WhitePointName
{
    char name[32];
    sCIExyY value;
};

// Fills the 110 daylight entries (4000 K, then 4100 K to 14900 K); returns 110.
int FillDaylightWhitePoints(WhitePointName* entries);
// Correlated colour temperature by Robertson's method, or -1.
float TemperatureFromWhitePoint(const sCIExyY& white);

} // namespace CMM
} // namespace Qorva
