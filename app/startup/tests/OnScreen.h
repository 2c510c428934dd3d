// Where the X server shows the program's windows, for the whole-program
// tests: a window's place and size as the server holds them, asked over a
// connection of the test's own and not what Qt believes; the frame a window
// manager put around it; a dialog measured once it stands still; and a
// window manager started on the virtual display for the tests that want one.
#pragma once

#include "app/startup/tests/WholeProgramTestSupport.h"

#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QObject>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QStandardPaths>
#include <QString>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#ifdef LARKFEN_HAVE_XCB
#include <xcb/xcb.h>
#endif

#include <cstdlib>
#include <memory>
#include <ostream>

namespace WholeProgram {

// "x,y wxh", for the failure messages.
inline std::string rectText(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

#ifdef LARKFEN_HAVE_XCB
// The X window's place on the root window and its size; empty when the
// server cannot say. Also answers the root, and the child of the root that
// holds the window (the window manager's frame, or the window itself).
inline QRect serverGeometry(xcb_connection_t* connection, xcb_window_t id, xcb_window_t* topLevel = nullptr)
{
    QRect shown;
    xcb_get_geometry_reply_t* size =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr);
    xcb_translate_coordinates_reply_t* place =
        size ? xcb_translate_coordinates_reply(
                   connection, xcb_translate_coordinates(connection, id, size->root, 0, 0), nullptr)
             : nullptr;
    if (place) shown = QRect(place->dst_x, place->dst_y, size->width, size->height);
    if (topLevel && size) {
        // Up the tree until the parent is the root.
        xcb_window_t at = id;
        for (int guard = 0; guard < 16; ++guard) {
            xcb_query_tree_reply_t* tree =
                xcb_query_tree_reply(connection, xcb_query_tree(connection, at), nullptr);
            if (!tree) break;
            const xcb_window_t parent = tree->parent;
            std::free(tree);
            if (parent == size->root || parent == XCB_WINDOW_NONE) break;
            at = parent;
        }
        *topLevel = at;
    }
    std::free(place);
    std::free(size);
    return shown;
}
#endif

// Where the screen shows the window's own area: its place and size as the
// X server holds them; an empty rectangle when the server cannot be asked.
// Built without the X client library, what the window system last told Qt.
inline QRect onScreen(QWidget* window)
{
#ifdef LARKFEN_HAVE_XCB
    QRect shown;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (!xcb_connection_has_error(connection))
        shown = serverGeometry(connection, xcb_window_t(window->winId()));
    xcb_disconnect(connection);
    return shown;
#else
    return window->windowHandle() ? window->windowHandle()->geometry() : QRect();
#endif
}

// Where the screen shows the window with the frame a window manager put
// around it: the window itself where none did.
inline QRect frameOnScreen(QWidget* window)
{
#ifdef LARKFEN_HAVE_XCB
    QRect shown;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (!xcb_connection_has_error(connection)) {
        xcb_window_t frame = XCB_WINDOW_NONE;
        if (!serverGeometry(connection, xcb_window_t(window->winId()), &frame).isEmpty() &&
            frame != XCB_WINDOW_NONE) {
            // The frame's border lies outside its geometry.
            xcb_get_geometry_reply_t* size =
                xcb_get_geometry_reply(connection, xcb_get_geometry(connection, frame), nullptr);
            const int border = size ? size->border_width : 0;
            std::free(size);
            shown = serverGeometry(connection, frame).adjusted(-border, -border, border, border);
        }
    }
    xcb_disconnect(connection);
    return shown;
#else
    return window->windowHandle() ? window->windowHandle()->frameGeometry() : QRect();
#endif
}

// Whether the widget has painted since it was last resized.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget* widget)
    {
        widget->installEventFilter(this);
        // One that painted already paints once more.
        widget->update();
    }
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) painted = false;
        if (event->type() == QEvent::Paint) painted = true;
        return false;
    }
};

// Handles events until the dialog stands as the screen shows it, and stays:
// its window exposed, its text painted at its last size, the X server holding
// the place and size Qt gave it, and all of that unchanged over rounds of
// events, past the layout requests that its show posts. Answers that place.
inline QRect settled(QDialog* dialog)
{
    auto* label = dialog->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    PaintWatch paint(label ? static_cast<QWidget*>(label) : dialog);
    QRect last, lastFrame;
    int still = 0;
    const bool stands = QTest::qWaitFor(
        [&] {
            const QRect shown = onScreen(dialog), frame = frameOnScreen(dialog);
            const bool ready = dialog->windowHandle() && dialog->windowHandle()->isExposed() &&
                               paint.painted && shown == dialog->geometry();
            still = ready && shown == last && frame == lastFrame ? still + 1 : 0;
            last = shown;
            lastFrame = frame;
            return still >= 5;
        },
        kWait);
    EXPECT_TRUE(stands) << "shown at " << rectText(last) << ", in Qt at " << rectText(dialog->geometry());
    return last;
}

// The window placed and sized where the screen shows it.
inline void placeWindow(QWidget& window, const QPoint& at, const QSize& size)
{
    window.showNormal();
    window.resize(size);
    window.move(at);
    WAIT_FOR(onScreen(&window) == window.geometry() && window.pos() == at && window.size() == size);
}

// A window manager on the display for the life of the object, as a desktop
// has one: it frames the windows, places those that ask for no place and
// keeps them on the screen. Openbox with its stock settings, which the
// setup script installs; running() is false where it is missing or never
// took the display.
class WindowManager
{
public:
    WindowManager()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (program.isEmpty()) return;
        m_process.setProgram(program);
        m_process.setArguments({QStringLiteral("--sm-disable")});
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        if (!m_process.waitForStarted(kWait)) return;
        m_running = QTest::qWaitFor([] { return managed(); }, kWait);
    }
    ~WindowManager()
    {
        if (m_process.state() == QProcess::NotRunning) return;
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) m_process.kill();
        m_process.waitForFinished(10000);
    }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    bool running() const { return m_running && m_process.state() == QProcess::Running; }

    // Whether a window manager says it manages the display, as the desktop
    // standard has it: the root names a window that names itself.
    static bool managed()
    {
#ifdef LARKFEN_HAVE_XCB
        bool found = false;
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        if (!xcb_connection_has_error(connection)) {
            static const char name[] = "_NET_SUPPORTING_WM_CHECK";
            xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
                connection, xcb_intern_atom(connection, 1, sizeof(name) - 1, name), nullptr);
            const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
            if (atom && atom->atom != XCB_ATOM_NONE) {
                xcb_get_property_reply_t* value = xcb_get_property_reply(
                    connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1),
                    nullptr);
                found = value && xcb_get_property_value_length(value) == 4;
                std::free(value);
            }
            std::free(atom);
        }
        xcb_disconnect(connection);
        return found;
#else
        return false;
#endif
    }

private:
    QProcess m_process;
    bool m_running = false;
};

// The display of a desk, for a test's SetUp: the X server alone (a window
// manager that runs anyway fails the test), or with a window manager started
// for the test, which `manager` then holds (the test is skipped where none
// can be started).
inline void setUpDesk(bool withManager, std::unique_ptr<WindowManager>& manager)
{
    if (!withManager) {
        ASSERT_FALSE(WindowManager::managed()) << "a window manager runs on the display";
        return;
    }
    manager = std::make_unique<WindowManager>();
    if (!manager->running()) GTEST_SKIP() << "no window manager (openbox, scripts/setup.sh) to start";
}

} // namespace WholeProgram
