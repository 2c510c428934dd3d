// The side bar's volume entries under injected mounts: a mounted volume joins
// the run of volumes at the top, an unmount removes only the volume that went,
// and neither the saved state nor a restore keeps volume entries.
#include "filedialog/dialog/QorvaFileDialog.h"
#include "filedialog/dialog/tests/DialogTestSupport.h"
#include "filedialog/model/MountWatcher.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace {

class FakeMounts : public MountSource
{
public:
    QStringList mountPoints() const override { return points; }
    QStringList volumeRoots() const override { return {root}; }
    QString root;
    QStringList points;
};

class VolumeSlotsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tree.isValid());
        QSettings(QSettings::UserScope, QStringLiteral("QorvaShared"), QString()).clear();
        QorvaFileDialog::setLastVisitedDirectory(QString());
        mounts->root = tree.filePath("media/me");
        for (const char* folder :
             {"media/me/Alpha", "media/me/Beta/Saved", "media/me/Gamma", "Documents", "Pictures", "Desktop"})
            ASSERT_TRUE(QDir(tree.path()).mkpath(folder));
        dialog = std::make_unique<QorvaFileDialog>(nullptr);
        dialog->setDirectory(tree.path());
    }

    QUrl url(const char* relative) const { return QUrl::fromLocalFile(tree.filePath(relative)); }

    // Mounts exactly these volumes and lets the watcher notice.
    void mountOnly(const QStringList& names)
    {
        mounts->points = QStringList{"/", "/home"};
        for (const QString& name : names)
            mounts->points << mounts->root + "/" + name;
        dialog->mountWatcher()->poll();
    }

    QTemporaryDir tree;
    std::shared_ptr<FakeMounts> mounts = std::make_shared<FakeMounts>();
    std::unique_ptr<QorvaFileDialog> dialog;
};

TEST_F(VolumeSlotsTest, InjectedSourceReplacesTheVolumeEntriesAndKeepsThePlaces)
{
    mounts->points = QStringList{"/", mounts->root + "/Beta", mounts->root + "/Alpha"};
    dialog->setSidebarUrls({url("Documents"), url("Pictures")});
    dialog->SetMountSource(mounts);
    // Volumes first, by name ignoring case; the places keep their order.
    EXPECT_EQ((QList<QUrl>{url("media/me/Alpha"), url("media/me/Beta"), url("Documents"), url("Pictures")}),
              dialog->sidebarUrls());
}

TEST_F(VolumeSlotsTest, MountedVolumeJoinsTheRunOfVolumesAtTheTop)
{
    struct Case
    {
        QStringList before;
        QList<QUrl> expected;
    };
    const QList<QUrl> places{url("Documents"), url("Pictures"), url("Desktop")};
    const Case cases[] = {
        // Two volumes, then the places: the new one is third.
        {{"Alpha", "Beta"},
         {url("media/me/Alpha"), url("media/me/Beta"), url("media/me/Gamma"), url("Documents"),
          url("Pictures"), url("Desktop")}},
        // No volume yet: it is first.
        {{}, {url("media/me/Gamma"), url("Documents"), url("Pictures"), url("Desktop")}},
    };
    for (const Case& c : cases) {
        mounts->points = QStringList{"/"};
        for (const QString& name : c.before)
            mounts->points << mounts->root + "/" + name;
        dialog->SetMountSource(mounts);
        dialog->setSidebarUrls(VolumeUrls(*mounts) + places);
        mountOnly(c.before + QStringList{"Gamma"});
        EXPECT_EQ(c.expected, dialog->sidebarUrls()) << c.before.join(',').toStdString();
    }
}

TEST_F(VolumeSlotsTest, UnmountRemovesOnlyTheVolumeThatWent)
{
    mounts->points = QStringList{"/", mounts->root + "/Alpha", mounts->root + "/Beta"};
    dialog->SetMountSource(mounts);
    // A folder saved inside a volume is a place, not a volume entry.
    dialog->setSidebarUrls(
        {url("media/me/Alpha"), url("media/me/Beta"), url("Documents"), url("media/me/Beta/Saved")});
    mountOnly({"Alpha"});
    EXPECT_EQ((QList<QUrl>{url("media/me/Alpha"), url("Documents"), url("media/me/Beta/Saved")}),
              dialog->sidebarUrls());
}

TEST_F(VolumeSlotsTest, VolumesAreNeitherSavedNorRestoredFromTheState)
{
    mounts->points = QStringList{"/", mounts->root + "/Alpha"};
    dialog->SetMountSource(mounts);
    dialog->setSidebarUrls({url("media/me/Alpha"), url("Documents")});
    const QByteArray state = dialog->saveState();
    // Alpha is gone and Gamma came while the state was away.
    mounts->points = QStringList{"/", mounts->root + "/Gamma"};
    ASSERT_TRUE(dialog->restoreState(state));
    EXPECT_EQ((QList<QUrl>{url("media/me/Gamma"), url("Documents")}), dialog->sidebarUrls());
}

} // namespace
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
