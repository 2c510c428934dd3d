#include "app/startup/LarkfenStartup.h"

#include "app/core/QorvaApplication.h"
#include "app/mainwindow/PluginUI.h"
#include "app/startup/CrashReporter.h"
#include "document/effects/LayerEffects.h"
#include "document/widgets/DocumentPanels.h"
#include "filedialog/dialog/FileDialogFronts.h"
#include "gui/kit/FocusReturn.h"
#include "style/core/StyleManager.h"

#include <QTimer>

namespace Qorva {

int runLarkfen(int& argc, char** argv, const std::function<void(PluginUI&)>& onShown)
{
    CrashReporter reporter(nullptr);
    QorvaApplication app(argc, argv);
    Style::StyleManager::applyStyle(Style::StyleManager::createStyle(QStringLiteral("QorvaStyle")));
    // Every closed dialog gives the keys back to its window, with a window
    // manager or without.
    GUI::installFocusReturn();
    // The application's own open and save dialogs, or the platform's by the
    // "SystemFileDialog" preference.
    Document::FileFormat::InstallFileDialogs();
    // The add-effect command and the document readers make effects by class name.
    Document::RegisterLayerEffects();
    // The artistic layers' and the layer combiners' property panels.
    Document::RegisterDocumentPanels();
    int code = 0;
    {
        PluginUI window(nullptr);
        window.show();
        QObject::connect(&app, &QApplication::lastWindowClosed, &app, &QorvaApplication::quit);
        app.postEventsOpenFileFromParams(&window);
        if (onShown) QTimer::singleShot(0, &window, [&window, &onShown] { onShown(window); });
        code = app.exec();
    }
    return code;
}

} // namespace Qorva
