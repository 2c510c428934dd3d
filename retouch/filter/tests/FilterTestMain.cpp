// The filter tests need a GUI application object (offscreen) for queued
// signals, timers and the work thread's event processing.
#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Kept to the end of the process: the offscreen platform's screens are
    // not released by the application's destructor.
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
    return RUN_ALL_TESTS();
}
