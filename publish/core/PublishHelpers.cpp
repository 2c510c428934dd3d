// Signing, unescaping and scrambling helpers of the publishers.
#include "publish/core/PublishHelpers.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QRegExp>

namespace Qorva {
namespace Publish {

namespace {

// Any fixed byte does; both directions must use the same one.
constexpr char ScrambleMask = char(0x5A);
constexpr int HmacBlockSize = 64;

QByteArray upToZero(const QByteArray& bytes)
{
    const int zero = bytes.indexOf('\0');
    return zero < 0 ? bytes : bytes.left(zero);
}

// XOR with a fixed byte is its own inverse, so this both scrambles and restores.
void applyMask(QByteArray& bytes)
{
    for (char& c : bytes)
        c ^= ScrambleMask;
}

} // namespace

QByteArray hmacSha1(QByteArray key, QByteArray message)
{
    // A key over 64 bytes becomes its 20-byte digest, which also keeps the loop below inside the
    // pads.
    if (key.size() > HmacBlockSize) key = QCryptographicHash::hash(key, QCryptographicHash::Sha1);
    QByteArray innerPad(HmacBlockSize, char(0x36));
    QByteArray outerPad(HmacBlockSize, char(0x5C));
    // Pad bytes past the key's end stay unchanged, which equals filling the key up with zeros.
    for (int i = 0; i < key.size(); ++i) {
        innerPad[i] = char(innerPad[i] ^ key[i]);
        outerPad[i] = char(outerPad[i] ^ key[i]);
    }
    const QByteArray inner = QCryptographicHash::hash(innerPad + message, QCryptographicHash::Sha1);
    return QCryptographicHash::hash(outerPad + inner, QCryptographicHash::Sha1).toBase64();
}

QString UnescapeUtf8(const QString& text)
{
    static const QRegExp pattern(QStringLiteral("(\\\\u[0-9a-fA-F]{4})"));
    // Matching stores its state in the expression, so each call searches with its own copy.
    QRegExp rx(pattern);
    QString result = text;
    int pos = 0;
    while ((pos = rx.indexIn(result, pos)) != -1) {
        const ushort unit = ushort(result.midRef(pos + 2, 4).toUInt(nullptr, 16));
        result.replace(pos, 6, QChar(unit));
        ++pos;
    }
    return result;
}

QString EncryptXOR(const QString& text)
{
    QByteArray bytes = upToZero(text.toUtf8());
    applyMask(bytes);
    return QString::fromLatin1(bytes.toBase64());
}

QString DecryptXOR(const QString& text)
{
    QByteArray bytes = QByteArray::fromBase64(text.toLatin1());
    applyMask(bytes);
    // Unmask before cutting: a "Z" (0x5A) is a zero byte while masked and would end the text
    // early.
    return QString::fromUtf8(upToZero(bytes));
}

QString publishTr(const char* text)
{
    return QCoreApplication::translate("Qorva::Publish", text);
}

} // namespace Publish
} // namespace Qorva
