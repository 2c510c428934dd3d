// The Flickr publisher's states, signed calls and replies.
#include "publish/services/FlickrPublisher.h"

#include "publish/core/PublishHelpers.h"
#include "publish/dialog/Ui_publishui.h"
#include "publish/services/ServiceSupport.h"

#include <QCryptographicHash>
#include <QDomDocument>
#include <QLabel>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QUrlQuery>
#include <QWebPage>
#include <QWebView>

#include <algorithm>

static void initServiceResources()
{
    Q_INIT_RESOURCE(services);
}

namespace Qorva {
namespace Publish {

namespace {

QDomElement path(const QDomElement& from, std::initializer_list<const char*> names)
{
    QDomElement e = from;
    for (const char* name : names) {
        if (e.isNull()) break;
        e = e.firstChildElement(QLatin1String(name));
    }
    return e;
}

} // namespace

FlickrPublisher::FlickrPublisher(QWidget* parent) : PublishDialog(parent)
{
    initServiceResources();
    serviceName = QStringLiteral("Flickr");
    setWindowTitle(publishTr(QT_TRANSLATE_NOOP("Qorva::Publish", "%1 Publishing")).arg(serviceName));
    form->smallPrintLabel->setText(publishTr(QT_TRANSLATE_NOOP(
        "Qorva::Publish", "This product uses the Flickr API but is not endorsed or certified by Flickr.")));
    authToken = GetSettingValue(serviceName, QStringLiteral("auth_token"));
    form->logoLabel->setPixmap(QPixmap(QStringLiteral(":/images/flickr_logo.png")));
    auto config = [this](const char* key) {
        return configValue(settings, tokens, serviceName, QLatin1String(key));
    };
    apiKey = config("api_key");
    apiSecret = config("api_secret");
    restBase = config("rest_base");
    uploadBase = config("upload_base");
    authBase = config("auth_base");
    photoBase = config("photo_base");
    callbackBase = config("callback_base");
    webPage = config("web_page");
    ownerCookieDomain = config("owner_cookie_domain");
    cookieDomain = config("cookie_domain");
    // The frob comes back on the callback address; it is answered in-process.
    if (!callbackBase.isEmpty()) AnswerInProcess(GetAuthCallback());
    SetState(CheckingToken);
}

FlickrPublisher::~FlickrPublisher() = default;

QString FlickrPublisher::GetAuthCallback() const
{
    return callbackBase + QStringLiteral("/sign-in-with-flickr/");
}

bool FlickrPublisher::configured() const
{
    for (const QString* value : {&apiKey, &apiSecret, &restBase, &uploadBase, &authBase, &photoBase,
                                 &callbackBase, &webPage, &ownerCookieDomain, &cookieDomain})
        if (value->isEmpty()) return false;
    return true;
}

QString FlickrPublisher::GetApiSig(Params& params, const QString& secret)
{
    std::stable_sort(params.begin(), params.end(),
                     [](const QPair<QString, QString>& a, const QPair<QString, QString>& b) {
                         return a.first < b.first || (a.first == b.first && a.second < b.second);
                     });
    QString text = secret;
    for (const auto& p : params)
        text += p.first + p.second;
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString FlickrPublisher::GetParamStr(Params& params)
{
    const QString signature = GetApiSig(params, apiSecret);
    params.append({QStringLiteral("api_sig"), signature});
    QStringList pairs;
    for (const auto& p : params)
        pairs << p.first + QLatin1Char('=') + p.second;
    return pairs.join(QLatin1Char('&'));
}

void FlickrPublisher::SetState(const ePublisherState& s)
{
    state = s;
    ShowStepControls(StepOf(s));
    // The service asks for its logo and the notice beside the signed-in user.
    form->logoLabel->setVisible(s == Ready);
    form->smallPrintLabel->setVisible(s == Ready);
    PlaceStep(StepOf(s), errorText, /*readyHeight=*/310);
}

void FlickrPublisher::SetError(const QString& text)
{
    errorText = text;
    SetState(Login);
}

void FlickrPublisher::OnShowBegins()
{
    StartSaving();
    OnLoginPressed();
}

void FlickrPublisher::postRest(Params params)
{
    QNetworkRequest request(QUrl(restBase + QStringLiteral("/services/rest/")));
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/x-www-form-urlencoded"));
    currentReply = networkManager->post(request, GetParamStr(params).toLatin1());
}

void FlickrPublisher::OnLoginPressed()
{
    errorText.clear();
    if (!configured()) {
        SetError(QString::fromLatin1(NotConfiguredError));
        return;
    }
    postRest({{QStringLiteral("method"), QStringLiteral("flickr.auth.checkToken")},
              {QStringLiteral("auth_token"), authToken},
              {QStringLiteral("api_key"), apiKey}});
    SetState(CheckingToken);
}

void FlickrPublisher::ExchangeFrob()
{
    postRest({{QStringLiteral("method"), QStringLiteral("flickr.auth.getToken")},
              {QStringLiteral("api_key"), apiKey},
              {QStringLiteral("frob"), frob}});
    SetState(GettingToken);
}

bool FlickrPublisher::parseXml(const QByteArray& body, QDomDocument& document, QString& error) const
{
    return parseXmlReply(body, document, error);
}

void FlickrPublisher::showUser(const QDomDocument& document)
{
    const QDomElement user = path(document.documentElement(), {"auth", "user"});
    if (user.isNull()) return;
    ShowSignedIn(latin1ToUtf8(user.attribute(QStringLiteral("username"))));
}

void FlickrPublisher::OnUploadPressed()
{
    if (state != Ready) return;
    SetState(Preparing);
    const bool encoded = WaitSaving();
    if (state != Preparing) return;
    if (!encoded) {
        SetError(QStringLiteral("Can't upload image"));
        return;
    }
    const QString message = form->textEdit->toPlainText();
    const QString title = fileBaseName.isEmpty() ? QStringLiteral("Image") : fileBaseName;
    const QString format = uploadFormat;
    Params params = {{QStringLiteral("title"), title},
                     {QStringLiteral("description"), message},
                     {QStringLiteral("auth_token"), authToken},
                     {QStringLiteral("api_key"), apiKey}};
    const QString signature = GetApiSig(params, apiSecret);

    const QList<QPair<QByteArray, QByteArray>> fields = {{"title", title.toUtf8()},
                                                         {"description", message.toUtf8()},
                                                         {"api_key", apiKey.toLatin1()},
                                                         {"auth_token", authToken.toLatin1()},
                                                         {"api_sig", signature.toLatin1()}};
    const QByteArray fileHeader = "Content-Disposition: form-data; name=\"photo\"; filename=\"" +
                                  cleanFileName(title + QLatin1Char('.') + format).toLatin1() + "\"\r\n" +
                                  "Content-Type: image/" + format.toLatin1();
    QNetworkRequest request(QUrl(uploadBase + QStringLiteral("/services/upload/")));
    const QByteArray body = formDataBody(request, fields, fileHeader, encodedBytes);
    PostUpload(request, body);
    SetState(Uploading);
}

void FlickrPublisher::OnReplyFinished(QNetworkReply* reply)
{
    const int status = finishedStatus(reply);
    if (reply != currentReply) {
        if (state == WebLogin) webLoginReply(reply, status);
        return;
    }
    const QByteArray body = reply->readAll();
    QDomDocument document;
    QString xmlError;
    auto ok = [&document] {
        const QDomElement rsp = document.documentElement();
        return rsp.tagName() == QLatin1String("rsp") &&
               rsp.attribute(QStringLiteral("stat")) == QLatin1String("ok");
    };
    switch (state) {
    case CheckingToken:
        if (!parseXml(body, document, xmlError)) {
            SetError(xmlError);
        } else if (!ok()) {
            RemoveSettingValue(serviceName, QStringLiteral("auth_token"));
            postRest({{QStringLiteral("method"), QStringLiteral("flickr.auth.getFrob")},
                      {QStringLiteral("api_key"), apiKey}});
            SetState(GettingFrob);
        } else {
            showUser(document);
            SetState(Ready);
        }
        break;
    case GettingFrob:
        if (status != 200) {
            SetError(QStringLiteral("Can't get frob"));
        } else if (!parseXml(body, document, xmlError)) {
            frob.clear();
            SetError(xmlError);
        } else {
            const QString value = path(document.documentElement(), {"frob"}).text();
            if (!ok() || value.isEmpty()) {
                SetError(QStringLiteral("Can't get frob"));
                break;
            }
            frob = value;
            Params params = {{QStringLiteral("api_key"), apiKey},
                             {QStringLiteral("perms"), QStringLiteral("write")},
                             {QStringLiteral("frob"), frob}};
            webView->load(QUrl(authBase + QStringLiteral("/services/auth/?") + GetParamStr(params)));
            SetState(WebLogin);
        }
        break;
    case WebLogin:
        webLoginReply(reply, status);
        break;
    case GettingToken:
        if (status != 200) {
            SetError(QStringLiteral("Can't get token"));
        } else if (!parseXml(body, document, xmlError)) {
            authToken.clear();
            SetError(xmlError);
        } else if (!ok()) {
            authToken.clear();
            SetError(QStringLiteral("Can't get token"));
        } else {
            authToken = path(document.documentElement(), {"auth", "token"}).text();
            const QDomElement user = path(document.documentElement(), {"auth", "user"});
            if (!user.attribute(QStringLiteral("username")).isEmpty()) showUser(document);
            if (authToken.isEmpty()) {
                SetError(QStringLiteral("Can't get token"));
            } else {
                PutSettingValue(serviceName, QStringLiteral("auth_token"), authToken);
                SetState(Ready);
            }
        }
        break;
    case Uploading:
        if (status != 200) {
            SetError(QStringLiteral("Can't upload image"));
        } else if (!parseXml(body, document, xmlError)) {
            photoLink.clear();
            SetError(xmlError);
        } else {
            const QString id = path(document.documentElement(), {"photoid"}).text();
            // A photo id that could change the address gets no link.
            if (!ok() || !isSafeId(id)) {
                photoLink.clear();
                SetError(QStringLiteral("Can't upload image"));
            } else {
                photoLink = photoBase + QStringLiteral("/photos/upload/edit/?ids=") + id;
                SetState(Published);
            }
        }
        break;
    default:
        break;
    }
}

void FlickrPublisher::webLoginReply(QNetworkReply* reply, int status)
{
    if (status == 301 || status == 302) {
        const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        if (target.toString().startsWith(GetAuthCallback())) {
            webView->page()->triggerAction(QWebPage::Stop);
            frob = QStringLiteral("");
            for (const auto& item : QUrlQuery(target).queryItems(QUrl::FullyDecoded))
                if (item.first == QLatin1String("frob")) frob = item.second;
            if (frob.isEmpty())
                SetError(QStringLiteral("authFrob is empty"));
            else
                ExchangeFrob();
            return;
        }
    }
    if (reply->url().toString().startsWith(webPage)) {
        webView->stop();
        SetError(QStringLiteral("Can't get frob"));
    }
}

void FlickrPublisher::OnEditPressed()
{
    openWebLink(photoLink);
}

void FlickrPublisher::OnSignOut()
{
    authToken = QString();
    frob = QString();
    RemoveSettingValue(serviceName, QString());
    PurgeCookiesForDomain(ownerCookieDomain);
    PurgeCookiesForDomain(cookieDomain);
    SetState(Login);
}

} // namespace Publish
} // namespace Qorva
