// The registry of the image formats and the front end through which the rest
// of the application loads, probes, lists and saves image files.
#pragma once

#include "formats/core/FileFormatBase.h"
#include "formats/core/FileFormatTypes.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <list>
#include <map>
#include <vector>

class QFile;
class QWidget;

namespace Qorva {
namespace Document {
class snapshots_t;

namespace FileFormat {

// Owns one object of each registered format. Takes no lock: GetCodec moves
// the chosen format to the front of both lists although it is const, and the
// entry points write the last error, so one manager serves one thread at a
// time (the load and save threads of the main window take turns).
class FileFormatManager : public QObject
{
    Q_OBJECT

public:
    using PixelPlane = DataStorage::PixelPlane;
    using ProgressData = DataStorage::ProgressData;
    using MetaDataPtr = FileFormatBase::MetaDataPtr;
    using OptionsPtr = FileFormatBase::OptionsPtr;

    enum eAction
    {
        LoadAction = 0,
        SaveAction = 1,
    };

    // One extension pattern of a format's filter text ("jpeg" of "*.jpeg").
    struct CodecInfo
    {
        QString extension;
        FileFormatBase* format;
    };

    // Registers the groups chosen by the build switches.
    explicit FileFormatManager(QObject* parent = nullptr);
    // Registers the chosen groups only.
    FileFormatManager(bool qorva, bool psd, bool raw, bool images, bool hdr, QObject* parent = nullptr);
    // Registers exactly the given formats, in this order, and owns them; for
    // tests and tools that bring their own formats.
    explicit FileFormatManager(std::vector<FileFormatBase*> formats, QObject* parent = nullptr);
    ~FileFormatManager() override;

    // The choice of format for an extension (without the dot): size is the
    // larger side of the image to save, 0 for loading. A match is moved to
    // the front of both lists; without one, strict gives null and otherwise
    // the first candidate.
    FileFormatBase* GetCodec(const QString& extension, eAction action, unsigned size, bool strict) const;
    bool IsSupportedExtension(const QString& extension, eAction action) const;
    // The pattern lists of the formats in their current order ("*.jpg *.jpeg").
    QStringList SupportedExtensions(eAction action) const;
    std::map<eFileType, QString> GetFileTypesMap() const;

    // The formats in their current order, as the file dialogs list them.
    const std::vector<FileFormatBase*>& Formats() const { return m_formats; }
    const std::vector<CodecInfo>& CodecTable() const { return m_codecs; }

    void SetSilentMode(bool silent) { m_silent = silent; }
    bool SilentMode() const { return m_silent; }
    void SetLoadingCapabilities(LoadCapabilities caps);
    void SetDemosaicMode(eDemosaicMode mode);
    eDemosaicMode DemosaicMode() const { return m_demosaicMode; }

    const QString& LastSavedFile() const { return m_lastSavedFile; }
    const QString& LastError() const { return m_lastError; }
    // The file layer's own line of the last failed save to a file, such as
    // "No space left on device", where the system gave one; empty otherwise.
    // A format's message (LastError) often says only where writing stopped.
    const QString& LastSystemError() const { return m_lastSystemError; }
    // For the dialogs, which end a save request with their own reason.
    void SetLastError(const QString& error) const { m_lastError = error; }
    // After a successful load, what the format could not read of a damaged
    // file (FileFormatBase::LoadWarning); empty when the file was read whole.
    // Read it only after a load that succeeded.
    const QString& LastWarning() const { return m_lastWarning; }

    // Loading by path tries the format of the extension first, then every
    // other format while each answers "Bad File Format", rewinding the file
    // before each try, and writes the file's dates and name into the result.
    bool LoadData(const QString& path, snapshots_t& out, ProgressData* progress) const;
    bool LoadData(QIODevice* device, const QString& extension, snapshots_t& out,
                  ProgressData* progress) const;
    bool LoadPlane(const QString& path, PixelPlane& out, MetaDataPtr& metadata, QImage* thumbnail,
                   ProgressData* progress) const;
    bool LoadPlane(QIODevice* device, const QString& extension, PixelPlane& out, MetaDataPtr& metadata,
                   QImage* thumbnail, ProgressData* progress) const;
    bool LoadThumbnail(const QString& path, QImage& out, unsigned size, ProgressData* progress) const;
    bool LoadThumbnail(QIODevice* device, const QString& extension, QImage& out, unsigned size,
                       ProgressData* progress) const;
    std::list<SizeT<int>> GetThumbnailSizes(const QString& path) const;
    // Asks the formats in turn without rewinding and without looking at their
    // errors; a failure leaves the last error as it was.
    bool GetImageInfo(const QString& path, ImageInfoStruct& out) const;
    bool LoadMetaInfo(const QString& path, MetaDataPtr& out) const;
    bool LoadMetaInfo(QIODevice* device, const QString& extension, MetaDataPtr& out) const;

    // Through the file dialogs (see FileDialogs.h).
    bool LoadDataWithDialog(QWidget* parent, const QString& path, snapshots_t& out,
                            ProgressData* progress) const;
    bool LoadPlaneWithDialog(QWidget* parent, const QString& path, PixelPlane& out, MetaDataPtr& metadata,
                             QImage* thumbnail, ProgressData* progress) const;
    QStringList GetOpenFileNames(QWidget* parent, const QString& path, bool multiple) const;
    OptionsPtr GetSaveOptions(QWidget* parent, const QString& path, snapshots_t& snapshots,
                              const PixelPlane& plane) const;
    OptionsPtr GetSaveOptions(QWidget* parent, const QString& path, const PixelPlane& plane,
                              const MetaDataPtr& metadata) const;

    // Options with their panel, writing to the device.
    OptionsPtr GetSaveOptions(QIODevice* device, const QString& extension, const PixelPlane& plane,
                              const MetaDataPtr& metadata) const;
    OptionsPtr GetSaveOptions(QIODevice* device, const QString& extension, snapshots_t& snapshots,
                              const PixelPlane& plane) const;
    // Options without panel, for a path or a device. No format for the
    // extension gives empty options and "Bad File Format".
    OptionsPtr GetNativeSaveOptions(const QString& path, const PixelPlane& plane,
                                    const MetaDataPtr& metadata) const;
    OptionsPtr GetNativeSaveOptions(const QString& path, snapshots_t& snapshots,
                                    const PixelPlane& plane) const;
    OptionsPtr GetNativeSaveOptions(QIODevice* device, const QString& extension, const PixelPlane& plane,
                                    const MetaDataPtr& metadata) const;

    // Writes the options' data. To a path, the format writes a new temporary
    // file in the target's folder that replaces the target atomically only
    // once it is complete and on disk; a failed or cancelled save leaves the
    // target as it was and no other file behind. With a device, the format
    // writes to it directly.
    bool Save(const OptionsPtr& options, ProgressData* progress) const;

    // Emit ShowWarning with the last error unless silent, and only on the
    // manager's own thread.
    void ShowLoadError() const;
    void ShowSaveError() const;

signals:
    void ShowWarning(QString title, QString message) const;

private:
    // The text after the last "." of the path, or the whole path without one.
    static QString PathExtension(const QString& path);
    void Init(std::vector<FileFormatBase*> formats);
    void ConnectWarnings();
    // Tries the formats in list order until one succeeds or one fails with
    // anything but "Bad File Format"; a search for the extension of a camera
    // raw format that is not read ends after that format (EndsSearch).
    bool ProbeFormats(QIODevice* device, const QString& extension,
                      const std::function<bool(FileFormatBase*)>& attempt) const;
    // True, with "Unsupported camera raw format" as the last error, when the
    // format that just refused the file is the own format of a Nikon, Sony,
    // Olympus or Pentax extension: the formats after it would open the
    // camera's embedded preview as if it were the photograph.
    bool EndsSearch(const QString& extension, const FileFormatBase* format) const;
    // Opens path for reading and checks that some format loads its extension
    // (leniently); false with the open error or "Bad File Format" as the
    // last error.
    bool OpenForLoading(QFile& file, const QString& path) const;
    // The facts and metadata queries: the formats in list order until one
    // answers or EndsSearch stops the search, with no error or warning
    // bookkeeping and no rewinding between them (each format seeks itself).
    // The load dialog until a chosen file loads (true) or the user cancels
    // (false, "Canceled by user"); a failed load shows its error and asks again.
    bool LoadWithDialog(QWidget* parent, const QString& path,
                        const std::function<bool(const QString&)>& load) const;
    bool AskFormats(const QString& extension, const std::function<bool(FileFormatBase*)>& ask) const;
    bool LoadDataFromOpenFile(QIODevice* device, snapshots_t& out, ProgressData* progress) const;
    bool LoadPlaneFromOpenFile(QIODevice* device, const QString& extension, PixelPlane& out,
                               MetaDataPtr& metadata, QImage* thumbnail, ProgressData* progress) const;
    // The options of the format chosen strictly for the extension, filled
    // with the plane and metadata or the current snapshot; no target yet.
    OptionsPtr MakeSaveOptions(const QString& extension, bool native, const PixelPlane& plane,
                               const MetaDataPtr& metadata, const snapshots_t* snapshots) const;
    OptionsPtr RunSaveDialog(QWidget* parent, const QString& path, const snapshots_t* snapshots,
                             const PixelPlane& plane, const MetaDataPtr& metadata) const;
    bool ConvertAndSave(const FileFormatBase* format, const OptionsPtr& options,
                        ProgressData* progress) const;
    bool SaveToTemporaryFile(const OptionsPtr& options, ProgressData* progress) const;
    void ShowError() const;

    bool m_silent = false;
    eDemosaicMode m_demosaicMode = DefaultDemosaicMode;
    mutable std::vector<FileFormatBase*> m_formats;
    mutable std::vector<CodecInfo> m_codecs;
    mutable QString m_lastSavedFile;
    mutable QString m_lastError;
    mutable QString m_lastSystemError;
    mutable QString m_lastWarning;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
