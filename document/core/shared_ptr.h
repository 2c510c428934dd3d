// The typed holder of a document object. Read access gives a const object;
// write access (data()) first makes the object this holder's alone.
#pragma once

#include "document/core/BaseScriptablePtr.h"

#include <cstddef>
#include <type_traits>

namespace Qorva {
namespace Document {

template <class T> class shared_ptr : public BaseScriptablePtr
{
    static_assert(std::is_base_of<Scriptable, T>::value, "document objects derive from Scriptable");

public:
    using element_type = T;

    shared_ptr() noexcept = default;
    shared_ptr(std::nullptr_t) noexcept {}
    // Takes a reference: a fresh object (count 0) becomes this holder's.
    explicit shared_ptr(T* object) noexcept : BaseScriptablePtr(object) {}
    // From a pointer of a derived class.
    template <class U, class = std::enable_if_t<std::is_convertible<U*, T*>::value>>
    shared_ptr(const shared_ptr<U>& other) noexcept : BaseScriptablePtr(other)
    {
    }

    const T* get() const noexcept { return static_cast<const T*>(m_object); }
    const T* operator->() const noexcept { return get(); }
    const T& operator*() const noexcept { return *get(); }

    // Write access: ExclusiveData, then the object itself.
    T* data()
    {
        ExclusiveData();
        return static_cast<T*>(m_object);
    }
};

// The same object under another class of its hierarchy (the caller knows the
// object's kind); one more reference.
template <class T, class U> shared_ptr<T> static_pointer_cast(const shared_ptr<U>& p) noexcept
{
    return shared_ptr<T>(const_cast<T*>(static_cast<const T*>(p.get())));
}

} // namespace Document
} // namespace Qorva
