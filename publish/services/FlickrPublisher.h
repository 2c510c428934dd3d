// The publish dialog for Flickr: the service's frob-and-token sign-in with
// MD5-signed parameters, the token check, and the multipart upload.
#pragma once

#include "publish/dialog/PublishDialog.h"

#include <QList>
#include <QPair>
#include <QString>

class QDomDocument;

namespace Qorva {
namespace Publish {

// Configuration (group "Services/Flickr"): "api_key", "api_secret" (in the
// token store), "rest_base", "upload_base", "auth_base", "photo_base" (scheme
// and host), "callback_base" (the loopback callback's scheme and host),
// "web_page" (the application's web page), "owner_cookie_domain" and
// "cookie_domain".
class FlickrPublisher : public PublishDialog
{
    Q_OBJECT

public:
    using Params = QList<QPair<QString, QString>>;

    enum ePublisherState
    {
        Preparing,
        Login,
        CheckingToken,
        GettingFrob,
        WebLogin,
        GettingToken,
        Ready,
        Uploading,
        Published
    };

    explicit FlickrPublisher(QWidget* parent);
    ~FlickrPublisher() override;

    QString GetApiKey() const { return apiKey; }
    QString GetApiSecret() const { return apiSecret; }
    QString GetAuthCallback() const;
    // Sorts params, appends the signature and joins them.
    QString GetParamStr(Params& params);
    // The MD5 signature of the sorted params under the secret.
    static QString GetApiSig(Params& params, const QString& secret);

protected:
    void SetState(const ePublisherState& s);
    void SetError(const QString& text);
    void ExchangeFrob();
    void postRest(Params params);
    bool configured() const override;
    // Parses a reply; false with the error text set when it is no XML.
    bool parseXml(const QByteArray& body, QDomDocument& document, QString& error) const;
    void showUser(const QDomDocument& document);
    void webLoginReply(QNetworkReply* reply, int status);

protected slots:
    void OnShowBegins() override;
    void OnLoginPressed() override;
    void OnUploadPressed() override;
    void OnEditPressed() override;
    void OnReplyFinished(QNetworkReply* reply) override;
    void OnSignOut() override;

protected:
    QString errorText;
    QString authToken;
    QString frob;
    QString photoLink;
    ePublisherState state = Login;

    QString apiKey, apiSecret, restBase, uploadBase, authBase, photoBase, callbackBase, webPage,
        ownerCookieDomain, cookieDomain;
};

} // namespace Publish
} // namespace Qorva
