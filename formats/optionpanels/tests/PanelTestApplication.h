// Stands in for the application object, which lives above the format code:
// a widget application whose class name the options recognise and whose
// settings file they use, made once per test process in a private settings
// folder, with the panels registered.
#pragma once

#include "formats/optionpanels/RegisterSaveOptionsPanels.h"
#include "pixels/identity/AppVars.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>

class QorvaApplication : public QApplication
{
    Q_OBJECT

public:
    QorvaApplication(int& argc, char** argv) : QApplication(argc, argv) {}

    // Opened as the real application opens its own.
    QSettings settings{QSettings::UserScope, Qorva::AppVars::companyName(),
                       Qorva::AppVars::applicationName()};
};

namespace PanelTest {

// Kept for the whole process: the toolkit takes the first settings folder
// it sees, and one widget application serves every test.
inline QorvaApplication& app()
{
    static QTemporaryDir home;
    static int argc = 1;
    static char name[] = "formats_optionpanels_tests";
    static char* argv[] = {name, nullptr};
    static QorvaApplication* instance = [] {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
        auto* made = new QorvaApplication(argc, argv);
        Qorva::Document::FileFormat::RegisterSaveOptionsPanels();
        return made;
    }();
    return *instance;
}

// "warning" when the box shows ":/png/Warning.png", "none" without an icon,
// "other" for anything else.
inline const char* iconOf(const QCheckBox* box)
{
    if (box->icon().isNull()) return "none";
    const QImage expected = QIcon(QStringLiteral(":/png/Warning.png")).pixmap(12, 12).toImage();
    const QImage shown = box->icon().pixmap(12, 12).toImage();
    return !expected.isNull() && expected.size() == QSize(12, 12) && shown == expected ? "warning" : "other";
}

} // namespace PanelTest
