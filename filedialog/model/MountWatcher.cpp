// Volumes from QStorageInfo, polled: Linux has no mount notification that a
// QObject can wait on without a thread of its own, and 1.5 s is prompt enough
// for a side bar.
#include "filedialog/model/MountWatcher.h"

#include <QDir>
#include <QStorageInfo>
#include <QTimer>

#include <algorithm>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

// Derives the list of volumes from a mount source and turns differences between two such lists
// into signals. VolumePaths filters, cleans and sorts the mount points, and the URL test shares
// its parent-folder check, so paths are compared in cleaned form. The watcher keeps the last list
// and replaces it at each poll, whether the timer or a caller starts it.
QString cleanPath(const QString& path)
{
    QString clean = QDir::cleanPath(path);
    return clean;
}

bool directlyInside(const QString& path, const QStringList& roots)
{
    const QString clean = cleanPath(path);
    const int slash = clean.lastIndexOf(QLatin1Char('/'));
    // Drops "/", names without a slash and entries of the root such as "/media" (slash at 0).
    // "/media/me/Alpha" has its last slash at 9, giving the parent "/media/me".
    if (slash <= 0 || slash == clean.size() - 1) return false;
    const QString parent = clean.left(slash);
    for (const QString& root : roots)
        if (cleanPath(root) == parent) return true;
    return false;
}

} // namespace

QStringList SystemMountSource::mountPoints() const
{
    QStringList points;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady()) points << volume.rootPath();
    return points;
}

QStringList SystemMountSource::volumeRoots() const
{
    QString user = QString::fromLocal8Bit(qgetenv("USER"));
    QStringList roots;
    // A name containing a slash would move the roots to a deeper folder, so it is skipped like an
    // empty one.
    if (!user.isEmpty() && !user.contains(QLatin1Char('/')))
        roots << QStringLiteral("/media/") + user << QStringLiteral("/run/media/") + user;
    roots << QStringLiteral("/media");
    return roots;
}

std::shared_ptr<MountSource> systemMountSource()
{
    return std::make_shared<SystemMountSource>();
}

QStringList VolumePaths(const MountSource& source)
{
    const QStringList roots = source.volumeRoots();
    QStringList volumes;
    for (const QString& point : source.mountPoints()) {
        const QString clean = cleanPath(point);
        // A mount point reported twice is listed once.
        if (directlyInside(clean, roots) && !volumes.contains(clean)) volumes << clean;
    }
    // Stable, so volumes whose names compare equal keep the order of their mount points.
    std::stable_sort(volumes.begin(), volumes.end(), [](const QString& a, const QString& b) {
        const QString na = a.mid(a.lastIndexOf(QLatin1Char('/')) + 1);
        const QString nb = b.mid(b.lastIndexOf(QLatin1Char('/')) + 1);
        return na.compare(nb, Qt::CaseInsensitive) < 0;
    });
    return volumes;
}

QList<QUrl> VolumeUrls(const MountSource& source)
{
    QList<QUrl> urls;
    for (const QString& path : VolumePaths(source))
        urls << QUrl::fromLocalFile(path);
    return urls;
}

QList<QUrl> VolumeUrls()
{
    return VolumeUrls(SystemMountSource());
}

bool IsVolumeUrl(const QUrl& url, const MountSource& source)
{
    // Only the path is tested, not the mounts: the link of a volume already unmounted still counts
    // as a volume entry.
    return url.isLocalFile() && directlyInside(url.toLocalFile(), source.volumeRoots());
}

bool IsVolumeUrl(const QUrl& url)
{
    return IsVolumeUrl(url, SystemMountSource());
}

MountWatcher::MountWatcher(QObject* parent, std::shared_ptr<MountSource> source)
    : QObject(parent), m_source(source ? std::move(source) : systemMountSource()), m_timer(new QTimer(this))
{
    // Volumes present at construction are the baseline and are not reported as mounted.
    m_known = VolumePaths(*m_source);
    m_timer->setInterval(1500);
    connect(m_timer, &QTimer::timeout, this, &MountWatcher::poll);
    m_timer->start();
}

MountWatcher::~MountWatcher() = default;

void MountWatcher::notifyMounted(const QString& path)
{
    emit volumeMounted(path);
}

void MountWatcher::notifyUnmounted()
{
    emit volumeUnmounted();
}

void MountWatcher::poll()
{
    const QStringList current = VolumePaths(*m_source);
    const QStringList previous = m_known;
    // Stored before any signal goes out, so a slot that polls again compares with the new list and
    // does not report the same change twice.
    m_known = current;
    for (const QString& path : current)
        if (!previous.contains(path)) notifyMounted(path);
    for (const QString& path : previous)
        if (!current.contains(path)) {
            // The signal carries no path, so one covers all losses: from {Alpha, Beta} to {Gamma},
            // Gamma is reported mounted, then a single unmount follows.
            notifyUnmounted();
            break;
        }
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
