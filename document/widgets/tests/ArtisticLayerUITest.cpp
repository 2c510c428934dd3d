// The artistic layer's background panel on a workspace: what a new layer's
// panel shows, which edits reach the layer, and when confirming leaves an undo
// step and when it rolls back.
#include "document/widgets/ArtisticLayerUI.h"
#include "document/widgets/tests/PanelTestSupport.h"

#include "gui/values/QorvaParam.h"
#include "gui/values/colorButton.h"

#include <QGroupBox>
#include <QMetaMethod>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace PanelTest {
namespace {

using Holder = ArtisticLayer::sDataHolder;

// Opens the panel's protected slot to a connection from outside its form.
struct SlotAccess : ArtisticLayerUI
{
    using ArtisticLayerUI::parameterChanged;
};

constexpr unsigned kLayer = 7;

// A 70 x 66 document holding one artistic layer with a default holder.
class ArtisticPanelTest : public ::testing::Test
{
protected:
    // The application object comes first, since no widget can be created without it. The panel is
    // built from the layer found in the opened document, the way a host would get it.
    void SetUp() override
    {
        app();
        auto* layer = new ArtisticLayer;
        layer->SetId(kLayer);
        layer->SetBlendChannels(ChannelSet::standardChannels(ColorSpaceRGB, true));
        layer->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
        auto* holder = new Holder;
        holder->visualPlane = PixelPlane(ChannelSet::standardChannels(ColorSpaceRGB, true), ChannelTypeUInt8,
                                         SizeT<int>(70, 66), SmartPtr<CMM::cProfile>());
        layer->SetDataHolder(ArtisticLayer::HolderPtr(SmartPtr<Holder>(holder)));
        open(ws, newDocument(SizeT<int>(70, 66), ColorSpaceRGB, {layer}));
        panel.reset(static_cast<ArtisticLayerUI*>(artistic()->MakePropertyUI(nullptr)));
        ASSERT_TRUE(panel);
    }

    // Looks the layer up anew on each call, because an edit or a rollback can put another version
    // of the document in place. A pointer kept from before could show stale values.
    const ArtisticLayer* artistic() const
    {
        return static_cast<const ArtisticLayer*>(ws.CurrentDocument()->GetLayer(kLayer).get());
    }
    const Holder& holder() const { return *artistic()->dataHolder(); }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. A wrong name
    // is reported together with the name, and null is returned.
    template <class T> T* control(const char* name) const
    {
        T* c = panel->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(c) << name;
        return c;
    }
    // The sliders take input only while the background is on.
    void background(bool on) { control<QGroupBox>("grpBackground")->setChecked(on); }
    // As a user typing the value and leaving the spin box.
    void type(const char* name, int value)
    {
        QorvaParam* p = control<QorvaParam>(name);
        p->spinBox()->setValue(value);
        p->ParamBoxEndEditing();
    }

    // Declared before the panel and so destroyed after it: a test that stops halfway still has a
    // living workspace when the panel's destructor rolls back.
    WorkSpace ws;
    std::unique_ptr<ArtisticLayerUI> panel;
};

// The transition slider does not show the stored value directly: the default of 0.5 appears as 75,
// and position 50 stands for 0.
TEST_F(ArtisticPanelTest, NewLayerShowsDefaults)
{
    EXPECT_FALSE(control<QGroupBox>("grpBackground")->isChecked());
    EXPECT_EQ(control<QGroupBox>("grpBackground")->title(), "Background");
    EXPECT_EQ(control<QorvaParam>("colorOpacity")->intValue(), 100);
    EXPECT_EQ(control<QorvaParam>("colorTrans")->intValue(), 75);
    EXPECT_EQ(control<colorButton>("btnColor1")->GetButtonColor(), QColor(Qt::white));
    EXPECT_EQ(control<colorButton>("btnColor2")->GetButtonColor(), QColor(Qt::lightGray));
}

TEST_F(ArtisticPanelTest, RealChangeCommitsOneNamedStep)
{
    const int before = steps(ws).count();
    panel->start(&ws);
    EXPECT_TRUE(ws.InTransaction());
    EXPECT_EQ(ws.BusyMode(), BusyLayerStyle);
    background(true);
    type("colorOpacity", 40);
    // Checked before accept to show that the edit reaches the layer at once; the same check after
    // accept shows that the commit keeps it.
    EXPECT_FLOAT_EQ(holder().colorOpacity, 0.4f);
    panel->accept(true);
    EXPECT_FALSE(ws.InTransaction());
    ASSERT_EQ(steps(ws).count(), before + 1);
    EXPECT_EQ(steps(ws).entries.back().name, "Artistic Layer Property");
    EXPECT_FLOAT_EQ(holder().colorOpacity, 0.4f);
}

// Each case edits and then confirms; none of them may leave a step.
TEST_F(ArtisticPanelTest, ConfirmedEditsThatReturnRollBack)
{
    const int before = steps(ws).count();
    // Kept only for comparing addresses: after the rollback the very same document object must be
    // current again.
    const auto* start = ws.CurrentDocument().get();
    panel->start(&ws);
    background(true);
    type("colorOpacity", 30);
    // 100 is the default opacity, so this undoes the edit to 30 by hand.
    type("colorOpacity", 100);
    auto* c1 = control<colorButton>("btnColor1");
    c1->SetButtonColor(QColor(10, 200, 30));
    // Proves that the first colour did reach the layer; without it the test would also pass if
    // colour edits were ignored.
    EXPECT_FALSE(holder().backColor1.IsEqual(DataStorage::ColorExchange(QColor(Qt::white)), true));
    c1->SetButtonColor(QColor(Qt::white));
    background(false);
    panel->accept(true);
    EXPECT_EQ(steps(ws).count(), before);
    EXPECT_EQ(ws.CurrentDocument().get(), start);
}

TEST_F(ArtisticPanelTest, UntouchedConfirmAndCancelRollBack)
{
    const int before = steps(ws).count();
    panel->start(&ws);
    panel->accept(true);
    EXPECT_EQ(steps(ws).count(), before);

    // A fresh panel for the second half, since the first has already been answered.
    panel.reset(static_cast<ArtisticLayerUI*>(artistic()->MakePropertyUI(nullptr)));
    panel->start(&ws);
    background(true);
    type("colorTrans", 10);
    control<colorButton>("btnColor2")->SetButtonColor(QColor(Qt::red));
    // Confirms that there is something to undo before the cancel is tested.
    EXPECT_TRUE(holder().backType.testFlag(Holder::eBackColor));
    panel->accept(false);
    EXPECT_EQ(steps(ws).count(), before);
    EXPECT_FALSE(holder().backType.testFlag(Holder::eBackColor));
    EXPECT_FLOAT_EQ(holder().colorTrans, 0.5f);
    EXPECT_TRUE(holder().backColor2.IsEqual(DataStorage::ColorExchange(QColor(Qt::lightGray)), true));
}

TEST_F(ArtisticPanelTest, BackgroundSwitchTouchesOnlyItsBit)
{
    // Texture and colour on: unchecking must leave the texture bit alone.
    ws.BeginTransaction(QStringLiteral("setup"), QString(), BusyCommand);
    // Written straight into the holder, because the panel offers no control here for the texture
    // bit.
    ws.rwArtisticLayerDataHolder(kLayer, 0)->backType =
        Holder::eBackType(Holder::eBackTexture | Holder::eBackColor);
    ws.Commit();
    // The panel from SetUp took its starting values before this change, so a new one is needed to
    // show the background as switched on.
    panel.reset(static_cast<ArtisticLayerUI*>(artistic()->MakePropertyUI(nullptr)));
    EXPECT_TRUE(control<QGroupBox>("grpBackground")->isChecked());
    panel->start(&ws);
    control<QGroupBox>("grpBackground")->setChecked(false);
    EXPECT_EQ(holder().backType, Holder::eBackType(Holder::eBackTexture));
    control<QGroupBox>("grpBackground")->setChecked(true);
    EXPECT_EQ(holder().backType, Holder::eBackType(Holder::eBackTexture | Holder::eBackColor));
    panel->accept(true);
}

// Checks both slider mappings at their low ends. Opacity starts at position 1, which stands for
// 0.01, so typing 0 cannot make the background fully transparent.
TEST_F(ArtisticPanelTest, SliderEndsMapToOpacityFloorAndZeroTransition)
{
    panel->start(&ws);
    background(true);
    type("colorOpacity", 0); // clamped to the first position
    EXPECT_FLOAT_EQ(holder().colorOpacity, 0.01f);
    type("colorTrans", 50);
    EXPECT_FLOAT_EQ(holder().colorTrans, 0.0f);
    panel->accept(false);
}

// With both colours black, any mix of them is black too, so one sample is enough whatever the
// transition does.
TEST_F(ArtisticPanelTest, ColourEditRendersTheBackground)
{
    panel->start(&ws);
    background(true);
    control<colorButton>("btnColor1")->SetButtonColor(QColor(Qt::black));
    control<colorButton>("btnColor2")->SetButtonColor(QColor(Qt::black));
    const DataChannel* red = holder().visualPlane.channelReadOnly(ChannelRed);
    // Starts at 255, so that a read which stores nothing fails the test.
    std::uint8_t v = 255;
    DataChannel::TileReadOnly tile(red, 0);
    // A monotone tile stands for a single value and is asked for it; otherwise the first pixel is
    // read.
    if (tile.isMonotone())
        tile.getMonotoneValue(&v);
    else
        v = tile.data()[0];
    EXPECT_EQ(v, 0);
    panel->accept(false);
}

// Covers two sources that must not write: the panel's own controls before start, and a control
// outside its form after start.
TEST_F(ArtisticPanelTest, ForeignSignalsAndEditsBeforeStartAreIgnored)
{
    QorvaParam foreign;
    foreign.setRange(1, 100, 0.01, 1.0);
    // The slot is protected, so its address is taken through SlotAccess. It is still a member of
    // ArtisticLayerUI and can be connected to the plain panel.
    QObject::connect(&foreign, qOverload<int>(&QorvaParam::valueChanged), panel.get(),
                     &SlotAccess::parameterChanged);
    background(true); // before start: nowhere to write
    type("colorOpacity", 20);
    panel->start(&ws);
    foreign.spinBox()->setValue(5);
    foreign.ParamBoxEndEditing();
    // The panel's own opacity control was set to 20 before start, so a holder still at 1.0 shows
    // that neither that edit nor the foreign signal was written.
    EXPECT_FLOAT_EQ(holder().colorOpacity, 1.0f);
    const int before = steps(ws).count();
    panel->accept(true);
    EXPECT_EQ(steps(ws).count(), before);
}

TEST_F(ArtisticPanelTest, PanelDroppedWithoutAnswerRollsBack)
{
    const int before = steps(ws).count();
    panel->start(&ws);
    background(true);
    type("colorOpacity", 40);
    // Deletes the panel between start and accept, which leaves the rollback to its destructor.
    panel.reset();
    EXPECT_FALSE(ws.InTransaction());
    EXPECT_EQ(steps(ws).count(), before);
    EXPECT_FLOAT_EQ(holder().colorOpacity, 1.0f);
}

} // namespace
} // namespace PanelTest

namespace PanelTest {
namespace {

// Hosts connect to the panels by signature, in the documented order.
TEST(PanelMetaObjects, SlotsInDeclaredOrder)
{
    // Starts at methodOffset, so that methods inherited from QWidget are left out and only the
    // class's own are listed in meta-object order.
    const auto slotsOf = [](const QMetaObject& mo) {
        std::vector<std::string> out;
        for (int i = mo.methodOffset(); i < mo.methodCount(); ++i)
            out.push_back(mo.method(i).methodSignature().toStdString());
        return out;
    };
    // The workspace type must appear with its full namespace, because connections made by
    // signature compare text and the header declares the slot that way.
    EXPECT_EQ(slotsOf(ArtisticLayerUI::staticMetaObject),
              (std::vector<std::string>{"parameterChanged()", "start(Qorva::Document::WorkSpace*)",
                                        "accept(bool)"}));
    EXPECT_STREQ(ArtisticLayerUI::staticMetaObject.className(), "Qorva::Document::ArtisticLayerUI");
}

} // namespace
} // namespace PanelTest
