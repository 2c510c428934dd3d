// Shared pieces of the main window's tests: what held before the application
// object existed, the settings to start from, and a catcher of the addresses
// handed to the desktop.
#pragma once

#include "app/mainwindow/HotKeys.h"
#include "app/mainwindow/MainWindowSupport.h"

#include <QDesktopServices>
#include <QObject>
#include <QSettings>
#include <QUrl>

#include <cstddef>

namespace MainWindowTest {

struct BeforeApplication
{
    std::size_t hotKeys = 0;
    bool cmykProfile = false;
    bool translation = false;
};
extern BeforeApplication beforeApplication;

// Every key of the application's settings removed, for a first start.
inline void clearSettings()
{
    QSettings& settings = MainWindowSupport::settings();
    settings.clear();
    settings.sync();
}

// Takes the addresses the desktop would open, per scheme, while it lives.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    explicit UrlCatcher(const QStringList& schemes) : m_schemes(schemes)
    {
        for (const QString& scheme : m_schemes)
            QDesktopServices::setUrlHandler(scheme, this, "take");
    }
    ~UrlCatcher() override
    {
        for (const QString& scheme : m_schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QList<QUrl> urls;

public slots:
    void take(const QUrl& url) { urls << url; }

private:
    QStringList m_schemes;
};

} // namespace MainWindowTest
