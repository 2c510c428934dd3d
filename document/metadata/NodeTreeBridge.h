// The bridges between the parsers' node tree and the document's metadata
// sections: readers convert their finished tree into sections, writers the
// sections they write back into a tree. Attributes do not cross either way.
#pragma once

#include "document/metadata/MetaData.h"
#include "document/metadata/NodeTree.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

// Adds the section's subsections (as containers named by the sections' names)
// and values (as data nodes; a QVariantList becomes one value per element).
void MetaDataSectionToNodeContainer(PContainerNode target, const MetaDataSection::Ptr& section);
// Writes the source's sub-containers (found or created as sections, a name
// with slashes nesting further) and data nodes (two or more values become one
// QVariantList) into the target.
void NodeContainerToMetaDataSection(MetaDataSection& target, PContainerNode source);
// Makes the target tree exclusive and merges the source into its root.
void NodeContainerToMetaData(shared_ptr<MetaData>& target, PContainerNode source);
void MetaDataToNodeContainer(PContainerNode target, const shared_ptr<MetaData>& source);

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
