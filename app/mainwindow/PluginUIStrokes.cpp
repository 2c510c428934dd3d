// The strokes file commands of the main window: the filter's stroke map
// exported to a strokes file and imported from one, stretched to the open
// document when it was made for another size.
#include "app/mainwindow/PluginUI.h"

#include "app/batch/BatchRetouchThread.h"
#include "app/mainwindow/MainWindowSupport.h"
#include "app/mainwindow/StrokesFile.h"
#include "document/model/DocumentData.h"
#include "gui/kit/DetailColumns.h"
#include "retouch/filterui/LarkfenUI.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QSettings>

using namespace Qorva;

namespace {

// Each command refuses a second start while its dialog or message box is
// open; the flag is cleared on every way out.
bool s_exporting = false;
bool s_importing = false;

class CommandFlag
{
public:
    explicit CommandFlag(bool& flag) : m_flag(flag), m_taken(!flag) { m_flag = true; }
    ~CommandFlag()
    {
        if (m_taken) m_flag = false;
    }
    bool taken() const { return m_taken; }

private:
    bool& m_flag;
    const bool m_taken;
};

const QString kStrokeFilePath = QStringLiteral("strokeFilePath");
const QString kBoxTitle = QStringLiteral("Larkfen");

} // namespace

void PluginUI::my_btnStrokeSave_clicked()
{
    const CommandFlag flag(s_exporting);
    if (!flag.taken() || !m_workspace.CurrentDocument().get()) return;
    checkAndWaitTransaction(false);

    QString path =
        GUI::toolkitSaveFileName(this, QCoreApplication::translate("Larkfen", "Export Strokes"),
                                 StrokesFile::proposedPath(m_workspace.Title()), StrokesFile::dialogFilter());
    if (path.isEmpty()) return;
    path = StrokesFile::withSuffix(path);
    MainWindowSupport::settings().setValue(kStrokeFilePath, path);
    if (!StrokesFile::write(path, filter()->strokeMap))
        QMessageBox::critical(this, kBoxTitle, QStringLiteral("Write error of file:\n %1").arg(path),
                              QMessageBox::Ok);
}

void PluginUI::my_btnStrokeLoad_clicked()
{
    const CommandFlag flag(s_importing);
    if (!flag.taken() || !m_workspace.CurrentDocument().get()) return;
    checkAndWaitTransaction(false);

    const QString path =
        GUI::toolkitOpenFileName(this, QCoreApplication::translate("Larkfen", "Import Strokes"),
                                 StrokesFile::proposedPath(m_workspace.Title()), StrokesFile::dialogFilter());
    if (path.isEmpty()) return;
    MainWindowSupport::settings().setValue(kStrokeFilePath, path);

    DataStorage::DataChannel map;
    const Document::WorkSpace::DocumentPtr& document = m_workspace.CurrentDocument();
    if (!document.get() || !BatchRetouchThread::readMask(path, map, document->size())) {
        QMessageBox::critical(this, kBoxTitle, QStringLiteral("Read error of file:\n %1").arg(path),
                              QMessageBox::Ok);
        return;
    }
    filter()->setStrokeMap(BatchRetouchThread::strokeMapFor(map, document->size()));
    if (!btnShowStroke->isChecked()) showStroke(true);
}
