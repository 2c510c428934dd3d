#include "document/metadata/NodeTree.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

PDataNode::PDataNode() : NodeHandle<DataNode>(new DataNode) {}

PDataNode::PDataNode(const QByteArray& name) : NodeHandle<DataNode>(new DataNode)
{
    (*this)->name = name;
}

PDataNode::PDataNode(const QByteArray& name, const QVariant& value)
    : NodeHandle<DataNode>(new DataNode(name, value))
{
}

QVariant PDataNode::GetValue(int i) const
{
    const QList<QVariant>& v = (*this)->values;
    return i >= 0 && i < v.size() ? v.at(i) : QVariant();
}

unsigned int PDataNode::GetUIntValue(int i) const
{
    bool ok = false;
    const unsigned int v = GetValue(i).toUInt(&ok);
    return ok ? v : 0u;
}

double PDataNode::GetDoubleValue(int i) const
{
    bool ok = false;
    const double v = GetValue(i).toDouble(&ok);
    return ok ? v : 0.0;
}

void PDataNode::SetValue(const QVariant& value)
{
    (*this)->values = QList<QVariant>{value};
}

void PDataNode::AddValue(const QVariant& value)
{
    (*this)->values.append(value);
}

QVariant PDataNode::GetAttribute(const QByteArray& key) const
{
    return (*this)->attributes.value(key);
}

void PDataNode::SetAttribute(const QByteArray& key, const QVariant& value)
{
    (*this)->attributes.insert(key, value);
}

bool PDataNode::isEmpty() const
{
    return (*this)->values.isEmpty() && (*this)->attributes.isEmpty();
}

PContainerNode::PContainerNode() : NodeHandle<ContainerNode>(new ContainerNode) {}

PContainerNode::PContainerNode(const QByteArray& name) : NodeHandle<ContainerNode>(new ContainerNode)
{
    (*this)->name = name;
}

PContainerNode::operator bool() const
{
    return !(*this)->dataNodes.empty() || !(*this)->containers.empty() || !(*this)->attributes.isEmpty();
}

void PContainerNode::AddNode(const PDataNode& node)
{
    (*this)->dataNodes.addReplacing(node);
}

void PContainerNode::AddNode(const PContainerNode& node)
{
    (*this)->containers.addReplacing(node);
}

PDataNode PContainerNode::GetDataNode(const QByteArray& name) const
{
    const PDataNode* found = (*this)->dataNodes.find(name);
    return found ? *found : PDataNode();
}

PDataNode PContainerNode::GetDataNode(const QByteArray& key, const QVariant& value) const
{
    for (const PDataNode& d : (*this)->dataNodes) {
        const auto it = d->attributes.constFind(key);
        if (it != d->attributes.constEnd() && it.value() == value) return d;
    }
    return PDataNode();
}

PDataNode PContainerNode::GetDataNode(int i) const
{
    const auto& list = (*this)->dataNodes;
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)] : PDataNode();
}

PContainerNode PContainerNode::GetSubContainer(const QByteArray& name) const
{
    const PContainerNode* found = (*this)->containers.find(name);
    return found ? *found : PContainerNode();
}

PContainerNode PContainerNode::GetSubContainer(int i) const
{
    const auto& list = (*this)->containers;
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)] : PContainerNode();
}

PContainerNode PContainerNode::FindContainer(const QByteArray& path) const
{
    int start = 0;
    while (start < path.size() && path[start] == '/')
        ++start;
    // Only the leading slashes go: an empty inner component matches only a
    // container with an empty name, and a trailing slash finds nothing.
    PContainerNode current = *this;
    for (;;) {
        const int slash = path.indexOf('/', start);
        if (slash < 0) return current.GetSubContainer(path.mid(start));
        // A missing container answers an empty one, in which the rest finds nothing.
        current = current.GetSubContainer(path.mid(start, slash - start));
        start = slash + 1;
    }
}

QVariant PContainerNode::GetAttribute(const QByteArray& key) const
{
    return (*this)->attributes.value(key);
}

void PContainerNode::SetAttribute(const QByteArray& key, const QVariant& value)
{
    (*this)->attributes.insert(key, value);
}

PContainerNode TakeContainer(PContainerNode parent, const QByteArray& name)
{
    PContainerNode found = parent.GetSubContainer(name);
    if (found) return found;
    PContainerNode made(name);
    parent.AddNode(made);
    return made;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
