// Where the format registry enters the file dialog: one short-lived front per
// open or save request builds the name filters from the registered formats,
// runs the process's own dialog (or the platform's, by a preference) and
// hands back absolute file names or complete save options.
#pragma once

#include "formats/core/FileFormatBase.h"
#include "formats/manager/FileDialogs.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

class QWidget;

namespace Qorva {
namespace Document {
class snapshots_t;

namespace FileFormat {

class FileFormatManager;
class QorvaFileDialog;

// The one own dialog of the process, made with that parent on first use and
// kept to the end of the program.
QorvaFileDialog* GetFileDialog(QWidget* parent);
// Destroys the own dialog (writing its state); for tests and the program's end.
void DestroyFileDialog();

class LoadFileDialog : public QObject
{
    Q_OBJECT

public:
    LoadFileDialog(QWidget* parent, const FileFormatManager* manager, const QString& path, bool singleFile);
    bool exec();
    const QStringList& result() const { return m_result; }
    // What the own dialog is given (for tests).
    const QStringList& nameFilters() const { return m_nameFilters; }
    const QString& startDirectory() const { return m_startDirectory; }
    const QString& fileToSelect() const { return m_fileToSelect; }
    const QString& filterString() const { return m_filterString; }

private slots:
    void OnFinished(int);

private:
    QStringList m_result;
    QorvaFileDialog* m_dialog = nullptr;
    bool m_systemDialog = false;
    QWidget* m_parent;
    const FileFormatManager* m_manager;
    QString m_startDirectory;
    bool m_singleFile;
    QString m_fileToSelect;
    QString m_filterString;
    QStringList m_nameFilters;
};

class SaveFileDialog : public QObject
{
    Q_OBJECT

public:
    using PixelPlane = DataStorage::PixelPlane;
    using MetaDataPtr = FileFormatBase::MetaDataPtr;
    using OptionsPtr = FileFormatBase::OptionsPtr;

    SaveFileDialog(QWidget* parent, const FileFormatManager* manager, const FileFormatBase* format,
                   const QString& directory, const QString& name, const PixelPlane& plane,
                   const MetaDataPtr& metadata);
    SaveFileDialog(QWidget* parent, const FileFormatManager* manager, const FileFormatBase* format,
                   const QString& directory, const QString& name, const snapshots_t& snapshots,
                   const PixelPlane& plane);
    ~SaveFileDialog() override;

    bool exec();
    void Init(const QString& directory, const QString& name, unsigned int maxSide);
    void ShowOptionsPanel();
    void HideOptionPanel();
    void OnCodecChanged();

    const OptionsPtr& options() const { return m_options; }
    const FileFormatBase* currentFormat() const { return m_format; }
    const QString& filterString() const { return m_filterString; }
    bool panelShown() const { return m_panelShown; }

private slots:
    void OnFilterSelected(QString filter);
    void OnFinished(int);
    void OnButtonOptionsToggled(bool);

private:
    void collectFeatures(const FileFormatBase* format, BaseCapsFlags& features,
                         LostFeaturesFlags& lost) const;
    OptionsPtr createOptions(const FileFormatBase* format) const;
    QWidget* panel() const;

    OptionsPtr m_options;
    QorvaFileDialog* m_dialog = nullptr;
    bool m_systemDialog = false;
    QWidget* m_parent;
    const FileFormatManager* m_manager;
    const FileFormatBase* m_format;
    const snapshots_t* m_snapshots = nullptr;
    const PixelPlane* m_plane;
    MetaDataPtr m_metadata;
    bool m_panelShown = false;
    // The dialog's height before its options unfolded.
    int m_foldedHeight = 0;
    QString m_startPath;
    QString m_filterString;
};

// The registry's seam served by the fronts.
class QorvaFileDialogs : public FileDialogs
{
public:
    bool ExecLoadDialog(QWidget* parent, const FileFormatManager& manager, const QString& path, bool multiple,
                        QStringList& selected) override;
    bool ExecSaveDialog(const SaveDialogRequest& request, FileFormatBase::OptionsPtr& options) override;
};

// Installs the fronts as the registry's dialogs for the rest of the program,
// and the formats' option panels that the save front shows.
void InstallFileDialogs();

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
