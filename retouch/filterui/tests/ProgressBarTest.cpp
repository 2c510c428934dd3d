// The evaluation progress bar and its hand-over to the image window during
// long jobs.
#include "FilterUiSession.h"

#include "pixels/core/ProgressData.h"
#include "retouch/filterui/EvalProgressBar.h"

#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <mutex>

using namespace FilterUiTest;
using Qorva::Document::EvalProgressBar;

// Checks the progress bar first by itself and then inside a session that runs real jobs. The
// button role decides the text, whether the button is shown and whether a click sends Canceled.
// The bar reads its value from a shared ProgressData and polls it only between show and hide. In a
// long job the filter lends the bar to the image window and takes it back by passing a null
// pointer.
TEST(LarkfenProgressBar, ButtonRoles)
{
    ProgressData progress;
    EvalProgressBar bar(&progress, nullptr);
    QSignalSpy canceled(&bar, &EvalProgressBar::Canceled);
    EXPECT_EQ(bar.buttonRole(), EvalProgressBar::RoleCancel);
    EXPECT_EQ(bar.form().buttonCancel->text(), QStringLiteral("Cancel"));
    EXPECT_TRUE(bar.form().buttonCommit->isHidden());
    bar.setButtonRole(EvalProgressBar::RoleStop);
    EXPECT_EQ(bar.form().buttonCancel->text(), QStringLiteral("Stop"));
    bar.buttonClick();
    EXPECT_EQ(canceled.count(), 1);
    bar.setButtonRole(EvalProgressBar::RoleNone);
    EXPECT_TRUE(bar.form().buttonCancel->isHidden());
    // The slot is called directly, so the role itself must block the signal, not just the hidden
    // button.
    bar.buttonClick();
    EXPECT_EQ(canceled.count(), 1);
}

TEST(LarkfenProgressBar, FollowsTheProgressWhileShown)
{
    ProgressData progress;
    EvalProgressBar bar(&progress, nullptr);
    {
        // The bar reads the same data, so it is written under the mutex, and the block releases
        // the lock before show().
        std::lock_guard<std::recursive_mutex> lock(progress.mutex);
        EXPECT_EQ(progress.displayOffset, 0);
        EXPECT_EQ(progress.displayRange, 1000);
        progress.progress = 0.4567;
    }
    EXPECT_FALSE(bar.isPolling());
    bar.show();
    EXPECT_TRUE(bar.isPolling());
    // 0.4567 of the range of 1000 is 456.7, rounded to 457. It is there right after show(),
    // without waiting for a poll.
    EXPECT_EQ(bar.form().progressBar->value(), 457);
    bar.hide();
    EXPECT_FALSE(bar.isPolling());

    // Without progress data: the busy indicator, never polled.
    EvalProgressBar busy(nullptr, nullptr);
    EXPECT_EQ(busy.form().progressBar->maximum(), 0);
    busy.show();
    EXPECT_FALSE(busy.isPolling());
}

TEST(LarkfenProgressBar, LongJobsShowItAndGiveTheToolBack)
{
    Session s(SizeT<int>(256, 192), /*recording=*/false);
    s.select(1);
    s.press(60, 60);
    for (int x = 62; x < 140; x += 3)
        s.move(x, 60);
    s.release(140, 62);
    // The stroke must be finished before the history is checked, or a bar shown late would be
    // missed.
    ASSERT_TRUE(s.waitFor([&s] { return s.steps() == 1; }));
    // A brush stroke never shows the bar.
    EXPECT_TRUE(s.window.progressHistory.empty());

    s.f().OnCalcResult();
    // Two entries mean the bar was both set and removed, so the checks below do not run in the
    // middle of the job.
    ASSERT_TRUE(s.waitFor([&s] { return s.window.progressHistory.size() >= 2; }));
    ASSERT_GE(s.window.progressHistory.size(), 2u);
    EXPECT_EQ(s.window.progressHistory[0].first, s.f().progressBar());
    EXPECT_EQ(s.window.progressHistory[0].second, 500);
    EXPECT_EQ(s.window.progressHistory[1].first, nullptr);
    EXPECT_EQ(s.window.progress, nullptr);
    EXPECT_EQ(s.f().progressBar()->buttonRole(), EvalProgressBar::RoleCancel);
    EXPECT_EQ(s.window.Tool(), &s.f().penTool());
    EXPECT_EQ(s.steps(), 2);
    EXPECT_EQ(s.f().jobKind, Larkfen::JobPenStroke);
}
