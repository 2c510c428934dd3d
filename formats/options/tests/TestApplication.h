// Stands in for the application object, which lives above the format code:
// the options recognise it by its class name and keep their values in the
// file of its settings. Every test process gets a private settings folder.
#pragma once

#include "pixels/identity/AppVars.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

class QorvaApplication : public QCoreApplication
{
    Q_OBJECT

public:
    QorvaApplication(int& argc, char** argv) : QCoreApplication(argc, argv) {}

    // Opened as the real application opens its own.
    QSettings settings{QSettings::UserScope, Qorva::AppVars::companyName(),
                       Qorva::AppVars::applicationName()};
};

namespace OptionsTest {

// The toolkit keeps the first settings folder it sees, so the private one is
// set before any settings object is made and kept for the whole process.
inline void usePrivateSettingsFolder()
{
    static QTemporaryDir home;
    static const bool applied = [] {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
        return true;
    }();
    (void)applied;
}

inline int& argc()
{
    static int count = 1;
    return count;
}

inline char** argv()
{
    static char name[] = "formats_options_tests";
    static char* list[] = {name, nullptr};
    return list;
}

} // namespace OptionsTest
