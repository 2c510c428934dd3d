// The OAuth 1.0a signature and header.
#include "publish/services/OAuth1Signer.h"

#include "publish/core/PublishHelpers.h"

#include <QDateTime>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>

#include <algorithm>

namespace Qorva {
namespace Publish {

OAuth1Signer::OAuth1Signer(const QString& key, const QString& secret, const QString& callbackAddress)
    : consumerKey(key), consumerSecret(secret), callback(callbackAddress)
{
}

QByteArray OAuth1Signer::percentEncode(const QByteArray& bytes)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(bytes.size() * 3);
    for (const char ch : bytes) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            out.append(char(c));
        } else {
            out.append('%');
            out.append(hex[c >> 4]);
            out.append(hex[c & 15]);
        }
    }
    return out;
}

QByteArray OAuth1Signer::percentEncode(const QString& text)
{
    return percentEncode(text.toUtf8());
}

QByteArray OAuth1Signer::baseString(Params& params, const QString& url, const QString& method)
{
    std::stable_sort(params.begin(), params.end(),
                     [](const QPair<QString, QByteArray>& a, const QPair<QString, QByteArray>& b) {
                         return a.first < b.first || (a.first == b.first && a.second < b.second);
                     });
    QByteArray normalised;
    for (int i = 0; i < params.size(); ++i) {
        if (i) normalised += '&';
        normalised += params[i].first.toLatin1() + '=' + params[i].second;
    }
    return method.toLatin1() + '&' + percentEncode(url) + '&' + percentEncode(normalised);
}

QString OAuth1Signer::signature(Params& params, const QString& url, const QString& method,
                                const QString& tokenSecret) const
{
    const QByteArray base = baseString(params, url, method);
    const QByteArray key = (consumerSecret + QLatin1Char('&') + tokenSecret).toLatin1();
    return QString::fromLatin1(hmacSha1(key, base));
}

void OAuth1Signer::readCallback(const QUrl& address, QString& token, QString& verifier)
{
    verifier.clear();
    for (const auto& item : QUrlQuery(address).queryItems(QUrl::FullyDecoded)) {
        if (item.first == QLatin1String("oauth_token")) token = item.second;
        if (item.first == QLatin1String("oauth_verifier")) verifier = item.second;
    }
}

QByteArray OAuth1Signer::header(Params& params, const QString& url, const QString& method, bool withCallback,
                                bool withToken, const QString& token, const QString& tokenSecret) const
{
    const QString once = nonce ? nonce() : QUuid::createUuid().toString().toLower();
    const qint64 now = clock ? clock() : QDateTime::currentSecsSinceEpoch();
    params.append({QStringLiteral("oauth_consumer_key"), percentEncode(consumerKey)});
    if (withCallback) params.append({QStringLiteral("oauth_callback"), percentEncode(callback)});
    params.append({QStringLiteral("oauth_nonce"), percentEncode(once)});
    params.append({QStringLiteral("oauth_signature_method"), QByteArrayLiteral("HMAC-SHA1")});
    if (withToken) params.append({QStringLiteral("oauth_token"), percentEncode(token)});
    params.append({QStringLiteral("oauth_timestamp"), QByteArray::number(now)});
    params.append({QStringLiteral("oauth_version"), QByteArrayLiteral("1.0")});
    const QString sig = signature(params, url, method, tokenSecret);
    params.append({QStringLiteral("oauth_signature"), percentEncode(sig)});
    QByteArray out = "OAuth ";
    bool first = true;
    for (const auto& p : params) {
        if (!p.first.contains(QLatin1String("oauth"))) continue;
        if (!first) out += ", ";
        first = false;
        out += p.first.toLatin1() + "=\"" + p.second + '"';
    }
    return out;
}

} // namespace Publish
} // namespace Qorva

namespace Qorva {
namespace Publish {

void readTokenReply(const QByteArray& body, QString& token, QString& tokenSecret)
{
    const int zero = body.indexOf('\0');
    const QString text = QString::fromLatin1(zero < 0 ? body : body.left(zero));
    token.clear();
    for (const QString& piece : text.split(QLatin1Char('&'), Qt::KeepEmptyParts)) {
        const QStringList parts = piece.split(QLatin1Char('='), Qt::KeepEmptyParts);
        if (parts.size() != 2) continue;
        if (parts[0] == QLatin1String("oauth_token")) token = parts[1];
        if (parts[0] == QLatin1String("oauth_token_secret")) tokenSecret = parts[1];
    }
}

} // namespace Publish
} // namespace Qorva
