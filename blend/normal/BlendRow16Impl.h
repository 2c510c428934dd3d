// The vector bodies of the all-16-bit blend runs, written over the lane
// operations of the 8-bit runs (BlendRow8Impl.h) and built where those
// operations include exact division and 32-bit products (BlendRow16Avx2.cpp).
// Like the 8-bit bodies, everything here sits in an unnamed namespace and
// uses nothing but intrinsics.
//
// The scalar kernel's arithmetic is kept bit for bit:
// - (a * b + 32767) / 65535 is the 8-bit runs' lane split.
// - The interpolation x1 +- (t |x2 - x1| + 32767) / 65535 is that product
//   of t and the distance, added or subtracted by which side x2 lies on.
// - The blend's quotient (N * 65535) / ar takes the scalar kernel's own
//   steps: the single-precision estimate (N / ar) * 65535, truncated, and
//   the 32-bit remainder that puts it right by one either way. The vector
//   division and multiplication round exactly as the scalar ones do.
// The blend tests check every path against the scalar kernel.
#pragma once

#include "blend/normal/BlendRow16.h"
#include "blend/normal/BlendRow8Impl.h"

#include <cstddef>
#include <cstdint>

namespace Qorva {
namespace DataStorage {
namespace BlendRow16 {
namespace {

template <class V> struct Row16
{
    using U = typename V::U;
    using F = typename V::F;
    using Ops = BlendRow8::Row8<V>;

    static U mulDiv65535(U a, U b) { return Ops::mulDiv65535(a, b); }

    // (u * 65535) / ar truncated for four or eight 32-bit lanes, u <= ar,
    // 0 < ar <= 65535: the scalar quotient65535 lane by lane.
    static U quotient(U u, U ar)
    {
        const F f = V::fmul(V::fdiv(V::toFloat(u), V::toFloat(ar)), V::fset1(65535.0f));
        const U q0 = V::truncate(f);
        const U r = V::sub32(V::mullo32(u, V::set1_32(65535)), V::mullo32(q0, ar));
        // q0 - [r < 0] + [r >= ar] = q0 + 1 + (all ones where r < 0) + (all ones where ar > r).
        return V::add32(V::add32(q0, V::set1_32(1)), V::add32(V::gt32(V::zero(), r), V::gt32(ar, r)));
    }

    // The 16-bit source-over blend with the source alpha factor s; x1 stays
    // where both alphas are zero.
    static U blend(U x1, U a1, U x2, U s)
    {
        const U ar = V::sub(V::add(a1, s), mulDiv65535(a1, s));
        const U cb = mulDiv65535(x1, a1);
        const U t1 = mulDiv65535(cb, V::bitXor(s, V::set1(0xffff)));
        const U t2 = mulDiv65535(s, x2);
        const U n = V::add(t1, t2);
        const U none = V::eq(ar, V::zero());
        // A zero ar would divide 0 by 0; those lanes take x1 below.
        const U arSafe = V::sub(ar, none);
        const U out = V::narrowUnsigned(quotient(V::widenLo(n), V::widenLo(arSafe)),
                                        quotient(V::widenHi(n), V::widenHi(arSafe)));
        return V::bitOr(V::bitAnd(none, x1), V::andNot(none, out));
    }

    static U lerp(U x1, U x2, U t)
    {
        const U up = V::subSat(x2, x1);
        const U down = V::subSat(x1, x2);
        const U step = mulDiv65535(t, V::bitOr(up, down));
        const U falling = V::eq(up, V::zero());
        return V::sub(V::add(x1, V::andNot(falling, step)), V::bitAnd(falling, step));
    }

    // Runs f over the run's vectors. A run that does not end on a whole
    // vector ends with one more vector that overlaps the last full one; it
    // is computed before anything is stored, since d may be x1 itself, and
    // stored last, so every sample gets the value it would get alone.
    template <class Fn> static std::size_t forEachVector(std::uint16_t* d, std::size_t n, Fn f)
    {
        if (n < V::lanes) return 0;
        const std::size_t last = n - V::lanes;
        const U tail = f(last);
        for (std::size_t i = 0; i < last; i += V::lanes)
            V::store16(d + i, f(i));
        V::store16(d + last, tail);
        return n;
    }

    template <class S>
    static std::size_t blendRun(std::uint16_t* d, const std::uint16_t* x1, const std::uint16_t* a1,
                                const std::uint16_t* x2, S sourceFactor, std::size_t n)
    {
        return forEachVector(d, n, [&](std::size_t i) {
            return blend(V::load16(x1 + i), V::load16(a1 + i), V::load16(x2 + i), sourceFactor(i));
        });
    }

    template <class T>
    static std::size_t lerpRun(std::uint16_t* d, const std::uint16_t* x1, const std::uint16_t* x2, T factor,
                               std::size_t n)
    {
        return forEachVector(
            d, n, [&](std::size_t i) { return lerp(V::load16(x1 + i), V::load16(x2 + i), factor(i)); });
    }

    static std::size_t blendGeneral(std::uint16_t* d, const std::uint16_t* x1, const std::uint16_t* a1,
                                    const std::uint16_t* x2, const std::uint16_t* a2, std::uint16_t coeff,
                                    std::size_t n)
    {
        const U c = V::set1(coeff);
        return blendRun(
            d, x1, a1, x2, [&](std::size_t i) { return mulDiv65535(c, V::load16(a2 + i)); }, n);
    }

    static std::size_t blendUniform(std::uint16_t* d, const std::uint16_t* x1, const std::uint16_t* a1,
                                    const std::uint16_t* x2, std::uint16_t s16, std::size_t n)
    {
        const U s = V::set1(s16);
        return blendRun(
            d, x1, a1, x2, [&](std::size_t) { return s; }, n);
    }

    static std::size_t blendUnit(std::uint16_t* d, const std::uint16_t* x1, const std::uint16_t* a1,
                                 const std::uint16_t* x2, const std::uint16_t* a2, std::size_t n)
    {
        return blendRun(
            d, x1, a1, x2, [&](std::size_t i) { return V::load16(a2 + i); }, n);
    }

    static std::size_t lerpUnit(std::uint16_t* d, const std::uint16_t* x1, const std::uint16_t* x2,
                                const std::uint16_t* a2, std::size_t n)
    {
        return lerpRun(
            d, x1, x2, [&](std::size_t i) { return V::load16(a2 + i); }, n);
    }

    static std::size_t lerpUniform(std::uint16_t* d, const std::uint16_t* x1, const std::uint16_t* x2,
                                   std::uint16_t t16, std::size_t n)
    {
        const U t = V::set1(t16);
        return lerpRun(
            d, x1, x2, [&](std::size_t) { return t; }, n);
    }

    static std::size_t lerpGeneral(std::uint16_t* d, const std::uint16_t* x1, const std::uint16_t* x2,
                                   const std::uint16_t* a2, std::uint16_t coeff, std::size_t n)
    {
        const U c = V::set1(coeff);
        return lerpRun(
            d, x1, x2, [&](std::size_t i) { return mulDiv65535(c, V::load16(a2 + i)); }, n);
    }

    static const Detail::Table& table()
    {
        static constexpr Detail::Table t{&blendGeneral, &blendUniform, &blendUnit,
                                         &lerpUnit,     &lerpUniform,  &lerpGeneral};
        return t;
    }
};

} // namespace
} // namespace BlendRow16
} // namespace DataStorage
} // namespace Qorva
