// The Twitter publisher's states, signed requests, media limits and replies.
#include "publish/services/TwitterPublisher.h"

#include "publish/core/JsonItem.h"
#include "publish/core/PublishHelpers.h"
#include "publish/dialog/Ui_publishui.h"
#include "publish/services/ServiceSupport.h"

#include <QDate>
#include <QLabel>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProgressBar>
#include <QPushButton>
#include <QSize>
#include <QTextEdit>
#include <QWebPage>
#include <QWebView>

namespace Qorva {
namespace Publish {

TwitterPublisher::TwitterPublisher(QWidget* parent) : OAuth1Publisher(parent, QStringLiteral("Twitter"))
{
    settings.beginGroup(serviceName);
    charactersReserved = settings.value(QStringLiteral("characters_reserved"), 25).toInt();
    const QSize limit = settings.value(QStringLiteral("size_limit"), QSize(0, 0)).toSize();
    settings.endGroup();
    maxUploadWidth = limit.width();
    maxUploadHeight = limit.height();
    auto config = [this](const char* key) {
        return configValue(settings, tokens, serviceName, QLatin1String(key));
    };
    signer = configuredSigner(settings, tokens, serviceName, "/sign-in-with-twitter/");
    host = config("host");
    cookieDomain = config("cookie_domain");
    // The browser's request for the callback is answered in-process and
    // reaches OnReplyFinished with the verifier in its address.
    if (!signer.callback.isEmpty()) AnswerInProcess(signer.callback);
    SetState(CheckingToken);
}

TwitterPublisher::~TwitterPublisher() = default;

bool TwitterPublisher::configured() const
{
    return signer.isConfigured() && !host.isEmpty() && !cookieDomain.isEmpty();
}

QString TwitterPublisher::StatusText(const QString& message, int reserved)
{
    if (message.size() <= 140 - reserved) return message;
    return message.left(std::max(0, 137 - reserved)) + QStringLiteral("...");
}

QString TwitterPublisher::address(const char* path) const
{
    return QStringLiteral("https://") + host + QLatin1String(path);
}

void TwitterPublisher::SetState(const ePublisherState& s)
{
    state = s;
    ShowStepControls(StepOf(s), /*canShow=*/!publishedLink.isEmpty());
    PlaceStep(StepOf(s), errorText);
}

void TwitterPublisher::SetError(const QString& text)
{
    errorText = text;
    SetState(Login);
}

void TwitterPublisher::OnShowBegins()
{
    if (maxUploadWidth > 0 && maxUploadHeight > 0) StartSaving();
    OnLoginPressed();
}

void TwitterPublisher::OnLoginPressed()
{
    errorText.clear();
    if (!configured()) {
        SetError(QString::fromLatin1(NotConfiguredError));
        return;
    }
    currentReply = signedGet(address("/1.1/account/verify_credentials.json"));
    SetState(CheckingToken);
}

void TwitterPublisher::GetAccessToken()
{
    currentReply =
        signedPost(address("/oauth/access_token"), {}, "oauth_verifier=" + verifier.toUtf8(), true, true);
    SetState(GettingAccessToken);
}

void TwitterPublisher::RetrieveUsername(const QString& body)
{
    QString name;
    if (jsonUserName(body, name)) ShowSignedIn(name);
}

void TwitterPublisher::readConfiguration(int status, const QByteArray& body)
{
    const bool unset = maxUploadWidth <= 0 || maxUploadHeight <= 0;
    JsonItem json;
    if (status == 200 && json.Parse(bodyText(body))) {
        bool ok = false;
        charactersReserved = json.getMemberValue(QStringLiteral("characters_reserved_per_media")).toInt(&ok);
        if (!ok) charactersReserved = 0;
        const JsonItem* sizes = json.getMember(QStringLiteral("photo_sizes"));
        const JsonItem* large = sizes ? sizes->getMember(QStringLiteral("large")) : nullptr;
        if (large) {
            maxUploadWidth = large->getMemberValue(QStringLiteral("w")).toInt();
            maxUploadHeight = large->getMemberValue(QStringLiteral("h")).toInt();
        }
        if (charactersReserved != 0 && maxUploadWidth > 0 && maxUploadHeight > 0) {
            settings.beginGroup(serviceName);
            settings.setValue(QStringLiteral("characters_reserved"), charactersReserved);
            settings.setValue(QStringLiteral("size_limit"), QSize(maxUploadWidth, maxUploadHeight));
            settings.setValue(QStringLiteral("last_update"), QDate::currentDate());
            settings.endGroup();
        }
    }
    if (unset) {
        if (maxUploadWidth <= 0 || maxUploadHeight <= 0) {
            maxUploadWidth = 1024;
            maxUploadHeight = 2048;
        }
        StartSaving();
    }
    SetState(Ready);
}

void TwitterPublisher::OnUploadPressed()
{
    if (state != Ready) return;
    SetState(Preparing);
    const bool encoded = WaitSaving();
    if (state != Preparing) return;
    if (!encoded) {
        SetError(QStringLiteral("Can't upload image"));
        return;
    }
    const QByteArray status = StatusText(form->textEdit->toPlainText(), charactersReserved).toUtf8();
    const QString base = fileBaseName.isEmpty() ? QStringLiteral("Image") : fileBaseName;
    const QByteArray fileLine = "Content-Disposition: form-data; name=\"media[]\"; filename=\"" +
                                cleanFileName(base + QLatin1Char('.') + uploadFormat).toLatin1() + "\"";
    const QString url = address("/1.1/statuses/update_with_media.json");
    OAuth1Signer::Params params;
    QNetworkRequest request = signedRequest(params, url, QStringLiteral("POST"), false, true);
    const QByteArray body = formDataBody(
        request, {{"status", status}}, fileLine + "\r\nContent-Type: application/octet-stream", encodedBytes);
    PostUpload(request, body);
    SetState(Uploading);
}

void TwitterPublisher::OnReplyFinished(QNetworkReply* reply)
{
    const int status = finishedStatus(reply);
    if (reply != currentReply) {
        if (state != WebLogin || !reply->url().toString().startsWith(signer.callback)) return;
        webView->page()->triggerAction(QWebPage::Stop);
        OAuth1Signer::readCallback(reply->url(), token, verifier);
        if (verifier.isEmpty())
            SetError(QStringLiteral("Can't get token"));
        else
            GetAccessToken();
        return;
    }
    const QByteArray body = reply->readAll();
    switch (state) {
    case CheckingToken:
        if (status == 200) {
            RetrieveUsername(bodyText(body));
            settings.beginGroup(serviceName);
            const QDate last = settings.value(QStringLiteral("last_update")).toDate();
            settings.endGroup();
            if (last == QDate::currentDate()) {
                SetState(Ready);
            } else {
                currentReply = signedGet(address("/1.1/help/configuration.json"));
                SetState(GettingConfiguration);
            }
        } else {
            tokenSecret.clear();
            currentReply = signedPost(address("/oauth/request_token"), {}, QByteArray(), true, false);
            SetState(GettingRequestToken);
        }
        break;
    case GettingConfiguration:
        readConfiguration(status, body);
        break;
    case GettingRequestToken:
        if (readRequestToken(status, body)) {
            webView->load(QUrl(address("/oauth/authenticate?oauth_token=") + token, QUrl::TolerantMode));
            SetState(WebLogin);
        } else {
            SetError(QStringLiteral("Can't get token"));
        }
        break;
    case GettingAccessToken:
        if (storeAccessToken(status, body)) {
            OnLoginPressed();
        } else {
            SetError(QStringLiteral("Can't get access token"));
        }
        break;
    case Uploading:
        if (status == 200) {
            JsonItem json;
            if (json.Parse(bodyText(body))) {
                const JsonItem* entities = json.getMember(QStringLiteral("entities"));
                const JsonItem* media = entities ? entities->getMember(QStringLiteral("media")) : nullptr;
                const JsonItem* first = media ? media->getItem(0) : nullptr;
                const JsonItem* expanded = first ? first->getMember(QStringLiteral("expanded_url")) : nullptr;
                if (expanded) {
                    QString link = expanded->getValue();
                    const int photo = link.indexOf(QLatin1String("\\/photo"));
                    if (photo >= 0) link = link.left(photo);
                    publishedLink = link.replace(QLatin1String("\\/"), QLatin1String("/"));
                }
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

void TwitterPublisher::OnSignOut()
{
    forgetSignIn();
    SetState(Login);
}

} // namespace Publish
} // namespace Qorva
