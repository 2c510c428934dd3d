// The blend panel on a workspace: what it offers for groups and other
// layers, the combiner, channels and blend-if ranges each edit writes with the
// changes it announces, and when confirming leaves an undo step.
#include "document/widgets/CombinerUI.h"
#include "document/widgets/tests/PanelTestSupport.h"

#include "gui/values/Param.h"
#include "gui/values/RangeGradientSlider.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMetaMethod>

#include <gtest/gtest.h>

#include <ostream>

#include <memory>
#include <string>
#include <vector>

namespace PanelTest {
namespace {

using Range = LayerCombinerFilter::sParam;
// Layer ids: kRaster lies inside kGroup, while kBare is its sibling at the top level.
constexpr unsigned kGroup = 3, kRaster = 4, kBare = 5;

// Searches by item data, the mode number, so translated names do not matter; findData gives -1 for
// a missing mode.
bool offers(const QComboBox& box, int mode)
{
    return box.findData(mode) >= 0;
}

// A group (no combiner) holding a raster layer with a Normal combiner, and a
// raster layer without a combiner, in an RGB document.
class CombinerPanelTest : public ::testing::Test
{
protected:
    // app() comes first because widgets need a QApplication; it also calls
    // RegisterDocumentPanels() before any test asks PropertyPanels for a panel.
    void SetUp() override
    {
        app();
        open(ws, newDocument(SizeT<int>(70, 66), ColorSpaceRGB,
                             {newGroup(kGroup, {newRaster(kRaster, SizeT<int>(70, 66))}),
                              newRaster(kBare, SizeT<int>(70, 66), /*withCombiner=*/false)}));
    }

    // Looked up again on each call, so a check made after an edit, a commit or an undo reads the
    // workspace's current document. The returned pointer owns nothing.
    const Layer* layer(unsigned id) const { return ws.CurrentDocument()->GetLayer(id).get(); }
    void make(unsigned id)
    {
        // The new panel is built before reset() deletes the old one, and every control fetched
        // from the old panel dies with it. The cast is unchecked: the assertion below catches only
        // null.
        panel.reset(static_cast<CombinerUI*>(PropertyPanels::MakeCombiner(layer(id))));
        ASSERT_TRUE(panel);
    }
    // Finds a child at any depth by its object name, so these names are tied to the ones the panel
    // gives its controls. ASSERT_TRUE cannot be used in a function that returns a value, hence
    // EXPECT_TRUE.
    template <class T> T* control(const char* name) const
    {
        T* c = panel->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(c) << name;
        return c;
    }
    void chooseMode(int mode)
    {
        auto* box = control<QComboBox>("cbBlendMode");
        // Selecting by index makes the box emit its change signal just as a user's choice would,
        // but only if the index differs: choosing the mode already shown sends nothing.
        box->setCurrentIndex(box->findData(mode));
    }
    // The slider announces its value after it has rested; the signal is the same.
    void opacity(int value)
    {
        // The value is a percentage: 40 reaches the combiner as 0.4f. Emitting by hand spares the
        // test the wait for the rest period.
        auto* p = control<GUI::Param>("slOpacity");
        p->setValue(value);
        emit p->defferedValueChanged(value);
    }
    // Points are fractions of 255 in the order blackLow, blackHigh, whiteLow, whiteHigh. The
    // signal carries no value, so the points must be in the slider before it is emitted.
    void blendIf(const char* slider, std::vector<float> points)
    {
        auto* s = control<GUI::RangeGradientSlider>(slider);
        s->setPointList(points);
        emit s->defferedValueChanged();
    }
    QString text(const char* label) const { return control<QLabel>(label)->text(); }

    // Declared before the panel so that it is destroyed after it: a panel dropped in mid-edit
    // still has to end its transaction on this workspace.
    WorkSpace ws;
    std::unique_ptr<CombinerUI> panel;
};

TEST_F(CombinerPanelTest, PassThroughOnlyForGroups)
{
    make(kGroup);
    auto* box = control<QComboBox>("cbBlendMode");
    EXPECT_EQ(box->currentData().toInt(), LayerCombiner::PassThrough);
    EXPECT_TRUE(offers(*box, LayerCombiner::PassThrough));
    EXPECT_TRUE(offers(*box, LayerCombiner::Dissolve));
    make(kBare);
    // Must be fetched again, as make() has deleted the first panel together with its box.
    box = control<QComboBox>("cbBlendMode");
    EXPECT_EQ(box->currentData().toInt(), LayerCombiner::Normal);
    EXPECT_FALSE(offers(*box, LayerCombiner::PassThrough));
    EXPECT_EQ(control<GUI::Param>("slOpacity")->value(), 100);
    EXPECT_EQ(text("vThisLayerMin"), "0");
    EXPECT_EQ(text("vThisLayerMax"), "255");
}

TEST_F(CombinerPanelTest, FirstOpacityEditGivesANormalCombinerAndCommits)
{
    make(kBare);
    Recorder rec(ws);
    const int before = steps(ws).count();
    panel->start(&ws);
    EXPECT_EQ(ws.BusyMode(), BusyLayerStyle);
    opacity(40);
    ASSERT_TRUE(layer(kBare)->combiner());
    EXPECT_EQ(layer(kBare)->combiner()->Mode(), LayerCombiner::Normal);
    EXPECT_FLOAT_EQ(layer(kBare)->combiner()->Opacity(), 0.4f);
    panel->accept(true);
    // The edits' property change goes out with the commit; the tree rebuild
    // they ask for is applied at once and not announced.
    ASSERT_FALSE(rec.changes.empty());
    // Each recorded value is a set of bits, so the test asks for this one bit and lets others be
    // set.
    EXPECT_TRUE(rec.changes.back() & WSC_ActiveLayerProperty);
    ASSERT_EQ(steps(ws).count(), before + 1);
    EXPECT_EQ(steps(ws).entries.back().name, "Blend Property");
}

// What counts is the state at confirmation compared with the state at the start: 100 to 30 and
// back to 100 is no change, although the combiner did hold 0.3 in between.
TEST_F(CombinerPanelTest, OpacityThereAndBackLeavesNoStep)
{
    make(kRaster);
    const int before = steps(ws).count();
    panel->start(&ws);
    opacity(30);
    EXPECT_FLOAT_EQ(layer(kRaster)->combiner()->Opacity(), 0.3f);
    opacity(100);
    panel->accept(true);
    EXPECT_EQ(steps(ws).count(), before);
    EXPECT_FLOAT_EQ(layer(kRaster)->combiner()->Opacity(), 1.0f);
}

// Mode switches to and from the modes that change the compositing tree and
// between ordinary modes: each is stored, announced and undone as one step.
struct ModeCase
{
    // The mode set before the panel opens, and the one expected again after the undo.
    int from;
    int to;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside ModeCase; without
// it a failing case would be printed as raw bytes.
void PrintTo(const ModeCase& c, std::ostream* os)
{
    *os << c.from << " to " << c.to;
}

class ModeSwitchTest : public CombinerPanelTest, public ::testing::WithParamInterface<ModeCase>
{
};

TEST_P(ModeSwitchTest, StoredAnnouncedAndUndone)
{
    const ModeCase c = GetParam();
    // newRaster() already gives a Normal combiner. Any other start mode is committed as a step of
    // its own before the panel opens, so the single Undo() below takes back the panel's edit and
    // not this setup.
    if (c.from != LayerCombiner::Normal) {
        ws.BeginTransaction(QStringLiteral("setup"), QString(), BusyCommand);
        ws.rwLayerCombiner(kRaster)->SetMode(LayerCombiner::eMode(c.from));
        ws.Commit();
    }
    make(kRaster);
    panel->start(&ws);
    // Created after start(), so only announcements from the edit onwards are recorded.
    Recorder rec(ws);
    chooseMode(c.to);
    EXPECT_EQ(layer(kRaster)->combiner()->Mode(), c.to);
    panel->accept(true);
    ASSERT_FALSE(rec.changes.empty());
    EXPECT_TRUE(rec.changes.back() & WSC_ActiveLayerProperty);
    ws.Undo();
    EXPECT_EQ(layer(kRaster)->combiner()->Mode(), c.from);
}

// The two modes of a pair must differ, since otherwise chooseMode() would trigger no signal.
INSTANTIATE_TEST_SUITE_P(Modes, ModeSwitchTest,
                         ::testing::Values(ModeCase{LayerCombiner::Normal, LayerCombiner::Multiply},
                                           ModeCase{LayerCombiner::Normal, LayerCombiner::Dissolve},
                                           ModeCase{LayerCombiner::Dissolve, LayerCombiner::Screen},
                                           ModeCase{LayerCombiner::Screen, LayerCombiner::Overlay}));

TEST_F(CombinerPanelTest, ChannelEditsWithAndWithoutCombiner)
{
    make(kRaster);
    panel->start(&ws);
    Recorder rec(ws);
    auto* green = control<QCheckBox>("checkBoxCh2");
    EXPECT_EQ(green->text(), "G");
    // setChecked() emits toggled and stateChanged but not clicked, so the panel's slot has to hang
    // on one of the first two for this to work.
    green->setChecked(false);
    EXPECT_FALSE(layer(kRaster)->blendChannels().flags[ChannelGreen]);
    panel->accept(true);
    ASSERT_FALSE(rec.changes.empty());
    EXPECT_TRUE(rec.changes.back() & WSC_ActiveLayerProperty);

    make(kBare);
    panel->start(&ws);
    // The recorder serves both halves; without clearing, the first half's announcement could
    // satisfy the checks at the end.
    rec.changes.clear();
    // As with opacity, the first channel edit on a layer without a combiner creates a Normal one.
    control<QCheckBox>("checkBoxCh1")->setChecked(false);
    ASSERT_TRUE(layer(kBare)->combiner());
    EXPECT_EQ(layer(kBare)->combiner()->Mode(), LayerCombiner::Normal);
    panel->accept(true);
    ASSERT_FALSE(rec.changes.empty());
    EXPECT_TRUE(rec.changes.back() & WSC_ActiveLayerProperty);
}

TEST_F(CombinerPanelTest, BlendIfKeepsOrderAndLabelsShowPairs)
{
    make(kRaster);
    panel->start(&ws);
    // blackHigh dragged above whiteLow, whiteLow above whiteHigh.
    blendIf("slThisLayer", {10 / 255.0f, 220 / 255.0f, 250 / 255.0f, 200 / 255.0f});
    // Read again after the second blendIf() below, which relies on later edits in the same
    // transaction writing into this same filter object.
    const LayerCombinerFilter* f = layer(kRaster)->combinerFilter().get();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->thisLayer.blackLow, 10);
    // 220 and 250 both come down to whiteHigh, 200. The two white values are then equal, so their
    // label shows a single number, while the black pair differs and shows both.
    EXPECT_EQ(f->thisLayer.blackHigh, 200);
    EXPECT_EQ(f->thisLayer.whiteLow, 200);
    EXPECT_EQ(f->thisLayer.whiteHigh, 200);
    EXPECT_EQ(text("vThisLayerMin"), "10 / 200");
    EXPECT_EQ(text("vThisLayerMax"), "200");
    blendIf("slUnderLayer", {0, 0, 128 / 255.0f, 1});
    EXPECT_EQ(f->underlyingLayer.whiteLow, 128);
    EXPECT_EQ(text("vUnderLayerMax"), "128 / 255");
    // Taken after both slider edits: they add no step until accept(), which then joins them into
    // one.
    const int before = steps(ws).count();
    panel->accept(true);
    EXPECT_EQ(steps(ws).count(), before + 1);
}

TEST_F(CombinerPanelTest, BlendIfBackToDefaultsRemovesTheFilter)
{
    // Edited and set back on a layer without ranges: nothing changed.
    make(kRaster);
    // Used for both halves. The first adds nothing; the second adds one step for setting the
    // ranges and one for removing them, hence before + 2.
    const int before = steps(ws).count();
    panel->start(&ws);
    blendIf("slThisLayer", {0.2f, 0.3f, 1, 1});
    blendIf("slThisLayer", {0, 0, 1, 1});
    panel->accept(true);
    EXPECT_EQ(steps(ws).count(), before);
    EXPECT_FALSE(layer(kRaster)->combinerFilter());

    // A layer with ranges set back to the defaults loses them in one step.
    make(kRaster);
    panel->start(&ws);
    blendIf("slThisLayer", {0.2f, 0.3f, 1, 1});
    panel->accept(true);
    ASSERT_TRUE(layer(kRaster)->combinerFilter());
    make(kRaster);
    panel->start(&ws);
    blendIf("slThisLayer", {0, 0, 1, 1});
    panel->accept(true);
    EXPECT_EQ(steps(ws).count(), before + 2);
    EXPECT_FALSE(layer(kRaster)->combinerFilter());
}

// Reopening the panel on a layer that already has ranges must not count as an edit, so an opacity
// moved to 50 and back to 100 leaves nothing to commit.
TEST_F(CombinerPanelTest, UntouchedActiveBlendIfIsNoChange)
{
    make(kRaster);
    panel->start(&ws);
    blendIf("slUnderLayer", {0.1f, 0.1f, 1, 1});
    panel->accept(true);
    const int before = steps(ws).count();
    make(kRaster);
    panel->start(&ws);
    opacity(50);
    opacity(100);
    panel->accept(true);
    EXPECT_EQ(steps(ws).count(), before);
}

TEST_F(CombinerPanelTest, EditsOutsideTheTransactionAndDroppedPanelChangeNothing)
{
    make(kRaster);
    opacity(10); // before start
    EXPECT_FLOAT_EQ(layer(kRaster)->combiner()->Opacity(), 1.0f);
    const int before = steps(ws).count();
    panel->start(&ws);
    opacity(10);
    // Deleting the panel without accept() ends the transaction and discards its edits, so the
    // opacity is 1.0 again.
    panel.reset();
    EXPECT_FALSE(ws.InTransaction());
    EXPECT_EQ(steps(ws).count(), before);
    EXPECT_FLOAT_EQ(layer(kRaster)->combiner()->Opacity(), 1.0f);
}

// The channel boxes of each colour space, in channel order.
struct SpaceCase
{
    ColorSpace space;
    // The length matters too: boxes beyond it, up to the fourth, are expected to be hidden.
    std::vector<const char*> letters;
};

void PrintTo(const SpaceCase& c, std::ostream* os)
{
    *os << "colour space " << int(c.space);
}

class ChannelBoxesTest : public CombinerPanelTest, public ::testing::WithParamInterface<SpaceCase>
{
};

TEST_P(ChannelBoxesTest, OneBoxPerColourChannel)
{
    const SpaceCase c = GetParam();
    // Replaces the document opened by SetUp(), so only kBare exists here. newRaster() makes RGBA
    // pixels whatever the space, so the boxes have to follow the document's colour space and not
    // the layer's plane.
    open(ws, newDocument(SizeT<int>(8, 8), c.space, {newRaster(kBare, SizeT<int>(8, 8), false)}));
    make(kBare);
    panel->start(&ws);
    const char* names[] = {"checkBoxCh1", "checkBoxCh2", "checkBoxCh3", "checkBoxCh4"};
    for (int i = 0; i < 4; ++i) {
        auto* box = control<QCheckBox>(names[i]);
        if (i < int(c.letters.size())) {
            // isHidden() and not isVisible(): the panel is never shown, so isVisible() would be
            // false for every box.
            EXPECT_FALSE(box->isHidden()) << i;
            EXPECT_EQ(box->text(), c.letters[i]);
        } else {
            EXPECT_TRUE(box->isHidden()) << i;
        }
    }
    panel->accept(false);
}

// One, four and three letters, so three, none and one of the four boxes stay hidden.
INSTANTIATE_TEST_SUITE_P(Spaces, ChannelBoxesTest,
                         ::testing::Values(SpaceCase{ColorSpaceGray, {"Gray"}},
                                           SpaceCase{ColorSpaceCMYK, {"C", "M", "Y", "K"}},
                                           SpaceCase{ColorSpaceLab, {"L", "A", "B"}}));

} // namespace
} // namespace PanelTest

namespace PanelTest {
namespace {

// Compares the whole list, so adding, renaming or reordering a slot fails here.
TEST(PanelMetaObjects, CombinerSlotsInDeclaredOrder)
{
    const QMetaObject& mo = CombinerUI::staticMetaObject;
    std::vector<std::string> names;
    // methodOffset() skips what the base classes declare. moc lists signals before slots, so a new
    // signal would also show up, at the front.
    for (int i = mo.methodOffset(); i < mo.methodCount(); ++i)
        names.push_back(mo.method(i).methodSignature().toStdString());
    EXPECT_EQ(names, (std::vector<std::string>{"start(Qorva::Document::WorkSpace*)", "accept(bool)",
                                               "OnBlendModeChanged(int)", "OnOpacityChanged(int)",
                                               "OnChannelsChanged()", "OnCombinerFilterChanged()"}));
}

} // namespace
} // namespace PanelTest
