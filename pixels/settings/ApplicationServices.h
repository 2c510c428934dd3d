// What the libraries below the application need of the application object:
// its settings, the announcement of a new interface language and of a style
// change. The application object lies above them all; it implements this
// interface and registers itself for its lifetime, so that the style, the
// widget kit and the views reach it without linking it.
#pragma once

#include <QMetaObject>

#include <functional>

class QObject;
class QSettings;

namespace Qorva {

class ApplicationServices
{
public:
    // The running application object, or null when there is none (tests and
    // tools that make a plain toolkit application): callers then keep their
    // defaults. May be asked from any thread.
    static ApplicationServices* instance();

    // The application's settings; the caller uses them on the GUI thread.
    virtual QSettings& applicationSettings() = 0;
    // Calls slot on receiver's thread after every change of the interface
    // language; the connection ends with the receiver.
    virtual QMetaObject::Connection onLanguageChanged(QObject* receiver, std::function<void()> slot) = 0;
    // Tells the application's listeners that the style changed.
    virtual void announceStyleChange() = 0;

protected:
    ApplicationServices();
    virtual ~ApplicationServices();

    ApplicationServices(const ApplicationServices&) = delete;
    ApplicationServices& operator=(const ApplicationServices&) = delete;
};

} // namespace Qorva
