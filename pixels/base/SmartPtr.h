// Owning pointer over intrusively counted objects. Any type with addRef() and
// release() members of the usual meaning can be held (tile descriptors release
// into their pool instead of deleting themselves).
#pragma once

#include <cstddef>
#include <utility>

namespace Qorva {

template <class T> class SmartPtr
{
public:
    using element_type = T;

    SmartPtr() noexcept = default;
    SmartPtr(std::nullptr_t) noexcept {}
    SmartPtr(T* p) noexcept : m_ptr(p)
    {
        if (m_ptr) m_ptr->addRef();
    }
    SmartPtr(const SmartPtr& other) noexcept : SmartPtr(other.m_ptr) {}
    template <class U> SmartPtr(const SmartPtr<U>& other) noexcept : SmartPtr(other.get()) {}
    SmartPtr(SmartPtr&& other) noexcept : m_ptr(other.m_ptr) { other.m_ptr = nullptr; }
    ~SmartPtr() { reset(); }

    // The new object gains its reference before the old one is released, so
    // self-assignment and assigning an object kept alive only by the old one are safe.
    SmartPtr& operator=(const SmartPtr& other) noexcept
    {
        assign(other.m_ptr);
        return *this;
    }
    SmartPtr& operator=(SmartPtr&& other) noexcept
    {
        if (this != &other) {
            T* old = m_ptr;
            m_ptr = other.m_ptr;
            other.m_ptr = nullptr;
            if (old) old->release();
        }
        return *this;
    }
    SmartPtr& operator=(T* p) noexcept
    {
        assign(p);
        return *this;
    }

    void reset() noexcept
    {
        T* old = m_ptr;
        m_ptr = nullptr;
        if (old) old->release();
    }

    T* get() const noexcept { return m_ptr; }
    T* operator->() const noexcept { return m_ptr; }
    T& operator*() const noexcept { return *m_ptr; }
    explicit operator bool() const noexcept { return m_ptr != nullptr; }
    bool operator!() const noexcept { return m_ptr == nullptr; }

    void swap(SmartPtr& other) noexcept { std::swap(m_ptr, other.m_ptr); }

    // For callers that move many references at once and count them in bulk:
    // detach gives up the held reference without releasing it (the caller
    // now owns it); adopt takes over a reference the caller already owns,
    // without counting it again, and releases the one held before.
    T* detach() noexcept
    {
        T* p = m_ptr;
        m_ptr = nullptr;
        return p;
    }
    void adopt(T* p) noexcept
    {
        T* old = m_ptr;
        m_ptr = p;
        if (old) old->release();
    }

protected:
    void assign(T* p) noexcept
    {
        if (p == m_ptr) return;
        if (p) p->addRef();
        T* old = m_ptr;
        m_ptr = p;
        if (old) old->release();
    }

    T* m_ptr = nullptr;
};

template <class T, class U> bool operator==(const SmartPtr<T>& a, const SmartPtr<U>& b) noexcept
{
    return a.get() == b.get();
}
template <class T, class U> bool operator!=(const SmartPtr<T>& a, const SmartPtr<U>& b) noexcept
{
    return a.get() != b.get();
}
template <class T> bool operator==(const SmartPtr<T>& a, std::nullptr_t) noexcept
{
    return !a;
}
template <class T> bool operator!=(const SmartPtr<T>& a, std::nullptr_t) noexcept
{
    return bool(a);
}
template <class T> bool operator==(const SmartPtr<T>& a, const T* b) noexcept
{
    return a.get() == b;
}
template <class T> bool operator!=(const SmartPtr<T>& a, const T* b) noexcept
{
    return a.get() != b;
}
template <class T, class U> bool operator<(const SmartPtr<T>& a, const SmartPtr<U>& b) noexcept
{
    return a.get() < b.get();
}

} // namespace Qorva
