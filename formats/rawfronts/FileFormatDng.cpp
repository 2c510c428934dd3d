// The DNG front: each slot probes, opens one DNG structure for the call and
// runs the development steps in the order the layout of the sensor needs.
#include "formats/rawfronts/FileFormatDng.h"

#include "formats/dng/DngFileStruct.h"
#include "formats/raw/RawGeometry.h"
#include "formats/rawfronts/RawPipelineFront.h"
#include "formats/stream/FileFormatError.h"

#include <QCoreApplication>

#include <exception>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

using DataStorage::PixelPlane;
using DataStorage::ProgressData;

// The single %s takes a char pointer, either a converted error message or a fixed text.
const char kLoadLog[] = "FileFormatDng::LoadPlane() : exception caught %s\n";

// The demosaic of the layout, the third opcode list, and the upright turn
// of the staggered layouts.
void Demosaic(DngFileStruct& file, PixelPlane& plane, RawProgress& stages)
{
    // Set for the two layouts whose demosaiced plane still has to be turned by 45 degrees. The
    // tests below run in priority order: four colours win over any layout value, and cfaLayout 2
    // wins over exrLayout.
    bool staggered = false;
    if (file.fourColors) {
        stages.Weight(0.47);
        CameraSensor::GCMYDeMosaic(plane, file.cfaPattern, stages.Steps());
    } else if (file.cfaLayout == 2) {
        stages.Weight(0.24);
        CameraSensor::FujiDeMosaic(plane, file.cfaPattern, stages.Steps());
        staggered = true;
    } else if (file.exrLayout) {
        stages.Weight(0.24);
        CameraSensor::FujiDeMosaicEXR(plane, file.cfaPattern, stages.Steps());
        staggered = true;
    } else if (file.cfa6x6) {
        stages.Weight(0.47);
        CameraSensor::FujiDeMosaic6x6(plane, file.cfaPattern, stages.Steps());
    } else {
        stages.Weight(0.47);
        CameraSensor::DeMosaic(plane, file.cfaPattern, stages.Steps());
    }
    // Runs before the 45 degree turn, so the opcodes meet the pixels at the coordinates the
    // demosaic left them in.
    file.ApplyOpcodeList(plane, file.opcodeList3);
    if (staggered) {
        // The turn takes the rest of the demosaic's share: 0.24 + 0.23 = 0.47, the same as the
        // layouts that need no turn.
        stages.Weight(0.23);
        CameraSensor::Turn45(plane, stages.Steps());
    }
}

// Works in place on the plane and lets exceptions through to LoadPlane, so a failure midway leaves
// the plane half developed.
void Develop(const FileFormatBase& front, DngFileStruct& file, PContainerNode root, PixelPlane& plane,
             ProgressData* progress)
{
    RawProgress stages(progress);
    // The shares of a plain mosaic add up to 1: 0.44 read, 0.03 levels, 0.03 white balance, 0.47
    // demosaic, 0.03 tone curve. Three or four samples per pixel with demosaiced set skip the
    // middle two, so reading takes 0.94 and the sum is again 1.
    if (file.samplesPerPixel == 3 || file.samplesPerPixel == 4)
        stages.Weight(0.94);
    else if (!file.exrLayout)
        stages.Weight(0.44);
    file.ReadRawImage(plane, stages.Steps());
    RawPipeline::CheckRawRead(front, file);
    // The first opcode list is meant for the values as stored, so it has to come before Levels
    // changes them.
    file.ApplyOpcodeList(plane, file.opcodeList1);
    stages.Weight(0.03);
    file.Levels(plane, stages.Steps());
    file.PreTransform();

    if (!file.demosaiced) {
        stages.Weight(0.03);
        float gains[4];
        file.WhiteBalanceGains(gains, 4);
        CameraSensor::SetWhiteBalance(plane, file.blackLevels, gains, stages.Steps());
        Demosaic(file, plane, stages);
    } else {
        // Linear data skips white balance but its black level still has to
        // go, or the shadows come out lifted.
        file.SubtractLinearBlack(plane, nullptr);
    }

    // Exact comparison is enough here: only factors of precisely 1 let the resampling be skipped.
    const bool square = file.defaultScaleH == 1.0f && file.defaultScaleV == 1.0f;
    if (file.cfaLayout == 1 && !file.exrLayout && !square) {
        // Has to precede Rotate: the horizontal factor belongs to the stored columns, which a
        // quarter turn makes into rows.
        CameraSensor::AdjustToScale(plane, file.defaultScaleH, file.defaultScaleV);
        CheckMonotone(plane);
    }
    CameraSensor::Rotate(plane, file.orientation);
    file.Transform(plane);
    RawPipeline::FillOpaqueAlpha(plane);
    stages.Weight(0.03);
    file.SetToneCurve(plane, stages.Steps());

    // From here on the structure holds the developed size, after scaling and turning, and no
    // longer that of the sensor area.
    file.activeWidth = plane.width();
    file.activeHeight = plane.height();
    RawPipeline::WriteFileNodes(root, "DNG", file.XResolution(), file.YResolution(), file.ResolutionUnit(),
                                plane.width(), plane.height());
    file.SetRawMetaData(root, false);
}

} // namespace

bool FileFormatDng::CanLoadFile(QIODevice* device) const
{
    // A DNG shares its header with every other TIFF, so the version tag has to tell them apart.
    return ProbeTiffTag(device, /*DNGVersion*/ 50706);
}

bool FileFormatDng::LoadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile,
                              MetaDataPtr& metadata, QImage* image, ProgressData* progress) const
{
    if (!CanLoadFile(device)) return false;
    ClearLoadWarning();
    try {
        DngFileStruct file(device);
        PContainerNode root;
        // The probe took the file, so a tree without a usable raw image is
        // a damaged DNG: say so rather than leave an older message standing.
        if (!file.ReadMetaData(root)) {
            SetLastError(DamagedFileText());
            return false;
        }
        file.SetCodec();
        file.CheckDataPresent();
        Develop(*this, file, root, plane, progress);
        // Assigned only once Develop has returned, so an exception there leaves the caller's
        // profile as it was.
        profile = RawPipeline::DefaultRgbProfile();
        if (image) {
            PixelPlane thumbnail;
            // The qualified name picks the TIFF base's loader whatever DngFileStruct declares
            // itself. If it returns false the image stays untouched and the load still succeeds.
            if (file.TiffFileStruct::LoadThumbnail(root, thumbnail, 1, unsigned(RawThumbnailSize), nullptr))
                RawPipeline::ToImage(*image, thumbnail, RawThumbnailSize);
        }
        // Comes after Develop, which adds the file and raw nodes to the tree being converted.
        if (metadata) NodeContainerToMetaData(metadata, root);
        CheckMonotone(plane);
        return true;
    } catch (const FileFormatError& error) {
        // This handler stands first because it alone passes on the specific message; the later
        // ones set general texts.
        qCritical(kLoadLog, qUtf8Printable(error.Message()));
        SetLastError(error.Message());
    } catch (const std::exception&) {
        qCritical(kLoadLog, "Damaged file!");
        SetLastError(DamagedFileText());
    } catch (...) {
        qCritical("FileFormatDng::LoadPlane() : exception caught\n");
        SetLastError(UnknownExceptionText());
    }
    return false;
}

void FileFormatDng::WriteMetaInfoNodes(DngFileStruct& file, PContainerNode root) const
{
    // No plane is decoded on this path, so the size is worked out from the structure, where
    // Develop takes it from the finished plane.
    const SizeT<int> size = file.ScaledSize();
    RawPipeline::WriteFileNodes(root, "DNG", file.XResolution(), file.YResolution(), file.ResolutionUnit(),
                                size.width, size.height);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
