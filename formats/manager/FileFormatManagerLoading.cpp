// The load and probe entry points of the format manager: the search through
// the formats, the file's dates and name written into the result, and the
// load dialog.
#include "formats/manager/FileFormatManager.h"

#include "formats/core/DocumentLoading.h"
#include "formats/manager/FileDialogs.h"
#include "formats/rawfronts/RawFormats.h"

#include "color/planes/PixelPlane.h"
#include "document/model/DocumentData.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QThread>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

// The toolkit and its catalogues write some of the system's reasons as the
// middle of a sentence ("file to open is a directory"); in a message they
// come first.
QString asSentence(QString reason)
{
    // The guard keeps the index off an empty string, which has no character 0. For "file to open
    // is a directory" only the first letter changes, giving "File to open is a directory".
    if (!reason.isEmpty()) reason[0] = reason.at(0).toUpper();
    return reason;
}

// A default-constructed pair holds two invalid QDateTime values. The loads from a device pass such
// a pair, since a device has no file dates to offer.
struct FileTimes
{
    QDateTime created;
    QDateTime modified;
};

// birthTime() is invalid where the file system records no creation time, so created can be invalid
// while modified is a real date.
FileTimes timesOf(const QString& path)
{
    const QFileInfo info(path);
    return {info.birthTime(), info.lastModified()};
}

// Writes the file's dates into the current snapshot's metadata and, for a
// load by path, the path as "OriginalFilename".
void stampSnapshot(snapshots_t& snapshots, const FileTimes& times, const QString* path)
{
    // Each early return here leaves the result unstamped without failing the load: the callers
    // ignore the matter and still return true.
    if (snapshots.snapshots.isEmpty()) return;
    // A negative activeIndex stands for the last snapshot. With three snapshots and activeIndex -1
    // the index is 2; with activeIndex 0 it is 0. currentSnapshot() on the save side follows the
    // same rule, so both sides have to change together.
    const int index = snapshots.activeIndex < 0 ? snapshots.snapshots.size() - 1 : snapshots.activeIndex;
    if (index >= snapshots.snapshots.size()) return;
    shared_ptr<DocumentData>& document = snapshots.snapshots[index].document;
    // A document without metadata gets none made for it, so its dates and path are dropped.
    if (!document || !document->metaData()) return;
    shared_ptr<MetaData> metadata = document->metaData();
    SetTimeTags(metadata, times.created, times.modified);
    if (path) metadata.data()->rwGetSection("/TMP/FileHints").data()->SetValue("OriginalFilename", *path);
    document.data()->SetMetaData(metadata);
}

void stampPlaneMetadata(FileFormatBase::MetaDataPtr& metadata, const FileTimes& times, const QString* path)
{
    SetTimeTags(metadata, times.created, times.modified);
    // A plane can load without metadata, and a load from a device passes a null path. In either
    // case there is nothing to write the name into or no name to write.
    if (metadata && path)
        metadata.data()->rwGetSection("/TMP/FileHints").data()->SetValue("OriginalFilename", *path);
}

// Shows the wait cursor while a dialog's choice loads, on the GUI thread only.
class WaitCursor
{
public:
    // The qobject_cast comes first because it yields null both when there is no application object
    // and when the application is a console one. The && then stops before instance() is
    // dereferenced for its thread.
    WaitCursor()
        : m_active(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
                   QThread::currentThread() == QCoreApplication::instance()->thread())
    {
        if (m_active) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~WaitCursor()
    {
        if (m_active) QGuiApplication::restoreOverrideCursor();
    }

private:
    // Decided once in the constructor, so the destructor restores exactly when an override was
    // set. Qt stacks override cursors, and an unmatched restore would remove somebody else's.
    const bool m_active;
};

} // namespace

// Called after a format has refused the file. It answers true when that format is the one the
// extension belongs to, so that formats further down the list are not tried on a raw file its own
// format could not read. For "photo.NEF" the search passes over the refusals of CRW or ORF and
// ends at the refusal of FileTypeNEF, before TIFF gets its turn. Extensions not listed here never
// end the search.
bool FileFormatManager::EndsSearch(const QString& extension, const FileFormatBase* format) const
{
    const QString ext = extension.toLower();
    eFileType own;
    if (ext == QLatin1String("nef") || ext == QLatin1String("nrw"))
        own = FileTypeNEF;
    else if (ext == QLatin1String("arw"))
        own = FileTypeARW;
    else if (ext == QLatin1String("orf"))
        own = FileTypeORF;
    else if (ext == QLatin1String("pef"))
        own = FileTypePEF;
    else
        return false;
    if (format->FileFormatType() != own) return false;
    // Replaces the text the refusing format left, so the user reads about the camera and not about
    // a bad file. Callers that copy a format's error must do so before calling EndsSearch.
    m_lastError = UnsupportedCameraRawText();
    return true;
}

// Shared start of the loads by path. It shows no message itself; the reason stays in m_lastError.
// The open comes first, so a missing file with an unknown extension is reported with the system's
// reason and not as a bad format.
bool FileFormatManager::OpenForLoading(QFile& file, const QString& path) const
{
    if (!file.open(QIODevice::ReadOnly)) {
        m_lastError = asSentence(file.errorString());
        return false;
    }
    // The codec found is not used: this only asks whether there is one for the extension. The 0
    // takes the place where the save code passes the image's larger side, which is not known
    // before loading.
    if (!GetCodec(PathExtension(path), LoadAction, 0, /*strict=*/false)) {
        m_lastError = FileFormatBase::BadFileFormatText();
        return false;
    }
    return true;
}

// The plain search, for queries. Unlike ProbeFormats it neither rewinds the device nor looks at
// the error texts, so any refusal leads to the next format, and m_lastError changes here only
// through EndsSearch.
bool FileFormatManager::AskFormats(const QString& extension,
                                   const std::function<bool(FileFormatBase*)>& ask) const
{
    for (FileFormatBase* format : m_formats) {
        if (ask(format)) return true;
        if (EndsSearch(extension, format)) return false;
    }
    return false;
}

// Tries the formats in list order until one accepts. A refusal moves on to the next format only if
// its text contains the bad-format text; any other error, say a damaged file the format did
// recognize, ends the search and is kept in m_lastError. An attempt that fails without a text
// therefore ends the search too.
bool FileFormatManager::ProbeFormats(QIODevice* device, const QString& extension,
                                     const std::function<bool(FileFormatBase*)>& attempt) const
{
    const QString badFormat = FileFormatBase::BadFileFormatText();
    m_lastWarning.clear();
    for (size_t i = 0; i < m_formats.size(); ++i) {
        FileFormatBase* format = m_formats[i];
        // A format that fails without a text must not pass on a stale one.
        format->SetLastError(QString());
        format->ClearLoadWarning();
        if (attempt(format)) {
            m_lastWarning = format->LoadWarning();
            return true;
        }
        // Copied before EndsSearch runs, which may put the camera text in its place.
        m_lastError = format->LastError();
        // Compared with the translated text: that is what the formats report.
        if (!m_lastError.contains(badFormat)) return false;
        if (EndsSearch(extension, format)) return false;
        // Rewinds after a refusal only. The first format gets the device at the position the
        // caller left it.
        device->seek(0);
    }
    return false;
}

// Leaves the error in m_lastError without showing it, so that LoadWithDialog can show it once and
// ask again.
bool FileFormatManager::LoadData(const QString& path, snapshots_t& out, ProgressData* progress) const
{
    QFile file(path);
    if (!OpenForLoading(file, path)) return false;
    const FileTimes times = timesOf(path);
    if (!ProbeFormats(&file, PathExtension(path),
                      [&](FileFormatBase* format) { return format->LoadData(&file, out, progress); }))
        return false;
    // Formats tried before the right one have left their refusals here. If the third format takes
    // the file, m_lastError still holds the second one's text until this line.
    m_lastError.clear();
    stampSnapshot(out, times, &path);
    return true;
}

// The overload for a device asks for a strict codec match and reports its failures through
// ShowLoadError itself, unlike the overload for a path.
bool FileFormatManager::LoadData(QIODevice* device, const QString& extension, snapshots_t& out,
                                 ProgressData* progress) const
{
    if (!GetCodec(extension, LoadAction, 0, /*strict=*/true)) {
        m_lastError = FileFormatBase::BadFileFormatText();
        ShowLoadError();
        return false;
    }
    if (!ProbeFormats(device, extension,
                      [&](FileFormatBase* format) { return format->LoadData(device, out, progress); })) {
        ShowLoadError();
        return false;
    }
    m_lastError.clear();
    stampSnapshot(out, FileTimes(), nullptr);
    return true;
}

bool FileFormatManager::LoadPlaneFromOpenFile(QIODevice* device, const QString& extension, PixelPlane& out,
                                              MetaDataPtr& metadata, QImage* thumbnail,
                                              ProgressData* progress) const
{
    FileFormatBase::ProfilePtr profile;
    const bool loaded = ProbeFormats(device, extension, [&](FileFormatBase* format) {
        // Reset for each attempt, so a profile set by a format that then refused cannot end up in
        // the plane another format loads.
        profile = FileFormatBase::ProfilePtr();
        return format->LoadPlane(device, out, profile, metadata, thumbnail, progress);
    });
    // Done on success only, and also when the format gave no profile: a null pointer then replaces
    // the profile the plane had before.
    if (loaded) out.setProfile(profile);
    return loaded;
}

bool FileFormatManager::LoadPlane(const QString& path, PixelPlane& out, MetaDataPtr& metadata,
                                  QImage* thumbnail, ProgressData* progress) const
{
    QFile file(path);
    if (!OpenForLoading(file, path)) return false;
    const FileTimes times = timesOf(path);
    if (!LoadPlaneFromOpenFile(&file, PathExtension(path), out, metadata, thumbnail, progress)) return false;
    m_lastError.clear();
    stampPlaneMetadata(metadata, times, &path);
    return true;
}

bool FileFormatManager::LoadPlane(QIODevice* device, const QString& extension, PixelPlane& out,
                                  MetaDataPtr& metadata, QImage* thumbnail, ProgressData* progress) const
{
    if (!GetCodec(extension, LoadAction, 0, /*strict=*/true)) {
        m_lastError = FileFormatBase::BadFileFormatText();
        ShowLoadError();
        return false;
    }
    if (!LoadPlaneFromOpenFile(device, extension, out, metadata, thumbnail, progress)) {
        ShowLoadError();
        return false;
    }
    m_lastError.clear();
    stampPlaneMetadata(metadata, FileTimes(), nullptr);
    return true;
}

bool FileFormatManager::LoadThumbnail(const QString& path, QImage& out, unsigned size,
                                      ProgressData* progress) const
{
    QFile file(path);
    // Opens the file directly instead of through OpenForLoading, because the overload called below
    // makes the same codec check.
    if (!file.open(QIODevice::ReadOnly)) {
        m_lastError = asSentence(file.errorString());
        return false;
    }
    return LoadThumbnail(&file, PathExtension(path), out, size, progress);
}

bool FileFormatManager::LoadThumbnail(QIODevice* device, const QString& extension, QImage& out, unsigned size,
                                      ProgressData* progress) const
{
    if (!GetCodec(extension, LoadAction, 0, /*strict=*/false)) {
        m_lastError = FileFormatBase::BadFileFormatText();
        return false;
    }
    if (!ProbeFormats(device, extension, [&](FileFormatBase* format) {
            return format->LoadThumbnail(device, out, size, progress);
        }))
        return false;
    m_lastError.clear();
    return true;
}

// An empty list is the answer both for a failure and for a file without stored thumbnails.
std::list<SizeT<int>> FileFormatManager::GetThumbnailSizes(const QString& path) const
{
    QFile file(path);
    if (!OpenForLoading(file, path)) return {};
    std::list<SizeT<int>> sizes;
    ProbeFormats(&file, PathExtension(path), [&](FileFormatBase* format) {
        sizes = format->GetThumbnailSizes(&file);
        // The default answer of a format without stored thumbnails is an
        // empty list and no text: the search goes on.
        if (sizes.empty() && format->LastError().isEmpty())
            format->SetLastError(FileFormatBase::BadFileFormatText());
        return !sizes.empty();
    });
    return sizes;
}

bool FileFormatManager::GetImageInfo(const QString& path, ImageInfoStruct& out) const
{
    QFile file(path);
    if (!OpenForLoading(file, path)) return false;
    // Each format positions the device itself (its CanLoadFile seeks to the start).
    const QString extension = PathExtension(path);
    return AskFormats(extension, [&](FileFormatBase* format) { return format->GetImageInfo(&file, out); });
}

// Gives the metadata as the format read it: the file's dates and path are not stamped, as the full
// loads do.
bool FileFormatManager::LoadMetaInfo(const QString& path, MetaDataPtr& out) const
{
    QFile file(path);
    if (!OpenForLoading(file, path)) return false;
    const QString extension = PathExtension(path);
    return AskFormats(extension, [&](FileFormatBase* format) { return format->LoadMetaInfo(&file, out); });
}

bool FileFormatManager::LoadMetaInfo(QIODevice* device, const QString& extension, MetaDataPtr& out) const
{
    if (!GetCodec(extension, LoadAction, 0, /*strict=*/true)) {
        m_lastError = FileFormatBase::BadFileFormatText();
        return false;
    }
    return AskFormats(extension, [&](FileFormatBase* format) { return format->LoadMetaInfo(device, out); });
}

// Repeats the dialog until a file loads or the user cancels. Each round starts again from the same
// path. With no dialogs installed the call ends at once as canceled.
bool FileFormatManager::LoadWithDialog(QWidget* parent, const QString& path,
                                       const std::function<bool(const QString&)>& load) const
{
    for (;;) {
        QStringList selected;
        FileDialogs* dialogs = FileDialogs::Installed();
        if (!dialogs || !dialogs->ExecLoadDialog(parent, *this, path, /*multiple=*/false, selected) ||
            selected.isEmpty()) {
            m_lastError = FileFormatBase::CanceledByUserText();
            return false;
        }
        bool loaded;
        {
            // The inner block ends the wait cursor before ShowLoadError, so the message does not
            // appear under it.
            WaitCursor wait;
            loaded = load(selected.first());
        }
        // The load by path has already named the file in the result.
        if (loaded) return true;
        ShowLoadError();
    }
}

bool FileFormatManager::LoadDataWithDialog(QWidget* parent, const QString& path, snapshots_t& out,
                                           ProgressData* progress) const
{
    return LoadWithDialog(parent, path,
                          [&](const QString& selected) { return LoadData(selected, out, progress); });
}

bool FileFormatManager::LoadPlaneWithDialog(QWidget* parent, const QString& path, PixelPlane& out,
                                            MetaDataPtr& metadata, QImage* thumbnail,
                                            ProgressData* progress) const
{
    return LoadWithDialog(parent, path, [&](const QString& selected) {
        return LoadPlane(selected, out, metadata, thumbnail, progress);
    });
}

// Returns an empty list on cancel, even if the dialog had already filled selected, and leaves
// m_lastError as it was.
QStringList FileFormatManager::GetOpenFileNames(QWidget* parent, const QString& path, bool multiple) const
{
    QStringList selected;
    FileDialogs* dialogs = FileDialogs::Installed();
    if (!dialogs || !dialogs->ExecLoadDialog(parent, *this, path, multiple, selected)) return QStringList();
    return selected;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
