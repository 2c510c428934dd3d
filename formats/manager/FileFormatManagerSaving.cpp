// The save entry points of the format manager: making the save options (with
// or without the save dialog) and the atomic save through a temporary file.
#include "formats/manager/FileFormatManager.h"

#include "formats/core/FileSaveOptionsBase.h"
#include "formats/manager/FileDialogs.h"
#include "formats/manager/TemporarySaveFile.h"
#include "formats/stream/FileFormatError.h"
#include "pixels/identity/Locations.h"

#include "color/planes/PixelPlane.h"
#include "document/model/DocumentData.h"

#include <QFileInfo>

#include <algorithm>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

// For a plane of 4000 by 6000 this is 6000. GetCodec takes it, so the choice of a format can
// depend on the image's size.
unsigned largerSide(const DataStorage::PixelPlane& plane)
{
    return unsigned(std::max(plane.width(), plane.height()));
}

// Points into the caller's list, so it holds only while that list is unchanged. Null means no
// snapshot, or an activeIndex past the end.
const SnapshotInfo* currentSnapshot(const snapshots_t& snapshots)
{
    if (snapshots.snapshots.isEmpty()) return nullptr;
    const int index = snapshots.activeIndex < 0 ? snapshots.snapshots.size() - 1 : snapshots.activeIndex;
    if (index >= snapshots.snapshots.size()) return nullptr;
    return &snapshots.snapshots.at(index);
}

FileFormatBase::MetaDataPtr metadataOf(const snapshots_t& snapshots)
{
    const SnapshotInfo* current = currentSnapshot(snapshots);
    return current && current->document ? current->document->metaData() : FileFormatBase::MetaDataPtr();
}

} // namespace

// Common path of the option getters that run without a dialog. It finds the codec, lets it compare
// the image's features with what it can store, creates the options and then finalizes them from
// the same source. With snapshots given, the metadata argument is not used. The caller still has
// to set the target, a path or a device.
FileFormatBase::OptionsPtr FileFormatManager::MakeSaveOptions(const QString& extension, bool native,
                                                              const PixelPlane& plane,
                                                              const MetaDataPtr& metadata,
                                                              const snapshots_t* snapshots) const
{
    FileFormatBase* format = GetCodec(extension, SaveAction, largerSide(plane), /*strict=*/true);
    OptionsPtr options;
    if (format) {
        BaseCapsFlags features;
        LostFeaturesFlags lost;
        // The same choice returns at FinalizeSaveOptions below; both calls must see the same
        // source, or the options would be made for one image and filled from another.
        if (snapshots)
            format->CollectFeatures(*snapshots, plane, features, lost);
        else
            format->CollectFeatures(plane, plane.profile(), metadata, features, lost);
        const DataStorage::ColorSpace space = plane.channelSet(DataStorage::ChannelFilter(3)).colorSpace();
        const auto type = static_cast<DataStorage::ChannelType>(plane.colorChannelType());
        options = native ? format->CreateNativeSaveOptions(space, type, plane.size(), features, lost)
                         : format->CreateSaveOptions(space, type, plane.size(), features, lost);
    }
    // Catches both an extension without a codec and a format that made no options. Past this point
    // format is not null, because options are only set inside the block that checked it.
    if (!options) {
        // Also for the native options: a batch must be able to say why an
        // image was not saved.
        m_lastError = FileFormatBase::BadFileFormatText();
        return OptionsPtr();
    }
    if (snapshots)
        format->FinalizeSaveOptions(options, *snapshots, plane);
    else
        format->FinalizeSaveOptions(options, plane, plane.profile(), metadata);
    return options;
}

FileFormatBase::OptionsPtr FileFormatManager::GetNativeSaveOptions(const QString& path,
                                                                   const PixelPlane& plane,
                                                                   const MetaDataPtr& metadata) const
{
    OptionsPtr options = MakeSaveOptions(PathExtension(path), /*native=*/true, plane, metadata, nullptr);
    // Only the path is set. Save takes the missing device as the sign to go through a temporary
    // file.
    if (options) options->SetTargetPath(path);
    return options;
}

FileFormatBase::OptionsPtr FileFormatManager::GetNativeSaveOptions(const QString& path,
                                                                   snapshots_t& snapshots,
                                                                   const PixelPlane& plane) const
{
    OptionsPtr options =
        MakeSaveOptions(PathExtension(path), /*native=*/true, plane, MetaDataPtr(), &snapshots);
    if (options) options->SetTargetPath(path);
    return options;
}

FileFormatBase::OptionsPtr FileFormatManager::GetNativeSaveOptions(QIODevice* device,
                                                                   const QString& extension,
                                                                   const PixelPlane& plane,
                                                                   const MetaDataPtr& metadata) const
{
    OptionsPtr options = MakeSaveOptions(extension, /*native=*/true, plane, metadata, nullptr);
    // With a device set, Save writes straight into it, with no temporary file and no commit, so a
    // failed save can leave part of the data there.
    if (options) options->SetTargetDevice(device);
    return options;
}

FileFormatBase::OptionsPtr FileFormatManager::GetSaveOptions(QIODevice* device, const QString& extension,
                                                             const PixelPlane& plane,
                                                             const MetaDataPtr& metadata) const
{
    OptionsPtr options = MakeSaveOptions(extension, /*native=*/false, plane, metadata, nullptr);
    if (options) options->SetTargetDevice(device);
    return options;
}

FileFormatBase::OptionsPtr FileFormatManager::GetSaveOptions(QIODevice* device, const QString& extension,
                                                             snapshots_t& snapshots,
                                                             const PixelPlane& plane) const
{
    OptionsPtr options = MakeSaveOptions(extension, /*native=*/false, plane, MetaDataPtr(), &snapshots);
    if (options) options->SetTargetDevice(device);
    return options;
}

FileFormatBase::OptionsPtr FileFormatManager::GetSaveOptions(QWidget* parent, const QString& path,
                                                             snapshots_t& snapshots,
                                                             const PixelPlane& plane) const
{
    // The snapshots go along for the dialog, while the current one's metadata serves to propose a
    // format for a document without a name.
    return RunSaveDialog(parent, path, &snapshots, plane, metadataOf(snapshots));
}

FileFormatBase::OptionsPtr FileFormatManager::GetSaveOptions(QWidget* parent, const QString& path,
                                                             const PixelPlane& plane,
                                                             const MetaDataPtr& metadata) const
{
    return RunSaveDialog(parent, path, nullptr, plane, metadata);
}

// Fills one request for the installed dialogs and returns the options the dialog made. Null means
// canceled, no dialogs installed or no options made; m_lastError then stays as it was.
FileFormatBase::OptionsPtr FileFormatManager::RunSaveDialog(QWidget* parent, const QString& path,
                                                            const snapshots_t* snapshots,
                                                            const PixelPlane& plane,
                                                            const MetaDataPtr& metadata) const
{
    const QFileInfo info(path);
    SaveDialogRequest request;
    request.parent = parent;
    request.manager = this;
    // A relative path such as "out/a.png" becomes an absolute folder here. Only an empty path
    // leads to the documents folder.
    request.folder = path.isEmpty() ? QString() : info.absolutePath();
    if (request.folder.isEmpty()) request.folder = Locations::userDocumentsFolder();
    request.fileName = info.fileName();
    request.snapshots = snapshots;
    // The request holds addresses of the caller's plane and snapshots, so it must not outlive this
    // call.
    request.plane = &plane;
    request.metadata = metadata;

    // A document without a name proposes the format it was read in.
    QString suffix = info.suffix();
    // Any suffix counts as a name's own: "photo.v2" gives "v2" and the metadata is not asked. Only
    // a path without a suffix falls back to the stored format.
    if (suffix.isEmpty() && metadata) {
        if (const MetaDataSection::Ptr& hints = metadata->GetSection("/TMP/FileHints"))
            suffix = hints->GetValue("FileFormat").toString();
    }
    request.proposed = GetCodec(suffix, SaveAction, largerSide(plane), /*strict=*/false);

    FileDialogs* dialogs = FileDialogs::Installed();
    OptionsPtr options;
    if (!dialogs || !dialogs->ExecSaveDialog(request, options) || !options) return OptionsPtr();
    m_lastError.clear();
    return options;
}

// Runs options from any of the getters. Null options, as after a canceled dialog, return false
// without a message; other failures go through ShowSaveError. m_lastSavedFile changes only after
// success.
bool FileFormatManager::Save(const OptionsPtr& options, ProgressData* progress) const
{
    if (!options) return false;
    FileSaveOptionsBase* opts = options.get();
    const FileFormatBase* format = opts->Format();

    // Cleared first, because not every failure sets it: the reason of an earlier save would
    // otherwise be shown with this one.
    m_lastSystemError.clear();
    const bool saved = opts->TargetDevice() ? ConvertAndSave(format, options, progress)
                                            : SaveToTemporaryFile(options, progress);
    if (!saved) {
        ShowSaveError();
        return false;
    }
    m_lastError.clear();
    m_lastSavedFile = opts->TargetPath();
    return true;
}

// Used for both kinds of target, and expects the device to be set in the options already. Converts
// the data to what the format can hold, then writes it.
bool FileFormatManager::ConvertAndSave(const FileFormatBase* format, const OptionsPtr& options,
                                       ProgressData* progress) const
{
    // The conversion makes a whole new plane: running out of memory there
    // must end this save, not the thread that runs it.
    try {
        format->ConvertDataToCaps(options);
    } catch (const FileFormatError& error) {
        // A FileFormatError brings its own text. Everything else, such as std::bad_alloc, ends in
        // the general one below.
        m_lastError = error.Message();
        return false;
    } catch (...) {
        m_lastError = FileFormatBase::UnknownExceptionText();
        return false;
    }
    // Outside the try block: an exception from the format's Save passes through to the caller, and
    // SaveToTemporaryFile relies on destructors to clean up after it.
    if (format->Save(options, progress)) return true;
    m_lastError = format->LastError();
    return false;
}

// Lends the options a temporary file's device, writes through ConvertAndSave and renames the file
// over the target only at the end. On an early return or an exception the destructor of
// TemporarySaveFile deletes the unfinished file, and an existing target keeps its old content.
bool FileFormatManager::SaveToTemporaryFile(const OptionsPtr& options, ProgressData* progress) const
{
    FileSaveOptionsBase* opts = options.get();
    const FileFormatBase* format = opts->Format();

    TemporarySaveFile file(opts->TargetPath());
    if (!file.Open()) {
        m_lastError = file.ErrorString();
        m_lastSystemError = file.ErrorString();
        return false;
    }
    // The options go back without the device, so they can be saved again,
    // and never keep a device that is gone, whatever leaves the format.
    struct DeviceLease
    {
        FileSaveOptionsBase* options;
        // Declared after file, so it is destroyed first: the options let go of the device before
        // the file closes it.
        ~DeviceLease() { options->SetTargetDevice(nullptr); }
    } lease{opts};
    opts->SetTargetDevice(file.Device());
    if (!ConvertAndSave(format, options, progress)) {
        // The format tells where it stopped; the file says why.
        m_lastSystemError = file.DeviceError();
        return false;
    }
    // Data still in buffers is written out in Commit, so a full disk may show only here, after the
    // format has reported success.
    if (!file.Commit()) {
        m_lastError = file.ErrorString();
        m_lastSystemError = file.ErrorString();
        return false;
    }
    return true;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
