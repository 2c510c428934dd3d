// The program's start-up as the end-to-end test runs it: the application
// object with the process's arguments, a receiver of opened files registered
// as the main window registers itself, a warning and a critical message,
// then quit.
#include "app/core/QorvaApplication.h"

#include <QFileOpenEvent>
#include <QTimer>

#include <cstdio>

#if defined(__SANITIZE_ADDRESS__)
// The offscreen platform leaves its screen behind each time an application is
// destroyed, and the font configuration keeps a cache block the leak checker
// cannot see freed; neither is ours to release.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\nleak:libfontconfig.so\n";
}
#endif

namespace {

class Receiver : public QObject
{
protected:
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::FileOpen) return QObject::event(e);
        std::printf("opened %s\n", static_cast<QFileOpenEvent*>(e)->file().toUtf8().constData());
        std::fflush(stdout);
        qWarning("end-to-end warning");
        qCritical("end-to-end critical");
        QTimer::singleShot(100, qApp, [] { static_cast<QorvaApplication*>(qApp)->quit(); });
        return true;
    }
};

} // namespace

int main(int argc, char** argv)
{
    QorvaApplication app(argc, argv);
    Receiver receiver;
    app.postEventsOpenFileFromParams(&receiver);
    // Nothing arrived: quit anyway so that the test sees the failure.
    QTimer::singleShot(10000, &app, &QorvaApplication::quit);
    return app.exec();
}
