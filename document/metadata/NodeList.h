// The children of one kind of a metadata container: nodes in the order they
// were added, with an index by name beside them, so that adding, replacing
// and finding one by name cost the same in a container of ten nodes as in
// one of a hundred thousand.
#pragma once

#include <QByteArray>
#include <QHash>

#include <cstddef>
#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {

// Owns the handles of its nodes and the index of their names; one reader or
// writer uses a list on one thread, as it does the tree. A node's name is
// fixed once the node is in a list: every reader names a node before it
// adds it. A replaced node leaves a gap that the next walk in order closes,
// so a replacement costs no shift of the nodes after it; the gaps never
// outnumber the nodes. The index is Qt's seeded hash, so names a file
// chooses cannot make its lookups collide on purpose.
template <class Handle> class NodeList
{
public:
    using const_iterator = typename std::vector<Handle>::const_iterator;

    const_iterator begin() const
    {
        compact();
        return m_nodes.cbegin();
    }
    const_iterator end() const
    {
        compact();
        return m_nodes.cend();
    }
    std::size_t size() const { return m_nodes.size() - m_gaps; }
    bool empty() const { return size() == 0; }
    const Handle& operator[](std::size_t i) const
    {
        compact();
        return m_nodes[i];
    }
    const Handle& front() const { return (*this)[0]; }
    const Handle& back() const { return (*this)[size() - 1]; }

    // The node of that name, or null.
    const Handle* find(const QByteArray& name) const
    {
        auto it = m_index.constFind(name);
        if (it == m_index.constEnd()) return nullptr;
        if (m_nodes[it.value()]->name != name) {
            // Renamed in the list after all: the index is made again from
            // the names the nodes now have, the first of a name standing.
            reindex();
            it = m_index.constFind(name);
            if (it == m_index.constEnd()) return nullptr;
        }
        return &m_nodes[it.value()];
    }

    // Removes the node of the same name and appends this one.
    void addReplacing(const Handle& node)
    {
        // A copy first: the argument may be an element of this very list.
        const Handle keep(node);
        auto it = m_index.find(keep->name);
        if (it != m_index.end() && m_nodes[it.value()]->name != keep->name) {
            reindex();
            it = m_index.find(keep->name);
        }
        if (it != m_index.end()) {
            m_live[it.value()] = false;
            ++m_gaps;
            it.value() = m_nodes.size();
        } else {
            m_index.insert(keep->name, m_nodes.size());
        }
        m_nodes.push_back(keep);
        m_live.push_back(true);
        if (m_gaps > size()) compact();
    }

    // Removes the node of that name; false when there is none.
    bool remove(const QByteArray& name)
    {
        if (!find(name)) return false;
        const auto it = m_index.find(name);
        m_live[it.value()] = false;
        ++m_gaps;
        m_index.erase(it);
        if (m_gaps > size()) compact();
        return true;
    }

    const_iterator erase(const_iterator at)
    {
        const std::size_t i = std::size_t(at - m_nodes.cbegin());
        m_index.remove(m_nodes[i]->name);
        for (std::size_t j = i + 1; j < m_nodes.size(); ++j)
            m_index[m_nodes[j]->name] = j - 1;
        m_live.erase(m_live.begin() + std::ptrdiff_t(i));
        return m_nodes.erase(at);
    }

    // Removes every node the predicate holds for, the others keeping their order.
    template <class Predicate> void removeIf(Predicate predicate)
    {
        compact();
        bool removed = false;
        for (std::size_t i = 0; i < m_nodes.size(); ++i)
            if (predicate(static_cast<const Handle&>(m_nodes[i]))) {
                m_live[i] = false;
                ++m_gaps;
                m_index.remove(m_nodes[i]->name);
                removed = true;
            }
        if (removed) compact();
    }

    void clear()
    {
        m_nodes.clear();
        m_live.clear();
        m_index.clear();
        m_gaps = 0;
    }

private:
    // Closes the gaps; the index follows the nodes that move.
    void compact() const
    {
        if (m_gaps == 0) return;
        std::size_t to = 0;
        for (std::size_t from = 0; from < m_nodes.size(); ++from) {
            if (!m_live[from]) continue;
            if (to != from) {
                m_nodes[to] = m_nodes[from];
                m_index[m_nodes[to]->name] = to;
            }
            ++to;
        }
        // The handles of the replaced nodes go here, not on replacement.
        m_nodes.erase(m_nodes.begin() + std::ptrdiff_t(to), m_nodes.end());
        m_live.assign(to, true);
        m_gaps = 0;
    }

    void reindex() const
    {
        compact();
        m_index.clear();
        for (std::size_t i = m_nodes.size(); i-- > 0;)
            m_index.insert(m_nodes[i]->name, i);
    }

    // The walks in order close the gaps, which changes no node and no order:
    // what a const list shows stays the same.
    mutable std::vector<Handle> m_nodes;
    mutable std::vector<bool> m_live;
    mutable QHash<QByteArray, std::size_t> m_index;
    mutable std::size_t m_gaps = 0;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
