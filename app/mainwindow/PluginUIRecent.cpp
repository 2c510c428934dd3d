// The main window's list of recently opened files, its menu, and whether a
// drag over the window would be accepted.
#include "app/mainwindow/PluginUI.h"

#include "app/mainwindow/MainWindowSupport.h"
#include "formats/manager/FileFormatManager.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QUrl>

namespace {

// The stored list runs from oldest to newest; adding appends at the end and the menu reads it
// backwards.
const QString kRecentFiles = QStringLiteral("recentFiles");
const QString kRecentCount = QStringLiteral("recentCount");
// The list is trimmed only beyond its most, and then to fewer, so that it
// is not rewritten at every file opened.
constexpr int kMostRecentFiles = 30;
constexpr int kTrimmedRecentFiles = 25;

} // namespace

// Serves both drag handlers, as Qt's enter and move events derive from QDropEvent. The action is
// set to copy explicitly because the source may propose a move.
bool PluginUI::acceptAsCopy(QDropEvent* e)
{
    // Opening only reads the file: a move would let the source delete it.
    if (!(e->possibleActions() & Qt::CopyAction)) {
        e->ignore();
        return false;
    }
    e->setDropAction(Qt::CopyAction);
    e->accept();
    return true;
}

QMenu* PluginUI::recentFilesMenu()
{
    QSettings& settings = MainWindowSupport::settings();
    const int count = settings.value(kRecentCount, 10).toInt();
    // The menu is reused until the list changes, which clears m_recentBuilt, or the count setting
    // differs from the one it was built with.
    if (m_recentMenu && m_recentBuilt && m_recentBuiltCount == count) return m_recentMenu;

    m_recentBuiltCount = count;
    m_recentBuilt = true;
    if (m_recentMenu)
        m_recentMenu->clear();
    else
        m_recentMenu = new QMenu(this);

    const QStringList files = settings.value(kRecentFiles).toStringList();
    int shown = 0;
    // Newest first: with 12 files and a count of 10, indices 11 down to 2 are shown. A count of
    // zero or less shows none.
    for (int k = files.size() - 1; k >= 0 && shown < count; --k, ++shown) {
        QAction* action = m_recentMenu->addAction(files[k]);
        // The path is kept as data too, because in the action's text an ampersand marks a shortcut
        // letter.
        action->setData(files[k]);
        connect(action, &QAction::triggered, this, &PluginUI::OnOpenRecentTriggered);
    }
    m_recentMenu->setEnabled(!files.isEmpty());
    return m_recentMenu;
}

void PluginUI::addRecentFile(const QString& path)
{
    QSettings& settings = MainWindowSupport::settings();
    QStringList files = settings.value(kRecentFiles).toStringList();
    // Going backwards keeps the indices still to be visited valid after removeAt. Entries whose
    // file is gone are dropped along with the path itself, so adding a to a, b, c gives b, c, a.
    for (int k = files.size() - 1; k >= 0; --k) {
        const QFileInfo info(files[k]);
        if (files[k] == path || !info.exists() || !info.isFile()) files.removeAt(k);
    }
    files.append(path);
    // mid() keeps the tail, the newest entries: 31 files become the last 25.
    if (files.size() > kMostRecentFiles) files = files.mid(files.size() - kTrimmedRecentFiles);
    settings.setValue(kRecentFiles, files);
    m_recentBuilt = false;
}

void PluginUI::removeRecentFile(const QString& path)
{
    QSettings& settings = MainWindowSupport::settings();
    QStringList files = settings.value(kRecentFiles).toStringList();
    // If nothing was removed, the settings and the built menu are left alone.
    if (files.removeAll(path) == 0) return;
    settings.setValue(kRecentFiles, files);
    m_recentBuilt = false;
}

void PluginUI::contextMenuEvent(QContextMenuEvent* e)
{
    // The event goes to the whole window, so the position is mapped into the panel to find whether
    // the button lies under it.
    QWidget* child = serviceTopPanel->childAt(serviceTopPanel->mapFromGlobal(e->globalPos()));
    if (child != btnFileLoad || !btnFileLoad->isEnabled()) return;
    QMenu* menu = recentFilesMenu();
    if (menu->actions().isEmpty()) return;
    menu->popup(e->globalPos());
    e->accept();
}

// Accepts exactly one local file, judged by its last suffix alone; the file is not opened.
bool PluginUI::shouldAcceptDrop(const QMimeData* data) const
{
    if (!data) return false;
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || urls.first().scheme() != QLatin1String("file")) return false;
    const QString suffix = QFileInfo(urls.first().toLocalFile()).suffix();
    return !suffix.isEmpty() && m_formatManager->IsSupportedExtension(
                                    suffix, Qorva::Document::FileFormat::FileFormatManager::LoadAction);
}

// Any URLs are let in here, since Qt sends move events only after an accepted enter. The stricter
// test follows in dragMoveEvent.
void PluginUI::dragEnterEvent(QDragEnterEvent* e)
{
    if (!e->mimeData()->hasUrls()) {
        e->ignore();
        return;
    }
    acceptAsCopy(e);
}

void PluginUI::dragMoveEvent(QDragMoveEvent* e)
{
    if (!e->mimeData()->hasUrls() || !shouldAcceptDrop(e->mimeData())) {
        e->ignore();
        return;
    }
    acceptAsCopy(e);
}

void PluginUI::dragLeaveEvent(QDragLeaveEvent* e)
{
    e->accept();
}
