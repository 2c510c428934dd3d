// The network access manager of the publish dialog's browser and of the
// publishers' own requests: it sends only http and https requests, and
// answers requests to a publisher's registered callback address locally;
// every request ends after a minute without traffic.
#pragma once

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStringList>

namespace Qorva {
namespace Publish {

// A sign-in ends with the service redirecting the browser to the publisher's
// callback address, which carries the code or verifier. That address is
// answered here, with an aborted reply carrying it, so that the secret reaches
// the publisher through the finished signal and never whatever listens on
// that host or port.
class PublishNetworkManager : public QNetworkAccessManager
{
    Q_OBJECT

public:
    // A host that accepts the connection and never answers would otherwise
    // keep a request, and the dialog's "Connecting...", open for as long as
    // the connection lives; after this long without traffic the reply ends
    // with an error, as a refused connection does.
    static constexpr int TransferTimeoutMs = 60000;

    explicit PublishNetworkManager(QObject* parent = nullptr);

    // Requests whose address begins with prefix are answered locally.
    void registerCallback(const QString& prefix);
    bool isCallback(const QUrl& url) const;

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request,
                                 QIODevice* outgoingData) override;

private:
    QStringList m_callbacks;
};

// A reply that has already ended with an error, made without any traffic.
class LocalErrorReply : public QNetworkReply
{
    Q_OBJECT

public:
    LocalErrorReply(QNetworkAccessManager::Operation op, const QNetworkRequest& request, NetworkError error,
                    const QString& text, QObject* parent);
    void abort() override {}
    qint64 bytesAvailable() const override { return 0; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
};

} // namespace Publish
} // namespace Qorva
