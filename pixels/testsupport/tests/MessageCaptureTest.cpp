// The message capture: what it keeps, from which threads, and the handler it
// puts back.
#include "pixels/testsupport/MessageCapture.h"

#include <gtest/gtest.h>

#include <thread>

using Qorva::TestSupport::MessageCapture;

namespace {

// Global because a Qt message handler is a plain function pointer and can carry no state of its
// own.
QStringList g_outside;

void outsideHandler(QtMsgType, const QMessageLogContext&, const QString& text)
{
    g_outside << text;
}

TEST(MessageCapture, KeepsEachLevelInOrderAndRestoresThePreviousHandler)
{
    // A handler of the test's own before and after the capture's scope.
    g_outside.clear();
    const QtMessageHandler before = qInstallMessageHandler(&outsideHandler);
    {
        MessageCapture capture;
        qCritical("first");
        qWarning("warned");
        qDebug("noted");
        qCritical("second");
        EXPECT_EQ(capture.critical(), QStringList({"first", "second"}));
        EXPECT_EQ(capture.warnings(), QStringList({"warned"}));
        EXPECT_EQ(capture.all(), QStringList({"first", "warned", "noted", "second"}));
        EXPECT_EQ(capture.criticalStrings(), std::vector<std::string>({"first", "second"}));
        EXPECT_TRUE(capture.containsCritical("second"));
        // "warned" was captured, but as a warning, and only critical texts are searched.
        EXPECT_FALSE(capture.containsCritical("warned"));
        capture.clear();
        EXPECT_TRUE(capture.all().isEmpty());
    }
    qCritical("after");
    qInstallMessageHandler(before);
    // One entry proves both halves: none would mean outsideHandler was not put back, more that the
    // capture had passed its own messages on.
    EXPECT_EQ(g_outside, QStringList({"after"}));
}

TEST(MessageCapture, NestedCaptureTakesOverUntilItEnds)
{
    MessageCapture outer;
    qCritical("outer 1");
    {
        // Both captures install the same static handler, so what moves is the current-capture
        // pointer: inner saves outer in it and stores it back when destroyed.
        MessageCapture inner;
        qCritical("inner");
        EXPECT_EQ(inner.critical(), QStringList({"inner"}));
    }
    qCritical("outer 2");
    EXPECT_EQ(outer.critical(), QStringList({"outer 1", "outer 2"}));
}

TEST(MessageCapture, CollectsMessagesOfOtherThreads)
{
    // Four threads of 100 messages each: none lost.
    MessageCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 100; ++i)
                qCritical("from a thread");
        });
    // Joining first makes the count final, 4 x 100 = 400, and keeps the capture alive while any
    // thread can still log into it.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(capture.critical().size(), 400);
}

} // namespace
