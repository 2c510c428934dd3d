// The Facebook publisher's states, requests and replies.
#include "publish/services/FacebookPublisher.h"

#include "gui/values/QorvaComboBox.h"
#include "publish/core/JsonItem.h"
#include "publish/core/PublishHelpers.h"
#include "publish/dialog/Ui_publishui.h"
#include "publish/services/ServiceSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProgressBar>
#include <QPushButton>
#include <QRegExp>
#include <QTextEdit>
#include <QWebPage>
#include <QWebView>

namespace Qorva {
namespace Publish {

namespace {

const char* const DefaultAlbumName = "QORVA Software Photos";

} // namespace

FacebookPublisher::FacebookPublisher(QWidget* parent) : PublishDialog(parent)
{
    serviceName = QStringLiteral("Facebook");
    setWindowTitle(publishTr(QT_TRANSLATE_NOOP("Qorva::Publish", "%1 Publishing")).arg(serviceName));
    accessToken = GetSettingValue(serviceName, QStringLiteral("auth_token"));
    lastAlbum = GetSettingValue(serviceName, QStringLiteral("last_album"));
    appId = configValue(settings, tokens, serviceName, QStringLiteral("app_id"));
    graphHost = configValue(settings, tokens, serviceName, QStringLiteral("graph_host"));
    loginHost = configValue(settings, tokens, serviceName, QStringLiteral("login_host"));
    webHost = configValue(settings, tokens, serviceName, QStringLiteral("web_host"));
    cookieDomain = configValue(settings, tokens, serviceName, QStringLiteral("cookie_domain"));
    // The login-success page carries the token in its address: the browser
    // never loads it, so the token reaches nobody but this publisher.
    if (!loginHost.isEmpty()) AnswerInProcess(loginSuccessAddress());
    SetState(CheckingToken);
}

FacebookPublisher::~FacebookPublisher() = default;

QString FacebookPublisher::GetAppId() const
{
    return appId;
}

bool FacebookPublisher::configured() const
{
    return !appId.isEmpty() && !graphHost.isEmpty() && !loginHost.isEmpty() && !webHost.isEmpty() &&
           !cookieDomain.isEmpty();
}

QString FacebookPublisher::loginSuccessAddress() const
{
    return QStringLiteral("https://") + loginHost + QStringLiteral("/connect/login_success.html");
}

QUrl FacebookPublisher::graphUrl(const QString& path) const
{
    QUrl url(QStringLiteral("https://") + graphHost + path);
    url.setQuery(QStringLiteral("access_token=") + QString::fromLatin1(QUrl::toPercentEncoding(accessToken)),
                 QUrl::StrictMode);
    return url;
}

void FacebookPublisher::SetState(const ePublisherState& s)
{
    state = s;
    const bool withAlbums = s == Ready && !albums.isEmpty();
    ShowStepControls(StepOf(s), /*canShow=*/!photoLink.isEmpty());
    form->comboLabel->setVisible(withAlbums);
    form->comboBox->setVisible(withAlbums);
    form->albumCheckBox->setVisible(withAlbums);
    if (withAlbums) {
        QList<QPair<QString, QVariant>> items;
        int current = 0;
        for (const AlbumItem& album : albums)
            items.append({album.name, album.id});
        for (int i = 0; i < albums.size(); ++i)
            if (albums[i].name == lastAlbum) {
                current = i;
                break;
            }
        FillChoices(publishTr(QT_TRANSLATE_NOOP("Qorva::Publish", "Select album:")), items, current);
    }
    PlaceStep(StepOf(s), lastError);
    // The album is made on the way to the upload: to the user it is the upload.
    if (s == CreatingAlbum)
        form->textLabel->setText(publishTr(QT_TRANSLATE_NOOP("Qorva::Publish", "Uploading...")));
}

void FacebookPublisher::SetError(const QString& reason)
{
    lastError = reason;
    SetState(Login);
}

void FacebookPublisher::OnShowBegins()
{
    StartSaving();
    OnLoginPressed();
}

void FacebookPublisher::OnLoginPressed()
{
    lastError.clear();
    if (!configured()) {
        SetError(QString::fromLatin1(NotConfiguredError));
        return;
    }
    currentReply = networkManager->get(QNetworkRequest(graphUrl(QStringLiteral("/me"))));
    SetState(CheckingToken);
}

void FacebookPublisher::GetAlbumsList()
{
    currentReply = networkManager->get(QNetworkRequest(graphUrl(QStringLiteral("/me/albums"))));
    SetState(GettingAlbums);
}

void FacebookPublisher::RetrieveUsername(const QString& body)
{
    QString name;
    if (jsonUserName(body, name)) ShowSignedIn(name);
}

void FacebookPublisher::RetrieveAlbums(const QString& body)
{
    JsonItem json;
    if (!json.Parse(body)) return;
    albums.clear();
    albums.append({QString::fromLatin1(DefaultAlbumName), QStringLiteral("me")});
    const JsonItem* data = json.getMember(QStringLiteral("data"));
    if (!data || data->getItemsNumber() == 0) return;
    const int count = data->getItemsNumber();
    for (int i = 0; i < count; ++i) {
        const JsonItem* item = data->getItem(i);
        if (!item) continue;
        if (item->getMemberValue(QStringLiteral("can_upload")) != QLatin1String("true")) continue;
        if (item->getMemberValue(QStringLiteral("type")) == QLatin1String("app")) continue;
        const QString id = item->getMemberValue(QStringLiteral("id"));
        // An id that could change the upload's address is not offered.
        if (!isSafeId(id)) continue;
        albums.append({UnescapeUtf8(item->getMemberValue(QStringLiteral("name"))), id});
    }
}

void FacebookPublisher::OnUploadPressed()
{
    if (state != Ready) return;
    if (form->albumCheckBox->isChecked()) {
        QString name = form->comboBox->currentText();
        if (name.isEmpty()) name = publishTr(QT_TRANSLATE_NOOP("Qorva::Publish", "New Album"));
        CreateDefaultAlbum(name);
        return;
    }
    const int index = form->comboBox->currentIndex();
    QString albumId = QStringLiteral("me");
    if (!albums.isEmpty() && index >= 0) albumId = form->comboBox->itemData(index, Qt::UserRole).toString();
    PutSettingValue(serviceName, QStringLiteral("last_album"),
                    index >= 0 ? form->comboBox->itemText(index) : QString());
    UploadImage(albumId);
}

void FacebookPublisher::CreateDefaultAlbum(const QString& name)
{
    lastAlbum = name;
    QNetworkRequest request(graphUrl(QStringLiteral("/me/albums")));
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/x-www-form-urlencoded"));
    const QByteArray body =
        "name=" + QUrl::toPercentEncoding(name) + "&message=" + "&privacy={'value':'EVERYONE'}";
    currentReply = networkManager->post(request, body);
    SetState(CreatingAlbum);
}

void FacebookPublisher::UploadImage(const QString& albumId)
{
    SetState(Preparing);
    const bool encoded = WaitSaving();
    if (state != Preparing) return;
    if (!encoded || !isSafeId(albumId)) {
        SetError(QStringLiteral("Can't upload image"));
        return;
    }
    const QString base = fileBaseName.isEmpty() ? QStringLiteral("Image") : fileBaseName;
    const QString format = uploadFormat;
    const QByteArray message = form->textEdit->toPlainText().toUtf8();
    const QByteArray fileLine =
        (QStringLiteral("Content-Disposition: form-data; name=\"source\"; filename=\"") +
         cleanFileName(base + QLatin1Char('.') + format) + QLatin1Char('"'))
            .toLatin1();
    const QByteArray typeLine = "Content-Type: image/" + format.toLatin1();
    QNetworkRequest request(graphUrl(QLatin1Char('/') + albumId + QStringLiteral("/photos")));
    const QByteArray body = formDataBody(request, {{"message", message}, {"submit", "Upload"}},
                                         fileLine + "\r\n" + typeLine, encodedBytes);
    PostUpload(request, body);
    SetState(Uploading);
}

void FacebookPublisher::startWebLogin()
{
    const QString address = QStringLiteral("https://") + loginHost +
                            QStringLiteral("/dialog/oauth?client_id=") + appId +
                            QStringLiteral("&redirect_uri=") + loginSuccessAddress() +
                            QStringLiteral("&scope=publish_actions,user_photos&response_type=token");
    webView->load(QUrl(address, QUrl::TolerantMode));
    SetState(WebLogin);
}

void FacebookPublisher::OnReplyFinished(QNetworkReply* reply)
{
    const int status = finishedStatus(reply);
    // The browser's own replies are only looked at: their bytes belong to the page.
    if (reply != currentReply) {
        if (state == WebLogin) webLoginReply(reply, status, reply->peek(reply->bytesAvailable()));
        return;
    }
    const QByteArray body = reply->readAll();
    switch (state) {
    case CheckingToken:
        if (status == 200) {
            RetrieveUsername(bodyText(body));
            GetAlbumsList();
        } else {
            startWebLogin();
        }
        break;
    case WebLogin:
        webLoginReply(reply, status, body);
        break;
    case GettingAlbums:
        if (status == 200) {
            RetrieveAlbums(bodyText(body));
            SetState(Ready);
        } else {
            SetError(QStringLiteral("Can't get albums"));
        }
        break;
    case CreatingAlbum: {
        JsonItem json;
        QString id;
        if (status == 200 && json.Parse(bodyText(body))) id = json.getMemberValue(QStringLiteral("id"));
        if (!id.isEmpty() && isSafeId(id)) {
            PutSettingValue(serviceName, QStringLiteral("last_album"), lastAlbum);
            UploadImage(id);
        } else {
            SetError(QStringLiteral("Can't create custom album"));
        }
        break;
    }
    case Uploading:
        if (status == 200) {
            JsonItem json;
            if (json.Parse(bodyText(body)) && json.getMember(QStringLiteral("id"))) {
                const QString id = json.getMemberValue(QStringLiteral("id"));
                if (isSafeId(id))
                    photoLink = QStringLiteral("http://") + webHost + QStringLiteral("/photo.php?fbid=") + id;
            }
            SetState(Published);
        } else {
            SetError(QStringLiteral("Can't upload image"));
        }
        break;
    default:
        break;
    }
}

void FacebookPublisher::webLoginReply(QNetworkReply* reply, int status, const QByteArray& body)
{
    const QRegExp separators(QStringLiteral("\\?|\\#|\\&"));
    auto tokenIn = [](const QStringList& pieces, int from, bool* denied) -> QString {
        for (int i = from; i < pieces.size(); ++i) {
            const QStringList parts = pieces[i].split(QLatin1Char('='), Qt::KeepEmptyParts);
            if (parts.size() != 2) continue;
            if (parts[0] == QLatin1String("access_token")) return parts[1];
            if (denied && parts[0] == QLatin1String("error") && parts[1] == QLatin1String("access_denied"))
                *denied = true;
        }
        return QString();
    };

    if (status == 301 || status == 302) {
        const QString target =
            reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl().toString();
        const QStringList pieces = target.split(separators, Qt::KeepEmptyParts);
        if (pieces.isEmpty() || !pieces.first().startsWith(loginSuccessAddress())) return;
        webView->page()->triggerAction(QWebPage::Stop);
        bool denied = false;
        const QString token = tokenIn(pieces, 1, &denied);
        if (!token.isEmpty()) {
            accessToken = token;
            PutSettingValue(serviceName, QStringLiteral("auth_token"), accessToken);
            OnLoginPressed();
            return;
        }
        if (denied) lastError = QStringLiteral("Access denied");
        webView->stop();
        SetError(QStringLiteral("Can't get access token"));
        return;
    }
    const QString permissionPage =
        QStringLiteral("https://") + loginHost + QStringLiteral("/dialog/oauth/write");
    if (status == 200 && reply->url().toString().startsWith(permissionPage)) {
        webView->page()->triggerAction(QWebPage::Stop);
        const QString token = tokenIn(bodyText(body).split(separators, Qt::KeepEmptyParts), 0, nullptr);
        if (!token.isEmpty()) {
            accessToken = token;
            PutSettingValue(serviceName, QStringLiteral("auth_token"), accessToken);
        }
        OnLoginPressed();
    }
}

void FacebookPublisher::OnEditPressed()
{
    openWebLink(photoLink);
}

void FacebookPublisher::OnSignOut()
{
    accessToken.clear();
    RemoveSettingValue(serviceName, QString());
    PurgeCookiesForDomain(cookieDomain);
    SetState(Login);
}

} // namespace Publish
} // namespace Qorva
