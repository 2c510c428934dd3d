// The Tumblr and Twitter publishers against loopback HTTPS stand-ins that
// check every request's OAuth signature with their own HMAC-SHA1: first use
// through the browser's callback, blog choice and photo post, media limits
// and status update, Show and sign-out.
#include "publish/services/TumblrPublisher.h"
#include "publish/services/TwitterPublisher.h"

#include "gui/values/QorvaComboBox.h"
#include "publish/core/PublishHelpers.h"
#include "publish/core/TokenStore.h"
#include "publish/dialog/Ui_publishui.h"

#include "FakeService.h"
#include "TestImage.h"

#include <QDate>
#include <QLabel>
#include <QMessageAuthenticationCode>
#include <QPushButton>
#include <QSettings>
#include <QSize>
#include <QTest>
#include <QTextEdit>
#include <QWebElement>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>

#include <gtest/gtest.h>

#include <algorithm>

using namespace PublishTest;
using Qorva::Publish::TumblrPublisher;
using Qorva::Publish::TwitterPublisher;

namespace {

// Runs the Tumblr and Twitter dialogs against in-process HTTPS servers through sign-in, posting,
// showing the post and signing out. Each service struct answers by path, and signatureValid()
// recomputes the signature of every request the browser page did not make, counting mismatches in
// badSignatures. A test starts the server, then calls configure(), which clears stored sign-ins
// and writes the server's address, and then drives a dialog through its handlers. Tokens that a
// test wants stored beforehand must be written after configure(), which would erase them.
const QByteArray ConsumerSecret = "csecret";

QList<QPair<QByteArray, QByteArray>> headerFields(const QByteArray& header)
{
    QList<QPair<QByteArray, QByteArray>> out;
    // A missing or different Authorization header yields no fields, so the signature check of such
    // a request fails.
    if (!header.startsWith("OAuth ")) return out;
    // Splitting at commas works because the values are percent-encoded: a comma inside one would
    // arrive as %2C.
    for (const QByteArray& piece : header.mid(6).split(',')) {
        const QByteArray p = piece.trimmed();
        const int eq = p.indexOf('=');
        // Cuts the quotes off. In oauth_token="RT" the "=" is at 11 and the size is 16, so two
        // characters are taken from position 13: RT. The value stays percent-encoded, as the
        // signature needs it.
        out.append({p.left(eq), p.mid(eq + 2, p.size() - eq - 3)});
    }
    return out;
}

// A missing field and an empty one both give an empty value, so a request without a token is
// treated like one with an empty token.
QByteArray field(const QList<QPair<QByteArray, QByteArray>>& fields, const char* name)
{
    for (const auto& f : fields)
        if (f.first == name) return f.second;
    return QByteArray();
}

// The service's own check: the header's fields and the signed form fields,
// sorted, under the consumer secret and the secret of the header's token.
bool signatureValid(const HttpRequest& r, const QString& base, const QMap<QByteArray, QByteArray>& secrets,
                    bool formSigned)
{
    auto fields = headerFields(r.headers.value("authorization"));
    // Base64 can contain "+", "/" and "=", which the header carries percent-encoded, so the value
    // is decoded before the comparison.
    const QByteArray signature = QByteArray::fromPercentEncoding(field(fields, "oauth_signature"));
    // The signature covers every other field of the header but not itself.
    fields.erase(std::remove_if(fields.begin(), fields.end(),
                                [](const auto& f) { return f.first == "oauth_signature"; }),
                 fields.end());
    // Set for url-encoded posts whose fields are part of the signature. The pieces are appended as
    // sent, still encoded, to match the header's values.
    if (formSigned)
        for (const QByteArray& piece : r.body.split('&')) {
            const int eq = piece.indexOf('=');
            fields.append({piece.left(eq), piece.mid(eq + 1)});
        }
    // Sorting comes after the form fields are added, since both kinds of field are ordered
    // together: "caption" lands before "oauth_consumer_key" and "type" after "oauth_version".
    std::sort(fields.begin(), fields.end());
    QByteArray normal;
    for (const auto& f : fields)
        normal += (normal.isEmpty() ? "" : "&") + f.first + "=" + f.second;
    // Method, address and field list are joined by plain "&", and the last two are encoded once
    // more, so that a "%" already in a value becomes %25. The path is used without its query.
    const QByteArray text = r.method + "&" + QUrl::toPercentEncoding(base + QString::fromLatin1(r.path)) +
                            "&" + QUrl::toPercentEncoding(QString::fromLatin1(normal));
    // Before a token exists its secret is empty, and the key is "csecret&": the "&" is always
    // there. With the access token AT it is "csecret&AS".
    const QByteArray key = ConsumerSecret + "&" + secrets.value(field(fields, "oauth_token"));
    return QMessageAuthenticationCode::hash(text, key, QCryptographicHash::Sha1).toBase64() == signature;
}

// The service name is both the group of stored sign-in data and, under "Services/", the group of
// its addresses. Both are removed first, so values from an earlier test cannot stand in for ones
// this test leaves out.
void configure(const char* service, const QMap<QString, QString>& values)
{
    QSettings settings("QORVA", "Publish");
    settings.remove(service);
    settings.remove(QStringLiteral("Services/") + service);
    settings.beginGroup(QStringLiteral("Services/") + service);
    for (auto it = values.begin(); it != values.end(); ++it)
        settings.setValue(it.key(), it.value());
    settings.endGroup();
    Qorva::Publish::TokenStore tokens;
    tokens.removeGroup(service);
    // The consumer secret is written to the token store, apart from the consumer key, which is
    // among the plain settings.
    tokens.setValue(QStringLiteral("Services/") + service, "consumer_secret",
                    QString::fromLatin1(ConsumerSecret));
}

// Looks in the main frame and stays false while the page is loading, which is why tests combine it
// with the dialog's state in one wait.
bool pageHas(QWebView* view, const char* selector)
{
    return !view->page()->mainFrame()->findFirstElement(selector).isNull();
}

// Served by both services. The button loads /allow on the same server, which answers with the
// redirect to the dialog's callback address.
const QByteArray SignInPage =
    "<html><body><button id='ok' onclick=\"location='/allow'\">Allow</button></body></html>";

// Makes inherited members public for the tests, among them encodedBytes, which the limit test
// overwrites, and WaitSaving, which has to come before that.
class TestTumblr : public TumblrPublisher
{
public:
    TestTumblr() : TumblrPublisher(nullptr) {}
    using TumblrPublisher::encodedBytes;
    using TumblrPublisher::errorText;
    using TumblrPublisher::form;
    using TumblrPublisher::OnEditPressed;
    using TumblrPublisher::OnShowBegins;
    using TumblrPublisher::OnSignOut;
    using TumblrPublisher::OnUploadPressed;
    using TumblrPublisher::publishedLink;
    using TumblrPublisher::StartSaving;
    using TumblrPublisher::state;
    using TumblrPublisher::WaitSaving;
    using TumblrPublisher::webView;
};

struct TumblrService
{
    // The handler points back to this struct, which therefore must not move while the server runs.
    FakeService server{[this](const HttpRequest& r) { return answer(r); }};
    // Token to token secret: none yet, the request token RT, and the access token AT. Every token
    // the service issues needs its entry here, or its requests are checked under an empty secret
    // and counted as bad.
    QMap<QByteArray, QByteArray> secrets{{"", ""}, {"RT", "RS"}, {"AT", "AS"}};
    int badSignatures = 0;
    // What every photo post is answered with; tests replace it to try other statuses and bodies.
    HttpResponse postReply{201, R"({"meta":{"status":201},"response":{"id":12345}})"};
    // The access token request below is granted for the verifier V1, so leaving it out of this
    // query makes the sign-in fail.
    QByteArray callbackQuery = "?oauth_token=RT&oauth_verifier=V1";
    // The blogs are given as addresses; the dialog lists them by host, such as "two.example".
    QByteArray userInfo = R"({"response":{"user":{"name":"Ann","blogs":[{"url":"http:\/\/one.example\/"},)"
                          R"({"url":"http:\/\/two.example\/"}]}}})";

    HttpResponse answer(const HttpRequest& r)
    {
        // The two excluded paths are loaded by the browser page, which does not sign. For the
        // photo post the form fields belong to the signature; elsewhere the header alone is
        // checked.
        if (r.path != "/allow" && r.path != "/oauth/authorize" &&
            !signatureValid(r, server.base(), secrets, r.path.endsWith("/post")))
            ++badSignatures;
        const QByteArray token = field(headerFields(r.headers.value("authorization")), "oauth_token");
        if (r.path == "/v2/user/info") {
            // An empty or unknown token gets a 401, which starts the browser sign-in.
            if (token != "AT") return {401, "{}"};
            return {200, userInfo};
        }
        if (r.path == "/oauth/request_token/")
            return {200, "oauth_token=RT&oauth_token_secret=RS&oauth_callback_confirmed=true"};
        if (r.path == "/oauth/authorize") return HttpResponse::html(SignInPage);
        if (r.path == "/allow")
            return HttpResponse::redirect("http://127.0.0.1:9/sign-in-with-tumblr/" + callbackQuery);
        // The verifier has to be in the body here. The test that signs in also checks that it is
        // in the signed header.
        if (r.path == "/oauth/access_token")
            return r.body == "oauth_verifier=V1" ? HttpResponse(200, "oauth_token=AT&oauth_token_secret=AS")
                                                 : HttpResponse(400);
        if (r.path.endsWith("/post")) return postReply;
        return {404, ""};
    }

    // The leading "::" reaches the function above, which this member's name hides. The hosts are
    // given as host and port without a scheme, and the port is known once the server has started.
    void configure()
    {
        ::configure("Tumblr", {{"consumer_key", "tkey"},
                               {"api_host", server.hostPort()},
                               {"auth_host", server.hostPort()},
                               {"callback_base", "http://127.0.0.1:9"},
                               {"cookie_domain", "127.0.0.1"}});
    }
};

} // namespace

// Covers a first use from an empty token to signing out, with a blog remembered from before.
TEST(TumblrPublisher, FirstUseSignsInAndPostsToTheLastBlog)
{
    ASSERT_TRUE(trustTestCa());
    TumblrService service;
    ASSERT_TRUE(service.server.start());
    service.configure();
    {
        // Written after configure(), which would have removed it. The name is stored in the
        // encoded form that the dialog reads back.
        QSettings settings("QORVA", "Publish");
        settings.setValue("Tumblr/last_blog", Qorva::Publish::EncryptXOR("two.example"));
    }
    auto image = noisyImage(16, 16);
    TestTumblr dialog;
    dialog.SetDataSource(TumblrPublisher::MetaDataPtr(), image);
    dialog.OnShowBegins();
    ASSERT_TRUE(
        waitFor([&] { return dialog.state == TumblrPublisher::WebLogin && pageHas(dialog.webView, "#ok"); }));
    const auto info = service.server.requestsTo("/v2/user/info");
    ASSERT_EQ(info.size(), 1);
    // With nothing stored, the token check is still sent and signed, carrying an empty token; its
    // failure leads to the sign-in page.
    EXPECT_TRUE(info[0].headers.value("authorization").contains("oauth_token=\"\""));
    EXPECT_TRUE(service.server.requestsTo("/oauth/request_token/")[0]
                    .headers.value("authorization")
                    .contains("oauth_callback=\"http%3A%2F%2F127.0.0.1%3A9%2Fsign-in-with-tumblr%2F\""));
    EXPECT_EQ(service.server.requestsTo("/oauth/authorize")[0].target, "/oauth/authorize?oauth_token=RT");

    dialog.webView->page()->mainFrame()->evaluateJavaScript("document.getElementById('ok').click()");
    ASSERT_TRUE(waitFor([&] { return dialog.state == TumblrPublisher::Ready; }));
    const QByteArray access =
        service.server.requestsTo("/oauth/access_token")[0].headers.value("authorization");
    // The verifier is among the signed header fields and the callback is not; for Twitter it is
    // the other way round.
    EXPECT_TRUE(access.contains("oauth_verifier=\"V1\""));
    EXPECT_FALSE(access.contains("oauth_callback"));
    EXPECT_EQ(dialog.GetSettingValue("Tumblr", "auth_token"), "AT");
    EXPECT_EQ(dialog.GetSettingValue("Tumblr", "auth_secret"), "AS");
    EXPECT_EQ(dialog.form->comboBox->count(), 2);
    // The remembered blog is the second in the list, so this shows that last_blog decides the
    // choice and not the order of the reply.
    EXPECT_EQ(dialog.form->comboBox->currentText(), "two.example");

    dialog.form->textEdit->setPlainText(QString::fromUtf8("H\u00e9 & co"));
    dialog.OnUploadPressed();
    ASSERT_TRUE(waitFor([&] { return dialog.state == TumblrPublisher::Published; }));
    const auto posts = service.server.requestsTo("/v2/blog/two.example/post");
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts[0].headers.value("content-type"), "application/x-www-form-urlencoded");
    // The comparison fixes the order of the fields and their encoding: a space is sent as %20, not
    // "+", and the "&" of the caption as %26, so it does not split the form.
    EXPECT_EQ(posts[0].body,
              "type=photo&caption=H%C3%A9%20%26%20co&data=" + dialog.encodedBytes.toPercentEncoding());
    // The caption is covered by the signature but is sent in the body alone.
    EXPECT_FALSE(posts[0].headers.value("authorization").contains("caption"));
    EXPECT_EQ(service.badSignatures, 0);
    EXPECT_TRUE(service.server.requestsTo("/sign-in").isEmpty());

    LinkCatcher links("http");
    dialog.OnEditPressed();
    ASSERT_EQ(links.opened.size(), 1);
    // The address is put together from the chosen blog and the id in the reply to the post.
    EXPECT_EQ(links.opened[0].toString(), "http://two.example/post/12345");

    // Signing out forgets the remembered blog along with the token and its secret.
    dialog.OnSignOut();
    EXPECT_EQ(dialog.state, TumblrPublisher::Login);
    for (const char* key : {"auth_token", "auth_secret", "last_blog"})
        EXPECT_TRUE(dialog.GetSettingValue("Tumblr", key).isEmpty()) << key;
}

// Tries the size limit at its edge and the replies that do and do not count as a published post.
TEST(TumblrPublisher, PostLimitsAndReplies)
{
    ASSERT_TRUE(trustTestCa());
    struct Case
    {
        const char* name;
        int encodedSize;
        HttpResponse reply;
        // The state the upload ends in: Published, or Login together with an error text.
        TumblrPublisher::ePublisherState end;
        QString error;
        // Whether the button that opens the post is offered, which needs an id in the reply.
        bool show;
    };
    // The limit itself is still accepted, and one byte more is refused before anything is sent. Of
    // the replies, 201 counts as success and 200 does not, even with an id in its body. A 201
    // without a "response" is published but leaves nothing to open.
    const Case cases[] = {
        {"exactly the limit",
         TumblrPublisher::MaxEncodedImage,
         {201, R"({"response":{"id":7}})"},
         TumblrPublisher::Published,
         "",
         true},
        {"one byte more",
         TumblrPublisher::MaxEncodedImage + 1,
         {201, "{}"},
         TumblrPublisher::Login,
         "url-encoded image data is too big",
         false},
        {"200 is no success",
         100,
         {200, R"({"response":{"id":7}})"},
         TumblrPublisher::Login,
         "Can't upload image",
         false},
        {"201 without response", 100, {201, R"({"meta":{}})"}, TumblrPublisher::Published, "", false},
    };
    auto image = noisyImage(8, 8);
    for (const Case& c : cases) {
        TumblrService service;
        service.postReply = c.reply;
        ASSERT_TRUE(service.server.start());
        service.configure();
        // This dialog serves to store the tokens; the one that is tested is built afterwards and
        // so finds them.
        TestTumblr dialog;
        dialog.PutSettingValue("Tumblr", "auth_token", "AT");
        dialog.PutSettingValue("Tumblr", "auth_secret", "AS");
        TestTumblr signedIn;
        signedIn.SetDataSource(TumblrPublisher::MetaDataPtr(), image);
        signedIn.OnShowBegins();
        ASSERT_TRUE(waitFor([&] { return signedIn.state == TumblrPublisher::Ready; })) << c.name;
        // The encoding has to be finished before its result is replaced below; otherwise it could
        // still overwrite the test's bytes.
        ASSERT_TRUE(signedIn.WaitSaving());
        // Unreserved bytes keep their length when percent-encoded.
        signedIn.encodedBytes = QByteArray(c.encodedSize, 'a');
        signedIn.OnUploadPressed();
        // The longer limit leaves time for the largest allowed body to be encoded, signed, sent
        // and checked.
        ASSERT_TRUE(waitFor([&] { return signedIn.state == c.end; }, 60000)) << c.name;
        EXPECT_EQ(signedIn.errorText, c.error) << c.name;
        EXPECT_EQ(signedIn.form->btnEdit->isVisibleTo(&signedIn), c.show) << c.name;
        const auto posts = service.server.requestsTo("/v2/blog/");
        // The oversized image must not reach the server at all, while each of the other cases
        // posts exactly once.
        EXPECT_EQ(posts.size(), c.encodedSize > TumblrPublisher::MaxEncodedImage ? 0 : 1) << c.name;
        EXPECT_EQ(service.badSignatures, 0) << c.name;
    }
}

namespace {

// Besides the handlers, this makes the media limits and the encoding thread visible, so a test can
// tell whether encoding has begun.
class TestTwitter : public TwitterPublisher
{
public:
    TestTwitter() : TwitterPublisher(nullptr) {}
    using TwitterPublisher::charactersReserved;
    using TwitterPublisher::encodedBytes;
    using TwitterPublisher::form;
    using TwitterPublisher::maxUploadHeight;
    using TwitterPublisher::maxUploadWidth;
    using TwitterPublisher::OnEditPressed;
    using TwitterPublisher::OnShowBegins;
    using TwitterPublisher::OnSignOut;
    using TwitterPublisher::OnUploadPressed;
    using TwitterPublisher::saveThread;
    using TwitterPublisher::state;
    using TwitterPublisher::WaitSaving;
    using TwitterPublisher::webView;
};

struct TwitterService
{
    FakeService server{[this](const HttpRequest& r) { return answer(r); }};
    // The same three stages as for Tumblr: no token, request token, access token.
    QMap<QByteArray, QByteArray> secrets{{"", ""}, {"RT", "RS"}, {"AT", "AS"}};
    int badSignatures = 0;
    // The limits the dialog asks for after signing in: characters taken by the attached picture,
    // and the largest picture size. Tests replace it to leave one of them out.
    QByteArray configuration =
        R"({"characters_reserved_per_media":25,"photo_sizes":{"large":{"w":800,"h":600,"resize":"fit"}}})";

    HttpResponse answer(const HttpRequest& r)
    {
        // No body is signed for this service, neither the multipart status update nor the
        // verifier, so the form fields are left out of the check for every path.
        if (r.path != "/allow" && r.path != "/oauth/authenticate" &&
            !signatureValid(r, server.base(), secrets, false))
            ++badSignatures;
        const QByteArray token = field(headerFields(r.headers.value("authorization")), "oauth_token");
        if (r.path == "/1.1/account/verify_credentials.json")
            return token == "AT" ? HttpResponse(200, R"({"name":"Ann"})") : HttpResponse(401);
        if (r.path == "/1.1/help/configuration.json") return {200, configuration};
        if (r.path == "/oauth/request_token") return {200, "oauth_token=RT&oauth_token_secret=RS"};
        if (r.path == "/oauth/authenticate") return HttpResponse::html(SignInPage);
        if (r.path == "/allow")
            return HttpResponse::redirect(
                "http://127.0.0.1:8765/sign-in-with-twitter/?oauth_token=RT&oauth_verifier=V1");
        // The verifier must be in the body. It is absent from the header, and the signature does
        // not cover it.
        if (r.path == "/oauth/access_token")
            return r.body == "oauth_verifier=V1" ? HttpResponse(200, "oauth_token=AT&oauth_token_secret=AS")
                                                 : HttpResponse(400);
        if (r.path == "/1.1/statuses/update_with_media.json")
            return {
                // The address ends in "/photo/1"; the dialog is expected to open the status
                // itself, without that part.
                200,
                R"({"entities":{"media":[{"expanded_url":"http:\/\/x.example\/ann\/status\/1\/photo\/1"}]}})"};
        return {404, ""};
    }

    // One host setting serves every path here, where Tumblr has separate ones for its API and its
    // sign-in.
    void configure()
    {
        ::configure("Twitter", {{"consumer_key", "wkey"},
                                {"host", server.hostPort()},
                                {"callback_base", "http://127.0.0.1:8765"},
                                {"cookie_domain", "127.0.0.1"}});
    }
};

} // namespace

// The first dialog signs in and stores the limits, and the second shows what those stored values
// change.
TEST(TwitterPublisher, FirstUseLimitsStatusAndASecondDialogTheSameDay)
{
    ASSERT_TRUE(trustTestCa());
    TwitterService service;
    ASSERT_TRUE(service.server.start());
    service.configure();
    auto image = noisyImage(1000, 500);
    {
        TestTwitter dialog;
        dialog.SetDataSource(TwitterPublisher::MetaDataPtr(), image);
        dialog.OnShowBegins();
        // The picture is encoded to fit the size limit, which is unknown until the configuration
        // has been fetched.
        EXPECT_EQ(dialog.saveThread, nullptr) << "without known limits the encoding waits";
        ASSERT_TRUE(waitFor(
            [&] { return dialog.state == TwitterPublisher::WebLogin && pageHas(dialog.webView, "#ok"); }));
        EXPECT_TRUE(service.server.requestsTo("/1.1/account")[0]
                        .headers.value("authorization")
                        .contains("oauth_token=\"\""));
        dialog.webView->page()->mainFrame()->evaluateJavaScript("document.getElementById('ok').click()");
        ASSERT_TRUE(waitFor([&] { return dialog.state == TwitterPublisher::Ready; })) << dialog.state;
        const QByteArray access =
            service.server.requestsTo("/oauth/access_token")[0].headers.value("authorization");
        // Twitter's access token request repeats the callback in its header and leaves the
        // verifier to the body.
        EXPECT_TRUE(access.contains("oauth_callback=") && access.contains("oauth_token=\"RT\""));
        EXPECT_FALSE(access.contains("oauth_verifier"));
        EXPECT_TRUE(service.server.requestsTo("/sign-in").isEmpty())
            << "the callback never leaves the process";

        QSettings settings("QORVA", "Publish");
        EXPECT_EQ(settings.value("Twitter/characters_reserved").toInt(), 25);
        EXPECT_EQ(settings.value("Twitter/size_limit").toSize(), QSize(800, 600));
        // The limits are stored together with the day they were fetched, which the second dialog
        // relies on.
        EXPECT_EQ(settings.value("Twitter/last_update").toDate(), QDate::currentDate());

        // 116 characters with 25 reserved: the first 112 and "...".
        const QString message = QString(100, 'x') + QString::fromUtf8("\u00e9") + QString(15, 'y');
        dialog.form->textEdit->setPlainText(message);
        dialog.OnUploadPressed();
        ASSERT_TRUE(waitFor([&] { return dialog.state == TwitterPublisher::Published; }));
        const auto updates = service.server.requestsTo("/1.1/statuses/update_with_media.json");
        ASSERT_EQ(updates.size(), 1);
        const QByteArray b = "---------------------------60685664680997511555179565881338";
        // The status part comes first and the picture last, and the file name is "Image.jpeg"
        // because no other name was given.
        EXPECT_EQ(updates[0].body,
                  "--" + b + "\r\nContent-Disposition: form-data; name=\"status\"\r\n\r\n" +
                      (message.left(112) + "...").toUtf8() + "\r\n--" + b +
                      "\r\nContent-Disposition: form-data; name=\"media[]\"; filename=\"Image.jpeg\"\r\n"
                      "Content-Type: application/octet-stream\r\n\r\n" +
                      dialog.encodedBytes + "\r\n--" + b + "--\r\n");
        // The 1000 by 500 picture must fit into 800 by 600 with its proportions kept: the width
        // decides, the factor is 0.8, and the height becomes 400.
        EXPECT_EQ(QImage::fromData(dialog.encodedBytes, "JPEG").size(), QSize(800, 400));
        // 115 characters are the most that fit with 25 reserved, so this text comes back uncut,
        // without dots.
        EXPECT_EQ(TwitterPublisher::StatusText(QString(115, 'z'), 25), QString(115, 'z'));
        LinkCatcher links("http");
        dialog.OnEditPressed();
        ASSERT_EQ(links.opened.size(), 1);
        EXPECT_EQ(links.opened[0].toString(), "http://x.example/ann/status/1");
    }
    // Emptied so that the checks below see the second dialog's requests alone. The count of bad
    // signatures is kept and covers both dialogs.
    service.server.requests.clear();
    {
        TestTwitter dialog;
        dialog.SetDataSource(TwitterPublisher::MetaDataPtr(), image);
        dialog.OnShowBegins();
        // Read directly after OnShowBegins(), before any reply can have been processed, so the
        // size must come from the settings.
        EXPECT_NE(dialog.saveThread, nullptr) << "the stored limit starts the encoding at show time";
        ASSERT_TRUE(waitFor([&] { return dialog.state == TwitterPublisher::Ready; }));
        // The limits were stored today, so the dialog does not ask for the configuration again.
        EXPECT_TRUE(service.server.requestsTo("/1.1/help").isEmpty());
        dialog.OnSignOut();
        QSettings settings("QORVA", "Publish");
        // Each key is looked up through the dialog and in the plain settings, so a value left
        // behind in either place is noticed.
        for (const char* key :
             {"auth_token", "auth_secret", "characters_reserved", "size_limit", "last_update"})
            EXPECT_TRUE(dialog.GetSettingValue("Twitter", key).isEmpty() &&
                        !settings.contains(QString("Twitter/") + key))
                << key;
    }
    EXPECT_EQ(service.badSignatures, 0);
}

// Each case leaves out one of the two limits to show the value used in its place.
TEST(TwitterPublisher, ConfigurationWithoutSizesOrReservation)
{
    ASSERT_TRUE(trustTestCa());
    struct Case
    {
        QByteArray configuration;
        int reserved;
        QSize limit;
    };
    // Without picture sizes the limit is 1024 by 2048, and without a reservation no characters are
    // held back.
    const Case cases[] = {{R"({"characters_reserved_per_media":23})", 23, QSize(1024, 2048)},
                          {R"({"photo_sizes":{"large":{"w":640,"h":480}}})", 0, QSize(640, 480)}};
    for (const Case& c : cases) {
        TwitterService service;
        service.configuration = c.configuration;
        ASSERT_TRUE(service.server.start());
        service.configure();
        auto image = noisyImage(8, 8);
        TestTwitter dialog;
        dialog.PutSettingValue("Twitter", "auth_token", "AT");
        dialog.PutSettingValue("Twitter", "auth_secret", "AS");
        // Built after the tokens are stored, so it becomes ready without the browser.
        TestTwitter signedIn;
        signedIn.SetDataSource(TwitterPublisher::MetaDataPtr(), image);
        signedIn.OnShowBegins();
        ASSERT_TRUE(waitFor([&] { return signedIn.state == TwitterPublisher::Ready; }));
        EXPECT_EQ(signedIn.charactersReserved, c.reserved);
        EXPECT_EQ(QSize(signedIn.maxUploadWidth, signedIn.maxUploadHeight), c.limit);
        // The encoding starts even when the reply is incomplete, using the fallback size if none
        // was given.
        EXPECT_NE(signedIn.saveThread, nullptr);
        QSettings settings("QORVA", "Publish");
        EXPECT_FALSE(settings.contains("Twitter/size_limit")) << "incomplete limits are not stored";
        // Also makes sure the encoding has ended before the dialogs and the image go out of scope.
        ASSERT_TRUE(signedIn.WaitSaving());
    }
}

// Covers the points where a sign-in can stop: the check of a stored token, the blog list after a
// new sign-in, and the callback.
TEST(TumblrPublisher, SignInFailuresKeepTheirTexts)
{
    ASSERT_TRUE(trustTestCa());
    struct Case
    {
        const char* name;
        bool storedToken;
        QByteArray userInfo, callbackQuery;
        QString error;
    };
    const QByteArray noBlogs = R"({"response":{"user":{"name":"Ann","blogs":[]}}})";
    // The two cases without blogs have different texts, so the exact comparison below tells which
    // of the two steps reported the failure.
    const Case cases[] = {
        {"token check without blogs", true, noBlogs, "?oauth_token=RT&oauth_verifier=V1", "No blogs aviable"},
        {"new sign-in without blogs", false, noBlogs, "?oauth_token=RT&oauth_verifier=V1",
         "No blogs avilable"},
        {"callback without verifier", false, noBlogs, "?oauth_token=RT", "Can't get token"},
    };
    for (const Case& c : cases) {
        TumblrService service;
        service.userInfo = c.userInfo;
        service.callbackQuery = c.callbackQuery;
        ASSERT_TRUE(service.server.start());
        service.configure();
        // Stored after configure(), which clears the token store, and before the tested dialog is
        // built. The helper dialog is gone by then.
        if (c.storedToken) {
            TestTumblr store;
            store.PutSettingValue("Tumblr", "auth_token", "AT");
            store.PutSettingValue("Tumblr", "auth_secret", "AS");
        }
        TestTumblr dialog;
        dialog.OnShowBegins();
        // With a stored token the check itself succeeds but lists no blogs, so the dialog goes
        // straight to Login. The other two cases get a 401 first and stop at the sign-in page.
        ASSERT_TRUE(waitFor([&] {
            return dialog.state == TumblrPublisher::Login ||
                   (dialog.state == TumblrPublisher::WebLogin && pageHas(dialog.webView, "#ok"));
        })) << c.name;
        if (dialog.state == TumblrPublisher::WebLogin) {
            dialog.webView->page()->mainFrame()->evaluateJavaScript("document.getElementById('ok').click()");
            ASSERT_TRUE(waitFor([&] { return dialog.state == TumblrPublisher::Login; })) << c.name;
        }
        // The text is compared whole, and the label must show the same text after its fixed first
        // line.
        EXPECT_EQ(dialog.errorText, c.error) << c.name;
        EXPECT_EQ(dialog.form->textLabel->text(), "An error occurred!\n" + dialog.errorText) << c.name;
        EXPECT_EQ(service.badSignatures, 0) << c.name;
    }
}
