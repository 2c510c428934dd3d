// Volume watching: the mounted volumes the side bar lists, and a watcher that
// tells the dialog when one is mounted or unmounted.
#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <memory>

class QTimer;

namespace Qorva {
namespace Document {
namespace FileFormat {

// Where mounts come from; tests inject their own.
class MountSource
{
public:
    virtual ~MountSource() = default;
    // Mount points of the mounted, ready file systems.
    virtual QStringList mountPoints() const = 0;
    // Folders whose direct entries are volumes ("/media/<user>", ...).
    virtual QStringList volumeRoots() const = 0;
};

// The system's mounts, read from QStorageInfo.
class SystemMountSource : public MountSource
{
public:
    QStringList mountPoints() const override;
    QStringList volumeRoots() const override;
};

std::shared_ptr<MountSource> systemMountSource();

// The volumes: mount points directly inside a volume root, ordered by name ignoring case.
QStringList VolumePaths(const MountSource& source);
QList<QUrl> VolumeUrls();
QList<QUrl> VolumeUrls(const MountSource& source);
// Whether a side-bar link is a volume entry: a local path directly inside a volume root.
bool IsVolumeUrl(const QUrl& url, const MountSource& source);
bool IsVolumeUrl(const QUrl& url);

// Compares the volumes with the last list every 1.5 seconds and reports
// each new one with volumeMounted and any disappearance with volumeUnmounted.
class MountWatcher : public QObject
{
    Q_OBJECT

public:
    explicit MountWatcher(QObject* parent = nullptr,
                          std::shared_ptr<MountSource> source = systemMountSource());
    ~MountWatcher() override;

    void notifyMounted(const QString& path);
    void notifyUnmounted();
    // One comparison now; the timer calls it too.
    void poll();
    const MountSource& source() const { return *m_source; }

signals:
    void volumeMounted(QString path);
    void volumeUnmounted();

private:
    std::shared_ptr<MountSource> m_source;
    QStringList m_known;
    QTimer* m_timer;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
