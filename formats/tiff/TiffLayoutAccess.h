// How the TIFF loader and writer templates talk to a sample layout. A loader
// layout is a stateless type with
//   SampleType                        the raw element type of its read buffers;
//   Code(const SampleType*, k)        the stored code of sample k (the palette index);
//   Value(const SampleType*, k, s)    the plane value of sample k at position s
//     or Value(const SampleType*, k)  when the position does not matter;
//   Run(in, out, count) or RunFrom(in, first, out, count) (optional)
//                                     Value of a whole run of samples at once;
//   spareElements (optional)          elements its read buffers need past the
//                                     data, 1 when absent (packed layouts that
//                                     fetch a following word ask for more).
// A writer layout has SampleType and Convert(value, s), or Store(row, k, value).
// The shapes are resolved at compile time, so no walk branches on a layout.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace LayoutDetail {

template <class L, class = void> struct HasPositionValue : std::false_type
{
};
template <class L>
struct HasPositionValue<L, decltype(void(L::Value(std::declval<const typename L::SampleType*>(), size_t(0),
                                                  0u)))> : std::true_type
{
};

// Layouts that convert a whole run of samples at once (L::Run).
template <class L, class T, class = void> struct HasRun : std::false_type
{
};
template <class L, class T>
struct HasRun<L, T,
              decltype(void(L::Run(std::declval<const typename L::SampleType*>(), std::declval<T*>(),
                                   size_t(0))))> : std::true_type
{
};

// Packed layouts whose runs start at a sample index rather than an element
// (L::RunFrom): a sample may begin inside an element.
template <class L, class T, class = void> struct HasRunFrom : std::false_type
{
};
template <class L, class T>
struct HasRunFrom<L, T,
                  decltype(void(L::RunFrom(std::declval<const typename L::SampleType*>(), size_t(0),
                                           std::declval<T*>(), size_t(0))))> : std::true_type
{
};

template <class L, class = void> struct SpareOf : std::integral_constant<size_t, 1>
{
};
template <class L>
struct SpareOf<L, decltype(void(L::spareElements))> : std::integral_constant<size_t, L::spareElements>
{
};

template <class L, class = void> struct HasConvert : std::false_type
{
};
template <class L>
struct HasConvert<L, decltype(void(L::Convert(std::declval<typename L::SampleType>(), 0u)))> : std::true_type
{
};

} // namespace LayoutDetail

template <class L> struct LoaderAccess
{
    using Raw = typename L::SampleType;
    static constexpr size_t spare = LayoutDetail::SpareOf<L>::value;

    static unsigned Code(const Raw* row, size_t k) { return unsigned(L::Code(row, k)); }

    template <typename T> static T Value(const Raw* row, size_t k, unsigned position)
    {
        if constexpr (LayoutDetail::HasPositionValue<L>::value)
            return T(L::Value(row, k, position));
        else
            return T(L::Value(row, k));
    }
};

template <class L> struct WriterAccess
{
    using Sample = typename L::SampleType;

    static Sample Convert(Sample value, unsigned position)
    {
        if constexpr (LayoutDetail::HasConvert<L>::value) {
            return L::Convert(value, position);
        } else {
            Sample out;
            L::Store(&out, 0, value);
            return out;
        }
    }
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
