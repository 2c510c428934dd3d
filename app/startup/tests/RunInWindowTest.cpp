// The Run in the window on the virtual display, driven by real keys, mouse
// strokes and clicks: the Run's threads work below the window's own thread
// but near it, and rest once the Run has ended; a Run stopped by its
// progress bar's Cancel button leaves the picture and the strokes as they
// were, and the next Run fills them, after a change of Fast Processing too;
// a Run asked for twice before it begins runs once.
#include "app/mainwindow/PluginUI.h"
#include "app/mainwindow/TActionWrapper.h"
#include "app/mainwindow/TLarkfenActionSet.h"
#include "app/startup/tests/WholeProgramTestSupport.h"

#include "DataView/GPU/Viewport/FastViewport.h"
#include "DataView/ImageWindow/ImageWindowWidget.h"
#include "gui/controls/PowerParam.h"
#include "pixels/testsupport/OnModal.h"
#include "retouch/filter/Larkfen.h"
#include "retouch/filterui/EvalProgressBar.h"
#include "retouch/filterui/LarkfenUI.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QVector>

#include <gtest/gtest.h>

#include <map>
#include <unistd.h>
#include <vector>

namespace {

using namespace Qorva;
using Document::Filters::Larkfen;

class RunInWindow : public WholeProgram::InPrivateHome
{
protected:
    static void waitForTheRunsEnd(PluginUI& w)
    {
        WAIT_FOR(!w.actionSet()->runAction()->isChecked() && w.workSpace().BusyMode() == Document::BusyIdle &&
                 !w.workSpace().InTransaction());
    }
};

int countValue(const DataStorage::DataChannel& map, unsigned char value)
{
    int n = 0;
    for (int y = 0; y < map.height(); ++y)
        for (int x = 0; x < map.width(); ++x)
            n += map.getElementT<unsigned char>(PointT<int>(x, y)) == value;
    return n;
}

// The stroke map of the current document version; empty without one.
DataStorage::DataChannel storedMap(PluginUI& w)
{
    const Larkfen::MetaDataHolder* holder = Larkfen::storedHolder(w.workSpace().CurrentDocument().get());
    return holder ? holder->map : DataStorage::DataChannel();
}

// One thread of this process as the scheduler sees it.
struct ThreadState
{
    int tid = 0;
    QString name;
    long long ticks = 0; // user and system time, in clock ticks
    int nice = 0;
};

std::map<int, ThreadState> threadStates()
{
    std::map<int, ThreadState> states;
    for (const QString& entry :
         QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray line = stat.readAll();
        // The name stands in parentheses and may hold spaces and parentheses itself.
        const int open = line.indexOf('('), close = line.lastIndexOf(')');
        if (open < 0 || close < open) continue;
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        // From the state on: utime and stime are the 12th and 13th, nice the 17th.
        if (fields.size() < 17) continue;
        ThreadState s;
        s.tid = entry.toInt();
        s.name = QString::fromUtf8(line.mid(open + 1, close - open - 1));
        s.ticks = fields[11].toLongLong() + fields[12].toLongLong();
        s.nice = fields[16].toInt();
        states[s.tid] = s;
    }
    return states;
}

// The threads that ran for at least `ticks` between the two looks.
std::vector<ThreadState> busyBetween(const std::map<int, ThreadState>& before,
                                     const std::map<int, ThreadState>& after, long long ticks)
{
    std::vector<ThreadState> busy;
    for (const auto& entry : after) {
        const auto was = before.find(entry.first);
        if (was != before.end() && entry.second.ticks - was->second.ticks >= ticks)
            busy.push_back(entry.second);
    }
    return busy;
}

} // namespace

// Wide marks over a large picture, Run by Ctrl+R: while it works, every
// thread of the Run (the filter's job thread and the pool's workers) has a
// nice value above the window's thread and at most five above it; the
// software renderer's threads are the display's and do not count. Once the
// Run has ended they take no CPU time.
TEST_F(RunInWindow, TheRunWorksNearTheWindowsPriorityAndRestsAfterwards)
{
    writePicture("large.png", 2000, 1400);
    WholeProgram::runOnPhotograph(file("large.png"), [&](PluginUI& w) {
        WholeProgram::wideStroke(w,
                                 {{80, 350}, {1920, 350}, {1920, 700}, {80, 700}, {80, 1050}, {1920, 1050}});
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        QApplication::setActiveWindow(&w);
        QTest::keyClick(w.windowHandle(), Qt::Key_R, Qt::ControlModifier);
        WAIT_FOR(w.imageWindow()->ProgressWidget() && w.imageWindow()->ProgressWidget()->isVisible());
        const std::map<int, ThreadState> start = threadStates();
        QTest::qWait(1500);
        const std::map<int, ThreadState> during = threadStates();
        ASSERT_TRUE(during.count(int(getpid())));
        const int windowNice = during.at(int(getpid())).nice;
        std::vector<int> run;
        for (const ThreadState& t : busyBetween(start, during, 3)) {
            if (t.tid == int(getpid()) || t.name.startsWith(QLatin1String("llvmpipe"))) continue;
            run.push_back(t.tid);
            EXPECT_GT(t.nice, windowNice) << t.name.toStdString() << " " << t.tid;
            EXPECT_LE(t.nice, windowNice + 5) << t.name.toStdString() << " " << t.tid;
        }
        EXPECT_FALSE(run.empty()) << "no thread of the Run was seen working";

        waitForTheRunsEnd(w);
        QTest::qWait(500);
        const std::map<int, ThreadState> ended = threadStates();
        QTest::qWait(1500);
        const std::map<int, ThreadState> idle = threadStates();
        long long spent = 0;
        for (int tid : run)
            if (ended.count(tid) && idle.count(tid)) spent += idle.at(tid).ticks - ended.at(tid).ticks;
        EXPECT_LE(spent, 2) << "clock ticks of the Run's threads in 1.5 s after its end";
    });
}

// Two wide strokes over a picture on which Fast Processing engages, the box
// unchecked by a click, Run by Ctrl+R and its Cancel button clicked after
// 2 s, or once a third of the fill is done: the document and the strokes are as before, and no box speaks.
// Run then fills every stroke. Undone, Fast Processing checked again, the first Run fills them as well.
TEST_F(RunInWindow, AStoppedRunLeavesTheStrokesForTheNextRun)
{
    writePicture("large.png", 2600, 2000);
    QStringList boxes;
    WholeProgram::runOnPhotograph(file("large.png"), [&](PluginUI& w) {
        TestSupport::OnModal<QMessageBox> onBox([&](QMessageBox* box) {
            boxes << box->text();
            box->accept();
        });
        WholeProgram::wideStroke(w, {{100, 400}, {2500, 400}, {2500, 900}, {100, 900}});
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        WholeProgram::wideStroke(w, {{100, 1500}, {2500, 1600}});
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        const Document::DocumentData* marked = w.workSpace().CurrentDocument().get();
        const int selected = countValue(storedMap(w), Document::Filters::StrokeSelected);
        ASSERT_GT(selected, 100000);

        QCheckBox* fast = w.filter()->form().chkCoarsening;
        ASSERT_TRUE(fast->isVisible());
        ASSERT_TRUE(fast->isChecked()) << "Fast Processing is on by default";
        QTest::mouseClick(fast, Qt::LeftButton, Qt::NoModifier, QPoint(6, fast->height() / 2));
        ASSERT_FALSE(fast->isChecked());

        QApplication::setActiveWindow(&w);
        QTest::keyClick(w.windowHandle(), Qt::Key_R, Qt::ControlModifier);
        Document::EvalProgressBar* bar = nullptr;
        WAIT_FOR((bar = qobject_cast<Document::EvalProgressBar*>(w.imageWindow()->ProgressWidget())) &&
                 bar->isVisible() && bar->form().buttonCancel->isVisible());
        // An optimised build on many cores may fill these strokes in less
        // than 2 s: the stop comes then once a third of the fill is done.
        QProgressBar* done = bar->form().progressBar;
        QElapsedTimer since;
        since.start();
        while (since.elapsed() < 2000 && w.actionSet()->runAction()->isChecked() &&
               done->value() - done->minimum() < (done->maximum() - done->minimum()) / 3)
            QTest::qWait(5);
        ASSERT_TRUE(w.actionSet()->runAction()->isChecked())
            << "the Run ended before the stop: nothing to stop";
        QTest::mouseClick(bar->form().buttonCancel, Qt::LeftButton);
        waitForTheRunsEnd(w);
        EXPECT_EQ(w.workSpace().CurrentDocument().get(), marked) << "the Run went on to its end";
        EXPECT_EQ(countValue(w.filter()->strokeMap, Document::Filters::StrokeSelected), selected);
        EXPECT_EQ(countValue(w.filter()->strokeMap, Document::Filters::StrokeProcessed), 0);
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();

        const auto runToTheEnd = [&] {
            QApplication::setActiveWindow(&w);
            QTest::keyClick(w.windowHandle(), Qt::Key_R, Qt::ControlModifier);
            WAIT_FOR(w.workSpace().CurrentDocument().get() != marked || !boxes.isEmpty());
            waitForTheRunsEnd(w);
            EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
            const DataStorage::DataChannel filled = storedMap(w);
            EXPECT_EQ(countValue(filled, Document::Filters::StrokeSelected), 0);
            EXPECT_EQ(countValue(filled, Document::Filters::StrokeProcessed), selected);
        };
        runToTheEnd();

        QApplication::setActiveWindow(&w);
        QTest::keyClick(w.windowHandle(), Qt::Key_Z, Qt::ControlModifier);
        WAIT_FOR(w.workSpace().CurrentDocument().get() == marked &&
                 w.workSpace().BusyMode() == Document::BusyIdle);
        QTest::mouseClick(fast, Qt::LeftButton, Qt::NoModifier, QPoint(6, fast->height() / 2));
        ASSERT_TRUE(fast->isChecked());
        runToTheEnd();
    });
}

// Ctrl+R pressed twice in a row, as a user does whose first press seems to
// do nothing while the worker wakes on a busy machine, just after Fast
// Processing was switched off: one Run, which fills the strokes, and no box
// saying that nothing is selected.
TEST_F(RunInWindow, RunAskedForTwiceFillsOnceWithoutABox)
{
    writePicture("large.png", 1200, 900);
    QStringList boxes;
    WholeProgram::runOnPhotograph(file("large.png"), [&](PluginUI& w) {
        TestSupport::OnModal<QMessageBox> onBox([&](QMessageBox* box) {
            boxes << box->text();
            box->accept();
        });
        WholeProgram::wideStroke(w, {{100, 300}, {1100, 300}, {1100, 600}});
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        const Document::DocumentData* marked = w.workSpace().CurrentDocument().get();
        const int selected = countValue(storedMap(w), Document::Filters::StrokeSelected);
        ASSERT_GT(selected, 10000);
        QCheckBox* fast = w.filter()->form().chkCoarsening;
        // The panel comes back once the stroke's step is made.
        WAIT_FOR(w.workSpace().BusyMode() == Document::BusyIdle && fast->isEnabled() && fast->isVisible());
        QTest::mouseClick(fast, Qt::LeftButton, Qt::NoModifier, QPoint(6, fast->height() / 2));
        ASSERT_FALSE(fast->isChecked());

        QApplication::setActiveWindow(&w);
        WAIT_FOR(w.isActiveWindow());
        QTest::keyClick(w.windowHandle(), Qt::Key_R, Qt::ControlModifier);
        QTest::keyClick(w.windowHandle(), Qt::Key_R, Qt::ControlModifier);
        WAIT_FOR(w.workSpace().CurrentDocument().get() != marked || !boxes.isEmpty());
        waitForTheRunsEnd(w);
        // A second Run would begin after the first has ended.
        QTest::qWait(200);
        waitForTheRunsEnd(w);
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
        const DataStorage::DataChannel filled = storedMap(w);
        EXPECT_EQ(countValue(filled, Document::Filters::StrokeSelected), 0);
        EXPECT_EQ(countValue(filled, Document::Filters::StrokeProcessed), selected);
    });
}
