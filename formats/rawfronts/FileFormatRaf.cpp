// The RAF front's probe and its choice of reader and demosaic by layout.
#include "formats/rawfronts/FileFormatRaf.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

bool FileFormatRaf::CanLoadFile(QIODevice* device) const
{
    return ProbeSignature(device, QByteArray("FUJIFILM"), QByteArray());
}

// The metadata pass has already aligned the pattern to the visible origin,
// so no reader shifts it again.
void FileFormatRaf::ReadRaw(RafFileStruct& file, PixelPlane& plane, ProgressData* progress) const
{
    if (file.rotatedSensor) {
        if (file.pairedRows)
            file.ReadFujiImage(plane, progress);
        else
            file.ReadFujiImage2(plane, progress);
    } else if (file.exrLayout) {
        file.ReadFujiImageEXR(plane, progress);
    } else if (file.cfa6x6) {
        file.ReadFujiImage6x6(plane, progress);
    } else {
        file.ReadImage(plane, progress);
    }
}

void FileFormatRaf::Demosaic(RafFileStruct& file, PixelPlane& plane, RawProgress& progress) const
{
    if (file.rotatedSensor) {
        progress.Weight(0.24);
        CameraSensor::FujiDeMosaic(plane, file.cfaPattern, progress.Steps());
        progress.Weight(0.23);
        CameraSensor::Turn45(plane, progress.Steps());
        // The one model whose sensor is stored transposed.
        if (file.transposedSize) CameraSensor::Rotate(plane, 6);
    } else if (file.exrLayout) {
        progress.Weight(0.24);
        CameraSensor::FujiDeMosaicEXR(plane, file.cfaPattern, progress.Steps());
        progress.Weight(0.23);
        CameraSensor::Turn45(plane, progress.Steps());
    } else if (file.cfa6x6) {
        progress.Weight(0.47);
        CameraSensor::FujiDeMosaic6x6(plane, file.cfaPattern, progress.Steps());
    } else {
        progress.Weight(0.47);
        CameraSensor::DeMosaic(plane, file.cfaPattern, progress.Steps());
    }
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
