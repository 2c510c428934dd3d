// TIFF RATIONAL and SRATIONAL values and the continued-fraction conversion by
// which the directory writer and the raw readers turn numbers into them.
#pragma once

#include <QtGlobal>

#include <optional>

namespace Qorva {
namespace Document {
namespace FileFormat {

// A TIFF SRATIONAL: plain value, copied freely.
struct Rational
{
    qint32 numerator = 0;
    qint32 denominator = 1;

    Rational() = default;
    Rational(qint32 n, qint32 d) : numerator(n), denominator(d) {}
    explicit Rational(float x);
    explicit Rational(double x);
    // No test of the denominator: n/0 is infinite and 0/0 NaN, as the readers expect.
    explicit operator float() const { return float(numerator) / float(denominator); }
    explicit operator double() const { return double(numerator) / double(denominator); }
};

// A TIFF RATIONAL. Values below 2^31 take the bits of FloatToRational's
// result; larger ones, which a signed fraction cannot hold, saturate at
// 4294967295/1 or keep their integer part over 1.
struct URational
{
    quint32 numerator = 0;
    quint32 denominator = 1;

    URational() = default;
    URational(quint32 n, quint32 d) : numerator(n), denominator(d) {}
    explicit URational(float x);
    explicit URational(double x);
    explicit operator float() const { return float(numerator) / float(denominator); }
    explicit operator double() const { return double(numerator) / double(denominator); }
};

// The fraction within a relative error of 1e-5 of x, found by adding unit
// fractions 1/k. Total: NaN gives 0/1; magnitudes of 2^31 and more saturate
// at +-2147483647/1; a value so small that 1/x leaves 32 bits gives 0/1; the
// loop is bounded and answers the best fraction it met.
template <typename T> Rational FloatToRational(T x);

extern template Rational FloatToRational<float>(float);
extern template Rational FloatToRational<double>(double);

// The fraction of the smallest denominator whose quotient, divided in double
// precision, is x itself: a number read from a RATIONAL or SRATIONAL gives
// back that fraction in lowest terms, which FloatToRational's 1e-5 would
// not (51477928/1000000 is no 4633/90). Empty where no fraction with terms
// of the type's range gives x: NaN, infinities, magnitudes past the range,
// values below zero for a RATIONAL and values too close to zero.
std::optional<URational> ExactURational(double x);
std::optional<Rational> ExactRational(double x);

// The fraction a writer stores for x: the exact one where its denominator
// is one that files hold (cameras and geotaggers write at most seven
// decimal places, while a float's value in [0.5, 1) needs 2^24 below the
// line), else the approximation in short terms of URational(x), Rational(x).
URational WrittenURational(double x);
Rational WrittenRational(double x);

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
