// Metadata facts shared by the writers that embed EXIF.
#include "formats/jpeg/SaveFacts.h"

#include "document/metadata/NodeTreeBridge.h"
#include "formats/jpeg/JpegFileStruct.h"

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
    if (std->IsExistValue("CreationDate")) facts.created = std->GetValue("CreationDate").toDateTime();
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

int ExifColorSpace(const SmartPtr<CMM::cProfile>& profile, bool rgb)
{
    if (profile) {
        const QString* description = profile->Tag<QString>(CMM::Tags::desc);
        return description && description->startsWith(QLatin1String("sRGB")) ? 1 : 0xFFFF;
    }
    return rgb ? 1 : 0xFFFF;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
