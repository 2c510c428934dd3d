// What the whole-program tests share: the wait for a condition with events
// handled, and a private home for the program's settings, logs and caches.
#pragma once

#include <QDir>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace WholeProgram {

constexpr int kWait = 60000;

// Points HOME and the XDG folders into `home`, so that the program reads and
// writes nothing of the user running the tests.
inline void usePrivateHome(const QString& home)
{
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        const QString folder = home + QLatin1Char('/') + QLatin1String(variable);
        QDir().mkpath(folder);
        qputenv(variable, (std::string(variable) == "HOME" ? home : folder).toLocal8Bit());
    }
}

} // namespace WholeProgram

// Waits for the condition with events handled; QTRY reports where it waited.
#define WAIT_FOR(condition)                                                                                  \
    do {                                                                                                     \
        QTRY_VERIFY_WITH_TIMEOUT(condition, WholeProgram::kWait);                                            \
        ASSERT_TRUE(condition) << #condition;                                                                \
    } while (0)
