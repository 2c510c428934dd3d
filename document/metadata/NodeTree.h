// The parsers' metadata node tree: containers and data nodes with attributes,
// reached only through handles that share the node. One reader or writer
// builds and walks a tree on one thread; the handles count without atomics.
#pragma once

#include "document/metadata/NodeList.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QVariant>

namespace Qorva {
namespace Document {
namespace FileFormat {

// What both kinds of node carry; names compare exactly, byte by byte.
struct TreeNode
{
    QMap<QByteArray, QVariant> attributes;
    // Readers name a node they have just made; the lists that hold a node
    // follow a later rename.
    NodeName name;
    // Handles holding the node; plain, since a tree never leaves its thread.
    int handleCount = 0;
};

// A container's handles drop the handles of its children as it goes, so
// g++ 12, inlining one drop into another (in a drop, an assignment or a
// destructor), takes the child's delete for the parent's and warns of a use
// after free that cannot happen: each node is deleted once, by the drop of
// its last handle.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif
// A handle that shares its node: copies see the same node, the last one
// deletes it. Never empty.
template <class Node> class NodeHandle
{
public:
    NodeHandle(const NodeHandle& other) : m_node(other.m_node) { ++m_node->handleCount; }
    NodeHandle& operator=(const NodeHandle& other)
    {
        Node* old = m_node;
        m_node = other.m_node;
        ++m_node->handleCount;
        drop(old);
        return *this;
    }
    ~NodeHandle() { drop(m_node); }

    // Direct access to the shared node's members.
    Node* operator->() const { return m_node; }
    Node& operator*() const { return *m_node; }
    bool sameNode(const NodeHandle& other) const { return m_node == other.m_node; }

protected:
    explicit NodeHandle(Node* node) : m_node(node) { ++m_node->handleCount; }

private:
    static void drop(Node* node)
    {
        if (--node->handleCount == 0) delete node;
    }
    Node* m_node;
};
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic pop
#endif

struct DataNode;
struct ContainerNode;

class PDataNode : public NodeHandle<DataNode>
{
public:
    PDataNode();
    explicit PDataNode(const QByteArray& name);
    PDataNode(const QByteArray& name, const QVariant& value);

    // Value i, or an invalid QVariant outside the list.
    QVariant GetValue(int i) const;
    unsigned int GetUIntValue(int i) const;
    double GetDoubleValue(int i) const;
    // Replaces all values by this one.
    void SetValue(const QVariant& value);
    void AddValue(const QVariant& value);
    QVariant GetAttribute(const QByteArray& key) const;
    void SetAttribute(const QByteArray& key, const QVariant& value);
    // No values and no attributes: what a failed lookup answers.
    bool isEmpty() const;
};

class PContainerNode : public NodeHandle<ContainerNode>
{
public:
    PContainerNode();
    explicit PContainerNode(const QByteArray& name);

    // At least one data node, sub-container or attribute; the name does not count.
    explicit operator bool() const;
    // Removes the first child of that kind with the same name and appends the new one.
    void AddNode(const PDataNode& node);
    void AddNode(const PContainerNode& node);
    // Failed lookups answer a new empty node that is not added anywhere.
    PDataNode GetDataNode(const QByteArray& name) const;
    // The first data node whose attribute key equals value; names play no part.
    PDataNode GetDataNode(const QByteArray& key, const QVariant& value) const;
    PDataNode GetDataNode(int i) const;
    PContainerNode GetSubContainer(const QByteArray& name) const;
    PContainerNode GetSubContainer(int i) const;
    // The container at a slash-separated path below this one; leading slashes
    // are dropped, so "TMP/IFD0" and "//TMP/IFD0" are the same.
    PContainerNode FindContainer(const QByteArray& path) const;
    QVariant GetAttribute(const QByteArray& key) const;
    void SetAttribute(const QByteArray& key, const QVariant& value);
};

// The direct sub-container of that name when it holds anything, else a new
// empty one of that name added to the parent (replacing an empty one): what
// the readers fill their "TMP", "STD" and maker-note sections through.
PContainerNode TakeContainer(PContainerNode parent, const QByteArray& name);

struct DataNode : TreeNode
{
    DataNode() = default;
    DataNode(const QByteArray& nodeName, const QVariant& first)
    {
        name = nodeName;
        values.append(first);
    }
    QList<QVariant> values;
};

struct ContainerNode : TreeNode
{
    NodeList<PDataNode> dataNodes;
    NodeList<PContainerNode> containers;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
