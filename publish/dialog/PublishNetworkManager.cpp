// Local answers for callback addresses and addresses of other schemes.
#include "publish/dialog/PublishNetworkManager.h"

#include <QMetaObject>
#include <QNetworkRequest>

namespace Qorva {
namespace Publish {

LocalErrorReply::LocalErrorReply(QNetworkAccessManager::Operation op, const QNetworkRequest& request,
                                 NetworkError error, const QString& text, QObject* parent)
    : QNetworkReply(parent)
{
    setRequest(request);
    setUrl(request.url());
    setOperation(op);
    setError(error, text);
    open(QIODevice::ReadOnly);
    setFinished(true);
    // The signals come from the event loop, after the caller has the reply,
    // as those of a reply that went over the network.
    QMetaObject::invokeMethod(
        this,
        [this, error] {
            emit errorOccurred(error);
            emit finished();
        },
        Qt::QueuedConnection);
}

PublishNetworkManager::PublishNetworkManager(QObject* parent) : QNetworkAccessManager(parent)
{
    setTransferTimeout(TransferTimeoutMs);
}

void PublishNetworkManager::registerCallback(const QString& prefix)
{
    if (!prefix.isEmpty() && !m_callbacks.contains(prefix)) m_callbacks << prefix;
}

bool PublishNetworkManager::isCallback(const QUrl& url) const
{
    const QString address = url.toString();
    for (const QString& prefix : m_callbacks)
        if (address.startsWith(prefix)) return true;
    return false;
}

QNetworkReply* PublishNetworkManager::createRequest(Operation op, const QNetworkRequest& request,
                                                    QIODevice* outgoingData)
{
    const QUrl url = request.url();
    if (isCallback(url))
        return new LocalErrorReply(op, request, QNetworkReply::OperationCanceledError,
                                   QStringLiteral("Operation canceled"), this);
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return new LocalErrorReply(op, request, QNetworkReply::ProtocolUnknownError,
                                   QStringLiteral("Protocol not allowed"), this);
    return QNetworkAccessManager::createRequest(op, request, outgoingData);
}

} // namespace Publish
} // namespace Qorva
