// OAuth 1.0a request signing with HMAC-SHA1 (RFC 5849) for the blog and
// micro-blog publishers: protocol parameters, base string, key and the
// "Authorization" header value. The nonce and the clock can be replaced.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

class QUrl;

namespace Qorva {
namespace Publish {

class OAuth1Signer
{
public:
    // Values are held percent-encoded.
    using Params = QList<QPair<QString, QByteArray>>;

    OAuth1Signer() = default;
    OAuth1Signer(const QString& consumerKey, const QString& consumerSecret, const QString& callback);

    // UTF-8, then every byte outside A-Z, a-z, 0-9, "-", ".", "_", "~" as "%" and two upper-case hex digits.
    static QByteArray percentEncode(const QString& text);
    static QByteArray percentEncode(const QByteArray& bytes);

    // Sorts params by name, then value, and returns the signature base string.
    static QByteArray baseString(Params& params, const QString& url, const QString& method);
    // Sorts params by name, then value, and returns the Base64 signature.
    QString signature(Params& params, const QString& url, const QString& method,
                      const QString& tokenSecret) const;
    // Appends the protocol parameters and the signature to params and
    // returns the header value.
    QByteArray header(Params& params, const QString& url, const QString& method, bool withCallback,
                      bool withToken, const QString& token, const QString& tokenSecret) const;

    // Whether the consumer key and secret and the callback are all set.
    bool isConfigured() const
    {
        return !consumerKey.isEmpty() && !consumerSecret.isEmpty() && !callback.isEmpty();
    }

    // Reads the service's redirect to the callback address: the verifier is
    // emptied first, the token keeps its value unless the address carries one.
    static void readCallback(const QUrl& address, QString& token, QString& verifier);

    QString consumerKey, consumerSecret, callback;
    // A version-4 UUID with braces; the whole seconds since 1970 UTC.
    std::function<QString()> nonce;
    std::function<qint64()> clock;
};

} // namespace Publish
} // namespace Qorva

namespace Qorva {
namespace Publish {

// Reads a form-encoded token reply: the token is emptied first, the secret
// keeps its value unless the reply carries one; only "name=value" pieces count.
void readTokenReply(const QByteArray& body, QString& token, QString& tokenSecret);

} // namespace Publish
} // namespace Qorva
