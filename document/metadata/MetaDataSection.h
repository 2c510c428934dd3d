// One section of a document's metadata tree: ordered values under keys, each
// with an optional attribute, and ordered subsections, addressed by
// slash-separated paths whose names and keys match case-insensitively.
#pragma once

#include "document/core/shared_ptr.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>

#include <vector>

namespace Qorva {
namespace Document {

// The longest native path: the walk works in buffers of this size plus the terminator.
constexpr int MaxSectionPath = 4095;

// Writes the native form of path (leading and trailing blanks and slashes
// dropped) into buffer, which holds MaxSectionPath + 1 bytes. A native form
// longer than MaxSectionPath is refused: the buffer becomes empty and the
// answer is false.
bool GetNativeSecName(const char* path, char* buffer);
// A null path or one made only of blanks and slashes.
bool IsRootSectionPath(const char* path);

// A document object: copying a section copies its values and shares its
// subsections, so a write clones only the sections on its path. Value
// operations change this section in place: the writer reached it through
// rwGetSection, which made every section on the way exclusive.
class MetaDataSection : public Scriptable
{
    Q_OBJECT

public:
    struct Entry
    {
        QByteArray key;
        QVariant value;
        QVariant attribute;
    };
    using Ptr = shared_ptr<MetaDataSection>;

    MetaDataSection();
    // The name is the text after the path's last "/".
    explicit MetaDataSection(const QByteArray& path);
    MetaDataSection(const MetaDataSection& other);
    ~MetaDataSection() override;
    Scriptable* Clone() const override;
    void swap(MetaDataSection& other);

    const QByteArray& path() const { return m_path; }
    const QByteArray& name() const { return m_name; }
    const std::vector<Entry>& values() const { return m_values; }
    const std::vector<Ptr>& subsections() const { return m_subsections; }

    // The section at the path below this one, or the shared empty pointer.
    const Ptr& GetSection(const char* path) const;
    bool IsExistSection(const char* path) const;
    // The section at the path, created where missing, every section on the
    // way made exclusive; the empty pointer (never to be written) for an
    // invalid path. The reference lives until this section's list changes.
    Ptr& rwGetSection(const char* path);
    bool DeleteSection(const char* path);

    QVariant GetValue(const char* key) const;
    QVariant GetAttribute(const char* key) const;
    bool GetValueAndAttribute(const char* key, QVariant& value, QVariant& attribute) const;
    bool IsExistValue(const char* key) const;
    // The stored value itself, for change in place; null when missing.
    QVariant* rwGetValue(const char* key);
    // True when the key existed (its place and spelling kept, the attribute
    // reset or replaced); false when a new entry was appended.
    bool SetValue(const char* key, const QVariant& value);
    bool SetValue(const char* key, const QVariant& value, const QVariant& attribute);
    bool DeleteValue(const char* key);

    // Paths of the sections (this one first, then depth-first) that hold the
    // key; only the first without all.
    void FindByValueName(const char* key, std::vector<QString>& paths, bool all) const;
    // Paths of the sections below this one with that name.
    void FindBySection(const char* name, std::vector<QString>& paths, bool all) const;

    // The permanently empty pointer that failed lookups answer.
    static const Ptr& EmptyPtr();

private:
    MetaDataSection& operator=(const MetaDataSection&) = delete;
    // The walks over a native path, component by component.
    const Ptr& getSectionWalk(const char* rest) const;
    Ptr& rwGetSectionWalk(const char* rest);
    bool deleteSectionWalk(const char* rest);
    void findByValueNameWalk(const char* key, std::vector<QString>& paths, bool all) const;
    void findBySectionWalk(const char* name, std::vector<QString>& paths, bool all) const;
    int indexOfSubsection(const char* name, int length) const;
    int indexOfValue(const char* key) const;

    QByteArray m_path;
    QByteArray m_name;
    std::vector<Entry> m_values;
    std::vector<Ptr> m_subsections;
    // The keys and the subsections' names, in lower case, each with the
    // serial number its entry got when it was added: a section of a hundred
    // thousand values finds one as fast as a section of ten. The serials
    // rise along each list, so a binary search of the serials gives the
    // entry's place, and a deletion, which shifts the places after it,
    // changes no other entry of the index. Every change keeps the index
    // true, and a lookup only reads it: sections are shared between document
    // versions and read from several threads at once. Qt's seeded hash, so
    // that names a file chooses cannot collide on purpose.
    QHash<QByteArray, quint64> m_valueIndex;
    QHash<QByteArray, quint64> m_subsectionIndex;
    std::vector<quint64> m_valueSerials;
    std::vector<quint64> m_subsectionSerials;
    quint64 m_nextSerial = 0;
};

} // namespace Document
} // namespace Qorva
