// The measuring and aligning aids of one image window: the two rulers with
// their corner, the origin of ruler and grid coordinates, the grid and the
// guidelines drawn over the viewports, the line of a guide being dragged out
// of a ruler, and the snapping that pulls tool positions onto all of these
// with its magenta highlight.
#pragma once

#include "DataView/GPU/Viewport/Decoration.h"
#include "DataView/ImageWindow/RulerSteps.h"
#include "DataView/ImageWindow/SnapEngine.h"
#include "document/viewapi/Assistant.h"

#include <QColor>

#include <vector>

namespace Qorva {
namespace DataView {

class CornerWidget;
class ImageWindowWidget;
class Ruler;

// Bits 0 to 15 the stipple pattern (0 draws nothing, 0xFFFF solid), bits 16
// to 23 the repeat factor (0 means 1).
using LineStyle = int;

struct GridScheme
{
    QColor color = QColor(Qt::gray);
    double step = 100.0; // one cell in the grid units
    int divisions = 1;   // minor cells per cell
    int units = UnitsPixels;
    LineStyle majorStyle = 0x17777;
    LineStyle minorStyle = 0x15555;
};

struct GuidelinesScheme
{
    QColor color = QColor(0, 255, 255, 255);
    LineStyle style = 0x1FFFF;
};

struct RulersScheme
{
    QColor background = QColor(Qt::white);
    QColor foreground = QColor(Qt::black);
    QColor marker = QColor(Qt::darkGray);
    int units = UnitsPixels;
};

// GUI thread only; owned by its window. The rulers and the corner are
// children of the window; the decorations are connected to the window's
// viewports while the assistant lives.
class WindowAssistant : public Assistant
{
public:
    explicit WindowAssistant(ImageWindowWidget* window);
    ~WindowAssistant() override;

    // The interface the workspace and the tools see.
    void SetRulersEnabled(bool enabled) override;
    void SetGridEnabled(bool enabled) override;
    void SetGuidelinesEnabled(bool enabled) override;
    void SetGuidelinesLocked(bool locked) override { m_guidesLocked = locked; }
    void SetSnapEnabled(bool enabled) override;
    void SetSnapMode(eSnapMode mode) override { m_snapMode = mode; }
    eSnapMode GetSnapMode() const override { return m_snapMode; }
    void SetGuidelines(const std::vector<Guideline>& guides) override;
    const std::vector<Guideline>& GetGuidelines() const override { return m_guides; }
    void SetGuideTool(AbstractTool* tool) override { m_guideTool = tool; }
    void SetSnapLayers(const std::vector<RectT<double>>& rects) override { m_layers = rects; }
    const std::vector<RectT<double>>& SnapLayers() const override { return m_layers; }
    void SetSnapPoints(const std::vector<PointT<double>>& points) override { m_points = points; }
    bool CanSnap(eSnapMode mode, const ViewportLink* viewport) const override;
    PointT<double> SnapToGuides(const PointT<double>& p, PointT<int>& axes, eSnapMode mode) override;
    PointT<double> SnapToGuides(const std::vector<PointT<double>>& points, PointT<int>& axes,
                                eSnapMode mode) override;
    PointT<double> SnapToGuides(const RectT<double>& r, PointT<int>& axes, eSnapMode mode) override;
    void HideSnapHighlight() override;
    Qt::Orientation GetGuideOrient() const override { return m_guideOrient; }
    void AttachGuideDragLine(bool attach) override;
    void SetGuideDragLine(const PointT<double>& from, const PointT<double>& to) override;

    // The same snaps with the assistant's own mode.
    PointT<double> SnapToGuides(const PointT<double>& p, PointT<int>& axes);
    bool CanSnapIn(eSnapMode mode, const GPU::FastViewport* viewport) const;

    bool RulersEnabled() const { return m_rulersEnabled; }
    bool GridEnabled() const { return m_gridEnabled; }
    bool GuidelinesEnabled() const { return m_guidesEnabled; }
    bool GuidelinesLocked() const { return m_guidesLocked; }
    bool SnapEnabled() const { return m_snapEnabled; }
    std::vector<Guideline>& GetGuidelinesRW() { return m_guides; }
    void RefreshGuidelines();
    AbstractTool* GuideTool() const { return m_guideTool; }
    void SetGuideOrient(Qt::Orientation orientation) { m_guideOrient = orientation; }
    void SetOrigin(const PointT<int>& origin);
    const PointT<int>& Origin() const { return m_origin; }
    void SetRulersUnits(int units);
    void SetRulersDPI(const PointT<double>& dpi);
    const PointT<double>& GetRulersDPI() const { return m_dpi; }
    static int RulerSize() { return 12; }
    void SetSchemeGrid(const GridScheme& s) { m_grid = s; }
    const GridScheme& GetSchemeGrid() const { return m_grid; }
    void SetSchemeGuidelines(const GuidelinesScheme& s) { m_guideScheme = s; }
    const GuidelinesScheme& GetSchemeGuidelines() const { return m_guideScheme; }
    void SetSchemeRulers(const RulersScheme& s) { m_rulersScheme = s; }
    const RulersScheme& GetSchemeRulers() const { return m_rulersScheme; }
    // The global pointer position for the rulers' markers; (0, 0) for none.
    void SetMouse(const PointT<int>& global);
    void Update(bool rulers, bool grid, bool guides);
    void SetSplitMode(eSplitMode mode);
    // Places the rulers and the corner at the top and left of r and takes
    // them off it; r's right and bottom are exclusive.
    void SetRulersGeometry(RectT<int>& r);
    void RetranslateActions();
    void RedrawGrid(eSplitIndex index);
    void RedrawGuides(eSplitIndex index);

    ImageWindowWidget* Window() const { return m_window; }
    Ruler* HorizontalRuler() const { return m_hruler; }
    Ruler* VerticalRuler() const { return m_vruler; }
    CornerWidget* Corner() const { return m_corner; }
    const GPU::Decoration& GridDecoration(int i) const { return m_gridDeco[i]; }
    const GPU::Decoration& GuideDecoration(int i) const { return m_guideDeco[i]; }
    const GPU::Decoration& SnapHighlight() const { return m_highlight; }
    const GPU::Decoration& GuideDragLine() const { return m_dragLine; }

private:
    SnapTargets targets() const;
    void drawHighlight(const std::vector<SnapLine>& lines);

    PointT<int> m_origin{0, 0};
    PointT<double> m_dpi{72.0, 72.0};
    AbstractTool* m_guideTool = nullptr;
    Qt::Orientation m_guideOrient = Qt::Horizontal;
    std::vector<Guideline> m_guides;
    std::vector<PointT<double>> m_points;
    std::vector<RectT<double>> m_layers;
    bool m_snapEnabled = true;
    bool m_rulersEnabled = false;
    bool m_gridEnabled = false;
    bool m_guidesEnabled = false;
    bool m_guidesLocked = false;
    bool m_slaveConnected = false;
    GridScheme m_grid;
    GuidelinesScheme m_guideScheme;
    RulersScheme m_rulersScheme;
    Ruler* m_vruler = nullptr;
    Ruler* m_hruler = nullptr;
    CornerWidget* m_corner = nullptr;
    ImageWindowWidget* m_window;
    eSnapMode m_snapMode =
        eSnapMode(SnapImageBounds | SnapGrid | SnapSelection | SnapGuidelines | SnapReserved |
                  eSnapModeFlag::SnapLayers | eSnapModeFlag::SnapPoints | SnapCenters);
    GPU::Decoration m_gridDeco[2];
    GPU::Decoration m_guideDeco[2];
    GPU::Decoration m_highlight;
    GPU::Decoration m_dragLine;
    GPU::FastViewport* m_dragLineViewport = nullptr;
};

} // namespace DataView
} // namespace Qorva
