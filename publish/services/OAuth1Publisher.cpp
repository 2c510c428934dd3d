// The signed requests, stored tokens and sign-out of the OAuth 1.0a publishers.
#include "publish/services/OAuth1Publisher.h"

#include "publish/core/PublishHelpers.h"
#include "publish/services/ServiceSupport.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace Qorva {
namespace Publish {

OAuth1Publisher::OAuth1Publisher(QWidget* parent, const QString& service) : PublishDialog(parent)
{
    serviceName = service;
    setWindowTitle(publishTr(QT_TRANSLATE_NOOP("Qorva::Publish", "%1 Publishing")).arg(serviceName));
    token = GetSettingValue(serviceName, QStringLiteral("auth_token"));
    tokenSecret = GetSettingValue(serviceName, QStringLiteral("auth_secret"));
}

QByteArray OAuth1Publisher::GetOAuthHeader(OAuth1Signer::Params& params, const QString& url,
                                           const QString& method, bool withCallback, bool withToken)
{
    return signer.header(params, url, method, withCallback, withToken, token, tokenSecret);
}

QNetworkRequest OAuth1Publisher::signedRequest(OAuth1Signer::Params& params, const QString& url,
                                               const QString& method, bool withCallback, bool withToken)
{
    QNetworkRequest request{QUrl(url)};
    request.setRawHeader("Authorization", GetOAuthHeader(params, url, method, withCallback, withToken));
    return request;
}

QNetworkReply* OAuth1Publisher::signedGet(const QString& url)
{
    OAuth1Signer::Params params;
    return networkManager->get(signedRequest(params, url, QStringLiteral("GET"), false, true));
}

QNetworkReply* OAuth1Publisher::signedPost(const QString& url, OAuth1Signer::Params params,
                                           const QByteArray& body, bool withCallback, bool withToken)
{
    QNetworkRequest request = signedRequest(params, url, QStringLiteral("POST"), withCallback, withToken);
    request.setRawHeader("Content-Type", "application/x-www-form-urlencoded");
    return networkManager->post(request, body);
}

bool OAuth1Publisher::readRequestToken(int status, const QByteArray& body)
{
    if (status != 200) return false;
    readTokenReply(body, token, tokenSecret);
    return !token.isEmpty();
}

bool OAuth1Publisher::storeAccessToken(int status, const QByteArray& body)
{
    if (status == 200) readTokenReply(body, token, tokenSecret);
    if (status != 200 || token.isEmpty() || tokenSecret.isEmpty()) return false;
    PutSettingValue(serviceName, QStringLiteral("auth_token"), token);
    PutSettingValue(serviceName, QStringLiteral("auth_secret"), tokenSecret);
    return true;
}

void OAuth1Publisher::forgetSignIn()
{
    token.clear();
    tokenSecret.clear();
    verifier.clear();
    RemoveSettingValue(serviceName, QString());
    PurgeCookiesForDomain(cookieDomain);
}

void OAuth1Publisher::OnEditPressed()
{
    openWebLink(publishedLink);
}

} // namespace Publish
} // namespace Qorva
