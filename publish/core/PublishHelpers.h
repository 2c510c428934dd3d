// Pure helpers the publishers share: the HMAC-SHA1 of OAuth 1.0a request
// signatures, the undoing of "\u" escapes in texts the services send, the
// scrambling of the values kept in the publish settings store, and the
// translation of the publishing texts.
#pragma once

#include <QByteArray>
#include <QString>

namespace Qorva {
namespace Publish {

// HMAC-SHA1 (RFC 2104, block size 64) of message under key, as 28 characters of Base64.
QByteArray hmacSha1(QByteArray key, QByteArray message);

// Replaces every backslash, "u" and four hexadecimal digits by that UTF-16
// code unit; other escapes stay as they are.
QString UnescapeUtf8(const QString& text);

// A one-byte mask over the UTF-8 bytes (up to the first zero byte), then
// Base64. This keeps values from standing in the settings as plain text; it
// protects nothing, so secrets never go through it (see TokenStore).
QString EncryptXOR(const QString& text);
QString DecryptXOR(const QString& text);

// The translation of a text of the publish dialogs and menu, all of which
// share one translation context.
QString publishTr(const char* text);

} // namespace Publish
} // namespace Qorva
