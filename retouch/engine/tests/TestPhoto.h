// A photograph-like test picture for the fill tests of the engine and the
// filter, and the score of a fill over its marked pixels.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace FillTest {

// Interleaved 8-bit RGB: smooth shading, hard-edged slanted bands, a bright
// disc and grain, so that a fill has structure to follow.
inline std::vector<std::uint8_t> photo(int w, int h, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> v(std::size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float shade = 100.0f + 50.0f * std::sin(float(x) / 170.0f) * std::cos(float(y) / 230.0f);
            const float bands = ((x + y / 2) / 37) % 2 ? 30.0f : -30.0f;
            const float dx = float(x - w / 3), dy = float(y - h / 3);
            const float disc = dx * dx + dy * dy < float(w * w) / 64.0f ? 45.0f : 0.0f;
            for (int c = 0; c < 3; ++c) {
                const float s = shade + bands + disc + float(int(rng() % 17) - 8) + 18.0f * float(c) - 18.0f;
                v[(std::size_t(y) * w + x) * 3 + c] = static_cast<std::uint8_t>(std::clamp(s, 0.0f, 255.0f));
            }
        }
    return v;
}

// PSNR of the marked pixels against the undamaged picture, and their mean level.
struct MarkScore
{
    double psnr = 0.0;
    double mean = 0.0;
};

inline MarkScore scoreMarked(const std::vector<std::uint8_t>& original,
                             const std::vector<std::uint8_t>& result, const std::vector<bool>& marked)
{
    double sq = 0.0, sum = 0.0;
    long long n = 0;
    for (std::size_t i = 0; i < marked.size(); ++i) {
        if (!marked[i]) continue;
        for (int c = 0; c < 3; ++c) {
            const double d = double(result[3 * i + c]) - double(original[3 * i + c]);
            sq += d * d;
            sum += result[3 * i + c];
            ++n;
        }
    }
    MarkScore s;
    if (n == 0) return s;
    const double mse = sq / double(n);
    s.psnr = mse > 0.0 ? 10.0 * std::log10(255.0 * 255.0 / mse) : 99.0;
    s.mean = sum / double(n);
    return s;
}

} // namespace FillTest
