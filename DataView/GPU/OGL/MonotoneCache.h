// Per-context cache of uniform textures: every texture of one uniform
// content, size, format, level count and addressing shares one GL texture.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

namespace Qorva {
namespace GPU {

class cTexture2D;
struct sTexLockInfo;

// Owned by a GL context; entries live until Clear (when the context gives
// up its GPU resources). GUI thread only.
class cMonotoneCache
{
public:
    cMonotoneCache();
    ~cMonotoneCache();
    cMonotoneCache(const cMonotoneCache&) = delete;
    cMonotoneCache& operator=(const cMonotoneCache&) = delete;

    // Makes the lock's texture share the cached texture of the key, creating
    // it from the lock's data when none fits.
    void Get(std::uint32_t key, sTexLockInfo& info);
    void Clear();
    bool IsEmpty() const { return m_entries.empty(); }
    int Size() const { return int(m_entries.size()); }

private:
    std::multimap<std::uint32_t, std::unique_ptr<cTexture2D>> m_entries;
};

} // namespace GPU
} // namespace Qorva
