// Parsing and printing of the publishers' JSON values.
#include "publish/core/JsonItem.h"

namespace Qorva {
namespace Publish {

// Going back to TypeNone matters most: parseAt continues from the current type, so an item has to
// be cleared before it can take in another value.
void JsonItem::clear()
{
    type = TypeNone;
    value.clear();
    members.clear();
}

// On success position is left on the value's last character, not behind it, or at the text's size
// if the text ended first. The value count starts anew with each call.
bool JsonItem::Parse(const QString& text, int& position)
{
    int values = 0;
    return parseAt(text, position, 1, values);
}

bool JsonItem::Parse(const QString& text)
{
    int position = 0;
    return Parse(text, position);
}

// Reads one value as a state machine driven by type, calling itself for nested values. On success
// pos rests on the last character used, so that the caller's ++pos moves on: in "[12,3]" the child
// reading 12 returns with pos 2, and the array sees the comma at 3.
bool JsonItem::parseAt(const QString& text, int& pos, int depth, int& values)
{
    // depth bounds the recursion, while values is shared by reference, so MaxValues limits the
    // whole tree and not one level.
    if (depth > MaxDepth || ++values > MaxValues) return false;
    const int n = text.size();
    // Also catches an object whose text ends right after a colon.
    if (pos == n) return false;

    enum Step
    {
        BetweenMembers,
        InKey,
        AfterKey
    };
    Step step = BetweenMembers;
    QString key;
    QString collected;
    JsonItem child;
    int itemCount = 0;

    for (; pos < n; ++pos) {
        const QChar c = text.at(pos);
        switch (type) {
        case TypeNone:
            if (c == QLatin1Char(' ')) break;
            if (c == QLatin1Char('{')) {
                type = TypeObject;
                step = BetweenMembers;
            } else if (c == QLatin1Char('[')) {
                type = TypeArray;
            } else if (c == QLatin1Char('"')) {
                type = TypeString;
            } else {
                // Read this character again as the first of the value.
                type = TypeScalar;
                --pos;
            }
            break;
        case TypeObject:
            // Between members, anything but a quote or the closing brace is passed over, commas
            // and spaces included.
            if (step == BetweenMembers) {
                if (c == QLatin1Char('}')) return true;
                if (c == QLatin1Char('"')) {
                    key.clear();
                    step = InKey;
                }
            } else if (step == InKey) {
                if (c == QLatin1Char('"'))
                    step = AfterKey;
                else
                    key.append(c);
            } else {
                if (c == QLatin1Char(' ')) break;
                if (c != QLatin1Char(':')) return false;
                ++pos;
                if (!child.parseAt(text, pos, depth + 1, values)) return false;
                // A repeated key replaces the earlier member, so the last one wins.
                members[key] = std::move(child);
                // child is used again for the next member and must be back at TypeNone after the
                // move.
                child.clear();
                step = BetweenMembers;
            }
            break;
        case TypeArray: {
            // Commas only separate and do not count as items: "[1,,2]" has two.
            if (c == QLatin1Char(' ') || c == QLatin1Char(',')) break;
            if (c == QLatin1Char(']')) return true;
            const int start = pos;
            if (!child.parseAt(text, pos, depth + 1, values)) return false;
            // In "[}]" start is 1, and the child comes back with an empty scalar and pos 0.
            if (pos < start) {
                // A scalar that ended at its first character (a stray "}"):
                // skip that character, or the array would read it forever.
                pos = start;
                child.clear();
                break;
            }
            // Items are stored under their decimal index, the key getItem builds again.
            members[QString::number(itemCount++)] = std::move(child);
            child.clear();
            break;
        }
        case TypeString:
            if (c == QLatin1Char('"') && !(pos > 0 && text.at(pos - 1) == QLatin1Char('\\'))) {
                value = collected;
                return true;
            }
            // The backslash before a quote is kept in the value, so toString can write the string
            // back unchanged.
            collected.append(c);
            break;
        case TypeScalar:
            if (c == QLatin1Char(' ') || c == QLatin1Char(']') || c == QLatin1Char('}') ||
                c == QLatin1Char(',')) {
                value = collected;
                // The delimiter belongs to the enclosing value; without this step back, a "]"
                // after a number would not close its array.
                --pos;
                return true;
            }
            collected.append(c);
            break;
        }
    }
    // The text ended before the value was closed: a scalar is complete, an
    // object or array keeps what it stored, an unclosed string stays empty.
    if (type == TypeScalar) value = collected;
    return true;
}

QString JsonItem::getValue() const
{
    return type == TypeString || type == TypeScalar ? value : QString();
}

// The pointer leads into this item's own members, so it must not be used after the item is cleared
// or destroyed.
const JsonItem* JsonItem::getMember(const QString& name) const
{
    if (type != TypeObject) return nullptr;
    const auto it = members.find(name);
    return it == members.end() ? nullptr : &it->second;
}

// An absent member, an object or array and an empty string all give an empty result; use getMember
// to tell them apart.
QString JsonItem::getMemberValue(const QString& name) const
{
    const JsonItem* member = getMember(name);
    return member ? member->getValue() : QString();
}

int JsonItem::getItemsNumber() const
{
    return type == TypeArray ? int(members.size()) : 0;
}

const JsonItem* JsonItem::getItem(int index) const
{
    // The type test keeps an object with a key such as "0" from being read by index.
    if (type != TypeArray || index < 0) return nullptr;
    const auto it = members.find(QString::number(index));
    return it == members.end() ? nullptr : &it->second;
}

QString JsonItem::toString() const
{
    switch (type) {
    case TypeObject:
    case TypeArray: {
        const bool object = type == TypeObject;
        QString out = object ? QStringLiteral("{") : QStringLiteral("[");
        bool first = true;
        for (const auto& [name, member] : members) {
            if (!first) out += QLatin1Char(',');
            first = false;
            if (object) out += name + QLatin1Char(':');
            out += member.getValue();
        }
        return out + (object ? QLatin1Char('}') : QLatin1Char(']'));
    }
    case TypeString:
        return QLatin1Char('"') + value + QLatin1Char('"');
    case TypeScalar:
        return value;
    default:
        return QString();
    }
}

} // namespace Publish
} // namespace Qorva
