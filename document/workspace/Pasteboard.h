// The application's own clipboard object over the toolkit's clipboard. Data
// put on it is owned by it and rendered in a format only when a reader asks
// for that format: the X11 clipboard asks the data object at the moment
// another client requests it, which is the promise the copy commands rely on
// to copy without producing pixels.
#pragma once

#include <QObject>
#include <QPointer>

class QMimeData;

namespace Qorva {

// One object per application, a child of the application object; GUI thread
// only. m_held is the data last put, guarded because the toolkit deletes it
// when another client takes the clipboard over.
class Pasteboard : public QObject
{
    Q_OBJECT

public:
    enum Mode
    {
        Clipboard = 0,
        // Neither the primary selection nor a find buffer is served here.
        Selection = 1,
        FindBuffer = 2
    };

    explicit Pasteboard(QObject* parent);

    static bool supportsMode(Mode mode) { return mode == Clipboard; }

    // Takes ownership of data (the data held before is deleted) and offers
    // its formats; nothing is converted here. An unsupported mode deletes
    // the data, so no object is lost on the way.
    void setMimeData(QMimeData* data, Mode mode);
    // The data given to setMimeData while it is still the clipboard's, else
    // the toolkit's reader of another client's data; null for an
    // unsupported mode.
    const QMimeData* mimeData(Mode mode) const;
    // The data this application put, while it is still the clipboard's; null
    // otherwise. Never reads another client's data.
    QMimeData* ownData(Mode mode) const;
    void clear(Mode mode);

signals:
    void dataChanged();

private:
    QPointer<QMimeData> m_held;
};

// The application's pasteboard, created on first use; null without a GUI
// application object (command-line tools and engine tests have no clipboard).
Pasteboard* QorvaClipboard();
// The pasteboard when something has used it already, else null: the
// workspaces' clean-up asks this so that no clipboard is touched by them.
Pasteboard* QorvaClipboardIfCreated();

} // namespace Qorva
