/*
 * Ties each save-options class to the panel that edits it. The public function readies the format
 * resources, then hands SaveOptionsPanels one factory for each of seven options types, keyed by
 * the type's typeid. No panel is built at that point: a factory runs later, with the options it is
 * given, and decides at that moment whether a widget can be made.
 */
#include "formats/optionpanels/RegisterSaveOptionsPanels.h"

#include "formats/optionpanels/SaveOptionsBMP.h"
#include "formats/optionpanels/SaveOptionsHDR.h"
#include "formats/optionpanels/SaveOptionsJpeg.h"
#include "formats/optionpanels/SaveOptionsPNG.h"
#include "formats/optionpanels/SaveOptionsPSD.h"
#include "formats/optionpanels/SaveOptionsQorva.h"
#include "formats/optionpanels/SaveOptionsTiff.h"
#include "formats/options/FileSaveOptionsBMP.h"
#include "formats/options/FileSaveOptionsHDR.h"
#include "formats/options/FileSaveOptionsJpeg.h"
#include "formats/options/FileSaveOptionsPNG.h"
#include "formats/options/FileSaveOptionsPSD.h"
#include "formats/options/FileSaveOptionsQorva.h"
#include "formats/options/FileSaveOptionsTiff.h"
#include "formats/options/FormatResources.h"
#include "formats/options/SaveOptionsPanels.h"

#include <QApplication>
#include <QThread>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

// Widgets exist only in a widget application and on its thread; options made
// anywhere else (the batch, a command-line tool) simply get no panel.
bool widgetsPossible()
{
    const QCoreApplication* app = QCoreApplication::instance();
    // With no application object yet, instance() gives null and qobject_cast passes the null on,
    // so && stops before app->thread() is reached. A plain QCoreApplication fails the cast as
    // well.
    return qobject_cast<const QApplication*>(app) && QThread::currentThread() == app->thread();
}

template <class Panel, class Options> void registerPanel()
{
    // The static_cast relies on the key: the factory must be called only with options whose real
    // type is Options, the type it is registered under.
    SaveOptionsPanels::Register(typeid(Options), [](FileSaveOptionsBase* options) -> QObject* {
        if (!widgetsPossible()) return nullptr;
        return new Panel(static_cast<Options*>(options));
    });
}

} // namespace

void RegisterSaveOptionsPanels()
{
    InitFormatResources();
    registerPanel<SaveOptionsQorva, FileSaveOptionsQorva>();
    registerPanel<SaveOptionsBMP, FileSaveOptionsBMP>();
    registerPanel<SaveOptionsHDR, FileSaveOptionsHDR>();
    registerPanel<SaveOptionsJpeg, FileSaveOptionsJpeg>();
    registerPanel<SaveOptionsPNG, FileSaveOptionsPNG>();
    registerPanel<SaveOptionsPSD, FileSaveOptionsPSD>();
    registerPanel<SaveOptionsTiff, FileSaveOptionsTiff>();
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
