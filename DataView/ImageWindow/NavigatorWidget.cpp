// The navigator: overview frame, shading, pointer drags and zoom controls.
#include "DataView/ImageWindow/NavigatorWidget.h"

#include "DataView/GPU/Viewport/FastViewportLink.h"
#include "DataView/GPU/Viewport/ShapeGeometry.h"
#include "DataView/ImageWindow/MultiViewport.h"
#include "gui/controls/ImageScale.h"
#include "gui/kit/CommonHelpers.h"
#include "gui/kit/QorvaToolButtonStyle.h"
#include "gui/values/GeneralSlider.h"
#include "pixels/identity/AppVars.h"
#include "pixels/settings/ApplicationServices.h"
#include "style/core/StyleHelpers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace Qorva {
namespace DataView {

namespace {

// Halves move away from zero: 2.5 gives 3 and -2.5 gives -3, which matters for frame edges left of
// or above the viewport's origin.
int RoundHalfAway(double v)
{
    return int(std::lround(v));
}

void SetSchemeMode(GPU::FastViewport* v, bool protect)
{
    // Reads the current scheme first so that only its size changes and the other fields are
    // written back as they were.
    SpecialScheme s;
    if (protect)
        v->GetSchemeProtect(s);
    else
        v->GetSchemeTransparent(s);
    s.size = 4;
    if (protect)
        v->SetSchemeProtect(s);
    else
        v->SetSchemeTransparent(s);
}

} // namespace

// Builds the layout, then the decorations, and connects signals last, so the initial slider value,
// texts and zoom set here do not reach the slots that would write a zoom back.
NavigatorWidget::NavigatorWidget(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Navigator"));
    setMinimumSize(155, 155);
    setFocusPolicy(Qt::WheelFocus);
    setMouseTracking(true);
    const bool styled = AppVars::usingQorvaStyle;

    auto* main = new QVBoxLayout(this);
    main->setObjectName(QStringLiteral("mainLayout"));
    main->setSpacing(0);
    main->setContentsMargins(0, 0, 0, 0);
    if (styled) main->setContentsMargins(6, 0, 6, 0);

    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("Caption"));
    QFont captionFont = m_caption->font();
    captionFont.setPointSize(10);
    captionFont.setBold(true);
    captionFont.setWeight(87);
    m_caption->setFont(captionFont);
    m_caption->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_caption->setFrameShadow(QFrame::Plain);
    m_caption->setLineWidth(0);
    m_caption->setMinimumSize(0, 18);
    m_caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    main->addWidget(m_caption);

    m_viewport = new GPU::FastViewport(this);
    m_viewport->setObjectName(QStringLiteral("NavigatorViewport"));
    if (styled) {
        auto* frame = new QFrame(this);
        frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        auto* inner = new QVBoxLayout(frame);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->setSpacing(0);
        m_viewport->setParent(frame);
        inner->addWidget(m_viewport);
        main->addWidget(frame);
    } else {
        main->addWidget(m_viewport);
    }
    setFocusProxy(m_viewport);
    // The Tab key passes over a widget with a focus proxy: the viewport is
    // the stop, where the keys move the frame.
    m_viewport->setFocusPolicy(Qt::WheelFocus);
    m_viewport->setMouseTracking(true);

    auto* info = new QHBoxLayout;
    info->setObjectName(QStringLiteral("InfoBarLayout"));
    if (styled) {
        info->setContentsMargins(0, 4, 0, 0);
        info->setSpacing(6);
    } else {
        info->setContentsMargins(4, 4, 4, 4);
        info->setSpacing(4);
    }

    m_zoomEdit = new QComboBox(this);
    m_zoomEdit->setObjectName(QStringLiteral("ZoomEdit"));
    m_zoomEdit->setEditable(true);
    m_zoomEdit->lineEdit()->setAlignment(Qt::AlignRight);
    QFont editFont = m_zoomEdit->lineEdit()->font();
    editFont.setPointSize(10);
    editFont.setWeight(50);
    m_zoomEdit->lineEdit()->setFont(editFont);
    // Kept as a member because OnZoomEdit recognises the fit entry by comparing text, and
    // retranslateUi finds it the same way.
    m_fitText = QCoreApplication::translate("Qorva::DataView::Navigator", "Fit image");
    m_zoomEdit->addItem(m_fitText);
    m_zoomEdit->insertSeparator(1);
    for (const char* preset : {"25%", "50%", "100%", "150%", "200%", "300%", "400%"})
        m_zoomEdit->addItem(QString::fromLatin1(preset));
    m_zoomEdit->setInsertPolicy(QComboBox::NoInsert);
    m_zoomEdit->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_zoomEdit->setFocusPolicy(Qt::ClickFocus);
    m_zoomEdit->setMinimumWidth(70);
    m_zoomEdit->setMaximumWidth(70);
    m_zoomEdit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_zoomEdit->view()->setTextElideMode(Qt::ElideNone);
    m_zoomEdit->view()->setMinimumWidth(m_zoomEdit->view()->fontMetrics().horizontalAdvance(m_fitText) + 6);
    info->addWidget(m_zoomEdit);
    info->addItem(new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    m_zoomOut = new QToolButton(this);
    m_zoomOut->setObjectName(QStringLiteral("ZoomButtonOut"));
    m_zoomIn = new QToolButton(this);
    m_zoomIn->setObjectName(QStringLiteral("ZoomButtonIn"));
    for (QToolButton* b : {m_zoomOut, m_zoomIn}) {
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    if (styled) {
        Style::setStyleIcon(m_zoomOut, "skin/palette-button-minus", Style::qorvaShapeNone);
        Style::setStyleIcon(m_zoomIn, "skin/palette-button-plus", Style::qorvaShapeNone);
    } else {
        // setStyle() takes no ownership, so the navigator holds the style shared by both buttons.
        m_buttonStyle.reset(new GUI::QorvaToolButtonStyle);
        m_zoomOut->setIcon(GUI::iconByPrefix(QStringLiteral("minus")));
        m_zoomIn->setIcon(GUI::iconByPrefix(QStringLiteral("plus")));
        m_zoomOut->setStyle(m_buttonStyle.get());
        m_zoomIn->setStyle(m_buttonStyle.get());
        m_zoomOut->setFixedSize(16, 16);
        m_zoomIn->setMinimumSize(m_zoomOut->minimumSize());
        m_zoomIn->setMaximumSize(m_zoomOut->maximumSize());
    }

    m_zoomSlider = new GUI::GeneralSlider(this);
    m_zoomSlider->setObjectName(QStringLiteral("ZoomSlider"));
    m_zoomSlider->setOrientation(Qt::Horizontal);
    // The slider maps a position of 0 to 1 onto integers: 40000 stands for 0.25 and the 80000 set
    // below for 0.5.
    m_zoomSlider->setRange(0, 160000);
    m_zoomSlider->setSingleStep(100);
    m_zoomSlider->setPageStep(8000);
    m_zoomSlider->setValue(80000);
    m_zoomSlider->setMouseTracking(true);
    m_zoomSlider->setFocusPolicy(Qt::NoFocus);
    m_zoomSlider->setMaximumWidth(133);
    QSizePolicy sliderPolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    sliderPolicy.setHorizontalStretch(140);
    m_zoomSlider->setSizePolicy(sliderPolicy);
    if (styled) {
        m_zoomSlider->setTickPosition(QSlider::TicksAbove);
        m_zoomSlider->setTickInterval(8000);
    } else {
        m_zoomSlider->setMinimumSize(0, 18);
        m_zoomSlider->setMaximumHeight(21);
    }
    info->addWidget(m_zoomOut);
    info->addWidget(m_zoomSlider);
    info->addWidget(m_zoomIn);
    main->addLayout(info);

    m_frame.BeginConstruct(Effect_Overlay, 1.0f, false, 4);
    m_frame.DrawArea(0, 0, -1, -1, false, true, -1);
    m_frame.EndConstruct();
    // Four filled areas are enough: the image around a rectangular frame splits into at most a
    // top, left, right and bottom band. UpdateDecoration addresses them by the ids 1 to 4.
    m_shade.BeginConstruct(Effect_Overlay, 1.0f, false, 4);
    for (int id = 1; id <= 4; ++id)
        m_shade.DrawArea(0, 0, -1, -1, true, false, id);
    m_shade.EndConstruct();
    m_viewport->Connect(&m_shade, GPU::InsertAfter, nullptr);
    m_viewport->Connect(&m_frame, GPU::InsertAfter, nullptr);
    SetSchemeMode(m_viewport, false);
    SetSchemeMode(m_viewport, true);

    retranslateUi(this);
    OnSyncImageZoomed(1.0);

    if (auto* services = Qorva::ApplicationServices::instance())
        services->onLanguageChanged(this, [this] { Retranslate(); });
    connect(m_viewport, &GPU::FastViewport::SetBaseImage, this, &NavigatorWidget::OnFitImage);
    connect(m_viewport, &GPU::FastViewport::ViewportSized, this, &NavigatorWidget::OnFitImage);
    connect(m_zoomEdit->lineEdit(), &QLineEdit::editingFinished, this, &NavigatorWidget::OnZoomEdit);
    // Queued, so that the slot runs after the combo box has finished with the choice; OnZoomEdit
    // ignores calls made while the list is still open.
    connect(m_zoomEdit, QOverload<int>::of(&QComboBox::activated), this, &NavigatorWidget::OnZoomEdit,
            Qt::QueuedConnection);
    connect(m_zoomSlider, &QSlider::valueChanged, this, &NavigatorWidget::OnZoomSlider);
    connect(m_zoomSlider, &GUI::GeneralSlider::finalizedValue, this, &NavigatorWidget::OnDefferedEndDrag);
    connect(m_zoomSlider, &QSlider::sliderReleased, this, &NavigatorWidget::OnDefferedEndDrag);
    connect(m_zoomOut, &QToolButton::clicked, this, &NavigatorWidget::OnZoomButtonOut);
    connect(m_zoomIn, &QToolButton::clicked, this, &NavigatorWidget::OnZoomButtonIn);
    m_viewport->installEventFilter(this);
}

// The decorations are members and die before the base class deletes child widgets, so they are
// unhooked and the viewport is deleted here while they still exist.
NavigatorWidget::~NavigatorWidget()
{
    if (m_viewport->IsConnected(&m_frame)) {
        m_viewport->Disconnect(&m_frame);
        m_viewport->Disconnect(&m_shade);
    }
    if (m_sync) disconnect(m_sync, nullptr, this, nullptr);
    // The buttons draw with the button style; it goes with the navigator.
    m_zoomOut->setStyle(nullptr);
    m_zoomIn->setStyle(nullptr);
    delete m_viewport;
    m_viewport = nullptr;
}

ViewportLink* NavigatorWidget::Viewport() const
{
    return m_viewport ? m_viewport->Link() : nullptr;
}

void NavigatorWidget::SetCaption(const QString& caption)
{
    m_caption->setText(caption);
}

void NavigatorWidget::setVisibleCaption(bool visible)
{
    m_caption->setVisible(visible);
}

void NavigatorWidget::EmitDefferedUpdate(bool clickOperation)
{
    if (m_sync) m_sync->EmitDefferedUpdate(clickOperation);
}

bool NavigatorWidget::SyncBaseImageExist() const
{
    return m_sync && m_sync->BaseImageExist();
}

void NavigatorWidget::hideDecorations()
{
    m_frame.SetVisible(false);
    m_shade.SetVisible(false);
}

void NavigatorWidget::setControlsEnabled(bool enabled)
{
    m_zoomEdit->setEnabled(enabled);
    m_zoomSlider->setEnabled(enabled);
    m_zoomOut->setEnabled(enabled);
    m_zoomIn->setEnabled(enabled);
}

// Finds how many source image pixels one navigator image pixel covers, per axis: 4000 x 3000
// against 1000 x 750 gives 4 and 4. UpdateDecoration divides by the factors and setSyncPivot
// multiplies by them. Without an image, or with an empty overview, they stay at 1.
void NavigatorWidget::CalcSyncViewportScale()
{
    m_scale = PointT<double>(1.0, 1.0);
    if (!SyncBaseImageExist()) return;
    const SizeT<int> s1 = m_sync->BaseImageSize();
    const SizeT<int> s2 = m_viewport->BaseImageSize();
    if (s1 != s2 && s2.width > 0 && s2.height > 0)
        m_scale = PointT<double>(double(s1.width) / s2.width, double(s1.height) / s2.height);
}

// Turns the visible part of the source image into navigator coordinates, places the frame around
// it and shades the rest. Needs m_scale to be current, which OnSyncVRect ensures by calling
// CalcSyncViewportScale first.
void NavigatorWidget::UpdateDecoration()
{
    if (!m_sync) return;
    RectT<double> r = m_sync->ImageViewRect_V(true);
    r.left /= m_scale.x;
    r.right /= m_scale.x;
    r.top /= m_scale.y;
    r.bottom /= m_scale.y;
    const RectT<double> v = m_viewport->Image2Viewport(r);
    const double left = v.left - 1, top = v.top - 1, right = v.right + 1, bottom = v.bottom + 1;

    m_frame.BeginUpdate();
    m_frame.UpdateLineColor(-1, m_dragging ? m_pressedColor : m_frameColor);
    // The area is drawn from its own origin and moved into place by the transform below. With v
    // from 20 to 60, left is 19 and right 61, so the last column is 41.
    m_frame.UpdateArea(-1, 0, 0, right - left - 1, bottom - top - 1, false);
    m_frame.EndUpdate();
    m_frame.SetTransform(tAffineTransform<double>::translation(left, top));
    m_frame.SetVisible(true);

    m_shade.BeginUpdate();
    // A nearly transparent or nearly opaque colour turns the shade off; 10 and 240 themselves
    // still shade. The update opened above has to be closed before leaving.
    if (m_outColor.alpha() < 10 || m_outColor.alpha() > 240) {
        m_shade.EndUpdate();
        m_shade.SetVisible(false);
        return;
    }
    const SizeT<int> size = m_viewport->BaseImageSize();
    RectT<int> b = m_viewport->Image2Viewport(RectT<int>(0, 0, size.width, size.height));
    b.left = std::max(b.left, 0);
    b.top = std::max(b.top, 0);
    b.right = std::min(b.right, m_viewport->width());
    b.bottom = std::min(b.bottom, m_viewport->height());
    const RectT<int> f(RoundHalfAway(left), RoundHalfAway(top), RoundHalfAway(right), RoundHalfAway(bottom));
    std::vector<RectT<int>> rects;
    const bool bEmpty = b.left >= b.right || b.top >= b.bottom;
    const bool fEmpty = f.left >= f.right || f.top >= f.bottom;
    // With an empty rectangle, or a frame that matches the image exactly, no band is added and the
    // loop below hides all four areas.
    if (!bEmpty && !fEmpty && !(f == b)) {
        const RectT<int> i(std::max(f.left, b.left), std::max(f.top, b.top), std::min(f.right, b.right),
                           std::min(f.bottom, b.bottom));
        if (i.left >= i.right || i.top >= i.bottom) {
            rects.push_back(b);
        } else {
            // Top and bottom bands take the full width, the side bands only the height between
            // them, so the translucent colour is not laid twice on a pixel. Image 0,0,100,80 with
            // frame 20,10,60,50 gives 0,0,100,10, then 0,10,20,50, then 60,10,100,50 and
            // 0,50,100,80. Where two edges coincide there is no band.
            if (i.top != b.top) rects.emplace_back(b.left, b.top, b.right, i.top);
            if (i.left != b.left) rects.emplace_back(b.left, i.top, i.left, i.bottom);
            if (i.right != b.right) rects.emplace_back(i.right, i.top, b.right, i.bottom);
            if (i.bottom != b.bottom) rects.emplace_back(b.left, i.bottom, b.right, b.bottom);
        }
    }
    for (int id = 1; id <= 4; ++id) {
        if (id <= int(rects.size())) {
            const RectT<int>& s = rects[id - 1];
            m_shade.UpdateLineColor(id, m_outColor);
            // The rectangles exclude their right and bottom edges while the area takes its last
            // pixel, so 0 to 20 becomes 0 to 19.
            m_shade.UpdateArea(id, s.left, s.top, s.right - 1, s.bottom - 1, true);
            m_shade.UpdateVisible(id, true);
        } else {
            // Areas left over from an earlier update with more bands must not stay on screen.
            m_shade.UpdateVisible(id, false);
        }
    }
    m_shade.EndUpdate();
    m_shade.SetVisible(true);
}

// Reached from moves, resizes, zooms and image changes of the sync viewport. Refreshes the scale,
// then keeps the controls enabled only while there is an image; losing the image also ends a drag.
void NavigatorWidget::OnSyncVRect()
{
    CalcSyncViewportScale();
    if (SyncBaseImageExist()) {
        if (!m_zoomEdit->isEnabled()) setControlsEnabled(true);
        // sender() is null when no signal led here, as during construction or a direct
        // SetSyncViewport call, which draws the frame itself. Until the first fit the overview has
        // no settled view to place the frame in.
        if (sender() && m_fitted) UpdateDecoration();
    } else {
        if (m_zoomEdit->isEnabled()) setControlsEnabled(false);
        m_dragging = false;
        hideDecorations();
    }
}

void NavigatorWidget::OnSetBaseImage()
{
    OnSyncVRect();
    m_viewport->Repaint(0);
}

// Runs when the overview image or the panel size changes; an empty image is left unfitted. Passing
// the present zoom through OnSyncImageZoomed recomputes the scale and redraws the frame for the
// new fit.
void NavigatorWidget::OnFitImage()
{
    const SizeT<int> s = m_viewport->BaseImageSize();
    if (s.width <= 0 || s.height <= 0) return;
    m_fitted = true;
    m_viewport->Fit2Viewport();
    if (m_sync) OnSyncImageZoomed(m_sync->ImageZoom());
}

// Drops the connections to the old viewport before following the new one; otherwise both would
// drive the same controls. Passing the same pointer again does nothing, and null only detaches.
void NavigatorWidget::SetSyncViewport(MultiViewport* sync)
{
    if (sync == m_sync) return;
    if (m_sync) {
        disconnect(m_sync, nullptr, this, nullptr);
        m_sync = nullptr;
        m_dragging = false;
        hideDecorations();
    }
    m_sync = sync;
    if (!SyncBaseImageExist()) hideDecorations();
    if (!sync) {
        // 1.0 is the one zoom accepted without an image, so the controls go back to 100%.
        OnSyncImageZoomed(1.0);
        return;
    }
    connect(sync, &MultiViewport::SetBaseImage, this, &NavigatorWidget::OnSetBaseImage);
    connect(sync, &MultiViewport::ImageZoomed, this, &NavigatorWidget::OnSyncImageZoomed);
    connect(sync, &MultiViewport::ViewportSized, this, &NavigatorWidget::OnSyncVRect);
    connect(sync, &MultiViewport::ViewportMoved, this, &NavigatorWidget::OnSyncVRect);
    connect(sync, &MultiViewport::EffectSchemeChanged, this,
            &NavigatorWidget::OnSyncViewportEffectSchemeChanged);
    // The signal reports later changes, so the mask colour, ants, protect and transparent schemes
    // are fetched once here.
    for (int effect : {3, 4, 2, 1})
        OnSyncViewportEffectSchemeChanged(effect);
    OnSyncImageZoomed(sync->ImageZoom());
    if (SyncBaseImageExist()) UpdateDecoration();
}

// Copies one display setting from the first pane, whichever pane is active, and does nothing if
// that pane is missing. Unknown effect codes are ignored.
void NavigatorWidget::OnSyncViewportEffectSchemeChanged(int effect)
{
    GPU::FastViewport* source = m_sync ? m_sync->Viewport(SplitIndexFirst) : nullptr;
    if (!source) return;
    SpecialScheme s;
    switch (effect) {
    case 0:
        m_viewport->SetBgrColor(source->BgrColor());
        break;
    case 1:
        source->GetSchemeTransparent(s);
        s.size = 4;
        m_viewport->SetSchemeTransparent(s);
        break;
    case 2:
        source->GetSchemeProtect(s);
        s.size = 4;
        m_viewport->SetSchemeProtect(s);
        break;
    case 3:
        m_viewport->SetSchemeMaskColor(source->SchemeMaskColor());
        break;
    case 4:
        source->GetSchemeAnts(s);
        m_viewport->SetSchemeAnts(s);
        break;
    default:
        break;
    }
}

// Shows a zoom in the field and the slider without setting one. Because it goes through
// OnSyncVRect first, a zoom signal also updates scale and frame.
void NavigatorWidget::OnSyncImageZoomed(double imageZoom)
{
    OnSyncVRect();
    if (!SyncBaseImageExist() && imageZoom != 1.0) return;
    // Counts tenths of a percent: 0.33333 gives 333, shown as 33.3%.
    const int n = RoundHalfAway(imageZoom * 100 * 10);
    const QString text = QStringLiteral("%1%").arg(n / 10.0, 0, 'g', -1);
    {
        const QSignalBlocker block(m_zoomEdit);
        m_zoomEdit->setEditText(text);
    }
    const double pos = ImageScale(imageZoom).AsPos();
    // Without the block valueChanged would call OnZoomSlider, which would replace the exact zoom
    // by the one of the rounded slider position.
    const QSignalBlocker block(m_zoomSlider);
    m_zoomSlider->setValue(m_zoomSlider->minimum() +
                           int((m_zoomSlider->maximum() - m_zoomSlider->minimum()) * pos));
}

// Reverses the mapping in OnSyncImageZoomed: 40000 of 160000 is position 0.25, which ImageScale
// turns into a factor. The field follows through the ImageZoomed connection.
void NavigatorWidget::OnZoomSlider(int value)
{
    if (!SyncBaseImageExist()) return;
    ImageScale s(1.0);
    s.SetByPos(double(value - m_zoomSlider->minimum()) / (m_zoomSlider->maximum() - m_zoomSlider->minimum()));
    m_sync->SetImageZoom(s.factor, true);
}

// Shared end of a frame drag and of a slider move: zoom or pivot was set along the way, and only
// the deferred update is still due.
void NavigatorWidget::OnDefferedEndDrag()
{
    EmitDefferedUpdate(false);
}

// Steps from the zoom of the sync viewport rather than from the field or slider, whose values are
// rounded.
void NavigatorWidget::OnZoomButtonOut()
{
    if (!SyncBaseImageExist()) return;
    m_sync->SetImageZoom(ImageScale(m_sync->ImageZoom()).ZoomOut().factor, true);
    EmitDefferedUpdate(true);
}

void NavigatorWidget::OnZoomButtonIn()
{
    if (!SyncBaseImageExist()) return;
    m_sync->SetImageZoom(ImageScale(m_sync->ImageZoom()).ZoomIn().factor, true);
    EmitDefferedUpdate(true);
}

// Called when editing ends and when a list entry is chosen, so one choice can arrive more than
// once. Text that is not a number changes no zoom.
void NavigatorWidget::OnZoomEdit()
{
    if (!SyncBaseImageExist() || m_zoomEdit->view()->isVisible()) return;
    QString t = m_zoomEdit->currentText();
    if (t == m_fitText) {
        m_sync->Fit2Viewport();
        OnSyncImageZoomed(m_sync->ImageZoom());
        EmitDefferedUpdate(true);
        return;
    }
    const int percent = t.indexOf(QLatin1Char('%'));
    if (percent >= 0) t.truncate(percent);
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) return;
    const int d = RoundHalfAway(v * 10);
    // Compares in the tenths the field can show. At a zoom of 0.33333 the field reads 33.3 and
    // both sides give 333, so leaving the field untouched does not replace the exact zoom by
    // 0.333.
    if (d == RoundHalfAway(m_sync->ImageZoom() * 100 * 10)) return;
    m_sync->SetImageZoom(d / 10.0 / 100.0, true);
    EmitDefferedUpdate(true);
}

// Converts a navigator point to a pixel of the overview image, then of the source image: with
// factors of 4, pixel 100,50 becomes pivot 400,200. Dereferences m_sync, so the caller checks
// first, as eventFilter does.
void NavigatorWidget::setSyncPivot(const PointT<double>& navigatorPoint)
{
    const PointT<double> i = m_viewport->Viewport2Image(navigatorPoint);
    m_sync->SetImagePivot(PointT<double>(i.x * m_scale.x, i.y * m_scale.y));
}

// Drives the drag: a press picks the offset, moves send pivots, the release settles. It returns
// false in every case, so the viewport still receives the event.
bool NavigatorWidget::eventFilter(QObject* object, QEvent* e)
{
    if (object != m_viewport || !SyncBaseImageExist() || !isEnabled()) return false;
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() != Qt::LeftButton) break;
        const PointT<double> p(m->pos().x(), m->pos().y());
        m_dragging = true;
        // A press outside the frame makes the pointer the new pivot at once. The frame is hidden
        // until UpdateDecoration shows it again at its new place.
        if (m_frame.HitTest(p, GPU::Shape::HitInside).empty()) {
            m_dragOffset = PointT<double>(0, 0);
            m_frame.SetVisible(false);
            setSyncPivot(p);
        } else {
            const RectT<double> b = m_frame.ScreenBounds();
            // Keeps the distance from pointer to frame centre so that the frame does not jump.
            // With the centre at 40 and a press at 30 the offset is 10, and moving to 35 asks for
            // 45.
            m_dragOffset = PointT<double>((b.left + b.right) * 0.5 - p.x, (b.top + b.bottom) * 0.5 - p.y);
            UpdateDecoration();
        }
        break;
    }
    case QEvent::MouseMove: {
        // Mouse tracking delivers moves without a button, so only a started drag counts.
        if (!m_dragging) break;
        auto* m = static_cast<QMouseEvent*>(e);
        setSyncPivot(PointT<double>(m->pos().x() + m_dragOffset.x, m->pos().y() + m_dragOffset.y));
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() != Qt::LeftButton || !m_dragging) break;
        // Cleared before the redraw, which picks the frame colour by this flag.
        m_dragging = false;
        UpdateDecoration();
        OnDefferedEndDrag();
        break;
    }
    default:
        break;
    }
    return false;
}

bool NavigatorWidget::event(QEvent* e)
{
    if (e->type() == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent*>(e)->reason() != QContextMenuEvent::Keyboard) {
        // Left ignored, the event goes on to the parent widget although true is returned; a menu
        // asked for by keyboard takes the normal path.
        e->ignore();
        return true;
    }
    if (e->type() == QEvent::MouseTrackingChange) {
        // The constructor switches tracking on before the viewport exists, so the null check is
        // needed.
        if (m_viewport) m_viewport->setMouseTracking(hasMouseTracking());
        return true;
    }
    return QFrame::event(e);
}

void NavigatorWidget::Retranslate()
{
    retranslateUi(this);
}

// The text in the field is saved before the fit entry is renamed, because renaming the current
// entry can overwrite it, and is put back with signals blocked.
void NavigatorWidget::retranslateUi(QWidget* widget)
{
    widget->setStatusTip(QCoreApplication::translate("Qorva::DataView::Navigator", "NAVIGATOR_HINT"));
    m_caption->setText(QCoreApplication::translate("Qorva::DataView::Navigator", "Navigator"));
    m_caption->setToolTip(QCoreApplication::translate("Qorva::DataView::Navigator", "Navigator"));
    m_zoomEdit->setToolTip(QCoreApplication::translate("Qorva::DataView::Navigator", "Scaling"));
    m_zoomSlider->setToolTip(QCoreApplication::translate("Qorva::DataView::Navigator", "Scaling"));
    m_zoomOut->setToolTip(QCoreApplication::translate("Qorva::DataView::Navigator", "Reduce Scale"));
    m_zoomIn->setToolTip(QCoreApplication::translate("Qorva::DataView::Navigator", "Increase Scale"));
    const QString shown = m_zoomEdit->currentText();
    // Looks for the entry under its old text, so this must come before m_fitText takes the new
    // translation. Afterwards entry and member agree again, which OnZoomEdit depends on.
    const int entry = m_zoomEdit->findText(m_fitText, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (entry >= 0) {
        m_fitText = QCoreApplication::translate("Qorva::DataView::Navigator", "Fit image");
        m_zoomEdit->setItemText(entry, m_fitText);
        m_zoomEdit->view()->setMinimumWidth(m_zoomEdit->view()->fontMetrics().horizontalAdvance(m_fitText) +
                                            6);
        m_zoomEdit->view()->updateGeometry();
    }
    const QSignalBlocker block(m_zoomEdit);
    m_zoomEdit->setEditText(shown);
}

} // namespace DataView
} // namespace Qorva
