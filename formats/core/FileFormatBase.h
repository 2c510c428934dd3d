// The interface every image file format implements: recognising its files,
// reading flat images, documents, metadata, image facts, thumbnails and
// masks, telling which features of the data it keeps, and writing a file.
#pragma once

#include "document/core/shared_ptr.h"
#include "document/metadata/MetaData.h"
#include "formats/core/FileFormatTypes.h"
#include "formats/core/FormatForwards.h"
#include "pixels/base/Geometry.h"
#include "pixels/base/SharedPtr.h"
#include "pixels/base/SmartPtr.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/ChannelTypes.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include <functional>
#include <list>

namespace Qorva {
namespace Document {
class snapshots_t;

namespace FileFormat {

class FileSaveOptionsBase;

// A format object owns nothing but its settings copied from the manager and
// the text of its last failure. Every operation is const and re-entrant except
// for that text, so one object serves one manager's thread at a time.
class FileFormatBase
{
public:
    using PixelPlane = DataStorage::PixelPlane;
    using ProgressData = DataStorage::ProgressData;
    using ProfilePtr = SmartPtr<CMM::cProfile>;
    using MetaDataPtr = shared_ptr<MetaData>;
    using OptionsPtr = SmartPtr<FileSaveOptionsBase>;

    FileFormatBase();
    virtual ~FileFormatBase();
    FileFormatBase(const FileFormatBase&) = delete;
    FileFormatBase& operator=(const FileFormatBase&) = delete;

    virtual int Priority() const = 0;
    // The default extension without the dot, for example "tif".
    virtual const char* Extension() const = 0;
    // One file-dialog filter: a name and the patterns in parentheses.
    virtual const char* SupportedExtensions() const = 0;
    virtual bool CanLoadFile(QIODevice* device) const = 0;
    virtual BaseCapsFlags BaseCaps() const = 0;
    // The largest width or height the format can save; no limit by default.
    virtual uint32_t MaxImageDimension() const;
    virtual eFileType FileFormatType() const = 0;
    // What the format stores data of the given kind in; unchanged by default.
    virtual DataStorage::ColorSpace TrueColorSpace(DataStorage::ColorSpace space) const;
    virtual DataStorage::ChannelType TrueChannelType(DataStorage::ChannelType type) const;
    virtual DataStorage::ChannelSet TrueChannelSet(const DataStorage::ChannelSet& set) const;

    // What the data holds and what a save in this format would lose: of the
    // current snapshot's document (snapshots, layers, private layers) and of
    // the plane with its profile and metadata.
    virtual void CollectFeatures(const snapshots_t& snapshots, const PixelPlane& plane,
                                 BaseCapsFlags& features, LostFeaturesFlags& lost) const;
    virtual void CollectFeatures(const PixelPlane& plane, const ProfilePtr& profile,
                                 const MetaDataPtr& metadata, BaseCapsFlags& features,
                                 LostFeaturesFlags& lost) const;
    // Whether a save with metadata writes the value of this name of
    // "/TMP/IFD0" into its first directory, or a value of its own in its
    // place; by default what the directory writer's tables take.
    virtual bool KeepsFirstDirectoryTag(const QByteArray& name) const;
    // Whether a save with metadata writes the section "IPTC" through the IPTC
    // writer; formats that cannot hold IPTC name it as lost metadata instead.
    virtual bool WritesIptc() const { return false; }
    // Whether a save with metadata writes the image resources another
    // writer's file held ("/PhotoshopResources") and the guides of "/QORVA"
    // among them, as JPEG and TIFF files hold them.
    virtual bool WritesImageResources() const { return false; }
    // The tags that the lost feature "Unsupported EXIF tags" stands for: the
    // values a save of this metadata (or of the current snapshot's) in this
    // format leaves out of the EXIF it writes, in the order they were read,
    // then the IPTC datasets it leaves out ("IPTC:" + name); none where the
    // format keeps no metadata or stores the tree whole.
    QByteArrayList UnwrittenTagNames(const MetaDataPtr& metadata) const;
    QByteArrayList UnwrittenTagNames(const snapshots_t& snapshots) const;
    // The parts of the source file that the lost feature "Parts of the file"
    // stands for: what a save of this metadata (or of the current
    // snapshot's) in this format leaves out beside the sections it writes,
    // as keys of LeftOutPartName ("MotionPhotoVideo", "GainMap", "Ducky"),
    // each once. No option keeps them, so they are named whatever the
    // options say.
    QByteArrayList LeftOutParts(const MetaDataPtr& metadata) const;
    QByteArrayList LeftOutParts(const snapshots_t& snapshots) const;

    // By default one snapshot with one raster layer made from LoadPlane,
    // appended to out.
    virtual bool LoadData(QIODevice* device, snapshots_t& out, ProgressData* progress) const;
    virtual bool LoadPlane(QIODevice* device, PixelPlane& out, ProfilePtr& profile, MetaDataPtr& metadata,
                           QImage* thumbnail, ProgressData* progress) const = 0;
    virtual bool LoadMetaInfo(QIODevice* device, MetaDataPtr& out) const = 0;
    // No image facts by default.
    virtual bool GetImageInfo(QIODevice* device, ImageInfoStruct& out) const;
    // No stored thumbnails by default.
    virtual std::list<SizeT<int>> GetThumbnailSizes(QIODevice* device) const;
    // "Bad File Format" by default, so a search goes on to the next format.
    virtual bool LoadThumbnail(QIODevice* device, QImage& out, unsigned size, ProgressData* progress) const;
    // No layer mask by default.
    virtual bool LoadMask(QIODevice* device, SharedPtr<DataStorage::DataChannel>& mask) const;

    // Options without and with their panel.
    virtual OptionsPtr CreateNativeSaveOptions(DataStorage::ColorSpace space, DataStorage::ChannelType type,
                                               const SizeT<int>& size, BaseCapsFlags features,
                                               LostFeaturesFlags lost) const = 0;
    virtual OptionsPtr CreateSaveOptions(DataStorage::ColorSpace space, DataStorage::ChannelType type,
                                         const SizeT<int>& size, BaseCapsFlags features,
                                         LostFeaturesFlags lost) const = 0;
    // Puts the plane (sharing its tiles) and the metadata into the options;
    // the plane carries its own profile.
    virtual void FinalizeSaveOptions(OptionsPtr& options, const snapshots_t& snapshots,
                                     const PixelPlane& plane) const;
    virtual void FinalizeSaveOptions(OptionsPtr& options, const PixelPlane& plane, const ProfilePtr& profile,
                                     const MetaDataPtr& metadata) const;
    // Converts the options' plane to what this format stores, compositing
    // transparency over white when it keeps none. Never touches the plane's
    // source: the options hold a copy and receive a new plane.
    virtual void ConvertDataToCaps(const OptionsPtr& options) const;
    virtual bool Save(const OptionsPtr& options, ProgressData* progress) const = 0;

    const QString& LastError() const { return m_lastError; }
    void SetLastError(const QString& error) const { m_lastError = error; }

    // Recoverable damage: a reader that could decode only part of a file
    // keeps what it read, still answers success, and names here what the
    // user must know (for example IncompleteImageText()). Texts are kept one
    // per line, each once. The manager clears the text before every try and
    // hands it on as its own LastWarning after a successful load; damage
    // that leaves nothing worth showing is an error, never a warning.
    const QString& LoadWarning() const { return m_loadWarning; }
    void AddLoadWarning(const QString& warning) const;
    void ClearLoadWarning() const { m_loadWarning.clear(); }

    eDemosaicMode DemosaicMode() const { return m_demosaicMode; }
    void SetDemosaicMode(eDemosaicMode mode) { m_demosaicMode = mode; }
    LoadCapabilities LoadingCapabilities() const { return loadingCapabilities; }
    void SetLoadingCapabilities(LoadCapabilities caps) { loadingCapabilities = caps; }

    // Composites the plane over white by its alpha and drops the alpha
    // channel; for formats that keep no transparency.
    static void UniteWithWhite(PixelPlane& plane);

    // Replaces a read profile that does not fit the colour space, or that is
    // one of the built-in virtual or sRGB profiles, by the registry's
    // standard profile of the space; readers call it on every profile read.
    static void VerificationProfile(ProfilePtr& profile, DataStorage::ColorSpace space);

    // Whether the profile maps colours as the registry's standard RGB
    // profile (sRGB) does, whatever its name: the one test of "is sRGB" of
    // the readers (VerificationProfile) and of the writers (EXIF's colour
    // space). A profile without colorimetry is taken by its description.
    static bool IsSrgbProfile(const CMM::cProfile& profile);

    // The registry's standard profile of the space, the one a file without a
    // profile of its own is read with; null without a registry.
    static ProfilePtr StandardProfile(DataStorage::ColorSpace space);

    // The message texts of the format code, translated in "FileFormat".
    static QString BadFileFormatText();
    static QString UnknownExceptionText();
    static QString CanceledByUserText();
    // The warning of a file whose image data ends early or is damaged part
    // way: what could be read is shown, the rest is left empty.
    static QString IncompleteImageText();
    // The warning of a file whose primaries and white point are not a colour
    // space (CMM::IsRGBColorSpace): the image is read with the format's
    // standard colours, as other readers show it.
    static QString ChromaticitiesIgnoredText();

protected:
    // Whether the section holds the names of guides and nothing else, which
    // the formats that write image resources keep.
    static bool HoldsOnlyGuides(const MetaDataSection::Ptr& section);

    // Adds the parts of LeftOutParts that only this format's writers know
    // of; none by default.
    virtual void AddLeftOutParts(const MetaDataPtr& metadata, QByteArrayList& parts) const;

    // The guarded block of every operation that reads or writes a device:
    // a FileFormatError becomes the last error, any other exception
    // "Unknown exception", and the result is false. With a name ("Class::Op")
    // each caught exception is also logged at critical level, as loading
    // planes and documents and saving do.
    bool Guarded(const char* logName, const std::function<bool()>& work) const;
    // The probes' first step: opens the device for reading where it is not
    // already ("Can not open file" as the last error when that fails) and,
    // for the readers that seek, refuses a sequential one ("File is
    // sequential!"). False on a null device.
    bool OpenForReading(QIODevice* device, bool needsSeek) const;

private:
    eDemosaicMode m_demosaicMode = DefaultDemosaicMode;
    LoadCapabilities loadingCapabilities;
    mutable QString m_lastError;
    mutable QString m_loadWarning;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
