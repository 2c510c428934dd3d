// A document version's metadata: a tree of sections from one root, shared
// between versions and written copy-on-write along the written path.
#pragma once

#include "document/metadata/MetaDataSection.h"

namespace Qorva {
namespace Document {

// Root paths (null, empty, blanks and slashes only) address the root itself.
class MetaData : public Scriptable
{
    Q_OBJECT

public:
    MetaData();
    // Shares the other tree's root section.
    MetaData(const MetaData& other);
    ~MetaData() override;
    Scriptable* Clone() const override;
    void swap(MetaData& other);

    const MetaDataSection::Ptr& GetSection(const char* path) const;
    // Makes the root exclusive first; the holder made this tree exclusive.
    MetaDataSection::Ptr& rwGetSection(const char* path);
    bool IsExistSection(const char* path) const;
    // False for a root path: the root is never deleted.
    bool DeleteSection(const char* path);
    void FindBySection(const char* name, std::vector<QString>& paths, bool all) const;
    void FindByValueName(const char* key, std::vector<QString>& paths, bool all) const;

private:
    MetaData& operator=(const MetaData&) = delete;
    MetaDataSection::Ptr m_root;
};

} // namespace Document
} // namespace Qorva
