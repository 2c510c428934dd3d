// The share menu offscreen: the column of buttons, where the popup opens,
// the tool tips in the current language, and the road from the share button
// through the Facebook publisher to Show in a window that does what the main
// window does.
#include "publish/menu/PublishMenu.h"

#include "publish/core/TokenStore.h"
#include "publish/services/FacebookPublisher.h"
#include "publish/services/TumblrPublisher.h"
#include "publish/services/TwitterPublisher.h"

#include "../../services/tests/FakeService.h"
#include "../../services/tests/TestImage.h"

#include "publish/core/PublishHelpers.h"

#include <QApplication>
#include <QFocusFrame>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QUrlQuery>
#include <QWebElement>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>

#include <gtest/gtest.h>

using namespace PublishTest;
using Qorva::GUI::PublishMenu;

namespace {

class TestMenu : public PublishMenu
{
public:
    using PublishMenu::PublishMenu;
};

class GermanTips : public QTranslator
{
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (QByteArray(context) == "Qorva::Publish" && QByteArray(source) == "Share on %1")
            return QStringLiteral("Teilen auf %1");
        return QString();
    }
    bool isEmpty() const override { return false; }
};

// The main window's part: the share button with the menu and a Facebook
// slot that copies the image, runs the publisher modally and destroys it.
class ShareWindow : public QMainWindow
{
public:
    ShareWindow()
    {
        setGeometry(20, 20, 300, 200);
        share = new QToolButton(this);
        share->setGeometry(10, 10, 40, 40);
        menu = new TestMenu(share);
        menu->MakeMenu(share);
        connect(
            menu->facebookButton, &QAbstractButton::clicked, this,
            [this] { run<Qorva::Publish::FacebookPublisher>(); }, Qt::QueuedConnection);
        connect(
            menu->tumblrButton, &QAbstractButton::clicked, this,
            [this] { run<Qorva::Publish::TumblrPublisher>(); }, Qt::QueuedConnection);
        connect(
            menu->twitterButton, &QAbstractButton::clicked, this,
            [this] { run<Qorva::Publish::TwitterPublisher>(); }, Qt::QueuedConnection);
    }

    template <class Publisher> void run()
    {
        popupHiddenAtSlot = !menu->popup->isVisible();
        Qorva::DataStorage::DataPyramid copy = image;
        Publisher dialog(this);
        dialog.SetDataSource(Qorva::Publish::PublishDialog::MetaDataPtr(), copy);
        dialog.exec();
        ++runs;
    }

    QToolButton* share;
    TestMenu* menu;
    Qorva::DataStorage::DataPyramid image = noisyImage(40, 30);
    bool popupHiddenAtSlot = false;
    int runs = 0;
    LinkCatcher links{"http"};
};

// Share button, the service's button, sign-in on the fake page, a message,
// Upload, Show and Close, one step per tick, each only when the dialog shows
// what it needs. Returns the number of steps done (4 for the whole road).
int driveShareRoad(ShareWindow& window, QAbstractButton* service)
{
    int step = 0;
    QTimer driver;
    driver.setInterval(30);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* dialog = window.findChild<Qorva::Publish::PublishDialog*>();
        switch (step) {
        case 0:
            if (window.menu->popup->isVisible() && service->isVisible()) {
                ++step;
                QTest::mouseClick(service, Qt::LeftButton);
            }
            break;
        case 1: {
            auto* view = dialog ? dialog->findChild<QWebView*>() : nullptr;
            if (view && !view->page()->mainFrame()->findFirstElement("#allow").isNull()) {
                ++step;
                view->page()->mainFrame()->evaluateJavaScript("document.getElementById('allow').click()");
            }
            break;
        }
        case 2: {
            auto* upload = dialog ? dialog->findChild<QPushButton*>("btnUpload") : nullptr;
            if (upload && upload->isVisible()) {
                ++step;
                dialog->findChild<QTextEdit*>()->setPlainText("hello");
                upload->click();
            }
            break;
        }
        case 3: {
            auto* show = dialog ? dialog->findChild<QPushButton*>("btnEdit") : nullptr;
            if (show && show->isVisible()) {
                ++step;
                show->click();
                dialog->findChild<QPushButton*>("btnFinish")->click();
            }
            break;
        }
        default:
            break;
        }
    });
    driver.start();
    const int runs = window.runs;
    QTimer::singleShot(60000, [&] {
        // A stuck road must not hang the run.
        if (auto* dialog = window.findChild<QDialog*>()) dialog->reject();
        window.menu->popup->hide();
    });
    QTest::mouseClick(window.share, Qt::LeftButton);
    waitFor([&] { return window.runs == runs + 1; }, 70000);
    return step;
}

void configureService(const char* service, const QMap<QString, QString>& values)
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
    tokens.setValue(QStringLiteral("Services/") + service, "consumer_secret", "csecret");
}

const QByteArray AllowPage =
    "<html><body><button id='allow' onclick=\"location='/allow'\">Allow</button></body></html>";

} // namespace

TEST(PublishMenu, ButtonsPopupPlaceAndTips)
{
    ShareWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TestMenu* menu = window.menu;
    const QList<QAbstractButton*> buttons = {menu->facebookButton, menu->twitterButton, menu->flickrButton,
                                             menu->tumblrButton, menu->googleButton};
    const QStringList tips = {"Share on Facebook", "Share on Twitter", "Share on Flickr", "Share on Tumblr",
                              "Share on Google+"};
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(buttons[i], nullptr);
        EXPECT_EQ(buttons[i]->toolTip(), tips[i]);
        EXPECT_FALSE(buttons[i]->icon().isNull()) << i;
    }
    EXPECT_EQ(window.share->menu(), menu->popup);

    bool checked = false;
    QPoint popupAt, expected;
    QList<QRect> geometries;
    QSize container;
    QTimer probe;
    probe.setInterval(20);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (!menu->popup->isVisible() || !menu->facebookButton->isVisible()) return;
        probe.stop();
        popupAt = menu->popup->pos();
        expected = window.share->mapToGlobal(QPoint(window.share->width() - 1, 0)) + QPoint(2, 0);
        for (QAbstractButton* b : buttons)
            geometries << b->geometry();
        container = menu->facebookButton->parentWidget()->size();
        checked = true;
        // A button without a publisher in this window: only the popup closes.
        QTest::mouseClick(menu->flickrButton, Qt::LeftButton);
    });
    probe.start();
    QTest::mouseClick(window.share, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return checked && !menu->popup->isVisible(); }, 10000));
    EXPECT_EQ(popupAt, expected);
    ASSERT_EQ(geometries.size(), 5);
    EXPECT_EQ(geometries[0].topLeft(), QPoint(2, 2));
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(geometries[i].top(), geometries[i - 1].bottom() + 1 + 2) << i;
    EXPECT_EQ(geometries[4].bottom() + 1 + 2, container.height());

    GermanTips german;
    qApp->installTranslator(&german);
    QCoreApplication::processEvents();
    EXPECT_EQ(menu->facebookButton->toolTip(), "Teilen auf Facebook");
    EXPECT_EQ(menu->googleButton->toolTip(), "Teilen auf Google+");
    qApp->removeTranslator(&german);
    QCoreApplication::processEvents();
    EXPECT_EQ(menu->facebookButton->toolTip(), "Share on Facebook");
}

// Opened by the shortcut, the popup frames the first service and the first
// Down the second; opened by a click, it frames none until a key is pressed.
TEST(PublishMenu, OpenedByTheKeyboardTheFirstServiceIsChosen)
{
    ShareWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TestMenu* menu = window.menu;
    QList<QAbstractButton*> chosen;
    bool framed = false;
    QTimer probe;
    probe.setInterval(20);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (!menu->popup->isVisible() || !menu->facebookButton->isVisible()) return;
        probe.stop();
        chosen << menu->chosenButton();
        // The frame is shown around the chosen service, or not at all.
        auto* frame = menu->facebookButton->parentWidget()->findChild<QFocusFrame*>();
        framed = frame && frame->isVisible() && frame->widget() == menu->chosenButton();
        QTest::keyClick(menu->popup, Qt::Key_Down);
        chosen << menu->chosenButton();
        QTest::keyClick(menu->popup, Qt::Key_Escape);
    });
    probe.start();
    menu->popupByKeyboard();
    ASSERT_TRUE(waitFor([&] { return chosen.size() == 2 && !menu->popup->isVisible(); }, 10000));
    EXPECT_EQ(chosen, (QList<QAbstractButton*>{menu->facebookButton, menu->twitterButton}));
    EXPECT_TRUE(framed);

    chosen.clear();
    probe.start();
    QTest::mouseClick(window.share, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return chosen.size() == 2 && !menu->popup->isVisible(); }, 10000));
    EXPECT_EQ(chosen, (QList<QAbstractButton*>{nullptr, menu->facebookButton}));

    // A disabled share button opens nothing.
    window.share->setEnabled(false);
    menu->popupByKeyboard();
    EXPECT_FALSE(menu->popup->isVisible());
}

TEST(PublishMenu, ShareButtonToFacebookUploadAndShow)
{
    ASSERT_TRUE(trustTestCa());
    const QByteArray token = "tok-e2e";
    FakeService server([&](const HttpRequest& r) -> HttpResponse {
        const bool valid = QUrlQuery(QString::fromLatin1(r.query)).queryItemValue("access_token") == token;
        if (r.path == "/me") return {valid ? 200 : 400, R"({"name":"Ann"})"};
        if (r.path == "/me/albums") return {200, R"({"data":[{"id":"9","name":"Trip","can_upload":true}]})"};
        if (r.path == "/9/photos") return {200, R"({"id":"31"})"};
        if (r.path == "/dialog/oauth")
            return HttpResponse::html(
                "<html><body><button id='allow' onclick=\"location='/allow'\">Allow</button>"
                "</body></html>");
        if (r.path == "/allow")
            return HttpResponse::redirect(server.base().toLatin1() +
                                          "/connect/login_success.html#access_token=" + token);
        return {404, "{}"};
    });
    ASSERT_TRUE(server.start());
    {
        QSettings settings("QORVA", "Publish");
        settings.remove("Facebook");
        settings.beginGroup("Services/Facebook");
        settings.setValue("app_id", "123456789012345");
        for (const char* key : {"graph_host", "login_host", "web_host"})
            settings.setValue(key, server.hostPort());
        settings.setValue("cookie_domain", "127.0.0.1");
        settings.endGroup();
        settings.setValue("Facebook/last_album", Qorva::Publish::EncryptXOR("Trip"));
        Qorva::Publish::TokenStore().removeGroup("Facebook");
    }

    ShareWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const int step = driveShareRoad(window, window.menu->facebookButton);
    EXPECT_EQ(step, 4);
    EXPECT_TRUE(window.popupHiddenAtSlot);

    const auto uploads = server.requestsTo("/9/photos");
    ASSERT_EQ(uploads.size(), 1);
    const QByteArray& body = uploads.first().body;
    const int start = body.indexOf("Content-Type: image/jpeg\r\n\r\n") + 28;
    const int end = body.lastIndexOf("\r\n--");
    ASSERT_GT(start, 28);
    const QImage decoded = QImage::fromData(body.mid(start, end - start), "JPEG");
    ASSERT_EQ(decoded.size(), QSize(40, 30));
    const auto red = redSamples(window.image);
    double error = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            error += std::abs(qRed(decoded.pixel(x, y)) - int(red[size_t(y) * 40 + x]));
    EXPECT_LT(error / (40 * 30), 6.0);
    ASSERT_EQ(window.links.opened.size(), 1);
    EXPECT_EQ(window.links.opened.first().toString(), "http://" + server.hostPort() + "/photo.php?fbid=31");
}

TEST(PublishMenu, ShareButtonToTumblrAndTwitterPostAndShow)
{
    ASSERT_TRUE(trustTestCa());
    FakeService server([&](const HttpRequest& r) -> HttpResponse {
        const bool signedIn = r.headers.value("authorization").contains("oauth_token=\"AT\"");
        // The blog service.
        if (r.path == "/v2/user/info")
            return signedIn
                       ? HttpResponse(
                             200,
                             R"({"response":{"user":{"name":"Ann","blogs":[{"url":"http:\/\/ann.example\/"}]}}})")
                       : HttpResponse(401);
        if (r.path == "/oauth/request_token/" || r.path == "/oauth/request_token")
            return {200, "oauth_token=RT&oauth_token_secret=RS"};
        if (r.path == "/oauth/authorize") return HttpResponse::html(AllowPage);
        if (r.path == "/oauth/authenticate")
            return HttpResponse::html(QByteArray(AllowPage).replace("/allow", "/allow-twitter"));
        if (r.path == "/allow")
            return HttpResponse::redirect(
                "http://127.0.0.1:8765/sign-in-with-tumblr/?oauth_token=RT&oauth_verifier=V");
        if (r.path == "/allow-twitter")
            return HttpResponse::redirect(
                "http://127.0.0.1:8765/sign-in-with-twitter/?oauth_token=RT&oauth_verifier=V");
        if (r.path == "/oauth/access_token") return {200, "oauth_token=AT&oauth_token_secret=AS"};
        if (r.path == "/v2/blog/ann.example/post") return {201, R"({"response":{"id":55}})"};
        // The micro-blog service.
        if (r.path == "/1.1/account/verify_credentials.json")
            return signedIn ? HttpResponse(200, R"({"name":"Ann"})") : HttpResponse(401);
        if (r.path == "/1.1/help/configuration.json")
            return {200,
                    R"({"characters_reserved_per_media":23,"photo_sizes":{"large":{"w":1024,"h":768}}})"};
        if (r.path == "/1.1/statuses/update_with_media.json")
            return {
                200,
                R"({"entities":{"media":[{"expanded_url":"http:\/\/t.example\/ann\/status\/9\/photo\/1"}]}})"};
        return {404, ""};
    });
    ASSERT_TRUE(server.start());
    configureService("Tumblr", {{"consumer_key", "tkey"},
                                {"api_host", server.hostPort()},
                                {"auth_host", server.hostPort()},
                                {"callback_base", "http://127.0.0.1:8765"},
                                {"cookie_domain", "127.0.0.1"}});
    configureService("Twitter", {{"consumer_key", "wkey"},
                                 {"host", server.hostPort()},
                                 {"callback_base", "http://127.0.0.1:8765"},
                                 {"cookie_domain", "127.0.0.1"}});

    ShareWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(driveShareRoad(window, window.menu->tumblrButton), 4);
    ASSERT_EQ(server.requestsTo("/v2/blog/ann.example/post").size(), 1);
    EXPECT_TRUE(
        server.requestsTo("/v2/blog/ann.example/post")[0].body.startsWith("type=photo&caption=hello&data="));
    EXPECT_EQ(driveShareRoad(window, window.menu->twitterButton), 4);
    ASSERT_EQ(server.requestsTo("/1.1/statuses/update_with_media.json").size(), 1);
    EXPECT_TRUE(server.requestsTo("/sign-in").isEmpty()) << "no callback address reaches a server";
    ASSERT_EQ(window.links.opened.size(), 2);
    EXPECT_EQ(window.links.opened[0].toString(), "http://ann.example/post/55");
    EXPECT_EQ(window.links.opened[1].toString(), "http://t.example/ann/status/9");
}
