// Waiting for something that goes on changing by itself for a while (a
// rendered frame, the layouts of a window) to come to rest, with a failure
// where it does not, instead of a test that goes on with a state still in
// motion and fails later, far from the cause.
#pragma once

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QtCore/qtestsupport_core.h>

#include <functional>
#include <string>

namespace Qorva {
namespace TestSupport {

// Asks settled() until it holds, handling events for pauseMs between two
// asks; settled() may take a sample and compare it with the one before. True
// once it holds; false after timeoutMs, with a failure of the test that names
// what did not settle, after how long and how many looks.
inline bool Settle(const std::string& what, const std::function<bool()>& settled, int pauseMs = 20,
                   int timeoutMs = 20000)
{
    QElapsedTimer clock;
    clock.start();
    for (int looks = 1;; ++looks) {
        if (settled()) return true;
        if (clock.elapsed() >= timeoutMs) {
            ADD_FAILURE() << what << " did not settle in " << clock.elapsed() << " ms (" << looks
                          << " looks, " << pauseMs << " ms apart)";
            return false;
        }
        QTest::qWait(pauseMs);
    }
}

} // namespace TestSupport
} // namespace Qorva
