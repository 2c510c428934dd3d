// The words of a lookup table's grid, shared by the copies of the table
// until one of them is written: a profile's table, the tags that name the
// same bytes and the transforms made from it then hold one grid, whatever
// number of copies the transforms keep.
#pragma once

#include "pixels/base/RefCounted.h"
#include "pixels/base/SharedPtr.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace Qorva {
namespace CMM {

// Read access never copies; write access (the non-const accessors) gives
// the holder words of its own first when other copies share them. Like
// SharedPtr, one object is not written from two threads at once.
class cGridWords
{
public:
    using value_type = std::uint16_t;
    using iterator = std::uint16_t*;
    using const_iterator = const std::uint16_t*;

    cGridWords() = default;
    cGridWords(std::initializer_list<std::uint16_t> words) { *this = words; }
    cGridWords& operator=(std::initializer_list<std::uint16_t> words)
    {
        m_block = SharedPtr<Block>(new Block(std::vector<std::uint16_t>(words)));
        return *this;
    }

    std::size_t size() const noexcept { return m_block ? m_block->words.size() : 0; }
    bool empty() const noexcept { return size() == 0; }
    const std::uint16_t* data() const noexcept { return m_block ? m_block->words.data() : nullptr; }
    std::uint16_t* data() { return m_block ? m_block.data()->words.data() : nullptr; }
    const std::uint16_t& operator[](std::size_t i) const { return data()[i]; }
    std::uint16_t& operator[](std::size_t i) { return data()[i]; }
    const_iterator begin() const noexcept { return data(); }
    const_iterator end() const noexcept { return data() + size(); }
    iterator begin() { return data(); }
    iterator end() { return data() + size(); }

    // Keeps the words when the size stays, shared or not.
    void resize(std::size_t n, std::uint16_t value)
    {
        if (n == size()) return;
        if (!m_block) m_block = SharedPtr<Block>(new Block);
        m_block.data()->words.resize(n, value);
    }
    void clear() noexcept { m_block.reset(); }

    // Whether the two hold the same words, not merely equal ones.
    bool SharesWith(const cGridWords& other) const noexcept { return m_block && m_block == other.m_block; }

    friend bool operator==(const cGridWords& a, const cGridWords& b)
    {
        return a.SharesWith(b) || (a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin()));
    }
    friend bool operator!=(const cGridWords& a, const cGridWords& b) { return !(a == b); }

private:
    struct Block : RefCounted<MultiThreadedLocks>
    {
        Block() = default;
        explicit Block(std::vector<std::uint16_t> w) : words(std::move(w)) {}
        std::vector<std::uint16_t> words;
    };
    SharedPtr<Block> m_block;
};

} // namespace CMM
} // namespace Qorva
