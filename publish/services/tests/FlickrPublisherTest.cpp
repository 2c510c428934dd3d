// The Flickr publisher against a loopback HTTPS stand-in that checks every
// signature itself: token check, frob, sign-in in the real browser, token
// exchange, upload and Show; the frob and XML failures.
#include "publish/services/FlickrPublisher.h"

#include "publish/core/TokenStore.h"
#include "publish/dialog/Ui_publishui.h"
#include "publish/services/ServiceSupport.h"

#include "FakeService.h"
#include "TestImage.h"

#include <QCryptographicHash>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTcpServer>
#include <QTest>
#include <QTextEdit>
#include <QUrlQuery>
#include <QWebElement>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>

#include <gtest/gtest.h>

#include <algorithm>

using namespace PublishTest;
using Qorva::Publish::FlickrPublisher;
using Qorva::Publish::MaxXmlReplyDepth;

namespace {

// Drives the real Flickr dialog against an in-process HTTPS server, from the token check to the
// link that opens the uploaded photo. FlickrService plays both sides of the setup: its answer()
// replies to the dialog's requests, and its configure() writes the settings that point the dialog
// there. A test that uses the server must start it before configure(), because the addresses
// contain its port, and the dialogs are built after that. Tests call the dialog's handlers
// directly and then wait on its state. Afterwards they inspect the recorded requests and the
// shared count of bad signatures.
const QString Key = "0123456789abcdef0123456789abcdef";
const QString Secret = "fedcba9876543210";

// The using-declarations make inherited members public here, so a test can call the handlers and
// read or set the dialog's state without clicking through a shown window.
class TestFlickr : public FlickrPublisher
{
public:
    TestFlickr() : FlickrPublisher(nullptr) {}
    using FlickrPublisher::authToken;
    using FlickrPublisher::encodedBytes;
    using FlickrPublisher::errorText;
    using FlickrPublisher::fileBaseName;
    using FlickrPublisher::form;
    using FlickrPublisher::networkManager;
    using FlickrPublisher::OnEditPressed;
    using FlickrPublisher::OnShowBegins;
    using FlickrPublisher::OnUploadPressed;
    using FlickrPublisher::state;
    using FlickrPublisher::webView;
};

// name=value pairs in the order sent (form body or query).
QList<QPair<QByteArray, QByteArray>> pairs(const QByteArray& text)
{
    QList<QPair<QByteArray, QByteArray>> out;
    for (const QByteArray& piece : text.split('&')) {
        // The split is at the first "=", so a later one stays in the value, and "auth_token="
        // gives an empty value. Nothing is percent-decoded: the pairs hold the bytes as sent.
        const int eq = piece.indexOf('=');
        out.append({piece.left(eq), piece.mid(eq + 1)});
    }
    return out;
}

// The signature as the service computes it: secret, then the sorted names
// and values without "api_sig", MD5 in lower-case hex.
QByteArray expectedSig(QList<QPair<QByteArray, QByteArray>> p)
{
    // The signature cannot be part of its own input. The list is taken by value, so the caller's
    // pairs keep both the entry and their order.
    p.erase(std::remove_if(p.begin(), p.end(), [](const auto& x) { return x.first == "api_sig"; }), p.end());
    // Pairs compare by name and then by value, so callers may pass the fields in whatever order
    // they like.
    std::sort(p.begin(), p.end());
    QByteArray text = Secret.toLatin1();
    // Names and values run together without separators. For a token check with an empty token the
    // text is the secret, "api_key", the key, "auth_token", "method", "flickr.auth.checkToken".
    for (const auto& x : p)
        text += x.first + x.second;
    return QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex();
}

struct FlickrService
{
    // The handler keeps a pointer to this struct, so the struct must stay where it was built and
    // outlive the serving of requests.
    FakeService server{[this](const HttpRequest& r) { return answer(r); }};
    // This must begin with the callback_base that configure() stores. The fake server does not
    // serve this address; the dialog is expected to recognise it and take the frob from its query.
    QByteArray callback = "http://127.0.0.1:9/sign-in-with-flickr/";
    // getToken accepts F2 and refuses F1, so the default sign-in succeeds only if the dialog uses
    // the last frob of the callback.
    QByteArray redirectQuery = "?frob=F1&frob=F2";
    // When set, this is the reply to every token check, whatever token was sent; when empty, the
    // reply depends on the token.
    QByteArray checkReply;
    // Counts mismatches on the REST and sign-in addresses. Uploads are not counted here; the
    // upload test compares their whole body, signature included.
    int badSignatures = 0;
    QList<QByteArray> multipartSigs;

    HttpResponse answer(const HttpRequest& r)
    {
        if (r.path == "/services/rest/") {
            const auto p = pairs(r.body);
            // The signature has to be the last field as well as match. The values are compared as
            // sent, which works because the ones used here contain nothing that needs
            // percent-encoding.
            if (p.isEmpty() || p.last().first != "api_sig" || p.last().second != expectedSig(p))
                ++badSignatures;
            QByteArray method;
            QByteArray token, frob;
            for (const auto& x : p) {
                if (x.first == "method") method = x.second;
                if (x.first == "auth_token") token = x.second;
                if (x.first == "frob") frob = x.second;
            }
            // A stored "TOK" passes the check at once. An empty token gets the failure reply,
            // which sends the dialog on to ask for a frob and open the sign-in page.
            if (method == "flickr.auth.checkToken") {
                if (!checkReply.isEmpty()) return {200, checkReply};
                return {200, token == "TOK" ? "<rsp stat=\"ok\"><auth><token>TOK</token><user "
                                              "username=\"Jos\xc3\xa9\"/></auth></rsp>"
                                            : "<rsp stat=\"fail\"><err code=\"98\"/></rsp>"};
            }
            if (method == "flickr.auth.getFrob") return {200, "<rsp stat=\"ok\"><frob>F1</frob></rsp>"};
            if (method == "flickr.auth.getToken" && frob == "F2")
                return {
                    200,
                    "<rsp stat=\"ok\"><auth><token>TOK</token><user username=\"Jos\xc3\xa9\"/></auth></rsp>"};
            // Reached by getToken with a frob other than F2 and by methods not handled above.
            return {200, "<rsp stat=\"fail\"/>"};
        }
        if (r.path == "/services/auth/") {
            const auto p = pairs(r.query);
            if (p.isEmpty() || p.last().second != expectedSig(p)) ++badSignatures;
            // The button stands in for the user's consent: clicking it loads /allow, which
            // redirects to the callback address.
            return HttpResponse::html(
                "<html><body><button id='ok' onclick=\"location='/allow'\">OK</button></body></html>");
        }
        if (r.path == "/allow") return HttpResponse::redirect(callback + redirectQuery);
        if (r.path == "/services/upload/") return {200, "<rsp stat=\"ok\"><photoid>999</photoid></rsp>"};
        return {404, ""};
    }

    // Every address on base, this server's when empty.
    void configure(const QString& base = QString())
    {
        // Values stored by an earlier test would survive in the settings and the token store, and
        // a left-over token would skip the sign-in, so the service's group is removed from both.
        QSettings settings("QORVA", "Publish");
        settings.remove("Flickr");
        settings.beginGroup("Services/Flickr");
        settings.setValue("api_key", Key);
        // The four addresses share one host, so answer() tells the requests apart by path alone.
        for (const char* key : {"rest_base", "upload_base", "auth_base", "photo_base"})
            settings.setValue(key, base.isEmpty() ? server.base() : base);
        settings.setValue("callback_base", "http://127.0.0.1:9");
        settings.setValue("web_page", "https://example.invalid/app");
        settings.setValue("owner_cookie_domain", "owner.invalid");
        settings.setValue("cookie_domain", "127.0.0.1");
        settings.endGroup();
        Qorva::Publish::TokenStore tokens;
        tokens.removeGroup("Flickr");
        // The secret goes to the token store, while the API key above is an ordinary setting.
        tokens.setValue("Services/Flickr", "api_secret", Secret);
    }
};

// A token check answered for the user "Deep" whose elements nest depth
// levels deep, "rsp" counted.
QByteArray nestedCheckReply(int depth)
{
    // "rsp" and "auth" are the first two levels, and the rest are nested "x" elements. For a depth
    // of 257 that makes 255 of them. The token already sits on level 3, so a smaller depth still
    // gives three levels.
    const int inner = depth - 2;
    return "<rsp stat=\"ok\"><auth><token>TOK</token><user username=\"Deep\"/>" +
           QByteArray("<x>").repeated(inner) + QByteArray("</x>").repeated(inner) + "</auth></rsp>";
}

// False until the element has been parsed. The dialog can be in its WebLogin state before the page
// has loaded, so tests wait for both before they click.
bool pageHas(QWebView* view, const char* selector)
{
    return !view->page()->mainFrame()->findFirstElement(selector).isNull();
}

} // namespace

// Follows one dialog through a first use: no stored token, sign-in, upload, then the link to the
// photo.
TEST(FlickrPublisher, SignInThroughTheFrobUploadAndShow)
{
    ASSERT_TRUE(trustTestCa());
    FlickrService service;
    ASSERT_TRUE(service.server.start());
    service.configure();
    auto image = noisyImage(24, 24);
    TestFlickr dialog;
    dialog.SetDataSource(FlickrPublisher::MetaDataPtr(), image);
    dialog.OnShowBegins();
    ASSERT_TRUE(
        waitFor([&] { return dialog.state == FlickrPublisher::WebLogin && pageHas(dialog.webView, "#ok"); }));

    const auto rest = service.server.requestsTo("/services/rest/");
    // The two requests are the failed token check and the frob request. The list is a copy, so
    // requests that arrive later do not change it.
    ASSERT_EQ(rest.size(), 2);
    EXPECT_EQ(rest[0].headers.value("content-type"), "application/x-www-form-urlencoded");
    // The signed names come in alphabetical order, with the signature appended after them.
    const QList<QByteArray> checkOrder = {"api_key", "auth_token", "method", "api_sig"};
    QList<QByteArray> names;
    for (const auto& p : pairs(rest[0].body))
        names << p.first;
    EXPECT_EQ(names, checkOrder);
    EXPECT_TRUE(rest[0].body.contains("&auth_token=&")) << "the first check sends an empty token";
    names.clear();
    for (const auto& p : pairs(rest[1].body))
        names << p.first;
    // The frob request leaves auth_token out altogether, where the token check sends it empty.
    EXPECT_EQ(names, QList<QByteArray>({"api_key", "method", "api_sig"}));
    names.clear();
    for (const auto& p : pairs(service.server.requestsTo("/services/auth/").first().query))
        names << p.first;
    EXPECT_EQ(names, QList<QByteArray>({"api_key", "frob", "perms", "api_sig"}));

    QTest::qWait(50);
    // The click runs the rest of the sign-in: /allow, the redirect to the callback, and the
    // exchange of the frob for a token.
    dialog.webView->page()->mainFrame()->evaluateJavaScript("document.getElementById('ok').click()");
    ASSERT_TRUE(waitFor([&] { return dialog.state == FlickrPublisher::Ready; }));
    EXPECT_EQ(dialog.authToken, "TOK");
    EXPECT_EQ(dialog.GetSettingValue("Flickr", "auth_token"), "TOK");
    EXPECT_TRUE(service.server.requestsTo("/sign-in").isEmpty());
    EXPECT_TRUE(pairs(service.server.requestsTo("/services/rest/").last().body).contains({"frob", "F2"}))
        << "the last of two frobs counts";
    // The reply holds the name as UTF-8 bytes, so this also shows that it is decoded as UTF-8.
    EXPECT_EQ(dialog.form->usernameLabel->text(), QString::fromUtf8("You've signed in as  Jos\u00e9"));
    EXPECT_EQ(dialog.size(), QSize(450, 310));

    // A title outside Latin-1: UTF-8 in its field and in the signature, "?" in the file name.
    dialog.fileBaseName = QString::fromUtf8("\u0424\u043e\u0442\u043e");
    dialog.form->textEdit->setPlainText(QString::fromUtf8("caf\u00e9"));
    dialog.OnUploadPressed();
    ASSERT_TRUE(waitFor([&] { return dialog.state == FlickrPublisher::Published; }));
    const auto uploads = service.server.requestsTo("/services/upload/");
    ASSERT_EQ(uploads.size(), 1);
    // The boundary is a constant, which lets the whole body be compared byte for byte.
    const QByteArray b = "---------------------------60685664680997511555179565881338";
    const QByteArray title = QString::fromUtf8("\u0424\u043e\u0442\u043e").toUtf8();
    auto field = [&b](const QByteArray& name, const QByteArray& value) {
        return "--" + b + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value +
               "\r\n";
    };
    // The upload signs the raw UTF-8 values. The order given here does not matter because
    // expectedSig() sorts, and the photo itself is not signed.
    const QByteArray sig = expectedSig({{"title", title},
                                        {"description", QString::fromUtf8("caf\u00e9").toUtf8()},
                                        {"auth_token", "TOK"},
                                        {"api_key", Key.toLatin1()}});
    // The order of the parts is checked too, with the photo last. The title has four letters
    // outside Latin-1, hence the four question marks in the file name.
    const QByteArray expected =
        field("title", title) + field("description", QString::fromUtf8("caf\u00e9").toUtf8()) +
        field("api_key", Key.toLatin1()) + field("auth_token", "TOK") + field("api_sig", sig) + "--" + b +
        "\r\nContent-Disposition: form-data; name=\"photo\"; filename=\"????.jpeg\"\r\n" +
        "Content-Type: image/jpeg\r\n\r\n" + dialog.encodedBytes + "\r\n--" + b + "--\r\n";
    EXPECT_EQ(uploads[0].body, expected);
    EXPECT_EQ(uploads[0].headers.value("content-length"), QByteArray::number(expected.size()));
    EXPECT_EQ(uploads[0].headers.value("content-type"), "multipart/form-data; boundary=" + b);
    EXPECT_EQ(service.badSignatures, 0);

    // The catcher has to exist before the press, and its scheme must match photo_base, which is an
    // https address here.
    LinkCatcher links("https");
    dialog.OnEditPressed();
    ASSERT_EQ(links.opened.size(), 1);
    EXPECT_EQ(links.opened[0].toString(), service.server.base() + "/photos/upload/edit/?ids=999");
}

// Each case gets its own service and dialog, so a failure cannot carry over into the next one.
TEST(FlickrPublisher, FailuresEndInLoginWithTheirText)
{
    ASSERT_TRUE(trustTestCa());
    struct Case
    {
        const char* name;
        QByteArray checkReply;
        QByteArray redirectQuery;
        QString error;              // a prefix
        QString detail = QString(); // a later part
    };
    // An empty checkReply leaves the normal check in place, so the first case fails later, at the
    // callback. The others fail on the token check and never use their redirectQuery.
    const Case cases[] = {
        {"no frob in the callback", "", "?other=1", "authFrob is empty"},
        {"broken XML", "<rsp stat=\"ok\"><auth>", "", "XML Syntax error line 1, column "},
        // Deep nesting would exhaust the stack in the DOM, which recurses once a level.
        {"nested past the bound", nestedCheckReply(MaxXmlReplyDepth + 1), "",
         "XML Syntax error line 1, column ", ":\nreply nested too deeply: more than 256 levels of elements"},
        {"nested 25,000 deep", nestedCheckReply(25000), "", "XML Syntax error line 1, column ",
         "reply nested too deeply"},
    };
    for (const Case& c : cases) {
        FlickrService service;
        service.checkReply = c.checkReply;
        service.redirectQuery = c.redirectQuery;
        ASSERT_TRUE(service.server.start());
        service.configure();
        TestFlickr dialog;
        dialog.OnShowBegins();
        // A broken check reply ends in Login straight away, while the case without a frob stops at
        // the sign-in page and needs the click below.
        ASSERT_TRUE(waitFor([&] {
            return dialog.state == FlickrPublisher::Login ||
                   (dialog.state == FlickrPublisher::WebLogin && pageHas(dialog.webView, "#ok"));
        })) << c.name;
        if (dialog.state == FlickrPublisher::WebLogin) {
            dialog.webView->page()->mainFrame()->evaluateJavaScript("document.getElementById('ok').click()");
            ASSERT_TRUE(waitFor([&] { return dialog.state == FlickrPublisher::Login; })) << c.name;
        }
        EXPECT_TRUE(dialog.errorText.startsWith(c.error)) << c.name << ": " << dialog.errorText.toStdString();
        // Cases without a detail pass here, because every string contains the empty one.
        EXPECT_TRUE(dialog.errorText.contains(c.detail)) << c.name << ": " << dialog.errorText.toStdString();
        EXPECT_EQ(dialog.form->textLabel->text(), "An error occurred!\n" + dialog.errorText);
    }
}

// The counterpart of the case one level deeper: 256 levels, made of "rsp", "auth" and 254 nested
// elements, are still parsed.
TEST(FlickrPublisher, ReplyNestedAsDeepAsTheBoundIsRead)
{
    ASSERT_TRUE(trustTestCa());
    FlickrService service;
    service.checkReply = nestedCheckReply(MaxXmlReplyDepth);
    ASSERT_TRUE(service.server.start());
    service.configure();
    TestFlickr dialog;
    dialog.OnShowBegins();
    // The prepared reply reports success although no token is stored, so the dialog is ready
    // without a browser sign-in.
    ASSERT_TRUE(waitFor([&] { return dialog.state == FlickrPublisher::Ready; }))
        << dialog.errorText.toStdString();
    EXPECT_EQ(dialog.form->usernameLabel->text(), "You've signed in as  Deep");
}

TEST(FlickrPublisher, HostThatNeverAnswersFailsAsARefusedConnectionDoes)
{
    // The token check goes to a closed port, then to a server that accepts
    // the connection and never answers; a short transfer timeout stands in
    // for the dialog's minute.
    ASSERT_TRUE(trustTestCa());
    // Listening and then closing yields a port number where a connection is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString closedBase = QStringLiteral("https://127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    const QString silentBase = QStringLiteral("https://127.0.0.1:%1").arg(silent.serverPort());

    // This server is never started; the struct is used for configure(), which is given an explicit
    // base each time.
    FlickrService service;
    QString refusedError;
    // The closed port comes first, because its error text is what the silent server's is compared
    // with.
    for (const QString& base : {closedBase, silentBase}) {
        SCOPED_TRACE(base.toStdString());
        service.configure(base);
        TestFlickr dialog;
        EXPECT_EQ(dialog.networkManager->transferTimeout(), 60000);
        // This has to be set before OnShowBegins() sends the first request. The line above has
        // already checked the dialog's own value.
        dialog.networkManager->setTransferTimeout(300);
        dialog.OnShowBegins();
        EXPECT_EQ(dialog.form->textLabel->text(), "Connecting...");
        // Ten seconds is well below the dialog's own 60, so the wait fails if the short timeout
        // has no effect.
        ASSERT_TRUE(waitFor([&] { return dialog.state == FlickrPublisher::Login; }, 10000));
        EXPECT_FALSE(dialog.errorText.isEmpty());
        EXPECT_EQ(dialog.form->textLabel->text(), "An error occurred!\n" + dialog.errorText);
        // The dialog is not shown in this test, so isVisible() would be false; isVisibleTo() tells
        // whether the button would appear with it.
        EXPECT_TRUE(dialog.form->btnLogin->isVisibleTo(&dialog));
        if (base == closedBase)
            refusedError = dialog.errorText;
        else
            EXPECT_EQ(dialog.errorText, refusedError);
    }
    EXPECT_TRUE(silent.hasPendingConnections()) << "the silent server was reached";
}
