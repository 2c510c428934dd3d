// Inversion of the 3 x 3 float matrices.
#include "color/cmm/Matrix33.h"

#include <cmath>
#include <utility>

namespace Qorva {
namespace CMM {

// Applies the same row operations to a copy of the matrix and to a unit matrix in `result`, which
// becomes the inverse once the copy is reduced to the unit matrix. The copy is taken before
// `result` is written, so both may be the same object. Choosing the largest remaining entry of a
// column as pivot limits rounding errors, and the 1e-6 limit is absolute, so matrices of very
// small entries count as singular.
bool mat33real_t::Inverse(mat33real_t& result) const
{
    mat33real_t a = *this;
    result = Identity();
    for (int j = 0; j < 3; ++j) {
        int p = j;
        for (int i = j + 1; i < 3; ++i)
            if (std::fabs(a[i][j]) > std::fabs(a[p][j])) p = i;
        std::swap(a[p], a[j]);
        std::swap(result[p], result[j]);
        if (std::fabs(double(a[j][j])) <= 1e-6) return false;
        const float inv = 1.0f / a[j][j];
        for (int k = 0; k < 3; ++k) {
            a[j][k] *= inv;
            result[j][k] *= inv;
        }
        for (int i = 0; i < 3; ++i) {
            if (i == j) continue;
            const float f = a[i][j];
            for (int k = 0; k < 3; ++k) {
                a[i][k] -= f * a[j][k];
                result[i][k] -= f * result[j][k];
            }
        }
    }
    return true;
}

} // namespace CMM
} // namespace Qorva
