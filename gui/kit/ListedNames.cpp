#include "gui/kit/ListedNames.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>

#include <algorithm>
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

int commonHead(const QStringList& names, const std::vector<int>& members)
{
    const QString& first = names.at(members.front());
    int common = first.size();
    for (const int member : members) {
        const QString& name = names.at(member);
        int same = 0;
        const int most = std::min(common, int(name.size()));
        while (same < most && name.at(same) == first.at(same))
            ++same;
        common = same;
    }
    return atCharacter(first, common);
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

// Shows the members, which read alike, from where they differ; those that
// still read alike share a longer head, and are parted again past it.
void part(const QStringList& names, std::vector<int> members, QStringList& shown, const QFontMetrics& metrics,
          int width, int after)
{
    std::sort(members.begin(), members.end(), [&](int a, int b) { return names.at(a) < names.at(b); });
    members.erase(
        std::unique(members.begin(), members.end(), [&](int a, int b) { return names.at(a) == names.at(b); }),
        members.end());
    if (members.size() < 2) return;
    const int differ = commonHead(names, members);
    if (differ <= after) return;
    for (const int member : members)
        if (shown.at(member) != names.at(member))
            shown[member] = showingFrom(names.at(member), differ, metrics, width);
    QHash<QString, std::vector<int>> alike;
    for (const int member : members)
        alike[shown.at(member)].push_back(member);
    for (auto group = alike.cbegin(); group != alike.cend(); ++group)
        if (group.value().size() > 1) part(names, group.value(), shown, metrics, width, differ);
}

} // namespace

QStringList elideListedNames(const QStringList& names, const QFontMetrics& metrics, int width)
{
    QStringList shown;
    shown.reserve(names.size());
    QHash<QString, std::vector<int>> alike;
    for (int index = 0; index < names.size(); ++index) {
        const QString& name = names.at(index);
        shown.append(metrics.horizontalAdvance(name) <= width
                         ? name
                         : metrics.elidedText(name, Qt::ElideMiddle, width));
        alike[shown.back()].push_back(index);
    }
    for (auto group = alike.cbegin(); group != alike.cend(); ++group)
        if (group.value().size() > 1) part(names, group.value(), shown, metrics, width, -1);
    return shown;
}

ListedNameDelegate::ListedNameDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void ListedNameDelegate::watch(const QAbstractItemModel* model) const
{
    for (const QMetaObject::Connection& connection : m_watching)
        QObject::disconnect(connection);
    m_watching.clear();
    m_listing.clear();
    m_model = model;
    if (!model) return;
    const auto forget = [this] { m_listing.clear(); };
    m_watching = {
        connect(model, &QAbstractItemModel::rowsInserted, this, forget),
        connect(model, &QAbstractItemModel::rowsRemoved, this, forget),
        connect(model, &QAbstractItemModel::rowsMoved, this, forget),
        connect(model, &QAbstractItemModel::dataChanged, this, forget),
        connect(model, &QAbstractItemModel::layoutChanged, this, forget),
        connect(model, &QAbstractItemModel::modelReset, this, forget),
        connect(model, &QObject::destroyed, this, [this] { watch(nullptr); }),
    };
}

QString ListedNameDelegate::shown(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QString name = option.text;
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // The room the style draws the text in, inside its margins.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const int width =
        style->subElementRect(QStyle::SE_ItemViewItemText, &option, widget).width() - 2 * margin;
    if (option.fontMetrics.horizontalAdvance(name) <= width) return name;

    if (index.model() != m_model) watch(index.model());
    const QString font = option.font.key();
    if (m_listing.isEmpty() || m_parent != index.parent() || m_width != width || m_font != font) {
        QStringList names;
        const int rows = m_model->rowCount(index.parent());
        names.reserve(rows);
        for (int row = 0; row < rows; ++row)
            names.append(m_model->index(row, index.column(), index.parent()).data().toString());
        const QStringList shortened = elideListedNames(names, option.fontMetrics, width);
        m_listing.clear();
        for (int row = 0; row < rows; ++row)
            m_listing.insert(names.at(row), shortened.at(row));
        m_parent = index.parent();
        m_width = width;
        m_font = font;
    }
    return m_listing.value(name, option.fontMetrics.elidedText(name, Qt::ElideMiddle, width));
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
