#include "document/metadata/NodeTreeBridge.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

void MetaDataSectionToNodeContainer(PContainerNode target, const MetaDataSection::Ptr& section)
{
    if (!section) return;
    for (const MetaDataSection::Ptr& sub : section->subsections()) {
        PContainerNode container(sub->name());
        MetaDataSectionToNodeContainer(container, sub);
        target.AddNode(container);
    }
    for (const MetaDataSection::Entry& entry : section->values()) {
        if (entry.value.userType() == QMetaType::QVariantList) {
            PDataNode node(entry.key);
            for (const QVariant& element : entry.value.toList())
                node.AddValue(element);
            target.AddNode(node);
        } else {
            target.AddNode(PDataNode(entry.key, entry.value));
        }
    }
}

void NodeContainerToMetaDataSection(MetaDataSection& target, PContainerNode source)
{
    if (!source) return;
    for (const PContainerNode& container : source->containers) {
        MetaDataSection::Ptr& section = target.rwGetSection(container->name.constData());
        // A name that makes no section path has been reported by the lookup;
        // its contents have no section to go into and are left out.
        if (!section) continue;
        NodeContainerToMetaDataSection(*section.data(), container);
    }
    for (const PDataNode& node : source->dataNodes) {
        const QList<QVariant>& values = node->values;
        if (values.size() < 2)
            target.SetValue(node->name.constData(), values.isEmpty() ? QVariant() : values.first());
        else
            target.SetValue(node->name.constData(), QVariant(QVariantList(values)));
    }
}

void NodeContainerToMetaData(shared_ptr<MetaData>& target, PContainerNode source)
{
    if (!target) return;
    MetaDataSection::Ptr& root = target.data()->rwGetSection("/");
    NodeContainerToMetaDataSection(*root.data(), source);
}

void MetaDataToNodeContainer(PContainerNode target, const shared_ptr<MetaData>& source)
{
    if (source) MetaDataSectionToNodeContainer(target, source->GetSection("/"));
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
