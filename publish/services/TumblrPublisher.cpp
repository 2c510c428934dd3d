// The Tumblr publisher's states, signed requests and replies.
#include "publish/services/TumblrPublisher.h"

#include "gui/values/QorvaComboBox.h"
#include "publish/core/JsonItem.h"
#include "publish/core/PublishHelpers.h"
#include "publish/dialog/Ui_publishui.h"
#include "publish/services/ServiceSupport.h"

#include <QLabel>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QWebPage>
#include <QWebView>

namespace Qorva {
namespace Publish {

// Drives a photo post to Tumblr as a state machine, in which a method sends a request and sets the
// state, and OnReplyFinished uses that state to interpret the answer. Showing the dialog first
// tries the stored token with a user info request. If that is refused, the path runs through
// request token, browser login, verifier and access token, and back to user info. The blogs found
// there make the dialog Ready, and an upload leads to Published. Failures go through SetError,
// which returns to Login with a message.
TumblrPublisher::TumblrPublisher(QWidget* parent) : OAuth1Publisher(parent, QStringLiteral("Tumblr"))
{
    lastBlog = GetSettingValue(serviceName, QStringLiteral("last_blog"));
    auto config = [this](const char* key) {
        return configValue(settings, tokens, serviceName, QLatin1String(key));
    };
    // The signer has to be built before its callback is tested and registered below.
    signer = configuredSigner(settings, tokens, serviceName, "/sign-in-with-tumblr/");
    apiHost = config("api_host");
    authHost = config("auth_host");
    cookieDomain = config("cookie_domain");
    // The verifier comes back on the callback address; it is answered in-process.
    if (!signer.callback.isEmpty()) AnswerInProcess(signer.callback);
    // This only arranges the controls; the request belonging to this state is sent once
    // OnShowBegins runs.
    SetState(CheckingToken);
}

TumblrPublisher::~TumblrPublisher() = default;

// Unset settings read as empty strings, so one missing value is enough to stop OnLoginPressed
// before it builds an address from it.
bool TumblrPublisher::configured() const
{
    return signer.isConfigured() && !apiHost.isEmpty() && !authHost.isEmpty() && !cookieDomain.isEmpty();
}

// Every change of state passes through here so that the controls follow it. The blog choice is
// visible only in Ready with at least one blog, and is refilled on each such entry.
void TumblrPublisher::SetState(const ePublisherState& s)
{
    state = s;
    const bool withBlogs = s == Ready && !blogs.isEmpty();
    ShowStepControls(StepOf(s), /*canShow=*/!publishedLink.isEmpty());
    form->comboLabel->setVisible(withBlogs);
    form->comboBox->setVisible(withBlogs);
    if (withBlogs) {
        QList<QPair<QString, QVariant>> items;
        for (const QString& blog : blogs)
            items.append({blog, QVariant()});
        // With blogs a, b, c and a remembered b, index 1 is selected. A remembered blog that is no
        // longer listed gives -1 and falls back to the first.
        const int last = blogs.indexOf(lastBlog);
        FillChoices(publishTr(QT_TRANSLATE_NOOP("Qorva::Publish", "Select Blog:")), items,
                    last < 0 ? 0 : last);
    }
    PlaceStep(StepOf(s), errorText);
}

void TumblrPublisher::SetError(const QString& text)
{
    // The text must be stored before SetState, which hands errorText to PlaceStep.
    errorText = text;
    SetState(Login);
}

// Saving starts ahead of the sign-in so that both can proceed together; OnUploadPressed later
// waits for its result with WaitSaving.
void TumblrPublisher::OnShowBegins()
{
    StartSaving();
    OnLoginPressed();
}

// Used both to test a stored token and to fetch the blogs after a new sign-in. The caller sets
// CheckingToken or GettingUserData, which decides whether a failure starts a sign-in or ends in an
// error.
void TumblrPublisher::sendUserInfo()
{
    currentReply = signedGet(QStringLiteral("https://") + apiHost + QStringLiteral("/v2/user/info"));
}

void TumblrPublisher::OnLoginPressed()
{
    errorText.clear();
    if (!configured()) {
        SetError(QString::fromLatin1(NotConfiguredError));
        return;
    }
    sendUserInfo();
    SetState(CheckingToken);
}

// Needs the verifier that OnReplyFinished took from the callback address. The verifier goes into
// the signed parameters as well as the body.
void TumblrPublisher::GetAccessToken()
{
    const QString url = QStringLiteral("https://") + authHost + QStringLiteral("/oauth/access_token");
    currentReply =
        signedPost(url, {{QStringLiteral("oauth_verifier"), OAuth1Signer::percentEncode(verifier)}},
                   "oauth_verifier=" + verifier.toUtf8(), false, true);
    SetState(GettingAccessToken);
}

// Reports its result through blogs, which callers test for emptiness. A reply without a user
// object therefore needs no separate error path.
void TumblrPublisher::RetrieveUserdata(const QString& body)
{
    JsonItem json;
    if (!json.Parse(body)) return;
    blogs.clear();
    const JsonItem* response = json.getMember(QStringLiteral("response"));
    const JsonItem* user = response ? response->getMember(QStringLiteral("user")) : nullptr;
    if (!user) return;
    ShowSignedIn(UnescapeUtf8(user->getMemberValue(QStringLiteral("name"))));
    const JsonItem* list = user->getMember(QStringLiteral("blogs"));
    const int count = list ? list->getItemsNumber() : 0;
    for (int i = 0; i < count; ++i) {
        const JsonItem* item = list->getItem(i);
        if (!item) continue;
        QString url = item->getMemberValue(QStringLiteral("url"));
        // The value still has its JSON escapes, so slashes are matched as backslash and slash. In
        // http:\/\/a.b\/ the match is at 5 and the text from 9 on is a.b\/; chopping the last two
        // characters leaves a.b. This relies on the address ending in an escaped slash.
        const int slashes = url.indexOf(QLatin1String("\\/\\/"));
        if (slashes >= 0) url = url.mid(slashes + 4);
        url.chop(2);
        blogs.append(url);
    }
}

void TumblrPublisher::OnUploadPressed()
{
    if (state != Ready) return;
    SetState(Preparing);
    const bool encoded = WaitSaving();
    // The state is tested again after the wait, so that a change made meanwhile, such as a
    // sign-out, ends the upload here.
    if (state != Preparing) return;
    if (blogs.isEmpty()) {
        SetError(QStringLiteral("No blogs available for posting"));
        return;
    }
    const QString blog = form->comboBox->currentText();
    // The constructor reads this value back to preselect the blog the next time a dialog is
    // created.
    PutSettingValue(serviceName, QStringLiteral("last_blog"), blog);
    // The identifier becomes part of the address: a host name only.
    if (!encoded || !isHostName(blog)) {
        SetError(QStringLiteral("Can't upload image"));
        return;
    }
    const QString url =
        QStringLiteral("https://") + apiHost + QStringLiteral("/v2/blog/") + blog + QStringLiteral("/post");
    const QByteArray caption = OAuth1Signer::percentEncode(form->textEdit->toPlainText());
    const QByteArray type = OAuth1Signer::percentEncode(QStringLiteral("photo"));
    // Percent-encoding can turn one byte into three, so the size limit is applied to the encoded
    // data and not to the image file.
    const QByteArray data = OAuth1Signer::percentEncode(encodedBytes);
    if (data.size() > MaxEncodedImage) {
        SetError(QStringLiteral("url-encoded image data is too big"));
        return;
    }
    // The signature is computed from the same encoded values that form the body below. Changing
    // one without the other would make the signature fail to match.
    OAuth1Signer::Params params = {
        {QStringLiteral("type"), type}, {QStringLiteral("caption"), caption}, {QStringLiteral("data"), data}};
    QNetworkRequest request = signedRequest(params, url, QStringLiteral("POST"), false, true);
    request.setRawHeader("Content-Type", "application/x-www-form-urlencoded");
    PostUpload(request, "type=" + type + "&caption=" + caption + "&data=" + data);
    SetState(Uploading);
}

void TumblrPublisher::OnReplyFinished(QNetworkReply* reply)
{
    // Comes before the early returns so that ignored replies are scheduled for deletion too.
    const int status = finishedStatus(reply);
    // Replies other than the awaited one matter only during the browser login, where the redirect
    // to the callback address carries the verifier. Their bodies are left unread.
    if (reply != currentReply) {
        if (state != WebLogin) return;
        if (status != 301 && status != 302) return;
        const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        if (!target.toString().startsWith(signer.callback)) return;
        // The redirect's address already holds all that is needed, so the page is stopped before
        // the verifier is exchanged.
        webView->page()->triggerAction(QWebPage::Stop);
        OAuth1Signer::readCallback(target, token, verifier);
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
            RetrieveUserdata(bodyText(body));
            if (blogs.isEmpty())
                SetError(QStringLiteral("No blogs aviable"));
            else
                SetState(Ready);
        } else {
            // A request token is asked for without a token secret; a leftover one would enter the
            // signing key and spoil the signature.
            tokenSecret.clear();
            const QString url =
                QStringLiteral("https://") + authHost + QStringLiteral("/oauth/request_token/");
            currentReply = signedPost(url, {}, QByteArray(), true, false);
            SetState(GettingRequestToken);
        }
        break;
    case GettingRequestToken:
        // On success the token member holds the request token, which the authorization address
        // below needs.
        if (readRequestToken(status, body)) {
            webView->load(QUrl(QStringLiteral("https://") + authHost +
                                   QStringLiteral("/oauth/authorize?oauth_token=") + token,
                               QUrl::TolerantMode));
            SetState(WebLogin);
        } else {
            SetError(QStringLiteral("Can't get token"));
        }
        break;
    case GettingAccessToken:
        if (storeAccessToken(status, body)) {
            sendUserInfo();
            SetState(GettingUserData);
        } else {
            SetError(QStringLiteral("Can't get auth token"));
        }
        break;
    case GettingUserData:
        // The status is not consulted here; the outcome is judged by whether blogs has entries.
        RetrieveUserdata(bodyText(body));
        if (blogs.isEmpty())
            SetError(QStringLiteral("No blogs avilable"));
        else
            SetState(Ready);
        break;
    case Uploading:
        if (status == 201) {
            JsonItem json;
            const JsonItem* response =
                json.Parse(bodyText(body)) ? json.getMember(QStringLiteral("response")) : nullptr;
            if (response) {
                const QString id = response->getMemberValue(QStringLiteral("id"));
                QString link =
                    QStringLiteral("http://") + form->comboBox->currentText() + QStringLiteral("/post/") + id;
                publishedLink = link.replace(QLatin1String("\\/"), QLatin1String("/"));
            }
            SetState(Published);
        } else {
            SetError(QStringLiteral("Can't upload image"));
        }
        break;
    // A reply arriving in a state that awaits none, such as Login after a sign-out, is dropped.
    default:
        break;
    }
}

void TumblrPublisher::OnSignOut()
{
    forgetSignIn();
    SetState(Login);
}

} // namespace Publish
} // namespace Qorva
