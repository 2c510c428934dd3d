// The name of a metadata tree node: read as the QByteArray it holds, changed
// only by assignment, which tells every list that holds the node, so that a
// list's index by name follows a node renamed in it.
#pragma once

#include <QByteArray>

#include <cstddef>
#include <string>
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
// node) is watched by none. The bytes are held, not inherited, so that no
// reference to them can change them past the lists: the name reads as a
// const QByteArray and offers the reading calls the readers use.
class NodeName
{
public:
    NodeName() = default;
    NodeName(const NodeName& other) : m_bytes(other.m_bytes) {}
    ~NodeName() = default;
    NodeName& operator=(const NodeName& other) { return *this = other.m_bytes; }
    NodeName& operator=(const QByteArray& name);
    NodeName& operator=(const char* name) { return *this = QByteArray(name); }

    operator const QByteArray&() const { return m_bytes; }
    const char* constData() const { return m_bytes.constData(); }
    const char* data() const { return m_bytes.constData(); }
    int size() const { return m_bytes.size(); }
    bool isEmpty() const { return m_bytes.isEmpty(); }
    char at(int i) const { return m_bytes.at(i); }
    char operator[](int i) const { return m_bytes.at(i); }
    char operator[](uint i) const { return m_bytes.at(int(i)); }
    QByteArray::const_iterator begin() const { return m_bytes.begin(); }
    QByteArray::const_iterator end() const { return m_bytes.end(); }
    char front() const { return m_bytes.front(); }
    char back() const { return m_bytes.back(); }
    template <class T> bool startsWith(const T& prefix) const { return m_bytes.startsWith(prefix); }
    std::string toStdString() const { return m_bytes.toStdString(); }

    // Found by argument lookup, as QByteArray's own are for a QByteArray.
    friend bool operator==(const NodeName& a, const NodeName& b) { return a.m_bytes == b.m_bytes; }
    friend bool operator==(const NodeName& a, const QByteArray& b) { return a.m_bytes == b; }
    friend bool operator==(const QByteArray& a, const NodeName& b) { return a == b.m_bytes; }
    friend bool operator==(const NodeName& a, const char* b) { return a.m_bytes == b; }
    friend bool operator==(const char* a, const NodeName& b) { return a == b.m_bytes; }
    friend bool operator!=(const NodeName& a, const NodeName& b) { return a.m_bytes != b.m_bytes; }
    friend bool operator!=(const NodeName& a, const QByteArray& b) { return a.m_bytes != b; }
    friend bool operator!=(const QByteArray& a, const NodeName& b) { return a != b.m_bytes; }
    friend bool operator!=(const NodeName& a, const char* b) { return a.m_bytes != b; }
    friend bool operator!=(const char* a, const NodeName& b) { return a != b.m_bytes; }

private:
    template <class Handle> friend class NodeList;
    void watch(NodeNameWatcher* list);
    // One watch of this list ends (a list may hold the node twice).
    void unwatch(NodeNameWatcher* list);
    // After the lists were told of a rename: the watches that ended meanwhile go.
    void closeEndedWatches();

    QByteArray m_bytes;
    // Nearly every node sits in one list: its watch costs no allocation.
    NodeNameWatcher* m_first = nullptr;
    std::vector<NodeNameWatcher*> m_more;
    // While the lists are told, an ended watch is cleared in place, not moved.
    int m_telling = 0;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
