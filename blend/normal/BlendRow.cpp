// The forwarding of the vector blend runs to the picked table, built once
// for both sample types and never with AVX2 enabled, so that it runs on any
// processor.
#include "blend/normal/BlendRow.h"

namespace Qorva {
namespace DataStorage {

template <typename T>
std::size_t BlendRow<T>::blendGeneral(T* d, const T* x1, const T* a1, const T* x2, const T* a2, T coeff,
                                      std::size_t n)
{
    const Table* t = picked();
    return t ? t->blendGeneral(d, x1, a1, x2, a2, coeff, n) : 0;
}

template <typename T>
std::size_t BlendRow<T>::blendUniform(T* d, const T* x1, const T* a1, const T* x2, std::uint16_t s,
                                      std::size_t n)
{
    const Table* t = picked();
    return t ? t->blendUniform(d, x1, a1, x2, s, n) : 0;
}

template <typename T>
std::size_t BlendRow<T>::blendUnit(T* d, const T* x1, const T* a1, const T* x2, const T* a2, std::size_t n)
{
    const Table* t = picked();
    return t ? t->blendUnit(d, x1, a1, x2, a2, n) : 0;
}

template <typename T>
std::size_t BlendRow<T>::lerpUnit(T* d, const T* x1, const T* x2, const T* a2, std::size_t n)
{
    const Table* t = picked();
    return t ? t->lerpUnit(d, x1, x2, a2, n) : 0;
}

template <typename T> std::size_t BlendRow<T>::lerpUniform(T* d, const T* x1, const T* x2, T f, std::size_t n)
{
    const Table* t = picked();
    return t ? t->lerpUniform(d, x1, x2, f, n) : 0;
}

template <typename T>
std::size_t BlendRow<T>::lerpGeneral(T* d, const T* x1, const T* x2, const T* a2, T coeff, std::size_t n)
{
    const Table* t = picked();
    return t ? t->lerpGeneral(d, x1, x2, a2, coeff, n) : 0;
}

template struct BlendRow<std::uint8_t>;
template struct BlendRow<std::uint16_t>;

} // namespace DataStorage
} // namespace Qorva
