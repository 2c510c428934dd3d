#include "document/metadata/MetaDataSection.h"

#include <QtGlobal>

#include <cstring>

namespace Qorva {
namespace Document {

namespace {

bool isBlankOrSlash(char c)
{
    return c == '/' || c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Latin-1 lower case, byte by byte.
unsigned char lower(unsigned char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<unsigned char>(c + 0x20);
    return c;
}

bool sameName(const QByteArray& stored, const char* name, int length)
{
    if (stored.size() != length) return false;
    // From the end: the names a section gathers by the thousand ("Unknown (40001)",
    // "SubIFD12") share their beginnings and differ in their last characters.
    const char* data = stored.constData();
    for (int i = length - 1; i >= 0; --i)
        if (lower(static_cast<unsigned char>(data[i])) != lower(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

// The key as the index of the values holds it.
QByteArray loweredKey(const char* key, int length)
{
    QByteArray lowered(key, length);
    for (char& c : lowered)
        c = static_cast<char>(lower(static_cast<unsigned char>(c)));
    return lowered;
}

// Writable empty answer: per thread and emptied on every use, so a caller
// that wrote through it anyway changes no other caller's answer.
MetaDataSection::Ptr& writableEmpty()
{
    thread_local MetaDataSection::Ptr empty;
    empty.reset();
    return empty;
}

const char* printable(const char* path)
{
    return path ? path : "";
}

} // namespace

bool GetNativeSecName(const char* path, char* buffer)
{
    buffer[0] = 0;
    if (!path) return true;
    while (*path && isBlankOrSlash(*path))
        ++path;
    std::size_t length = std::strlen(path);
    while (length > 0 && isBlankOrSlash(path[length - 1]))
        --length;
    // Refused rather than cut: a cut path would name another section.
    if (length > static_cast<std::size_t>(MaxSectionPath)) return false;
    std::memcpy(buffer, path, length);
    buffer[length] = 0;
    return true;
}

bool IsRootSectionPath(const char* path)
{
    if (!path) return true;
    for (; *path; ++path)
        if (!isBlankOrSlash(*path)) return false;
    return true;
}

MetaDataSection::MetaDataSection()
{
    setObjectName("MetaDataSection");
}

MetaDataSection::MetaDataSection(const QByteArray& path) : m_path(path)
{
    setObjectName("MetaDataSection");
    const int slash = path.lastIndexOf('/');
    m_name = slash < 0 ? QByteArray() : path.mid(slash + 1);
}

MetaDataSection::MetaDataSection(const MetaDataSection& other)
    : Scriptable(other), m_path(other.m_path), m_name(other.m_name), m_values(other.m_values),
      m_valueIndex(other.m_valueIndex), m_subsections(other.m_subsections)
{
}

MetaDataSection::~MetaDataSection() = default;

Scriptable* MetaDataSection::Clone() const
{
    return new MetaDataSection(*this);
}

void MetaDataSection::swap(MetaDataSection& other)
{
    m_path.swap(other.m_path);
    m_name.swap(other.m_name);
    m_values.swap(other.m_values);
    m_valueIndex.swap(other.m_valueIndex);
    m_subsections.swap(other.m_subsections);
}

const MetaDataSection::Ptr& MetaDataSection::EmptyPtr()
{
    static const Ptr empty;
    return empty;
}

int MetaDataSection::indexOfSubsection(const char* name, int length) const
{
    for (std::size_t i = 0; i < m_subsections.size(); ++i)
        if (sameName(m_subsections[i]->m_name, name, length)) return static_cast<int>(i);
    return -1;
}

int MetaDataSection::indexOfValue(const char* key) const
{
    const int length = static_cast<int>(std::strlen(key));
    if (!m_valueIndex.isEmpty()) return m_valueIndex.value(loweredKey(key, length), -1);
    for (std::size_t i = 0; i < m_values.size(); ++i)
        if (sameName(m_values[i].key, key, length)) return static_cast<int>(i);
    return -1;
}

void MetaDataSection::indexValues()
{
    m_valueIndex.clear();
    if (m_values.size() < IndexedFrom) return;
    m_valueIndex.reserve(static_cast<int>(m_values.size()));
    for (std::size_t i = 0; i < m_values.size(); ++i) {
        const QByteArray& key = m_values[i].key;
        // The first of two keys that differ only in case answers, as a pass would.
        const QByteArray lowered = loweredKey(key.constData(), key.size());
        if (!m_valueIndex.contains(lowered)) m_valueIndex.insert(lowered, static_cast<int>(i));
    }
}

const MetaDataSection::Ptr& MetaDataSection::GetSection(const char* path) const
{
    char native[MaxSectionPath + 1];
    if (!GetNativeSecName(path, native)) {
        qCritical("Invalid section path '%s'\n", printable(path));
        return EmptyPtr();
    }
    if (!native[0]) return EmptyPtr();
    return getSectionWalk(native);
}

const MetaDataSection::Ptr& MetaDataSection::getSectionWalk(const char* rest) const
{
    const char* slash = std::strchr(rest, '/');
    const int length = slash ? static_cast<int>(slash - rest) : static_cast<int>(std::strlen(rest));
    if (length == 0) {
        qCritical("Invalid section path '%s'\n", rest);
        return EmptyPtr();
    }
    const int i = indexOfSubsection(rest, length);
    if (i < 0) return EmptyPtr();
    const Ptr& child = m_subsections[static_cast<std::size_t>(i)];
    return slash ? child->getSectionWalk(slash + 1) : child;
}

bool MetaDataSection::IsExistSection(const char* path) const
{
    return bool(GetSection(path));
}

MetaDataSection::Ptr& MetaDataSection::rwGetSection(const char* path)
{
    char native[MaxSectionPath + 1];
    if (!GetNativeSecName(path, native) || !native[0]) {
        qCritical("Invalid subsection path: '%s'\n", printable(path));
        return writableEmpty();
    }
    Ptr& found = rwGetSectionWalk(native);
    if (!found) {
        qCritical("Invalid subsection path: '%s'\n", printable(path));
        return writableEmpty();
    }
    return found;
}

MetaDataSection::Ptr& MetaDataSection::rwGetSectionWalk(const char* rest)
{
    const char* slash = std::strchr(rest, '/');
    const int length = slash ? static_cast<int>(slash - rest) : static_cast<int>(std::strlen(rest));
    if (length == 0) {
        qCritical("Invalid section path '%s'\n", rest);
        return writableEmpty();
    }
    int i = indexOfSubsection(rest, length);
    if (i < 0) {
        // Named in the caller's letter case; sections made before a later
        // invalid component stay.
        m_subsections.emplace_back(new MetaDataSection(m_path + '/' + QByteArray(rest, length)));
        i = static_cast<int>(m_subsections.size()) - 1;
    }
    Ptr& child = m_subsections[static_cast<std::size_t>(i)];
    child.ExclusiveData();
    return slash ? child.data()->rwGetSectionWalk(slash + 1) : child;
}

bool MetaDataSection::DeleteSection(const char* path)
{
    char native[MaxSectionPath + 1];
    if (!GetNativeSecName(path, native) || !native[0]) {
        qCritical("Invalid subsection path: '%s'\n", printable(path));
        return false;
    }
    return deleteSectionWalk(native);
}

bool MetaDataSection::deleteSectionWalk(const char* rest)
{
    const char* slash = std::strchr(rest, '/');
    const int length = slash ? static_cast<int>(slash - rest) : static_cast<int>(std::strlen(rest));
    if (length == 0) {
        qCritical("Invalid section path '%s'\n", rest);
        return false;
    }
    const int i = indexOfSubsection(rest, length);
    if (i < 0) return false;
    if (slash) {
        Ptr& child = m_subsections[static_cast<std::size_t>(i)];
        child.ExclusiveData();
        return child.data()->deleteSectionWalk(slash + 1);
    }
    m_subsections.erase(m_subsections.begin() + i);
    return true;
}

QVariant MetaDataSection::GetValue(const char* key) const
{
    const int i = indexOfValue(key);
    return i < 0 ? QVariant() : m_values[static_cast<std::size_t>(i)].value;
}

QVariant MetaDataSection::GetAttribute(const char* key) const
{
    const int i = indexOfValue(key);
    return i < 0 ? QVariant() : m_values[static_cast<std::size_t>(i)].attribute;
}

bool MetaDataSection::GetValueAndAttribute(const char* key, QVariant& value, QVariant& attribute) const
{
    const int i = indexOfValue(key);
    if (i < 0) return false;
    value = m_values[static_cast<std::size_t>(i)].value;
    attribute = m_values[static_cast<std::size_t>(i)].attribute;
    return true;
}

bool MetaDataSection::IsExistValue(const char* key) const
{
    return indexOfValue(key) >= 0;
}

QVariant* MetaDataSection::rwGetValue(const char* key)
{
    const int i = indexOfValue(key);
    return i < 0 ? nullptr : &m_values[static_cast<std::size_t>(i)].value;
}

bool MetaDataSection::SetValue(const char* key, const QVariant& value)
{
    return SetValue(key, value, QVariant());
}

bool MetaDataSection::SetValue(const char* key, const QVariant& value, const QVariant& attribute)
{
    const int i = indexOfValue(key);
    if (i >= 0) {
        Entry& e = m_values[static_cast<std::size_t>(i)];
        e.value = value;
        e.attribute = attribute;
        return true;
    }
    m_values.push_back(Entry{QByteArray(key), value, attribute});
    if (!m_valueIndex.isEmpty())
        m_valueIndex.insert(loweredKey(key, static_cast<int>(std::strlen(key))),
                            static_cast<int>(m_values.size() - 1));
    else if (m_values.size() >= IndexedFrom)
        indexValues();
    return false;
}

bool MetaDataSection::DeleteValue(const char* key)
{
    const int i = indexOfValue(key);
    if (i < 0) return false;
    m_values.erase(m_values.begin() + i);
    // The places after it moved.
    if (!m_valueIndex.isEmpty()) indexValues();
    return true;
}

void MetaDataSection::FindByValueName(const char* key, std::vector<QString>& paths, bool all) const
{
    paths.clear();
    if (!key || !*key) return;
    findByValueNameWalk(key, paths, all);
}

void MetaDataSection::findByValueNameWalk(const char* key, std::vector<QString>& paths, bool all) const
{
    if (indexOfValue(key) >= 0) {
        paths.push_back(QString::fromLatin1(m_path));
        if (!all) return;
    }
    for (const Ptr& sub : m_subsections) {
        sub->findByValueNameWalk(key, paths, all);
        if (!all && !paths.empty()) return;
    }
}

void MetaDataSection::FindBySection(const char* name, std::vector<QString>& paths, bool all) const
{
    paths.clear();
    if (!name || !*name) return;
    findBySectionWalk(name, paths, all);
}

void MetaDataSection::findBySectionWalk(const char* name, std::vector<QString>& paths, bool all) const
{
    const int length = static_cast<int>(std::strlen(name));
    for (const Ptr& sub : m_subsections) {
        if (sameName(sub->m_name, name, length)) {
            paths.push_back(QString::fromLatin1(sub->m_path));
            if (!all) return;
            sub->findBySectionWalk(name, paths, all);
        } else {
            sub->findBySectionWalk(name, paths, all);
            if (!all && !paths.empty()) return;
        }
    }
}

} // namespace Document
} // namespace Qorva
