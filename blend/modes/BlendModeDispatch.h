// The one dispatch of the blend-mode factories: the checks of the five type
// codes, in the order and with the messages every factory shares, and a table
// of 81 creators per mode class template. Each mode's factory is one call.
#pragma once

#include "pixels/base/SmartPtr.h"
#include "pixels/processing/BaseDataProcessing.h"

#include <QtGlobal>

#include <array>
#include <cstddef>
#include <utility>

namespace Qorva {
namespace DataStorage {
namespace BlendModeDispatch {

inline bool supportedCode(int code)
{
    return code == -2 || code == -1 || code == -3;
}

// Differing X1 and A1 codes are a broken caller contract and end the program,
// whatever the other codes. Then a code that is none of -1, -2 and -3 gives
// a critical message naming R, X1 and X2 (also when A2 is at fault; A1 equals
// X1 by now) and false.
inline bool checkCodes(int r, int x1, int a1, int x2, int a2)
{
    if (x1 != a1) qFatal("Assert x1 channelType same as a1 channelType\n");
    if (!supportedCode(r) || !supportedCode(x1) || !supportedCode(x2) || !supportedCode(a2)) {
        qCritical("( %d, %d, %d ) unsupported parameters type\n", r, x1, x2);
        return false;
    }
    return true;
}

using Maker = BaseDataProcessing* (*)();

template <template <int, int, int, int, int> class Mode, std::size_t I> BaseDataProcessing* make()
{
    constexpr int codes[3] = {-1, -2, -3};
    constexpr int x1 = codes[(I / 9) % 3];
    return new Mode<codes[I / 27], x1, x1, codes[(I / 3) % 3], codes[I % 3]>();
}

template <template <int, int, int, int, int> class Mode, std::size_t... I>
constexpr std::array<Maker, 81> makers(std::index_sequence<I...>)
{
    return {&make<Mode, I>...};
}

// A new processor of Mode for the codes, or an empty pointer after the
// critical message.
template <template <int, int, int, int, int> class Mode>
SmartPtr<BaseDataProcessing> create(int r, int x1, int a1, int x2, int a2)
{
    if (!checkCodes(r, x1, a1, x2, a2)) return SmartPtr<BaseDataProcessing>();
    static constexpr std::array<Maker, 81> table = makers<Mode>(std::make_index_sequence<81>());
    return SmartPtr<BaseDataProcessing>(table[(-r - 1) * 27 + (-x1 - 1) * 9 + (-x2 - 1) * 3 + (-a2 - 1)]());
}

} // namespace BlendModeDispatch
} // namespace DataStorage
} // namespace Qorva
