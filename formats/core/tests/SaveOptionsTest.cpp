// The save options: the used-option setters, the lost features recomputed
// from them, and the fate of the options panel.
#include "formats/core/FileSaveOptionsBase.h"
#include "formats/core/tests/TestFormat.h"

#include <QObject>

#include <gtest/gtest.h>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace {

using Options = FileSaveOptionsBase;

// Checks FileSaveOptionsBase in two parts: its bit arithmetic, and its hold on the options panel.
// The used options are set first, and OptionsToLostFeatures then derives the losses from them and
// from the features given to the constructor. The panel tests watch both orders of destruction,
// options before panel and panel before options.
TEST(SaveOptionsTest, LostFeaturesFollowTheUsedOptions)
{
    struct Case
    {
        const char* name;
        // The features on offer. Their bits are not the loss bits: leaving feature 0x40 unused
        // gives loss 0x10, as the rows with 0x6e and 0x2e show.
        int features;
        uint32_t used;
        int lostBefore;
        // A loss bit is set when its feature is on offer but unused, and cleared otherwise. In the
        // second case 0x1fe loses 0x1a, keeps 0x1a0, which belongs to no pair, and has 0x44 set
        // for profile and layers: 0x1e4.
        int lostAfter;
    };
    const Case cases[] = {
        // Transparency kept; profile and layers lost; snapshots, colour space
        // and bit depth keep whatever they were.
        {"features 0x26, used 0x2", 0x26, 0x2, 0x0, 0x44},
        {"same, stale pair bits cleared", 0x26, 0x2, 0x1fe, 0x1e4},
        {"everything kept", 0x6e, 0x6e, 0x5e, 0x0},
        {"nothing kept", 0x6e, 0x0, 0x0, 0x5e},
        {"no private data, no loss 0x10 whatever the options", 0x2e, 0x0, 0x10, 0x4e},
        {"used bit 0x10 takes part in no pair", 0x10, 0x10, 0x20, 0x20},
        {"snapshots feature alone loses nothing by itself", 0x10, 0x0, 0x0, 0x0},
    };
    test::ScriptedFormat format;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Options options(&format, BaseCapsFlags(c.features), LostFeaturesFlags(c.lostBefore));
        options.SetUsedOptions(c.used);
        // Setting the used options does not stand in for this call; it must come after them for
        // the losses to match.
        options.OptionsToLostFeatures();
        EXPECT_EQ(int(options.LostFeatures()), c.lostAfter);
        EXPECT_EQ(options.UsedOptions(), c.used) << "recomputing never changes the used options";
    }
}

TEST(SaveOptionsTest, SettersChangeOnlyTheirBit)
{
    test::ScriptedFormat format;
    Options options(&format, BaseCapsFlags(), LostFeaturesFlags());
    EXPECT_EQ(options.Format(), &format);
    EXPECT_EQ(options.UsedOptions(), 0u);
    EXPECT_EQ(options.TargetDevice(), nullptr);
    EXPECT_TRUE(options.TargetPath().isEmpty());

    const std::pair<void (Options::*)(bool), uint32_t> setters[] = {
        {&Options::SetUsedAlpha, 0x2},   {&Options::SetUsedProfile, 0x4},
        {&Options::SetUsedExif, 0x8},    {&Options::SetUsedSnapshots, 0x10},
        {&Options::SetUsedLayers, 0x20}, {&Options::SetUsedQorvaSpecific, 0x40},
    };
    for (const auto& s : setters) {
        // 0x7e is the six bits of the table together, so clearing one shows whether a neighbour
        // goes with it: without the profile bit, 0x7a is left. Starting from 0 below shows the
        // same for setting.
        options.SetUsedOptions(0x7e);
        (options.*s.first)(false);
        EXPECT_EQ(options.UsedOptions(), 0x7eu & ~s.second);
        options.SetUsedOptions(0);
        (options.*s.first)(true);
        EXPECT_EQ(options.UsedOptions(), s.second);
    }
}

TEST(SaveOptionsTest, PanelWithoutParentGoesWithTheOptions)
{
    test::ScriptedFormat format;
    // A QPointer turns null when its object is destroyed, so the test can see the deletion without
    // touching the object.
    QPointer<QObject> orphan = new QObject;
    QObject dialog;
    QPointer<QObject> adopted = new QObject(&dialog);
    {
        SmartPtr<Options> a(new Options(&format, BaseCapsFlags(), LostFeaturesFlags()));
        SmartPtr<Options> b(new Options(&format, BaseCapsFlags(), LostFeaturesFlags()));
        a->SetPanel(orphan);
        // Having a parent decides the panel's fate: the options delete an orphan, but a panel with
        // a parent is left to that parent, or it would be deleted twice.
        b->SetPanel(adopted);
    }
    EXPECT_TRUE(orphan.isNull());
    EXPECT_FALSE(adopted.isNull()) << "the dialog owns a panel it adopted";
}

TEST(SaveOptionsTest, PanelDestroyedFirstIsForgotten)
{
    test::ScriptedFormat format;
    SmartPtr<Options> options(new Options(&format, BaseCapsFlags(), LostFeaturesFlags()));
    {
        QObject dialog;
        // The panel is destroyed with the dialog at the end of this block, while the options live
        // on.
        options->SetPanel(new QObject(&dialog));
        EXPECT_NE(options->Panel(), nullptr);
    }
    // The options must notice the deletion by themselves, since nobody resets the panel.
    EXPECT_EQ(options->Panel(), nullptr);
    options = SmartPtr<Options>(); // must not touch the deleted panel
    // Native options have no panel at all.
    SmartPtr<Options> native(new Options(&format, BaseCapsFlags(), LostFeaturesFlags()));
    EXPECT_EQ(native->Panel(), nullptr);
}

} // namespace
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
