// The navigator beside an image window: the zoom field, slider and buttons,
// the frame and its shading, and pointer drags on its viewport.
#include "DataView/ImageWindow/tests/WindowTestSupport.h"

#include "DataView/ImageWindow/NavigatorWidget.h"
#include "gui/controls/ImageScale.h"
#include "gui/values/GeneralSlider.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTranslator>

#include <gtest/gtest.h>

namespace Qorva {
namespace DataView {
namespace {

using namespace Test;

// A window and a navigator showing the same image.
struct Linked
{
    // The navigator shows the image held by s, so both widgets draw from one pyramid. It is
    // connected and shown before the window takes it as its navigator.
    Linked(SizeT<int> imageSize = SizeT<int>(800, 600)) : s(imageSize, 500, 400)
    {
        nav.NavigatorFastViewport()->Connect(s.image.get(), PointT<double>(), Effect_MainPlane, 1.0f,
                                             GPU::InsertAfter, nullptr);
        ShowAndWait(nav, 250, 250);
        s.window.SetNavigator(&nav);
        EXPECT_TRUE(SpinPastDeferredUpdate(s.window, 700)); // past the update of the first show
    }
    // Runs before the members go. nav is declared after s and so is destroyed first; without this
    // the window would still hold a navigator that is gone.
    ~Linked()
    {
        s.window.SetNavigator(nullptr);
        nav.NavigatorFastViewport()->Disconnect(s.image.get());
    }
    // setEditText changes only the text and signals no finished edit, so the handler is called
    // directly.
    void Type(const QString& text)
    {
        nav.ZoomEdit()->setEditText(text);
        nav.OnZoomEdit();
    }

    ShownWindow s;
    NavigatorWidget nav;
};

TEST(Navigator, ZoomFieldTakesPercentages)
{
    Linked l;
    QSignalSpy updates(&l.s.window, &ImageWindowWidget::DefferedUpdate);
    struct Case
    {
        const char* text;
        // The rows share one fixture and depend on their order: 33.33% is kept to a tenth of a
        // percent, 0.333, and the unreadable abc must leave that zoom as it was.
        double zoom;
    } cases[] = {{"150", 1.5}, {"150%", 1.5}, {"33.33%", 0.333}, {"abc", 0.333}};
    for (const Case& c : cases) {
        l.Type(QString::fromLatin1(c.text));
        EXPECT_NEAR(l.s.master().ImageZoom(), c.zoom, 1e-9) << c.text;
    }
    EXPECT_EQ(l.nav.ZoomEdit()->currentText(), QStringLiteral("abc")); // left as typed
    // The typed zooms must have had their update before the count is taken, or a late one would
    // look like a reaction to the repeated zoom.
    EXPECT_TRUE(WaitFor([&] { return updates.count() >= 1; }));
    EXPECT_FALSE(l.s.window.HasDefferedUpdate());
    const int before = updates.count();
    l.Type(QStringLiteral("33.3%")); // the current zoom again
    EXPECT_FALSE(l.s.window.HasDefferedUpdate());
    Spin(300);
    EXPECT_EQ(updates.count(), before);

    // The window's zoom rewrites the field in the normal form.
    l.s.master().SetImageZoom(1.0, false);
    EXPECT_EQ(l.nav.ZoomEdit()->currentText(), QStringLiteral("100%"));
}

TEST(Navigator, FitRunsAfterTheListClosesAndTheSliderMapsTheLadder)
{
    Linked l;
    l.s.master().SetImageZoom(3.0, false);
    l.nav.ZoomEdit()->setCurrentIndex(0); // as choosing the entry does
    // setCurrentIndex does not emit activated, which QComboBox keeps for the user's choice, so it
    // is emitted by hand.
    emit l.nav.ZoomEdit()->activated(0);
    EXPECT_DOUBLE_EQ(l.s.master().ImageZoom(), 3.0) << "queued: runs on the next turn";
    QCoreApplication::processEvents();
    // An image 800 wide cannot fit a window 500 wide at zoom 1, so any fit must end below 1.
    EXPECT_LT(l.s.master().ImageZoom(), 1.0);

    GUI::GeneralSlider* slider = l.nav.ZoomSlider();
    l.s.master().SetImageZoom(1.0, false);
    EXPECT_EQ(slider->value(), 80000);
    slider->setValue(slider->maximum());
    EXPECT_DOUBLE_EQ(l.s.master().ImageZoom(), ImageScale::MaxZoomIn().factor);
}

TEST(Navigator, ShadeAroundTheFrame)
{
    Linked l;
    // Gives -1 when the decoration as a whole is hidden, to tell that from 0, where it is on but
    // none of its four shades shows.
    auto visibleShades = [&] {
        int n = 0;
        for (int id = 1; id <= 4; ++id)
            n += l.nav.ShadeDecoration().IsVisible(id) ? 1 : 0;
        return l.nav.ShadeDecoration().IsVisible() ? n : -1;
    };
    // At zoom 4 a 500 by 400 window covers at most 125 by 100 image pixels, which leaves image to
    // shade on all four sides.
    l.s.master().SetImagePivotZoom(GPU::DPoint(400, 300), 4.0, false); // a small part in the middle
    EXPECT_EQ(visibleShades(), 4);
    l.s.window.GetMultiViewport()->Fit2Viewport(); // the whole image
    EXPECT_EQ(visibleShades(), 0);
    // A nearly clear and a nearly opaque colour must both switch off the whole decoration, even
    // for a frame that had four shades above.
    for (int alpha : {5, 250}) {
        l.nav.SetOutFrameColor(QColor(128, 128, 128, alpha));
        l.s.master().SetImagePivotZoom(GPU::DPoint(400, 300), 4.0, false);
        EXPECT_EQ(visibleShades(), -1) << alpha;
    }
}

TEST(Navigator, ClickOutsideTheFrameCentresTheViewAndTheReleaseUpdatesOnce)
{
    Linked l;
    l.s.master().SetImagePivotZoom(GPU::DPoint(200, 150), 4.0, false);
    // The zoom just set has its own deferred update; it must pass before the spy is attached, or
    // the final count would include it.
    ASSERT_TRUE(SpinPastDeferredUpdate(l.s.window, 150));
    QSignalSpy updates(&l.s.window, &ImageWindowWidget::DefferedUpdate);
    GPU::FastViewport* nv = l.nav.NavigatorFastViewport();
    const PointT<double> target = nv->Image2Viewport(PointT<double>(600, 450));
    const QPoint at(int(target.x), int(target.y));
    QMouseEvent press(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(nv, &press);
    // The cast to int dropped the fraction of the position, so the expected centre is mapped back
    // from the whole pixel and not taken as (600, 450).
    const PointT<double> centred = nv->Viewport2Image(PointT<double>(at.x(), at.y()));
    // To within half a screen pixel of the master at zoom 4.
    EXPECT_NEAR(l.s.master().ImagePivot().x, centred.x, 0.5 / 4 + 1e-9);
    EXPECT_NEAR(l.s.master().ImagePivot().y, centred.y, 0.5 / 4 + 1e-9);
    QMouseEvent move(QEvent::MouseMove, at + QPoint(-10, 0), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(nv, &move);
    EXPECT_LT(l.s.master().ImagePivot().x, centred.x);
    QMouseEvent release(QEvent::MouseButtonRelease, at + QPoint(-10, 0), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(nv, &release);
    EXPECT_FALSE(l.nav.IsDragging());
    EXPECT_TRUE(WaitFor([&] { return updates.count() >= 1; }));
    // The wait above ends at the first update; this gives a second one time to show up.
    Spin(200);
    EXPECT_EQ(updates.count(), 1);
}

TEST(Navigator, HiddenNavigatorIsConnectedOnlyWhenShown)
{
    ShownWindow s(SizeT<int>(200, 200), 300, 300);
    NavigatorWidget nav; // never shown yet
    RecordingTool tool;
    s.window.SetTool(&tool);
    s.window.SetNavigator(&nav);
    EXPECT_EQ(tool.navigator, nullptr);
    EXPECT_EQ(s.window.ShownNavigator(), nullptr);
    ShowAndWait(nav, 200, 200);
    EXPECT_TRUE(WaitFor([&] { return tool.navigator == &nav; }));
    EXPECT_EQ(tool.NavigatorViewport(), nav.Viewport());
    nav.hide();
    EXPECT_TRUE(WaitFor([&] { return tool.navigator == nullptr; }));
    s.window.SetNavigator(nullptr);
}

// Translates the navigator's fit text, as a loaded catalogue would.
class FitTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (QLatin1String(context) == QLatin1String("Qorva::DataView::Navigator") &&
            QLatin1String(source) == QLatin1String("Fit image"))
            return QStringLiteral("Bild einpassen");
        // A null string tells Qt that there is no translation here, so other texts keep their
        // source wording.
        return QString();
    }
    // A QTranslator without a loaded file counts as empty, and Qt announces no language change for
    // an empty one.
    bool isEmpty() const override { return false; }
};

TEST(Navigator, LanguageChangeRefreshesTheFitTextAndKeepsTheField)
{
    Linked l;
    FitTranslator german;
    QCoreApplication::installTranslator(&german);
    l.nav.ZoomEdit()->setEditText(QStringLiteral("75%"));
    l.nav.Retranslate();
    // With the translator gone, a fresh lookup would give the source text, so the checks below
    // pass only if the German text was stored.
    QCoreApplication::removeTranslator(&german);
    EXPECT_EQ(l.nav.ZoomEdit()->itemText(0), QStringLiteral("Bild einpassen"));
    EXPECT_EQ(l.nav.FitText(), QStringLiteral("Bild einpassen"));
    EXPECT_EQ(l.nav.ZoomEdit()->currentText(), QStringLiteral("75%"));
}

} // namespace
} // namespace DataView
} // namespace Qorva
