// The load pipeline that every camera raw front with a file structure runs:
// metadata, raw samples, colour matrices, white balance, demosaicing,
// rotation, colour transform and tone curve into a 16-bit RGB plane with
// opaque alpha; beside the light entry points the base answers from the
// metadata pass and the embedded previews alone.
#pragma once

#include "color/planes/PixelPlane.h"
#include "color/xform/cProfile.h"
#include "document/metadata/NodeTree.h"
#include "document/metadata/NodeTreeBridge.h"
#include "formats/core/DocumentLoading.h"
#include "formats/raw/CameraSensor.h"
#include "formats/raw/RawGeometry.h"
#include "formats/rawfronts/RawLightFront.h"
#include "pixels/core/ProgressData.h"

#include <QImage>
#include <QMetaType>

#include <list>
#include <utility>

// The linear developed plane travels in the metadata as this meta type.
Q_DECLARE_METATYPE(Qorva::DataStorage::PixelPlane)

namespace Qorva {
namespace Document {
namespace FileFormat {

// The progress range of one raw load on the caller's progress object. A
// null or disabled object is never touched: the steps then get no object.
class RawProgress
{
public:
    explicit RawProgress(DataStorage::ProgressData* progress);
    ~RawProgress();
    RawProgress(const RawProgress&) = delete;
    RawProgress& operator=(const RawProgress&) = delete;
    // Closes the current stage and gives the next one its share.
    void Weight(double weight);
    // What the development steps count on; null when nothing may be touched.
    DataStorage::ProgressData* Steps() const { return m_progress; }

private:
    DataStorage::ProgressData* const m_progress;
};

// Pieces of the pipeline that do not depend on the file structure.
namespace RawPipeline {
// "TMP/FileHints/FileFormat" and, under "STD", the resolution and size.
void WriteFileNodes(PContainerNode root, const char* formatWord, double xResolution, double yResolution,
                    int resolutionUnit, int width, int height);
// Fills the alpha channel with 65535.
void FillOpaqueAlpha(DataStorage::PixelPlane& plane);
// Stores a copy of the plane (sharing its tiles) as "rawData" in the
// "/TMP/FILTER_Raw" section of the metadata.
void StoreRawCopy(FileFormatBase::MetaDataPtr& metadata, const DataStorage::PixelPlane& plane);
// The registry's default RGB profile.
FileFormatBase::ProfilePtr DefaultRgbProfile();
// After the raw read: refuses ("Damaged file!") an image none of whose data
// could be read, missing or outside the file, which would open black; names
// one whose data ends early as the front's load warning.
void CheckRawRead(const FileFormatBase& front, const CameraSensor& sensor);
} // namespace RawPipeline

// A raw front over the file structure Struct, which is at once a tag-engine
// stream and a CameraSensor. The derived front names its format and chooses
// how the raw samples are read and demosaiced; everything else is shared.
template <class Struct> class RawPipelineFront : public RawLightFront<Struct>
{
    // The base depends on Struct, so the names the pipeline's bodies use
    // from it are brought in here.
    using Light = RawLightFront<Struct>;

public:
    using Light::CanLoadFile;
    using Light::DamagedFileText;
    using Light::LoadingCapabilities;
    using Light::SetLastError;
    using typename Light::MetaDataPtr;
    using typename Light::PixelPlane;
    using typename Light::ProfilePtr;
    using typename Light::ProgressData;

    bool LoadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile, MetaDataPtr& metadata,
                   QImage* image, ProgressData* progress) const override;

protected:
    using Light::Guarded;
    using Light::ReadHeader;

    // "KDC", "MOS", ...: the format hint written into the metadata.
    virtual const char* FormatWord() const = 0;
    // "FileFormatKdc::LoadPlane": the name the load's log messages carry.
    virtual const char* LoadLogName() const = 0;
    // Reading the raw samples into the plane, at the reading stage's weight.
    virtual void ReadRaw(Struct& file, PixelPlane& plane, ProgressData* progress) const
    {
        file.ReadImage(plane, progress);
    }
    // Demosaicing after white balance; opens its own stages.
    virtual void Demosaic(Struct& file, PixelPlane& plane, RawProgress& progress) const
    {
        progress.Weight(0.47);
        CameraSensor::DeMosaic(plane, file.cfaPattern, progress.Steps());
    }
    // The size LoadMetaInfo reports before the orientation swap.
    virtual void ReportedSize(Struct& file, int& width, int& height) const
    {
        width = int(file.visibleWidth);
        height = int(file.visibleHeight);
    }
    void WriteMetaInfoNodes(Struct& file, PContainerNode root) const override;
};

template <class Struct>
bool RawPipelineFront<Struct>::LoadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile,
                                         MetaDataPtr& metadata, QImage* image, ProgressData* progress) const
{
    if (!CanLoadFile(device)) return false;
    this->ClearLoadWarning();
    return Guarded(LoadLogName(), [&] {
        Struct file(device);
        PContainerNode root;
        // The probe took the file, so a structure that cannot be read is a
        // damaged file of this format: say so, rather than fail without a
        // word and leave the user an empty message.
        if (!ReadHeader(file) || !file.ReadMetaData(root)) {
            SetLastError(DamagedFileText());
            return false;
        }
        file.SetCodec();

        RawProgress stages(progress);
        stages.Weight(0.47);
        ReadRaw(file, plane, stages.Steps());
        RawPipeline::CheckRawRead(*this, file);

        file.SetMatrix();
        file.PreTransform();
        stages.Weight(0.03);
        CameraSensor::SetWhiteBalance(plane, file.blackLevels, file.multipliers, stages.Steps());
        Demosaic(file, plane, stages);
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

        RawPipeline::WriteFileNodes(root, FormatWord(), file.xResolution, file.yResolution,
                                    file.resolutionUnit, plane.width(), plane.height());
        file.SetRawMetaData(root, rawStored);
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

template <class Struct>
void RawPipelineFront<Struct>::WriteMetaInfoNodes(Struct& file, PContainerNode root) const
{
    int width = 0;
    int height = 0;
    ReportedSize(file, width, height);
    if (file.orientation > 4) std::swap(width, height);
    RawPipeline::WriteFileNodes(root, FormatWord(), file.xResolution, file.yResolution, file.resolutionUnit,
                                width, height);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
