// A private home for tests: HOME and the XDG folders in a temporary folder, so
// that the settings and the logs of the application object stay inside it.
#pragma once

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace AppTest {

class PrivateHome
{
public:
    PrivateHome()
    {
        const QString root = m_dir.path();
        const char* const folders[][2] = {{"HOME", "/home"},
                                          {"XDG_CONFIG_HOME", "/config"},
                                          {"XDG_DATA_HOME", "/data"},
                                          {"XDG_CACHE_HOME", "/cache"},
                                          {"XDG_RUNTIME_DIR", "/runtime"}};
        m_environment = QProcessEnvironment::systemEnvironment();
        for (const auto& folder : folders) {
            const QString path = root + QLatin1String(folder[1]);
            QDir().mkpath(path);
            m_environment.insert(QLatin1String(folder[0]), path);
        }
        QFile::setPermissions(root + QStringLiteral("/runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The toolkit keeps the settings folder it saw first, so a test process
    // takes one home for all its tests, before any settings are opened.
    static PrivateHome& ofThisProcess()
    {
        static PrivateHome home;
        static const bool applied = [] {
            for (const QString& key :
                 {QStringLiteral("HOME"), QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("XDG_DATA_HOME"),
                  QStringLiteral("XDG_CACHE_HOME"), QStringLiteral("XDG_RUNTIME_DIR")})
                qputenv(key.toLatin1().constData(), QFile::encodeName(home.m_environment.value(key)));
            return true;
        }();
        (void)applied;
        return home;
    }

    QString path(const QString& relative) const { return m_dir.filePath(relative); }
    QString logFolder() const { return path(QStringLiteral("data/QORVA/Logs")); }
    QString settingsFile() const { return path(QStringLiteral("config/QORVA/Larkfen.conf")); }
    const QProcessEnvironment& environment() const { return m_environment; }

private:
    QTemporaryDir m_dir;
    QProcessEnvironment m_environment;
};

} // namespace AppTest
