// The monotone tile cache: one shared tile per element size and value.
#include "pixels/store/MonotoneCache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace Qorva;
using namespace Qorva::DataStorage;

namespace {

using Tile = SmartPtr<TileDescriptor>;

// The byte is copied while the read lock is held, so no pointer into the tile outlives the lock.
// The offset counts bytes, not elements.
unsigned char firstByte(const Tile& t, int offset)
{
    t->lock(TileDescriptor::LockRead);
    const unsigned char b = t->data()[offset];
    t->unlock(TileDescriptor::LockRead);
    return b;
}

TEST(MonotoneCache, NullValueGivesOneSharedZeroTile)
{
    Tile a, b;
    MonotoneCache::getMonotone(a, 1, nullptr);
    MonotoneCache::getMonotone(b, 1, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(MonotoneCache::isExist(a.get()));
    a->lock(TileDescriptor::LockRead);
    std::vector<unsigned char> zeros(4096, 0);
    EXPECT_EQ(std::memcmp(a->data(), zeros.data(), 4096), 0);
    a->unlock(TileDescriptor::LockRead);
    EXPECT_EQ(a->rawMonotoneState(), TileDescriptor::Monotone);
}

TEST(MonotoneCache, ValuesSharingAKeyGetTheirOwnTiles)
{
    cMonotoneCache cache;
    // Size 4: values differ only in the most significant byte of a little-endian word.
    const unsigned char v4a[4] = {1, 2, 3, 4}, v4b[4] = {1, 2, 3, 5};
    // Equal keys make the lookups below collide, so b gets its own tile only if the cache compares
    // the values as well.
    EXPECT_EQ(cMonotoneCache::key(4, v4a), cMonotoneCache::key(4, v4b));
    Tile a, b, a2;
    cache.getMonotone(a, 4, v4a);
    cache.getMonotone(b, 4, v4b);
    cache.getMonotone(a2, 4, v4a);
    EXPECT_NE(a, b);
    EXPECT_EQ(a, a2);
    EXPECT_EQ(firstByte(b, 3), 5);
    // Size 8: values differ in their last byte.
    const unsigned char v8a[8] = {9, 9, 9, 9, 9, 9, 9, 1}, v8b[8] = {9, 9, 9, 9, 9, 9, 9, 2};
    Tile c, d;
    cache.getMonotone(c, 8, v8a);
    cache.getMonotone(d, 8, v8b);
    EXPECT_NE(c, d);
    // Byte 8 * 4095 + 7 = 32767 is the last of the tile's 8 * 4096 bytes, so the fill must have
    // reached the final element.
    EXPECT_EQ(firstByte(d, 8 * 4095 + 7), 2);
    EXPECT_EQ(cache.size(), 4u);
}

TEST(MonotoneCache, CachingAPrivateTileOfAKnownValueHandsOutTheSharedOne)
{
    cMonotoneCache cache;
    const unsigned char v = 42;
    Tile shared;
    cache.getMonotone(shared, 1, &v);
    Tile mine(new TileDescriptor(1));
    mine->lock(TileDescriptor::LockWrite);
    std::memset(mine->data(), v, 4096);
    mine->setMonotone(true);
    mine->unlock(TileDescriptor::LockWrite);
    // The call may replace its argument: mine goes in as a private tile and comes out pointing at
    // the tile already cached for 42.
    cache.cacheMonotone(mine, 1);
    EXPECT_EQ(mine, shared);
    // An unknown value registers the tile itself.
    Tile other(new TileDescriptor(1));
    other->lock(TileDescriptor::LockWrite);
    std::memset(other->data(), 43, 4096);
    other->setMonotone(true);
    other->unlock(TileDescriptor::LockWrite);
    // The address is kept because cacheMonotone could change which tile other points to.
    TileDescriptor* raw = other.get();
    cache.cacheMonotone(other, 1);
    EXPECT_EQ(other.get(), raw);
    EXPECT_TRUE(cache.isExist(raw));
}

TEST(MonotoneCache, UnusedEntriesAreDroppedOnlyAboveOneHundred)
{
    // 16-bit values 0..99 in the cache; the first 40 are held by the cache alone.
    cMonotoneCache cache;
    std::vector<Tile> held;
    for (int i = 0; i < 100; ++i) {
        const unsigned short v = static_cast<unsigned short>(i);
        Tile t;
        cache.getMonotone(t, 2, &v);
        // Values 40 to 99 keep a second reference here. For 0 to 39 the local t goes at the end of
        // the pass, which leaves the cache as the sole holder.
        if (i >= 40) held.push_back(t);
    }
    EXPECT_EQ(cache.dropUnused(), 40);
    // Rebuild the forty.
    for (int i = 0; i < 40; ++i) {
        const unsigned short v = static_cast<unsigned short>(i);
        Tile t;
        cache.getMonotone(t, 2, &v);
    }
    auto monotonePrivate = [](unsigned short v) {
        Tile t(new TileDescriptor(2));
        t->lock(TileDescriptor::LockWrite);
        for (int k = 0; k < 4096; ++k)
            std::memcpy(t->data() + 2 * k, &v, 2);
        t->setMonotone(true);
        t->unlock(TileDescriptor::LockWrite);
        return t;
    };
    // 100 entries: nothing removed.
    Tile t100 = monotonePrivate(1000);
    // The 60 held and 40 rebuilt entries make exactly 100, which is not above the threshold, so
    // the unused forty survive and this tile becomes the 101st entry. t100 stays in scope and
    // therefore counts as used in the next step.
    cache.cacheMonotone(t100, 2);
    EXPECT_EQ(cache.size(), 101u);
    // 101 entries, 40 unused: those go before the insertion.
    Tile t101 = monotonePrivate(1001);
    cache.cacheMonotone(t101, 2);
    // 101 entries less the 40 unused leave 61, and the new tile makes 62.
    EXPECT_EQ(cache.size(), 62u);
    // The 62 entries each have a holder outside the cache: 60 in held, plus t100 and t101.
    EXPECT_EQ(cache.dropUnused(), 0);
}

} // namespace
