/*
 * Keeps a tree node's values and subsections in ordered lists with hash indexes beside them. A
 * lookup folds the name to lower case, takes its serial from the hash and binary-searches the
 * serial list; the place found there is also the place in the entry list. Path methods first trim
 * the path into a stack buffer, then a recursive walk takes one component per level. Reading walks
 * change nothing, while writing walks make a child exclusive before descending into it. An
 * addition or deletion must update entry list, serial list and index together.
 */
#include "document/metadata/MetaDataSection.h"

#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <utility>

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
    // 0xD7 is the multiplication sign, which sits among the Latin-1 capitals; adding 0x20 would
    // fold it into the division sign 0xF7. 'A' (0x41) becomes 0x61.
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

// The key under which the index keeps a name: two names are one exactly
// when sameName says so.
QByteArray folded(const char* name, int length)
{
    QByteArray key(name, length);
    for (char& c : key)
        c = static_cast<char>(lower(static_cast<unsigned char>(c)));
    return key;
}

QByteArray folded(const QByteArray& name)
{
    return folded(name.constData(), name.size());
}

// Writable empty answer: per thread and emptied on every use, so a caller
// that wrote through it anyway changes no other caller's answer.
MetaDataSection::Ptr& writableEmpty()
{
    // The next failure on the same thread resets this same pointer, so two failed answers held at
    // once are one object.
    thread_local MetaDataSection::Ptr empty;
    empty.reset();
    return empty;
}

// The place of the entry that got this serial: the serials rise along the list.
int placeOf(const std::vector<quint64>& serials, quint64 serial)
{
    // With serials {0, 3, 7}, serial 7 gives place 2. Where assertions are compiled out, a serial
    // missing from the list would yield a wrong place or one past the end, so index and list must
    // agree.
    const auto it = std::lower_bound(serials.begin(), serials.end(), serial);
    Q_ASSERT(it != serials.end() && *it == serial);
    return static_cast<int>(it - serials.begin());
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
    // Trims the ends and leaves the middle: " /EXIF//GPS/ " becomes "EXIF//GPS", whose empty
    // component the walks refuse later.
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
    // "/EXIF/GPS" gives the name "GPS"; a path without a slash leaves the name empty.
    const int slash = path.lastIndexOf('/');
    m_name = slash < 0 ? QByteArray() : path.mid(slash + 1);
}

// The index holds serials rather than addresses, so it fits the copied lists as it is. The counter
// has to come along too: starting again at 0 would append serials lower than those present and
// break the rising order placeOf searches by.
MetaDataSection::MetaDataSection(const MetaDataSection& other)
    : Scriptable(other), m_path(other.m_path), m_name(other.m_name), m_values(other.m_values),
      m_subsections(other.m_subsections), m_valueIndex(other.m_valueIndex),
      m_subsectionIndex(other.m_subsectionIndex), m_valueSerials(other.m_valueSerials),
      m_subsectionSerials(other.m_subsectionSerials), m_nextSerial(other.m_nextSerial)
{
}

MetaDataSection::~MetaDataSection() = default;

Scriptable* MetaDataSection::Clone() const
{
    return new MetaDataSection(*this);
}

void MetaDataSection::swap(MetaDataSection& other)
{
    // Lists, serials, indexes and counter change hands together; a list left with the other
    // section's index would resolve names to wrong places.
    m_path.swap(other.m_path);
    m_name.swap(other.m_name);
    m_values.swap(other.m_values);
    m_subsections.swap(other.m_subsections);
    m_valueIndex.swap(other.m_valueIndex);
    m_subsectionIndex.swap(other.m_subsectionIndex);
    m_valueSerials.swap(other.m_valueSerials);
    m_subsectionSerials.swap(other.m_subsectionSerials);
    std::swap(m_nextSerial, other.m_nextSerial);
}

const MetaDataSection::Ptr& MetaDataSection::EmptyPtr()
{
    static const Ptr empty;
    return empty;
}

int MetaDataSection::indexOfSubsection(const char* name, int length) const
{
    const auto it = m_subsectionIndex.constFind(folded(name, length));
    return it == m_subsectionIndex.constEnd() ? -1 : placeOf(m_subsectionSerials, it.value());
}

int MetaDataSection::indexOfValue(const char* key) const
{
    // The key must not be null, since strlen reads it untested. An empty key is looked up like any
    // other.
    const auto it = m_valueIndex.constFind(folded(key, static_cast<int>(std::strlen(key))));
    return it == m_valueIndex.constEnd() ? -1 : placeOf(m_valueSerials, it.value());
}

const MetaDataSection::Ptr& MetaDataSection::GetSection(const char* path) const
{
    // The walk gets pointers into this buffer instead of copies of the components, so it must not
    // keep them after returning.
    char native[MaxSectionPath + 1];
    if (!GetNativeSecName(path, native)) {
        qCritical("Invalid section path '%s'\n", printable(path));
        return EmptyPtr();
    }
    // A section does not answer for itself: a root path gives the empty pointer here, without a
    // log entry.
    if (!native[0]) return EmptyPtr();
    return getSectionWalk(native);
}

const MetaDataSection::Ptr& MetaDataSection::getSectionWalk(const char* rest) const
{
    // For "EXIF/GPS" the first pass has length 4 and finds "EXIF", then recurses with "GPS", where
    // no slash remains and the child is the answer. For "A//B" the second pass starts at "/B", has
    // length 0 and fails.
    const char* slash = std::strchr(rest, '/');
    const int length = slash ? static_cast<int>(slash - rest) : static_cast<int>(std::strlen(rest));
    if (length == 0) {
        qCritical("Invalid section path '%s'\n", rest);
        return EmptyPtr();
    }
    const int i = indexOfSubsection(rest, length);
    // A missing section is an ordinary answer and stays silent, unlike a malformed path.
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
    // A failure deep in the walk comes back as the empty pointer. The walk has logged the rest of
    // the path at that point; this entry adds the path as the caller gave it.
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
        // Values and subsections draw from one counter: after two values numbered 0 and 1, a first
        // subsection gets 2. Gaps do no harm, as placeOf needs rising numbers, not consecutive
        // ones. The counter moves on after the index has stored the same number.
        m_subsectionSerials.push_back(m_nextSerial);
        m_subsectionIndex.insert(folded(rest, length), m_nextSerial++);
    }
    // Taken after the append, because growing the vector would invalidate an earlier reference.
    Ptr& child = m_subsections[static_cast<std::size_t>(i)];
    // The last component is made exclusive as well, since the caller writes through the returned
    // pointer and a shared section would carry that write into another tree.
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
    const QByteArray name = folded(rest, length);
    const auto found = m_subsectionIndex.constFind(name);
    if (found == m_subsectionIndex.constEnd()) return false;
    const int i = placeOf(m_subsectionSerials, found.value());
    if (slash) {
        Ptr& child = m_subsections[static_cast<std::size_t>(i)];
        // Happens before the rest of the path is known to exist, so a deletion that returns false
        // may still have unshared sections on the way, their contents unchanged.
        child.ExclusiveData();
        return child.data()->deleteSectionWalk(slash + 1);
    }
    // The places after it shift down; their serials and so the index stay.
    m_subsectionIndex.remove(name);
    // Entry and serial go from the same place. With serials {0, 2, 5}, deleting serial 2 leaves
    // {0, 5}, and the untouched index entry 5 now resolves to place 1 instead of 2.
    m_subsections.erase(m_subsections.begin() + i);
    m_subsectionSerials.erase(m_subsectionSerials.begin() + i);
    return true;
}

QVariant MetaDataSection::GetValue(const char* key) const
{
    const int i = indexOfValue(key);
    // A missing key and a stored invalid QVariant look the same here; IsExistValue or
    // GetValueAndAttribute tells them apart.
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
    // On a miss both output arguments keep what the caller had in them.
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
    // The pointer leads into the value vector, so an appended or deleted value can invalidate it.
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
    // The key is stored in the caller's spelling, while the index gets the folded form that
    // lookups use.
    m_values.push_back(Entry{QByteArray(key), value, attribute});
    m_valueSerials.push_back(m_nextSerial);
    m_valueIndex.insert(folded(m_values.back().key), m_nextSerial++);
    return false;
}

bool MetaDataSection::DeleteValue(const char* key)
{
    const QByteArray name = folded(key, static_cast<int>(std::strlen(key)));
    const auto found = m_valueIndex.constFind(name);
    if (found == m_valueIndex.constEnd()) return false;
    // The place is read before the index entry is removed, because the removal invalidates the
    // iterator.
    const int i = placeOf(m_valueSerials, found.value());
    m_valueIndex.remove(name);
    m_values.erase(m_values.begin() + i);
    m_valueSerials.erase(m_valueSerials.begin() + i);
    return true;
}

void MetaDataSection::FindByValueName(const char* key, std::vector<QString>& paths, bool all) const
{
    // Clearing is more than tidiness: without all, the walk takes a non-empty list as a hit and
    // would stop early on old results.
    paths.clear();
    if (!key || !*key) return;
    findByValueNameWalk(key, paths, all);
}

void MetaDataSection::findByValueNameWalk(const char* key, std::vector<QString>& paths, bool all) const
{
    if (indexOfValue(key) >= 0) {
        // A section built without a path reports itself as an empty string, so an empty path in
        // the results is still a hit.
        paths.push_back(QString::fromLatin1(m_path));
        if (!all) return;
    }
    for (const Ptr& sub : m_subsections) {
        sub->findByValueNameWalk(key, paths, all);
        // Passes a hit from deeper levels upwards, so that no sibling is searched after it.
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
        // Compares the last path component, so a name containing a slash matches nothing. The
        // section the search starts from is not tested itself.
        if (sameName(sub->m_name, name, length)) {
            paths.push_back(QString::fromLatin1(sub->m_path));
            if (!all) return;
            // A match does not end the descent when all is set: "GPS" inside "GPS" gives both
            // paths, the outer one first.
            sub->findBySectionWalk(name, paths, all);
        } else {
            sub->findBySectionWalk(name, paths, all);
            if (!all && !paths.empty()) return;
        }
    }
}

} // namespace Document
} // namespace Qorva
