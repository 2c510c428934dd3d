// What the demosaic tests measure a development by: PSNR against the
// photograph it was made from, and the 16-bit PPM that the reference raw
// developers write on standard output.
#pragma once

#include <QByteArray>

#include <cmath>
#include <cstddef>
#include <vector>

namespace Qorva {
namespace TestSupport {

// PSNR in dB of interleaved RGB `a` against `b`, both `w` x `h`, each value
// divided by its side's white, over the pixels at least `border` from every
// edge (where a demosaic has fewer neighbours to go by). 0 when a size does
// not match; 99 when the two are the same there.
template <class A, class B>
double InteriorPsnr(const std::vector<A>& a, double whiteA, const std::vector<B>& b, double whiteB, int w,
                    int h, int border = 8)
{
    if (a.size() != b.size() || a.size() != std::size_t(w) * h * 3) return 0;
    double sum = 0;
    long long n = 0;
    for (int y = border; y < h - border; ++y)
        for (int x = border; x < w - border; ++x)
            for (int k = 0; k < 3; ++k) {
                const std::size_t i = (std::size_t(y) * w + x) * 3 + k;
                const double d = double(a[i]) / whiteA - double(b[i]) / whiteB;
                sum += d * d;
                ++n;
            }
    return sum > 0 ? 10 * std::log10(double(n) / sum) : 99;
}

// A binary PPM of 16-bit samples: its size and its big-endian samples.
struct Ppm16
{
    int w = 0, h = 0;
    // w * h * 3 samples of two bytes each, in the parsed buffer; null when
    // the header does not read or the samples fall short.
    const unsigned char* samples = nullptr;

    unsigned sample(std::size_t i) const { return unsigned(samples[2 * i]) << 8 | samples[2 * i + 1]; }
};

// Reads the header (magic, width, height, maximum) of the PPM in `out`,
// which must outlive the result.
Ppm16 ParsePpm16(const QByteArray& out);

} // namespace TestSupport
} // namespace Qorva
