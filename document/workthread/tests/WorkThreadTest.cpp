// The job context and its worker: when job data is stored and prepared, how
// the GUI-thread waits end, what a second initialisation changes, and the
// file dialog's twin with its extra int. The GUI side never blocks: it waits
// with ASSERT_EVENTUALLY so that the blocking signal can be delivered.
#include "document/workthread/FileFormatWorkJobContext.h"
#include "document/workthread/WorkJobContext.h"
#include "document/workthread/WorkThreadBase.h"
#include "pixels/testsupport/EventualAssert.h"
#include "pixels/testsupport/MessageCapture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <deque>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif
#include <memory>
#include <vector>

using namespace Qorva::Document;

namespace {

// Receives the worker's signal on the GUI thread.
class Receiver : public QObject
{
    Q_OBJECT

public:
    std::vector<int> tags;
    std::vector<bool> onGuiThread;
    std::vector<const void*> data;

public slots:
    void SignalFromWorkThread(int tag, const void* userData)
    {
        tags.push_back(tag);
        data.push_back(userData);
        onGuiThread.push_back(QThread::currentThread() == QCoreApplication::instance()->thread());
    }
    void TagOnly(int tag) { tags.push_back(tag); }
    void WrongTypes(const QString&) { tags.push_back(-1); }
};

// Jobs are ints, queued in order. A job with value 1 holds its EvalJob until
// released (or until the context is disabled); value 2 signals the GUI once.
class QueueContext : public WorkJobContext
{
public:
    ~QueueContext() override { StopJobContext(); }

    void DoFillJobData(const void* data) override
    {
        ++fills;
        stored.push_back(*static_cast<const int*>(data));
        if (refillInside) FillJobData(data);
    }
    bool PrepareJobData() override
    {
        ++prepares;
        if (stored.empty()) return false;
        current = stored.front();
        stored.pop_front();
        return true;
    }
    void EvalJob() override
    {
#ifdef __linux__
        workerNice = getpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)));
#endif
        entered = true;
        stepsAtStart = progress().steps.load();
        if (waitOnWorker) {
            WaitEndProcessing();
            waitReturned = true;
        }
        if (current == 1)
            while (!release && IsEnabledJobContext())
                QThread::msleep(1);
        if (current == 2 || signalOnEnd) SendSignalToGUI(current, &current);
        evaluated.push_back(current);
        ++evalReturned;
    }

    // Written under the worker's mutex.
    std::deque<int> stored;
    int current = 0;
    std::atomic<int> fills{0};
    std::atomic<int> prepares{0};
    bool refillInside = false;
    // The worker's own record; read by the GUI thread after the worker is idle.
    std::vector<int> evaluated;
    std::atomic<bool> entered{false};
    std::atomic<bool> release{false};
    std::atomic<bool> waitOnWorker{false};
    std::atomic<bool> waitReturned{false};
    std::atomic<bool> signalOnEnd{false};
    std::atomic<int> evalReturned{0};
    std::atomic<int> stepsAtStart{-1};
    std::atomic<int> workerNice{0};
};

const char* kSlot = SLOT(SignalFromWorkThread(int, const void*));

TEST(WorkJobContext, FillBeforeInitStoresNothing)
{
    QueueContext context;
    const int job = 5;
    context.FillJobData(&job);
    EXPECT_EQ(context.fills, 0);
    EXPECT_TRUE(context.stored.empty());
    EXPECT_FALSE(context.IsEnabledJobContext());
    EXPECT_FALSE(context.JobInProcessing());
    context.WaitEndProcessing();
    context.SetEnableJobContext(true);
    context.StopJobContext();
}

TEST(WorkJobContext, FillFromInsideDoFillIsIgnored)
{
    Receiver receiver;
    QueueContext context;
    context.InitJobContext(&receiver, kSlot, /*enable=*/false);
    context.refillInside = true;
    const int job = 5;
    context.FillJobData(&job);
    EXPECT_EQ(context.fills, 1);
    context.StopJobContext();
    EXPECT_EQ(context.stored.size(), 1u);
}

TEST(WorkJobContext, DisabledWorkerNeverPreparesAndKeepsFilledData)
{
    // Disabled from the start: three jobs filled, none prepared; enabled: all three in order.
    Receiver receiver;
    QueueContext context;
    context.InitJobContext(&receiver, kSlot, /*enable=*/false);
    const int jobs[] = {7, 8, 9};
    for (const int& job : jobs)
        context.FillJobData(&job);
    QTest::qWait(50);
    EXPECT_EQ(context.prepares, 0);
    EXPECT_EQ(context.fills, 3);
    context.SetEnableJobContext(true);
    ASSERT_EVENTUALLY(context.evalReturned.load() == 3, 5000);
    context.WaitEndProcessing();
    context.StopJobContext();
    EXPECT_EQ(context.evaluated, (std::vector<int>{7, 8, 9}));
}

TEST(WorkJobContext, WorkerRunsAtLowPriorityAndSignalsGuiThread)
{
    Receiver receiver;
    QueueContext context;
    context.InitJobContext(&receiver, kSlot, /*enable=*/true);
    EXPECT_EQ(context.workThread()->priority(), QThread::LowPriority);
    EXPECT_EQ(context.workThread()->thread(), context.workThread()) << "the worker lives in its own thread";
    const int job = 2;
    context.FillJobData(&job);
    ASSERT_EVENTUALLY(receiver.tags.size() == size_t(1), 5000);
    EXPECT_EQ(receiver.tags[0], 2);
    EXPECT_TRUE(receiver.onGuiThread[0]);
#ifdef __linux__
    // The scheduler, not only Qt's record, puts the worker below the GUI
    // thread, but near it: never more than five nice steps away.
    const int guiNice = getpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)));
    EXPECT_GT(context.workerNice.load(), std::min(18, guiNice));
    EXPECT_LE(context.workerNice.load(), std::min(19, guiNice + 5));
#endif
    context.StopJobContext();
}

TEST(WorkJobContext, SignalReachesASlotByNameWithTheWorkersData)
{
    // The full slot gets the tag and the pointer; one taking the tag only gets the tag.
    for (const char* slot : {kSlot, SLOT(TagOnly(int))}) {
        SCOPED_TRACE(slot);
        Receiver receiver;
        QueueContext context;
        context.InitJobContext(&receiver, slot, /*enable=*/true);
        const int job = 2;
        context.FillJobData(&job);
        ASSERT_EVENTUALLY(receiver.tags.size() == size_t(1), 5000);
        context.StopJobContext();
        EXPECT_EQ(receiver.tags, std::vector<int>{2});
        if (slot == kSlot) {
            EXPECT_EQ(receiver.data, std::vector<const void*>{&context.current});
        }
    }
}

TEST(WorkJobContext, SlotThatCannotTakeTheSignalIsReportedAndNeverCalled)
{
    // A missing slot and one of other argument types: a critical message, no call.
    for (const char* slot : {SLOT(NoSuchSlot(int, const void*)), SLOT(WrongTypes(QString))}) {
        SCOPED_TRACE(slot);
        QStringList criticals;
        Receiver receiver;
        QueueContext context;
        {
            Qorva::TestSupport::MessageCapture log;
            context.InitJobContext(&receiver, slot, /*enable=*/true);
            criticals = log.critical();
        }
        const int job = 2;
        context.FillJobData(&job);
        ASSERT_EVENTUALLY(context.evalReturned.load() == 1, 5000);
        QCoreApplication::processEvents();
        context.StopJobContext();
        EXPECT_TRUE(receiver.tags.empty());
        ASSERT_EQ(criticals.size(), 1);
        EXPECT_TRUE(criticals[0].contains(QLatin1String("cannot connect"))) << criticals[0].toStdString();
    }
}

TEST(WorkJobContext, WaitEndProcessingOnWorkerReturnsAtOnce)
{
    Receiver receiver;
    QueueContext context;
    context.InitJobContext(&receiver, kSlot, /*enable=*/true);
    context.waitOnWorker = true;
    const int job = 5;
    context.FillJobData(&job);
    ASSERT_EVENTUALLY(context.waitReturned.load(), 5000);
    context.StopJobContext();
}

TEST(WorkJobContext, WaitRightAfterFillWaitsForThatJob)
{
    // The worker has been woken but has not taken the data yet: the wait
    // must not find it idle.
    Receiver receiver;
    QueueContext context;
    context.InitJobContext(&receiver, kSlot, /*enable=*/true);
    ASSERT_EVENTUALLY(!context.JobInProcessing(), 5000);
    for (int round = 1; round <= 20; ++round) {
        const int job = 5;
        context.FillJobData(&job);
        context.WaitEndProcessing();
        ASSERT_EQ(context.evalReturned.load(), round);
    }
    context.StopJobContext();
}

TEST(WorkJobContext, DisableWhileJobRunsReturnsAfterEvalJob)
{
    // The held job signals the GUI on its way out: the disabling wait must
    // deliver that signal before the job can return.
    Receiver receiver;
    QueueContext context;
    context.InitJobContext(&receiver, kSlot, /*enable=*/true);
    context.signalOnEnd = true;
    const int job = 1;
    context.FillJobData(&job);
    ASSERT_EVENTUALLY(context.entered.load(), 5000);
    EXPECT_TRUE(context.JobInProcessing());

    context.SetEnableJobContext(true);
    EXPECT_EQ(context.evalReturned, 0) << "enabling an enabled context does not wait";

    context.SetEnableJobContext(false);
    EXPECT_EQ(context.evalReturned, 1);
    EXPECT_EQ(receiver.tags, (std::vector<int>{1}));
    EXPECT_FALSE(context.IsEnabledJobContext());
    context.SetEnableJobContext(false);
    context.StopJobContext();
}

TEST(WorkJobContext, SecondInitKeepsFirstConnectionAndUpdatesEnabledFlag)
{
    Receiver first;
    Receiver second;
    QueueContext context;
    context.InitJobContext(&first, kSlot, /*enable=*/false);
    context.InitJobContext(&second, kSlot, /*enable=*/true);
    EXPECT_TRUE(context.IsEnabledJobContext());
    const int job = 2;
    context.FillJobData(&job);
    ASSERT_EVENTUALLY(first.tags.size() == size_t(1), 5000);
    EXPECT_TRUE(second.tags.empty());
    context.StopJobContext();
}

TEST(WorkJobContext, StopWaitsForRunningJobAndInitRestarts)
{
    Receiver receiver;
    QueueContext context;
    context.InitJobContext(&receiver, kSlot, /*enable=*/true);
    const int held = 1;
    context.FillJobData(&held);
    ASSERT_EVENTUALLY(context.entered.load(), 5000);
    context.StopJobContext();
    EXPECT_EQ(context.evalReturned, 1);
    EXPECT_FALSE(context.workThread()->isRunning());
    EXPECT_FALSE(context.JobInProcessing());

    // A stopped worker is not waited for: enabling and disabling it returns.
    context.SetEnableJobContext(true);
    context.SetEnableJobContext(false);

    context.InitJobContext(&receiver, kSlot, /*enable=*/true);
    EXPECT_TRUE(context.workThread()->isRunning());
    const int job = 2;
    context.FillJobData(&job);
    ASSERT_EVENTUALLY(receiver.tags.size() == size_t(1), 5000);
    context.StopJobContext();
}

TEST(WorkJobContext, StoppedAtOnceWhileItsWorkerSignalsThenDestroyed)
{
    // Every document, filter and file dialog ends this way: a job that is
    // still signalling the GUI thread when the stop comes, and the context
    // destroyed right after the stop returned.
    Receiver receiver;
    int evaluated = 0;
    for (int round = 0; round < 200; ++round) {
        auto context = std::make_unique<QueueContext>();
        context->InitJobContext(&receiver, kSlot, /*enable=*/true);
        context->signalOnEnd = true;
        const int job = 3;
        context->FillJobData(&job);
        // Every other round the stop finds the job begun, about to signal.
        if (round % 2) {
            ASSERT_EVENTUALLY(context->entered.load(), 5000);
        }
        context->StopJobContext();
        EXPECT_FALSE(context->workThread()->isRunning());
        EXPECT_FALSE(context->JobInProcessing());
        evaluated += int(context->evaluated.size());
        EXPECT_EQ(context->evalReturned, int(context->evaluated.size()));
    }
    EXPECT_GE(evaluated, 100);
    EXPECT_EQ(int(receiver.tags.size()), evaluated) << "each job evaluated signalled once, and was answered";
}

TEST(WorkJobContext, ProgressIsResetBeforeEachJobUnlessDisabled)
{
    Receiver receiver;
    QueueContext context;
    context.progress().steps = 5;
    context.progress().stop = true;
    context.InitJobContext(&receiver, kSlot, /*enable=*/true);
    const int job = 3;
    context.FillJobData(&job);
    ASSERT_EVENTUALLY(context.evalReturned.load() == 1, 5000);
    EXPECT_EQ(context.stepsAtStart, 0);
    EXPECT_FALSE(context.progress().stop);

    context.SetEnableJobContext(false);
    context.progress().disabled = true;
    context.progress().steps = 5;
    context.SetEnableJobContext(true);
    context.FillJobData(&job);
    ASSERT_EVENTUALLY(context.evalReturned.load() == 2, 5000);
    EXPECT_EQ(context.stepsAtStart, 5);
    context.StopJobContext();
}

// The file dialog's twin: each unit carries a pointer and an int.
class PairContext : public FileFormat::WorkJobContext
{
public:
    ~PairContext() override { StopJobContext(); }
    void DoFillJobData(const void* data, int value) override
    {
        stored.push_back({*static_cast<const int*>(data), value});
        FillJobData(data, value + 1);
    }
    bool PrepareJobData() override
    {
        if (stored.empty()) return false;
        current = stored.front();
        stored.pop_front();
        return true;
    }
    void EvalJob() override
    {
        evaluated.push_back(current);
        SendSignalToGUI(current.first * 100 + current.second, &current);
    }
    std::deque<std::pair<int, int>> stored;
    std::pair<int, int> current;
    std::vector<std::pair<int, int>> evaluated;
};

TEST(FileFormatWorkJobContext, CarriesTheExtraIntToDoFillJobData)
{
    Receiver receiver;
    PairContext context;
    const int data = 4;
    context.FillJobData(&data, 1);
    context.InitJobContext(&receiver, kSlot, /*enable=*/true);
    context.FillJobData(&data, 2);
    context.FillJobData(&data, 3);
    ASSERT_EVENTUALLY(receiver.tags.size() == size_t(2), 5000);
    EXPECT_EQ(receiver.tags, (std::vector<int>{402, 403}));
    context.StopJobContext();
    EXPECT_EQ(context.evaluated.size(), 2u) << "nothing before InitJobContext, no nested fill";
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

#include "WorkThreadTest.moc"
