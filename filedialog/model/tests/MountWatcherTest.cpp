// Volumes from an injected list of mounts: the signals on mount and unmount
// and the volume list that follows them.
#include "filedialog/model/MountWatcher.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace Qorva::Document::FileFormat;

namespace {

class FakeMounts : public MountSource
{
public:
    QStringList mountPoints() const override { return points; }
    QStringList volumeRoots() const override { return {"/media/me", "/run/media/me", "/media"}; }
    QStringList points;
};

} // namespace

TEST(MountWatcher, OneSignalPerNewMountAndOneWhenVolumesGo)
{
    auto mounts = std::make_shared<FakeMounts>();
    mounts->points = QStringList{"/", "/home", "/media/me/Zeta"};
    MountWatcher watcher(nullptr, mounts);
    QSignalSpy mounted(&watcher, &MountWatcher::volumeMounted);
    QSignalSpy unmounted(&watcher, &MountWatcher::volumeUnmounted);

    watcher.poll();
    EXPECT_EQ(mounted.count(), 0);

    mounts->points << "/run/media/me/alpha"
                   << "/media/cdrom"
                   << "/media/me/Zeta/inner"
                   << "/mnt/x";
    watcher.poll();
    ASSERT_EQ(mounted.count(), 2);
    EXPECT_EQ(mounted.at(0).at(0).toString(), "/run/media/me/alpha");
    EXPECT_EQ(mounted.at(1).at(0).toString(), "/media/cdrom");
    EXPECT_EQ(VolumeUrls(*mounts),
              (QList<QUrl>{QUrl::fromLocalFile("/run/media/me/alpha"), QUrl::fromLocalFile("/media/cdrom"),
                           QUrl::fromLocalFile("/media/me/Zeta")}));

    mounts->points.removeAll("/media/cdrom");
    mounts->points.removeAll("/media/me/Zeta");
    watcher.poll();
    EXPECT_EQ(unmounted.count(), 1);
    EXPECT_EQ(VolumeUrls(*mounts), QList<QUrl>{QUrl::fromLocalFile("/run/media/me/alpha")});

    EXPECT_TRUE(IsVolumeUrl(QUrl::fromLocalFile("/media/me/Zeta"), *mounts));
    EXPECT_FALSE(IsVolumeUrl(QUrl::fromLocalFile("/media/me/Zeta/Folder"), *mounts));
    EXPECT_FALSE(IsVolumeUrl(QUrl("http://example.com/media/x"), *mounts));
}

TEST(MountWatcher, SystemSourceListsOnlyVolumesDirectlyInARoot)
{
    SystemMountSource system;
    EXPECT_FALSE(system.mountPoints().isEmpty());
    for (const QUrl& url : VolumeUrls())
        EXPECT_TRUE(IsVolumeUrl(url)) << url.toString().toStdString();
}
