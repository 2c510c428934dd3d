// The Facebook publisher against a loopback HTTPS stand-in of the service:
// sign-in in the real browser, the album list and its filters, album
// creation, the multipart upload byte for byte, Show, sign-out, a service
// that is not configured and a certificate nobody trusts.
#include "publish/services/FacebookPublisher.h"

#include "publish/core/PermaNetworkCookieJar.h"
#include "publish/core/TokenStore.h"
#include "publish/dialog/Ui_publishui.h"
#include "publish/services/ServiceSupport.h"

#include "FakeService.h"
#include "TestImage.h"

#include "gui/values/QorvaComboBox.h"
#include "publish/core/PublishHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTextEdit>
#include <QUrlQuery>
#include <QWebElement>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>

#include <gtest/gtest.h>

using namespace PublishTest;
using Qorva::Publish::FacebookPublisher;

namespace {

const QByteArray Token = "EAAtok3n";
const QByteArray Boundary = "---------------------------60685664680997511555179565881338";

class TestFacebook : public FacebookPublisher
{
public:
    TestFacebook() : FacebookPublisher(nullptr) {}
    using FacebookPublisher::accessToken;
    using FacebookPublisher::cookieJar;
    using FacebookPublisher::encodedBytes;
    using FacebookPublisher::form;
    using FacebookPublisher::lastError;
    using FacebookPublisher::OnEditPressed;
    using FacebookPublisher::OnLoginPressed;
    using FacebookPublisher::OnShowBegins;
    using FacebookPublisher::OnSignOut;
    using FacebookPublisher::OnUploadPressed;
    using FacebookPublisher::photoLink;
    using FacebookPublisher::state;
    using FacebookPublisher::webView;
};

// The service: a token is valid when it equals Token; the sign-in page has
// an "allow" and a "deny" button.
struct FacebookService
{
    FakeService server{[this](const HttpRequest& r) { return answer(r); }};
    QByteArray albumsReply = R"({"data":[{"id":"101","name":"Trip","can_upload":true,"type":"normal"},)"
                             R"({"id":"102","name":"Locked","can_upload":false},)"
                             R"({"id":"103","name":"Wall","can_upload":true,"type":"app"},)"
                             R"({"id":"10/4","name":"Odd","can_upload":true},)"
                             R"({"id":"105","name":"\u00dcber","can_upload":true}]})";

    HttpResponse answer(const HttpRequest& r)
    {
        const QUrlQuery query(QString::fromLatin1(r.query));
        const bool valid = query.queryItemValue("access_token").toLatin1() == Token;
        const QByteArray success = server.base().toLatin1() + "/connect/login_success.html";
        if (r.path == "/me") {
            if (!valid) return {400, R"({"error":{"message":"Invalid OAuth access token."}})"};
            return {200, R"({"id":"42","name":"Ann \u00e9"})"};
        }
        if (r.path == "/me/albums" && r.method == "GET") return {valid ? 200 : 400, albumsReply};
        if (r.path == "/me/albums" && r.method == "POST") return {200, R"({"id":"777"})"};
        if (r.path.endsWith("/photos")) return {200, R"({"id":"555","post_id":"42_555"})"};
        if (r.path == "/dialog/oauth")
            return HttpResponse::html(
                "<html><body><button id='allow' onclick=\"location='/allow'\">Allow</button>"
                "<button id='deny' onclick=\"location='/deny'\">Deny</button></body></html>");
        if (r.path == "/allow")
            return HttpResponse::redirect(success + "#access_token=" + Token + "&expires_in=5183");
        if (r.path == "/deny")
            return HttpResponse::redirect(success + "?error_reason=user_denied&error=access_denied#_=_");
        return {404, "{}"};
    }

    void configure(bool complete = true)
    {
        QSettings settings("QORVA", "Publish");
        settings.remove("Facebook");
        settings.remove("Services/Facebook");
        settings.beginGroup("Services/Facebook");
        settings.setValue("app_id", "123456789012345");
        settings.setValue("graph_host", server.hostPort());
        settings.setValue("login_host", server.hostPort());
        if (complete) settings.setValue("web_host", server.hostPort());
        settings.setValue("cookie_domain", "127.0.0.1");
        settings.endGroup();
        settings.sync();
        Qorva::Publish::TokenStore().removeGroup("Facebook");
    }
};

void clickInPage(QWebView* view, const char* id)
{
    view->page()->mainFrame()->evaluateJavaScript(
        QStringLiteral("document.getElementById('%1').click()").arg(id));
}

// The form body of an upload around the encoded bytes: the message, the submit
// field and the file.
QByteArray expectedUpload(const QByteArray& boundary, const QByteArray& message, const QByteArray& fileName,
                          const QByteArray& format, const QByteArray& image)
{
    return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"message\"\r\n\r\n" + message +
           "\r\n--" + boundary + "\r\nContent-Disposition: form-data; name=\"submit\"\r\n\r\nUpload\r\n--" +
           boundary + "\r\nContent-Disposition: form-data; name=\"source\"; filename=\"" + fileName +
           "\"\r\n" + "Content-Type: image/" + format + "\r\n\r\n" + image + "\r\n--" + boundary + "--\r\n";
}

} // namespace

TEST(FacebookPublisher, FirstUseSignsInUploadsAndShowsThePhoto)
{
    ASSERT_TRUE(trustTestCa());
    FacebookService service;
    ASSERT_TRUE(service.server.start());
    service.configure();
    {
        QSettings settings("QORVA", "Publish");
        settings.setValue("Facebook/last_album", Qorva::Publish::EncryptXOR("Gone"));
    }
    auto image = noisyImage(64, 48);
    TestFacebook dialog;
    dialog.SetDataSource(FacebookPublisher::MetaDataPtr(), image);
    EXPECT_EQ(dialog.windowTitle(), "Facebook Publishing");
    dialog.OnShowBegins();

    ASSERT_TRUE(waitFor([&] { return dialog.state == FacebookPublisher::WebLogin; }));
    EXPECT_EQ(dialog.size(), QSize(1024, 700));
    const auto checks = service.server.requestsTo("/me");
    ASSERT_FALSE(checks.isEmpty());
    EXPECT_EQ(checks.first().target, "/me?access_token=");
    ASSERT_TRUE(waitFor([&] { return !service.server.requestsTo("/dialog/oauth").isEmpty(); }));
    const QByteArray login = service.server.requestsTo("/dialog/oauth").first().target;
    EXPECT_EQ(login,
              "/dialog/oauth?client_id=123456789012345&redirect_uri=" + service.server.base().toLatin1() +
                  "/connect/login_success.html&scope=publish_actions,user_photos&response_type=token");
    ASSERT_TRUE(
        waitFor([&] { return !dialog.webView->page()->mainFrame()->findFirstElement("#allow").isNull(); }));
    clickInPage(dialog.webView, "allow");

    ASSERT_TRUE(waitFor([&] { return dialog.state == FacebookPublisher::Ready; }));
    EXPECT_EQ(dialog.accessToken, QString::fromLatin1(Token));
    EXPECT_EQ(dialog.GetSettingValue("Facebook", "auth_token"), QString::fromLatin1(Token));
    EXPECT_TRUE(service.server.requestsTo("/connect").isEmpty()) << "the login-success page is never fetched";
    EXPECT_EQ(dialog.size(), QSize(450, 280));
    EXPECT_EQ(dialog.form->textLabel->text(), "Write something:");
    EXPECT_EQ(dialog.form->usernameLabel->text(), QString::fromUtf8("You've signed in as  Ann \u00e9"));

    // The default entry first; locked, "app" and unsafe ids left out; the
    // stale last album selects the first entry.
    QStringList names;
    for (int i = 0; i < dialog.form->comboBox->count(); ++i)
        names << dialog.form->comboBox->itemText(i);
    EXPECT_EQ(names, QStringList({"QORVA Software Photos", "Trip", QString::fromUtf8("\u00dcber")}));
    EXPECT_EQ(dialog.form->comboBox->currentIndex(), 0);
    EXPECT_TRUE(dialog.form->albumCheckBox->isVisibleTo(&dialog));

    dialog.form->textEdit->setPlainText(QString::fromUtf8("Gr\u00fc\u00dfe"));
    dialog.OnUploadPressed();
    ASSERT_TRUE(waitFor([&] { return dialog.state == FacebookPublisher::Published; }));
    EXPECT_EQ(dialog.form->textLabel->text(), "Image published. Press 'Show' to check it out");
    EXPECT_EQ(dialog.GetSettingValue("Facebook", "last_album"), "QORVA Software Photos");

    const auto uploads = service.server.requestsTo("/me/photos");
    ASSERT_EQ(uploads.size(), 1);
    const HttpRequest& upload = uploads.first();
    EXPECT_EQ(upload.method, "POST");
    EXPECT_EQ(upload.query, "access_token=" + Token);
    EXPECT_EQ(upload.headers.value("content-type"), "multipart/form-data; boundary=" + Boundary);
    EXPECT_EQ(upload.headers.value("content-length"), QByteArray::number(upload.body.size()));
    EXPECT_EQ(upload.body, expectedUpload(Boundary, QString::fromUtf8("Gr\u00fc\u00dfe").toUtf8(),
                                          "Image.jpeg", "jpeg", dialog.encodedBytes));

    // The JPEG holds the image.
    const QImage decoded = QImage::fromData(dialog.encodedBytes, "JPEG");
    ASSERT_EQ(decoded.size(), QSize(64, 48));
    const auto red = redSamples(image);
    double error = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            error += std::abs(qRed(decoded.pixel(x, y)) - int(red[size_t(y) * 64 + x]));
    EXPECT_LT(error / (64 * 48), 6.0);

    LinkCatcher links("http");
    ASSERT_TRUE(dialog.form->btnEdit->isVisibleTo(&dialog));
    dialog.OnEditPressed();
    ASSERT_EQ(links.opened.size(), 1);
    EXPECT_EQ(links.opened.first().toString(), "http://" + service.server.hostPort() + "/photo.php?fbid=555");
}

TEST(FacebookPublisher, ValidTokenGoesStraightToTheFormAndNewAlbumsAreEncoded)
{
    ASSERT_TRUE(trustTestCa());
    FacebookService service;
    ASSERT_TRUE(service.server.start());
    auto image = noisyImage(32, 32);
    struct Case
    {
        QString typed;
        QByteArray expectedBody;
        QString savedName;
    };
    const Case cases[] = {
        {"", "name=New%20Album&message=&privacy={'value':'EVERYONE'}", "New Album"},
        {QString::fromUtf8("A&B=C \u00fc"), "name=A%26B%3DC%20%C3%BC&message=&privacy={'value':'EVERYONE'}",
         QString::fromUtf8("A&B=C \u00fc")},
    };
    for (const Case& c : cases) {
        service.configure();
        service.server.requests.clear();
        TestFacebook dialog;
        dialog.PutSettingValue("Facebook", "auth_token", QString::fromLatin1(Token));
        dialog.accessToken = QString::fromLatin1(Token);
        dialog.SetDataSource(FacebookPublisher::MetaDataPtr(), image);
        dialog.OnShowBegins();
        ASSERT_TRUE(waitFor([&] { return dialog.state == FacebookPublisher::Ready; }));
        EXPECT_TRUE(service.server.requestsTo("/dialog").isEmpty());
        EXPECT_FALSE(dialog.form->webkitWidget->isVisibleTo(&dialog));

        dialog.form->albumCheckBox->setChecked(true);
        dialog.form->comboBox->setEditText(c.typed);
        // A message that holds the boundary gets a boundary of its own.
        dialog.form->textEdit->setPlainText(QString::fromLatin1(Boundary));
        dialog.OnUploadPressed();
        ASSERT_TRUE(waitFor([&] { return dialog.state == FacebookPublisher::Published; }));

        const auto posts = service.server.requestsTo("/me/albums");
        ASSERT_EQ(posts.size(), 2);
        EXPECT_EQ(posts[1].method, "POST");
        EXPECT_EQ(posts[1].headers.value("content-type"), "application/x-www-form-urlencoded");
        EXPECT_EQ(posts[1].body, c.expectedBody);
        EXPECT_EQ(dialog.GetSettingValue("Facebook", "last_album"), c.savedName);

        const auto uploads = service.server.requestsTo("/777/photos");
        ASSERT_EQ(uploads.size(), 1);
        const QByteArray type = uploads[0].headers.value("content-type");
        const QByteArray boundary = type.mid(type.indexOf("boundary=") + 9);
        EXPECT_NE(boundary, Boundary);
        EXPECT_TRUE(QRegExp("-{27}[0-9]{32}").exactMatch(QString::fromLatin1(boundary)))
            << boundary.constData();
        EXPECT_EQ(uploads[0].body,
                  expectedUpload(boundary, Boundary, "Image.jpeg", "jpeg", dialog.encodedBytes));
    }
}

TEST(FacebookPublisher, DeniedSignInEndsInLogin)
{
    ASSERT_TRUE(trustTestCa());
    FacebookService service;
    ASSERT_TRUE(service.server.start());
    service.configure();
    auto image = noisyImage(16, 16);
    TestFacebook dialog;
    dialog.SetDataSource(FacebookPublisher::MetaDataPtr(), image);
    dialog.OnShowBegins();
    ASSERT_TRUE(waitFor([&] {
        return dialog.state == FacebookPublisher::WebLogin &&
               !dialog.webView->page()->mainFrame()->findFirstElement("#deny").isNull();
    }));
    clickInPage(dialog.webView, "deny");
    ASSERT_TRUE(waitFor([&] { return dialog.state == FacebookPublisher::Login; }));
    EXPECT_EQ(dialog.lastError, "Can't get access token");
    EXPECT_EQ(dialog.form->textLabel->text(), "An error occurred!\nCan't get access token");
    EXPECT_TRUE(dialog.form->btnLogin->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.size(), QSize(300, 100));
}

TEST(FacebookPublisher, SignOutEmptiesTheGroupAndTheCookies)
{
    ASSERT_TRUE(trustTestCa());
    FacebookService service;
    ASSERT_TRUE(service.server.start());
    service.configure();
    TestFacebook dialog;
    dialog.PutSettingValue("Facebook", "auth_token", "t");
    dialog.PutSettingValue("Facebook", "last_album", "Trip");
    const QUrl site("https://127.0.0.1/");
    QNetworkCookie cookie("c_user", "42");
    cookie.setExpirationDate(QDateTime::currentDateTime().addDays(3));
    dialog.cookieJar->setCookiesFromUrl({cookie}, site);
    ASSERT_EQ(dialog.cookieJar->cookiesForUrl(site).size(), 1);

    dialog.OnSignOut();
    EXPECT_EQ(dialog.state, FacebookPublisher::Login);
    EXPECT_TRUE(dialog.accessToken.isEmpty());
    EXPECT_TRUE(dialog.GetSettingValue("Facebook", "auth_token").isEmpty());
    EXPECT_TRUE(dialog.GetSettingValue("Facebook", "last_album").isEmpty());
    EXPECT_TRUE(dialog.cookieJar->cookiesForUrl(site).isEmpty());
    EXPECT_EQ(dialog.form->textLabel->text(), "Press 'Login' to log in Facebook");
}

TEST(FacebookPublisher, MissingConfigurationOrUntrustedServerSendsNothing)
{
    ASSERT_TRUE(trustTestCa());
    {
        FacebookService service;
        ASSERT_TRUE(service.server.start());
        service.configure(/*complete=*/false);
        TestFacebook dialog;
        dialog.OnLoginPressed();
        EXPECT_EQ(dialog.state, FacebookPublisher::Login);
        EXPECT_EQ(dialog.lastError, "Service not configured");
        EXPECT_EQ(
            dialog.form->textLabel->text(),
            "Publishing to Facebook is not set up: this installation has no access keys for Facebook, so "
            "you cannot log in.");
        EXPECT_FALSE(dialog.form->btnLogin->isEnabled());
        QTest::qWait(200);
        EXPECT_TRUE(service.server.requests.isEmpty());
    }
    // A certificate of an unknown CA: no token and no request reach the
    // server; the failed check leads to the sign-in page, which fails too.
    FacebookService service;
    FakeService rogue(service.server.handler, /*trusted=*/false);
    ASSERT_TRUE(rogue.start());
    ASSERT_TRUE(service.server.start());
    {
        QSettings settings("QORVA", "Publish");
        service.configure();
        settings.setValue("Services/Facebook/graph_host", rogue.hostPort());
        settings.setValue("Services/Facebook/login_host", rogue.hostPort());
    }
    TestFacebook dialog;
    dialog.PutSettingValue("Facebook", "auth_token", QString::fromLatin1(Token));
    dialog.accessToken = QString::fromLatin1(Token);
    dialog.OnLoginPressed();
    ASSERT_TRUE(waitFor([&] { return dialog.state == FacebookPublisher::WebLogin; }));
    QTest::qWait(500);
    EXPECT_TRUE(rogue.requests.isEmpty());
    EXPECT_EQ(rogue.handshakes, 0);
}
