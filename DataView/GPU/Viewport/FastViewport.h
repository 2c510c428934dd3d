// The widget that shows images: it keeps the view geometry (zoom, pivot,
// scroll, split shift), owns the draw items of the connected pyramids, keeps
// pointers to the connected decorations, schedules repaints and paints each
// frame with fixed-function OpenGL passes, redrawing only what changed when
// the image covers the view.
#pragma once

#include "DataView/GPU/OGL/GPUWidget.h"
#include "DataView/GPU/OGL/Texture2D.h"
#include "DataView/GPU/Viewport/ClipperItem.h"
#include "DataView/GPU/Viewport/Decoration.h"
#include "DataView/GPU/Viewport/DrawCapsTest.h"
#include "DataView/GPU/Viewport/DrawItemList.h"
#include "DataView/GPU/Viewport/DrawPasses.h"
#include "DataView/GPU/Viewport/RepaintScheduler.h"
#include "DataView/GPU/Viewport/TitleScheme.h"
#include "DataView/GPU/Viewport/ViewGeometry.h"
#include "color/xform/cProfile.h"

#include <QColor>
#include <QElapsedTimer>
#include <QMetaType>

#include <functional>
#include <vector>

namespace Qorva {

namespace DataStorage {
class DataPyramid;
}

namespace DataView {

// The look of one generated pattern: two colours and the cell or stripe size.
struct SpecialScheme
{
    QColor color1;
    QColor color2;
    int size = 0;

    bool operator==(const SpecialScheme& o) const
    {
        return color1 == o.color1 && color2 == o.color2 && size == o.size;
    }
    bool operator!=(const SpecialScheme& o) const { return !(*this == o); }
};

} // namespace DataView

namespace GPU {

using DPoint = PointT<double>;
using IPoint = PointT<int>;
using ISize = SizeT<int>;
using IRect = RectT<int>;

struct sHitTestResult
{
    Decoration* decoration = nullptr;
    std::vector<int> shapes;
};

// GUI thread only. Decorations are not owned and must be disconnected before
// they are destroyed; so must pyramids.
class FastViewportLink;

class FastViewport : public GPUWidget, public DrawPasses
{
    Q_OBJECT

public:
    explicit FastViewport(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~FastViewport() override;

    // Replaces the capability probe of the draw-capability test (tests inject
    // capabilities); an empty function restores the driver's probe.
    static void SetCapsProbe(const ProbeFunction& probe);

    // View queries.
    double ImageZoom() const { return m_geo.ImageZoom(); }
    PointT<double> ImageScale() const { return m_geo.ImageScale(); }
    PointT<double> ImagePivot() const { return m_geo.ImagePivot(); }
    PointT<double> ScrollOffset() const { return m_geo.ScrollOffset(); }
    PointT<double> SplitShift() const { return m_geo.SplitShift(); }
    SizeT<int> BaseImageSize() const;
    DrawItemWO* VisibleBaseImage() const { return m_items.VisibleBaseImage(); }
    SizeT<double> VirtImageSize() const;
    RectT<double> ImageViewRect(const DataStorage::DataPyramid* pyramid, bool clip) const;
    RectT<double> AntsBounds() const;
    std::vector<sHitTestResult> HitTest(const PointT<double>& point, int type) const;
    int ShownState() const { return m_shown; }
    bool FullRepaintPending() const { return m_fullRepaint; }

    // Coordinate maps; the pyramid selects its offset (none for the base image).
    PointT<double> Viewport2Image(const PointT<double>& p,
                                  const DataStorage::DataPyramid* pyr = nullptr) const;
    PointT<int> Viewport2Image(const PointT<int>& p, const DataStorage::DataPyramid* pyr = nullptr) const;
    RectT<double> Viewport2Image(const RectT<double>& r, const DataStorage::DataPyramid* pyr = nullptr) const;
    RectT<int> Viewport2Image(const RectT<int>& r, const DataStorage::DataPyramid* pyr = nullptr) const;
    LineT<double> Viewport2Image(const LineT<double>& l, const DataStorage::DataPyramid* pyr = nullptr) const;
    LineT<int> Viewport2Image(const LineT<int>& l, const DataStorage::DataPyramid* pyr = nullptr) const;
    SizeT<double> Viewport2Image(const SizeT<double>& s) const { return m_geo.Viewport2Image(s); }
    SizeT<int> Viewport2Image(const SizeT<int>& s) const { return m_geo.Viewport2Image(s); }
    tAffineTransform<double> Viewport2Image(const DataStorage::DataPyramid* pyr) const;
    PointT<double> Image2Viewport(const PointT<double>& p,
                                  const DataStorage::DataPyramid* pyr = nullptr) const;
    PointT<int> Image2Viewport(const PointT<int>& p, const DataStorage::DataPyramid* pyr = nullptr) const;
    RectT<double> Image2Viewport(const RectT<double>& r, const DataStorage::DataPyramid* pyr = nullptr) const;
    RectT<int> Image2Viewport(const RectT<int>& r, const DataStorage::DataPyramid* pyr = nullptr) const;
    LineT<double> Image2Viewport(const LineT<double>& l, const DataStorage::DataPyramid* pyr = nullptr) const;
    LineT<int> Image2Viewport(const LineT<int>& l, const DataStorage::DataPyramid* pyr = nullptr) const;
    SizeT<double> Image2Viewport(const SizeT<double>& s) const { return m_geo.Image2Viewport(s); }
    SizeT<int> Image2Viewport(const SizeT<int>& s) const { return m_geo.Image2Viewport(s); }
    tAffineTransform<double> Image2Viewport(const DataStorage::DataPyramid* pyr) const;

    void SetSplitShift(const PointT<double>& shift) { m_geo.SetSplitShift(shift); }

    // Sources.
    void Connect(DataStorage::DataPyramid* pyramid, const PointT<double>& offset, DataView::DrawEffect effect,
                 float opacity, eInsertMode mode, DataStorage::DataPyramid* reference);
    void Disconnect(DataStorage::DataPyramid* pyramid);
    void DisconnectAll();
    bool IsConnected(const DataStorage::DataPyramid* pyramid) const;
    void SetBaseOffset(DataStorage::DataPyramid* pyramid, const PointT<double>& offset, bool repaint);
    PointT<double> BaseOffset(const DataStorage::DataPyramid* pyramid) const;
    void SetDrawEffect(DataStorage::DataPyramid* pyramid, DataView::DrawEffect effect, bool repaint);
    DataView::DrawEffect DrawEffect(const DataStorage::DataPyramid* pyramid) const;
    void SetOpacity(DataStorage::DataPyramid* pyramid, float opacity, bool repaint);
    float Opacity(const DataStorage::DataPyramid* pyramid) const;
    void SetVisible(DataStorage::DataPyramid* pyramid, bool visible, bool repaint);
    bool IsVisible(const DataStorage::DataPyramid* pyramid) const;
    void SetChannelsFilter(DataStorage::DataPyramid* pyramid, const DataStorage::ChannelSet& channels,
                           bool repaint);
    DataStorage::ChannelSet ChannelsFilter(const DataStorage::DataPyramid* pyramid) const;

    // Decorations: over everything, by priority; or among the draw items.
    void Connect(Decoration* decoration, eInsertMode mode, Decoration* reference);
    void Connect(Decoration* decoration, DataView::DrawEffect effect, DataStorage::DataPyramid* reference,
                 eInsertMode mode);
    void Disconnect(Decoration* decoration);
    bool IsConnected(const Decoration* decoration) const;
    const std::vector<Decoration*>& Decorations() const { return m_decorations; }
    const DrawItemList& Items() const { return m_items; }

    // Schemes.
    void SetBgrColor(const QColor& color);
    QColor BgrColor() const { return m_bgrColor; }
    void SetSchemeTransparent(const DataView::SpecialScheme& scheme);
    void GetSchemeTransparent(DataView::SpecialScheme& scheme) const { scheme = m_transparent.scheme; }
    void SetSchemeProtect(const DataView::SpecialScheme& scheme);
    void GetSchemeProtect(DataView::SpecialScheme& scheme) const { scheme = m_protect.scheme; }
    void SetSchemeMaskColor(const QColor& color);
    QColor SchemeMaskColor() const { return m_maskColor; }
    void SetSchemeAnts(const DataView::SpecialScheme& scheme);
    void GetSchemeAnts(DataView::SpecialScheme& scheme) const { scheme = m_ants.scheme; }
    void SetTitle(const QString& title);
    QString Title() const { return m_title; }
    void SetTitleScheme(const DataView::TitleScheme& scheme);
    void GetTitleScheme(DataView::TitleScheme& scheme) const { scheme = m_titleScheme; }
    // The label image last rendered and where it was placed (null image: none shown).
    const QImage& TitleImage() const { return m_titleImage; }
    PointT<int> TitlePositionInView() const { return m_titlePos; }
    const Decoration& TitleDecoration() const { return m_titleDecoration; }

    // Repaint and animation.
    void StartAnimationTimer(int deferMS) { m_scheduler.StartAnimationTimer(deferMS); }
    void StopAnimationTimer() { m_scheduler.StopAnimationTimer(); }
    void TestAndRunAnimations() { m_scheduler.TestAndRunAnimations(); }
    void SyncAnimationTicks() { m_scheduler.SyncAnimationTicks(); }
    const RepaintScheduler& Scheduler() const { return m_scheduler; }
    int AnimationTicks() const { return m_scheduler.Ticks(); }
    // Tests step the marching ants without waiting for the clock.
    void AdvanceAnimationTicksForTest(int ticks);

    const CMM::cProfile::ptr_t& MonitorProfile() const { return m_monitor; }
    // The workspace's interface to this viewport (a child object).
    FastViewportLink* Link();

    // Overrides of the GL widget.
    bool DoTestDrawCaps() override;
    void OnInitializeGPU(bool keep) override;
    void OnCleanupGPU(bool keep) override;
    void OnResizeGPU(int width, int height) override;
    void OnPaintGPU() override;

    // The draw passes (begin answers whether to draw; end only after a true begin).
    bool Draw_MainPlane_Beg();
    void Draw_MainPlane(const PointT<float>* quad, const PointT<float>& origin, const SizeT<int>& tile,
                        cTexture2D& texture);
    void Draw_MainPlane_End();
    bool Draw_Protected_Beg(float opacity);
    void Draw_Protected(const PointT<float>* quad, const PointT<float>& origin, const SizeT<int>& tile,
                        cTexture2D& texture);
    void Draw_Protected_End();
    bool Draw_Overlay_Beg(float opacity, eTexFormat format);
    void Draw_Overlay(const PointT<float>* quad, const PointT<float>& origin, const SizeT<int>& tile,
                      cTexture2D& texture);
    void Draw_Overlay_End();
    bool Draw_Direct_Beg();
    void Draw_Direct(const PointT<float>* quad, const PointT<float>& origin, const SizeT<int>& tile,
                     cTexture2D& texture);
    void Draw_Direct_End();
    bool Draw_Direct3Map_Beg();
    void Draw_Direct3Map(const PointT<float>* quad, const PointT<float>& origin, const SizeT<int>& tile,
                         cTexture2D& texture);
    void Draw_Direct3Map_End();
    bool Draw_Mask_Beg(bool inside);
    void Draw_Mask(const PointT<float>* quad, const PointT<float>& origin, const SizeT<int>& tile,
                   cTexture2D& texture);
    void Draw_Mask_End();
    void MaskScissor(const RectT<int>* box);
    bool Draw_Contrast_Beg();
    void Draw_Contrast(const PointT<float>* quad, const PointT<float>& origin, const SizeT<int>& tile,
                       cTexture2D& texture);
    void Draw_Contrast_End();
    bool Draw_Ants_Beg();
    void Draw_Ants(const PointT<float>* quad, const PointT<float>& origin, const SizeT<int>& tile,
                   cTexture2D& texture);
    void Draw_Ants_End();
    bool Draw_Clipper_Beg(bool clear, float depth);
    void Draw_Clipper(const Detail::tRegion<int>& region);
    void Draw_Clipper_End();
    void Clipper_Stop();

    // Vector primitives (DrawPasses).
    void Draw_LineOverlay(const PointT<float>* points, int count, bool strip, const QColor& color,
                          int lineStyle, double width) override;
    void Draw_LineAnts(const PointT<float>* points, int count, bool strip, const QColor& color) override;
    void Draw_LineContrast(const PointT<float>* points, int count, bool strip, int lineStyle,
                           double width) override;
    void Draw_RectOverlay(const PointT<float>* corners, const QColor& color) override;
    void Draw_PieOverlay(const PointT<float>& centre, const PointT<float>* points, int count,
                         const QColor& color) override;
    void Draw_DotsOverlay(const PointT<float>* points, int count, const QColor& color, double size) override;
    void Draw_DotsContrast(const PointT<float>* points, int count, double size) override;

    // The viewport's own clip item for partial frames: the frame region.
    class sPartialDrawMask : public ClipperItem
    {
    public:
        sPartialDrawMask();
        void Init(const Detail::tRegion<int>& region);
        void GetDirtyBackground(RectT<int>& dirty, const RectT<int>& view) override;
        void PaintGPU(FastViewport* viewport, const Detail::tRegion<int>& frame) override;

    private:
        Detail::tRegion<int> m_region;
    };

    struct sDrawItem
    {
        DrawItemGPU* item = nullptr;
        ClipperItem* clipper = nullptr;
        RectT<int> clip;
    };

    // The last frame that drew, for tests: whether it was full, and its region.
    struct sFrameInfo
    {
        bool full = false;
        bool drawn = false;
        Detail::tRegion<int> region;
    };
    const sFrameInfo& LastFrame() const { return m_lastFrame; }
    // Frames that drew something since construction.
    int DrawnFrames() const { return m_drawnFrames; }

signals:
    void SetBaseImage();
    void ImageZoomed(double imageZoom);
    void ViewportMoved(const Qorva::GPU::DPoint& imagePivot);
    void ViewportSized(const Qorva::GPU::ISize& viewportSize);
    void EffectSchemeChanged(int effect);

public slots:
    void Repaint(int deferMS = 0);
    void Reset();
    void FitRect2Viewport(const Qorva::GPU::IRect& imageRect, bool testZoomRange = true);
    void Fit2Viewport(bool testZoomRange = false);
    void FitWidth2Viewport(bool testZoomRange = false);
    void FitHeight2Viewport(bool testZoomRange = false);
    void SetImageZoom(double imageZoom, bool testZoomRange = true);
    void SetImagePivot(const Qorva::GPU::DPoint& imagePivot, bool testPivotChange = true);
    void SetImagePivot(const Qorva::GPU::IPoint& imagePivot, bool testPivotChange = true);
    void SetImagePivotZoom(const Qorva::GPU::DPoint& imagePivot, double imageZoom, bool testZoomRange = true);
    void SetImagePivotZoom(const Qorva::GPU::IPoint& imagePivot, double imageZoom, bool testZoomRange = true);

private slots:
    void DecorationDestroyed(QObject* pObject);
    void SourceDestroyed(QObject* pObject);
    void SourceRecreated(int transaction);
    void SourceUpdated(int transaction);
    void SourceFullRepaint(int transaction);
    void MonitorProfileChanged(Qorva::CMM::cProfile::ptr_t rNewProfile,
                               Qorva::CMM::cProfile::ptr_t rOldProfile);
    void DecorationUpdated(bool fullRepaint);

protected:
    bool event(QEvent* e) override;
    void timerEvent(QTimerEvent* e) override;

private:
    struct sPattern
    {
        DataView::SpecialScheme scheme;
        bool ready = false;
        cTexture2D texture;
    };

    // The geometry with the current widget and base image sizes.
    ViewGeometry& G() const;
    void EmitBaseImage();
    void FullRepaint();
    void FullRepaintWhenVisible();
    // Signals and repaint after a view change, while the viewport is active.
    void AfterViewChange(ViewGeometry::eChange change);
    bool IsSource(const void* object) const;
    PointT<double> OffsetOf(const DataStorage::DataPyramid* pyramid) const;
    DrawItemList::ItemPtr MakeItem(const void* object, const PointT<double>& offset,
                                   DataView::DrawEffect effect, float opacity);
    DrawItemWO* SenderItem() const;
    void ConnectDecorationSignals(Decoration* decoration);
    void ReleaseItem(DrawItemGPU* item);
    void UpdateTitleDecoration();
    void AlignTitleDecoration();
    CMM::cProfile::ptr_t ScreenProfile() const;

    // Painting helpers.
    void GeneratePatterns();
    void FillDrawItems(std::vector<sDrawItem>& list, DrawItemGPU* item, Detail::tRegion<int>& frame,
                       const RectT<int>& clip);
    void PaintDrawItems(std::vector<sDrawItem>& list, const Detail::tRegion<int>& frame,
                        ClipperItem*& current);
    // The steps of a frame, in the order OnPaintGPU takes them.
    struct sFramePlan
    {
        RectT<int> view;           // the whole widget
        RectT<int> image;          // the part of the view the base image covers
        bool noImage = false;      // no base image in view: decorations only
        bool full = true;          // the whole view is redrawn
        bool clearMargins = false; // the background outside the image is cleared
        bool small = false;        // the image is narrower or lower than the view
    };
    sFramePlan PlanFrame(const RectT<int>& view, const RectT<int>& image, const SizeT<int>& base) const;
    void CollectDrawItems(const sFramePlan& plan, Detail::tRegion<int>& frame);
    void ClearBackground(const sFramePlan& plan);
    void MaskPartialFrame(const sFramePlan& plan, const Detail::tRegion<int>& frame,
                          sPartialDrawMask& imageMask, sPartialDrawMask& decorationMask);
    void PaintImageList(const sFramePlan& plan, const Detail::tRegion<int>& frame, ClipperItem*& current);
    void ContrastBlend(const std::function<void()>& draw);
    void PatternQuad(const PointT<float>* quad, const PointT<float>& origin, const SizeT<int>& tile,
                     const cTexture2D& texture, bool patternOnUnit0);
    bool BlendSquare() const;
    // The main plane's texture units: two (chessboard and tile) or one for a
    // tile without alpha.
    void SetMainPlaneUnits(bool opaque);

    mutable ViewGeometry m_geo;
    int m_shown = 0;
    RepaintScheduler m_scheduler;
    QElapsedTimer m_clock;
    long long m_clockOffset = 0;
    bool m_fullRepaint = true;
    QColor m_bgrColor{136, 136, 136, 255};
    DataView::TitleScheme m_titleScheme;
    QString m_title;
    Decoration m_titleDecoration;
    QImage m_titleImage;
    PointT<int> m_titlePos;
    sPattern m_ants;
    sPattern m_protect;
    sPattern m_transparent;
    QColor m_maskColor{255, 0, 0, 128};
    DrawItemList m_items;
    std::vector<Decoration*> m_decorations;
    // The connected pyramids, to tell them from decorations among the items.
    std::vector<const DataStorage::DataPyramid*> m_sources;
    std::vector<sDrawItem> m_imageList;
    std::vector<sDrawItem> m_decorationList;
    float m_clipDepth = 0;
    CMM::cProfile::ptr_t m_monitor;
    QPoint m_lastGlobal{-100000, -100000};
    int m_screenCount = 0;
    sFrameInfo m_lastFrame;
    int m_drawnFrames = 0;
    FastViewportLink* m_link = nullptr;
    // The texture the current mask pass reads the tile alpha from (1 or 0).
    int m_maskUnits = 1;
    // Whether the current mask pass colours where the tile alpha is (or is not).
    bool m_maskInside = false;
    // The scissor the mask pass began with (GL window coordinates), and whether
    // a tile's own scissor replaced it.
    // Tiles of one operand alpha, drawn together at the pass's end as flat
    // quads of the mask colour with that alpha: no texel to read for them.
    struct sFlatQuad
    {
        PointT<float> corners[4];
        float alpha;
    };
    std::vector<sFlatQuad> m_maskFlat;
    bool m_maskScissorOn = false;
    bool m_maskScissorSet = false;
    RectT<int> m_maskScissor;
    int m_mainOpaque = -1;
};

} // namespace GPU
} // namespace Qorva

Q_DECLARE_METATYPE(Qorva::GPU::DPoint)
Q_DECLARE_METATYPE(Qorva::GPU::ISize)
