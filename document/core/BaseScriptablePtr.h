// The untyped holder of a document object: one reference per non-null pointer,
// and the copy-on-write step that every write into a shared version goes through.
#pragma once

#include "document/core/Scriptable.h"

#include <utility>

namespace Qorva {
namespace Document {

// Holds one reference to its object. One thread at a time changes a given
// pointer; any number of pointers on any threads may hold the same object.
class BaseScriptablePtr
{
public:
    BaseScriptablePtr() noexcept = default;
    // Takes a reference (a fresh object goes from 0 to 1).
    explicit BaseScriptablePtr(Scriptable* object) noexcept : m_object(object)
    {
        if (m_object) m_object->addRef();
    }
    BaseScriptablePtr(const BaseScriptablePtr& other) noexcept : BaseScriptablePtr(other.m_object) {}
    BaseScriptablePtr(BaseScriptablePtr&& other) noexcept : m_object(other.m_object)
    {
        other.m_object = nullptr;
    }
    ~BaseScriptablePtr() { reset(); }

    // The new reference is taken before the old one is dropped, so assigning an
    // object kept alive only by this pointer is safe.
    BaseScriptablePtr& operator=(const BaseScriptablePtr& other) noexcept
    {
        assign(other.m_object);
        return *this;
    }
    BaseScriptablePtr& operator=(BaseScriptablePtr&& other) noexcept
    {
        if (this != &other) {
            Scriptable* old = m_object;
            m_object = other.m_object;
            other.m_object = nullptr;
            if (old) old->releaseReference();
        }
        return *this;
    }

    void reset() noexcept
    {
        Scriptable* old = m_object;
        m_object = nullptr;
        if (old) old->releaseReference();
    }
    void swap(BaseScriptablePtr& other) noexcept { std::swap(m_object, other.m_object); }

    // Afterwards the held object is this pointer's alone (or the pointer stays
    // null): a shared object is replaced by its clone. No lock: the count read
    // can only fall to 1 meanwhile, never rise, since every other holder is a
    // pointer this thread does not touch.
    void ExclusiveData();

    const Scriptable* constObject() const noexcept { return m_object; }
    explicit operator bool() const noexcept { return m_object != nullptr; }
    bool isNull() const noexcept { return m_object == nullptr; }
    // Whether a write access would clone.
    bool isShared() const noexcept { return m_object && m_object->refCount() > 1; }

protected:
    void assign(Scriptable* object) noexcept
    {
        if (object == m_object) return;
        if (object) object->addRef();
        Scriptable* old = m_object;
        m_object = object;
        if (old) old->releaseReference();
    }

    Scriptable* m_object = nullptr;
};

inline bool operator==(const BaseScriptablePtr& a, const BaseScriptablePtr& b) noexcept
{
    return a.constObject() == b.constObject();
}
inline bool operator!=(const BaseScriptablePtr& a, const BaseScriptablePtr& b) noexcept
{
    return a.constObject() != b.constObject();
}

} // namespace Document
} // namespace Qorva
