// The name of a metadata tree node: read as the QByteArray it is, changed
// only by assignment, which tells every list that holds the node, so that a
// list's index by name follows a node renamed in it.
#pragma once

#include <QByteArray>

#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {

class NodeName;

// A list told of the renaming of a node it holds.
class NodeNameWatcher
{
public:
    virtual void nameChanged(const NodeName& name, const QByteArray& previous) = 0;

protected:
    ~NodeNameWatcher() = default;
};

// The lists that hold the node watch its name; a copy of a name (a copied
// node) is watched by none. The in-place changes of QByteArray are hidden,
// so that no change of the bytes passes the lists by.
class NodeName : public QByteArray
{
public:
    NodeName() = default;
    NodeName(const NodeName& other) : QByteArray(other) {}
    ~NodeName() = default;
    NodeName& operator=(const NodeName& other) { return *this = static_cast<const QByteArray&>(other); }
    NodeName& operator=(const QByteArray& name);
    NodeName& operator=(const char* name) { return *this = QByteArray(name); }

    const char* data() const { return constData(); }
    char operator[](int i) const { return at(i); }
    char operator[](uint i) const { return at(int(i)); }
    const_iterator begin() const { return QByteArray::begin(); }
    const_iterator end() const { return QByteArray::end(); }
    char front() const { return QByteArray::front(); }
    char back() const { return QByteArray::back(); }
    template <class... A> void append(A&&...) = delete;
    template <class... A> void prepend(A&&...) = delete;
    template <class... A> void insert(A&&...) = delete;
    template <class... A> void remove(A&&...) = delete;
    template <class... A> void replace(A&&...) = delete;
    template <class... A> void fill(A&&...) = delete;
    template <class... A> void resize(A&&...) = delete;
    template <class... A> void truncate(A&&...) = delete;
    template <class... A> void chop(A&&...) = delete;
    template <class... A> void clear(A&&...) = delete;
    template <class... A> void setNum(A&&...) = delete;
    template <class... A> void setRawData(A&&...) = delete;
    template <class... A> void swap(A&&...) = delete;
    template <class... A> void push_back(A&&...) = delete;
    template <class... A> void push_front(A&&...) = delete;
    template <class A> void operator+=(A&&) = delete;

private:
    template <class Handle> friend class NodeList;
    void watch(NodeNameWatcher* list);
    // One watch of this list ends (a list may hold the node twice).
    void unwatch(NodeNameWatcher* list);

    // Nearly every node sits in one list: its watch costs no allocation.
    NodeNameWatcher* m_first = nullptr;
    std::vector<NodeNameWatcher*> m_more;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
