// Metadata facts shared by the writers that embed EXIF.
#include "formats/jpeg/SaveFacts.h"

#include "document/metadata/NodeTreeBridge.h"
#include "formats/core/DocumentLoading.h"
#include "formats/core/FileFormatBase.h"
#include "formats/jpeg/JpegFileStruct.h"
#include "pixels/identity/Software.h"

#include <algorithm>

namespace Qorva {
namespace Document {
namespace FileFormat {

SaveFacts ReadSaveFacts(const shared_ptr<MetaData>& metadata)
{
    SaveFacts facts;
    facts.x = facts.y = ScreenResolutionSetting();
    if (!metadata || !metadata->IsExistSection("/STD")) return facts;
    const MetaDataSection::Ptr& std = metadata->GetSection("/STD");
    if (!std) return facts;
    facts.fromStd = true;
    if (std->IsExistValue("XResolution") && std->IsExistValue("YResolution") &&
        std->IsExistValue("ResolutionUnit")) {
        facts.x = std->GetValue("XResolution").toDouble();
        facts.y = std->GetValue("YResolution").toDouble();
        facts.unit = std->GetValue("ResolutionUnit").toUInt();
    }
    facts.created = CaptureDate(metadata);
    if (std->IsExistValue("Author")) facts.author = std->GetValue("Author").toString();
    if (std->IsExistValue("Copyright")) facts.copyright = std->GetValue("Copyright").toString();
    return facts;
}

PContainerNode SectionTree(const shared_ptr<MetaData>& metadata, const char* path, const QByteArray& name)
{
    PContainerNode container(name);
    if (metadata->IsExistSection(path)) MetaDataSectionToNodeContainer(container, metadata->GetSection(path));
    return container;
}

PContainerNode SavedIfd0(const shared_ptr<MetaData>& metadata, const SaveFacts& facts)
{
    PContainerNode ifd0 = SectionTree(metadata, "/TMP/IFD0", "IFD0");
    ifd0.AddNode(PDataNode("Orientation", 1));
    ifd0.AddNode(PDataNode("Software", QByteArray(QorvaSoftware)));
    ifd0.AddNode(PDataNode("DateTime", QDateTime::currentDateTime()));
    ifd0.AddNode(PDataNode("XResolution", facts.x));
    ifd0.AddNode(PDataNode("YResolution", facts.y));
    ifd0.AddNode(PDataNode("ResolutionUnit", facts.unit));
    if (!facts.author.isEmpty()) ifd0.AddNode(PDataNode("Artist", facts.author));
    if (!facts.copyright.isEmpty()) ifd0.AddNode(PDataNode("Copyright", facts.copyright));
    return ifd0;
}

void DropOldSubSecTime(PContainerNode& exif)
{
    std::vector<PDataNode>& nodes = exif->dataNodes;
    nodes.erase(std::remove_if(nodes.begin(), nodes.end(),
                               [](const PDataNode& node) { return node->name == "SubSecTime"; }),
                nodes.end());
}

int ExifColorSpace(const SmartPtr<CMM::cProfile>& profile, bool rgb)
{
    // EXIF knows sRGB and "uncalibrated" only; sRGB is what the readers take
    // for it, so that a save of the saved file says the same.
    if (profile) return FileFormatBase::IsSrgbProfile(*profile) ? 1 : 0xFFFF;
    return rgb ? 1 : 0xFFFF;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
