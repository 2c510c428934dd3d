// A desktop made up in a temporary folder for the tests that ask whether it
// has a web browser: while it lives, the PATH holds only its program folder,
// XDG_DATA_HOME and XDG_DATA_DIRS point at its user and system data folders,
// and BROWSER is unset. Its programs are shell scripts that use nothing but
// the shell's own commands.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <utility>
#include <vector>

namespace MainPartsTest {

class FakeDesktop
{
public:
    FakeDesktop()
    {
        for (const char* name : {"PATH", "BROWSER", "XDG_DATA_HOME", "XDG_DATA_DIRS"})
            m_saved.emplace_back(name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
        for (const char* folder : {"bin", "user", "system"})
            QDir().mkpath(path(QLatin1String(folder)));
        qputenv("PATH", QFile::encodeName(path(QStringLiteral("bin"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(path(QStringLiteral("user"))));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(path(QStringLiteral("system"))));
        qunsetenv("BROWSER");
    }
    ~FakeDesktop()
    {
        for (const auto& [name, value] : m_saved)
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
    }
    FakeDesktop(const FakeDesktop&) = delete;
    FakeDesktop& operator=(const FakeDesktop&) = delete;

    QString path(const QString& relative) const { return m_dir.filePath(relative); }

    // An executable script in the program folder with `body` after its first line.
    bool program(const QString& name, const QByteArray& body = "exit 0")
    {
        QFile file(path(QStringLiteral("bin/") + name));
        if (!file.open(QIODevice::WriteOnly) || file.write("#!/bin/sh\n" + body + '\n') < 0) return false;
        file.close();
        return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // xdg-mime answering `query default` with these desktop entry ids.
    bool xdgMime(const QByteArray& html, const QByteArray& http)
    {
        return program(QStringLiteral("xdg-mime"), "case \"$3\" in\n  text/html) echo '" + html +
                                                       "' ;;\n  x-scheme-handler/http) echo '" + http +
                                                       "' ;;\nesac");
    }

    // A desktop entry below `folder` ("user" or "system") /applications.
    bool entry(const QString& folder, const QString& relative, const QByteArray& exec)
    {
        const QString file = path(folder + QStringLiteral("/applications/") + relative);
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        return out.open(QIODevice::WriteOnly) &&
               out.write("[Desktop Entry]\nType=Application\nName=Web\nExec=" + exec + "\n") > 0;
    }

private:
    QTemporaryDir m_dir;
    std::vector<std::pair<const char*, QByteArray>> m_saved;
};

} // namespace MainPartsTest
