// The 8-bit sample moves: plain loops, and SSSE3 loops that shuffle 16
// pixels at a time with tables worked out at compile time. The plain loops
// also finish what is left over after the last 16 pixels.
#include "pixels/convert/SplitSamples8.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QORVA_BYTE_SHUFFLES 1
#endif

namespace Qorva {
namespace DataStorage {

namespace {

using Bytes = unsigned char;

void splitPlain(const Bytes* src, Bytes* const* dst, int n, int from, int count)
{
    for (int i = from; i < count; ++i)
        for (int c = 0; c < n; ++c)
            dst[c][i] = src[std::size_t(i) * n + c];
}

void joinPlain(const Bytes* const* src, Bytes* dst, int n, int from, int count)
{
    for (int i = from; i < count; ++i)
        for (int c = 0; c < n; ++c)
            dst[std::size_t(i) * n + c] = src[c][i];
}

void pickPlain(const Bytes* src, Bytes* dst, int n, int from, int count)
{
    for (int i = from; i < count; ++i)
        dst[i] = src[std::size_t(i) * n];
}

#ifdef QORVA_BYTE_SHUFFLES

// Shuffle controls for 16 pixels of K samples, which fill K vectors. A lane
// of 0x80 gives zero, so that the pieces from the K vectors can be or-ed.
template <int K> struct Masks
{
    // split[c][v]: the lanes of vector v that hold sample c, moved to their pixel's lane.
    alignas(16) unsigned char split[K][K][16] = {};
    // join[v][c]: sample c of the pixels whose bytes fall in output vector v.
    alignas(16) unsigned char join[K][K][16] = {};

    constexpr Masks()
    {
        for (int c = 0; c < K; ++c)
            for (int v = 0; v < K; ++v)
                for (int k = 0; k < 16; ++k) {
                    const int a = K * k + c;
                    split[c][v][k] = a / 16 == v ? static_cast<unsigned char>(a % 16) : 0x80;
                    const int b = 16 * v + k;
                    join[v][c][k] = b % K == c ? static_cast<unsigned char>(b / K) : 0x80;
                }
    }
};

template <int K> constexpr Masks<K> masks{};

__attribute__((target("ssse3"))) inline __m128i control(const unsigned char (&lanes)[16])
{
    return _mm_load_si128(reinterpret_cast<const __m128i*>(lanes));
}

template <int K, bool Streaming>
__attribute__((target("ssse3"))) int splitShuffled(const Bytes* src, Bytes* const* dst, int count)
{
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        __m128i in[K];
        for (int v = 0; v < K; ++v)
            in[v] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + std::size_t(i) * K + 16 * v));
        for (int c = 0; c < K; ++c) {
            __m128i out = _mm_shuffle_epi8(in[0], control(masks<K>.split[c][0]));
            for (int v = 1; v < K; ++v)
                out = _mm_or_si128(out, _mm_shuffle_epi8(in[v], control(masks<K>.split[c][v])));
            if constexpr (Streaming)
                _mm_stream_si128(reinterpret_cast<__m128i*>(dst[c] + i), out);
            else
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst[c] + i), out);
        }
    }
    return i;
}

template <int K> int splitShuffled(const Bytes* src, Bytes* const* dst, int count, bool streaming)
{
    // A streaming store needs a 16-byte aligned address; every row's blocks
    // start at its own first byte.
    for (int c = 0; c < K && streaming; ++c)
        streaming = (reinterpret_cast<std::uintptr_t>(dst[c]) & 15) == 0;
    return streaming ? splitShuffled<K, true>(src, dst, count) : splitShuffled<K, false>(src, dst, count);
}

template <int K>
__attribute__((target("ssse3"))) int joinShuffled(const Bytes* const* src, Bytes* dst, int count)
{
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        __m128i in[K];
        for (int c = 0; c < K; ++c)
            in[c] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src[c] + i));
        for (int v = 0; v < K; ++v) {
            __m128i out = _mm_shuffle_epi8(in[0], control(masks<K>.join[v][0]));
            for (int c = 1; c < K; ++c)
                out = _mm_or_si128(out, _mm_shuffle_epi8(in[c], control(masks<K>.join[v][c])));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + std::size_t(i) * K + 16 * v), out);
        }
    }
    return i;
}

// A block of 16 reads K * 16 bytes from its first sample; it is taken only
// while a later pixel remains, so the last bytes read are that pixel's
// sample or lie before it.
template <int K> __attribute__((target("ssse3"))) int pickShuffled(const Bytes* src, Bytes* dst, int count)
{
    int i = 0;
    for (; i + 17 <= count; i += 16) {
        const Bytes* block = src + std::size_t(i) * K;
        __m128i out = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block)),
                                       control(masks<K>.split[0][0]));
        for (int v = 1; v < K; ++v)
            out = _mm_or_si128(
                out, _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * v)),
                                      control(masks<K>.split[0][v])));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
    }
    return i;
}

bool haveShuffles()
{
    static const bool have = __builtin_cpu_supports("ssse3");
    return have;
}

// The loop made for pixels of n samples, 3 or 4, where the processor
// shuffles bytes: the pixels it did (whole blocks of 16), else 0.
template <class Loop> int shuffled(int n, Loop loop)
{
    if (!haveShuffles()) return 0;
    if (n == 3) return loop(std::integral_constant<int, 3>());
    if (n == 4) return loop(std::integral_constant<int, 4>());
    return 0;
}

#else

// Without byte shuffles the plain loops do every pixel.
template <int K, class... Args> int splitShuffled(Args...)
{
    return 0;
}
template <int K, class... Args> int joinShuffled(Args...)
{
    return 0;
}
template <int K, class... Args> int pickShuffled(Args...)
{
    return 0;
}
template <class Loop> int shuffled(int, Loop)
{
    return 0;
}

#endif

} // namespace

void splitSamples8(const unsigned char* src, unsigned char* const* dst, int n, int count, bool streaming)
{
    const int done =
        shuffled(n, [&](auto k) { return splitShuffled<decltype(k)::value>(src, dst, count, streaming); });
    splitPlain(src, dst, n, done, count);
}

void joinSamples8(const unsigned char* const* src, unsigned char* dst, int n, int count)
{
    joinPlain(src, dst, n,
              shuffled(n, [&](auto k) { return joinShuffled<decltype(k)::value>(src, dst, count); }), count);
}

void pickSamples8(const unsigned char* src, unsigned char* dst, int n, int count)
{
    pickPlain(src, dst, n,
              shuffled(n, [&](auto k) { return pickShuffled<decltype(k)::value>(src, dst, count); }), count);
}

} // namespace DataStorage
} // namespace Qorva
