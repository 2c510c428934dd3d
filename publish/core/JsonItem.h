// The lenient JSON reader of the publishers: objects, arrays, strings and
// other scalars, every scalar kept as its raw text (escapes are not decoded,
// numbers and literals not checked).
#pragma once

#include <QString>

#include <map>

namespace Qorva {
namespace Publish {

// A value type; copies are deep. Array items are kept under their decimal
// index text, so iterating an array visits "10" before "2".
class JsonItem
{
public:
    enum Type
    {
        TypeNone = 0,
        TypeObject = 1,
        TypeArray = 2,
        TypeString = 3,
        TypeScalar = 4
    };

    // Nested values deeper than this do not parse: a reply cannot exhaust the stack.
    static constexpr int MaxDepth = 256;

    JsonItem() = default;

    void clear();
    // Parses one value from position into this (new or cleared) item and
    // leaves position on the value's last character, or at the text's length.
    bool Parse(const QString& text, int& position);
    bool Parse(const QString& text);

    int GetType() const { return type; }
    QString getValue() const;
    const JsonItem* getMember(const QString& name) const;
    QString getMemberValue(const QString& name) const;
    int getItemsNumber() const;
    const JsonItem* getItem(int index) const;
    QString toString() const;

private:
    bool parseAt(const QString& text, int& position, int depth);

    int type = TypeNone;
    QString value;
    std::map<QString, JsonItem> members;
};

} // namespace Publish
} // namespace Qorva
