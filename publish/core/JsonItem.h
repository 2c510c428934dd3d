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
    // A text of more values than this (objects, arrays, strings and other
    // scalars, each counted as it is read) does not parse, and the parse
    // stops there. An item costs some 200 bytes whatever its text, so two
    // bytes of a reply ("0,") made 200 in the tree: 64 MB of them would take
    // 7 GB. The services' largest JSON reply is the blog service's user
    // information, some 30 values a blog: 1 Mi values is 35,000 blogs, and
    // costs 220 MB and half a second, a quarter of what the largest reply the
    // publishers read (the photo-album service's feed of 20,000 albums)
    // costs its DOM.
    static constexpr int MaxValues = 1024 * 1024;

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
    // values counts the values read so far in the whole text.
    bool parseAt(const QString& text, int& position, int depth, int& values);

    int type = TypeNone;
    QString value;
    std::map<QString, JsonItem> members;
};

} // namespace Publish
} // namespace Qorva
