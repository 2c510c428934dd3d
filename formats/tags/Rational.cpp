// The rational conversion. The arithmetic runs in 64-bit integers so that an
// intermediate numerator or denominator past 32 bits is seen and refused
// instead of wrapping.
#include "formats/tags/Rational.h"

#include <boost/integer/common_factor_rt.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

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

namespace {

using Wide = unsigned __int128;

// The numerator and denominator of the simplest fraction that reads as x > 0,
// both at most limit: the first node of the Stern-Brocot path to x that lies
// among the reals rounding to x. The path's nodes are x's semiconvergents,
// found from its continued fraction, which is exact: x is M / 2^k.
std::optional<std::pair<quint64, quint64>> SimplestReadingAs(double x, quint64 limit)
{
    int exponent = 0;
    const double mantissa = std::frexp(x, &exponent);
    const qint64 shift = 53 - qint64(exponent);
    const Wide m = Wide(quint64(std::ldexp(mantissa, 53)));
    if (shift <= 0) {
        // An integer; one past the limit has no fraction.
        if (-shift >= 64 || (m << -shift) > limit) return std::nullopt;
        return std::make_pair(quint64(m << -shift), quint64(1));
    }
    // Below 2^-70 the denominator could not fit, and 2^k could not either.
    if (shift > 120) return std::nullopt;
    auto reads = [x](Wide p, Wide q) { return double(quint64(p)) / double(quint64(q)) == x; };
    Wide a = m;
    Wide b = Wide(1) << shift;
    Wide h2 = 0, k2 = 1; // the convergent before last
    Wide h1 = 1, k1 = 0; // the last convergent
    for (;;) {
        const Wide term = a / b;
        const Wide rest = a % b;
        // This stage's nodes (h2 + j h1) / (k2 + j k1), j = 1 .. term, come
        // nearer to x with every j: the first that reads as x is the answer.
        Wide most = term;
        if (h1 != 0) most = std::min(most, h1 > limit ? Wide(0) : (Wide(limit) - h2) / h1);
        if (k1 != 0) most = std::min(most, k1 > limit ? Wide(0) : (Wide(limit) - k2) / k1);
        if (most >= 1 && reads(h2 + most * h1, k2 + most * k1)) {
            Wide low = 1, high = most;
            while (low < high) {
                const Wide mid = low + (high - low) / 2;
                if (reads(h2 + mid * h1, k2 + mid * k1))
                    high = mid;
                else
                    low = mid + 1;
            }
            return std::make_pair(quint64(h2 + low * h1), quint64(k2 + low * k1));
        }
        if (most < term || rest == 0) return std::nullopt;
        const Wide h = term * h1 + h2;
        const Wide k = term * k1 + k2;
        h2 = h1;
        k2 = k1;
        h1 = h;
        k1 = k;
        a = b;
        b = rest;
    }
}

} // namespace

std::optional<URational> ExactURational(double x)
{
    if (x == 0) return URational(0, 1);
    if (!(x > 0) || std::isinf(x)) return std::nullopt;
    const auto fraction = SimplestReadingAs(x, std::numeric_limits<quint32>::max());
    if (!fraction) return std::nullopt;
    return URational(quint32(fraction->first), quint32(fraction->second));
}

std::optional<Rational> ExactRational(double x)
{
    if (x == 0) return Rational(0, 1);
    if (std::isnan(x) || std::isinf(x)) return std::nullopt;
    const auto fraction = SimplestReadingAs(std::fabs(x), quint64(std::numeric_limits<qint32>::max()));
    if (!fraction) return std::nullopt;
    const qint32 n = qint32(fraction->first);
    return Rational(x < 0 ? -n : n, qint32(fraction->second));
}

namespace {

constexpr quint64 kFinestDenominator = 10000000;

} // namespace

URational WrittenURational(double x)
{
    const std::optional<URational> exact = ExactURational(x);
    return exact && exact->denominator <= kFinestDenominator ? *exact : URational(x);
}

Rational WrittenRational(double x)
{
    const std::optional<Rational> exact = ExactRational(x);
    return exact && quint64(exact->denominator) <= kFinestDenominator ? *exact : Rational(x);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
