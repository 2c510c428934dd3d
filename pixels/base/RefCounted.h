// Intrusive reference counting for objects shared between document versions
// and threads (channels, planes, palettes, profiles, processors).
#pragma once

#include <atomic>
#include <cstdint>

namespace Qorva {

// Counting policy: every change of the count is an atomic read-modify-write.
// Deciding whether an object is shared is a plain load: the answer can only be
// acted upon by the holder itself, which keeps its own reference meanwhile.
struct MultiThreadedLocks
{
    using Counter = std::atomic<std::int32_t>;
    static void increment(Counter& c) noexcept { c.fetch_add(1, std::memory_order_relaxed); }
    // Returns the value before the decrement.
    static std::int32_t decrement(Counter& c) noexcept { return c.fetch_sub(1, std::memory_order_acq_rel); }
    static std::int32_t load(const Counter& c) noexcept { return c.load(std::memory_order_relaxed); }
};

// Polymorphic base with an intrusive count. A copy starts with count 0 and an
// assignment keeps the target's own count: the count belongs to the object's
// identity, not to its value.
template <class Policy = MultiThreadedLocks> class RefCounted
{
public:
    RefCounted() noexcept : m_refCount(0) {}
    RefCounted(const RefCounted&) noexcept : m_refCount(0) {}
    RefCounted& operator=(const RefCounted&) noexcept { return *this; }
    virtual ~RefCounted() = default;

    void addRef() const noexcept { Policy::increment(m_refCount); }
    // Drops one reference; the holder that takes the count from 1 to 0 deletes the object.
    void release() const noexcept
    {
        if (Policy::decrement(m_refCount) == 1) delete this;
    }
    std::int32_t refCount() const noexcept { return Policy::load(m_refCount); }

private:
    mutable typename Policy::Counter m_refCount;
};

} // namespace Qorva
