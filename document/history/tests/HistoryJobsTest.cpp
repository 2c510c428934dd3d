// End to end: jobs computed on a work thread become undo steps through
// transactions that the GUI thread begins, commits or rolls back when the
// worker asks through its blocking signal. Each job takes the current version
// from the history, fills a new 65 x 65 plane on the worker (crossing a tile
// edge), and the GUI thread makes the new version with that plane as a new
// layer. The GUI thread never blocks: it waits with ASSERT_EVENTUALLY.
#include "HistoryTestSupport.h"
#include "pixels/testsupport/EventualAssert.h"

#include "color/planes/PixelPlane.h"
#include "document/model/RasterLayer.h"
#include "document/workthread/WorkJobContext.h"
#include "pixels/store/DataChannel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include <cstdint>
#include <deque>
#include <set>
#include <vector>

using namespace Qorva;
using namespace Qorva::Document;
using namespace Qorva::Document::Testing;
using Qorva::DataStorage::PixelPlane;

namespace {

enum
{
    SignalBegin = -1,
    SignalCommit = -2,
    SignalRollback = -3
};

const SizeT<int> kPlaneSize(65, 65);

// The worker's record of the running job, read by the GUI thread while the
// worker is blocked in its signal.
struct JobRecord
{
    int job = 0;
    DocumentPtr base;            // set by the GUI at the begin
    SharedPtr<PixelPlane> plane; // filled by the worker
};

// The two values of job n: the whole plane, and its last pixel (64, 64).
std::uint8_t fillValue(int job)
{
    return std::uint8_t(job % 200 + 1);
}
std::uint8_t cornerValue(int job)
{
    return std::uint8_t(job % 200 + 2);
}

class ToyJobs : public WorkJobContext
{
public:
    ~ToyJobs() override { StopJobContext(); }

    void DoFillJobData(const void* data) override { queued.push_back(*static_cast<const int*>(data)); }
    bool PrepareJobData() override
    {
        if (queued.empty()) return false;
        record = JobRecord();
        record.job = queued.front();
        queued.pop_front();
        return true;
    }
    void EvalJob() override
    {
        SendSignalToGUI(SignalBegin, &record);
        if (!record.base) return;
        SharedPtr<PixelPlane> plane(
            SmartPtr<PixelPlane>(new PixelPlane(DataStorage::ChannelSet(1, DataStorage::ChannelGray),
                                                DataStorage::ChannelTypeUInt8, kPlaneSize)));
        DataStorage::DataChannel* gray = plane.data()->channelReadWrite(DataStorage::ChannelGray);
        const std::uint8_t value = fillValue(record.job);
        const std::uint8_t corner = cornerValue(record.job);
        gray->fillRect(RectT<int>(0, 0, 65, 65), &value);
        gray->fillRect(RectT<int>(64, 64, 65, 65), &corner);
        record.plane = plane;
        // A cancel from the GUI side arrives through the progress object's stop flag.
        SendSignalToGUI(progress().stop ? SignalRollback : SignalCommit, &record);
    }

    std::deque<int> queued; // under the worker's mutex
    JobRecord record;       // the worker's; the GUI reads it inside the signal
};

// The GUI side: the history and the transactions.
class JobHost : public QObject
{
    Q_OBJECT

public:
    explicit JobHost(ToyJobs& jobs_) : jobs(jobs_) { initTree(history); }

    UndoRedoTree history;
    ToyJobs& jobs;
    std::set<int> cancel; // jobs the "user" cancels while they run
    std::vector<int> committed;
    std::vector<int> rolledBack;
    bool inTransaction = false;
    bool misordered = false;

public slots:
    void SignalFromWorkThread(int tag, const void* data)
    {
        JobRecord& record = *static_cast<JobRecord*>(const_cast<void*>(data));
        switch (tag) {
        case SignalBegin:
            misordered |= inTransaction;
            inTransaction = true;
            history.BeginTransaction(UndoRedo::DataHolder(history.ActualDocument(),
                                                          QStringLiteral("Job %1").arg(record.job), QString(),
                                                          UndoRedo::HolderStep));
            record.base = history.ActualDocument();
            if (cancel.count(record.job)) jobs.progress().stop = true;
            break;
        case SignalCommit: {
            misordered |= !inTransaction;
            inTransaction = false;
            DocumentPtr next = record.base;
            RasterLayer* layer = new RasterLayer;
            layer->SetPlane(record.plane);
            layer->SetName(QString::number(record.job));
            shared_ptr<Layer> holder(layer);
            next.data()->internalAddLayer(holder, 0, 0, InsertBefore);
            history.Commit(next);
            committed.push_back(record.job);
            break;
        }
        case SignalRollback: {
            misordered |= !inTransaction;
            inTransaction = false;
            DocumentPtr doc;
            history.Rollback(doc);
            rolledBack.push_back(record.job);
            break;
        }
        default:
            misordered = true;
        }
    }
};

// The jobs of a version, top layer first, with their pixels checked.
std::vector<int> layerJobs(const DocumentPtr& doc, bool& pixelsOk)
{
    std::vector<int> jobs;
    for (const shared_ptr<Layer>& child : doc->root()->children()) {
        const int job = child->name().toInt();
        jobs.push_back(job);
        const DataStorage::DataChannel* gray = child->RasterPlane().channelReadOnly(DataStorage::ChannelGray);
        pixelsOk = pixelsOk && gray && gray->getElementT<std::uint8_t>(PointT<int>(0, 0)) == fillValue(job) &&
                   gray->getElementT<std::uint8_t>(PointT<int>(63, 64)) == fillValue(job) &&
                   gray->getElementT<std::uint8_t>(PointT<int>(64, 63)) == fillValue(job) &&
                   gray->getElementT<std::uint8_t>(PointT<int>(64, 64)) == cornerValue(job);
    }
    return jobs;
}

TEST(HistoryJobs, BurstsWithDisableAndCancelsGiveOrderedStepsThatUndoAndRedoWalk)
{
    // 55 jobs in bursts of 11; every 11th is cancelled; the context is
    // disabled while the fourth burst is filled.
    ToyJobs jobs;
    JobHost host(jobs);
    for (int job = 11; job <= 55; job += 11)
        host.cancel.insert(job);
    jobs.InitJobContext(&host, SLOT(SignalFromWorkThread(int, const void*)), /*enable=*/false);
    jobs.SetEnableJobContext(true);

    std::vector<int> filled(56);
    for (int job = 1; job <= 55; ++job)
        filled[job] = job;
    for (int burst = 0; burst < 5; ++burst) {
        if (burst == 3) jobs.SetEnableJobContext(false);
        for (int job = burst * 11 + 1; job <= burst * 11 + 11; ++job)
            jobs.FillJobData(&filled[job]);
        if (burst == 3) {
            QTest::qWait(20);
            jobs.SetEnableJobContext(true);
        }
        QTest::qWait(1);
    }
    ASSERT_EVENTUALLY(host.committed.size() + host.rolledBack.size() == size_t(55), 60000);
    jobs.WaitEndProcessing();
    jobs.StopJobContext();

    EXPECT_FALSE(host.misordered);
    EXPECT_FALSE(host.history.InTransaction());
    EXPECT_EQ(host.rolledBack, (std::vector<int>{11, 22, 33, 44, 55}));
    std::vector<int> expected;
    for (int job = 1; job <= 55; ++job)
        if (job % 11) expected.push_back(job);
    ASSERT_EQ(host.committed, expected);

    const UndoRedo* root = host.history.activeState().root.get();
    ASSERT_EQ(root->count(), 51) << "Open and one entry per committed job";
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(root->entries[i + 1].name, QStringLiteral("Job %1").arg(expected[i]));

    // Undo back to "Open": each step removes the newest layer; pixels unchanged.
    std::vector<int> top(expected.rbegin(), expected.rend());
    for (int k = 50; k >= 0; --k) {
        bool pixelsOk = true;
        const std::vector<int> layers = layerJobs(host.history.ActualDocument(), pixelsOk);
        EXPECT_EQ(layers, std::vector<int>(top.end() - k, top.end())) << "version " << k;
        EXPECT_TRUE(pixelsOk) << "version " << k;
        unsigned groupId = 0;
        int position = 0;
        if (k == 0) {
            EXPECT_FALSE(host.history.GetUndoPosition(groupId, position));
            break;
        }
        ASSERT_TRUE(host.history.GetUndoPosition(groupId, position));
        ASSERT_TRUE(host.history.SetPosition(groupId, position, true));
    }
    // Redo to the newest version.
    for (int k = 1; k <= 50; ++k) {
        unsigned groupId = 0;
        int position = 0;
        ASSERT_TRUE(host.history.GetRedoPosition(groupId, position));
        ASSERT_TRUE(host.history.SetPosition(groupId, position, true));
        bool pixelsOk = true;
        EXPECT_EQ(layerJobs(host.history.ActualDocument(), pixelsOk).size(), size_t(k));
        EXPECT_TRUE(pixelsOk) << "version " << k;
    }
    bool pixelsOk = true;
    EXPECT_EQ(layerJobs(host.history.ActualDocument(), pixelsOk), top);
    EXPECT_TRUE(pixelsOk);
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

#include "HistoryJobsTest.moc"
