// A photograph-like test picture for the fill tests of the engine and the
// filter, marks of every kind to fill on it, and the score of a fill over
// its marked pixels.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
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

// Interleaved 8-bit RGB: grass stems against the sky, a fine texture of
// thin near-vertical lines of every brightness over a smooth gradient, on
// which patches that do not fit show at once.
inline std::vector<std::uint8_t> stems(int w, int h, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> v(std::size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &v[(std::size_t(y) * w + x) * 3];
            p[0] = std::uint8_t(120 + 60 * y / h);
            p[1] = std::uint8_t(150 + 50 * y / h);
            p[2] = std::uint8_t(230 - 20 * x / w);
        }
    struct Stem
    {
        float x, slant, width;
        int level, top;
    };
    std::vector<Stem> all;
    for (float x = 0.0f; x < float(w); x += 2.0f + float(rng() % 7))
        all.push_back(Stem{x, float(int(rng() % 61) - 30) / 200.0f, 1.0f + float(rng() % 3),
                           40 + int(rng() % 170), int(rng() % (h / 2 + 1))});
    for (const Stem& s : all)
        for (int y = s.top; y < h; ++y) {
            const float cx = s.x + s.slant * float(y - s.top);
            for (int x = std::max(0, int(cx)); x < std::min(w, int(cx + s.width) + 1); ++x) {
                // The stem's edges blend with what lies behind them.
                const float cover =
                    std::clamp(std::min(float(x + 1) - cx, cx + s.width - float(x)), 0.0f, 1.0f);
                std::uint8_t* p = &v[(std::size_t(y) * w + x) * 3];
                const int colour[3] = {s.level / 2, s.level, s.level / 3};
                for (int c = 0; c < 3; ++c)
                    p[c] = std::uint8_t(std::lround(float(p[c]) * (1.0f - cover) + float(colour[c]) * cover));
            }
        }
    return v;
}

// Interleaved 8-bit RGB: the pores of pale wood, dark specks a few pixels
// long strung along slanted grain lines over a pale ground. Each speck fades
// out so softly that the picture has few strong steps between neighbours,
// and none continues another: a patch that does not fit cuts specks in two,
// and its seam shows as a strong straight edge.
inline std::vector<std::uint8_t> specks(int w, int h, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> v(std::size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float shade = 210.0f + 15.0f * std::sin(float(x) / 310.0f) * std::cos(float(y) / 190.0f);
            std::uint8_t* p = &v[(std::size_t(y) * w + x) * 3];
            p[0] = std::uint8_t(shade);
            p[1] = std::uint8_t(shade + 10.0f);
            p[2] = std::uint8_t(shade - 15.0f);
        }
    // Grain lines run down and to the right, 14 to 40 pixels apart.
    const float slant = 0.45f, norm = std::sqrt(1.0f + slant * slant);
    for (float line = -slant * float(w); line < float(h); line += 14.0f + float(rng() % 27)) {
        for (float x = 0.0f; x < float(w); x += 3.0f + float(rng() % 22)) {
            const float cx = x, cy = line + slant * x + float(int(rng() % 7) - 3);
            if (cy < -20.0f || cy > float(h) + 20.0f) continue;
            // Gaussian spreads along and across the grain, and the depth.
            const float a = 3.0f + float(rng() % 40) / 10.0f, b = 3.0f + float(rng() % 10) / 10.0f;
            const float dark = 50.0f + float(rng() % 50);
            const int r = int(2.5f * a) + 1;
            for (int y = std::max(0, int(cy) - r); y <= std::min(h - 1, int(cy) + r); ++y)
                for (int xx = std::max(0, int(cx) - r); xx <= std::min(w - 1, int(cx) + r); ++xx) {
                    const float dx = float(xx) - cx, dy = float(y) - cy;
                    const float u = (dx + slant * dy) / norm, t = (dy - slant * dx) / norm;
                    const float cover = std::exp(-0.5f * (u * u / (a * a) + t * t / (b * b)));
                    std::uint8_t* p = &v[(std::size_t(y) * w + xx) * 3];
                    const float sub[3] = {dark * 0.8f, dark, dark * 0.9f};
                    for (int c = 0; c < 3; ++c)
                        p[c] = std::uint8_t(std::clamp(float(p[c]) - cover * sub[c], 0.0f, 255.0f));
                }
        }
    }
    return v;
}

// Interleaved 8-bit RGB: soft dark and pale blotches, elongated along the
// grain, over a pale ground, as an enlarged photograph of wood or bark
// shows them: strong contrast a few pixels across but no sharp step
// between neighbours, so that any cut between patches whose sources do not
// continue each other shows as an edge the picture has not.
inline std::vector<std::uint8_t> blotches(int w, int h, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    std::vector<float> dark(std::size_t(w) * h, 0.0f);
    const long long count = (long long)w * h / 120;
    for (long long k = 0; k < count; ++k) {
        const float cx = u(rng) * float(w), cy = u(rng) * float(h);
        const float along = 4.0f + 10.0f * u(rng), across = 2.0f + 3.0f * u(rng);
        const float angle = 0.35f + 0.3f * (u(rng) - 0.5f), c = std::cos(angle), s = std::sin(angle);
        const float level = (u(rng) < 0.5f ? 1.0f : -0.6f) * (50.0f + 40.0f * u(rng));
        const int r = int(along) + 1;
        for (int y = std::max(0, int(cy) - r); y <= std::min(h - 1, int(cy) + r); ++y)
            for (int x = std::max(0, int(cx) - r); x <= std::min(w - 1, int(cx) + r); ++x) {
                const float dx = float(x) - cx, dy = float(y) - cy;
                const float a = (dx * c + dy * s) / along, b = (dy * c - dx * s) / across;
                if (a * a + b * b <= 1.0f) dark[std::size_t(y) * w + x] = level;
            }
    }
    // Three box blurs of radius 2, along rows and then along columns.
    std::vector<float> line(std::size_t(std::max(w, h)));
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            float* row = &dark[std::size_t(y) * w];
            for (int x = 0; x < w; ++x) {
                float sum = 0.0f;
                for (int d = -2; d <= 2; ++d)
                    sum += row[std::clamp(x + d, 0, w - 1)];
                line[std::size_t(x)] = sum / 5.0f;
            }
            std::copy(line.begin(), line.begin() + w, row);
        }
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y) {
                float sum = 0.0f;
                for (int d = -2; d <= 2; ++d)
                    sum += dark[std::size_t(std::clamp(y + d, 0, h - 1)) * w + x];
                line[std::size_t(y)] = sum / 5.0f;
            }
            for (int y = 0; y < h; ++y)
                dark[std::size_t(y) * w + x] = line[std::size_t(y)];
        }
    }
    std::vector<std::uint8_t> v(std::size_t(w) * h * 3);
    const float ground[3] = {205.0f, 208.0f, 185.0f}, tint[3] = {1.0f, 1.1f, 0.9f};
    for (std::size_t i = 0; i < dark.size(); ++i)
        for (int c = 0; c < 3; ++c)
            v[3 * i + std::size_t(c)] = static_cast<std::uint8_t>(
                std::clamp(std::round(ground[c] - tint[c] * dark[i]), 0.0f, 255.0f));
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

// Strong edges that run straight along a column or a row for 3 pixels (a
// step of 24 levels or more in the mean of the channels between neighbours)
// at the marked pixels: the outlines of square patches put side by side are
// such edges, the slanted bands of photo() are not.
inline long long alignedEdges(const std::vector<std::uint8_t>& rgb, int w, int h,
                              const std::vector<bool>& marked)
{
    auto level = [&](int x, int y) {
        const std::uint8_t* p = &rgb[3 * (std::size_t(y) * w + x)];
        return (int(p[0]) + int(p[1]) + int(p[2])) / 3;
    };
    auto step = [&](int x0, int y0, int x1, int y1) { return std::abs(level(x0, y0) - level(x1, y1)) >= 24; };
    long long count = 0;
    for (int y = 1; y + 1 < h; ++y)
        for (int x = 1; x + 1 < w; ++x) {
            if (!marked[std::size_t(y) * w + x]) continue;
            count += step(x, y - 1, x + 1, y - 1) && step(x, y, x + 1, y) && step(x, y + 1, x + 1, y + 1);
            count += step(x - 1, y, x - 1, y + 1) && step(x, y, x, y + 1) && step(x + 1, y, x + 1, y + 1);
        }
    return count;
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
