// The clipboard layer: ownership and the reading of the toolkit's clipboard.
#include "document/workspace/Pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace Qorva {

namespace {

QPointer<Pasteboard>& instance()
{
    // The guarded pointer goes null when the application object deletes its child, so a later
    // QorvaClipboard() builds a new object instead of returning a dangling pointer.
    static QPointer<Pasteboard> pasteboard;
    return pasteboard;
}

QClipboard* systemClipboard()
{
    // QGuiApplication::clipboard() needs a GUI application object; the cast yields null for a
    // plain QCoreApplication and when no application exists.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                        : nullptr;
}

} // namespace

Pasteboard::Pasteboard(QObject* parent) : QObject(parent) {}

void Pasteboard::setMimeData(QMimeData* data, Mode mode)
{
    QClipboard* clipboard = systemClipboard();
    if (!supportsMode(mode) || !clipboard) {
        delete data;
        return;
    }
    // Putting the held object again changes nothing and emits nothing. Null passes this test, so
    // clear() still empties a clipboard that holds another client's data.
    if (data && data == m_held) return;
    // The toolkit deletes the data it held before and owns the new object.
    m_held = data;
    if (data)
        clipboard->setMimeData(data, QClipboard::Clipboard);
    else
        clipboard->clear(QClipboard::Clipboard);
    emit dataChanged();
}

const QMimeData* Pasteboard::mimeData(Mode mode) const
{
    QClipboard* clipboard = systemClipboard();
    if (!supportsMode(mode) || !clipboard) return nullptr;
    return clipboard->mimeData(QClipboard::Clipboard);
}

QMimeData* Pasteboard::ownData(Mode mode) const
{
    if (!supportsMode(mode) || !m_held) return nullptr;
    QClipboard* clipboard = systemClipboard();
    // m_held can be set while the clipboard already shows something else, so the pointer is
    // compared with what the toolkit returns now.
    if (!clipboard || clipboard->mimeData(QClipboard::Clipboard) != m_held.data()) return nullptr;
    return m_held.data();
}

void Pasteboard::clear(Mode mode)
{
    setMimeData(nullptr, mode);
}

Pasteboard* QorvaClipboard()
{
    QPointer<Pasteboard>& pasteboard = instance();
    if (!pasteboard) {
        if (!systemClipboard()) return nullptr;
        pasteboard = new Pasteboard(QCoreApplication::instance());
    }
    return pasteboard.data();
}

Pasteboard* QorvaClipboardIfCreated()
{
    return instance().data();
}

} // namespace Qorva
