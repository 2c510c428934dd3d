// The photo-album publisher against a loopback HTTPS stand-in of the
// provider and the album service: code sign-in in the real browser, the
// album feed with its filters and default album, the Atom upload and Show;
// a feed address on another host never gets the token.
#include "publish/services/PicasaPublisher.h"

#include "gui/values/QorvaComboBox.h"
#include "publish/core/TokenStore.h"
#include "publish/dialog/Ui_publishui.h"
#include "publish/services/ServiceSupport.h"

#include "FakeService.h"
#include "TestImage.h"

#include <QCheckBox>
#include <QLabel>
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
using Qorva::Publish::MaxXmlReplyDepth;
using Qorva::Publish::PicasaPublisher;

namespace {

// The using declarations make the inherited handlers and fields public in this subclass, so a test
// can call OnShowBegins or OnUploadPressed directly, poll state and read the form. This works for
// protected members but not for private ones, so a member made private in the publisher stops this
// class compiling.
class TestPicasa : public PicasaPublisher
{
public:
    TestPicasa() : PicasaPublisher(nullptr) {}
    using PicasaPublisher::encodedBytes;
    using PicasaPublisher::errorText;
    using PicasaPublisher::form;
    using PicasaPublisher::OnEditPressed;
    using PicasaPublisher::OnShowBegins;
    using PicasaPublisher::OnUploadPressed;
    using PicasaPublisher::refreshToken;
    using PicasaPublisher::state;
    using PicasaPublisher::webView;
};

// One server plays both the sign-in provider and the album service. Its handler captures this, so
// the object has to stay where it was built for as long as the server can answer. Set tripFeedHost
// and feedDepth before the dialog asks for the albums, because each reply is built from their
// values at that moment.
struct GoogleService
{
    FakeService server{[this](const HttpRequest& r) { return answer(r); }};
    QByteArray tripFeedHost; // the host named in the Trip album's id
    int feedDepth = 0;       // when set, the album feed nests its elements this deep, "feed" counted

    // Builds one album as Atom. The id names the address under /data/entry/, while the upload is
    // expected at /data/feed/ for the same album, so the publisher has to derive one from the
    // other. Title and type are pasted in unescaped, so callers pass text that is already valid
    // XML in UTF-8.
    QByteArray entry(const QByteArray& albumId, const QByteArray& title, const QByteArray& type = "")
    {
        // Only album 5 can be moved to a foreign host; the other albums keep the server's own
        // address even when tripFeedHost is set.
        const QByteArray host =
            tripFeedHost.isEmpty() || albumId != "5" ? server.base().toLatin1() : tripFeedHost;
        return "<entry><id>" + host + "/data/entry/api/user/u17/albumid/" + albumId + "</id><title>" + title +
               "</title>" +
               (type.isEmpty() ? QByteArray() : "<gphoto:albumType>" + type + "</gphoto:albumType>") +
               "<gphoto:id>" + albumId + "</gphoto:id></entry>";
    }

    // The first matching test wins, so the nested feed has to be tried before the ordinary one
    // with the same path and method. Only the user info reply depends on the token; the feed and
    // uploads are answered without it, which is why the upload test checks the query itself.
    HttpResponse answer(const HttpRequest& r)
    {
        const QUrlQuery query(QString::fromLatin1(r.query));
        const bool valid = query.queryItemValue("access_token") == "A1";
        if (r.path == "/o/oauth2/token") {
            // The redirect from /allow carries two codes, C1 and then C2. Requiring the body to
            // start with "code=C1&" accepts the exchange only if the first value was taken alone.
            if (r.body.contains("grant_type=authorization_code") && r.body.startsWith("code=C1&"))
                return {200, R"({"access_token":"A1","token_type":"Bearer"})"};
            // Refresh grants end here too, whatever token they send, and this refusal is what
            // leads the dialog on to the browser sign-in.
            return {400, R"({"error":"invalid_grant"})"};
        }
        if (r.path == "/o/oauth2/auth")
            return HttpResponse::html(
                "<html><body><button id='ok' onclick=\"location='/allow'\">OK</button></body></html>");
        // The target is the configured callback_base, not this server, so the code has to be read
        // from the address itself rather than from a page served here.
        if (r.path == "/allow") return HttpResponse::redirect("http://127.0.0.1:9/?code=C1&code=C2");
        if (r.path == "/oauth2/v1/userinfo")
            return {valid ? 200 : 401, "{\"id\":\"u17\",\"name\":\"Ann \xc3\xa9\"}"};
        // The feed element is level one, so feedDepth - 1 nested elements follow: a depth of 256
        // gives 255 of them. The album entry stands before the nesting and is itself well formed.
        if (r.path == "/data/feed/api/user/u17" && r.method == "GET" && feedDepth)
            return {200, "<feed xmlns='http://www.w3.org/2005/Atom'>" + entry("5", "Tr\xc3\xafp") +
                             QByteArray("<x>").repeated(feedDepth - 1) +
                             QByteArray("</x>").repeated(feedDepth - 1) + "</feed>"};
        // Album 4 has a type and is expected to be filtered out, while album 5 has none and stays.
        // Neither is titled "QORVA Software", so the publisher has to create its default album.
        if (r.path == "/data/feed/api/user/u17" && r.method == "GET")
            return {200, "<feed xmlns='http://www.w3.org/2005/Atom'>" +
                             entry("4", "Profile", "ProfilePhotos") + entry("5", "Tr\xc3\xafp") + "</feed>"};
        if (r.path == "/data/feed/api/user/u17" && r.method == "POST")
            return {201, entry("6", "QORVA Software")};
        // Matches an upload to any album but always answers with photo 77 in album 5. The 77 is
        // what the Show address must end with.
        if (r.path.startsWith("/data/feed/api/user/u17/albumid/"))
            return {201, "<entry><id>" + server.base().toLatin1() +
                             "/data/entry/api/user/u17/albumid/5/photoid/77</id></entry>"};
        return {404, ""};
    }

    // Stores server.base() in the settings, so the tests call it after start() and before they
    // build the dialog.
    void configure()
    {
        QSettings settings("QORVA", "Publish");
        // Settings outlive a test. Clearing this group drops a default_album or last_album left by
        // an earlier run, which could otherwise change which album is created or selected.
        settings.remove("Google+");
        settings.beginGroup("Services/Google+");
        settings.setValue("client_id", "123456789012-test.apps.example");
        // Every base address points at the same server, so answer() sees the sign-in, feed and
        // upload requests alike.
        for (const char* key : {"accounts_base", "api_base", "data_base", "photo_page_base"})
            settings.setValue(key, server.base());
        settings.setValue("callback_base", "http://127.0.0.1:9");
        settings.setValue("service_cookie_domain", "127.0.0.1");
        settings.setValue("provider_cookie_domain", "provider.invalid");
        settings.endGroup();
        Qorva::Publish::TokenStore tokens;
        // Also erases a stored refresh token, so a test that wants one must set it after
        // configure().
        tokens.removeGroup("Google+");
        tokens.setValue("Services/Google+", "client_secret", "abcdefghijklmnopqrstuvwx");
    }
};

// Shows the dialog and presses OK on the sign-in page once it is there.
bool signInThroughTheBrowser(TestPicasa& dialog)
{
    dialog.OnShowBegins();
    // Both conditions are needed: the state says the browser step has begun, but the button exists
    // only once the page has loaded, and a click before that would find nothing.
    if (!waitFor([&] {
            return dialog.state == PicasaPublisher::WebLogin &&
                   !dialog.webView->page()->mainFrame()->findFirstElement("#ok").isNull();
        }))
        return false;
    // The click only starts the navigation. The function returns before the code is exchanged, so
    // callers still have to wait for the state they expect.
    dialog.webView->page()->mainFrame()->evaluateJavaScript("document.getElementById('ok').click()");
    return true;
}

} // namespace

// Follows one session from start to end: refused refresh, browser sign-in, album list, default
// album, upload, Show. Later checks build on the albums and ids that the earlier steps produced,
// so the order matters.
TEST(PicasaPublisher, CodeSignInDefaultAlbumUploadAndShow)
{
    ASSERT_TRUE(trustTestCa());
    GoogleService service;
    ASSERT_TRUE(service.server.start());
    service.configure();
    auto image = noisyImage(20, 20);
    TestPicasa dialog;
    EXPECT_EQ(dialog.windowTitle(), "Google+ Publishing");
    dialog.SetDataSource(PicasaPublisher::MetaDataPtr(), image);
    dialog.OnShowBegins();
    ASSERT_TRUE(waitFor([&] {
        return dialog.state == PicasaPublisher::WebLogin &&
               !dialog.webView->page()->mainFrame()->findFirstElement("#ok").isNull();
    }));
    // With no stored token the dialog still tries a refresh first, with an empty refresh_token.
    // Exactly one such request must have been made by the time the sign-in page is up.
    const auto grants = service.server.requestsTo("/o/oauth2/token");
    ASSERT_EQ(grants.size(), 1);
    EXPECT_EQ(grants[0].body,
              "client_id=123456789012-test.apps.example&client_secret=abcdefghijklmnopqrstuvwx"
              "&refresh_token=&grant_type=refresh_token");
    EXPECT_EQ(service.server.requestsTo("/o/oauth2/auth").first().target,
              "/o/oauth2/auth?scope=" + service.server.base().toLatin1() + "/data/+" +
                  service.server.base().toLatin1() +
                  "/auth/userinfo.profile&redirect_uri=http://127.0.0.1:9&response_type=code"
                  "&client_id=123456789012-test.apps.example");

    dialog.webView->page()->mainFrame()->evaluateJavaScript("document.getElementById('ok').click()");
    ASSERT_TRUE(waitFor([&] { return dialog.state == PicasaPublisher::Ready; }));
    // last() is used because the refused refresh went to this same path earlier.
    EXPECT_EQ(service.server.requestsTo("/o/oauth2/token").last().body,
              "code=C1&client_id=123456789012-test.apps.example&client_secret=abcdefghijklmnopqrstuvwx"
              "&redirect_uri=http://127.0.0.1:9&grant_type=authorization_code");
    EXPECT_TRUE(dialog.refreshToken.isEmpty()) << "the exchange gave no refresh token";
    // 6 is the id in the reply to the POST, so the newly created album was remembered as the
    // default.
    EXPECT_EQ(dialog.GetSettingValue("Google+", "default_album"), "6");
    EXPECT_EQ(dialog.form->usernameLabel->text(), QString::fromUtf8("You've signed in as  Ann \u00e9"));

    // The typed album is left out; the created default album is added and
    // selected by its feed address.
    QStringList titles;
    for (int i = 0; i < dialog.form->comboBox->count(); ++i)
        titles << dialog.form->comboBox->itemText(i);
    EXPECT_EQ(titles, QStringList({QString::fromUtf8("Tr\u00efp"), "QORVA Software"}));
    EXPECT_EQ(dialog.form->comboBox->currentIndex(), 1);
    // The first request to this path is the feed read and the second creates the album, hence
    // index 1 below.
    const auto created = service.server.requestsTo("/data/feed/api/user/u17");
    ASSERT_GE(created.size(), 2);
    EXPECT_EQ(created[1].method, "POST");
    EXPECT_EQ(created[1].headers.value("content-type"), "application/atom+xml");
    EXPECT_TRUE(created[1].body.contains(
        "<title type='text'>QORVA Software</title><gphoto:access>public</gphoto:access>"));

    // Moves away from the preselected default album, so the upload must follow the user's choice
    // to album 5.
    dialog.form->comboBox->setCurrentIndex(0);
    dialog.form->textEdit->setPlainText("a<b & c");
    dialog.OnUploadPressed();
    ASSERT_TRUE(waitFor([&] { return dialog.state == PicasaPublisher::Published; }));
    // This setting holds the album's title, whereas default_album holds an id.
    EXPECT_EQ(dialog.GetSettingValue("Google+", "last_album"), QString::fromUtf8("Tr\u00efp"));
    const auto uploads = service.server.requestsTo("/data/feed/api/user/u17/albumid/5");
    ASSERT_EQ(uploads.size(), 1);
    EXPECT_EQ(uploads[0].query, "access_token=A1");
    const QByteArray b = "---------------------------60685664680997511555179565881338";
    EXPECT_EQ(uploads[0].headers.value("content-type"), "multipart/related; boundary=" + b);
    // The whole body is compared byte for byte. Each part opens with "--" and the boundary, the
    // last line adds a closing "--", and the image bytes go in raw, without base64.
    const QByteArray expected =
        "--" + b +
        "\r\nContent-Type: application/atom+xml\r\n\r\n<entry xmlns='http://www.w3.org/2005/Atom'>"
        "<title>Image.jpeg</title><summary>a&lt;b &amp; c</summary><category "
        "scheme='http://schemas.google.com/g/2005#kind' "
        "term='http://schemas.google.com/photos/2007#photo'/></entry>\r\n--" +
        b + "\r\nContent-Type: image/jpeg\r\n\r\n" + dialog.encodedBytes + "\r\n--" + b + "--\r\n";
    EXPECT_EQ(uploads[0].body, expected);

    // The catcher has to exist before OnEditPressed, since that call opens the link.
    LinkCatcher links("https");
    dialog.OnEditPressed();
    ASSERT_EQ(links.opened.size(), 1);
    EXPECT_EQ(links.opened[0].toString(), service.server.base() + "/photos/u17/albums/5/77");
}

TEST(PicasaPublisher, FeedAddressOnAnotherHostGetsNoToken)
{
    ASSERT_TRUE(trustTestCa());
    GoogleService service;
    service.tripFeedHost = "http://127.0.0.1:9";
    ASSERT_TRUE(service.server.start());
    service.configure();
    // Must follow configure(), which clears this group. The service refuses R1 as well, so the
    // browser sign-in still takes place.
    Qorva::Publish::TokenStore().setValue("Google+", "refresh_token", "R1");
    auto image = noisyImage(8, 8);
    TestPicasa dialog;
    dialog.SetDataSource(PicasaPublisher::MetaDataPtr(), image);
    ASSERT_TRUE(signInThroughTheBrowser(dialog));
    ASSERT_TRUE(waitFor([&] { return dialog.state == PicasaPublisher::Ready; }));
    dialog.form->comboBox->setCurrentIndex(0);
    dialog.OnUploadPressed();
    // Checked without waiting, so the refusal has to happen inside OnUploadPressed itself, before
    // any network reply.
    EXPECT_EQ(dialog.state, PicasaPublisher::Login);
    EXPECT_EQ(dialog.errorText, "Can't upload image");
    // A request would arrive only once the event loop runs, so give a wrongly sent one time to
    // show up.
    QTest::qWait(100);
    EXPECT_TRUE(service.server.requestsTo("/data/feed/api/user/u17/albumid").isEmpty());
}

TEST(PicasaPublisher, AlbumFeedNestedPastTheBoundFailsAsBrokenXml)
{
    ASSERT_TRUE(trustTestCa());
    struct Case
    {
        int depth;
        bool read;
    };
    // Deep nesting would exhaust the stack in the DOM, which recurses once a level.
    for (const Case c :
         {Case{MaxXmlReplyDepth, true}, Case{MaxXmlReplyDepth + 1, false}, Case{25000, false}}) {
        SCOPED_TRACE(c.depth);
        GoogleService service;
        service.feedDepth = c.depth;
        ASSERT_TRUE(service.server.start());
        service.configure();
        auto image = noisyImage(8, 8);
        TestPicasa dialog;
        dialog.SetDataSource(PicasaPublisher::MetaDataPtr(), image);
        ASSERT_TRUE(signInThroughTheBrowser(dialog));
        if (c.read) {
            ASSERT_TRUE(waitFor([&] { return dialog.state == PicasaPublisher::Ready; }))
                << dialog.errorText.toStdString();
            EXPECT_EQ(dialog.form->comboBox->itemText(0), QString::fromUtf8("Tr\u00efp"));
        } else {
            ASSERT_TRUE(waitFor([&] { return dialog.state == PicasaPublisher::Login; }));
            EXPECT_TRUE(dialog.errorText.startsWith("XML Syntax error line 1, column "))
                << dialog.errorText.toStdString();
            // The text spells out 256, so a change of MaxXmlReplyDepth has to be matched here.
            EXPECT_TRUE(
                dialog.errorText.contains(":\nreply nested too deeply: more than 256 levels of elements"))
                << dialog.errorText.toStdString();
        }
    }
}
