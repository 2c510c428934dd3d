// Copy-on-write pointer: an object is shared until a holder asks to write it
// while others still hold it; that holder then gets its own clone.
#pragma once

#include "pixels/base/SmartPtr.h"

namespace Qorva {

// Clone policy: a new object made by T's copy constructor.
template <class T> struct CloneViaCopyConstructor
{
    static T* clone(const T& object) { return new T(object); }
};

template <class T, class ClonePolicy = CloneViaCopyConstructor<T>> class SharedPtr : public SmartPtr<T>
{
public:
    using SmartPtr<T>::SmartPtr;
    SharedPtr() noexcept = default;
    SharedPtr(const SmartPtr<T>& other) noexcept : SmartPtr<T>(other) {}

    // Read access: the shared object as it is.
    const T* constData() const noexcept { return this->m_ptr; }

    // Write access, to be used before any modification. The count test reads
    // without a lock: two threads must not write through the same SharedPtr
    // object at once (each writes through its own pointer or under its owner's lock).
    T* data()
    {
        if (this->m_ptr && this->m_ptr->refCount() > 1) this->assign(ClonePolicy::clone(*this->m_ptr));
        return this->m_ptr;
    }

    // Whether write access would clone.
    bool isShared() const noexcept { return this->m_ptr && this->m_ptr->refCount() > 1; }
};

} // namespace Qorva
