// The sign-in browser against a loopback HTTPS server started by the test:
// its certificate is signed by a test CA that is added to this process's
// trusted certificates, so nothing is ever ignored. Back is disabled on the
// first page and enabled after a link; without the CA the page never loads.
#include "publish/dialog/PublishDialog.h"

#include "publish/dialog/Ui_publishui.h"

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QWebElement>
#include <QWebFrame>
#include <QWebView>

#include <gtest/gtest.h>

namespace {

// Runs the openssl command line tool, which must be on the search path. A tool that cannot be
// started, takes more than 30 seconds or returns a nonzero code gives false. File names in the
// arguments are relative to dir.
bool openssl(const QString& dir, const QStringList& args)
{
    QProcess process;
    process.setWorkingDirectory(dir);
    process.start(QStringLiteral("openssl"), args);
    return process.waitForFinished(30000) && process.exitCode() == 0;
}

// A test CA and a certificate for 127.0.0.1 signed by it.
struct TestCertificates
{
    // Deletes the generated keys and certificates together with this object.
    QTemporaryDir dir;
    QSslCertificate ca, server;
    QSslKey key;

    // Creates everything anew for each run, valid for two days, and returns false at the first
    // step that fails.
    bool make()
    {
        const QString d = dir.path();
        QFile ext(d + "/san.ext");
        if (!ext.open(QIODevice::WriteOnly)) return false;
        // The server is addressed by its IP number, so the certificate has to name that address as
        // an alternative name.
        ext.write("subjectAltName=IP:127.0.0.1\n");
        // Closing flushes the line to disk; openssl opens the file in the third command below.
        ext.close();
        // The order matters: the CA comes first, then the server's key and request, and the last
        // command signs that request with the CA's files. The keys are written without a
        // passphrase, so QSslKey can read them directly.
        if (!openssl(d, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out",
                         "ca.pem", "-days", "2", "-subj", "/CN=Larkfen Test CA"}) ||
            !openssl(d, {"req", "-newkey", "rsa:2048", "-nodes", "-keyout", "server.key", "-out",
                         "server.csr", "-subj", "/CN=127.0.0.1"}) ||
            !openssl(d, {"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                         "-CAcreateserial", "-out", "server.pem", "-days", "2", "-extfile", "san.ext"}))
            return false;
        // If no certificate could be read, value(0) yields a null one, which the final check turns
        // into false.
        ca = QSslCertificate::fromPath(d + "/ca.pem").value(0);
        server = QSslCertificate::fromPath(d + "/server.pem").value(0);
        QFile keyFile(d + "/server.key");
        if (!keyFile.open(QIODevice::ReadOnly)) return false;
        key = QSslKey(keyFile.readAll(), QSsl::Rsa);
        return !ca.isNull() && !server.isNull() && !key.isNull();
    }
};

// Serves two pages over TLS: the first links to the second.
class TlsPageServer : public QTcpServer
{
public:
    TlsPageServer(const QSslCertificate& certificate, const QSslKey& key)
        : m_certificate(certificate), m_key(key)
    {
    }

protected:
    // Wraps the raw descriptor in a QSslSocket itself, so the connection never enters the server's
    // pending queue. The server is the socket's parent and frees it at the latest when it is
    // destroyed.
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        socket->setLocalCertificate(m_certificate);
        socket->setPrivateKey(m_key);
        connect(socket, &QSslSocket::readyRead, socket, [socket] {
            const QByteArray request = socket->readAll();
            // Any path other than /second receives the first page.
            const bool second = request.startsWith("GET /second");
            const QByteArray body =
                second ? QByteArray("<html><body><p>Signed in</p></body></html>")
                       : QByteArray("<html><body style='margin:0'><a id='next' href='/second' "
                                    "style='display:block;width:200px;height:100px'>next</a>"
                                    "</body></html>");
            socket->write(
                "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: " +
                QByteArray::number(body.size()) + "\r\n\r\n" + body);
            // Closes only after the queued response has been written.
            socket->disconnectFromHost();
        });
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        // The handshake starts last, when the certificate, the key and both handlers are in place.
        socket->startServerEncryption();
    }

private:
    QSslCertificate m_certificate;
    QSslKey m_key;
};

class TestDialog : public Qorva::Publish::PublishDialog
{
public:
    TestDialog() : PublishDialog(nullptr) {}
    using PublishDialog::form;
    using PublishDialog::webView;
};

} // namespace

TEST(SignInBrowser, BackFollowsTheHistoryOverTls)
{
    TestCertificates certificates;
    ASSERT_TRUE(certificates.make());
    TlsPageServer server(certificates.server, certificates.key);
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const QUrl first(QStringLiteral("https://127.0.0.1:%1/first").arg(server.serverPort()));

    // This part must run before the CA is added below, because the default configuration applies
    // to the whole process.
    TestDialog untrusted;
    QSignalSpy refused(untrusted.webView, &QWebView::loadFinished);
    untrusted.webView->load(first);
    ASSERT_TRUE(refused.wait(10000));
    // loadFinished also arrives for a failed page; only its argument tells the two apart.
    EXPECT_FALSE(refused.at(0).at(0).toBool()) << "a certificate of an unknown CA must fail the page";

    QSslConfiguration trusted = QSslConfiguration::defaultConfiguration();
    trusted.setCaCertificates(trusted.caCertificates() << certificates.ca);
    QSslConfiguration::setDefaultConfiguration(trusted);

    // A new dialog, created after the default configuration has changed, loads the same address.
    TestDialog dialog;
    dialog.resize(600, 500);
    // The page needs a visible view of some size to be laid out and clicked. The link covers 200 x
    // 100 pixels from the top left corner, so its centre is well inside.
    dialog.show();
    QSignalSpy loaded(dialog.webView, &QWebView::loadFinished);
    dialog.webView->load(first);
    ASSERT_TRUE(loaded.wait(10000));
    ASSERT_TRUE(loaded.at(0).at(0).toBool());
    EXPECT_FALSE(dialog.form->btnBack->isEnabled());

    const QWebElement link = dialog.webView->page()->mainFrame()->findFirstElement("#next");
    ASSERT_FALSE(link.isNull());
    // The page is not scrolled, so the link's position in the page is also its position in the
    // view.
    QTest::mouseClick(dialog.webView, Qt::LeftButton, Qt::NoModifier, link.geometry().center());
    ASSERT_TRUE(loaded.wait(10000));
    // The spy still holds the first load, so the result of the click is its last entry.
    EXPECT_TRUE(loaded.last().at(0).toBool());
    EXPECT_TRUE(dialog.webView->url().path() == "/second");
    EXPECT_TRUE(dialog.form->btnBack->isEnabled());
}
