// The CR2 front: each slot probes, opens one CR2 structure for the call and
// runs the development steps; reduced-size raws arrive in full colour and
// skip white balance and demosaicing.
#include "formats/rawfronts/FileFormatCr2.h"

#include "formats/rawfronts/Cr2FileStruct.h"
#include "formats/rawfronts/RawPipelineFront.h"

#include <QIODevice>

namespace Qorva {
namespace Document {
namespace FileFormat {

bool FileFormatCr2::CanLoadFile(QIODevice* device) const
{
    // Little-endian TIFF with "CR", version 2.0 at byte 8; anything else,
    // big-endian files included, is left to the next format.
    if (!ProbeSignature(device, QByteArray("II*\0", 4), QByteArray())) return false;
    if (device->seek(8) && device->read(4) == QByteArray("CR\x02\0", 4)) return true;
    SetLastError(BadFileFormatText());
    return false;
}

bool FileFormatCr2::LoadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile,
                              MetaDataPtr& metadata, QImage* image, ProgressData* progress) const
{
    if (!CanLoadFile(device)) return false;
    ClearLoadWarning();
    return Guarded("FileFormatCr2::LoadPlane", [&] {
        Cr2FileStruct file(device);
        PContainerNode root;
        if (!file.ReadMetaData(root)) {
            // The probe took the file: without a readable structure, the
            // maker note or the raw directory it is a damaged CR2, and every
            // failed load says why.
            SetLastError(DamagedFileText());
            return false;
        }
        file.SetCodec();

        RawProgress stages(progress);
        if (file.bitsPerSample == 15) {
            stages.Weight(0.97);
            file.ReadImage15(plane, stages.Steps());
        } else {
            stages.Weight(0.47);
            file.ReadImage(plane, stages.Steps());
        }
        RawPipeline::CheckRawRead(*this, file);
        file.SetMatrix();
        file.PreTransform();
        if (!file.demosaiced) {
            // A decode cut short computed no levels: develop from black 0.
            if (file.blackLevels.size() < 3) file.blackLevels.assign(3, 0);
            stages.Weight(0.03);
            CameraSensor::SetWhiteBalance(plane, file.blackLevels, file.multipliers, stages.Steps());
            stages.Weight(0.47);
            CameraSensor::DeMosaic(plane, file.cfaPattern, stages.Steps());
        }
        CameraSensor::Rotate(plane, file.orientation);
        file.Transform(plane);
        RawPipeline::FillOpaqueAlpha(plane);

        bool rawStored = false;
        if (LoadingCapabilities().testFlag(LoadCapRawOption) && metadata) {
            RawPipeline::StoreRawCopy(metadata, plane);
            rawStored = true;
        }
        stages.Weight(0.03);
        file.SetToneCurve(plane, stages.Steps());

        RawPipeline::WriteFileNodes(root, "CR2", file.xResolution, file.yResolution, file.resolutionUnit,
                                    plane.width(), plane.height());
        file.SetRawMetaData(root, rawStored);
        profile = RawPipeline::DefaultRgbProfile();

        if (image) {
            PixelPlane thumbnail;
            if (file.TiffFileStruct::LoadThumbnail(root, thumbnail, 1, unsigned(RawThumbnailSize), nullptr))
                RawPipeline::ToImage(*image, thumbnail, RawThumbnailSize);
        }
        if (metadata) NodeContainerToMetaData(metadata, root);
        CheckMonotone(plane);
        return true;
    });
}

void FileFormatCr2::WriteMetaInfoNodes(Cr2FileStruct& file, PContainerNode root) const
{
    if (file.orientation > 4) std::swap(file.imageWidth, file.imageHeight);
    RawPipeline::WriteFileNodes(root, "CR2", file.xResolution, file.yResolution, file.resolutionUnit,
                                int(file.imageWidth), int(file.imageHeight));
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
