// The parts of the raw load pipeline that do not depend on the file
// structure: the progress range, the file nodes of the metadata tree, the
// opaque alpha, the linear copy for the raw options and the profile.
#include "formats/rawfronts/RawPipelineFront.h"

#include "document/metadata/MetaDataSection.h"
#include "formats/stream/FileFormatError.h"
#include "pixels/core/ChannelTypes.h"
#include "pixels/store/DataChannel.h"
#include "raster/qt/QImageHelpers.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

// A disabled object is stored as null, so the later checks need to test only one pointer and
// Steps() hands the development steps null as well.
RawProgress::RawProgress(DataStorage::ProgressData* progress)
    : m_progress(progress && !progress->disabled ? progress : nullptr)
{
    if (m_progress) m_progress->startIsolation();
}

RawProgress::~RawProgress()
{
    // Runs on early returns and exceptions too, so the isolation begun in the constructor is
    // closed however the load ends.
    if (m_progress) m_progress->endIsolation();
}

void RawProgress::Weight(double weight)
{
    // LoadPlane's stages with the default Demosaic add up to the whole range: 0.47 reading, 0.03
    // white balance, 0.47 demosaicing, 0.03 tone curve.
    if (m_progress) m_progress->setComplexity(weight);
}

namespace RawPipeline {

// Width and height are written as given: LoadPlane passes the plane's size after Rotate, while
// WriteMetaInfoNodes swaps its own for orientations above 4.
void WriteFileNodes(PContainerNode root, const char* formatWord, double xResolution, double yResolution,
                    int resolutionUnit, int width, int height)
{
    PContainerNode hints = TakeContainer(TakeContainer(root, "TMP"), "FileHints");
    hints.AddNode(PDataNode("FileFormat", QString::fromLatin1(formatWord)));
    PContainerNode std = TakeContainer(root, "STD");
    std.AddNode(PDataNode("XResolution", xResolution));
    std.AddNode(PDataNode("YResolution", yResolution));
    std.AddNode(PDataNode("ResolutionUnit", resolutionUnit));
    std.AddNode(PDataNode("Width", width));
    std.AddNode(PDataNode("Height", height));
}

void FillOpaqueAlpha(DataStorage::PixelPlane& plane)
{
    DataStorage::DataChannel* alpha = plane.channelWriteOnly(DataStorage::ChannelAlpha);
    if (!alpha) return;
    const unsigned short opaque = 65535;
    alpha->fillRect(RectT<int>(0, 0, plane.width(), plane.height()), &opaque);
}

// Must run before SetToneCurve, or the copy would no longer be linear; metadata must not be null,
// which LoadPlane checks first.
void StoreRawCopy(FileFormatBase::MetaDataPtr& metadata, const DataStorage::PixelPlane& plane)
{
    // The static initializer registers the type once, on the first call.
    static const int type = qRegisterMetaType<DataStorage::PixelPlane>("Qorva::DataStorage::PixelPlane");
    Q_UNUSED(type);
    metadata.ExclusiveData();
    shared_ptr<MetaDataSection>& section = metadata.data()->rwGetSection("/TMP/FILTER_Raw");
    section.ExclusiveData();
    section.data()->SetValue("rawData", QVariant::fromValue(plane));
}

FileFormatBase::ProfilePtr DefaultRgbProfile()
{
    return FileFormatBase::StandardProfile(DataStorage::ColorSpaceRGB);
}

void CheckRawRead(const FileFormatBase& front, const CameraSensor& sensor)
{
    // No rows read ends the load before any development; data that ends after some rows only adds
    // a warning, and the load goes on.
    if (sensor.rawRowsRead <= 0)
        throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Damaged file!"));
    if (sensor.rawDataEnded) front.AddLoadWarning(FileFormatBase::IncompleteImageText());
}

// LoadPlane ignores a false result, so a failed preview does not fail the load, whereas
// LoadThumbnail returns it to its caller.
bool ToImage(QImage& image, const DataStorage::PixelPlane& plane, int size)
{
    return DataStorage::ThumbnailToQImage(image, plane, size);
}

} // namespace RawPipeline

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
