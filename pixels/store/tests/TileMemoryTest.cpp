// Tile descriptors, their pool, tile memory with its eviction clock, and the
// round trip of tiles through the swap file.
#include "pixels/base/SmartPtr.h"
#include "pixels/store/EvictionClock.h"
#include "pixels/store/SwapFile.h"
#include "pixels/store/TileDataAllocator.h"
#include "pixels/store/TileDataChunk.h"
#include "pixels/store/TileDescriptor.h"
#include "pixels/store/TileDescriptorChunk.h"
#include "pixels/store/TileDescriptorPool.h"
#include "pixels/testsupport/MessageCapture.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

using namespace Qorva;
using namespace Qorva::DataStorage;

namespace {

using Tile = SmartPtr<TileDescriptor>;

using Qorva::TestSupport::MessageCapture;

// Restores the default limit after tests that lower it.
class TileMemory : public ::testing::Test
{
protected:
    ~TileMemory() override { TileDataAllocator::setLimit(TileDataAllocator::MaxChunks); }
};

// A tile filled with value, marked changed, unpinned.
Tile makeTile(int elementSize, unsigned char value)
{
    Tile t(new TileDescriptor(elementSize));
    t->lock(TileDescriptor::LockWrite);
    std::memset(t->data(), value, static_cast<std::size_t>(elementSize) * 4096);
    t->markAsChanged();
    t->unlock(TileDescriptor::LockWrite);
    return t;
}

TEST(TileDescriptorPool, SecondChunkComesAndGoesWithItsFirstDescriptor)
{
    TileDescriptorPool pool;
    std::vector<void*> taken;
    for (int i = 0; i < TileDescriptorChunk::Capacity; ++i)
        taken.push_back(pool.newTileDescriptor());
    EXPECT_EQ(pool.chunkCount(), 1u);
    void* extra = pool.newTileDescriptor();
    EXPECT_EQ(pool.chunkCount(), 2u);
    pool.deleteTileDescriptor(extra);
    EXPECT_EQ(pool.chunkCount(), 1u);
    // A free descriptor's element size byte reads 0.
    std::memset(taken[5], 0xAB, sizeof(TileDescriptor));
    pool.deleteTileDescriptor(taken[5]);
    EXPECT_EQ(TileDescriptorChunk::elementSizeOf(taken[5]), 0);
    // Many at once, from two chunks and out of order: the chunk they leave
    // wholly free goes, the other stays.
    void* second[2] = {pool.newTileDescriptor(), pool.newTileDescriptor()};
    ASSERT_EQ(pool.chunkCount(), 2u);
    void* mixed[3] = {second[1], taken[7], second[0]};
    pool.deleteTileDescriptors(mixed, 3);
    EXPECT_EQ(pool.chunkCount(), 1u);
    EXPECT_EQ(TileDescriptorChunk::elementSizeOf(taken[7]), 0);
}

TEST(TileDescriptorPool, LimitOfThirtyTwoChunksThrows)
{
    TileDescriptorPool pool;
    for (long i = 0; i < 32L * TileDescriptorChunk::Capacity - 3; ++i)
        pool.newTileDescriptor();
    EXPECT_EQ(pool.chunkCount(), 32u);
    // Many at once: all or nothing.
    void* many[5] = {};
    EXPECT_THROW(pool.newTileDescriptors(many, 5), std::logic_error);
    pool.newTileDescriptors(many, 3);
    EXPECT_TRUE(many[0] && many[1] && many[2]);
    EXPECT_NE(many[0], many[2]);
    try {
        pool.newTileDescriptor();
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "TileDescriptor limit reached");
    }
    EXPECT_EQ(pool.chunkCount(), 32u);
}

TEST(TileDescriptor, LastUnlockDestroysDescriptorWhoseReferencesAreGone)
{
    Tile keep = makeTile(1, 0); // keeps the pool's chunk alive while we look at freed memory
    TileDescriptor* d = new TileDescriptor(1);
    Tile t(d);
    d->lock(TileDescriptor::LockRead);
    t.reset();
    // Still usable through the pin.
    std::memset(d->data(), 4, 4096);
    EXPECT_EQ(d->data()[4095], 4);
    EXPECT_EQ(d->readPins(), 1);
    d->unlock(TileDescriptor::LockRead);
    EXPECT_EQ(TileDescriptorChunk::elementSizeOf(d), 0);
}

TEST(TileDescriptor, ElementSizesOutsideTheBinsAreRejected)
{
    EXPECT_THROW(new TileDescriptor(0), std::invalid_argument);
    EXPECT_THROW(new TileDescriptor(128), std::invalid_argument);
}

TEST(TileDescriptor, UnknownStateIsSettledOnceAndReportedAsNew)
{
    Tile t = makeTile(1, 9);
    t->setMonotoneUnknown();
    EXPECT_EQ(t->monotoneState(), TileDescriptor::FoundMonotone);
    EXPECT_EQ(t->monotoneState(), TileDescriptor::Monotone);
    unsigned char v = 0;
    t->getMonotoneValue(&v);
    EXPECT_EQ(v, 9);

    Tile u = makeTile(1, 9);
    u->lock(TileDescriptor::LockWrite);
    u->data()[4095] = 8;
    u->unlock(TileDescriptor::LockWrite);
    u->setMonotoneUnknown();
    EXPECT_EQ(u->monotoneState(), TileDescriptor::NotMonotone);
    EXPECT_EQ(u->rawMonotoneState(), TileDescriptor::NotMonotone);
}

TEST(TileDescriptor, RectangleTestLooksOnlyInsideItsRectangle)
{
    // Element size 2, value 0x0101 except one element at (10, 20).
    Tile t = makeTile(2, 1);
    t->lock(TileDescriptor::LockWrite);
    t->data()[(20 * 64 + 10) * 2] = 7;
    EXPECT_TRUE(t->checkMonotone(2, RectT<int>(5, 5, 5, 9)));            // empty
    EXPECT_TRUE(t->checkMonotone(2, RectT<int>(64 + 11, 64, 128, 128))); // channel coordinates, right of it
    EXPECT_FALSE(t->checkMonotone(2, RectT<int>(0, 20, 64, 21)));
    EXPECT_FALSE(t->checkMonotone(2, RectT<int>(10, 0, 11, 64)));
    t->setMonotone(true);
    EXPECT_TRUE(t->checkMonotone(2, RectT<int>(0, 0, 64, 64))); // state 1 answers without looking
    t->unlock(TileDescriptor::LockWrite);
}

// Blocks share memory regions two by two, a freed block's half waiting for
// the next block while its neighbour lives: no block may lose or share
// another's bytes whatever order they come and go in.
TEST(TileDataChunk, BlocksKeepTheirBytesWhileNeighboursComeAndGo)
{
    constexpr int Count = 9;
    std::vector<std::unique_ptr<TileDataChunk>> chunks;
    for (int i = 0; i < Count; ++i)
        chunks.push_back(std::make_unique<TileDataChunk>(1));
    auto fill = [&](int i) { std::memset(chunks[i]->memory(), 0x40 + i, TileDataChunk::Bytes); };
    auto intact = [&](int i) {
        const unsigned char* m = chunks[i]->memory();
        for (int k = 0; k < TileDataChunk::Bytes; k += 4093)
            if (m[k] != 0x40 + i) return false;
        return m[TileDataChunk::Bytes - 1] == 0x40 + i;
    };
    for (int i = 0; i < Count; ++i) {
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(chunks[i]->memory()) % 64, 0u);
        for (int j = 0; j < i; ++j) {
            const unsigned char* a = chunks[i]->memory();
            const unsigned char* b = chunks[j]->memory();
            EXPECT_TRUE(a + TileDataChunk::Bytes <= b || b + TileDataChunk::Bytes <= a) << i << " " << j;
        }
        fill(i);
    }
    // Every other block leaves and comes back (into the half its region
    // freed), then the rest leave: the survivors keep their bytes each time.
    for (int i = 0; i < Count; i += 2)
        chunks[i]->releaseMemory();
    for (int i = 1; i < Count; i += 2)
        EXPECT_TRUE(intact(i)) << i;
    for (int i = 0; i < Count; i += 2) {
        chunks[i]->acquireMemory();
        fill(i);
    }
    for (int i = 0; i < Count; ++i)
        EXPECT_TRUE(intact(i)) << i;
    for (int i = 1; i < Count; i += 2)
        chunks[i].reset();
    for (int i = 0; i < Count; i += 2)
        EXPECT_TRUE(intact(i)) << i;
}

// Blocks freed at the end of an image keep their regions for the next one,
// until the owner of a batch of work asks for them back: then the store
// holds none, and blocks made after come fresh from the system.
TEST(TileDataChunk, TheRegionsKeptForTheNextImageAreGivenBackOnRequest)
{
    TileDataChunk::returnReserve();
    {
        std::vector<std::unique_ptr<TileDataChunk>> chunks;
        for (int i = 0; i < 8; ++i) {
            chunks.push_back(std::make_unique<TileDataChunk>(1));
            std::memset(chunks.back()->memory(), 0x33, TileDataChunk::Bytes);
        }
    }
    // Eight blocks fill four regions, or three beside halves used before.
    const std::size_t kept = TileDataChunk::reservedBytes();
    EXPECT_GE(kept, 3u * 2 * TileDataChunk::Bytes);
    EXPECT_EQ(TileDataChunk::returnReserve(), kept);
    EXPECT_EQ(TileDataChunk::reservedBytes(), 0u);
    EXPECT_EQ(TileDataChunk::returnReserve(), 0u);
    TileDataChunk fresh(1);
    std::memset(fresh.memory(), 0x44, TileDataChunk::Bytes);
    EXPECT_EQ(fresh.memory()[TileDataChunk::Bytes - 1], 0x44);
}

TEST(TileDataChunk, SlotsFollowElementSize)
{
    for (auto [size, slots] : {std::pair{1, 256}, {2, 128}, {3, 85}, {4, 64}, {8, 32}, {127, 2}}) {
        TileDataChunk c(size);
        EXPECT_EQ(c.slots(), slots) << size;
        EXPECT_EQ(c.freeCount.load(), slots);
    }
}

TEST(EvictionClock, SkipsPinnedAndGivesUsedChunksSecondChance)
{
    std::vector<std::unique_ptr<TileDataChunk>> owned;
    TileDataChunk* chunks[4];
    for (int i = 0; i < 4; ++i) {
        owned.emplace_back(new TileDataChunk(1));
        chunks[i] = owned.back().get();
    }
    chunks[1]->pinCount = 1;
    chunks[2]->referenced = true;
    EvictionClock clock; // cursor 0: the scan starts at 1
    EXPECT_EQ(clock.findPrey(chunks, 4), 3);
    EXPECT_FALSE(chunks[2]->referenced.load()); // passed over, flag cleared
    EXPECT_EQ(clock.findPrey(chunks, 4), 0);
    EXPECT_EQ(clock.findPrey(chunks, 4), 2);
    for (auto* c : chunks)
        c->pinCount = 1;
    EXPECT_EQ(clock.findPrey(chunks, 4), -1);
}

TEST_F(TileMemory, LimitIsClamped)
{
    TileDataAllocator::setLimit(5);
    EXPECT_EQ(TileDataAllocator::chunkLimit(), 32u);
    TileDataAllocator::setLimit(5000);
    EXPECT_EQ(TileDataAllocator::chunkLimit(), 1536u);
}

TEST_F(TileMemory, EightySixthTileOfSizeThreeOpensSecondChunkAndLastTileFreesIt)
{
    const unsigned int before = TileDataAllocator::chunkCount();
    std::vector<Tile> tiles;
    for (int i = 0; i < 85; ++i)
        tiles.push_back(Tile(new TileDescriptor(3)));
    EXPECT_EQ(TileDataAllocator::chunkCount(), before + 1);
    tiles.push_back(Tile(new TileDescriptor(3)));
    EXPECT_EQ(TileDataAllocator::chunkCount(), before + 2);
    EXPECT_NE(tiles[85]->chunk(), tiles[0]->chunk());
    tiles.pop_back();
    EXPECT_EQ(TileDataAllocator::chunkCount(), before + 1);
    tiles.clear();
    EXPECT_EQ(TileDataAllocator::chunkCount(), before);
}

TEST_F(TileMemory, TilesMadeInBulkFillChunksAsSingleTilesDo)
{
    // Element size 3: 86 slots per chunk, so 100 tiles take two.
    const unsigned int before = TileDataAllocator::chunkCount();
    std::vector<TileDescriptor*> made(100);
    TileDescriptor::createMany(3, 100, made.data());
    std::vector<Tile> tiles(made.begin(), made.end());
    EXPECT_EQ(TileDataAllocator::chunkCount(), before + 2);
    for (int i = 0; i < 100; ++i) {
        ASSERT_NE(tiles[i]->chunk(), nullptr);
        EXPECT_EQ(tiles[i]->refCount(), 1);
        tiles[i]->lock(TileDescriptor::LockWrite);
        std::memset(tiles[i]->data(), i, 3 * 4096);
        tiles[i]->unlock(TileDescriptor::LockWrite);
    }
    // No two share memory.
    for (int i = 0; i < 100; ++i) {
        tiles[i]->lock(TileDescriptor::LockRead);
        EXPECT_EQ(tiles[i]->data()[0], i);
        EXPECT_EQ(tiles[i]->data()[3 * 4096 - 1], i);
        tiles[i]->unlock(TileDescriptor::LockRead);
    }
    tiles.clear();
    EXPECT_EQ(TileDataAllocator::chunkCount(), before);
    EXPECT_THROW(TileDescriptor::createMany(128, 2, made.data()), std::invalid_argument);
    TileDescriptor::createMany(3, 0, made.data()); // nothing asked, nothing made
    EXPECT_EQ(TileDataAllocator::chunkCount(), before);
}

// Element size 3: two chunks of tiles, destroyed together in an order that
// switches between them, one of them evicted to the swap file first.
TEST_F(TileMemory, TilesDestroyedInBulkGiveTheirChunksBack)
{
    Tile evicted = makeTile(3, 4);
    TileDataAllocator::evictUnpinned();
    ASSERT_EQ(evicted->chunk(), nullptr);
    ASSERT_GT(evicted->swapBlock(), 0);
    const unsigned int before = TileDataAllocator::chunkCount();
    std::vector<TileDescriptor*> made(100);
    TileDescriptor::createMany(3, 100, made.data());
    ASSERT_EQ(TileDataAllocator::chunkCount(), before + 2);
    for (TileDescriptor* t : made) {
        t->addRef();
        t->lock(TileDescriptor::LockWrite);
        std::memset(t->data(), 1, 3 * 4096);
        t->markAsChanged();
        t->unlock(TileDescriptor::LockWrite);
    }
    std::vector<TileDescriptor*> order;
    for (int i = 0; i < 50; ++i) {
        order.push_back(made[static_cast<std::size_t>(i)]);
        order.push_back(made[static_cast<std::size_t>(99 - i)]);
    }
    order.push_back(evicted.detach());
    for (TileDescriptor* t : order)
        ASSERT_TRUE(t->dropRefs(1));
    TileDescriptor::destroyMany(order.data(), static_cast<int>(order.size()));
    EXPECT_EQ(TileDataAllocator::chunkCount(), before);
}

// Six tiles in the swap file, two of them read back into one chunk: pinned
// together, the resident two count on their chunk in one step and the others
// come back one at a time; the group's release takes every pin back.
TEST_F(TileMemory, TilesPinnedTogetherCountOnTheirChunkAndComeBackFromTheSwapFile)
{
    std::vector<Tile> tiles;
    for (int v = 0; v < 6; ++v)
        tiles.push_back(makeTile(1, static_cast<unsigned char>(10 + v)));
    TileDataAllocator::evictUnpinned();
    for (int k : {0, 1}) {
        tiles[k]->lock(TileDescriptor::LockRead);
        tiles[k]->unlock(TileDescriptor::LockRead);
    }
    TileDataChunk* first = tiles[0]->chunk();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(tiles[1]->chunk(), first);
    ASSERT_EQ(tiles[2]->chunk(), nullptr);
    const int before = first->pinCount.load();
    TileDescriptor* group[6];
    for (int k = 0; k < 6; ++k) {
        group[k] = tiles[k].get();
        group[k]->retain();
    }
    int pinned = 0;
    TileDescriptor::lockRetainedMany(group, 6, TileDescriptor::LockRead, pinned);
    EXPECT_EQ(pinned, 6);
    int inFirst = 0;
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(group[k]->readPins(), 1);
        EXPECT_EQ(group[k]->data()[4095], 10 + k);
        inFirst += group[k]->chunk() == first;
    }
    EXPECT_EQ(first->pinCount.load(), before + inFirst);
    TileDescriptor::unlockMany(group, 6, TileDescriptor::LockRead);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(group[k]->readPins(), 0);
    EXPECT_EQ(first->pinCount.load(), before);
}

TEST_F(TileMemory, FullChunkWithFullPredecessorMovesToFrontWhenATileLeaves)
{
    // Element size 7: 36 slots per chunk. Two full chunks, the older one behind.
    const unsigned int before = TileDataAllocator::chunkCount();
    std::vector<Tile> tiles;
    for (int i = 0; i < 72; ++i)
        tiles.push_back(Tile(new TileDescriptor(7)));
    ASSERT_EQ(TileDataAllocator::chunkCount(), before + 2);
    TileDataChunk* older = tiles[0]->chunk();
    tiles[3].reset();
    Tile next(new TileDescriptor(7));
    EXPECT_EQ(next->chunk(), older);
    EXPECT_EQ(TileDataAllocator::chunkCount(), before + 2);
}

TEST_F(TileMemory, EvictedTileComesBackAndIsRewrittenOnlyWhenChanged)
{
    SwapFile& swap = SwapFile::instance();
    Tile t = makeTile(2, 0);
    t->lock(TileDescriptor::LockWrite);
    for (int i = 0; i < 8192; ++i)
        t->data()[i] = static_cast<unsigned char>(i * 31 + 7);
    t->unlock(TileDescriptor::LockWrite);
    std::vector<unsigned char> expected(8192);
    for (int i = 0; i < 8192; ++i)
        expected[i] = static_cast<unsigned char>(i * 31 + 7);

    const auto written0 = swap.blocksWritten();
    TileDataAllocator::evictUnpinned();
    EXPECT_EQ(t->chunk(), nullptr);
    EXPECT_EQ(swap.blocksWritten() - written0, 2u); // two blocks for a tile of 2-byte elements
    const int chain = t->swapBlock();
    EXPECT_GT(chain, 0);

    const auto read0 = swap.blocksRead();
    t->lock(TileDescriptor::LockRead);
    EXPECT_EQ(std::memcmp(t->data(), expected.data(), 8192), 0);
    t->unlock(TileDescriptor::LockRead);
    EXPECT_EQ(swap.blocksRead() - read0, 2u);

    const auto written1 = swap.blocksWritten();
    TileDataAllocator::evictUnpinned();
    EXPECT_EQ(t->chunk(), nullptr);
    EXPECT_EQ(swap.blocksWritten(), written1); // unchanged: the copy is still valid

    t->lock(TileDescriptor::LockWrite);
    t->data()[100] ^= 0xFF;
    expected[100] ^= 0xFF;
    t->markAsChanged();
    t->unlock(TileDescriptor::LockWrite);
    TileDataAllocator::evictUnpinned();
    EXPECT_EQ(swap.blocksWritten() - written1, 2u);
    EXPECT_EQ(t->swapBlock(), chain); // rewritten in place
    t->lock(TileDescriptor::LockRead);
    EXPECT_EQ(std::memcmp(t->data(), expected.data(), 8192), 0);
    t->unlock(TileDescriptor::LockRead);
}

TEST_F(TileMemory, OnlyMemoryNeverWrittenIsReportedUntouched)
{
    // 200 tiles of 4-byte elements (over three chunks), each written in
    // full; then every other one is dropped and 100 new ones are made. A
    // tile reported untouched must read as fresh memory from the system
    // does, zero, and no tile in a slot written before may be reported so.
    using Place = std::pair<const TileDataChunk*, int>;
    std::set<Place> written;
    auto bind = [&](std::vector<Tile>& tiles, int count) {
        int reused = 0;
        for (int i = 0; i < count; ++i) {
            Tile t(new TileDescriptor(4));
            t->lock(TileDescriptor::LockWrite);
            const Place place(t->chunk(), t->slot());
            if (written.count(place)) {
                ++reused;
                EXPECT_FALSE(t->memoryUntouched()) << i;
            }
            if (t->memoryUntouched()) {
                const unsigned char* d = t->data();
                EXPECT_TRUE(std::all_of(d, d + 4 * 4096, [](unsigned char b) { return b == 0; })) << i;
            }
            std::memset(t->data(), 0x5A, 4 * 4096);
            t->markAsChanged();
            t->unlock(TileDescriptor::LockWrite);
            written.insert(place);
            tiles.push_back(t);
        }
        return reused;
    };
    std::vector<Tile> tiles;
    bind(tiles, 200);
    std::vector<Tile> kept;
    for (std::size_t i = 0; i < tiles.size(); i += 2)
        kept.push_back(tiles[i]);
    tiles.clear();
    // Slots given back are taken again before new ones.
    EXPECT_GT(bind(kept, 100), 0);
}

TEST_F(TileMemory, MonotoneValueOfSmallElementsNeverRestoresTheTile)
{
    Tile small = makeTile(2, 5);
    Tile large = makeTile(8, 6);
    for (Tile* t : {&small, &large}) {
        (*t)->lock(TileDescriptor::LockRead);
        (*t)->setMonotone(true);
        (*t)->unlock(TileDescriptor::LockRead);
    }
    TileDataAllocator::evictUnpinned();
    unsigned char v[8] = {};
    small->getMonotoneValue(v);
    EXPECT_EQ(small->chunk(), nullptr);
    EXPECT_EQ(v[0], 5);
    EXPECT_EQ(v[1], 5);
    large->getMonotoneValue(v);
    EXPECT_NE(large->chunk(), nullptr);
    EXPECT_EQ(v[7], 6);
}

TEST_F(TileMemory, AllChunksPinnedMakesFindPreyFail)
{
    // Limit 32 MiB and every chunk holding a pinned tile.
    TileDataAllocator::evictUnpinned();
    TileDataAllocator::setLimit(32);
    std::vector<Tile> pinned;
    try {
        while (TileDataAllocator::chunkCount() < 32 || pinned.size() < 32 * 256) {
            pinned.push_back(Tile(new TileDescriptor(1)));
            pinned.back()->lock(TileDescriptor::LockRead);
            if (pinned.size() > 40 * 256) break;
        }
    } catch (const std::logic_error&) {
        // Other tests' tiles may already hold chunks; the limit was reached earlier.
    }
    MessageCapture log;
    try {
        Tile more(new TileDescriptor(1));
        ADD_FAILURE() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "findPrey() failed");
    }
    EXPECT_EQ(log.critical(), QStringList{QStringLiteral("findPrey() failed\n")});
    for (Tile& t : pinned)
        t->unlock(TileDescriptor::LockRead);
}

} // namespace
