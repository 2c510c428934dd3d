// The loopback HTTPS service and its test certificates.
#include "FakeService.h"

#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>

namespace PublishTest {

namespace {

bool openssl(const QString& dir, const QStringList& args)
{
    QProcess process;
    process.setWorkingDirectory(dir);
    process.start(QStringLiteral("openssl"), args);
    return process.waitForFinished(30000) && process.exitCode() == 0;
}

struct Certificates
{
    QTemporaryDir dir;
    QSslCertificate ca, server, rogue;
    QSslKey key, rogueKey;
    bool ok = false;

    Certificates()
    {
        const QString d = dir.path();
        QFile ext(d + "/san.ext");
        if (!ext.open(QIODevice::WriteOnly)) return;
        ext.write("subjectAltName=IP:127.0.0.1\n");
        ext.close();
        ok = openssl(d, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out",
                         "ca.pem", "-days", "2", "-subj", "/CN=Larkfen Test CA"}) &&
             openssl(d, {"req", "-newkey", "rsa:2048", "-nodes", "-keyout", "server.key", "-out",
                         "server.csr", "-subj", "/CN=127.0.0.1"}) &&
             openssl(d, {"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                         "-CAcreateserial", "-out", "server.pem", "-days", "2", "-extfile", "san.ext"}) &&
             openssl(d, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "rogue.key", "-out",
                         "rogue.pem", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                         "subjectAltName=IP:127.0.0.1"});
        if (!ok) return;
        ca = QSslCertificate::fromPath(d + "/ca.pem").value(0);
        server = QSslCertificate::fromPath(d + "/server.pem").value(0);
        rogue = QSslCertificate::fromPath(d + "/rogue.pem").value(0);
        auto readKey = [&d](const char* name) {
            QFile f(d + "/" + name);
            return f.open(QIODevice::ReadOnly) ? QSslKey(f.readAll(), QSsl::Rsa) : QSslKey();
        };
        key = readKey("server.key");
        rogueKey = readKey("rogue.key");
        ok = !ca.isNull() && !server.isNull() && !rogue.isNull() && !key.isNull() && !rogueKey.isNull();
    }
};

Certificates& certificates()
{
    static Certificates c;
    return c;
}

// Parses one complete request from the front of buffer; false while incomplete.
bool takeRequest(QByteArray& buffer, HttpRequest& out)
{
    const int end = buffer.indexOf("\r\n\r\n");
    if (end < 0) return false;
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    HttpRequest r;
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    r.method = first.value(0);
    r.target = first.value(1);
    const int q = r.target.indexOf('?');
    r.path = q < 0 ? r.target : r.target.left(q);
    r.query = q < 0 ? QByteArray() : r.target.mid(q + 1);
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines[i].indexOf(':');
        if (colon < 0) continue;
        r.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    const int length = r.headers.value("content-length").toInt();
    if (buffer.size() < end + 4 + length) return false;
    r.body = buffer.mid(end + 4, length);
    buffer.remove(0, end + 4 + length);
    out = r;
    return true;
}

const char* reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    default:
        return "Status";
    }
}

} // namespace

bool trustTestCa()
{
    static bool done = false;
    if (!certificates().ok) return false;
    if (!done) {
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setCaCertificates(config.caCertificates() << certificates().ca);
        QSslConfiguration::setDefaultConfiguration(config);
        done = true;
    }
    return true;
}

FakeService::FakeService(Handler h, bool trusted) : handler(std::move(h)), m_trusted(trusted) {}

bool FakeService::start()
{
    return certificates().ok && listen(QHostAddress::LocalHost);
}

QString FakeService::hostPort() const
{
    return QStringLiteral("127.0.0.1:%1").arg(serverPort());
}

QString FakeService::base() const
{
    return QStringLiteral("https://") + hostPort();
}

QList<HttpRequest> FakeService::requestsTo(const QByteArray& prefix) const
{
    QList<HttpRequest> out;
    for (const HttpRequest& r : requests)
        if (r.path.startsWith(prefix)) out.append(r);
    return out;
}

void FakeService::incomingConnection(qintptr descriptor)
{
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    socket->setLocalCertificate(m_trusted ? certificates().server : certificates().rogue);
    socket->setPrivateKey(m_trusted ? certificates().key : certificates().rogueKey);
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QSslSocket::encrypted, this, [this] { ++handshakes; });
    connect(socket, &QSslSocket::readyRead, this, [this, socket, buffer] {
        buffer->append(socket->readAll());
        HttpRequest request;
        while (takeRequest(*buffer, request)) {
            requests.append(request);
            const HttpResponse response = handler ? handler(request) : HttpResponse(404);
            QByteArray head =
                "HTTP/1.1 " + QByteArray::number(response.status) + " " + reason(response.status) +
                "\r\nContent-Type: " + response.contentType +
                "\r\nConnection: close\r\nContent-Length: " + QByteArray::number(response.body.size()) +
                "\r\n";
            for (const auto& h : response.headers)
                head += h.first + ": " + h.second + "\r\n";
            socket->write(head + "\r\n" + response.body);
            socket->disconnectFromHost();
        }
    });
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    socket->startServerEncryption();
}

LinkCatcher::LinkCatcher(const QString& s) : scheme(s)
{
    QDesktopServices::setUrlHandler(scheme, this, "open");
}

LinkCatcher::~LinkCatcher()
{
    QDesktopServices::unsetUrlHandler(scheme);
}

bool waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

} // namespace PublishTest
