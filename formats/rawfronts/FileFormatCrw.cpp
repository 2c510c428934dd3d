// The CRW front: each slot probes, opens one CRW structure for the call and
// runs the development steps, through the four-colour readers and
// demosaicing for the green, cyan, magenta and yellow sensors.
#include "formats/rawfronts/FileFormatCrw.h"

#include "formats/rawfronts/CrwFileStruct.h"
#include "formats/rawfronts/RawPipelineFront.h"

#include <QIODevice>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

// The file hints and "STD" values; CRW keeps the unit and size unsigned.
void writeFileNodes(PContainerNode root, const CrwFileStruct& file, int width, int height)
{
    RawPipeline::WriteFileNodes(root, "CRW", file.xResolution, file.yResolution, int(file.resolutionUnit),
                                width, height);
    PContainerNode std = root.GetSubContainer("STD");
    std.AddNode(PDataNode("ResolutionUnit", unsigned(file.resolutionUnit)));
    std.AddNode(PDataNode("Width", unsigned(width)));
    std.AddNode(PDataNode("Height", unsigned(height)));
}

} // namespace

bool FileFormatCRW::CanLoadFile(QIODevice* device) const
{
    if (!OpenForProbe(device)) return false;
    if (device->seek(0)) {
        const QByteArray mark = device->peek(2);
        if ((mark == "II" || mark == "MM") && device->seek(6) && device->peek(8) == "HEAPCCDR") return true;
    }
    if (CrwFileStruct::IsHeaderlessSize(device->size())) return true;
    SetLastError(BadFileFormatText());
    return false;
}

bool FileFormatCRW::LoadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile,
                              MetaDataPtr& metadata, QImage* image, ProgressData* progress) const
{
    if (!CanLoadFile(device)) return false;
    ClearLoadWarning();
    return Guarded(nullptr, [&] {
        CrwFileStruct file(device);
        PContainerNode root;
        // The probe took the file: a heap that cannot be read is a damaged
        // CRW, and the user is told so rather than left with nothing.
        if (!file.ReadMetaData(root)) {
            SetLastError(DamagedFileText());
            return false;
        }
        file.SetCodec();

        RawProgress stages(progress);
        stages.Weight(0.47);
        if (file.fourColors)
            file.ReadGCMYImage(plane, stages.Steps());
        else
            file.ReadImage(plane, stages.Steps());
        RawPipeline::CheckRawRead(*this, file);
        file.SetMatrix();
        file.PreTransform();
        // A read cut off above the image computed no levels: develop from
        // black 0.
        if (file.blackLevels.size() < file.colorCount) file.blackLevels.assign(file.colorCount, 0);
        stages.Weight(0.03);
        CameraSensor::SetWhiteBalance(plane, file.blackLevels, file.multipliers, stages.Steps());
        stages.Weight(0.47);
        if (file.fourColors)
            CameraSensor::GCMYDeMosaic(plane, file.cfaPattern, stages.Steps());
        else
            CameraSensor::DeMosaic(plane, file.cfaPattern, stages.Steps());
        CameraSensor::Rotate(plane, file.orientation);
        file.Transform(plane);
        RawPipeline::FillOpaqueAlpha(plane);
        stages.Weight(0.03);
        file.SetToneCurve(plane, stages.Steps());

        file.width = uint32_t(plane.width());
        file.height = uint32_t(plane.height());
        writeFileNodes(root, file, plane.width(), plane.height());
        file.SetRawMetaData(root, false);
        profile = RawPipeline::DefaultRgbProfile();

        if (image) {
            PixelPlane thumbnail;
            if (file.LoadThumbnail(root, thumbnail, unsigned(RawThumbnailSize), nullptr))
                RawPipeline::ToImage(*image, thumbnail, RawThumbnailSize);
        }
        if (metadata) NodeContainerToMetaData(metadata, root);
        CheckMonotone(plane);
        return true;
    });
}

void FileFormatCRW::WriteMetaInfoNodes(CrwFileStruct& file, PContainerNode root) const
{
    if (file.orientation > 4) std::swap(file.width, file.height);
    writeFileNodes(root, file, int(file.width), int(file.height));
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
