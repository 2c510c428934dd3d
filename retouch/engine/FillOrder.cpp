// The recursive Gaussian follows Young and van Vliet (1995): a fixed cost per
// pixel whatever sigma is. Lines shorter than its three-sample start-up are
// left as they are: a line of one or two samples has nothing to blur across
// that the other direction does not already carry.
#include "retouch/engine/FillOrder.h"

#include "retouch/engine/FillThreads.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace Qorva {
namespace Document {
namespace Filters {

namespace {

struct Coefficients
{
    float B, a1, a2, a3, s;
};

Coefficients coefficients(float sigma)
{
    float q;
    if (sigma >= 2.5f)
        q = 0.98711f * sigma - 0.96330f;
    else if (sigma >= 0.5f)
        q = 3.97156f - 4.14554f * float(std::sqrt(1.0 - 0.26891 * double(sigma)));
    else
        q = 0.229541f * sigma;
    const float q2 = q * q, q3 = q2 * q;
    const float b0 = 1.57825f + 2.44413f * q + 1.4281f * q2 + 0.422205f * q3;
    const float b1 = 2.44413f * q + 2.85619f * q2 + 1.26661f * q3;
    const float b2 = -(1.4281f * q2 + 1.26661f * q3);
    const float b3 = 0.422205f * q3;
    Coefficients c;
    c.a1 = b1 / b0;
    c.a2 = b2 / b0;
    c.a3 = b3 / b0;
    c.s = c.a1 + c.a2 + c.a3;
    c.B = 1.0f - c.s;
    return c;
}

// One line: n samples step apart, from in to out (which may be the same).
void blurLine(const float* in, float* out, int n, int step, const Coefficients& c, std::vector<float>& w,
              std::vector<float>& y)
{
    if (n < 3) {
        for (int k = 0; k < n; ++k)
            out[k * step] = in[k * step];
        return;
    }
    w[0] = in[0];
    w[1] = c.B * in[step] + c.s * w[0];
    w[2] = c.B * in[2 * step] + c.a1 * w[1] + (c.a2 + c.a3) * w[0];
    for (int k = 3; k < n; ++k)
        w[k] = c.B * in[k * step] + c.a1 * w[k - 1] + c.a2 * w[k - 2] + c.a3 * w[k - 3];
    y[n - 1] = w[n - 1];
    y[n - 2] = c.B * w[n - 2] + c.s * y[n - 1];
    y[n - 3] = c.B * w[n - 3] + c.a1 * y[n - 2] + (c.a2 + c.a3) * y[n - 1];
    for (int k = n - 4; k >= 0; --k)
        y[k] = c.B * w[k] + c.a1 * y[k + 1] + c.a2 * y[k + 2] + c.a3 * y[k + 3];
    for (int k = 0; k < n; ++k)
        out[k * step] = y[k];
}

// Adds to out[x] the taps k = 1 .. n - 1 over in's samples x - k and x + k,
// their sum or (Difference) the left one less the right one, in the order of
// k for every x: the columns [inner0, inner1) need no clamping to the row
// and run a tap at a time over all of them.
template <bool Difference>
void addRowTaps(float* out, const float* in, int width, const float* taps, int n, int inner0, int inner1)
{
    auto pair = [](float left, float right) { return Difference ? left - right : left + right; };
    auto side = [&](int x) {
        for (int k = 1; k < n; ++k)
            out[x] += taps[k] * pair(in[std::max(0, x - k)], in[std::min(width - 1, x + k)]);
    };
    for (int x = 0; x < inner0; ++x)
        side(x);
    for (int x = inner1; x < width; ++x)
        side(x);
    for (int k = 1; k < n; ++k)
        for (int x = inner0; x < inner1; ++x)
            out[x] += taps[k] * pair(in[x - k], in[x + k]);
}

} // namespace

void blurRecursive(float* map, int width, int height, float sigma, float* scratch, int threads)
{
    if (width <= 0 || height <= 0) return;
    const Coefficients c = coefficients(sigma);
    const std::size_t line = std::size_t(std::max(width, height));
    forBands(threads, height, width, [&](int r0, int r1) {
        std::vector<float> w(line), y(line);
        for (int r = r0; r < r1; ++r)
            blurLine(map + std::size_t(r) * width, scratch + std::size_t(r) * width, width, 1, c, w, y);
    });
    forBands(threads, width, height, [&](int c0, int c1) {
        std::vector<float> w(line), y(line);
        for (int col = c0; col < c1; ++col)
            blurLine(scratch + col, map + col, height, width, c, w, y);
    });
}

void gradientEnergy(const float* L, int width, int height, float* energy, int threads)
{
    if (width <= 0 || height <= 0) return;
    float g[12], d[12];
    int n = 0;
    for (int i = 0; i < 12; ++i) {
        g[i] = std::exp(-float(i * i) / 0.72f);
        d[i] = -float(i) * g[i] / 0.36f;
        n = i + 1;
        if (g[i] < 0.0001f) {
            n = i;
            break;
        }
    }
    auto cy = [&](int y) { return std::clamp(y, 0, height - 1); };
    const std::size_t size = std::size_t(width) * height;
    // Left uninitialised: the first pass writes every sample, in its bands.
    const std::unique_ptr<float[]> A(new float[size]), B(new float[size]);
    // The second pass reads rows of A and B that other bands make: the passes
    // are two jobs.
    // Each sample sums its taps in the same order however its row is walked:
    // the columns away from the sides, which need no clamping, run over
    // whole rows of taps at a time, and the results are the same.
    const int inner0 = std::min(width, std::max(0, n - 1)), inner1 = std::max(inner0, width - n + 1);
    forBands(threads, height, std::max(1, n) * width, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const float* row = L + std::size_t(y) * width;
            float *a = &A[std::size_t(y) * width], *b = &B[std::size_t(y) * width];
            for (int x = 0; x < width; ++x)
                a[x] = b[x] = g[0] * row[x];
            for (int k = 1; k < n; ++k) {
                const float *below = L + std::size_t(cy(y + k)) * width,
                            *above = L + std::size_t(cy(y - k)) * width;
                for (int x = 0; x < width; ++x)
                    b[x] += g[k] * (below[x] + above[x]);
            }
            addRowTaps<false>(a, row, width, g, n, inner0, inner1);
        }
    });
    forBands(threads, height, std::max(1, n) * width, [&](int y0, int y1) {
        std::vector<float> gx(static_cast<std::size_t>(width)), gy(static_cast<std::size_t>(width));
        for (int y = y0; y < y1; ++y) {
            const float* a = &A[std::size_t(y) * width];
            std::fill(gx.begin(), gx.end(), 0.0f);
            std::fill(gy.begin(), gy.end(), 0.0f);
            for (int k = 1; k < n; ++k) {
                const float *above = &B[std::size_t(cy(y - k)) * width],
                            *below = &B[std::size_t(cy(y + k)) * width];
                for (int x = 0; x < width; ++x)
                    gy[std::size_t(x)] += d[k] * (above[x] - below[x]);
            }
            addRowTaps<true>(gx.data(), a, width, d, n, inner0, inner1);
            float* e = energy + std::size_t(y) * width;
            for (int x = 0; x < width; ++x)
                e[x] = gx[std::size_t(x)] * gx[std::size_t(x)] + gy[std::size_t(x)] * gy[std::size_t(x)];
        }
    });
}

void unfilledBounds(int width, int height, FillBox& box, const unsigned char* known, int* count, int threads)
{
    FillBox run{width, -1, height, -1};
    int n = 0;
    if (box.isEmpty()) {
        box = run;
        if (count) *count = 0;
        return;
    }
    // Each row's bounds and count, combined in row order: minima, maxima and
    // sums come out the same whatever the bands.
    const int rows = box.y1 - box.y0 + 1;
    std::vector<int> first(std::size_t(rows), width), last(std::size_t(rows), -1),
        counts(std::size_t(rows), 0);
    forBands(threads, rows, box.x1 - box.x0 + 1, [&](int r0, int r1) {
        for (int r = r0; r < r1; ++r) {
            const unsigned char* row = known + std::size_t(box.y0 + r) * width;
            for (int x = box.x0; x <= box.x1; ++x) {
                if (row[x]) continue;
                first[r] = std::min(first[r], x);
                last[r] = x;
                ++counts[r];
            }
        }
    });
    for (int r = 0; r < rows; ++r) {
        if (!counts[r]) continue;
        run.x0 = std::min(run.x0, first[r]);
        run.x1 = std::max(run.x1, last[r]);
        run.y0 = std::min(run.y0, box.y0 + r);
        run.y1 = box.y0 + r;
        n += counts[r];
    }
    box = run;
    if (count) *count = n;
}

void updatePriority(const FillBox& box, float factor, int r, int width, int height,
                    const unsigned char* known, float* priority, const float* energy, const float* confidence)
{
    for (int y = box.y0; y <= box.y1; ++y)
        for (int x = box.x0; x <= box.x1; ++x) {
            const std::size_t i = std::size_t(y) * width + x;
            if (known[i]) {
                priority[i] = -1.0f;
                continue;
            }
            int n = 0;
            float S = 0.0f;
            const int wy1 = std::min(height - 1, y + r), wx1 = std::min(width - 1, x + r);
            for (int wy = std::max(0, y - r); wy <= wy1; ++wy)
                for (int wx = std::max(0, x - r); wx <= wx1; ++wx) {
                    const std::size_t j = std::size_t(wy) * width + wx;
                    if (known[j]) {
                        ++n;
                        S += energy[j];
                    }
                }
            priority[i] = n == 0 ? 0.0f : (float(n) + factor * 0.007f * S / float(n)) * confidence[i];
        }
}

bool pickFrontPixel(int width, const FillBox& box, const unsigned char* known, const float* priority, int& px,
                    int& py, int& count)
{
    float best = -1.0f;
    count = 0;
    for (int y = box.y0; y <= box.y1; ++y)
        for (int x = box.x0; x <= box.x1; ++x) {
            const std::size_t i = std::size_t(y) * width + x;
            if (known[i]) continue;
            ++count;
            if (priority[i] > best) {
                best = priority[i];
                px = x;
                py = y;
            }
        }
    return count > 0;
}

} // namespace Filters
} // namespace Document
} // namespace Qorva
