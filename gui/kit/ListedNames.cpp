#include "gui/kit/ListedNames.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>

#include <algorithm>
#include <utility>
#include <vector>

namespace Qorva {
namespace GUI {

namespace {

bool separates(QChar c)
{
    return c.isSpace() || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char('.') ||
           c == QLatin1Char('(') || c == QLatin1Char('[');
}

// A cut never splits a character that takes two UTF-16 units.
int atCharacter(const QString& text, int at)
{
    return at > 0 && at < text.size() && text.at(at).isLowSurrogate() ? at - 1 : at;
}

int sameHead(const QString& a, const QString& b)
{
    const int most = int(std::min(a.size(), b.size()));
    int same = 0;
    while (same < most && a.at(same) == b.at(same))
        ++same;
    return same;
}

// The members in the order of their names, each name once.
std::vector<int> sortedOnce(const QStringList& names, std::vector<int> members)
{
    std::sort(members.begin(), members.end(), [&](int a, int b) { return names.at(a) < names.at(b); });
    members.erase(
        std::unique(members.begin(), members.end(), [&](int a, int b) { return names.at(a) == names.at(b); }),
        members.end());
    return members;
}

// The name in `width` pixels showing from where it differs from the names
// that would read like it (`differ`): a short head, then the word the
// difference falls in, or as little of it as the room leaves, and the
// name's end as far as it fits.
QString showingFrom(const QString& name, int differ, const QFontMetrics& metrics, int width)
{
    differ = std::min(differ, int(name.size()));
    int word = differ;
    for (int back = 0; back < 4 && word > 0 && !separates(name.at(word - 1)); ++back)
        --word;
    const QString ellipsis = metrics.inFontUcs4(0x2026) ? QString(QChar(0x2026)) : QStringLiteral("...");
    for (const int from : {word, std::max(word, differ - 1), differ}) {
        const int start = atCharacter(name, from);
        const QString rest = name.mid(start);
        // What has to show of the rest: up to the first character that differs.
        const QString needed = rest.left(differ - start + 1);
        for (const int head : {3, 1, 0}) {
            const QString lead =
                start == 0 ? QString() : name.left(atCharacter(name, std::min(head, start))) + ellipsis;
            const int room = width - metrics.horizontalAdvance(lead);
            if (room <= 0) continue;
            for (const Qt::TextElideMode mode : {Qt::ElideMiddle, Qt::ElideRight}) {
                const QString cut = metrics.elidedText(rest, mode, room);
                if (cut.startsWith(needed)) return lead + cut;
            }
        }
    }
    return metrics.elidedText(name, Qt::ElideMiddle, width);
}

// Groups the members by what they show, for those that still read alike.
QHash<QString, std::vector<int>> byShown(const std::vector<int>& members, const QStringList& shown)
{
    QHash<QString, std::vector<int>> alike;
    for (const int member : members)
        alike[shown.at(member)].push_back(member);
    return alike;
}

// Shows the members, which read alike, from where they all begin to
// differ; those that still read alike share a longer head, and are parted
// again past it.
void partPastTheirHead(const QStringList& names, const std::vector<int>& members, QStringList& shown,
                       const QFontMetrics& metrics, int width, int after)
{
    if (members.size() < 2) return;
    // Sorted, the head all share is the one the first and the last share.
    const int differ =
        atCharacter(names.at(members.front()), sameHead(names.at(members.front()), names.at(members.back())));
    if (differ <= after) return;
    for (const int member : members)
        if (shown.at(member) != names.at(member))
            shown[member] = showingFrom(names.at(member), differ, metrics, width);
    const auto alike = byShown(members, shown);
    for (auto group = alike.cbegin(); group != alike.cend(); ++group)
        if (group.value().size() > 1)
            partPastTheirHead(names, sortedOnce(names, group.value()), shown, metrics, width, differ);
}

// Shows each of the members, which read alike, from where it differs from
// every other: in sorted order, past the longer head it shares with a
// neighbour. The few that would still read alike (from different places)
// are parted past the head they all share.
void part(const QStringList& names, const std::vector<int>& group, QStringList& shown,
          const QFontMetrics& metrics, int width)
{
    const std::vector<int> members = sortedOnce(names, group);
    if (members.size() < 2) return;
    for (size_t i = 0; i < members.size(); ++i) {
        const QString& name = names.at(members[i]);
        if (shown.at(members[i]) == name) continue;
        int differ = 0;
        if (i > 0) differ = sameHead(names.at(members[i - 1]), name);
        if (i + 1 < members.size()) differ = std::max(differ, sameHead(name, names.at(members[i + 1])));
        shown[members[i]] = showingFrom(name, atCharacter(name, differ), metrics, width);
    }
    const auto alike = byShown(members, shown);
    for (auto together = alike.cbegin(); together != alike.cend(); ++together)
        if (together.value().size() > 1)
            partPastTheirHead(names, sortedOnce(names, together.value()), shown, metrics, width, -1);
}

// A copy that shares no characters with the model or the listing: the
// listing is dropped on whichever thread draws next, and a count of shared
// characters is changed inside the toolkit where the thread sanitizer
// cannot see it.
QString detached(const QString& text)
{
    return QString(text.constData(), text.size());
}

} // namespace

QStringList elideListedNames(const QStringList& names, const QFontMetrics& metrics, int width)
{
    QStringList shown;
    shown.reserve(names.size());
    QHash<QString, std::vector<int>> alike;
    for (int index = 0; index < names.size(); ++index) {
        // A name that fits comes back whole.
        shown.append(metrics.elidedText(names.at(index), Qt::ElideMiddle, width));
        alike[shown.back()].push_back(index);
    }
    for (auto group = alike.cbegin(); group != alike.cend(); ++group)
        if (group.value().size() > 1) part(names, group.value(), shown, metrics, width);
    return shown;
}

ListedNameDelegate::ListedNameDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void ListedNameDelegate::watch(const QAbstractItemModel* model) const
{
    for (const QMetaObject::Connection& connection : m_listing.watching)
        QObject::disconnect(connection);
    m_listing = Listing{};
    m_listing.model = model;
    if (!model) return;
    const auto forget = [this] {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_listing.shown.clear();
        ++m_listing.changes;
    };
    m_listing.watching = {
        connect(model, &QAbstractItemModel::rowsInserted, this, forget),
        connect(model, &QAbstractItemModel::rowsRemoved, this, forget),
        connect(model, &QAbstractItemModel::rowsMoved, this, forget),
        connect(model, &QAbstractItemModel::layoutChanged, this, forget),
        connect(model, &QAbstractItemModel::modelReset, this, forget),
        connect(model, &QObject::destroyed, this,
                [this] {
                    const std::lock_guard<std::mutex> hold(m_lock);
                    watch(nullptr);
                }),
    };
}

QString ListedNameDelegate::shown(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // The room the style draws the text in, inside its margins.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const int width =
        style->subElementRect(QStyle::SE_ItemViewItemText, &option, widget).width() - 2 * margin;
    return shownIn(index, option.text, option.font, width);
}

QString ListedNameDelegate::shownIn(const QModelIndex& index, const QString& name, const QFont& font,
                                    int width) const
{
    const QFontMetrics metrics(font);
    // Whole only where the style draws it whole, by the name's advance in
    // fractions of a pixel: rounded, a name a fraction too wide would pass
    // here and be cut again in its middle by the style, alike with its
    // neighbours.
    if (metrics.elidedText(name, Qt::ElideMiddle, width) == name) return name;

    const QAbstractItemModel* model = index.model();
    const QModelIndex parent = index.parent();
    const QString fontKey = font.key();
    quint64 changes = 0;
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        changes = m_listing.changes;
        // A name that changed (the rows' other columns change far more
        // often, as a folder's details arrive) is one the listing does not
        // hold yet.
        if (m_listing.model == model && m_listing.parent == parent && m_listing.width == width &&
            m_listing.font == fontKey) {
            const auto found = m_listing.shown.constFind(name);
            if (found != m_listing.shown.cend()) return detached(found.value());
        }
    }
    QStringList names;
    const int rows = model ? model->rowCount(parent) : 0;
    names.reserve(rows);
    for (int row = 0; row < rows; ++row)
        names.append(detached(model->index(row, index.column(), parent).data().toString()));
    const QStringList shortened = elideListedNames(names, metrics, width);
    QHash<QString, QString> listing;
    for (int row = 0; row < rows; ++row)
        listing.insert(names.at(row), shortened.at(row));
    const auto found = listing.constFind(name);
    const QString text =
        found != listing.cend() ? found.value() : metrics.elidedText(name, Qt::ElideMiddle, width);
    const std::lock_guard<std::mutex> hold(m_lock);
    if (m_listing.model != model) {
        watch(model);
    } else if (m_listing.changes != changes) {
        // The rows changed while they were read: the next drawing reads them again.
        return text;
    }
    m_listing.parent = parent;
    m_listing.width = width;
    m_listing.font = detached(fontKey);
    m_listing.shown = std::move(listing);
    return detached(text);
}

void ListedNameDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    item.text = shown(item, index);
    const QWidget* widget = option.widget;
    (widget ? widget->style() : QApplication::style())
        ->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
}

bool ListedNameDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                   const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event && event->type() == QEvent::ToolTip && index.isValid() &&
        index.data(Qt::ToolTipRole).isNull()) {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        if (shown(item, index) != item.text) {
            QToolTip::showText(event->globalPos(), item.text, view, option.rect);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

} // namespace GUI
} // namespace Qorva
