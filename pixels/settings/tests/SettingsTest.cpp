/*
 * Runs the store over a real INI file in a temporary directory, checking defaults, groups and
 * removal through the calls it forwards. Each test gets a fresh fixture, so keys written by one
 * are not seen by another.
 */
#include "pixels/settings/Settings.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <type_traits>

namespace {

static_assert(!std::is_copy_constructible<Qorva::Settings>::value, "passed only by reference");
static_assert(!std::is_copy_assignable<Qorva::Settings>::value, "passed only by reference");

class SettingsTest : public ::testing::Test
{
protected:
    // The backing object needs this directory's path and the store needs the backing object's
    // address, so the members are built in this order and destroyed in reverse.
    QTemporaryDir dir;
    QSettings backing{dir.filePath("test.ini"), QSettings::IniFormat};
    Qorva::Settings store{&backing};
};

TEST_F(SettingsTest, AbsentKeyGivesExactlyTheDefault)
{
    EXPECT_EQ(store.value("never/written", QVariant(42)), QVariant(42));
    EXPECT_FALSE(store.value("never/written").isValid());
}

TEST_F(SettingsTest, EmptyRemoveInsideGroupClearsOnlyThatGroup)
{
    store.setValue("Filter/a", 1);
    store.setValue("Filter/Sub/b", 2);
    store.setValue("Tools/c", 3);
    store.beginGroup("Filter");
    // The empty key stands for the open group, nested Sub included; Tools lies outside it and
    // stays.
    store.remove("");
    store.endGroup();
    EXPECT_FALSE(store.contains("Filter/a"));
    EXPECT_FALSE(store.contains("Filter/Sub/b"));
    EXPECT_EQ(store.value("Tools/c").toInt(), 3);
}

TEST_F(SettingsTest, NestedGroupsReportFullPath)
{
    store.beginGroup("Filter");
    store.beginGroup("Inner");
    EXPECT_EQ(store.group(), "Filter/Inner");
    store.setValue("k", "v");
    store.endGroup();
    EXPECT_EQ(store.group(), "Filter");
    store.endGroup();
    // With both groups closed the key is spelled out in full: k written under Filter and Inner is
    // Filter/Inner/k.
    EXPECT_EQ(store.value("Filter/Inner/k").toString(), "v");
}

TEST_F(SettingsTest, TwoStoresOverOneObjectSeeEachOthersWrites)
{
    Qorva::Settings other(&backing);
    store.setValue("x", 5);
    EXPECT_EQ(other.value("x").toInt(), 5);
    Qorva::ISettings& asInterface = other;
    asInterface.remove("x");
    EXPECT_FALSE(store.contains("x"));
}

} // namespace
