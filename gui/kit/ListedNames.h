// File names of one listing shortened to the room of their column so that
// two different names never read alike: every place that shortens a file
// name goes through this one rule.
#pragma once

#include <QHash>
#include <QList>
#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QStringList>
#include <QStyledItemDelegate>

#include <mutex>

class QAbstractItemModel;
class QFontMetrics;

namespace Qorva {
namespace GUI {

// The names as they show in `width` pixels: whole where they fit, cut in
// their middle where not (a name keeps its end, where names of one folder
// differ most: a number, a kind); and where two names would then read
// alike, each keeps a short head and shows from where the names begin to
// differ, its end as far as the room allows.
QStringList elideListedNames(const QStringList& names, const QFontMetrics& metrics, int width);

// Draws the names of a view's column by the rule above, over the listing
// the row belongs to, and shows a shortened name whole in its tool tip.
class ListedNameDelegate : public QStyledItemDelegate
{
public:
    explicit ListedNameDelegate(QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // How the row's name (`name`, its text) shows in `width` pixels of
    // `font`, shortened with the names of its listing.
    QString shownIn(const QModelIndex& index, const QString& name, const QFont& font, int width) const;

private:
    // The text the item shows in its option's rect.
    QString shown(const QStyleOptionViewItem& option, const QModelIndex& index) const;

    // The listing last drawn: the names under one parent at one width in
    // one font, shortened together, until the model changes. A painting
    // sees every row of a listing at once, and shortening them together
    // costs a pass over all of them. Drawing is const and may run on any
    // thread that paints the items into an image, so the listing is kept
    // under m_lock; the lock is never held while the model is asked, whose
    // answers may send the signals that forget the listing.
    struct Listing
    {
        const QAbstractItemModel* model = nullptr;
        QList<QMetaObject::Connection> watching;
        QPersistentModelIndex parent;
        int width = -1;
        QString font;
        QHash<QString, QString> shown;
        quint64 changes = 0; // of the rows, since the model was first watched
    };
    // With m_lock held.
    void watch(const QAbstractItemModel* model) const;

    mutable std::mutex m_lock;
    mutable Listing m_listing;
};

} // namespace GUI
} // namespace Qorva
