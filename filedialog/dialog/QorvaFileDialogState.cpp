// The file dialog's state kept across runs (folder, history, places, layout,
// view, geometry and thumbnail size) and its extended log.
#include "filedialog/dialog/QorvaFileDialog.h"

#include "filedialog/dialog/FileDialogViews.h"
#include "filedialog/dialog/QorvaFileDialogForm.h"
#include "filedialog/model/MountWatcher.h"
#include "filedialog/places/HeaderWidget.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QSplitter>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

// Packs the dialog's layout, places, history and view into one byte array, reads it back, and
// writes the optional log. Both directions share one field order and stream version, and the two
// numbers here lead the data so that restoreState() can refuse a block of another kind or layout.
const qint32 StateMagic = 190;
const qint32 StateVersion = 3;

} // namespace

QByteArray QorvaFileDialog::saveState() const
{
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    // Fixes the encoding whatever Qt runs the program; restoreState() must set the same version.
    stream.setVersion(QDataStream::Qt_4_8);
    stream << StateMagic << StateVersion;
    stream << m_form->splitter->saveState();
    QList<QUrl> places;
    for (const QUrl& url : sidebarUrls()) {
        // Mounted volumes are left out because restoreState() puts the current ones in front of
        // the stored places; saving them would list them twice.
        if (!url.isValid() || IsVolumeUrl(url, m_mountWatcher->source())) continue;
        places.append(url);
    }
    // A change to these fields or their order must be matched in restoreState() and needs a new
    // StateVersion, or older data would be misread.
    stream << places << history() << lastVisitedDirectory() << m_form->treeView->header()->saveState()
           << qint32(viewMode()) << saveGeometry() << qint32(m_form->m_Header->GetValue());
    return data;
}

bool QorvaFileDialog::restoreState(const QByteArray& state)
{
    if (state.isEmpty()) return false;
    QDataStream stream(state);
    stream.setVersion(QDataStream::Qt_4_8);
    qint32 magic = 0;
    qint32 version = 0;
    stream >> magic >> version;
    if (magic != StateMagic || version != StateVersion) return false;

    QByteArray splitterState;
    QList<QUrl> places;
    QStringList historyEntries;
    QString lastFolder;
    QByteArray headerState;
    qint32 mode = 0;
    QByteArray geometry;
    qint32 thumbnailSize = 0;
    stream >> splitterState >> places >> historyEntries >> lastFolder >> headerState >> mode >> geometry >>
        thumbnailSize;
    // Everything is read into locals first, so truncated data returns here with the dialog
    // unchanged. Later failures leave it partly restored.
    if (stream.status() != QDataStream::Ok) return false;

    restoreGeometry(geometry);
    QSplitter* splitter = m_form->splitter;
    if (!splitter->restoreState(splitterState)) return false;
    QList<int> sizes = splitter->sizes();
    // Two panes of width 0 would show nothing, so the panes get their preferred widths.
    if (sizes.size() >= 2 && sizes.at(0) == 0 && sizes.at(1) == 0) {
        for (int i = 0; i < sizes.size(); ++i)
            sizes[i] = splitter->widget(i)->sizeHint().width();
        splitter->setSizes(sizes);
    }
    setSidebarUrls(VolumeUrls(m_mountWatcher->source()) + places);
    // Drops entries from the front: of seven, the last five stay.
    while (historyEntries.size() > 5)
        historyEntries.removeFirst();
    setHistory(historyEntries);
    // A last visited folder the dialog already knows wins over the stored one.
    setDirectory(lastVisitedDirectory().isEmpty() ? lastFolder : lastVisitedDirectory());
    if (!m_form->treeView->header()->restoreState(headerState)) return false;
    m_form->m_Header->SetRange(96, 256);
    m_form->m_Header->SetValue(thumbnailSize);
    setViewMode(ViewMode(mode));
    return true;
}

void QorvaFileDialog::SaveExtendedLog(const QString& text) const
{
    if (!m_extendedLog) return;
    QFile file(QDir::homePath() + QStringLiteral("/FILEDIALOG.log"));
    // Append mode keeps earlier entries; if the file cannot be opened, the text is dropped
    // silently.
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Text)) return;
    file.write(text.toUtf8());
    file.write("\n");
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
