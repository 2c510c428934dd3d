// The publish dialog for Google's photo-album service, shown as "Google+":
// OAuth 2 sign-in with the authorization-code grant in the dialog's browser
// and the refresh-token grant afterwards, the album feed with the
// application's default album, album creation and the Atom photo upload.
#pragma once

#include "publish/dialog/PublishDialog.h"

#include <QList>
#include <QString>

class QDomDocument;
class QDomElement;

namespace Qorva {
namespace Publish {

// Configuration (group "Services/Google+"): "client_id", "client_secret" (in
// the token store), "accounts_base" (authorization and token endpoints),
// "api_base" (user info and the profile scope), "data_base" (album feeds,
// entries and the data scope), "photo_page_base", "callback_base" (the
// loopback redirect address), "service_cookie_domain", "provider_cookie_domain".
class PicasaPublisher : public PublishDialog
{
    Q_OBJECT

public:
    struct AlbumItem
    {
        QString title;
        QString feedUrl;
    };

    enum ePublisherState
    {
        Preparing,
        Login,
        RefreshingToken,
        WebLogin,
        ExchangingCode,
        GettingUserInfo,
        GettingAlbums,
        CreatingDefaultAlbum,
        Ready,
        CreatingAlbum,
        Uploading,
        Published
    };

    explicit PicasaPublisher(QWidget* parent);
    ~PicasaPublisher() override;

    QString GetClientId() const { return clientId; }
    QString GetClientSecret() const { return clientSecret; }
    QString GetAuthCallback() const { return callbackBase; }

protected:
    void SetState(const ePublisherState& s);
    void SetError(const QString& text);
    void ExchangeRefreshToken();
    void ExchangeCode();
    void GetUserInfo();
    void UploadImage(const QString& feedUrl);

    bool configured() const override;
    void postToken(const QByteArray& body);
    QByteArray albumEntry(const QString& name) const;
    void postAlbum(const QString& name);
    QString feedBase() const;
    // A feed address from a reply with the token appended, or empty when it
    // is not https on the configured data host.
    QUrl tokenUrl(const QString& address) const;
    bool parseXml(const QByteArray& body, QDomDocument& document);
    void readAlbumFeed(const QDomDocument& document);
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
    QString authCode;
    QString accessToken;
    QString refreshToken;
    QString defaultAlbumId;
    QString userId;
    QString photoLink;
    QString lastAlbum;
    ePublisherState state = Login;
    QList<AlbumItem> albums;

    QString clientId, clientSecret, accountsBase, apiBase, dataBase, photoPageBase, callbackBase,
        serviceCookieDomain, providerCookieDomain;
};

} // namespace Publish
} // namespace Qorva
