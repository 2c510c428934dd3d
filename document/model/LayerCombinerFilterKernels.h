// The blend-if processors: per-sample kernels that multiply a layer's alpha
// by the factor of one range on the level of a gray or Lab (L) channel, the
// mean of RGB, or CMYK's Black less the mean of the inks. The tile drivers run
// them in place on the alpha channel; LayerCombinerFilter::Apply makes them.
#pragma once

#include "document/model/LayerCombinerFilter.h"
#include "pixels/processing/BaseDataProcessing.h"
#include "pixels/processing/SampleArithmetic.h"

#include <cmath>
#include <cstdint>

namespace Qorva {
namespace Document {
namespace Detail {

// The range's byte in sample type T: 16-bit scales by 257 so that 255 is
// full; float multiplies by the single-precision 1/255, which turns 255 into
// exactly 1.0.
template <int T> DataStorage::SampleT<T> BlendIfThreshold(unsigned char b)
{
    if constexpr (T == -1)
        return b;
    else if constexpr (T == -2)
        return static_cast<std::uint16_t>(b * 257u);
    else
        return static_cast<float>(b) * 0.0039215689f;
}

// One range of one pass over gray or Lab content: inputs mask and level. The
// derived classes only compute the level differently. The master coefficient
// stays 0 and is not read; the object lives for one driver run.
template <int T> class DP_BlendIf : public DataStorage::BaseDataProcessing
{
public:
    using S = DataStorage::SampleT<T>;

    explicit DP_BlendIf(const LayerCombinerFilter::sParam& range)
        : blackLow(BlendIfThreshold<T>(range.blackLow)), blackHigh(BlendIfThreshold<T>(range.blackHigh)),
          whiteLow(BlendIfThreshold<T>(range.whiteLow)), whiteHigh(BlendIfThreshold<T>(range.whiteHigh))
    {
    }
    ~DP_BlendIf() override = default;

    int ArgumentType(int) const override { return T; }

    int MonotoneHint(const void* mask, const void* value) const override
    {
        return hint(mask, value != nullptr);
    }

    void Do(void* dst, const void* mask, const void* value, const SizeT<int>& size, int) const override
    {
        const S* v = static_cast<const S*>(value);
        run(dst, mask, size, [v](int i) { return v[i]; });
    }

    using DataStorage::BaseDataProcessing::Do;
    using DataStorage::BaseDataProcessing::MonotoneHint;

    // The factor of this range on level v applied to mask sample m.
    template <bool Rise, bool Fall> S Factor(S m, S v) const
    {
        // Ordered comparisons: a NaN level reaches the end and keeps m.
        if (v < blackLow || v > whiteHigh) return S(0);
        if (Rise && v <= blackHigh) return rising(m, v);
        if (Fall && v >= whiteLow) return falling(m, v);
        return m;
    }

    S blackLow, blackHigh, whiteLow, whiteHigh;

protected:
    // A transparent piece stays as it is (input 1 is the mask itself); a piece
    // whose inputs are all uniform is computed once and filled.
    int hint(const void* mask, bool valuesUniform) const
    {
        if (!mask) return 0;
        if (*static_cast<const S*>(mask) == S(0)) return 1;
        return valuesUniform ? -1 : 0;
    }

    // Picks the kernel for the ramps present once per piece, not per sample.
    template <class Level> void run(void* dst, const void* mask, const SizeT<int>& size, Level level) const
    {
        const bool rise = blackLow != blackHigh;
        const bool fall = whiteLow != whiteHigh;
        if (rise && fall)
            runWith<true, true>(dst, mask, size, level);
        else if (rise)
            runWith<true, false>(dst, mask, size, level);
        else if (fall)
            runWith<false, true>(dst, mask, size, level);
        else
            runWith<false, false>(dst, mask, size, level);
    }

private:
    template <bool Rise, bool Fall, class Level>
    void runWith(void* dst, const void* mask, const SizeT<int>& size, Level level) const
    {
        S* d = static_cast<S*>(dst);
        const S* m = static_cast<const S*>(mask);
        for (int y = 0; y < size.height; ++y) {
            const int row = y * 64;
            for (int x = 0; x < size.width; ++x)
                d[row + x] = Factor<Rise, Fall>(m[row + x], level(row + x));
        }
    }

    S rising(S m, S v) const
    {
        if constexpr (T == -1) {
            const std::uint32_t k = 255u * std::uint32_t(v - blackLow) / std::uint32_t(blackHigh - blackLow);
            return S((k * m + 127u) / 255u);
        } else if constexpr (T == -2) {
            const std::uint32_t k =
                65535u * std::uint32_t(v - blackLow) / std::uint32_t(blackHigh - blackLow);
            return S((k * m + 32767u) / 65535u);
        } else {
            return m * ((v - blackLow) / (blackHigh - blackLow));
        }
    }

    S falling(S m, S v) const
    {
        if constexpr (T == -1) {
            const std::uint32_t k = 255u * std::uint32_t(v - whiteLow) / std::uint32_t(whiteHigh - whiteLow);
            return S((m * (255u - k) + 127u) / 255u);
        } else if constexpr (T == -2) {
            const std::uint32_t k =
                65535u * std::uint32_t(v - whiteLow) / std::uint32_t(whiteHigh - whiteLow);
            return S((m * (65535u - k) + 32767u) / 65535u);
        } else {
            return m + ((v - whiteLow) / (whiteHigh - whiteLow)) * (0.0f - m);
        }
    }
};

// Level: the mean of Red, Green and Blue (rounded down in the integer types).
template <int T> class DP_BlendIf_RGB : public DP_BlendIf<T>
{
public:
    using S = typename DP_BlendIf<T>::S;
    using DP_BlendIf<T>::DP_BlendIf;
    ~DP_BlendIf_RGB() override = default;

    static S Level(S r, S g, S b)
    {
        if constexpr (T == -3)
            return ((g + r) + b) / 3.0f;
        else
            return S((std::uint32_t(r) + g + b) / 3u);
    }

    int MonotoneHint(const void* mask, const void* r, const void* g, const void* b) const override
    {
        return this->hint(mask, r && g && b);
    }

    void Do(void* dst, const void* mask, const void* red, const void* green, const void* blue,
            const SizeT<int>& size, int) const override
    {
        const S* r = static_cast<const S*>(red);
        const S* g = static_cast<const S*>(green);
        const S* b = static_cast<const S*>(blue);
        this->run(dst, mask, size, [r, g, b](int i) { return Level(r[i], g[i], b[i]); });
    }

    using DP_BlendIf<T>::Do;
    using DP_BlendIf<T>::MonotoneHint;
};

// Level: Black less the mean of Cyan, Magenta and Yellow, bounded below by 0
// (and above by 1 in float): the darkness the inks do not already give.
template <int T> class DP_BlendIf_CMYK : public DP_BlendIf<T>
{
public:
    using S = typename DP_BlendIf<T>::S;
    using DP_BlendIf<T>::DP_BlendIf;
    ~DP_BlendIf_CMYK() override = default;

    static S Level(S c, S m, S y, S k)
    {
        if constexpr (T == -3) {
            const float s = k + ((m + c) + y) / -3.0f;
            const float x = s + std::fabs(s);
            return ((x + 2.0f) - std::fabs(x - 2.0f)) * 0.25f;
        } else {
            const int s = int(k) - int((std::uint32_t(c) + m + y) / 3u);
            return S(s < 0 ? 0 : s);
        }
    }

    int MonotoneHint(const void* mask, const void* c, const void* m, const void* y,
                     const void* k) const override
    {
        return this->hint(mask, c && m && y && k);
    }

    void Do(void* dst, const void* mask, const void* cyan, const void* magenta, const void* yellow,
            const void* black, const SizeT<int>& size, int) const override
    {
        const S* c = static_cast<const S*>(cyan);
        const S* m = static_cast<const S*>(magenta);
        const S* y = static_cast<const S*>(yellow);
        const S* k = static_cast<const S*>(black);
        this->run(dst, mask, size, [c, m, y, k](int i) { return Level(c[i], m[i], y[i], k[i]); });
    }

    using DP_BlendIf<T>::Do;
    using DP_BlendIf<T>::MonotoneHint;
};

extern template class DP_BlendIf<-1>;
extern template class DP_BlendIf<-2>;
extern template class DP_BlendIf<-3>;
extern template class DP_BlendIf_RGB<-1>;
extern template class DP_BlendIf_RGB<-2>;
extern template class DP_BlendIf_RGB<-3>;
extern template class DP_BlendIf_CMYK<-1>;
extern template class DP_BlendIf_CMYK<-2>;
extern template class DP_BlendIf_CMYK<-3>;

} // namespace Detail
} // namespace Document
} // namespace Qorva
