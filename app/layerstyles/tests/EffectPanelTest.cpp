// The Color Stroke and Perspective Shadow panels driven offscreen through a
// small host: their controls as built, and one opening as one undo step or
// nothing.
#include "app/layerstyles/SimplePanels.h"
#include "app/layerstyles/StrokeShadowPanels.h"

#include "color/planes/PixelPlane.h"
#include "document/model/DocumentData.h"
#include "document/model/RasterLayer.h"
#include "gui/values/ColorWidget.h"
#include "gui/values/Param.h"
#include "pixels/testsupport/GuiTestStart.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTranslator>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The offscreen platform leaves its screen behind when the application is
// destroyed, and the font configuration keeps a cache block the leak checker
// cannot see freed; neither is ours to release.
extern "C" const char* __lsan_default_suppressions()
{
    // The leak checker calls this hook by its unmangled name, hence extern "C". Each line is one
    // rule, and a leak is ignored when its stack matches the text after "leak:".
    return "leak:libqoffscreen.so\nleak:libfontconfig.so\n";
}
#endif

// The application's resource bundle, which holds its compiled catalogues.
int qInitResources_Larkfen();

using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::Document;

namespace {

// The id documentWith gives the layer and the one the tests use to find it again in each version
// of the document.
const unsigned kLayer = 2;

// A document of one raster layer carrying the effect.
shared_ptr<DocumentData> documentWith(LayerEffect* effect)
{
    const SizeT<int> size(40, 30);
    const ChannelSet channels = ChannelSet::standardChannels(ColorSpaceRGB, true);
    // Handed to a PlanePtr below, so there is no delete here.
    PixelPlane* plane = new PixelPlane(channels, ChannelTypeUInt8, size);
    RasterLayer* layer = new RasterLayer;
    layer->SetId(kLayer);
    layer->SetPlane(RasterLayer::PlanePtr(plane));
    layer->SetBlendChannels(channels);
    layer->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
    // Ownership of the effect passes to the layer here. The caller has to supply a heap object and
    // must not delete it, but may go on using its pointer while a document version holding it is
    // alive.
    layer->AddEffect(shared_ptr<LayerEffect>(effect), 0);
    shared_ptr<DocumentData> d(new DocumentData);
    DocumentData* doc = d.data();
    doc->SetSize(size);
    doc->SetChannelType(ChannelTypeUInt8);
    doc->SetChannelSet(channels);
    doc->rwRoot().data()->AddChild(shared_ptr<Layer>(layer), 0, InsertBefore);
    return d;
}

// The host: a workspace on the document and the panel opened on its effect.
struct Host
{
    explicit Host(LayerEffect* effect)
    {
        // The order matters: the workspace needs its document before CurrentDocument can be kept,
        // and the panel needs the layer of that document. The panel is not started here, so a test
        // can also try edits made before start.
        snapshots_t list;
        list.snapshots.append(SnapshotInfo(documentWith(effect), QString()));
        ws.SetDocuments(list, QStringLiteral("doc"), true);
        // Keeps the version from before any edit alive. Tests compare its address with the current
        // document's to tell an unchanged or rolled back document from a committed one.
        opened = ws.CurrentDocument();
        EffectPanelData data;
        // A plain pointer into the document that opened holds, so it stays good as long as the
        // host does.
        data.layer = opened->GetLayer(kLayer).get();
        data.index = 0;
        // The effect is still alive although its ownership was given away, because the document
        // kept in opened holds it.
        panel.reset(MakePropertyUI(*effect, data));
    }
    template <class E> const E& effect() const
    {
        // Looked up anew at each call, since an edit can put another version of the layer in the
        // workspace. E has to be the effect's class or a base of it: a failed qobject_cast gives
        // null, which is dereferenced here.
        return *qobject_cast<const E*>(ws.CurrentDocument()->GetLayer(kLayer)->effects()[0].get());
    }
    // The slot is found by its name and argument type at run time, so the type has to be spelled
    // with its namespaces. A mismatch does not stop the build, and as the result is dropped here,
    // it would show only as a Qt warning and in the checks that follow.
    void start() { QMetaObject::invokeMethod(panel.get(), "start", Q_ARG(Qorva::Document::WorkSpace*, &ws)); }
    void accept(bool ok) { QMetaObject::invokeMethod(panel.get(), "accept", Q_ARG(bool, ok)); }
    template <class T> T* child(const char* name) const
    {
        // Searches the whole widget tree and gives null when either the name or the type does not
        // fit.
        return panel->findChild<T*>(QString::fromLatin1(name));
    }

    // Members are destroyed in reverse order, so the panel goes first, while the workspace and the
    // document it was opened on still exist.
    WorkSpace ws;
    shared_ptr<DocumentData> opened;
    std::unique_ptr<QWidget> panel;
};

TEST(EffectPanels, ColorStrokeControls)
{
    // The parameters are set before the host is made, because the panel reads them once in its
    // constructor.
    auto* stroke = new ColorStroke;
    stroke->params.size = 12;
    stroke->params.position = 2;
    // 0.375 is exact in binary, so the percentage is exactly 37.5 and the rounding of a tie is
    // really put to the test.
    stroke->rwResultCombiner().data()->SetOpacityCoeff(0.375f);
    Host host(stroke);
    ASSERT_TRUE(dynamic_cast<ColorStrokeUI*>(host.panel.get()));
    EXPECT_EQ(host.panel->objectName(), QStringLiteral("ColorStrokeUIClass"));
    EXPECT_EQ(host.child<QGroupBox>("groupBox_ColorStroke")->title(), QStringLiteral("Color Stroke"));
    struct Case
    {
        const char* name;
        int min, max, value;
    };
    // Opacity 0.375 shows 38: rounded half away from zero.
    for (const Case& c : {Case{"slOpacity", 0, 100, 38}, Case{"slSize", 1, 200, 12},
                          Case{"slSmooth", 0, 50, 0}, Case{"slBorder", 1, 99, 10}}) {
        // Size shows the 12 set above, while smooth 0 and border 10 are the start values of a new
        // stroke.
        GUI::Param* p = host.child<GUI::Param>(c.name);
        ASSERT_TRUE(p) << c.name;
        EXPECT_EQ(p->minimum(), c.min) << c.name;
        EXPECT_EQ(p->maximum(), c.max) << c.name;
        EXPECT_EQ(p->value(), c.value) << c.name;
    }
    // Deferred mode is on although the panel follows valueChanged; the shadow panel below is
    // expected to have it off.
    EXPECT_TRUE(host.child<GUI::Param>("slOpacity")->usedDefferedValueChanged());
    QComboBox* position = host.child<QComboBox>("cbPosition");
    ASSERT_EQ(position->count(), 3);
    EXPECT_EQ(position->itemText(0), QStringLiteral("Inner"));
    // Position 2 was set above, so the third row, Outer, has to be selected.
    EXPECT_EQ(position->currentIndex(), 2);
    // itemData reads the user role by default, the same role OnPositionChanged reads.
    EXPECT_EQ(position->itemData(1).toInt(), 1);
    GUI::ColorWidget* swatch = host.child<GUI::ColorWidget>("satinColor");
    ASSERT_TRUE(swatch);
    EXPECT_EQ(swatch->minimumSize(), QSize(40, 20));
    EXPECT_EQ(swatch->toolTip(), QStringLiteral("HINT_ComponentCurrentColor"));
}

TEST(EffectPanels, PerspectiveShadowControls)
{
    // Nothing is changed on the effect, so the values below are the start values of a new one, and
    // a change of those defaults shows up here.
    Host host(new PerspectiveShadow);
    ASSERT_TRUE(dynamic_cast<PerspectiveShadowUI*>(host.panel.get()));
    struct Case
    {
        const char* name;
        int min, max, value;
    };
    for (const Case& c :
         {Case{"slOpacity", 0, 100, 100}, Case{"slDamp", 0, 100, 50}, Case{"slAngle", 0, 360, 135},
          Case{"slAltitude", 0, 90, 45}, Case{"slSpread", 0, 100, 0}, Case{"slSmooth", 0, 100, 10}}) {
        GUI::Param* p = host.child<GUI::Param>(c.name);
        ASSERT_TRUE(p) << c.name;
        EXPECT_EQ(p->minimum(), c.min) << c.name;
        EXPECT_EQ(p->maximum(), c.max) << c.name;
        EXPECT_EQ(p->value(), c.value) << c.name;
    }
    // This panel does not switch deferred mode on.
    EXPECT_FALSE(host.child<GUI::Param>("slOpacity")->usedDefferedValueChanged());
    EXPECT_TRUE(host.child<GUI::ColorWidget>("shadowColor"));
}

// The panels of the shadows, glows and overlay: their numbers with ranges and
// start values, and one edit of the last number committed into the effect.
TEST(EffectPanels, ShadowGlowAndOverlayPanels)
{
    struct Number
    {
        const char* name;
        int min, max, value;
    };
    struct Case
    {
        const char* form;
        std::function<LayerEffect*()> make;
        std::vector<Number> numbers;
        // Reads the parameter behind the last entry of numbers back from the effect, so that entry
        // and this function have to name the same one.
        std::function<int(const LayerEffect&)> lastValue;
    };
    // Serves both shadows: the cast to DropShadow gives null for an InnerShadow, which then takes
    // the second return.
    auto shadowSize = [](const LayerEffect& e) {
        if (auto* d = qobject_cast<const DropShadow*>(&e)) return d->params.size;
        return qobject_cast<const InnerShadow*>(&e)->params.size;
    };
    auto glowSize = [](const LayerEffect& e) {
        if (auto* g = qobject_cast<const OuterGlow*>(&e)) return g->params.size;
        return qobject_cast<const InnerGlow*>(&e)->params.size;
    };
    // In each row slSize comes last, because the loop edits the last number and the lambdas read
    // size.
    const Case cases[] = {
        {"DropShadowUIClass",
         [] { return new DropShadow; },
         {{"slDistance", 0, 300, 10},
          {"slAngle", 0, 360, 45},
          {"slSpread", 0, 100, 0},
          {"slSize", 0, 300, 0}},
         shadowSize},
        {"InnerShadowUIClass",
         [] { return new InnerShadow; },
         {{"slDistance", 0, 300, 10}, {"slAngle", 0, 360, 45}, {"slChoke", 0, 100, 0}, {"slSize", 0, 300, 0}},
         shadowSize},
        {"OuterGlowUIClass",
         [] { return new OuterGlow; },
         {{"slRange", 0, 100, 0}, {"slSpread", 0, 100, 50}, {"slSize", 0, 300, 10}},
         glowSize},
        {"InnerGlowUIClass",
         [] { return new InnerGlow; },
         {{"slRange", 0, 100, 0}, {"slChoke", 0, 100, 50}, {"slSize", 0, 300, 10}},
         glowSize},
    };
    for (const Case& c : cases) {
        // A new host for each case, so no edit carries over to the next panel.
        Host host(c.make());
        ASSERT_TRUE(host.panel) << c.form;
        EXPECT_EQ(host.panel->objectName(), QString::fromLatin1(c.form));
        EXPECT_EQ(host.child<GUI::Param>("slOpacity")->value(), 100) << c.form;
        for (const Number& n : c.numbers) {
            GUI::Param* p = host.child<GUI::Param>(n.name);
            ASSERT_TRUE(p) << c.form << " " << n.name;
            EXPECT_EQ(p->minimum(), n.min) << c.form << " " << n.name;
            EXPECT_EQ(p->maximum(), n.max) << c.form << " " << n.name;
            EXPECT_EQ(p->value(), n.value) << c.form << " " << n.name;
        }
        host.start();
        // 23 lies within 0 to 300 and differs from the start sizes 0 and 10, so finding it in the
        // effect proves that the edit arrived.
        host.child<GUI::Param>(c.numbers.back().name)->setValue(23);
        host.accept(true);
        // Read from the current document after accept, since the effect made by the case belongs
        // to the version from before the edit.
        EXPECT_EQ(c.lastValue(*host.ws.CurrentDocument()->GetLayer(kLayer)->effects()[0]), 23) << c.form;
    }
    // Satin's invert follows the check state; partly checked counts as unchecked.
    auto* satin = new Satin;
    // Starts inverted, so the partly checked state below has something to switch off.
    satin->params.invert = true;
    Host sheen(satin);
    EXPECT_EQ(sheen.panel->objectName(), QStringLiteral("SatinUIClass"));
    // Satin's angle ends at 180, where the shadows' angles go to 360.
    EXPECT_EQ(sheen.child<GUI::Param>("slAngle")->maximum(), 180);
    QCheckBox* invert = sheen.child<QCheckBox>("checkBoxInvert");
    ASSERT_TRUE(invert);
    EXPECT_TRUE(invert->isChecked());
    sheen.start();
    invert->setTristate(true);
    // Emits a state that is neither checked nor unchecked; a handler that tested for nonzero would
    // take it as inverted.
    invert->setCheckState(Qt::PartiallyChecked);
    EXPECT_FALSE(sheen.effect<Satin>().params.invert);
    invert->setCheckState(Qt::Checked);
    EXPECT_TRUE(sheen.effect<Satin>().params.invert);
    sheen.accept(true);
    // Invert went from true to false and back to true, so accepting finds no net change and the
    // document is the opened one again.
    EXPECT_EQ(sheen.ws.CurrentDocument().get(), sheen.opened.get());

    // The relief panel serves the three kinds: its opacities are the
    // effect's own, the position box is kept hidden.
    for (LayerEffect* relief : {static_cast<LayerEffect*>(new Bevel), static_cast<LayerEffect*>(new Scarf)}) {
        // The loop goes on using relief after the host has taken it; the host's opened document
        // keeps it alive for the whole round.
        Host host(relief);
        ASSERT_TRUE(dynamic_cast<EmbossUI*>(host.panel.get()));
        EXPECT_EQ(host.child<GUI::Param>("slDepth")->maximum(), 150);
        EXPECT_EQ(host.child<GUI::Param>("slSize")->value(), 20);
        EXPECT_TRUE(host.child<QComboBox>("cbPosition")->isHidden());
        // Though hidden, the box still has to show the effect's own position.
        EXPECT_EQ(host.child<QComboBox>("cbPosition")->currentIndex(),
                  qobject_cast<const BaseEmboss*>(relief)->params.position);
        host.start();
        // 40 has to land in the effect's shadowOpacity, while the combiner's opacity checked below
        // stays at 1.
        host.child<GUI::Param>("slShadowOpacity")->setValue(40);
        host.accept(true);
        // Asking for the base class works for both kinds, since qobject_cast accepts a derived
        // object.
        const auto& now = host.effect<BaseEmboss>();
        EXPECT_EQ(now.params.shadowOpacity, 40);
        EXPECT_FLOAT_EQ(now.ResultCombiner()->Opacity(), 1.0f);
        // The edited effect has to keep its concrete kind and not turn into another of the relief
        // family.
        EXPECT_EQ(layerEffectType(&now), layerEffectType(relief));
    }

    // The overlay re-renders its opacity only when the slider comes to rest.
    Host overlay(new ColorOverlay);
    EXPECT_EQ(overlay.panel->objectName(), QStringLiteral("ColorOverlayUIClass"));
    ASSERT_TRUE(overlay.child<GUI::ColorWidget>("overlayColor"));
    GUI::Param* opacity = overlay.child<GUI::Param>("slOpacity");
    EXPECT_TRUE(opacity->usedDefferedValueChanged());
    overlay.start();
    // A step of the drag itself writes nothing.
    emit opacity->valueChanged(37);
    EXPECT_FLOAT_EQ(overlay.effect<ColorOverlay>().ResultCombiner()->Opacity(), 1.0f);
    // The deferred signal is the one that writes: 37 becomes an opacity of 0.37.
    emit opacity->defferedValueChanged(37);
    EXPECT_FLOAT_EQ(overlay.effect<ColorOverlay>().ResultCombiner()->Opacity(), 0.37f);
    // Refusing has to undo that write and bring back the very document that was opened, not an
    // equal copy.
    overlay.accept(false);
    EXPECT_EQ(overlay.ws.CurrentDocument().get(), overlay.opened.get());
}

TEST(EffectPanels, OneOpeningIsOneStepOrNothing)
{
    // Edits before start change nothing.
    {
        Host host(new ColorStroke);
        // start has not been called, so the panel has no workspace from the host yet and the edit
        // must not reach the document.
        host.child<GUI::Param>("slSize")->setValue(30);
        EXPECT_EQ(host.ws.CurrentDocument().get(), host.opened.get());
    }
    // Away and back, then accepted: rolled back to the document of start.
    {
        Host host(new ColorStroke);
        host.start();
        host.child<GUI::Param>("slSize")->setValue(30);
        // The edit is visible in the current document before anything is accepted.
        EXPECT_EQ(host.effect<ColorStroke>().params.size, 30);
        // 10 is the start size of a new stroke, so the effect is back where it began.
        host.child<GUI::Param>("slSize")->setValue(10);
        host.accept(true);
        EXPECT_FALSE(host.ws.InTransaction());
        // Compares addresses: an equal but new document would fail, as it would leave an undo step
        // without a change.
        EXPECT_EQ(host.ws.CurrentDocument().get(), host.opened.get());
    }
    // An equal value or the mode the effect has takes no writable layer; an
    // emptied combo box does nothing.
    {
        Host host(new PerspectiveShadow);
        host.start();
        // 135 is the angle the effect already has.
        host.child<GUI::Param>("slAngle")->setValue(135);
        QComboBox* modes = host.child<QComboBox>("cbBlendMode");
        // Leaves the combo box without a current item, which is how it reports having been
        // emptied.
        modes->setCurrentIndex(-1);
        // The layer's address is compared while the panel is still open, so even a writable copy
        // with equal contents would be noticed.
        EXPECT_EQ(host.ws.CurrentDocument()->GetLayer(kLayer).get(), host.opened->GetLayer(kLayer).get());
        host.accept(true);
        EXPECT_EQ(host.ws.CurrentDocument().get(), host.opened.get());
    }
    // Opacity 37 writes 0.37; accepted, it stays; the stroke keeps its combiner class.
    {
        Host host(new ColorStroke);
        host.start();
        host.child<GUI::Param>("slOpacity")->setValue(37);
        // A new stroke starts at position 1, so row 0 is a real change; with the opacity, two
        // edits go into one accept.
        host.child<QComboBox>("cbPosition")->setCurrentIndex(0);
        host.accept(true);
        EXPECT_FALSE(host.ws.InTransaction());
        const ColorStroke& now = host.effect<ColorStroke>();
        EXPECT_FLOAT_EQ(now.ResultCombiner()->Opacity(), 0.37f);
        // Writing the opacity must not replace the stroke's own combiner by one of the base class.
        EXPECT_TRUE(dynamic_cast<const ColorStroke::StrokeCombiner*>(now.ResultCombiner().get()));
        EXPECT_EQ(now.params.position, 0);
        EXPECT_NE(host.ws.CurrentDocument().get(), host.opened.get());
        // The opened-on version is untouched.
        const auto* before =
            qobject_cast<const ColorStroke*>(host.opened->GetLayer(kLayer)->effects()[0].get());
        // The version from before still reads opacity 1 and position 1, which an undo step depends
        // on: edits go into a copy and not into the shared effect.
        EXPECT_FLOAT_EQ(before->ResultCombiner()->Opacity(), 1.0f);
        EXPECT_EQ(before->params.position, 1);
    }
    // Cancelled after edits: the document of start exactly.
    {
        Host host(new PerspectiveShadow);
        host.start();
        // Two different numbers are changed, so refusing has to take back both edits together.
        host.child<GUI::Param>("slDamp")->setValue(80);
        host.child<GUI::Param>("slAltitude")->setValue(20);
        host.accept(false);
        EXPECT_EQ(host.ws.CurrentDocument().get(), host.opened.get());
    }
}

// With the application's English catalogue installed, every panel's colour
// swatches show the rich-text hint instead of its key, and the sliders of
// an angle read "Rotation".
TEST(EffectPanels, EnglishToolTipsAndAngle)
{
    // Registers the bundle that the ":/" path below reads from, so it has to come before load.
    qInitResources_Larkfen();
    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral(":/translate/Translations/larkfen_en.qm")));
    // Installed before any panel is made, since the forms fetch their texts while they are being
    // built.
    QCoreApplication::installTranslator(&english);
    const QString color = QStringLiteral("<b><font color=\"#18115A\">Color</font></b><br><br>"
                                         "Click on the color square to open the Select Color dialog box.");
    const QString current = QStringLiteral(
        "<b><font color=\"#18115A\">Current Color</font></b><br><br>Select a color from the dialog with a "
        "left-click on the square, or from the color palette, or use the Eyedropper tool to choose a color "
        "from the image.");
    struct Case
    {
        int type;
        // A reference to one of the two strings above, which outlive the loop.
        const QString& tip;
        // Tells whether the panel has an slAngle control at all; for the glows, the overlay and
        // the stroke the lookup has to give null.
        bool angle;
    };
    for (const Case& c : {Case{EffectEmboss, color, true}, Case{EffectColorOverlay, current, false},
                          Case{EffectDropShadow, color, true}, Case{EffectInnerShadow, color, true},
                          Case{EffectSatin, color, true}, Case{EffectOuterGlow, color, false},
                          Case{EffectInnerGlow, color, false}, Case{EffectColorStroke, color, false},
                          Case{EffectBevel, color, true}, Case{EffectPerspectiveShadow, color, true}}) {
        SCOPED_TRACE(c.type);
        Host host(CreateLayerEffect(c.type));
        const QList<GUI::ColorWidget*> swatches = host.panel->findChildren<GUI::ColorWidget*>();
        // Without this check a panel with no swatch would pass the loop below untested.
        ASSERT_FALSE(swatches.isEmpty());
        for (const GUI::ColorWidget* swatch : swatches) {
            EXPECT_EQ(swatch->toolTip(), c.tip) << swatch->objectName().toStdString();
            // Qt formats a tooltip as rich text only when it looks like it; otherwise the tags
            // themselves would be shown.
            EXPECT_TRUE(Qt::mightBeRichText(swatch->toolTip()));
        }
        GUI::Param* angle = host.child<GUI::Param>("slAngle");
        ASSERT_EQ(angle != nullptr, c.angle);
        if (angle) {
            // The slider's caption is a label inside it. Its source text is "Angle", so "Rotation"
            // shows that the catalogue was used.
            EXPECT_EQ(angle->findChild<QLabel*>()->text(), QStringLiteral("Rotation"));
        }
    }
    // Takes the catalogue out again, so that later tests see source texts such as "Inner" and the
    // hint keys.
    QCoreApplication::removeTranslator(&english);
}

} // namespace

int main(int argc, char** argv)
{
    // When StartGuiTests returns false, the tests run without an application object made here.
    if (!Qorva::TestSupport::StartGuiTests(&argc, argv)) return RUN_ALL_TESTS();
    // Widgets need a QApplication, so it is made before the tests run and lives until they have
    // finished.
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
