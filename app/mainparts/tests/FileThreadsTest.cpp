// The load and save threads with a scripted format: one manager call per run
// and nothing else; a failure and a cancel both answer false and only the stop
// flag tells them apart; a failed or cancelled save leaves the target as it
// was; a closing owner stops the load, then the save, and waits for both.
#include "app/mainparts/FileThreads.h"
#include "app/mainparts/FileLoadThread.h"
#include "app/mainparts/FileSaveThread.h"
#include "app/mainparts/progressObject.h"
#include "app/mainparts/tests/ScriptedFormat.h"

#include "formats/manager/FileFormatManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMetaMethod>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using MainPartsTest::ScriptedFormat;
using Qorva::Document::FileFormat::FileFormatManager;

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Tells when a thread has emitted finished(), which it does on its own
// thread once run() has returned. A spy would record the signal from there
// into a list the test reads meanwhile; here a direct connection sets one
// atomic flag instead, and its release and acquire are the hand-over of the
// thread's fields that the race detector can see (Qt's own waits are futexes
// it cannot).
class FinishWatch
{
public:
    explicit FinishWatch(QThread& thread)
        : m_connection(QObject::connect(&thread, &QThread::finished,
                                        [this] { m_finished.store(true, std::memory_order_release); }))
    {
    }
    ~FinishWatch() { QObject::disconnect(m_connection); }
    FinishWatch(const FinishWatch&) = delete;
    FinishWatch& operator=(const FinishWatch&) = delete;

    bool finished() const { return m_finished.load(std::memory_order_acquire); }
    // Processes the GUI thread's events meanwhile, as the window's loop would.
    bool wait(int milliseconds = 10000) const
    {
        QElapsedTimer clock;
        clock.start();
        while (!finished() && clock.elapsed() < milliseconds) {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
        return finished();
    }

private:
    std::atomic<bool> m_finished{false};
    QMetaObject::Connection m_connection;
};

// Runs the thread and waits for its finished(), as the window does.
bool runToFinish(QThread& thread)
{
    FinishWatch finished(thread);
    thread.start(QThread::InheritPriority);
    return finished.wait();
}

bool waitUntil(const std::atomic<bool>& flag)
{
    QElapsedTimer clock;
    clock.start();
    while (!flag && clock.elapsed() < 10000)
        QThread::msleep(1);
    return flag;
}

// A folder with one scripted file and a silent manager over one scripted format.
class FileThreads : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        source = dir.filePath("photo.scr");
        ASSERT_TRUE(writeFile(source, ScriptedFormat::Signature + "data"));
        format = new ScriptedFormat;
        manager.reset(
            new FileFormatManager(std::vector<Qorva::Document::FileFormat::FileFormatBase*>{format}));
        manager->SetSilentMode(true);
    }

    QTemporaryDir dir;
    QString source;
    ScriptedFormat* format = nullptr;
    std::unique_ptr<FileFormatManager> manager;
    progressObject progress;
};

TEST_F(FileThreads, LoadFillsTheSnapshotsAndTouchesNothingElse)
{
    // A flag of the progress object that only a reset would clear.
    progress.secondFlag = true;
    FileLoadThread thread;
    thread.path = source;
    thread.manager = manager.get();
    thread.progress = &progress;

    ASSERT_TRUE(runToFinish(thread));
    EXPECT_TRUE(thread.result) << qPrintable(manager->LastError());
    EXPECT_TRUE(loadSucceeded(thread));
    ASSERT_EQ(thread.snapshots.snapshots.size(), 1);
    EXPECT_TRUE(thread.snapshots.snapshots[0].document);
    EXPECT_EQ(thread.path, source);
    EXPECT_EQ(thread.manager, manager.get());
    EXPECT_EQ(thread.progress, &progress);
    EXPECT_TRUE(progress.secondFlag) << "run resets nothing";
    EXPECT_FALSE(progress.stop);
}

TEST_F(FileThreads, SaveWritesTheFileAndTheManagerKeepsItsPath)
{
    const QString target = dir.filePath("restored.scr");
    FileSaveThread thread;
    thread.manager = manager.get();
    thread.options = format->optionsFor(target);
    thread.progress = &progress;

    ASSERT_TRUE(runToFinish(thread));
    EXPECT_TRUE(thread.result) << qPrintable(manager->LastError());
    EXPECT_TRUE(saveSucceeded(thread));
    EXPECT_EQ(readFile(target), ScriptedFormat::Signature + format->payload);
    EXPECT_EQ(manager->LastSavedFile(), target);
    EXPECT_TRUE(thread.options) << "the thread keeps its reference until the window drops it";
}

TEST_F(FileThreads, FailureAndCancelBothAnswerFalseAndOnlyTheStopFlagTellsThemApart)
{
    struct Case
    {
        const char* name;
        bool save;
        bool cancel;
    };
    const Case cases[] = {
        {"load fails", false, false},
        {"load cancelled", false, true},
        {"save fails", true, false},
        {"save cancelled", true, true},
    };
    const QByteArray oldTarget = "the picture saved last week";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = dir.filePath("target.scr");
        ASSERT_TRUE(writeFile(target, oldTarget));
        progress.reset();
        format->started = false;
        format->failWith = c.cancel ? QString() : QStringLiteral("Damaged file!");
        format->runUntilStopped = c.cancel;

        FileLoadThread load;
        FileSaveThread save;
        QThread& thread = c.save ? static_cast<QThread&>(save) : load;
        load.path = source;
        load.manager = save.manager = manager.get();
        load.progress = save.progress = &progress;
        save.options = format->optionsFor(target);
        load.result = save.result = true;

        FinishWatch finished(thread);
        thread.start();
        if (c.cancel) {
            ASSERT_TRUE(waitUntil(format->started));
            // What the progress bar's Cancel button calls, on this thread.
            QMetaObject::invokeMethod(&progress, "setCanceled");
        }
        ASSERT_TRUE(finished.wait());

        const bool result = c.save ? save.result : load.result;
        EXPECT_FALSE(result);
        EXPECT_EQ(bool(progress.stop), c.cancel);
        EXPECT_EQ(c.save ? saveCanceled(save) : loadCanceled(load), c.cancel);
        EXPECT_FALSE(c.save ? saveSucceeded(save) : loadSucceeded(load));
        EXPECT_EQ(manager->LastError(),
                  c.cancel ? QStringLiteral("Canceled by user") : QStringLiteral("Damaged file!"));
        EXPECT_TRUE(load.snapshots.snapshots.isEmpty());
        EXPECT_EQ(readFile(target), oldTarget) << "the target stays byte-identical";
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"photo.scr", "target.scr"}));
    }
}

// Owns both threads as the main window does and, when destroyed, follows its
// closing protocol.
class ThreadOwner : public QObject
{
public:
    // closed sees the threads after the protocol, before they are deleted.
    explicit ThreadOwner(std::function<void(ThreadOwner&)> closed_)
        : load(new FileLoadThread(this)), save(new FileSaveThread(this)), closed(std::move(closed_)),
          loadFinished(*load), saveFinished(*save)
    {
    }
    ~ThreadOwner() override
    {
        stopFileThreads(load, save);
        // The waits returned after each thread's finished(): these looks
        // only show the detector the hand-over the waits made.
        EXPECT_TRUE(loadFinished.finished());
        EXPECT_TRUE(saveFinished.finished());
        closed(*this);
    }

    FileLoadThread* load;
    FileSaveThread* save;
    std::function<void(ThreadOwner&)> closed;
    FinishWatch loadFinished;
    FinishWatch saveFinished;
};

TEST(FileThreadsShutdown, DestroyedOwnerStopsTheLoadThenTheSaveAndWaitsForBoth)
{
    // The window never runs both at once; two managers and two progress
    // objects let this test do so, to see the order of the stops.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = dir.filePath("photo.scr");
    ASSERT_TRUE(writeFile(source, ScriptedFormat::Signature));
    auto* loadFormat = new ScriptedFormat;
    auto* saveFormat = new ScriptedFormat;
    FileFormatManager loadManager(std::vector<Qorva::Document::FileFormat::FileFormatBase*>{loadFormat});
    FileFormatManager saveManager(std::vector<Qorva::Document::FileFormat::FileFormatBase*>{saveFormat});
    loadManager.SetSilentMode(true);
    saveManager.SetSilentMode(true);
    loadFormat->runUntilStopped = saveFormat->runUntilStopped = true;
    Qorva::DataStorage::ProgressData loadProgress, saveProgress;

    bool running = true;
    bool anyResult = true;
    auto* owner = new ThreadOwner([&](ThreadOwner& o) {
        running = o.load->isRunning() || o.save->isRunning();
        anyResult = o.load->result || o.save->result;
    });
    std::mutex lock;
    std::vector<std::string> events;
    loadFormat->whenStopped = [&] {
        std::lock_guard<std::mutex> guard(lock);
        events.push_back(owner->save->isRunning() ? "load stopped, save running"
                                                  : "load stopped, save not running");
    };
    saveFormat->whenStopped = [&] {
        std::lock_guard<std::mutex> guard(lock);
        events.push_back(owner->load->isFinished() ? "save stopped, load finished"
                                                   : "save stopped, load not finished");
    };
    owner->load->path = source;
    owner->load->manager = &loadManager;
    owner->load->progress = &loadProgress;
    owner->save->manager = &saveManager;
    owner->save->options = saveFormat->optionsFor(dir.filePath("out.scr"));
    owner->save->progress = &saveProgress;
    owner->load->start();
    owner->save->start();
    ASSERT_TRUE(waitUntil(loadFormat->started));
    ASSERT_TRUE(waitUntil(saveFormat->started));

    delete owner;
    EXPECT_FALSE(running);
    EXPECT_FALSE(anyResult);
    EXPECT_EQ(events,
              (std::vector<std::string>{"load stopped, save running", "save stopped, load finished"}));
    EXPECT_FALSE(QFile::exists(dir.filePath("out.scr")));
}

TEST(ProgressObject, CastsByClassNameAndOffersOnlySetCanceled)
{
    progressObject object;
    Qorva::DataStorage::ProgressData* part = &object;
    EXPECT_EQ(object.qt_metacast("progressObject"), static_cast<void*>(&object));
    EXPECT_EQ(object.qt_metacast("Qorva::DataStorage::ProgressData"), static_cast<void*>(part));
    EXPECT_EQ(object.qt_metacast("QObject"), static_cast<void*>(static_cast<QObject*>(&object)));
    EXPECT_EQ(object.qt_metacast("QThread"), nullptr);
    EXPECT_NE(static_cast<void*>(part), static_cast<void*>(static_cast<QObject*>(&object)))
        << "the progress part is the second base";

    const QMetaObject* meta = object.metaObject();
    EXPECT_STREQ(meta->className(), "progressObject");
    ASSERT_EQ(meta->methodCount() - meta->methodOffset(), 1);
    const QMetaMethod slot = meta->method(meta->methodOffset());
    EXPECT_EQ(slot.methodSignature(), "setCanceled()");
    EXPECT_EQ(slot.methodType(), QMetaMethod::Slot);

    EXPECT_FALSE(object.stop);
    object.setCanceled();
    EXPECT_TRUE(object.stop);
}

} // namespace
