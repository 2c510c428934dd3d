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

// blurLine along `count` (at most kBlock) lines at once, from in to out:
// sample k of line j lies at k * along + j * across. Each line takes
// blurLine's sums in blurLine's order; the lines side by side keep the
// recursion of each from waiting on its last step, and down columns every
// row read serves them all.
constexpr int kBlock = 16;

void blurLines(const float* in, float* out, int count, int n, std::size_t along, std::size_t across,
               const Coefficients& c, std::vector<float>& w, std::vector<float>& y)
{
    auto I = [&](int k, int j) { return in[std::size_t(k) * along + std::size_t(j) * across]; };
    if (n < 3) {
        for (int k = 0; k < n; ++k)
            for (int j = 0; j < count; ++j)
                out[std::size_t(k) * along + std::size_t(j) * across] = I(k, j);
        return;
    }
    auto W = [&](int k) { return &w[std::size_t(k) * kBlock]; };
    auto Y = [&](int k) { return &y[std::size_t(k) * kBlock]; };
    for (int j = 0; j < count; ++j) {
        W(0)[j] = I(0, j);
        W(1)[j] = c.B * I(1, j) + c.s * W(0)[j];
        W(2)[j] = c.B * I(2, j) + c.a1 * W(1)[j] + (c.a2 + c.a3) * W(0)[j];
    }
    for (int k = 3; k < n; ++k) {
        float *wk = W(k), *w1 = W(k - 1), *w2 = W(k - 2), *w3 = W(k - 3);
        for (int j = 0; j < count; ++j)
            wk[j] = c.B * I(k, j) + c.a1 * w1[j] + c.a2 * w2[j] + c.a3 * w3[j];
    }
    for (int j = 0; j < count; ++j) {
        Y(n - 1)[j] = W(n - 1)[j];
        Y(n - 2)[j] = c.B * W(n - 2)[j] + c.s * Y(n - 1)[j];
        Y(n - 3)[j] = c.B * W(n - 3)[j] + c.a1 * Y(n - 2)[j] + (c.a2 + c.a3) * Y(n - 1)[j];
    }
    for (int k = n - 4; k >= 0; --k) {
        float *yk = Y(k), *y1 = Y(k + 1), *y2 = Y(k + 2), *y3 = Y(k + 3);
        const float* wk = W(k);
        for (int j = 0; j < count; ++j)
            yk[j] = c.B * wk[j] + c.a1 * y1[j] + c.a2 * y2[j] + c.a3 * y3[j];
    }
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < count; ++j)
            out[std::size_t(k) * along + std::size_t(j) * across] = Y(k)[j];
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

void blurRecursiveWhere(float* map, int width, int height, float sigma, float* scratch,
                        const unsigned char* variedRows, float plain, const unsigned char* wantedColumns,
                        int threads)
{
    if (width <= 0 || height <= 0) return;
    const Coefficients c = coefficients(sigma);
    const std::size_t line = std::size_t(std::max(width, height));
    // A row of plain samples blurs alike wherever it lies: once for all.
    std::vector<float> plainRow(std::size_t(width), plain), plainBlurred(plainRow.size());
    {
        std::vector<float> w(line), y(line);
        blurLine(plainRow.data(), plainBlurred.data(), width, 1, c, w, y);
    }
    // Rows in blocks, each blurred where one of its rows varies.
    const std::size_t W = std::size_t(width);
    const int rowBlocks = (height + kBlock - 1) / kBlock;
    forBands(threads, rowBlocks, std::size_t(kBlock) * width, [&](int b0, int b1) {
        std::vector<float> w(line * kBlock), y(line * kBlock);
        for (int b = b0; b < b1; ++b) {
            const int r0 = b * kBlock, count = std::min(kBlock, height - r0);
            if (std::any_of(variedRows + r0, variedRows + r0 + count,
                            [](unsigned char v) { return v != 0; })) {
                blurLines(map + r0 * W, scratch + r0 * W, count, width, 1, W, c, w, y);
                continue;
            }
            for (int r = r0; r < r0 + count; ++r)
                std::copy(plainBlurred.begin(), plainBlurred.end(), scratch + std::size_t(r) * W);
        }
    });
    // Columns in blocks, each blurred where one of its columns is wanted.
    const int blocks = (width + kBlock - 1) / kBlock;
    forBands(threads, blocks, std::size_t(kBlock) * height, [&](int b0, int b1) {
        std::vector<float> w(line * kBlock), y(line * kBlock);
        for (int b = b0; b < b1; ++b) {
            const int x0 = b * kBlock, count = std::min(kBlock, width - x0);
            if (std::any_of(wantedColumns + x0, wantedColumns + x0 + count,
                            [](unsigned char v) { return v != 0; }))
                blurLines(scratch + x0, map + x0, count, height, W, 1, c, w, y);
        }
    });
}

namespace {

// The derivative-of-Gaussian kernels of the edge energy: n taps of each.
struct EnergyKernels
{
    float g[12], d[12];
    int n = 0;
};

EnergyKernels energyKernels()
{
    EnergyKernels e;
    for (int i = 0; i < 12; ++i) {
        e.g[i] = std::exp(-float(i * i) / 0.72f);
        e.d[i] = -float(i) * e.g[i] / 0.36f;
        e.n = i + 1;
        if (e.g[i] < 0.0001f) {
            e.n = i;
            break;
        }
    }
    return e;
}

// The smoothing along a row (A) and along a column (B) at one pixel, and the
// energy from them: the whole pass and the pixel-by-pixel one share these
// sums, so that both give the same bits.
inline float smoothedAlongRow(const EnergyKernels& e, const float* L, int width, int x, int y)
{
    const float* row = L + std::size_t(y) * width;
    float a = e.g[0] * row[x];
    for (int k = 1; k < e.n; ++k)
        a += e.g[k] * (row[std::min(x + k, width - 1)] + row[std::max(x - k, 0)]);
    return a;
}

inline float smoothedAlongColumn(const EnergyKernels& e, const float* L, int width, int height, int x, int y)
{
    float b = e.g[0] * L[std::size_t(y) * width + x];
    for (int k = 1; k < e.n; ++k)
        b += e.g[k] * (L[std::size_t(std::min(y + k, height - 1)) * width + x] +
                       L[std::size_t(std::max(y - k, 0)) * width + x]);
    return b;
}

template <class RowSmoothed, class ColumnSmoothed>
inline float energyFrom(const EnergyKernels& e, int width, int height, int x, int y, const RowSmoothed& A,
                        const ColumnSmoothed& B)
{
    float gx = 0.0f, gy = 0.0f;
    for (int k = 1; k < e.n; ++k) {
        gx += e.d[k] * (A(std::max(x - k, 0), y) - A(std::min(x + k, width - 1), y));
        gy += e.d[k] * (B(x, std::max(y - k, 0)) - B(x, std::min(y + k, height - 1)));
    }
    return gx * gx + gy * gy;
}

} // namespace

void gradientEnergy(const float* L, int width, int height, float* energy, int threads)
{
    if (width <= 0 || height <= 0) return;
    const EnergyKernels e = energyKernels();
    const std::size_t size = std::size_t(width) * height;
    // Left uninitialised: the first pass writes every sample, in its bands.
    const std::unique_ptr<float[]> A(new float[size]), B(new float[size]);
    // The second pass reads rows of A and B that other bands make: the passes
    // are two jobs.
    forBands(threads, height, std::max(1, e.n) * width, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < width; ++x) {
                A[std::size_t(y) * width + x] = smoothedAlongRow(e, L, width, x, y);
                B[std::size_t(y) * width + x] = smoothedAlongColumn(e, L, width, height, x, y);
            }
    });
    const auto a = [&](int x, int y) { return A[std::size_t(y) * width + x]; };
    const auto b = [&](int x, int y) { return B[std::size_t(y) * width + x]; };
    forBands(threads, height, std::max(1, e.n) * width, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < width; ++x)
                energy[std::size_t(y) * width + x] = energyFrom(e, width, height, x, y, a, b);
    });
}

float energyAt(const float* L, int width, int height, int x, int y)
{
    static const EnergyKernels e = energyKernels();
    const auto a = [&](int ax, int ay) { return smoothedAlongRow(e, L, width, ax, ay); };
    const auto b = [&](int bx, int by) { return smoothedAlongColumn(e, L, width, height, bx, by); };
    return energyFrom(e, width, height, x, y, a, b);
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
