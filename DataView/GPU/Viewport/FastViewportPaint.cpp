// The viewport's frame: which part of the view is redrawn, the background,
// and the draw lists with their clip items. The passes the draw items paint
// with are in FastViewportPasses.cpp and FastViewportPrimitives.cpp.
#include "DataView/GPU/Viewport/FastViewport.h"

#include <QOpenGLContext>
#include <qopengl.h>

namespace Qorva {
namespace GPU {

// --- Partial draw mask ----------------------------------------------------

FastViewport::sPartialDrawMask::sPartialDrawMask()
{
    // Inside makes the mask let pixels through where its region lies. Accumulate lets
    // PaintDrawItems go from one such mask to another without clearing the depth buffer in
    // between.
    m_flags = Flag_Inside | Flag_Accumulate;
}

// Must run before the mask is put into a draw list: until then it has no region to draw.
void FastViewport::sPartialDrawMask::Init(const Detail::tRegion<int>& region)
{
    m_region = region;
    const RectT<int>& box = m_region.BoundsBox();
    // The region is already in viewport pixels, so local and screen bounds are the same box.
    // Dropping the stale flags marks both as current.
    m_localBounds = RectT<double>(box);
    m_screenBounds = m_localBounds;
    m_flags &= ~(Flag_BoundsStale | Flag_CoordsStale);
}

void FastViewport::sPartialDrawMask::GetDirtyBackground(RectT<int>&, const RectT<int>&) {}

void FastViewport::sPartialDrawMask::PaintGPU(FastViewport* viewport, const Detail::tRegion<int>&)
{
    // Draws the mask's own region, not the one passed in. PaintDrawItems passes the entry's clip,
    // which for a mask is the bounding box, and that would also let through the gaps between the
    // region's rectangles.
    viewport->Draw_Clipper(m_region);
}

// --- Frame ----------------------------------------------------------------

void FastViewport::OnInitializeGPU(bool keep)
{
    GPUWidget::OnInitializeGPU(keep);
    // A new context has no earlier frame to keep, so the next paint has to cover the whole view.
    m_fullRepaint = true;
    // The passes switch the alpha test on and off but count on this function being set: fragments
    // with alpha 0 are dropped. Draw_Direct3Map changes it and puts it back in its End.
    glAlphaFunc(GL_GREATER, 0);
}

void FastViewport::OnCleanupGPU(bool keep)
{
    // With keep set, the textures stay as they are. Otherwise items, decorations and patterns give
    // up theirs before the base class cleans up.
    if (!keep) {
        for (const auto& item : m_items.Items())
            item->CleanupGPU(this);
        for (Decoration* decoration : m_decorations)
            decoration->CleanupGPU(this);
        for (sPattern* pattern : {&m_ants, &m_protect, &m_transparent}) {
            pattern->texture.Release();
            // Makes GeneratePatterns build the texture again at the next paint.
            pattern->ready = false;
        }
    }
    GPUWidget::OnCleanupGPU(keep);
}

void FastViewport::OnResizeGPU(int w, int h)
{
    m_fullRepaint = true;
    GPUWidget::OnResizeGPU(w, h);
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one pixel, with the origin at the top left and y running down. The depth range
    // of 0 to 1 turns z = 0 into depth 0 and z = -1 into depth 1, the two values the clip passes
    // work with.
    glOrtho(0, w, h, 0, 0, 1);
    glMatrixMode(GL_MODELVIEW);
    MonitorProfileChanged(ScreenProfile(), m_monitor);
    AlignTitleDecoration();
    if (m_shown >= 1) {
        SetImagePivot(m_geo.ImagePivot(), true);
        // Sent after the pivot has been set for the new size, so a listener that asks for
        // coordinates gets those of the resized view.
        emit ViewportSized(ISize(width(), height()));
    }
}

void FastViewport::GeneratePatterns()
{
    // Called in each paint; once a pattern is ready this costs a test of its flag.
    if (!m_ants.ready) {
        GenerateDiagonal(m_ants.texture, m_ants.scheme.size, m_ants.scheme.color1, m_ants.scheme.color2);
        m_ants.ready = true;
    }
    for (sPattern* pattern : {&m_protect, &m_transparent})
        if (!pattern->ready) {
            GenerateChess(pattern->texture, pattern->scheme.size, pattern->scheme.color1,
                          pattern->scheme.color2);
            pattern->ready = true;
        }
}

// Asks one item what it has to redraw inside clip, adds that to the frame's region and appends the
// item with its clipper. An item that declines, or whose clipper hides it whole, adds nothing to
// the frame.
void FastViewport::FillDrawItems(std::vector<sDrawItem>& list, DrawItemGPU* item, Detail::tRegion<int>& frame,
                                 const RectT<int>& clip)
{
    Detail::tRegion<int> local;
    int pending = 0;
    const bool taking = item->AddDirtyBackgroundGPU(this, local, clip, m_scheduler.AnimationStep(), pending);
    // Reported before the item can be turned away, so the scheduler also hears of work from an
    // item that does not paint in this frame.
    m_scheduler.AddPending(pending);
    if (!taking) return;
    sDrawItem entry{item, nullptr, RectT<int>(0, 0, 0, 0)};
    ClipperItem* clipper = item->GetClipperItem();
    if (clipper && !clipper->LocalBounds().isEmpty()) {
        RectT<int> rect;
        clipper->GetDirtyBackground(rect, clip);
        const RectT<int> box = local.isEmpty() ? RectT<int>() : local.BoundsBox();
        // A clipper that cuts away matters where it meets the item's box. With an item box of (0,
        // 0, 100, 100) and a clipper rectangle of (80, 80, 150, 150), the clip is (80, 80, 100,
        // 100). If the two do not meet, the item is drawn without a clipper.
        if (!clipper->IsInside()) {
            if (!rect.isEmpty()) {
                const RectT<int> cut = rect & box;
                if (!cut.isEmpty()) entry.clipper = clipper, entry.clip = cut;
            }
        } else {
            // An inside clipper shows the item within its own shape, so without an overlap nothing
            // of the item can be seen. Returning here also keeps its dirty rectangles out of the
            // frame.
            if (rect.isEmpty() || (rect & box).isEmpty()) return;
            entry.clipper = clipper, entry.clip = rect;
        }
    }
    for (const RectT<int>& r : local.rects)
        frame.Include(r);
    list.push_back(entry);
}

// Paints the list in order and changes the depth clip when the clipper differs from the one in
// force. The caller owns current, so the state carries over from one list to the next.
void FastViewport::PaintDrawItems(std::vector<sDrawItem>& list, const Detail::tRegion<int>& frame,
                                  ClipperItem*& current)
{
    for (sDrawItem& entry : list) {
        // Skipped before the clipper is looked at, so an item that does not paint costs no clip
        // pass.
        if (!entry.item->CanPaintGPU(frame)) continue;
        if (entry.clipper != current) {
            if (entry.clipper) {
                // The old clip may stay in the depth buffer if both the old and the new clipper
                // accumulate; then the new shape is added to it.
                const bool clear = !(current && entry.clipper->IsAccumulate() && current->IsAccumulate());
                // An inside clipper starts from depth 1 and draws its shape at 0; the other kind
                // starts from 0 and draws its shape at 1. Items at depth 0 then pass inside the
                // shape or outside it. If there is no depth buffer this returns false and the item
                // is painted without the new clip.
                if (Draw_Clipper_Beg(clear, entry.clipper->IsInside() ? 1.0f : 0.0f)) {
                    entry.clipper->PaintGPU(this, Detail::tRegion<int>(entry.clip));
                    Draw_Clipper_End();
                }
            } else {
                Clipper_Stop();
            }
            current = entry.clipper;
        }
        entry.item->PaintGPU(this, frame);
    }
}

void FastViewport::OnPaintGPU()
{
    SyncAnimationTicks();
    GeneratePatterns();
    const int W = width(), H = height();
    const RectT<int> V(0, 0, W, H);
    const SizeT<int> base = BaseImageSize();
    // The image's rectangle on the screen, cut to the view: it is empty when the image is scrolled
    // out of sight.
    const RectT<int> VR = G().Image2Viewport(RectT<int>(0, 0, base.width, base.height)) & V;
    m_imageList.clear();
    m_decorationList.clear();
    Detail::tRegion<int> R;
    if (V.isEmpty()) {
        m_fullRepaint = false;
        TestAndRunAnimations();
        return;
    }

    const sFramePlan plan = PlanFrame(V, VR, base);
    if (plan.full) R.Include(V);
    CollectDrawItems(plan, R);

    // A plan can ask for a full frame on its own account, as for a small image. If no item has
    // anything to paint and no repaint was requested, that is dropped and the last frame stays.
    if (!R.isEmpty() && m_imageList.empty() && m_decorationList.empty() && !m_fullRepaint) R.SetEmpty();
    // Cleared after PlanFrame and the test above have read it; earlier, a requested repaint would
    // be lost.
    m_fullRepaint = false;
    if (R.isEmpty()) {
        // The preserved buffer keeps the last frame: nothing to draw.
        TestAndRunAnimations();
        return;
    }

    ClearBackground(plan);

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (!BeginScene()) return;
    m_lastFrame.full = plan.full;
    m_lastFrame.drawn = true;
    m_lastFrame.region = R;
    ++m_drawnFrames;

    // The draw lists will hold pointers to these masks, so both must live until the two lists are
    // painted. The next paint empties the lists before it reads them.
    sPartialDrawMask imageMask, decorationMask;
    MaskPartialFrame(plan, R, imageMask, decorationMask);

    ClipperItem* current = nullptr;
    if (!plan.noImage) PaintImageList(plan, R, current);
    // Decorations come after the images and so lie on top of them.
    PaintDrawItems(m_decorationList, R, current);
    if (current) Clipper_Stop();
    EndScene();
    TestAndRunAnimations();
}

FastViewport::sFramePlan FastViewport::PlanFrame(const RectT<int>& V, const RectT<int>& VR,
                                                 const SizeT<int>& base) const
{
    sFramePlan plan;
    plan.view = V;
    plan.image = VR;
    plan.noImage = VR.isEmpty() || base.width < 1 || base.height < 1;
    if (plan.noImage) return plan;
    const int W = V.width(), H = V.height();
    // True when the visible part of the image leaves a margin in at least one direction.
    plan.small = VR.width() < V.width() || VR.height() < V.height();
    // The areas are compared in 64 bits so that the factor 9 cannot overflow. In a view of 900 x
    // 600, an image of 300 x 200 gives 9 * 60000 = 540000, which equals the view's area, so the
    // frame is redrawn whole. One of 400 x 300 gives 1080000, and just the margins are cleared.
    const long long areaVR = (long long)VR.width() * VR.height(), areaV = (long long)W * H;
    if (objectName() == QLatin1String("NavigatorViewport"))
        plan.full = true;
    else if (plan.small && 9 * areaVR <= areaV)
        plan.full = true;
    else if (plan.small)
        plan.clearMargins = true, plan.full = m_fullRepaint;
    else
        plan.full = m_fullRepaint;
    return plan;
}

void FastViewport::CollectDrawItems(const sFramePlan& plan, Detail::tRegion<int>& R)
{
    // Image items are limited to the image's visible rectangle, decorations to the whole view,
    // since they may lie beside the image.
    if (!plan.noImage)
        for (const auto& item : m_items.Items())
            FillDrawItems(m_imageList, item.get(), R, plan.image);
    for (Decoration* decoration : m_decorations)
        FillDrawItems(m_decorationList, decoration, R, plan.view);
}

void FastViewport::ClearBackground(const sFramePlan& plan)
{
    if (!plan.full && !plan.clearMargins) return;
    const RectT<int>& V = plan.view;
    const RectT<int>& VR = plan.image;
    const int W = V.width(), H = V.height();
    glClearColor(float(m_bgrColor.red()) / 255.0f, float(m_bgrColor.green()) / 255.0f,
                 float(m_bgrColor.blue()) / 255.0f, float(m_bgrColor.alpha()) / 255.0f);
    if (plan.full) {
        glClear(GL_COLOR_BUFFER_BIT);
    } else if (VR != V) {
        glEnable(GL_SCISSOR_TEST);
        // Four strips around the image that do not overlap. For a view of 800 x 600 and an image
        // at (100, 50, 700, 550) they are (0, 0, 800, 50), (0, 50, 100, 550), (700, 50, 800, 550)
        // and (0, 550, 800, 600).
        const RectT<int> boxes[4] = {RectT<int>(0, 0, W, VR.top), RectT<int>(0, VR.top, VR.left, VR.bottom),
                                     RectT<int>(VR.right, VR.top, W, VR.bottom),
                                     RectT<int>(0, VR.bottom, W, H)};
        for (const RectT<int>& b : boxes) {
            if (b.isEmpty()) continue;
            // The scissor counts y from the bottom: in a view 600 high, the strip from 0 to 50
            // starts at y = 550.
            glScissor(b.left, H - b.bottom, b.width(), b.height());
            glClear(GL_COLOR_BUFFER_BIT);
        }
        glDisable(GL_SCISSOR_TEST);
    }
}

void FastViewport::MaskPartialFrame(const sFramePlan& plan, const Detail::tRegion<int>& R,
                                    sPartialDrawMask& imageMask, sPartialDrawMask& decorationMask)
{
    // A region that covers the whole view masks nothing: skip the masks.
    const RectT<int>& V = plan.view;
    long long covered = 0;
    for (const RectT<int>& r : R.rects) {
        const RectT<int> c = r & V;
        if (!c.isEmpty()) covered += (long long)c.width() * c.height();
    }
    const bool masked = !plan.full && covered < (long long)V.width() * V.height();
    if (!masked) return;
    imageMask.Init(R);
    decorationMask.Init(R);
    // An item with a clipper of its own keeps it; the mask goes to the others.
    for (sDrawItem& e : m_imageList)
        if (!e.clipper) e.clipper = &imageMask, e.clip = R.BoundsBox();
    for (sDrawItem& e : m_decorationList)
        if (!e.clipper) e.clipper = &decorationMask, e.clip = R.BoundsBox();
}

void FastViewport::PaintImageList(const sFramePlan& plan, const Detail::tRegion<int>& R,
                                  ClipperItem*& current)
{
    const RectT<int>& VR = plan.image;
    const int H = plan.view.height();
    bool scissor = false;
    if (plan.small) {
        // The outline runs one pixel outside the image: for (100, 50, 700, 550) through (99, 49),
        // (700, 49), (700, 550) and (99, 550). The fifth point closes the strip.
        const PointT<float> frameLine[5] = {PointT<float>(float(VR.left - 1), float(VR.top - 1)),
                                            PointT<float>(float(VR.right), float(VR.top - 1)),
                                            PointT<float>(float(VR.right), float(VR.bottom)),
                                            PointT<float>(float(VR.left - 1), float(VR.bottom)),
                                            PointT<float>(float(VR.left - 1), float(VR.top - 1))};
        Draw_LineOverlay(frameLine, 5, true, Qt::black, 0x1FFFF, 1.0);
        // Switched on after the outline, which lies outside this box and would be cut away.
        glEnable(GL_SCISSOR_TEST);
        glScissor(VR.left, H - VR.bottom, VR.width(), VR.height());
        scissor = true;
    }
    PaintDrawItems(m_imageList, R, current);
    // Off again before the decorations, which may be drawn anywhere in the view.
    if (scissor) glDisable(GL_SCISSOR_TEST);
}

} // namespace GPU
} // namespace Qorva
