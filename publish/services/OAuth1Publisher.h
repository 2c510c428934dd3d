// What the publishers that sign in with OAuth 1.0a share: the signer and the
// tokens, the signed requests, the stored sign-in and its removal, and the
// published link that the edit button opens.
#pragma once

#include "publish/dialog/PublishDialog.h"
#include "publish/services/OAuth1Signer.h"

#include <QString>

class QNetworkReply;
class QNetworkRequest;

namespace Qorva {
namespace Publish {

// The constructor names the dialog after the service and reads the stored
// token pair; each service reads its own configuration into the signer.
class OAuth1Publisher : public PublishDialog
{
public:
    QString GetConsumerKey() const { return signer.consumerKey; }
    QString GetConsumerSecret() const { return signer.consumerSecret; }
    QString GetAuthCallback() const { return signer.callback; }
    QByteArray GetOAuthHeader(OAuth1Signer::Params& params, const QString& url, const QString& method,
                              bool withCallback, bool withToken);

protected:
    OAuth1Publisher(QWidget* parent, const QString& service);

    // A request to url carrying the Authorization header signed over params.
    QNetworkRequest signedRequest(OAuth1Signer::Params& params, const QString& url, const QString& method,
                                  bool withCallback, bool withToken);
    // A signed GET, and a signed form-encoded POST of body.
    QNetworkReply* signedGet(const QString& url);
    QNetworkReply* signedPost(const QString& url, OAuth1Signer::Params params, const QByteArray& body,
                              bool withCallback, bool withToken);
    // Reads the request token pair from the reply; true when a token came.
    bool readRequestToken(int status, const QByteArray& body);
    // Keeps an access token pair read from the reply in the settings; false,
    // keeping nothing, unless both were read.
    bool storeAccessToken(int status, const QByteArray& body);
    // Forgets the tokens, the stored ones and the service's cookies.
    void forgetSignIn();

    void OnEditPressed() override;

    QString errorText;
    QString token;
    QString tokenSecret;
    QString verifier;
    QString publishedLink;

    OAuth1Signer signer;
    QString cookieDomain;
};

} // namespace Publish
} // namespace Qorva
