// A photograph-like test picture for the fill tests of the engine and the
// filter, marks of every kind to fill on it, and the score of a fill over
// its marked pixels.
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

// Thin scratches (random walks 2 to 4 pixels wide), dust specks of radius 2
// to 6 and one leaning blob, all inside the 600 x 400 window at (ox, oy).
inline std::vector<bool> scratchesDustAndBlob(int w, int h, int ox, int oy)
{
    std::vector<bool> m(std::size_t(w) * h, false);
    std::mt19937 rng(17);
    auto disc = [&](float cx, float cy, float r) {
        for (int y = int(cy - r); y <= int(cy + r); ++y)
            for (int x = int(cx - r); x <= int(cx + r); ++x)
                if ((float(x) - cx) * (float(x) - cx) + (float(y) - cy) * (float(y) - cy) <= r * r)
                    m[std::size_t(y) * w + x] = true;
    };
    for (int k = 0; k < 4; ++k) {
        float x = float(ox + 60 + int(rng() % 200)), y = float(oy + 40 + 80 * k);
        float angle = float(rng() % 100) / 100.0f - 0.5f;
        const float r = float(2 + k % 3) / 2.0f;
        for (int s = 0; s < 220; ++s) {
            angle += (float(rng() % 100) / 100.0f - 0.5f) * 0.1f;
            x += std::cos(angle);
            y += std::sin(angle) * 0.3f;
            disc(x, y, r);
        }
    }
    for (int k = 0; k < 12; ++k)
        disc(float(ox + 350 + int(rng() % 220)), float(oy + 20 + int(rng() % 150)), float(2 + k % 5));
    const int cx = ox + 460, cy = oy + 300;
    for (int y = cy - 70; y <= cy + 70; ++y)
        for (int x = cx - 70; x <= cx + 70; ++x) {
            const float u = float(x - cx) * 0.8f + float(y - cy) * 0.6f;
            const float v = float(x - cx) * -0.6f + float(y - cy) * 0.8f;
            if (u * u / 3600.0f + v * v / 900.0f <= 1.0f) m[std::size_t(y) * w + x] = true;
        }
    return m;
}

} // namespace FillTest
