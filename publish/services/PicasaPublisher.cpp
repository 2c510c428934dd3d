// The photo-album publisher's states, token grants, feeds and entries.
#include "publish/services/PicasaPublisher.h"

#include "gui/values/QorvaComboBox.h"
#include "pixels/identity/AppVars.h"
#include "publish/core/JsonItem.h"
#include "publish/core/PublishHelpers.h"
#include "publish/dialog/Ui_publishui.h"
#include "publish/services/ServiceSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDomDocument>
#include <QLabel>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QUrlQuery>
#include <QWebPage>
#include <QWebView>

namespace Qorva {
namespace Publish {

namespace {

const char* const DefaultAlbumTitle = "QORVA Software";
const char* const AtomNs = "http://www.w3.org/2005/Atom";
const char* const MediaNs = "http://search.yahoo.com/mrss/";
const char* const PhotoNs = "http://schemas.google.com/photos/2007";
const char* const KindScheme = "http://schemas.google.com/g/2005#kind";
const char* const AlbumKind = "http://schemas.google.com/photos/2007#album";
const char* const PhotoKind = "http://schemas.google.com/photos/2007#photo";

QString childText(const QDomElement& e, const char* name)
{
    return e.firstChildElement(QLatin1String(name)).text();
}

QString feedAddress(const QDomElement& entry)
{
    return childText(entry, "id").replace(QLatin1String("entry"), QLatin1String("feed"));
}

} // namespace

PicasaPublisher::PicasaPublisher(QWidget* parent) : PublishDialog(parent)
{
    serviceName = QStringLiteral("Google+");
    setWindowTitle(publishTr(QT_TRANSLATE_NOOP("Qorva::Publish", "%1 Publishing")).arg(serviceName));
    refreshToken = GetSettingValue(serviceName, QStringLiteral("refresh_token"));
    defaultAlbumId = GetSettingValue(serviceName, QStringLiteral("default_album"));
    lastAlbum = GetSettingValue(serviceName, QStringLiteral("last_album"));
    auto config = [this](const char* key) {
        return configValue(settings, tokens, serviceName, QLatin1String(key));
    };
    clientId = config("client_id");
    clientSecret = config("client_secret");
    accountsBase = config("accounts_base");
    apiBase = config("api_base");
    dataBase = config("data_base");
    photoPageBase = config("photo_page_base");
    callbackBase = config("callback_base");
    serviceCookieDomain = config("service_cookie_domain");
    providerCookieDomain = config("provider_cookie_domain");
    // The code comes back on the loopback address; it is answered in-process.
    if (!callbackBase.isEmpty()) AnswerInProcess(callbackBase);
    SetState(RefreshingToken);
}

PicasaPublisher::~PicasaPublisher() = default;

bool PicasaPublisher::configured() const
{
    for (const QString* value : {&clientId, &clientSecret, &accountsBase, &apiBase, &dataBase, &photoPageBase,
                                 &callbackBase, &serviceCookieDomain, &providerCookieDomain})
        if (value->isEmpty()) return false;
    return true;
}

QString PicasaPublisher::feedBase() const
{
    return dataBase + QStringLiteral("/data/feed/api/user/");
}

QUrl PicasaPublisher::tokenUrl(const QString& address) const
{
    const QUrl url(address, QUrl::StrictMode);
    if (!isSameSecureHost(url, QUrl(dataBase))) return QUrl();
    return QUrl(address + QStringLiteral("?access_token=") + accessToken);
}

void PicasaPublisher::SetState(const ePublisherState& s)
{
    state = s;
    const bool withAlbums = s == Ready && !albums.isEmpty();
    ShowStepControls(StepOf(s));
    form->comboLabel->setVisible(withAlbums);
    form->comboBox->setVisible(withAlbums);
    form->albumCheckBox->setVisible(withAlbums);
    if (withAlbums) {
        QList<QPair<QString, QVariant>> items;
        for (const AlbumItem& album : albums)
            items.append({album.title, album.feedUrl});
        int current = -1;
        for (int i = 0; i < albums.size() && current < 0; ++i)
            if (albums[i].title == lastAlbum) current = i;
        const QString defaultFeed = feedBase() + userId + QStringLiteral("/albumid/") + defaultAlbumId;
        for (int i = 0; i < albums.size() && current < 0; ++i)
            if (albums[i].feedUrl == defaultFeed) current = i;
        FillChoices(publishTr(QT_TRANSLATE_NOOP("Qorva::Publish", "Select album:")), items,
                    current < 0 ? 0 : current);
    }
    PlaceStep(StepOf(s), errorText);
    if (s == CreatingAlbum)
        form->textLabel->setText(publishTr(QT_TRANSLATE_NOOP("Qorva::Publish", "Creating new album...")));
}

void PicasaPublisher::SetError(const QString& text)
{
    errorText = text;
    SetState(Login);
}

void PicasaPublisher::OnShowBegins()
{
    StartSaving();
    OnLoginPressed();
}

void PicasaPublisher::OnLoginPressed()
{
    errorText.clear();
    if (!configured()) {
        SetError(QString::fromLatin1(NotConfiguredError));
        return;
    }
    ExchangeRefreshToken();
}

void PicasaPublisher::postToken(const QByteArray& body)
{
    QNetworkRequest request(QUrl(accountsBase + QStringLiteral("/o/oauth2/token")));
    request.setRawHeader("Content-Type", "application/x-www-form-urlencoded");
    currentReply = networkManager->post(request, body);
}

void PicasaPublisher::ExchangeRefreshToken()
{
    SetState(RefreshingToken);
    postToken(("client_id=" + clientId + "&client_secret=" + clientSecret + "&refresh_token=" + refreshToken +
               "&grant_type=refresh_token")
                  .toLatin1());
}

void PicasaPublisher::ExchangeCode()
{
    SetState(ExchangingCode);
    postToken(("code=" + authCode + "&client_id=" + clientId + "&client_secret=" + clientSecret +
               "&redirect_uri=" + callbackBase + "&grant_type=authorization_code")
                  .toLatin1());
}

void PicasaPublisher::GetUserInfo()
{
    SetState(GettingUserInfo);
    currentReply = networkManager->get(
        QNetworkRequest(QUrl(apiBase + QStringLiteral("/oauth2/v1/userinfo?access_token=") + accessToken)));
}

QByteArray PicasaPublisher::albumEntry(const QString& name) const
{
    return "<entry xmlns='" + QByteArray(AtomNs) + "' xmlns:media='" + MediaNs + "' xmlns:gphoto='" +
           PhotoNs + "'><title type='text'>" + xmlEscape(name).toUtf8() +
           "</title><gphoto:access>public</gphoto:access>" + "<media:group><media:keywords>" +
           xmlEscape(AppVars::companyName()).toLatin1() + ", " +
           xmlEscape(AppVars::applicationName()).toLatin1() + "</media:keywords></media:group>" +
           "<category scheme='" + KindScheme + "' term='" + AlbumKind + "'></category></entry>";
}

void PicasaPublisher::postAlbum(const QString& name)
{
    QNetworkRequest request(QUrl(feedBase() + userId + QStringLiteral("?access_token=") + accessToken));
    request.setRawHeader("Content-Type", "application/atom+xml");
    currentReply = networkManager->post(request, albumEntry(name));
}

void PicasaPublisher::OnUploadPressed()
{
    if (state != Ready) return;
    if (form->albumCheckBox->isChecked()) {
        QString name = form->comboBox->currentText();
        if (name.isEmpty()) name = publishTr(QT_TRANSLATE_NOOP("Qorva::Publish", "New Album"));
        postAlbum(name);
        SetState(CreatingAlbum);
        return;
    }
    const int index = form->comboBox->currentIndex();
    if (index < 0) return;
    PutSettingValue(serviceName, QStringLiteral("last_album"), form->comboBox->itemText(index));
    UploadImage(form->comboBox->itemData(index, Qt::UserRole).toString());
}

void PicasaPublisher::UploadImage(const QString& feedUrl)
{
    SetState(Preparing);
    const bool encoded = WaitSaving();
    if (state != Preparing) return;
    const QUrl target = tokenUrl(feedUrl);
    if (!encoded || target.isEmpty()) {
        SetError(QStringLiteral("Can't upload image"));
        return;
    }
    const QString title = fileBaseName.isEmpty() ? QStringLiteral("Image") : fileBaseName;
    const QString format = uploadFormat;
    const QString message = form->textEdit->toPlainText();
    const QByteArray entry = "<entry xmlns='" + QByteArray(AtomNs) + "'><title>" +
                             xmlEscape(title + QLatin1Char('.') + format).toUtf8() + "</title><summary>" +
                             xmlEscape(message).toUtf8() + "</summary><category scheme='" + KindScheme +
                             "' term='" + PhotoKind + "'/></entry>";
    const QByteArray typeLine = "Content-Type: image/" + format.toLatin1();
    const QByteArray boundary = safeBoundary(UploadBoundary, {entry, typeLine, encodedBytes});
    QByteArray body = "--" + boundary + "\r\nContent-Type: application/atom+xml\r\n\r\n" + entry + "\r\n--" +
                      boundary + "\r\n" + typeLine + "\r\n\r\n" + encodedBytes + "\r\n--" + boundary +
                      "--\r\n";

    QNetworkRequest request(target);
    request.setRawHeader("Content-Type", "multipart/related; boundary=" + boundary);
    PostUpload(request, body);
    SetState(Uploading);
}

bool PicasaPublisher::parseXml(const QByteArray& body, QDomDocument& document)
{
    QString error;
    if (parseXmlReply(body, document, error)) return true;
    SetError(error);
    return false;
}

void PicasaPublisher::readAlbumFeed(const QDomDocument& document)
{
    albums.clear();
    const QDomElement feed = document.documentElement();
    bool found = false;
    if (feed.tagName() == QLatin1String("feed")) {
        for (QDomElement entry = feed.firstChildElement(QStringLiteral("entry")); !entry.isNull();
             entry = entry.nextSiblingElement(QStringLiteral("entry"))) {
            const QString address = feedAddress(entry);
            const QString title = latin1ToUtf8(childText(entry, "title"));
            const QString type = childText(entry, "gphoto:albumType");
            const QString id = childText(entry, "gphoto:id");
            if (!found && id == defaultAlbumId) found = true;
            if (title == QLatin1String(DefaultAlbumTitle)) {
                if (defaultAlbumId.isEmpty() && isSafeId(id)) {
                    defaultAlbumId = id;
                    PutSettingValue(serviceName, QStringLiteral("default_album"), defaultAlbumId);
                }
                found = true;
            }
            if (type.isEmpty()) albums.append({title, address});
        }
        if (found) {
            SetState(Ready);
            return;
        }
    }
    postAlbum(QString::fromLatin1(DefaultAlbumTitle));
    SetState(CreatingDefaultAlbum);
}

void PicasaPublisher::OnReplyFinished(QNetworkReply* reply)
{
    const int status = finishedStatus(reply);
    // Transport failures are dropped; the dialog waits for Cancel.
    if (status == 0) return;
    if (reply != currentReply) {
        if (state == WebLogin) webLoginReply(reply, status);
        return;
    }
    const QByteArray body = reply->readAll();
    QDomDocument document;
    JsonItem json;
    switch (state) {
    case RefreshingToken:
        if (json.Parse(bodyText(body))) accessToken = json.getMemberValue(QStringLiteral("access_token"));
        if (!accessToken.isEmpty()) {
            GetUserInfo();
        } else {
            authCode = QString();
            webView->load(QUrl(accountsBase + QStringLiteral("/o/oauth2/auth?scope=") + dataBase +
                                   QStringLiteral("/data/+") + apiBase +
                                   QStringLiteral("/auth/userinfo.profile") +
                                   QStringLiteral("&redirect_uri=") + callbackBase +
                                   QStringLiteral("&response_type=code&client_id=") + clientId,
                               QUrl::TolerantMode));
            SetState(WebLogin);
        }
        break;
    case WebLogin:
        webLoginReply(reply, status);
        break;
    case ExchangingCode:
        if (status == 200 && json.Parse(bodyText(body))) {
            accessToken = json.getMemberValue(QStringLiteral("access_token"));
            refreshToken = json.getMemberValue(QStringLiteral("refresh_token"));
        }
        if (status == 200 && !accessToken.isEmpty()) {
            PutSettingValue(serviceName, QStringLiteral("refresh_token"), refreshToken);
            GetUserInfo();
        } else {
            SetError(QStringLiteral("Can't exchange code"));
        }
        break;
    case GettingUserInfo:
        if (status != 200) {
            SetError(QStringLiteral("Can't get user info"));
        } else if (!json.Parse(bodyText(body))) {
            SetError(QStringLiteral("Error in json structure"));
        } else if (json.getMember(QStringLiteral("error"))) {
            SetError(QStringLiteral("API returned an error"));
        } else {
            userId = json.getMemberValue(QStringLiteral("id"));
            // The id becomes part of every feed address.
            if (!isSafeId(userId)) {
                SetError(QStringLiteral("Can't get user info"));
                break;
            }
            ShowSignedIn(latin1ToUtf8(json.getMemberValue(QStringLiteral("name"))));
            currentReply = networkManager->get(
                QNetworkRequest(QUrl(feedBase() + userId + QStringLiteral("?access_token=") + accessToken)));
            SetState(GettingAlbums);
        }
        break;
    case GettingAlbums:
        if (status != 200)
            SetError(QStringLiteral("Can't get albums"));
        else if (parseXml(body, document))
            readAlbumFeed(document);
        break;
    case CreatingDefaultAlbum:
        if (status != 201) {
            SetError(QStringLiteral("Can't create default album"));
        } else if (parseXml(body, document)) {
            const QDomElement entry = document.documentElement();
            const QString id = childText(entry, "gphoto:id");
            defaultAlbumId = isSafeId(id) ? id : QString();
            PutSettingValue(serviceName, QStringLiteral("default_album"), defaultAlbumId);
            albums.append({latin1ToUtf8(childText(entry, "title")), feedAddress(entry)});
            SetState(Ready);
        }
        break;
    case CreatingAlbum:
        if (status != 201) {
            SetError(QStringLiteral("Can't create custom album"));
        } else if (parseXml(body, document)) {
            const QDomElement entry = document.documentElement();
            const QString address =
                entry.tagName() == QLatin1String("entry") ? feedAddress(entry) : QString();
            if (address.isEmpty()) {
                SetError(QStringLiteral("Can't create an album"));
                break;
            }
            PutSettingValue(serviceName, QStringLiteral("last_album"),
                            latin1ToUtf8(childText(entry, "title")));
            UploadImage(address);
        }
        break;
    case Uploading:
        if (status != 201) {
            SetError(QStringLiteral("Can't upload image"));
        } else if (parseXml(body, document)) {
            const QDomElement entry = document.documentElement();
            const QDomElement id = entry.firstChildElement(QStringLiteral("id"));
            if (entry.tagName() == QLatin1String("entry") && !id.isNull()) {
                QString link = id.text();
                link.replace(dataBase + QStringLiteral("/data/entry/api/user/"),
                             photoPageBase + QStringLiteral("/photos/"));
                link.replace(QLatin1String("albumid"), QLatin1String("albums"));
                link.remove(QStringLiteral("photoid/"));
                photoLink = link;
            }
            SetState(Published);
        }
        break;
    default:
        break;
    }
}

void PicasaPublisher::webLoginReply(QNetworkReply* reply, int status)
{
    if (status != 301 && status != 302) return;
    const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (!target.toString().startsWith(callbackBase)) return;
    webView->page()->triggerAction(QWebPage::Stop);
    authCode = QStringLiteral("");
    for (const auto& item : QUrlQuery(target).queryItems(QUrl::FullyDecoded))
        if (item.first == QLatin1String("code")) {
            authCode = item.second;
            break;
        }
    if (authCode.isEmpty())
        SetError(QStringLiteral("authCode is empty"));
    else
        ExchangeCode();
}

void PicasaPublisher::OnEditPressed()
{
    openWebLink(photoLink);
}

void PicasaPublisher::OnSignOut()
{
    accessToken = QString();
    refreshToken = QString();
    RemoveSettingValue(serviceName, QString());
    PurgeCookiesForDomain(serviceCookieDomain);
    PurgeCookiesForDomain(providerCookieDomain);
    SetState(Login);
}

} // namespace Publish
} // namespace Qorva
