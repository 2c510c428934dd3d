/*
 * Checks that instance() follows the construction and destruction of application objects, also
 * when two lifetimes overlap. The first test needs a process in which no other such object is
 * alive.
 */
#include "pixels/settings/ApplicationServices.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

class FakeApplication : public Qorva::ApplicationServices
{
public:
    QSettings& applicationSettings() override { return settings; }
    QMetaObject::Connection onLanguageChanged(QObject*, std::function<void()>) override { return {}; }
    void announceStyleChange() override {}

    QTemporaryDir dir;
    // Declared after dir, whose path it takes, and so destroyed before it: QSettings can still
    // write its file while the directory exists.
    QSettings settings{dir.filePath("app.ini"), QSettings::IniFormat};
};

TEST(ApplicationServicesTest, TheApplicationIsReachableExactlyWhileItLives)
{
    EXPECT_EQ(Qorva::ApplicationServices::instance(), nullptr);
    {
        FakeApplication app;
        ASSERT_EQ(Qorva::ApplicationServices::instance(), &app);
        Qorva::ApplicationServices::instance()->applicationSettings().setValue("key", 7);
        EXPECT_EQ(app.settings.value("key").toInt(), 7);
    }
    EXPECT_EQ(Qorva::ApplicationServices::instance(), nullptr);
}

TEST(ApplicationServicesTest, AnEarlierObjectGoingDoesNotUnregisterTheLaterOne)
{
    auto first = std::make_unique<FakeApplication>();
    FakeApplication second;
    // The later constructor has replaced the pointer, so this destructor's compare-exchange finds
    // another address than its own and changes nothing.
    first.reset();
    EXPECT_EQ(Qorva::ApplicationServices::instance(), &second);
}

} // namespace
