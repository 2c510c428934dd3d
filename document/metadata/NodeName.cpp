#include "document/metadata/NodeName.h"

#include <algorithm>

namespace Qorva {
namespace Document {
namespace FileFormat {

NodeName& NodeName::operator=(const QByteArray& name)
{
    if (static_cast<const QByteArray&>(*this) == name) return *this;
    const QByteArray previous = *this;
    QByteArray::operator=(name);
    if (m_first) m_first->nameChanged(*this, previous);
    for (NodeNameWatcher* list : m_more)
        list->nameChanged(*this, previous);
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

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
