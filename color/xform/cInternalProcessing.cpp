// Pixel unpacking and packing of the engine's converter, and its row loop.
#include "color/xform/cInternalProcessing.h"

#include "color/xform/cColorFormat.h"
#include "color/xform/cPrecalc8Bit.h"
#include "color/xform/cXForm.h"

#include <QtGlobal>

#include <cmath>

namespace Qorva {
namespace CMM {

namespace Detail {

namespace {

// Layout keys: the order bits of the code, plus one of these placements.
constexpr int kSpreadGray = 0x100000;
// Both placement flags lie far above the order bits (0xC00), so one int carries order and
// placement and either can be masked out alone.
constexpr int kLabFloat = 0x200000;

// Scales 0..1 to a word with rounding: 0.5 gives 32767.5, and adding 0.5 before the cast gives
// 32768.
inline std::uint16_t FloatToWord(float v)
{
    const float x = v * 65535.0f;
    if (!(x > 0.0f)) return 0; // negative values and NaN
    // Clipping comes before the cast because converting a float outside the 16-bit range to an
    // integer is undefined.
    if (x >= 65535.0f) return 0xFFFF;
    return std::uint16_t(x + 0.5f);
}

// 65537 / 2^32 in single precision: 0xFFFF packs to exactly 1.0.
constexpr float kWordToFloat = float(65537.0 / 4294967296.0);

// Lab lightness 0..100 goes to 0..0xFF00, that is 652.8 words per unit: L = 50 gives 32640
// (0x7F80). The negated comparison also sends NaN to 0.
inline std::uint16_t LabLToWord(float L)
{
    if (!(L > 0.0f)) return 0;
    if (L > 100.0f) return 0xFF00;
    return std::uint16_t(L * 652.8f + 0.5f);
}

// Shifts a or b by 128 and gives each unit 256 words, so neutral 0 becomes 0x8000. The upper limit
// keeps the rounded sum below 65536, which would wrap to 0.
inline std::uint16_t LabABToWord(float v)
{
    if (!(v >= -128.0f)) return 0;
    if (v > 127.9961f) return 0xFFFF;
    const float x = (v + 128.0f) * 256.0f;
    return std::uint16_t(x + 0.5f);
}

// Converts one stored sample to a working word and back. The primary template has no body, so an
// adapter for any other sample type fails to compile.
template <class T> struct Sample;

template <> struct Sample<unsigned char>
{
    // Multiplying by 257 repeats the byte in both halves: 0x80 becomes 0x8080 and 255 becomes
    // 65535. Out() undoes this exactly for each byte.
    static std::uint16_t In(unsigned char v) { return std::uint16_t(v * 257); }
    // Rounded to nearest: truncating would darken every converted sample by half a level on average.
    static unsigned char Out(std::uint16_t w) { return static_cast<unsigned char>((w + 128u) / 257u); }
};

template <> struct Sample<unsigned short>
{
    static std::uint16_t In(unsigned short v) { return v; }
    static unsigned short Out(std::uint16_t w) { return w; }
};

template <> struct Sample<float>
{
    static std::uint16_t In(float v) { return FloatToWord(v); }
    static float Out(std::uint16_t w) { return float(w) * kWordToFloat; }
};

} // namespace

// Condenses a format code into the few bits that select an adapter. Bytes of 0 stand for float
// samples. Lab floats are tested first because their samples are not in 0..1 and need scaling of
// their own.
int AdapterKey(std::uint32_t code)
{
    const int bytes = cColorFormat::Bytes(code);
    const int order = int(cColorFormat::Order(code));
    if (cColorFormat::Space(code) == 4 && bytes == 0) return kLabFloat | order;
    if (bytes != 0 && bytes != 1 && bytes != 2) return -1;
    return order | (cColorFormat::Channels(code) == 1 ? kSpreadGray : 0);
}

} // namespace Detail

// Unpacking: samples in memory order -> standard order -> words.
template <class T, int L> struct cProcessing::tAdapter<T, Detail::sInputConv, Int2Type<L>>
{
    // Reads n samples, colour channels and extras together, and returns the address of the next
    // pixel. L is a compile-time constant, yet all three branches are compiled for each T, which
    // is why the Lab branch needs a cast to float.
    static const void* Unpack(const void* src, std::uint16_t* w, int n)
    {
        constexpr int order = L & 0xC00;
        const T* s = static_cast<const T*>(src);
        if ((L & Detail::kSpreadGray) != 0) {
            // A gray value fills three words, so the extras move up by two: sample 1 lands in
            // w[3].
            const std::uint16_t g = Detail::Sample<T>::In(s[cColorFormat::MemoryIndex(order, 0, n)]);
            w[0] = w[1] = w[2] = g;
            for (int i = 1; i < n; ++i)
                w[i + 2] = Detail::Sample<T>::In(s[cColorFormat::MemoryIndex(order, i, n)]);
        } else if ((L & Detail::kLabFloat) != 0) {
            const float* f = reinterpret_cast<const float*>(s);
            w[0] = Detail::LabLToWord(f[cColorFormat::MemoryIndex(order, 0, n)]);
            w[1] = Detail::LabABToWord(f[cColorFormat::MemoryIndex(order, 1, n)]);
            w[2] = Detail::LabABToWord(f[cColorFormat::MemoryIndex(order, 2, n)]);
            // Samples after L, a and b are plain 0..1 floats, not Lab values.
            for (int i = 3; i < n; ++i)
                w[i] = Detail::Sample<float>::In(f[cColorFormat::MemoryIndex(order, i, n)]);
        } else {
            for (int i = 0; i < n; ++i)
                w[i] = Detail::Sample<T>::In(s[cColorFormat::MemoryIndex(order, i, n)]);
        }
        return s + n;
    }
};

// Packing: words -> standard order -> samples in memory order.
template <class T, int L> struct cProcessing::tAdapter<T, Detail::sOutputConv, Int2Type<L>>
{
    // Mirrors Unpack: the same key bits must give the same word positions on both sides.
    static void* Pack(const std::uint16_t* w, void* dst, int n)
    {
        constexpr int order = L & 0xC00;
        T* s = static_cast<T*>(dst);
        if ((L & Detail::kSpreadGray) != 0) {
            // One-channel output takes only w[0]; w[1] and w[2] are skipped and the extras are
            // read from w[3] on.
            s[cColorFormat::MemoryIndex(order, 0, n)] = Detail::Sample<T>::Out(w[0]);
            for (int i = 1; i < n; ++i)
                s[cColorFormat::MemoryIndex(order, i, n)] = Detail::Sample<T>::Out(w[i + 2]);
        } else if ((L & Detail::kLabFloat) != 0) {
            float* f = reinterpret_cast<float*>(s);
            // The factor is 1 / 652.8, so 0xFF00 comes back as L = 100. For a and b, 0x8000 / 256
            // - 128 gives 0.
            f[cColorFormat::MemoryIndex(order, 0, n)] = float(w[0]) * 0.0015318628f;
            f[cColorFormat::MemoryIndex(order, 1, n)] = float(w[1]) / 256.0f - 128.0f;
            f[cColorFormat::MemoryIndex(order, 2, n)] = float(w[2]) / 256.0f - 128.0f;
            for (int i = 3; i < n; ++i)
                f[cColorFormat::MemoryIndex(order, i, n)] = Detail::Sample<float>::Out(w[i]);
        } else {
            for (int i = 0; i < n; ++i)
                s[cColorFormat::MemoryIndex(order, i, n)] = Detail::Sample<T>::Out(w[i]);
        }
        return s + n;
    }
};

namespace Detail {

namespace {

// Stores the adapters for one sample type and order. Either pointer may be null, as each converter
// side asks only for its own routine.
template <class T, int Order> void PickByPlacement(int key, UnpackRoutine* unpack, PackRoutine* pack)
{
    if ((key & kSpreadGray) != 0) {
        if (unpack) *unpack = &cProcessing::tAdapter<T, sInputConv, Int2Type<Order | kSpreadGray>>::Unpack;
        if (pack) *pack = &cProcessing::tAdapter<T, sOutputConv, Int2Type<Order | kSpreadGray>>::Pack;
    } else {
        if (unpack) *unpack = &cProcessing::tAdapter<T, sInputConv, Int2Type<Order>>::Unpack;
        if (pack) *pack = &cProcessing::tAdapter<T, sOutputConv, Int2Type<Order>>::Pack;
    }
}

// Turns the run-time order bits into a template argument; the default case stands for order 0.
template <class T> void PickByOrder(int key, UnpackRoutine* unpack, PackRoutine* pack)
{
    switch (key & 0xC00) {
    case 0x400:
        return PickByPlacement<T, 0x400>(key, unpack, pack);
    case 0x800:
        return PickByPlacement<T, 0x800>(key, unpack, pack);
    case 0xC00:
        return PickByPlacement<T, 0xC00>(key, unpack, pack);
    default:
        return PickByPlacement<T, 0>(key, unpack, pack);
    }
}

template <int Order> void PickLab(UnpackRoutine* unpack, PackRoutine* pack)
{
    if (unpack) *unpack = &cProcessing::tAdapter<float, sInputConv, Int2Type<kLabFloat | Order>>::Unpack;
    if (pack) *pack = &cProcessing::tAdapter<float, sOutputConv, Int2Type<kLabFloat | Order>>::Pack;
}

// Looks up the routines for a code. For an unsupported sample size it logs and leaves the targets
// untouched, so the null set by the constructors stays and IsValid() reports false.
void Pick(std::uint32_t code, UnpackRoutine* unpack, PackRoutine* pack)
{
    const int key = AdapterKey(code);
    if (key < 0) {
        qCritical("Unsupported bytes size: %d\n", cColorFormat::Bytes(code));
        return;
    }
    if ((key & kLabFloat) != 0) {
        switch (key & 0xC00) {
        case 0x400:
            return PickLab<0x400>(unpack, pack);
        case 0x800:
            return PickLab<0x800>(unpack, pack);
        case 0xC00:
            return PickLab<0xC00>(unpack, pack);
        default:
            return PickLab<0>(unpack, pack);
        }
    }
    // AdapterKey has let only sizes 0, 1 and 2 through, so the default case is float.
    switch (cColorFormat::Bytes(code)) {
    case 1:
        return PickByOrder<unsigned char>(key, unpack, pack);
    case 2:
        return PickByOrder<unsigned short>(key, unpack, pack);
    default:
        return PickByOrder<float>(key, unpack, pack);
    }
}

} // namespace

sInputConv::sInputConv(std::uint32_t code) : sCommonConv(code), unpack(nullptr)
{
    Pick(code, &unpack, nullptr);
}

sOutputConv::sOutputConv(std::uint32_t code) : sCommonConv(code), pack(nullptr)
{
    Pick(code, nullptr, &pack);
}

} // namespace Detail

cInternalProcessing::cInternalProcessing(const cXForm* xform, std::uint32_t inputFormat,
                                         std::uint32_t outputFormat)
    : cProcessing(xform), tDynamicProcessor(inputFormat, outputFormat)
{
    // The base classes have already picked their routines here, so IsValid() can be asked. The
    // fast path is built for exactly these two formats.
    if (xform && IsValid()) m_precalc8 = cPrecalc8Bit::Create(*xform, inputFormat, outputFormat);
}

cInternalProcessing::~cInternalProcessing() = default;

// Converts count pixels in a row. Without pixels, routines or a transform routine it returns and
// leaves the destination as it was.
void cInternalProcessing::Do(const void* source, void* destination, int count) const
{
    if (count <= 0 || !IsValid() || m_xform == nullptr || m_xform->transformRoutine == nullptr) return;
    if (m_precalc8) {
        m_precalc8->Do(static_cast<const unsigned char*>(source), static_cast<unsigned char*>(destination),
                       count);
        return;
    }
    // The two converter bases each have an m_code, so the name must be qualified.
    const std::uint32_t inCode = Detail::sInputConv::m_code;
    const std::uint32_t outCode = Detail::sOutputConv::m_code;
    const int eIn = cColorFormat::Extras(inCode);
    const int eOut = cColorFormat::Extras(outCode);
    const int xIn = cColorFormat::ExtrasWord(inCode);
    const int xOut = cColorFormat::ExtrasWord(outCode);
    const int nIn = cColorFormat::Channels(inCode);
    const int nOut = cColorFormat::Channels(outCode);

    // The buffers live across the whole row, so words set before the loop need no refill per
    // pixel.
    std::uint16_t in[kWords] = {};
    std::uint16_t out[kWords] = {};
    // An output extra sample without an input counterpart comes out full.
    for (int k = eIn; k < eOut; ++k)
        in[xIn + k] = 0xFFFF;

    const cXForm::Routine routine = m_xform->transformRoutine;
    const void* src = source;
    void* dst = destination;
    for (int i = 0; i < count; ++i) {
        src = unpack(src, in, nIn + eIn);
        (m_xform->*routine)(in, out);
        // Runs after the transform and before packing. The two offsets are separate because the
        // formats may differ in colour channels; input extras beyond eOut are dropped.
        for (int k = 0; k < eOut; ++k)
            out[xOut + k] = in[xIn + k];
        dst = pack(out, dst, nOut + eOut);
    }
}

} // namespace CMM
} // namespace Qorva
