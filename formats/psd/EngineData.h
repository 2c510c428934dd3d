// The text format of a type layer's "EngineData": nested dictionaries,
// arrays, names, numbers, words and UTF-16 strings, read into the metadata
// node tree and written back from one.
#pragma once

#include "document/metadata/NodeTree.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace Qorva {
namespace Document {
namespace FileFormat {

class BaseReadWrite;

// Reads one text of a known byte length at the reader's position. Nothing is
// added to the target unless the whole root dictionary was read; malformed
// tokens are skipped, and no read goes past the length.
class EPSParser
{
public:
    enum eToken
    {
        TokenName,
        TokenBlockBegin,
        TokenBlockEnd,
        TokenArrayBegin,
        TokenArrayEnd,
        TokenTextBegin,
        TokenTextEnd,
        TokenNumber,
        TokenWord,
        TokenInvalid,
        TokenOther,
        TokenEnd, // the length is used up
    };

    // Dictionaries nested deeper are damage: the recursion would otherwise
    // run the stack out.
    static constexpr int MaxDepth = 64;

    EPSParser(BaseReadWrite* reader, quint32 limit);

    // Adds the root dictionary, named key, to target when the text begins with "<<".
    void GetTree(const QByteArray& key, PContainerNode target);
    PContainerNode GetBlock(const QByteArray& key);
    void GetArray(const QByteArray& key, PContainerNode target);
    eToken GetToken();
    QByteArray GetName();
    QVariant GetValue();
    QString GetText();

    quint32 Consumed() const { return m_consumed; }

private:
    bool AtLimit() const { return m_consumed >= m_limit; }
    quint8 Next();
    void PushBack(quint8 byte);

    BaseReadWrite* m_reader;
    quint32 m_limit;
    quint32 m_consumed = 0;
    int m_depth = 0;
};

// Writes a node tree as the text: containers as dictionaries, nodes carrying
// the attribute "Type" equal to "Array" as arrays, one entry a line,
// indented by tabs.
class EPSGenerator
{
public:
    explicit EPSGenerator(BaseReadWrite* writer);

    qint64 WriteRootContainer(const PContainerNode& container);
    qint64 WriteContainer(const PContainerNode& container);
    qint64 WriteDataNode(const PDataNode& node);
    qint64 WriteValue(const QVariant& value);
    qint64 WriteWideText(const QString& text);

    // Fixed notation with at most four decimals, no leading zero, at least
    // one decimal: 1 gives 1.0, 0.5 gives .5.
    static QByteArray RealText(double value);

private:
    qint64 Indent();
    qint64 Text(const QByteArray& text);

    int m_depth = 0;
    BaseReadWrite* m_writer;
    QByteArray m_tabs;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
