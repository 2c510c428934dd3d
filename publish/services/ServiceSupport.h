// What the publishers share beyond the dialog: their configuration (service
// addresses and credentials, kept outside the groups that sign-out clears),
// the checks on values taken from replies, and the multipart pieces.
#pragma once

#include "publish/core/XmlReply.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

class QNetworkReply;
class QNetworkRequest;
class QSettings;

namespace Qorva {
namespace Publish {

class OAuth1Signer;
class TokenStore;

// The reason a publisher records when an address or credential is missing.
extern const char* const NotConfiguredError;

// Group of the publish settings (and of the token store for secrets) that
// holds one service's configuration; separate from the service's own group,
// which sign-out removes.
QString configGroup(const QString& serviceName);

// A configuration value; a key that TokenStore::isSecretKey accepts is read
// from the token store, every other from the publish settings in plain text.
QString configValue(QSettings& settings, TokenStore& tokens, const QString& serviceName, const QString& key);

// The signer of an OAuth 1.0a service from its configuration: "consumer_key",
// "consumer_secret", and "callback_base" followed by callbackPath as the
// callback (none when "callback_base" is not set).
OAuth1Signer configuredSigner(QSettings& settings, TokenStore& tokens, const QString& serviceName,
                              const char* callbackPath);

// Ids from replies go into addresses only when made of letters, digits, "-",
// "_" and ".", and not empty.
bool isSafeId(const QString& id);
// A host name as a blog identifier: letters, digits, "-" and ".".
bool isHostName(const QString& name);
// Links opened in the desktop's browser are http or https only.
bool isWebLink(const QUrl& url);
// Opens the link (a published image's page) in the desktop's browser when it
// is a web link; does nothing otherwise.
void openWebLink(const QString& link);
// Whether address is https on the host and port of base.
bool isSameSecureHost(const QUrl& address, const QUrl& base);

// The file name of a multipart header without control characters, double
// quotes and backslashes.
QString cleanFileName(const QString& name);

// The boundary, or when it occurs in one of the parts a random one of the
// same form (27 hyphens and 32 digits) that occurs in none.
QByteArray safeBoundary(const QByteArray& boundary, const QList<QByteArray>& parts);

// The fixed boundary of the uploads.
extern const char* const UploadBoundary;

// A multipart/form-data upload's body: the text fields (name and value) in
// order, then the file part, its header lines and then its bytes. The
// boundary is UploadBoundary unless it occurs in a value, the file's header
// or its bytes (safeBoundary); request gets the matching Content-Type.
QByteArray formDataBody(QNetworkRequest& request, const QList<QPair<QByteArray, QByteArray>>& fields,
                        const QByteArray& fileHeader, const QByteArray& fileBytes);

// The user's name from a JSON reply: its string member "name", unescaped;
// false when the reply has none.
bool jsonUserName(const QString& body, QString& name);

// Text escaped for XML character data and attribute values.
QString xmlEscape(const QString& text);

// The HTTP status of a finished reply, which this schedules for deletion: its
// bytes stay readable until control returns to the event loop.
int finishedStatus(QNetworkReply* reply);

// Text read one character per byte turned back into its bytes and decoded as UTF-8.
QString latin1ToUtf8(const QString& text);

} // namespace Publish
} // namespace Qorva
