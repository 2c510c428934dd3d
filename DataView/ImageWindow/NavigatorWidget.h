// The overview panel: the whole image in a small viewport of its own with a
// frame around the part the image window shows (dragged or clicked to move
// the view, the rest of the image shaded), and the zoom controls: an
// editable zoom field with presets, a zoom-out button, a slider and a
// zoom-in button. It follows the image window's split viewports and writes
// zoom and pivot back to them.
#pragma once

#include "DataView/GPU/Viewport/Decoration.h"
#include "DataView/GPU/Viewport/FastViewport.h"
#include "document/viewapi/Navigator.h"

#include <QColor>
#include <QFrame>

#include <memory>

class QComboBox;
class QLabel;
class QToolButton;

namespace Qorva {
namespace GUI {
class GeneralSlider;
class QorvaToolButtonStyle;
} // namespace GUI
namespace DataView {

class MultiViewport;

// GUI thread only. Owns its viewport and decorations; follows, never owns,
// the sync viewport.
class NavigatorWidget : public QFrame, public Navigator
{
    Q_OBJECT

public:
    explicit NavigatorWidget(QWidget* parent = nullptr);
    ~NavigatorWidget() override;

    // The interface the workspace sees.
    ViewportLink* Viewport() const override;
    bool IsShown() const override { return isVisible(); }

    GPU::FastViewport* NavigatorFastViewport() const { return m_viewport; }
    void SetSyncViewport(MultiViewport* sync);
    MultiViewport* SyncViewport() const { return m_sync; }
    void SetFrameColor(const QColor& color) { m_frameColor = color; }
    void SetPressedFrameColor(const QColor& color) { m_pressedColor = color; }
    void SetOutFrameColor(const QColor& color) { m_outColor = color; }
    void SetCaption(const QString& caption);
    void setVisibleCaption(bool visible);
    void EmitDefferedUpdate(bool clickOperation);
    bool SyncBaseImageExist() const;
    void CalcSyncViewportScale();
    void UpdateDecoration();

    QComboBox* ZoomEdit() const { return m_zoomEdit; }
    GUI::GeneralSlider* ZoomSlider() const { return m_zoomSlider; }
    QToolButton* ZoomButtonOut() const { return m_zoomOut; }
    QToolButton* ZoomButtonIn() const { return m_zoomIn; }
    const GPU::Decoration& FrameDecoration() const { return m_frame; }
    const GPU::Decoration& ShadeDecoration() const { return m_shade; }
    bool IsDragging() const { return m_dragging; }
    QString FitText() const { return m_fitText; }

public slots:
    void Retranslate();
    void OnSetBaseImage();
    void OnSyncVRect();
    void OnFitImage();
    void OnSyncImageZoomed(double imageZoom);
    void OnDefferedEndDrag();
    void OnSyncViewportEffectSchemeChanged(int effect);
    void OnZoomEdit();
    void OnZoomSlider(int value);
    void OnZoomButtonOut();
    void OnZoomButtonIn();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* object, QEvent* e) override;

private:
    void retranslateUi(QWidget* widget);
    void hideDecorations();
    void setControlsEnabled(bool enabled);
    void setSyncPivot(const PointT<double>& navigatorPoint);

    GPU::FastViewport* m_viewport = nullptr;
    MultiViewport* m_sync = nullptr;
    GPU::Decoration m_frame;
    GPU::Decoration m_shade;
    PointT<double> m_scale{1.0, 1.0};
    bool m_fitted = false;
    bool m_dragging = false;
    PointT<double> m_dragOffset{0.0, 0.0};
    QColor m_frameColor{190, 60, 60, 255};
    QColor m_pressedColor{0, 255, 0, 255};
    QColor m_outColor{128, 128, 128, 90};
    QString m_fitText;
    QLabel* m_caption = nullptr;
    QComboBox* m_zoomEdit = nullptr;
    GUI::GeneralSlider* m_zoomSlider = nullptr;
    QToolButton* m_zoomOut = nullptr;
    QToolButton* m_zoomIn = nullptr;
    std::unique_ptr<GUI::QorvaToolButtonStyle> m_buttonStyle;
};

} // namespace DataView
} // namespace Qorva
