// The uniform-texture cache of a GL context.
#include "DataView/GPU/OGL/MonotoneCache.h"

#include "DataView/GPU/OGL/Texture2D.h"

#include <cstring>

namespace Qorva {
namespace GPU {

// Lets textures of one uniform content share a GL texture. Get searches the entries of a key for
// one of the same shape; failing that, it builds one through Init, Lock and Unlock and hands its
// counted name to the caller's texture with ShareName. Creating or releasing names needs the
// owning context current.
cMonotoneCache::cMonotoneCache() = default;

cMonotoneCache::~cMonotoneCache()
{
    Clear();
}

void cMonotoneCache::Get(std::uint32_t key, sTexLockInfo& info)
{
    cTexture2D* texture = info.texture;
    // One key can hold several entries that differ in size, levels, addressing or format.
    auto range = m_entries.equal_range(key);
    for (auto it = range.first; it != range.second; ++it) {
        cTexture2D* cached = it->second.get();
        if (cached->m_size == texture->m_size && cached->m_levels == texture->m_levels &&
            cached->m_addressing == texture->m_addressing && cached->m_format == info.uploadFormat &&
            cached->m_name) {
            texture->ShareName(cached->m_name, cached->m_uniformity, key);
            return;
        }
    }

    std::unique_ptr<cTexture2D> cached(new cTexture2D);
    cached->Init(texture->m_size.width, texture->m_size.height, info.uploadFormat, texture->m_addressing,
                 texture->m_levels > 1, texture->m_filterMin, TexFilter_Nearest);
    sTexLockInfo lock;
    // Passing false keeps the uniformity test off, so Unlock does not lead back into Get.
    if (!cached->Lock(lock, false)) return;
    int code;
    if (info.uniformity == UnsupportedTexture) {
        // A format with no conversion gets a zero-filled texture instead of the caller's texels.
        std::memset(lock.data, 0, size_t(lock.rows) * size_t(lock.pitch));
        code = -2;
    } else {
        if (texture->m_format != info.uploadFormat) {
            ConvertTexture(lock.data, info.uploadFormat, lock.pitch, info.data, texture->m_size,
                           texture->m_format);
        } else if (lock.pitch == info.pitch) {
            std::memcpy(lock.data, info.data, size_t(lock.rows) * size_t(lock.pitch));
        } else {
            const int bytes = qMin(lock.pitch, info.pitch);
            for (int y = 0; y < lock.rows; ++y)
                std::memcpy(lock.data + size_t(y) * size_t(lock.pitch),
                            info.data + size_t(y) * size_t(info.pitch), size_t(bytes));
        }
        code = info.uniformity;
    }
    cached->Unlock(lock);
    if (!cached->m_name) return;
    cached->m_uniformity = code;
    texture->ShareName(cached->m_name, code, key);
    m_entries.emplace(key, std::move(cached));
}

void cMonotoneCache::Clear()
{
    // Gives up only the cache's share; textures still using a name keep it alive.
    for (auto& entry : m_entries)
        entry.second->Release();
    m_entries.clear();
}

} // namespace GPU
} // namespace Qorva
