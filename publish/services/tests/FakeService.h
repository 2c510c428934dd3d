// A loopback HTTPS service for the publisher tests: it records every request
// (method, target, headers, body) and answers through a handler. Its
// certificate is signed by a test CA that trustTestCa() adds to this
// process's trusted certificates; an untrusted server uses a certificate of
// a CA nobody trusts.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QTcpServer>
#include <QUrl>

#include <functional>

namespace PublishTest {

struct HttpRequest
{
    QByteArray method;
    QByteArray target; // path and query as sent
    QByteArray path;
    QByteArray query;
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
};

struct HttpResponse
{
    HttpResponse(int s = 200, const QByteArray& b = QByteArray()) : status(s), body(b) {}

    int status = 200;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray contentType = "application/json";

    static HttpResponse redirect(const QByteArray& location)
    {
        HttpResponse r;
        r.status = 302;
        r.headers.append({"Location", location});
        r.contentType = "text/html";
        return r;
    }
    static HttpResponse html(const QByteArray& page)
    {
        HttpResponse r;
        r.body = page;
        r.contentType = "text/html";
        return r;
    }
};

// Adds the test CA to the default SSL configuration (once).
bool trustTestCa();

class FakeService : public QTcpServer
{
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;

    explicit FakeService(Handler handler, bool trusted = true);
    bool start();
    // "127.0.0.1:port" and "https://127.0.0.1:port".
    QString hostPort() const;
    QString base() const;
    // The requests whose path begins with prefix.
    QList<HttpRequest> requestsTo(const QByteArray& prefix) const;

    Handler handler;
    QList<HttpRequest> requests;
    int handshakes = 0;

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    bool m_trusted;
};

// Catches the addresses the desktop would open in a browser.
class LinkCatcher : public QObject
{
    Q_OBJECT
public:
    explicit LinkCatcher(const QString& scheme);
    ~LinkCatcher() override;
    QList<QUrl> opened;
    QString scheme;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

// Waits for the condition while processing events.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = 20000);

} // namespace PublishTest
