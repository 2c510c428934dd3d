/*
 * Runs the open and save dialogs for the file formats, over one shared dialog or, when the
 * organisation-wide switch is set, over the toolkit's own boxes. A front object is built per
 * request: its constructor works out start folder and name filters, exec() runs the dialog and
 * checks the answer, and the caller then takes the result or the options. The shared dialog
 * outlives the fronts, so whatever a front puts into it, above all the options panel, must be out
 * again before the front goes. When saving, format, options and panel change together.
 */
#include "filedialog/dialog/FileDialogFronts.h"

#include "color/planes/PixelPlane.h"
#include "document/model/DocumentData.h"
#include "filedialog/dialog/DialogSettings.h"
#include "filedialog/dialog/QorvaFileDialog.h"
#include "filedialog/dialog/QorvaFileDialogForm.h"
#include "formats/core/FileSaveOptionsBase.h"
#include "formats/manager/FileFormatManager.h"
#include "formats/optionpanels/RegisterSaveOptionsPanels.h"
#include "gui/kit/CommonHelpers.h"
#include "gui/kit/DetailColumns.h"
#include "pixels/identity/Locations.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

// Guarded: the dialog's parent (the main window) may delete it before the
// program ends, and a later request must then make a new one, not use a
// dangling pointer.
QPointer<QorvaFileDialog> g_dialog;

// The context must stay the same as in the QT_TRANSLATE_NOOP calls around the texts, or their
// translations are not found.
QString ffText(const char* text)
{
    return QCoreApplication::translate("FileFormat", text);
}

// A plane of 300 by 20000 gives 20000; this one number is compared with the formats' size limits.
unsigned largerSide(const DataStorage::PixelPlane& plane)
{
    return static_cast<unsigned>(std::max(plane.width(), plane.height()));
}

} // namespace

QorvaFileDialog* GetFileDialog(QWidget* parent)
{
    // The parent matters only to the call that creates the dialog; later callers get the existing
    // one whatever parent they pass.
    if (!g_dialog) {
        g_dialog = new QorvaFileDialog(parent, QString(), QString());
        if (parent) {
            // Not left a child of the parent: its workers are stopped in its
            // destructor, which runs the event loop, and that loop must not
            // deliver events to a parent half way through its own destructor.
            // It goes as soon as the parent has gone.
            g_dialog->setParent(nullptr, g_dialog->windowFlags());
            // There is no receiver object, so the lambda runs directly inside the parent's
            // destroyed signal and stays connected for as long as the parent lives.
            QObject::connect(parent, &QObject::destroyed, [] { DestroyFileDialog(); });
        }
    }
    return g_dialog;
}

void DestroyFileDialog()
{
    // Deleting null does nothing and the QPointer clears itself, so a second call has no effect
    // and the next GetFileDialog builds a new dialog.
    delete g_dialog.data();
}

// ---- opening ----

LoadFileDialog::LoadFileDialog(QWidget* parent, const FileFormatManager* manager, const QString& path,
                               bool singleFile)
    : m_parent(parent), m_manager(manager), m_singleFile(singleFile)
{
    // Read once per front, so that a setting changed while the front exists cannot make exec()
    // take another path than the one prepared here.
    m_systemDialog = DialogSettings::systemFileDialog();
    if (!m_systemDialog) {
        m_dialog = GetFileDialog(parent);
        GUI::fixWindowIcon(m_dialog);
    }

    if (path.isEmpty()) {
        m_startDirectory = Locations::userDocumentsFolder();
    } else {
        const QFileInfo info(path);
        m_startDirectory = info.absolutePath();
        // The folder may be gone since the path was remembered; the documents folder then stands
        // in and no file is preselected.
        if (!QFileInfo(m_startDirectory).isDir()) {
            m_startDirectory = Locations::userDocumentsFolder();
        } else if (!info.absoluteFilePath().isEmpty()) {
            // For /a/b.png the toolkit's box gets the whole path as its start, while the shared
            // dialog gets /a as its directory and b.png as the file to select.
            if (m_systemDialog)
                m_startDirectory = info.absoluteFilePath();
            else
                m_fileToSelect = info.fileName();
        }
    }

    QStringList perFormat;
    QString patterns;
    int formats = 0;
    // Each format gives its whole text as an entry of its own, and the part between the
    // parentheses to the combined entry.
    for (const FileFormatBase* format : manager->Formats()) {
        ++formats;
        const QString text = QString::fromUtf8(format->SupportedExtensions());
        const int open = text.indexOf(QLatin1Char('('));
        // A text without patterns cannot serve as a filter, yet the format has already been
        // counted towards the two that bring the combined entry.
        if (open < 0) continue;
        perFormat.append(text);
        const int close = text.indexOf(QLatin1Char(')'), open);
        // In "PNG (*.png)" the parentheses stand at 4 and 10, so 5 characters from position 5 are
        // taken: *.png. Without a closing parenthesis the length of -1 takes the rest of the text.
        const QString inside = text.mid(open + 1, close < 0 ? -1 : close - open - 1);
        if (!patterns.isEmpty()) patterns += QLatin1Char(' ');
        patterns += inside;
    }
    QStringList entries;
    // With a single format this entry would only repeat that format's own. It goes first because a
    // Qt file dialog starts with the first filter of its list.
    if (formats >= 2)
        entries.append(ffText(QT_TRANSLATE_NOOP("FileFormat", "Image types")) + QStringLiteral(" (") +
                       patterns + QLatin1Char(')'));
    entries += perFormat;
    entries.append(QStringLiteral("All files (*)"));
    if (m_systemDialog) {
        m_filterString = entries.join(QStringLiteral(";;"));
    } else {
        m_nameFilters = entries;
        // Having this front as receiver ends the connection with it; the shared dialog would
        // otherwise keep calling fronts that are gone.
        connect(m_dialog, &QDialog::finished, this, &LoadFileDialog::OnFinished);
    }
}

bool LoadFileDialog::exec()
{
    if (m_dialog) {
        // The dialog may come from a save, so the warning, mode, options button and filters of
        // that use are all set anew before it is shown.
        m_dialog->OnAttention(0);
        m_dialog->setAcceptMode(QFileDialog::AcceptOpen);
        m_dialog->buttonOptions()->hide();
        m_dialog->setOptionsShown(false);
        m_dialog->setFileMode(m_singleFile ? QFileDialog::ExistingFile : QFileDialog::ExistingFiles);
        m_dialog->setDirectory(m_startDirectory);
        m_dialog->setNameFilters(m_nameFilters);
        // The name is bare, without its folder, so the directory has to be set before this call.
        m_dialog->selectFile(m_fileToSelect);
        if (m_dialog->exec() != QDialog::Accepted) return false;
        m_result = m_dialog->selectedFiles();
        // An accepted dialog without a file name counts as cancelled, and the list is emptied so
        // that result() holds no blank entry.
        if (m_singleFile && (m_result.isEmpty() || m_result.first().isEmpty())) {
            m_result.clear();
            return false;
        }
        if (m_result.isEmpty()) return false;
    } else if (m_singleFile) {
        const QString chosen =
            GUI::toolkitOpenFileName(m_parent, ffText(QT_TRANSLATE_NOOP("FileFormat", "Select file to open")),
                                     m_startDirectory, m_filterString);
        m_result.clear();
        if (chosen.isEmpty()) return false;
        m_result.append(chosen);
    } else {
        m_result = GUI::toolkitOpenFileNames(
            m_parent, ffText(QT_TRANSLATE_NOOP("FileFormat", "Select one or more files to open")),
            m_startDirectory, m_filterString);
        if (m_result.isEmpty()) return false;
    }
    // Both kinds of dialog end here, so the caller gets absolute paths from either; a relative one
    // is resolved against the current directory.
    for (QString& file : m_result)
        file = QFileInfo(file).absoluteFilePath();
    return true;
}

void LoadFileDialog::OnFinished(int)
{
    // The signal comes for accepted and rejected alike, so the thumbnail jobs are disabled after
    // both.
    m_dialog->thumbnailProvider().SetEnableJobContext(false);
}

// ---- saving ----

SaveFileDialog::SaveFileDialog(QWidget* parent, const FileFormatManager* manager,
                               const FileFormatBase* format, const QString& directory, const QString& name,
                               const PixelPlane& plane, const MetaDataPtr& metadata)
    : m_parent(parent), m_manager(manager), m_format(format), m_plane(&plane), m_metadata(metadata)
{
    // The plane is kept by address and read again in exec(), so the caller must keep it alive as
    // long as this front.
    m_systemDialog = DialogSettings::systemFileDialog();
    if (!m_systemDialog) m_dialog = GetFileDialog(parent);
    Init(directory, name, largerSide(plane));
}

SaveFileDialog::SaveFileDialog(QWidget* parent, const FileFormatManager* manager,
                               const FileFormatBase* format, const QString& directory, const QString& name,
                               const snapshots_t& snapshots, const PixelPlane& plane)
    : m_parent(parent), m_manager(manager), m_format(format), m_snapshots(&snapshots), m_plane(&plane)
{
    // A set m_snapshots selects the snapshot overloads throughout, and m_metadata is then not
    // read. The snapshots are kept by address like the plane and must outlive the front.
    m_systemDialog = DialogSettings::systemFileDialog();
    if (!m_systemDialog) m_dialog = GetFileDialog(parent);
    Init(directory, name, largerSide(plane));
}

// The body runs before the members are destroyed, so m_options is still there for panel() to find
// the widget.
SaveFileDialog::~SaveFileDialog()
{
    // A panel still in the dialog's layout goes back to the options, which own it.
    HideOptionPanel();
}

void SaveFileDialog::Init(const QString& directory, const QString& name, unsigned int maxSide)
{
    const bool confirm = DialogSettings::applicationBool("FileFormat/enableRewriteDialog", true);
    QStringList filters;
    for (const FileFormatBase* format : m_manager->Formats()) {
        if (!format->BaseCaps().testFlag(CapSave)) continue;
        // A format whose limit equals the longer side is still offered. With a plane 20000 wide,
        // one limited to 16384 is left out.
        if (static_cast<uint32_t>(format->MaxImageDimension()) < maxSide) continue;
        filters.append(QString::fromUtf8(format->SupportedExtensions()));
    }
    m_filterString = filters.join(QStringLiteral(";;"));

    QString proposed = name;
    if (!proposed.isEmpty()) {
        // Only the last suffix is replaced: holiday.raw.tif proposed for a format with the
        // extension jpg becomes holiday.raw.jpg. Without a format the suffix is just dropped.
        proposed = QFileInfo(name).completeBaseName();
        if (m_format) proposed += QLatin1Char('.') + QString::fromUtf8(m_format->Extension());
        m_startPath = QFileInfo(QDir(directory), proposed).absoluteFilePath();
    }
    // The toolkit's box needs only m_filterString and m_startPath, which exec() hands over; its
    // options are made there as well.
    if (!m_dialog) return;

    GUI::fixWindowIcon(m_dialog);
    m_dialog->setAcceptMode(QFileDialog::AcceptSave);
    m_dialog->setFileMode(QFileDialog::AnyFile);
    m_dialog->buttonOptions()->show();
    m_dialog->setOptionsShown(false);
    m_dialog->setConfirmOverwrite(confirm);
    m_dialog->setNameFilters(filters);
    m_dialog->setDirectory(directory);
    // The shared dialog may still show the name of an earlier request, so no proposal means
    // clearing the field, not leaving it.
    if (proposed.isEmpty())
        m_dialog->lineEdit()->clear();
    else
        m_dialog->selectFile(proposed);
    if (m_format) m_dialog->selectNameFilter(QString::fromUtf8(m_format->SupportedExtensions()));
    // The signals are connected only below, so the first format's options, suffix and warnings are
    // set up by a direct call.
    OnCodecChanged();
    // Queued, so that the panel is swapped and the dialog resized from the event loop, once the
    // dialog's code that emitted the signal has returned.
    connect(m_dialog, &QorvaFileDialog::filterSelected, this, &SaveFileDialog::OnFilterSelected,
            Qt::QueuedConnection);
    // Not queued, unlike its neighbours: the panel has to be out by the time the dialog's exec()
    // returns.
    connect(m_dialog, &QDialog::finished, this, &SaveFileDialog::OnFinished);
    connect(m_dialog->buttonOptions(), &QToolButton::clicked, this, &SaveFileDialog::OnButtonOptionsToggled,
            Qt::QueuedConnection);
}

void SaveFileDialog::collectFeatures(const FileFormatBase* format, BaseCapsFlags& features,
                                     LostFeaturesFlags& lost) const
{
    if (m_snapshots)
        format->CollectFeatures(*m_snapshots, *m_plane, features, lost);
    else
        format->CollectFeatures(*m_plane, m_plane->profile(), m_metadata, features, lost);
}

// The options are made for one format and for this plane's size, channel type and features, which
// is why a change of format needs new ones. The result may be null, and both callers check for
// that.
FileFormatBase::OptionsPtr SaveFileDialog::createOptions(const FileFormatBase* format) const
{
    BaseCapsFlags features;
    LostFeaturesFlags lost;
    collectFeatures(format, features, lost);
    const DataStorage::ColorSpace space = m_plane->channelSet(DataStorage::ChannelFilter(3)).colorSpace();
    const auto type = static_cast<DataStorage::ChannelType>(m_plane->colorChannelType());
    return format->CreateSaveOptions(space, type, m_plane->size(), features, lost);
}

QWidget* SaveFileDialog::panel() const
{
    // Null stands for no options, options without a panel, and a panel that is not a widget; the
    // callers treat the three alike.
    return m_options ? qobject_cast<QWidget*>(m_options->Panel()) : nullptr;
}

void SaveFileDialog::OnCodecChanged()
{
    if (!m_dialog) return;
    // The old format's panel leaves the dialog before its options, which
    // delete it, go; the user who had the options open sees the new ones.
    const bool reopen = m_panelShown;
    HideOptionPanel();
    // Qt adds this suffix to a name typed without one, and exec() finds the format by the suffix.
    // With jpg set, a typed "holiday" comes back as holiday.jpg and so stays with the chosen
    // format.
    m_dialog->setDefaultSuffix(m_format ? QString::fromUtf8(m_format->Extension()) : QString());
    m_options = m_format ? createOptions(m_format) : OptionsPtr();
    // Without options there is nothing to warn about, and the zero takes away the warning left by
    // the previous format.
    if (!m_options) {
        m_dialog->OnAttention(0);
        return;
    }
    m_options->OptionsToLostFeatures();
    m_dialog->SetUnwrittenTags(m_snapshots ? m_format->UnwrittenTagNames(*m_snapshots)
                                           : m_format->UnwrittenTagNames(m_metadata));
    m_dialog->SetLeftOutParts(m_snapshots ? m_format->LeftOutParts(*m_snapshots)
                                          : m_format->LeftOutParts(m_metadata));
    m_dialog->OnAttention(int(m_options->LostFeatures()));
    if (reopen) ShowOptionsPanel();
}

// The filter's full text is the key, so it must equal what Init() put into the list. A text that
// matches no format leaves the current one in place.
void SaveFileDialog::OnFilterSelected(QString filter)
{
    for (const FileFormatBase* format : m_manager->Formats()) {
        if (QString::fromUtf8(format->SupportedExtensions()) != filter) continue;
        // Choosing the current format again must not rebuild the options, or the user's settings
        // in them would be lost.
        if (format != m_format) {
            m_format = format;
            OnCodecChanged();
        }
        return;
    }
}

void SaveFileDialog::OnFinished(int)
{
    m_dialog->thumbnailProvider().SetEnableJobContext(false);
    HideOptionPanel();
}

void SaveFileDialog::OnButtonOptionsToggled(bool)
{
    // The button's own state is ignored: the panel is also opened and closed from code, and
    // m_panelShown follows both.
    if (m_panelShown)
        HideOptionPanel();
    else
        ShowOptionsPanel();
}

void SaveFileDialog::ShowOptionsPanel()
{
    if (m_panelShown || !m_dialog) return;
    // Set even when the format has no panel: the user's wish is kept, and OnCodecChanged() shows
    // the panel of the next format that has one.
    m_panelShown = true;
    m_dialog->setOptionsShown(true);
    QWidget* widget = panel();
    if (!widget) return;

    widget->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    // Measured before the panel enters the grid, since the layout may then raise the dialog's
    // minimum height and stretch it.
    const int height = m_dialog->height();
    // Folding gives it back: where the room capped the unfolded height, the
    // panel's height taken off it would leave the dialog shorter each round.
    m_foldedHeight = height;
    QGridLayout* grid = m_dialog->form()->gridLayout;
    // Adding the widget also makes it a child of the dialog, which HideOptionPanel() has to undo.
    grid->addWidget(widget, 4, 0, 1, -1, Qt::AlignLeft);
    grid->setRowStretch(4, 1);
    widget->adjustSize();
    widget->show();
    // Lets the layout settle so that the panel's height read below is the real one; user input is
    // held back so that no click toggles the panel meanwhile. A panel of 120, a dialog of 400 and
    // a spacing of 6 then ask for 526.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    // Grown about its middle, within the window it stands over and the screen.
    m_dialog->resizeInPlace(widget->height() + height + grid->verticalSpacing(), height);
    // Connected by name because the panel is known here only as a QWidget; a panel lacking the
    // signal brings a warning at run time, not a compile error.
    connect(widget, SIGNAL(Attention(int)), m_dialog, SLOT(OnAttention(int)));
    m_dialog->update();
}

void SaveFileDialog::HideOptionPanel()
{
    // OnFinished(), exec() and the destructor may all call this for the same panel; the flag lets
    // only the first call do the work.
    if (!m_panelShown) return;
    m_panelShown = false;
    if (!m_dialog) return;
    m_dialog->setOptionsShown(false);
    QWidget* widget = panel();
    if (!widget) return;
    const int height = m_dialog->height();
    QGridLayout* grid = m_dialog->form()->gridLayout;
    // Drops the Attention connection; showing the same panel again would otherwise add a second
    // one, and each signal would arrive twice.
    disconnect(widget, nullptr, m_dialog, nullptr);
    grid->removeWidget(widget);
    widget->hide();
    // removeWidget() only takes the panel out of the layout. As a child it would still be deleted
    // with the dialog, though the options own it.
    widget->setParent(nullptr);
    // The layout lets go of the panel's height now, not at its next request:
    // until then the dialog keeps the unfolded minimum and cannot shrink.
    grid->activate();
    // Folded about its middle too: it goes back where it stood folded, at
    // the height it had there.
    m_dialog->resizeInPlace(m_foldedHeight, height);
    m_dialog->update();
}

bool SaveFileDialog::exec()
{
    QString chosen;
    if (m_dialog) {
        // OnFinished() of an earlier front left the jobs disabled in the shared dialog, so they
        // are enabled again for each run.
        m_dialog->thumbnailProvider().SetEnableJobContext(true);
        const int answer = m_dialog->exec();
        // Escape in a view hides the dialog without finishing it, so the
        // panel is taken out here as well: left in the shared dialog it would
        // show in the next open or save, over options that no longer exist.
        HideOptionPanel();
        if (answer != QDialog::Accepted) {
            // The manager keeps the reason, and the options are dropped so that none are left from
            // a cancelled save.
            m_manager->SetLastError(FileFormatBase::CanceledByUserText());
            m_options = OptionsPtr();
            return false;
        }
        const QStringList files = m_dialog->selectedFiles();
        chosen = files.isEmpty() ? QString() : files.first();
    } else {
        chosen = GUI::toolkitSaveFileName(m_parent, ffText(QT_TRANSLATE_NOOP("FileFormat", "Save as")),
                                          m_startPath, m_filterString);
    }
    // Reached when the toolkit's box was dismissed, and also when the shared dialog was accepted
    // without a file.
    if (chosen.isEmpty()) {
        m_manager->SetLastError(FileFormatBase::CanceledByUserText());
        m_options = OptionsPtr();
        return false;
    }
    const QFileInfo info(chosen);
    const QString absolute = info.absoluteFilePath();
    // The longer side is passed again because a typed suffix can name a format that Init() left
    // out of the filters.
    const FileFormatBase* found = m_manager->GetCodec(info.suffix(), FileFormatManager::SaveAction,
                                                      largerSide(*m_plane), /*strict=*/false);
    if (!found) {
        m_manager->SetLastError(FileFormatBase::BadFileFormatText());
        m_options = OptionsPtr();
        return false;
    }
    // The typed suffix, not the file-type box, decides the format; options
    // the user set for that same format stay.
    if (found != m_format) {
        // Dropping the options is possible here because HideOptionPanel() has already taken their
        // panel out of the dialog. With jpg in the box and x.png typed, the jpg options go and new
        // ones for png are made below.
        m_options = OptionsPtr();
        m_format = found;
    }
    // This is also where the toolkit path gets its first options, as OnCodecChanged() returns
    // early without the shared dialog.
    if (!m_options) m_options = createOptions(m_format);
    if (!m_options) return false;

    if (m_systemDialog) {
        // The toolkit's box has no place for the panel, so it follows in a box of its own; a
        // format without a panel goes straight on.
        if (QWidget* widget = panel()) {
            // A box of the window it speaks for: over it, above it, and
            // named for the save it completes.
            QDialog optionsDialog(m_parent ? m_parent->window() : nullptr);
            optionsDialog.setWindowTitle(ffText(QT_TRANSLATE_NOOP("FileFormat", "Save as")) +
                                         QStringLiteral(" - ") + info.fileName());
            auto* grid = new QGridLayout(&optionsDialog);
            widget->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
            grid->addWidget(widget, 0, 0);
            auto* buttons =
                new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal);
            grid->addWidget(buttons, 1, 0);
            connect(buttons, &QDialogButtonBox::accepted, &optionsDialog, &QDialog::accept);
            connect(buttons, &QDialogButtonBox::rejected, &optionsDialog, &QDialog::reject);
            widget->adjustSize();
            const bool accepted = optionsDialog.exec() == QDialog::Accepted;
            // The panel belongs to the options, not to this dialog.
            grid->removeWidget(widget);
            // The grid made the box its parent, and the box, a local object, would delete the
            // panel on leaving this block.
            widget->setParent(nullptr);
            if (!accepted) return false;
        }
    }

    // Comes after the last point at which the user can change the options, so the format sees
    // their final values.
    if (m_snapshots)
        m_format->FinalizeSaveOptions(m_options, *m_snapshots, *m_plane);
    else
        m_format->FinalizeSaveOptions(m_options, *m_plane, m_plane->profile(), m_metadata);
    m_options->SetTargetPath(absolute);
    m_options->SetTargetDevice(nullptr);
    return true;
}

// ---- the registry's seam ----

bool QorvaFileDialogs::ExecLoadDialog(QWidget* parent, const FileFormatManager& manager, const QString& path,
                                      bool multiple, QStringList& selected)
{
    // The front asks for the opposite of this parameter: whether a single file is wanted.
    LoadFileDialog front(parent, &manager, path, !multiple);
    // On a cancel the caller's list stays as it was.
    if (!front.exec()) return false;
    selected = front.result();
    return true;
}

bool QorvaFileDialogs::ExecSaveDialog(const SaveDialogRequest& request, FileFormatBase::OptionsPtr& options)
{
    std::unique_ptr<SaveFileDialog> front;
    // The plane is dereferenced in both branches and must be set; only the snapshots may be null.
    if (request.snapshots)
        front = std::make_unique<SaveFileDialog>(request.parent, request.manager, request.proposed,
                                                 request.folder, request.fileName, *request.snapshots,
                                                 *request.plane);
    else
        front = std::make_unique<SaveFileDialog>(request.parent, request.manager, request.proposed,
                                                 request.folder, request.fileName, *request.plane,
                                                 request.metadata);
    if (!front->exec()) return false;
    options = front->options();
    return true;
}

void InstallFileDialogs()
{
    // Static because its address is handed over and has to stay valid after this function returns;
    // a repeated call installs the same object.
    static QorvaFileDialogs dialogs;
    FileDialogs::Install(&dialogs);
    // The save front shows the chosen format's panel; the options make one
    // only once the panels are registered.
    RegisterSaveOptionsPanels();
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
