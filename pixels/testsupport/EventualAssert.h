// An assertion that waits: the test handles events until its condition holds
// and fails where it never does within the time given.
#pragma once

#include <gtest/gtest.h>

#include <QtCore/qtestsupport_core.h>

// Waits with events handled until the condition holds, and stops the test
// with a failure when it never does. QtTest's QTRY macros report to a log
// that a GoogleTest program never reads and then return as if all was well,
// so a test that timed out in them passed.
#define ASSERT_EVENTUALLY(condition, timeoutMs)                                                              \
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(condition); }, timeoutMs)) << #condition
