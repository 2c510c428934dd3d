// Answering the modal dialogs that a command under test opens: each is handed
// to the test as it shows, and a file dialog is answered with a path only once
// it gives that path back.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <QtCore/qtestsupport_core.h>

#include <functional>
#include <memory>
#include <utility>

namespace Qorva {
namespace TestSupport {

// The event that hands a shown dialog to its OnModal's action.
inline QEvent::Type dialogShownEvent()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

// Acts on every modal dialog of type D that is shown while it lives, once per
// showing, and counts each as it shows, so that one which closes again at once
// is counted too. The action runs as the first event of the dialog's own loop:
// a dialog closed inside its Show event would be gone before exec() starts
// waiting, and exec() would wait for ever.
template <class D> class OnModal : public QObject
{
public:
    explicit OnModal(std::function<void(D*)> act) : m_act(std::move(act))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    // One left to the application goes with it, once the instance is gone.
    ~OnModal() override
    {
        if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || event->spontaneous()) return false;
        auto* dialog = qobject_cast<D*>(watched);
        if (!dialog || !dialog->isWindow() || !dialog->isModal()) return false;
        ++count;
        // Ahead of what the dialog's start posts (the end of a batch that is
        // over at once), so that the action still finds the dialog open.
        QCoreApplication::postEvent(this, new Shown(dialog), Qt::HighEventPriority);
        return false;
    }
    void customEvent(QEvent* event) override
    {
        if (event->type() != dialogShownEvent()) return;
        const QPointer<D>& dialog = static_cast<Shown*>(event)->dialog;
        if (dialog && dialog->isVisible()) m_act(dialog.data());
    }

private:
    struct Shown : QEvent
    {
        explicit Shown(D* shown) : QEvent(dialogShownEvent()), dialog(shown) {}
        QPointer<D> dialog;
    };

    std::function<void(D*)> m_act;
};

// Hands each modal dialog of type D that shows to the action, until the action
// answers true, for a dialog that opens past the caller's scope (from a queued
// call, or a later one); the watch ends then, or with its owner. A dialog of
// the type that opens while the action runs is left to other handlers.
template <class D>
void watchModals(std::function<bool(D*)> action, QObject* owner = QCoreApplication::instance())
{
    struct Watch
    {
        QPointer<QObject> handler;
        bool acting = false;
    };
    auto watch = std::make_shared<Watch>();
    watch->handler = new OnModal<D>([watch, action](D* dialog) {
        if (!watch->handler || watch->acting) return;
        watch->acting = true;
        const bool done = action(dialog);
        watch->acting = false;
        if (!done || !watch->handler) return;
        // Not at once: this runs inside the handler's own event.
        watch->handler->deleteLater();
        watch->handler = nullptr;
    });
    watch->handler->setParent(owner);
}

// Selects path in the dialog and waits, with events handled, until the dialog
// gives it back as its one selected file: what the toolkit's getters return is
// what the dialog holds when it closes, not what was last asked of it. Fails
// the test, naming the path and what the dialog held instead, when it never
// does; the caller then closes the dialog its own way.
inline bool selectInFileDialog(QFileDialog* dialog, const QString& path, int timeoutMs = 20000)
{
    // selectFile() leaves the name field alone while it has the focus, as it
    // would a name being typed there, and the dialog gives that field the
    // focus once its window is active: when that is depends on the window
    // system's pace, and the dialog would give back the name it proposed.
    if (QWidget* typing = dialog->focusWidget()) typing->clearFocus();
    dialog->selectFile(path);
    if (QTest::qWaitFor([&] { return dialog->selectedFiles() == QStringList{path}; }, timeoutMs)) return true;
    ADD_FAILURE() << "the file dialog \"" << dialog->windowTitle().toStdString() << "\" never held "
                  << path.toStdString() << " in " << timeoutMs << " ms; it holds "
                  << dialog->selectedFiles().join(QStringLiteral(", ")).toStdString();
    return false;
}

} // namespace TestSupport
} // namespace Qorva
