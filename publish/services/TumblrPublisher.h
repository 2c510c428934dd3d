// The publish dialog for Tumblr: OAuth 1.0a sign-in in the dialog's browser,
// the user's blogs, and the image as a form-encoded photo post.
#pragma once

#include "publish/services/OAuth1Publisher.h"

#include <QString>
#include <QVector>

namespace Qorva {
namespace Publish {

// Configuration (group "Services/Tumblr"): "consumer_key", "consumer_secret"
// (in the token store), "api_host", "auth_host" (host names, optionally with
// a port; https), "callback_base" (the loopback callback's scheme and host)
// and "cookie_domain".
class TumblrPublisher : public OAuth1Publisher
{
    Q_OBJECT

public:
    enum ePublisherState
    {
        Preparing,
        Login,
        CheckingToken,
        GettingRequestToken,
        WebLogin,
        GettingAccessToken,
        GettingUserData,
        Ready,
        Uploading,
        Published
    };

    // The longest percent-encoded image a post may carry.
    static const int MaxEncodedImage = 10485760;

    explicit TumblrPublisher(QWidget* parent);
    ~TumblrPublisher() override;

    // The Base64 signature of a request with the given token secret, by the
    // shared signer that GetOAuthHeader signs with; sorts params.
    QString GetTumblrSignature(OAuth1Signer::Params& params, const QString& url, const QString& method,
                               const QString& tokenSecret) const
    {
        return signer.signature(params, url, method, tokenSecret);
    }

protected:
    void SetState(const ePublisherState& s);
    void SetError(const QString& text);
    void RetrieveUserdata(const QString& body);
    void GetAccessToken();
    void sendUserInfo();
    bool configured() const override;

protected slots:
    void OnShowBegins() override;
    void OnLoginPressed() override;
    void OnUploadPressed() override;
    void OnReplyFinished(QNetworkReply* reply) override;
    void OnSignOut() override;

protected:
    QString lastBlog;
    QVector<QString> blogs;
    ePublisherState state = Login;

    QString apiHost, authHost;
};

} // namespace Publish
} // namespace Qorva
