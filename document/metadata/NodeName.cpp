#include "document/metadata/NodeName.h"

#include <algorithm>

namespace Qorva {
namespace Document {
namespace FileFormat {

NodeName& NodeName::operator=(const QByteArray& name)
{
    if (m_bytes == name) return *this;
    const QByteArray previous = m_bytes;
    m_bytes = name;
    // Telling one list can end another's watch: its index made again, a list
    // drops the last handle of a container it had replaced, and that
    // container's lists, which may hold this node too, stop watching it as
    // they go. Their watches are cleared where they stand, so that the walk
    // neither skips a list nor tells one that is gone; a list that starts
    // watching meanwhile took the node under its new name and is not told.
    const std::size_t more = m_more.size();
    ++m_telling;
    if (m_first) m_first->nameChanged(*this, previous);
    for (std::size_t i = 0; i < more; ++i)
        if (NodeNameWatcher* list = m_more[i]) list->nameChanged(*this, previous);
    if (--m_telling == 0) closeEndedWatches();
    return *this;
}

void NodeName::watch(NodeNameWatcher* list)
{
    if (!m_first)
        m_first = list;
    else
        m_more.push_back(list);
}

void NodeName::unwatch(NodeNameWatcher* list)
{
    if (m_telling > 0) {
        if (m_first == list) {
            m_first = nullptr;
            return;
        }
        const auto it = std::find(m_more.begin(), m_more.end(), list);
        if (it != m_more.end()) *it = nullptr;
        return;
    }
    if (m_first == list) {
        if (m_more.empty()) {
            m_first = nullptr;
        } else {
            m_first = m_more.back();
            m_more.pop_back();
        }
        return;
    }
    // The watches keep no order.
    const auto it = std::find(m_more.begin(), m_more.end(), list);
    if (it == m_more.end()) return;
    *it = m_more.back();
    m_more.pop_back();
}

void NodeName::closeEndedWatches()
{
    m_more.erase(std::remove(m_more.begin(), m_more.end(), nullptr), m_more.end());
    if (!m_first && !m_more.empty()) {
        m_first = m_more.back();
        m_more.pop_back();
    }
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
