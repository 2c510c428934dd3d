// The children of one kind of a metadata container: nodes in the order they
// were added, with an index by name beside them, so that adding, replacing
// and finding one by name cost the same in a container of ten nodes as in
// one of a hundred thousand.
#pragma once

#include "document/metadata/NodeName.h"

#include <QByteArray>
#include <QHash>

#include <cstddef>
#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {

// Owns the handles of its nodes and the index of their names; one reader or
// writer uses a list on one thread, as it does the tree. The list watches the
// names of the nodes it holds: a node renamed in it is found by its new name
// and replaced by a node added under it, as a walk over the names would. A
// replaced node leaves a gap that the next walk in order closes, so a
// replacement costs no shift of the nodes after it; the gaps never outnumber
// the nodes. The index is Qt's seeded hash, so names a file chooses cannot
// make its lookups collide on purpose.
template <class Handle> class NodeList : private NodeNameWatcher
{
public:
    using const_iterator = typename std::vector<Handle>::const_iterator;

    NodeList() = default;
    // A list belongs to the one container that made it.
    NodeList(const NodeList&) = delete;
    NodeList& operator=(const NodeList&) = delete;
    ~NodeList() { unwatchAll(); }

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

    // The first node of that name, or null.
    const Handle* find(const QByteArray& name) const
    {
        const auto it = m_index.constFind(name);
        return it == m_index.constEnd() ? nullptr : &m_nodes[it.value()];
    }

    // Removes the first node of the same name and appends this one.
    void addReplacing(const Handle& node)
    {
        // A copy first: the argument may be an element of this very list.
        const Handle keep(node);
        auto it = m_index.find(keep->name);
        if (it != m_index.end()) {
            drop(it.value());
            it.value() = m_nodes.size();
        } else {
            m_index.insert(keep->name, m_nodes.size());
        }
        m_nodes.push_back(keep);
        m_live.push_back(true);
        keep->name.watch(this);
        // Another node of that name, renamed into it, now comes first.
        if (m_shadowed > 0) reindex();
        if (m_gaps > size()) compact();
    }

    // Removes the first node of that name; false when there is none.
    bool remove(const QByteArray& name)
    {
        const auto it = m_index.find(name);
        if (it == m_index.end()) return false;
        drop(it.value());
        m_index.erase(it);
        if (m_shadowed > 0) reindex();
        if (m_gaps > size()) compact();
        return true;
    }

    const_iterator erase(const_iterator at)
    {
        // The iterator comes from a walk, which closed the gaps.
        const std::size_t i = std::size_t(at - m_nodes.cbegin());
        m_nodes[i]->name.unwatch(this);
        m_index.remove(m_nodes[i]->name);
        for (std::size_t j = i + 1; j < m_nodes.size(); ++j)
            m_index[m_nodes[j]->name] = j - 1;
        m_live.erase(m_live.begin() + std::ptrdiff_t(i));
        m_nodes.erase(m_nodes.begin() + std::ptrdiff_t(i));
        if (m_shadowed > 0) reindex();
        return m_nodes.cbegin() + std::ptrdiff_t(i);
    }

    // Removes every node the predicate holds for, the others keeping their order.
    template <class Predicate> void removeIf(Predicate predicate)
    {
        compact();
        bool removed = false;
        for (std::size_t i = 0; i < m_nodes.size(); ++i)
            if (predicate(static_cast<const Handle&>(m_nodes[i]))) {
                drop(i);
                m_index.remove(m_nodes[i]->name);
                removed = true;
            }
        if (!removed) return;
        compact();
        if (m_shadowed > 0) reindex();
    }

    void clear()
    {
        unwatchAll();
        m_nodes.clear();
        m_live.clear();
        m_index.clear();
        m_gaps = 0;
        m_shadowed = 0;
    }

private:
    void nameChanged(const NodeName& name, const QByteArray& previous) override
    {
        // While every name is held once, the node is the one its previous
        // name finds, and only its own entry moves.
        const auto it = m_index.find(previous);
        if (m_shadowed == 0 && it != m_index.end() && &m_nodes[it.value()]->name == &name &&
            !m_index.contains(name)) {
            const std::size_t at = it.value();
            m_index.erase(it);
            m_index.insert(name, at);
            return;
        }
        reindex();
    }

    // The node at i leaves the list; its handle goes with the gap.
    void drop(std::size_t i)
    {
        m_nodes[i]->name.unwatch(this);
        m_live[i] = false;
        ++m_gaps;
    }

    void unwatchAll()
    {
        for (std::size_t i = 0; i < m_nodes.size(); ++i)
            if (m_live[i]) m_nodes[i]->name.unwatch(this);
    }

    // Closes the gaps; the index follows the nodes that move.
    void compact() const
    {
        if (m_gaps == 0) return;
        std::size_t to = 0;
        for (std::size_t from = 0; from < m_nodes.size(); ++from) {
            if (!m_live[from]) continue;
            if (to != from) {
                m_nodes[to] = m_nodes[from];
                // A node that another of its name comes before is not indexed.
                const auto it = m_index.find(m_nodes[to]->name);
                if (it != m_index.end() && it.value() == from) it.value() = to;
            }
            ++to;
        }
        // The handles of the replaced nodes go here, not on replacement.
        m_nodes.erase(m_nodes.begin() + std::ptrdiff_t(to), m_nodes.end());
        m_live.assign(to, true);
        m_gaps = 0;
    }

    // The index made again from the names the nodes have, the first of a
    // name standing: what a rename that meets another name needs.
    void reindex()
    {
        compact();
        m_index.clear();
        for (std::size_t i = m_nodes.size(); i-- > 0;)
            m_index.insert(m_nodes[i]->name, i);
        m_shadowed = m_nodes.size() - std::size_t(m_index.size());
    }

    // The walks in order close the gaps, which changes no node and no order:
    // what a const list shows stays the same.
    mutable std::vector<Handle> m_nodes;
    mutable std::vector<bool> m_live;
    mutable QHash<QByteArray, std::size_t> m_index;
    mutable std::size_t m_gaps = 0;
    // Nodes that share their name with one before them (only a rename makes
    // them); while there are any, a removal makes the index again.
    std::size_t m_shadowed = 0;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
