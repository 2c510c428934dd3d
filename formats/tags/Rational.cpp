// The rational conversion. The arithmetic runs in 64-bit integers so that an
// intermediate numerator or denominator past 32 bits is seen and refused
// instead of wrapping.
#include "formats/tags/Rational.h"

#include <boost/integer/common_factor_rt.hpp>

#include <cmath>
#include <cstdint>
#include <limits>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

constexpr qint64 kLimit = std::numeric_limits<qint32>::max();
// Each step at least halves the error in practice; the cap only guards
// against values that oscillate at the edge of the precision.
constexpr int kMaxSteps = 64;

} // namespace

template <typename T> Rational FloatToRational(T x)
{
    if (std::isnan(x)) return Rational(0, 1);
    if (x >= T(kLimit)) return Rational(qint32(kLimit), 1);
    if (x <= -T(kLimit)) return Rational(qint32(-kLimit), 1);

    qint64 n = qint64(x); // truncation towards zero, in range after the tests above
    qint64 d = 1;
    const T tolerance = std::fabs(x / T(100000));
    qint64 bestN = n;
    qint64 bestD = d;
    float bestError = float(std::fabs(x - T(n) / T(d)));
    for (int step = 0; step < kMaxSteps; ++step) {
        const T error = x - T(n) / T(d);
        if (!(float(std::fabs(error)) > float(tolerance))) break;
        const T r = T(1) / error;
        // A correction smaller than 1/2^31 cannot be expressed any more.
        if (!(std::fabs(r) < T(kLimit))) break;
        const qint64 k = r < 0 ? qint64(r - T(0.5)) : qint64(r + T(0.5));
        if (k == 0) break;
        const qint64 absK = k < 0 ? -k : k;
        const qint64 nextN = k >= 0 ? absK * n + d : absK * n - d;
        const qint64 nextD = d * absK;
        const qint64 absN = nextN < 0 ? -nextN : nextN;
        const std::uint64_t g = boost::integer::gcd(std::uint64_t(absN), std::uint64_t(nextD));
        const qint64 reducedN = g > 1 ? nextN / qint64(g) : nextN;
        const qint64 reducedD = g > 1 ? nextD / qint64(g) : nextD;
        if (reducedD > kLimit || reducedN > kLimit || reducedN < -kLimit) break;
        n = reducedN;
        d = reducedD;
        const float e = float(std::fabs(x - T(n) / T(d)));
        if (e < bestError) {
            bestError = e;
            bestN = n;
            bestD = d;
        }
    }
    if (bestN < 0 && bestD < 0) {
        bestN = -bestN;
        bestD = -bestD;
    }
    return Rational(qint32(bestN), qint32(bestD));
}

template Rational FloatToRational<float>(float);
template Rational FloatToRational<double>(double);

Rational::Rational(float x) : Rational(FloatToRational(x)) {}
Rational::Rational(double x) : Rational(FloatToRational(x)) {}

namespace {

template <typename T> URational ToURational(T x)
{
    if (x >= T(kLimit)) {
        const T top = T(std::numeric_limits<quint32>::max());
        return URational(x >= top ? std::numeric_limits<quint32>::max() : quint32(x), 1);
    }
    const Rational r = FloatToRational(x);
    return URational(quint32(r.numerator), quint32(r.denominator));
}

} // namespace

URational::URational(float x) : URational(ToURational(x)) {}
URational::URational(double x) : URational(ToURational(x)) {}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
