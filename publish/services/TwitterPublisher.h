// The publish dialog for Twitter: OAuth 1.0a sign-in in the dialog's
// browser, the service's media limits kept for a day, and the image with the
// message as one multipart status update.
#pragma once

#include "publish/services/OAuth1Publisher.h"

#include <QString>

namespace Qorva {
namespace Publish {

// Configuration (group "Services/Twitter"): "consumer_key", "consumer_secret"
// (in the token store), "host" (host name, optionally with a port; https),
// "callback_base" (the loopback callback's scheme and host) and "cookie_domain".
class TwitterPublisher : public OAuth1Publisher
{
    Q_OBJECT

public:
    enum ePublisherState
    {
        Preparing,
        Login,
        CheckingToken,
        GettingConfiguration,
        GettingRequestToken,
        WebLogin,
        GettingAccessToken,
        Ready,
        Uploading,
        Published
    };

    explicit TwitterPublisher(QWidget* parent);
    ~TwitterPublisher() override;

    // The Base64 signature of a request with the given token secret, by the
    // shared signer that GetOAuthHeader signs with; sorts params.
    QString GetTwitterSignature(OAuth1Signer::Params& params, const QString& url, const QString& method,
                                const QString& tokenSecret) const
    {
        return signer.signature(params, url, method, tokenSecret);
    }
    // The status as sent: cut to 140 minus the reserved characters, with "...".
    static QString StatusText(const QString& message, int charactersReserved);

protected:
    void SetState(const ePublisherState& s);
    void SetError(const QString& text);
    void RetrieveUsername(const QString& body);
    void GetAccessToken();
    void readConfiguration(int status, const QByteArray& body);
    bool configured() const override;
    QString address(const char* path) const;

protected slots:
    void OnShowBegins() override;
    void OnLoginPressed() override;
    void OnUploadPressed() override;
    void OnReplyFinished(QNetworkReply* reply) override;
    void OnSignOut() override;

protected:
    int charactersReserved = 25;
    ePublisherState state = Login;

    QString host;
};

} // namespace Publish
} // namespace Qorva
