// The filter tests need a GUI application object (offscreen) for queued
// signals, timers and the work thread's event processing. It is made when the
// tests start, not when they are only listed, and kept to the end of the
// process: the offscreen platform's screens outlive the application.
#include "pixels/testsupport/GuiTestStart.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(
        new Qorva::TestSupport::ApplicationEnvironment<QGuiApplication>("retouch_filter_tests"));
    return RUN_ALL_TESTS();
}
