// Configuration lookup, reply-value checks and multipart helpers.
#include "publish/services/ServiceSupport.h"

#include "publish/core/JsonItem.h"
#include "publish/core/PublishHelpers.h"
#include "publish/core/TokenStore.h"
#include "publish/services/OAuth1Signer.h"

#include <QDesktopServices>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QSettings>

namespace Qorva {
namespace Publish {

// Serves the publishers in three ways: it reads their settings, tests values from replies before
// they are used in addresses or opened, and assembles multipart bodies. Configuration lookups go
// through configGroup and configValue, so an unset key reaches the caller as an empty string to
// test for. The functions keep no state of their own; settings, token store, request and reply are
// passed in by the caller.
const char* const NotConfiguredError = "Service not configured";
const char* const UploadBoundary = "---------------------------60685664680997511555179565881338";

QString configGroup(const QString& serviceName)
{
    return QStringLiteral("Services/") + serviceName;
}

// The beginGroup and endGroup calls must stay paired, because settings is shared and a group left
// open would prefix the keys of every later lookup.
QString configValue(QSettings& settings, TokenStore& tokens, const QString& serviceName, const QString& key)
{
    if (TokenStore::isSecretKey(key)) return tokens.value(configGroup(serviceName), key);
    settings.beginGroup(configGroup(serviceName));
    const QString value = settings.value(key).toString();
    settings.endGroup();
    return value;
}

OAuth1Signer configuredSigner(QSettings& settings, TokenStore& tokens, const QString& serviceName,
                              const char* callbackPath)
{
    auto config = [&](const char* key) {
        return configValue(settings, tokens, serviceName, QLatin1String(key));
    };
    // An unset base must give an empty callback rather than the path alone, since TumblrPublisher
    // tests the callback for emptiness before using it.
    const QString callbackBase = config("callback_base");
    return OAuth1Signer(config("consumer_key"), config("consumer_secret"),
                        callbackBase.isEmpty() ? QString() : callbackBase + QLatin1String(callbackPath));
}

// Compares against ASCII ranges, so accented letters fail too. "ab_1.2" passes, while "a/b" stops
// at the slash and cannot add a path segment.
bool isSafeId(const QString& id)
{
    if (id.isEmpty()) return false;
    for (QChar c : id) {
        const ushort u = c.unicode();
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                        u == '-' || u == '_' || u == '.';
        if (!ok) return false;
    }
    return true;
}

bool isHostName(const QString& name)
{
    if (name.isEmpty()) return false;
    for (QChar c : name) {
        const ushort u = c.unicode();
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                        u == '-' || u == '.';
        if (!ok) return false;
    }
    return true;
}

bool isWebLink(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

void openWebLink(const QString& link)
{
    const QUrl url(link);
    if (isWebLink(url)) QDesktopServices::openUrl(url);
}

// An absent port counts as 443 on both sides, so an address without a port matches a base that
// spells out 443, while 8443 does not. The scheme of base is not examined.
bool isSameSecureHost(const QUrl& address, const QUrl& base)
{
    return address.isValid() && address.scheme().toLower() == QLatin1String("https") &&
           address.host().compare(base.host(), Qt::CaseInsensitive) == 0 &&
           address.port(443) == base.port(443);
}

// Line breaks are among the dropped characters, since one inside the name would end the header
// line early, and a double quote would end the quoted value.
QString cleanFileName(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (QChar c : name) {
        const ushort u = c.unicode();
        if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0) || u == '"' || u == '\\') continue;
        out.append(c);
    }
    return out;
}

// Looks for the bare boundary, without the leading hyphens of a delimiter line, and draws again
// until no part contains the candidate.
QByteArray safeBoundary(const QByteArray& boundary, const QList<QByteArray>& parts)
{
    auto occurs = [&parts](const QByteArray& b) {
        for (const QByteArray& part : parts)
            if (part.contains(b)) return true;
        return false;
    };
    QByteArray candidate = boundary;
    while (occurs(candidate)) {
        candidate = QByteArray(27, '-');
        for (int i = 0; i < 32; ++i)
            candidate.append(char('0' + QRandomGenerator::global()->bounded(10)));
    }
    return candidate;
}

// The boundary has to be settled before anything is written, as each delimiter and the
// Content-Type must carry the same one. fileHeader comes without a final line break, because the
// blank line after it is added here.
QByteArray formDataBody(QNetworkRequest& request, const QList<QPair<QByteArray, QByteArray>>& fields,
                        const QByteArray& fileHeader, const QByteArray& fileBytes)
{
    QList<QByteArray> parts = {fileHeader, fileBytes};
    for (const auto& f : fields)
        parts << f.second;
    const QByteArray boundary = safeBoundary(UploadBoundary, parts);

    QByteArray body;
    for (const auto& f : fields)
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + f.first + "\"\r\n\r\n" +
                f.second + "\r\n";
    body += "--" + boundary + "\r\n" + fileHeader + "\r\n\r\n" + fileBytes + "\r\n";
    body += "--" + boundary + "--\r\n";
    request.setRawHeader("Content-Type", "multipart/form-data; boundary=" + boundary);
    return body;
}

// A reply that never got an HTTP response has no status attribute and yields 0, so callers'
// comparisons with 200 or 201 fail as they do for an error status.
int finishedStatus(QNetworkReply* reply)
{
    reply->deleteLater();
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// name is left untouched when the result is false.
bool jsonUserName(const QString& body, QString& name)
{
    JsonItem json;
    if (!json.Parse(body)) return false;
    const JsonItem* member = json.getMember(QStringLiteral("name"));
    if (!member || member->GetType() != JsonItem::TypeString) return false;
    name = UnescapeUtf8(member->getValue());
    return true;
}

QString xmlEscape(const QString& text)
{
    // toHtmlEscaped leaves the apostrophe alone. It is replaced afterwards so that the ampersand
    // of its entity is not escaped again: a&b's becomes a&amp;b&apos;s.
    return text.toHtmlEscaped().replace(QLatin1Char('\''), QLatin1String("&apos;"));
}

// Expects characters up to U+00FF only. For example, U+00C3 followed by U+00A9 turns into the
// bytes C3 A9, which decode to the single character U+00E9.
QString latin1ToUtf8(const QString& text)
{
    return QString::fromUtf8(text.toLatin1());
}

} // namespace Publish
} // namespace Qorva
