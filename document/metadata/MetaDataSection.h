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
    // Makes the index of the values again, or none for a section of few.
    void indexValues();

    // From this many values on, each value's place is kept by its key in
    // lower case, so that neither a lookup nor the filling of the section
    // passes over all of them: a section may hold one value for each of a
    // block's image resources, thousands of them.
    static constexpr std::size_t IndexedFrom = 64;

    QByteArray m_path;
    QByteArray m_name;
    std::vector<Entry> m_values;
    QHash<QByteArray, int> m_valueIndex;
    std::vector<Ptr> m_subsections;
};

} // namespace Document
} // namespace Qorva
