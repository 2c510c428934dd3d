// Shared pieces of the main window's tests: what held before the application
// object existed, the settings to start from, and a catcher of the addresses
// handed to the desktop.
#pragma once

#include "app/mainwindow/HotKeys.h"
#include "app/mainwindow/MainWindowSupport.h"

#include <QApplication>
#include <QDesktopServices>
#include <QObject>
#include <QPointer>
#include <QSettings>
#include <QTimer>
#include <QUrl>

#include <cstddef>
#include <functional>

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

// Acts on every modal dialog of type D that comes up while it lives, once
// each, from a poll of the event loops the dialogs run; counts them.
template <class D> class OnModal
{
public:
    explicit OnModal(std::function<void(D*)> act) : m_act(std::move(act))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
            if (!dialog || m_last.data() == dialog) return;
            m_last = dialog;
            ++count;
            m_act(dialog);
        });
        m_timer.start(20);
    }
    int count = 0;

private:
    std::function<void(D*)> m_act;
    QTimer m_timer;
    QPointer<QObject> m_last;
};

} // namespace MainWindowTest
