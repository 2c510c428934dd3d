/*
 * Forwards path and search requests to a shared root section, answering root paths itself because
 * a section's own lookup returns the empty pointer for them. Copies share the root, so both
 * writing routes, rwGetSection and DeleteSection, make it exclusive before touching anything
 * below.
 */
#include "document/metadata/MetaData.h"

namespace Qorva {
namespace Document {

MetaData::MetaData() : m_root(new MetaDataSection)
{
    setObjectName("MetaData");
}

MetaData::MetaData(const MetaData& other) : Scriptable(other), m_root(other.m_root) {}

MetaData::~MetaData() = default;

Scriptable* MetaData::Clone() const
{
    return new MetaData(*this);
}

void MetaData::swap(MetaData& other)
{
    m_root.swap(other.m_root);
}

const MetaDataSection::Ptr& MetaData::GetSection(const char* path) const
{
    return IsRootSectionPath(path) ? m_root : m_root->GetSection(path);
}

MetaDataSection::Ptr& MetaData::rwGetSection(const char* path)
{
    m_root.ExclusiveData();
    return IsRootSectionPath(path) ? m_root : m_root.data()->rwGetSection(path);
}

bool MetaData::IsExistSection(const char* path) const
{
    return IsRootSectionPath(path) || m_root->IsExistSection(path);
}

bool MetaData::DeleteSection(const char* path)
{
    if (IsRootSectionPath(path)) return false;
    // Comes after the root test, so a refused root path leaves the sharing alone; a path that
    // matches nothing still ends it.
    m_root.ExclusiveData();
    return m_root.data()->DeleteSection(path);
}

void MetaData::FindBySection(const char* name, std::vector<QString>& paths, bool all) const
{
    m_root->FindBySection(name, paths, all);
}

void MetaData::FindByValueName(const char* key, std::vector<QString>& paths, bool all) const
{
    m_root->FindByValueName(key, paths, all);
}

} // namespace Document
} // namespace Qorva
