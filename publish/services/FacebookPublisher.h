// The publish dialog for Facebook: OAuth 2 sign-in (implicit grant) in the
// dialog's browser, the user's albums from the Graph API, album creation and
// the multipart photo upload.
#pragma once

#include "publish/dialog/PublishDialog.h"

#include <QList>
#include <QString>

namespace Qorva {
namespace Publish {

// Configuration (group "Services/Facebook" of the publish settings): "app_id",
// "graph_host", "login_host", "web_host" (host names, optionally with a port)
// and "cookie_domain". Without one of them the publisher sends nothing.
class FacebookPublisher : public PublishDialog
{
    Q_OBJECT

public:
    struct AlbumItem
    {
        QString name;
        QString id;
    };

    enum ePublisherState
    {
        Preparing,
        Login,
        CheckingToken,
        WebLogin,
        GettingAlbums,
        CreatingAlbum,
        Ready,
        Uploading,
        Published
    };

    explicit FacebookPublisher(QWidget* parent);
    ~FacebookPublisher() override;

    QString GetAppId() const;

protected:
    void SetState(const ePublisherState& s);
    void SetError(const QString& reason);
    void GetAlbumsList();
    void RetrieveUsername(const QString& body);
    void RetrieveAlbums(const QString& body);
    void CreateDefaultAlbum(const QString& name);
    void UploadImage(const QString& albumId);

    bool configured() const override;
    QString loginSuccessAddress() const;
    QUrl graphUrl(const QString& path) const;
    void startWebLogin();
    void webLoginReply(QNetworkReply* reply, int status, const QByteArray& body);

protected slots:
    void OnShowBegins() override;
    void OnLoginPressed() override;
    void OnUploadPressed() override;
    void OnEditPressed() override;
    void OnReplyFinished(QNetworkReply* reply) override;
    void OnSignOut() override;

protected:
    QString lastError;
    QString accessToken;
    QString photoLink;
    QString lastAlbum;
    ePublisherState state = Login;
    QList<AlbumItem> albums;

    QString appId, graphHost, loginHost, webHost, cookieDomain;
};

} // namespace Publish
} // namespace Qorva
