// A home of the test process's own: the publish tests keep settings, cookies
// and the token file under the home, and their processes run side by side,
// so a shared home let one test's sign-out or configuration reach another.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace PublishTest {

// Points HOME and the XDG folders into a temporary folder that lives as long
// as the returned object; call before the application object is made.
inline QTemporaryDir* MakeProcessHome()
{
    auto* home = new QTemporaryDir;
    const char* const folders[][2] = {{"HOME", "/home"},
                                      {"XDG_CONFIG_HOME", "/config"},
                                      {"XDG_DATA_HOME", "/data"},
                                      {"XDG_CACHE_HOME", "/cache"}};
    for (const auto& folder : folders) {
        const QString path = home->path() + QLatin1String(folder[1]);
        QDir().mkpath(path);
        qputenv(folder[0], QFile::encodeName(path));
    }
    return home;
}

} // namespace PublishTest
