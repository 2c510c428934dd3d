// The viewport's frame: which part of the view is redrawn, the background,
// the draw lists with their clip items, and the fixed-function passes with
// which draw items put textures and lines on the screen.
#include "DataView/GPU/Viewport/FastViewport.h"

#include "DataView/GPU/OGL/GLContext.h"
#include "DataView/GPU/OGL/OGLEntryPoints.h"

#include <QOpenGLContext>
#include <qopengl.h>

#include <algorithm>
#include <cmath>

namespace Qorva {
namespace GPU {

namespace {

void activeUnit(int unit)
{
    if (OGL::glActiveTextureARB)
        OGL::glActiveTextureARB(GLenum(GL_TEXTURE0 + unit));
    else
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
}

void texCoord(int unit, float s, float t)
{
    if (OGL::glMultiTexCoord2fARB)
        OGL::glMultiTexCoord2fARB(GLenum(GL_TEXTURE0 + unit), s, t);
    else
        glMultiTexCoord2f(GLenum(GL_TEXTURE0 + unit), s, t);
}

// One combiner stage: rgb and alpha functions with up to three and two
// (source, operand) arguments.
struct Arg
{
    GLenum source;
    GLenum operand;
};

void combine(GLenum rgbMode, std::initializer_list<Arg> rgb, GLenum alphaMode,
             std::initializer_list<Arg> alpha)
{
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GLint(rgbMode));
    int i = 0;
    for (const Arg& a : rgb) {
        glTexEnvi(GL_TEXTURE_ENV, GLenum(GL_SOURCE0_RGB + i), GLint(a.source));
        glTexEnvi(GL_TEXTURE_ENV, GLenum(GL_OPERAND0_RGB + i), GLint(a.operand));
        ++i;
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GLint(alphaMode));
    i = 0;
    for (const Arg& a : alpha) {
        // Alpha operands are given as colour operands.
        const GLenum op = a.operand == GL_SRC_COLOR             ? GL_SRC_ALPHA
                          : a.operand == GL_ONE_MINUS_SRC_COLOR ? GL_ONE_MINUS_SRC_ALPHA
                                                                : a.operand;
        glTexEnvi(GL_TEXTURE_ENV, GLenum(GL_SOURCE0_ALPHA + i), GLint(a.source));
        glTexEnvi(GL_TEXTURE_ENV, GLenum(GL_OPERAND0_ALPHA + i), GLint(op));
        ++i;
    }
}

void envColor(float r, float g, float b, float a)
{
    const GLfloat c[4] = {r, g, b, a};
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, c);
}

void resetUnit(int unit)
{
    activeUnit(unit);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
}

void blendOff()
{
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
}

void blendOn()
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// Opacity arguments: below 1e-5 (or negative) nothing is drawn, above 1 is 1.
bool opacityOk(float& opacity)
{
    if (!(opacity >= 1e-5f)) return false;
    if (opacity > 1) opacity = 1;
    return true;
}

void bindPattern(const cTexture2D& pattern)
{
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, pattern.GLName());
}

void bindTile(OGL::cContext* context, cTexture2D& texture, int unit)
{
    activeUnit(unit);
    glEnable(GL_TEXTURE_2D);
    texture.Bind(context, unit);
}

// Tile coordinates of a quad corner: (0, 0) at the top-left to the data's
// share of the texture at the bottom-right.
void tileCoords(const SizeT<int>& tile, const cTexture2D& texture, float (&s)[2], float (&t)[2])
{
    s[0] = 0, t[0] = 0;
    s[1] = texture.Width() > 0 ? float(tile.width) / float(texture.Width()) : 0;
    t[1] = texture.Height() > 0 ? float(tile.height) / float(texture.Height()) : 0;
}

// The strip order top-left, top-right, bottom-left, bottom-right of a quad
// given top-left, top-right, bottom-right, bottom-left, with the tile's own
// corner coordinates.
constexpr int kStrip[4] = {0, 1, 3, 2};
constexpr int kTileS[4] = {0, 1, 1, 0};
constexpr int kTileT[4] = {0, 0, 1, 1};

PointT<float> screenVertex(const PointT<float>& p)
{
    return PointT<float>(p.x + 0.375f, p.y + 0.375f);
}

void vertexList(const PointT<float>* points, int count)
{
    for (int i = 0; i < count; ++i) {
        const PointT<float> v = screenVertex(points[i]);
        glVertex2f(v.x, v.y);
    }
}

bool colorUsable(const QColor& color, float& alpha)
{
    alpha = std::clamp(float(color.alphaF()), 0.0f, 1.0f);
    return alpha >= 1e-5f;
}

void setColor(const QColor& color, float alpha)
{
    glColor4f(float(color.red()) / 255.0f, float(color.green()) / 255.0f, float(color.blue()) / 255.0f,
              alpha);
}

} // namespace

// --- Partial draw mask ----------------------------------------------------

FastViewport::sPartialDrawMask::sPartialDrawMask()
{
    m_flags = Flag_Inside | Flag_Accumulate;
}

void FastViewport::sPartialDrawMask::Init(const Detail::tRegion<int>& region)
{
    m_region = region;
    const RectT<int>& box = m_region.BoundsBox();
    m_localBounds = RectT<double>(box);
    m_screenBounds = m_localBounds;
    m_flags &= ~(Flag_BoundsStale | Flag_CoordsStale);
}

void FastViewport::sPartialDrawMask::GetDirtyBackground(RectT<int>&, const RectT<int>&) {}

void FastViewport::sPartialDrawMask::PaintGPU(FastViewport* viewport, const Detail::tRegion<int>&)
{
    viewport->Draw_Clipper(m_region);
}

// --- Frame ----------------------------------------------------------------

void FastViewport::OnInitializeGPU(bool keep)
{
    GPUWidget::OnInitializeGPU(keep);
    m_fullRepaint = true;
    glAlphaFunc(GL_GREATER, 0);
}

void FastViewport::OnCleanupGPU(bool keep)
{
    if (!keep) {
        for (const auto& item : m_items.Items())
            item->CleanupGPU(this);
        for (Decoration* decoration : m_decorations)
            decoration->CleanupGPU(this);
        for (sPattern* pattern : {&m_ants, &m_protect, &m_transparent}) {
            pattern->texture.Release();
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
    glOrtho(0, w, h, 0, 0, 1);
    glMatrixMode(GL_MODELVIEW);
    MonitorProfileChanged(ScreenProfile(), m_monitor);
    AlignTitleDecoration();
    if (m_shown >= 1) {
        SetImagePivot(m_geo.ImagePivot(), true);
        emit ViewportSized(ISize(width(), height()));
    }
}

void FastViewport::GeneratePatterns()
{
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

void FastViewport::FillDrawItems(std::vector<sDrawItem>& list, DrawItemGPU* item, Detail::tRegion<int>& frame,
                                 const RectT<int>& clip)
{
    Detail::tRegion<int> local;
    int pending = 0;
    const bool taking = item->AddDirtyBackgroundGPU(this, local, clip, m_scheduler.AnimationStep(), pending);
    m_scheduler.AddPending(pending);
    if (!taking) return;
    sDrawItem entry{item, nullptr, RectT<int>(0, 0, 0, 0)};
    ClipperItem* clipper = item->GetClipperItem();
    if (clipper && !clipper->LocalBounds().isEmpty()) {
        RectT<int> rect;
        clipper->GetDirtyBackground(rect, clip);
        const RectT<int> box = local.isEmpty() ? RectT<int>() : local.BoundsBox();
        if (!clipper->IsInside()) {
            if (!rect.isEmpty()) {
                const RectT<int> cut = rect & box;
                if (!cut.isEmpty()) entry.clipper = clipper, entry.clip = cut;
            }
        } else {
            if (rect.isEmpty() || (rect & box).isEmpty()) return;
            entry.clipper = clipper, entry.clip = rect;
        }
    }
    for (const RectT<int>& r : local.rects)
        frame.Include(r);
    list.push_back(entry);
}

void FastViewport::PaintDrawItems(std::vector<sDrawItem>& list, const Detail::tRegion<int>& frame,
                                  ClipperItem*& current)
{
    for (sDrawItem& entry : list) {
        if (!entry.item->CanPaintGPU(frame)) continue;
        if (entry.clipper != current) {
            if (entry.clipper) {
                const bool clear = !(current && entry.clipper->IsAccumulate() && current->IsAccumulate());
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
    const RectT<int> VR = G().Image2Viewport(RectT<int>(0, 0, base.width, base.height)) & V;
    m_imageList.clear();
    m_decorationList.clear();
    Detail::tRegion<int> R;
    if (V.isEmpty()) {
        m_fullRepaint = false;
        TestAndRunAnimations();
        return;
    }

    const bool noImage = VR.isEmpty() || base.width < 1 || base.height < 1;
    bool full = true, clearMargins = false, small = false;
    if (!noImage) {
        small = VR.width() < V.width() || VR.height() < V.height();
        const long long areaVR = (long long)VR.width() * VR.height(), areaV = (long long)W * H;
        if (objectName() == QLatin1String("NavigatorViewport"))
            full = true;
        else if (small && 9 * areaVR <= areaV)
            full = true;
        else if (small)
            clearMargins = true, full = m_fullRepaint;
        else
            full = m_fullRepaint;
    }
    if (full) R.Include(V);

    if (!noImage)
        for (const auto& item : m_items.Items())
            FillDrawItems(m_imageList, item.get(), R, VR);
    for (Decoration* decoration : m_decorations)
        FillDrawItems(m_decorationList, decoration, R, V);

    if (!R.isEmpty() && m_imageList.empty() && m_decorationList.empty() && !m_fullRepaint) R.SetEmpty();
    m_fullRepaint = false;
    if (R.isEmpty()) {
        // The preserved buffer keeps the last frame: nothing to draw.
        TestAndRunAnimations();
        return;
    }

    if (full || clearMargins) {
        glClearColor(float(m_bgrColor.red()) / 255.0f, float(m_bgrColor.green()) / 255.0f,
                     float(m_bgrColor.blue()) / 255.0f, float(m_bgrColor.alpha()) / 255.0f);
        if (full) {
            glClear(GL_COLOR_BUFFER_BIT);
        } else if (VR != V) {
            glEnable(GL_SCISSOR_TEST);
            const RectT<int> boxes[4] = {
                RectT<int>(0, 0, W, VR.top), RectT<int>(0, VR.top, VR.left, VR.bottom),
                RectT<int>(VR.right, VR.top, W, VR.bottom), RectT<int>(0, VR.bottom, W, H)};
            for (const RectT<int>& b : boxes) {
                if (b.isEmpty()) continue;
                glScissor(b.left, H - b.bottom, b.width(), b.height());
                glClear(GL_COLOR_BUFFER_BIT);
            }
            glDisable(GL_SCISSOR_TEST);
        }
    }

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (!BeginScene()) return;
    m_lastFrame.full = full;
    m_lastFrame.drawn = true;
    m_lastFrame.region = R;
    ++m_drawnFrames;

    // A region that covers the whole view masks nothing: skip the masks.
    long long covered = 0;
    for (const RectT<int>& r : R.rects) {
        const RectT<int> c = r & V;
        if (!c.isEmpty()) covered += (long long)c.width() * c.height();
    }
    const bool masked = !full && covered < (long long)W * H;
    sPartialDrawMask imageMask, decorationMask;
    if (masked) {
        imageMask.Init(R);
        decorationMask.Init(R);
        for (sDrawItem& e : m_imageList)
            if (!e.clipper) e.clipper = &imageMask, e.clip = R.BoundsBox();
        for (sDrawItem& e : m_decorationList)
            if (!e.clipper) e.clipper = &decorationMask, e.clip = R.BoundsBox();
    }

    ClipperItem* current = nullptr;
    if (!noImage) {
        bool scissor = false;
        if (small) {
            const PointT<float> frameLine[5] = {PointT<float>(float(VR.left - 1), float(VR.top - 1)),
                                                PointT<float>(float(VR.right), float(VR.top - 1)),
                                                PointT<float>(float(VR.right), float(VR.bottom)),
                                                PointT<float>(float(VR.left - 1), float(VR.bottom)),
                                                PointT<float>(float(VR.left - 1), float(VR.top - 1))};
            Draw_LineOverlay(frameLine, 5, true, Qt::black, 0x1FFFF, 1.0);
            glEnable(GL_SCISSOR_TEST);
            glScissor(VR.left, H - VR.bottom, VR.width(), VR.height());
            scissor = true;
        }
        PaintDrawItems(m_imageList, R, current);
        if (scissor) glDisable(GL_SCISSOR_TEST);
    }
    PaintDrawItems(m_decorationList, R, current);
    if (current) Clipper_Stop();
    EndScene();
    TestAndRunAnimations();
}

// --- Passes ---------------------------------------------------------------

bool FastViewport::BlendSquare() const
{
    const GPUCaps::ptr_t caps = getGPUCaps();
    return caps && caps->extensions.testFlag(OGL::Ext_NV_blend_square);
}

void FastViewport::PatternQuad(const PointT<float>* quad, const PointT<float>& origin, const SizeT<int>& tile,
                               const cTexture2D& texture, bool)
{
    const float pw = 64.0f, ph = 64.0f;
    float ts[2], tt[2];
    tileCoords(tile, texture, ts, tt);
    // Patterns repeat: both corners move by the same whole periods.
    const float ps0 = (quad[0].x - origin.x) / pw, pt0 = (quad[0].y - origin.y) / ph;
    const float shiftS = std::floor(ps0), shiftT = std::floor(pt0);
    glBegin(GL_TRIANGLE_STRIP);
    for (int k : kStrip) {
        const PointT<float>& p = quad[k];
        texCoord(0, (p.x - origin.x) / pw - shiftS, (p.y - origin.y) / ph - shiftT);
        texCoord(1, ts[kTileS[k]], tt[kTileT[k]]);
        glVertex2f(p.x, p.y);
    }
    glEnd();
}

namespace {

void tileQuad(const PointT<float>* quad, const SizeT<int>& tile, const cTexture2D& texture)
{
    float ts[2], tt[2];
    tileCoords(tile, texture, ts, tt);
    glBegin(GL_TRIANGLE_STRIP);
    for (int k : kStrip) {
        texCoord(0, ts[kTileS[k]], tt[kTileT[k]]);
        glVertex2f(quad[k].x, quad[k].y);
    }
    glEnd();
}

} // namespace

bool FastViewport::Draw_MainPlane_Beg()
{
    m_mainOpaque = -1;
    SetMainPlaneUnits(false);
    return true;
}

void FastViewport::SetMainPlaneUnits(bool opaque)
{
    if (m_mainOpaque == int(opaque)) return;
    m_mainOpaque = int(opaque);
    if (opaque) {
        // A tile without alpha covers the chessboard whole: the mix by its
        // alpha gives its own colour, so one texture unit draws the same pixels.
        activeUnit(1);
        glBindTexture(GL_TEXTURE_2D, 0);
        glDisable(GL_TEXTURE_2D);
        activeUnit(0);
        glEnable(GL_TEXTURE_2D);
        combine(GL_REPLACE, {{GL_TEXTURE, GL_SRC_COLOR}}, GL_REPLACE, {{GL_TEXTURE, GL_SRC_COLOR}});
        return;
    }
    activeUnit(0);
    bindPattern(m_transparent.texture);
    combine(GL_REPLACE, {{GL_TEXTURE, GL_SRC_COLOR}}, GL_REPLACE, {{GL_TEXTURE, GL_SRC_COLOR}});
    activeUnit(1);
    glEnable(GL_TEXTURE_2D);
    combine(GL_INTERPOLATE,
            {{GL_TEXTURE, GL_SRC_COLOR}, {GL_PREVIOUS, GL_SRC_COLOR}, {GL_TEXTURE, GL_SRC_ALPHA}}, GL_REPLACE,
            {{GL_PREVIOUS, GL_SRC_COLOR}});
}

void FastViewport::Draw_MainPlane(const PointT<float>* quad, const PointT<float>& origin,
                                  const SizeT<int>& tile, cTexture2D& texture)
{
    if (!HasTextureAlpha(texture.Format())) {
        SetMainPlaneUnits(true);
        bindTile(CurrentContext(), texture, 0);
        tileQuad(quad, tile, texture);
        return;
    }
    SetMainPlaneUnits(false);
    bindTile(CurrentContext(), texture, 1);
    PatternQuad(quad, origin, tile, texture, true);
}

void FastViewport::Draw_MainPlane_End()
{
    resetUnit(1);
    resetUnit(0);
}

bool FastViewport::Draw_Protected_Beg(float opacity)
{
    if (!opacityOk(opacity)) return false;
    glEnable(GL_ALPHA_TEST);
    blendOn();
    activeUnit(0);
    bindPattern(m_protect.texture);
    combine(GL_REPLACE, {{GL_TEXTURE, GL_SRC_COLOR}}, GL_REPLACE, {{GL_TEXTURE, GL_SRC_COLOR}});
    activeUnit(1);
    glEnable(GL_TEXTURE_2D);
    if (opacity == 1.0f) {
        combine(GL_REPLACE, {{GL_PREVIOUS, GL_SRC_COLOR}}, GL_REPLACE, {{GL_TEXTURE, GL_SRC_COLOR}});
    } else {
        envColor(1, 1, 1, opacity);
        combine(GL_REPLACE, {{GL_PREVIOUS, GL_SRC_COLOR}}, GL_MODULATE,
                {{GL_TEXTURE, GL_SRC_COLOR}, {GL_CONSTANT, GL_SRC_COLOR}});
    }
    return true;
}

void FastViewport::Draw_Protected(const PointT<float>* quad, const PointT<float>& origin,
                                  const SizeT<int>& tile, cTexture2D& texture)
{
    if (texture.Uniformity() < 0) return;
    bindTile(CurrentContext(), texture, 1);
    PatternQuad(quad, origin, tile, texture, true);
}

void FastViewport::Draw_Protected_End()
{
    resetUnit(1);
    resetUnit(0);
    blendOff();
    glDisable(GL_ALPHA_TEST);
}

bool FastViewport::Draw_Overlay_Beg(float opacity, eTexFormat format)
{
    if (!opacityOk(opacity)) return false;
    glEnable(GL_ALPHA_TEST);
    blendOn();
    activeUnit(0);
    glEnable(GL_TEXTURE_2D);
    if (opacity > 0.99999f) {
        combine(GL_REPLACE, {{GL_TEXTURE, GL_SRC_COLOR}}, GL_REPLACE, {{GL_TEXTURE, GL_SRC_COLOR}});
    } else {
        envColor(1, 1, 1, opacity);
        if (HasTextureAlpha(format))
            combine(GL_REPLACE, {{GL_TEXTURE, GL_SRC_COLOR}}, GL_MODULATE,
                    {{GL_TEXTURE, GL_SRC_COLOR}, {GL_CONSTANT, GL_SRC_COLOR}});
        else
            combine(GL_REPLACE, {{GL_TEXTURE, GL_SRC_COLOR}}, GL_REPLACE, {{GL_CONSTANT, GL_SRC_COLOR}});
    }
    return true;
}

void FastViewport::Draw_Overlay(const PointT<float>* quad, const PointT<float>&, const SizeT<int>& tile,
                                cTexture2D& texture)
{
    if (texture.Uniformity() < 0) return;
    bindTile(CurrentContext(), texture, 0);
    tileQuad(quad, tile, texture);
}

void FastViewport::Draw_Overlay_End()
{
    resetUnit(0);
    blendOff();
    glDisable(GL_ALPHA_TEST);
}

bool FastViewport::Draw_Direct_Beg()
{
    activeUnit(0);
    glEnable(GL_TEXTURE_2D);
    envColor(1, 1, 1, 1);
    combine(GL_REPLACE, {{GL_TEXTURE, GL_SRC_ALPHA}}, GL_REPLACE, {{GL_CONSTANT, GL_SRC_COLOR}});
    return true;
}

void FastViewport::Draw_Direct(const PointT<float>* quad, const PointT<float>&, const SizeT<int>& tile,
                               cTexture2D& texture)
{
    bindTile(CurrentContext(), texture, 0);
    tileQuad(quad, tile, texture);
}

void FastViewport::Draw_Direct_End()
{
    resetUnit(0);
}

bool FastViewport::Draw_Direct3Map_Beg()
{
    glEnable(GL_ALPHA_TEST);
    activeUnit(0);
    glEnable(GL_TEXTURE_2D);
    combine(GL_REPLACE, {{GL_CONSTANT, GL_SRC_COLOR}}, GL_REPLACE, {{GL_TEXTURE, GL_SRC_COLOR}});
    return true;
}

void FastViewport::Draw_Direct3Map(const PointT<float>* quad, const PointT<float>&, const SizeT<int>& tile,
                                   cTexture2D& texture)
{
    bindTile(CurrentContext(), texture, 0);
    const QColor dark(Qt::darkGray);
    envColor(float(dark.redF()), float(dark.greenF()), float(dark.blueF()), 1);
    glAlphaFunc(GL_LESS, 1.0f);
    tileQuad(quad, tile, texture);
    envColor(0, 0, 0, 1);
    glAlphaFunc(GL_EQUAL, 0.0f);
    tileQuad(quad, tile, texture);
    envColor(1, 1, 1, 1);
    glAlphaFunc(GL_EQUAL, 1.0f);
    tileQuad(quad, tile, texture);
}

void FastViewport::Draw_Direct3Map_End()
{
    resetUnit(0);
    glAlphaFunc(GL_GREATER, 0);
    glDisable(GL_ALPHA_TEST);
}

bool FastViewport::Draw_Mask_Beg(bool inside)
{
    glEnable(GL_ALPHA_TEST);
    blendOn();
    activeUnit(0);
    glEnable(GL_TEXTURE_2D);
    const GLenum operand = inside ? GL_SRC_ALPHA : GL_ONE_MINUS_SRC_ALPHA;
    m_maskInside = inside;
    m_maskScissorOn = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    m_maskScissorSet = false;
    GLint box[4] = {0, 0, width(), height()};
    if (m_maskScissorOn) glGetIntegerv(GL_SCISSOR_BOX, box);
    m_maskScissor = RectT<int>(box[0], box[1], box[0] + box[2], box[1] + box[3]);
    const float alpha = float(m_maskColor.alphaF());
    if (alpha >= 1e-5f) {
        envColor(float(m_maskColor.redF()), float(m_maskColor.greenF()), float(m_maskColor.blueF()), alpha);
        combine(GL_REPLACE, {{GL_CONSTANT, GL_SRC_COLOR}}, GL_MODULATE,
                {{GL_TEXTURE, operand}, {GL_CONSTANT, GL_SRC_ALPHA}});
        m_maskUnits = 1;
    } else {
        bindPattern(m_transparent.texture);
        combine(GL_REPLACE, {{GL_TEXTURE, GL_SRC_COLOR}}, GL_REPLACE, {{GL_TEXTURE, GL_SRC_COLOR}});
        activeUnit(1);
        glEnable(GL_TEXTURE_2D);
        combine(GL_REPLACE, {{GL_PREVIOUS, GL_SRC_COLOR}}, GL_REPLACE, {{GL_TEXTURE, operand}});
        m_maskUnits = 2;
    }
    return true;
}

void FastViewport::Draw_Mask(const PointT<float>* quad, const PointT<float>& origin, const SizeT<int>& tile,
                             cTexture2D& texture)
{
    // A tile whose operand alpha is 0 throughout loses every fragment to the
    // alpha test; a stroke mask is mostly such tiles, and each would cost a
    // blended quad over the whole tile on a software rasteriser.
    const bool transparent = texture.Uniformity() < 0;
    const bool opaque = texture.Uniformity() == 1 && qAlpha(texture.UniformKey()) == 255;
    if (m_maskInside ? transparent : opaque) return;
    // The tiles of a grid never overlap, so drawing these later leaves every
    // pixel as in tile order.
    if (m_maskUnits == 1 && (texture.Uniformity() == 1 ||
                             (texture.Uniformity() < 0 && texture.Uniformity() != UnsupportedTexture))) {
        const float alpha = transparent ? 0.0f : float(qAlpha(texture.UniformKey())) / 255.0f;
        sFlatQuad flat{{quad[0], quad[1], quad[2], quad[3]}, m_maskInside ? alpha : 1.0f - alpha};
        m_maskFlat.push_back(flat);
        return;
    }
    // Only the texels whose operand alpha is not 0 pass the alpha test: the
    // rest of the tile is cut off by the scissor, which leaves the texture
    // coordinates, and so every drawn pixel, as the whole quad gives them.
    const RectT<int> data(0, 0, tile.width, tile.height);
    const RectT<int> box = texture.AlphaBox(!m_maskInside) & data;
    if (box.isEmpty()) return;
    const bool axisAligned =
        quad[0].y == quad[1].y && quad[3].y == quad[2].y && quad[0].x == quad[3].x && quad[1].x == quad[2].x;
    if (box != data && axisAligned) {
        // One texel more each side for linear filtering, one pixel for rounding.
        const float u0 = float(std::max(box.left - 1, 0)) / float(tile.width);
        const float u1 = float(std::min(box.right + 1, tile.width)) / float(tile.width);
        const float v0 = float(std::max(box.top - 1, 0)) / float(tile.height);
        const float v1 = float(std::min(box.bottom + 1, tile.height)) / float(tile.height);
        const float x0 = quad[0].x + (quad[1].x - quad[0].x) * u0,
                    x1 = quad[0].x + (quad[1].x - quad[0].x) * u1;
        const float y0 = quad[0].y + (quad[3].y - quad[0].y) * v0,
                    y1 = quad[0].y + (quad[3].y - quad[0].y) * v1;
        const int left = int(std::floor(std::min(x0, x1))) - 1, right = int(std::ceil(std::max(x0, x1))) + 1;
        const int top = int(std::floor(std::min(y0, y1))) - 1, bottom = int(std::ceil(std::max(y0, y1))) + 1;
        const RectT<int> window = RectT<int>(left, height() - bottom, right, height() - top) & m_maskScissor;
        if (window.isEmpty()) return;
        MaskScissor(&window);
    } else {
        MaskScissor(nullptr);
    }
    if (m_maskUnits == 2) {
        bindTile(CurrentContext(), texture, 1);
        PatternQuad(quad, origin, tile, texture, true);
        return;
    }
    bindTile(CurrentContext(), texture, 0);
    tileQuad(quad, tile, texture);
}

void FastViewport::MaskScissor(const RectT<int>* box)
{
    if (!box) {
        if (!m_maskScissorSet) return;
        m_maskScissorSet = false;
        box = &m_maskScissor;
        if (!m_maskScissorOn) glDisable(GL_SCISSOR_TEST);
    } else {
        m_maskScissorSet = true;
        glEnable(GL_SCISSOR_TEST);
    }
    glScissor(box->left, box->top, box->width(), box->height());
}

void FastViewport::Draw_Mask_End()
{
    MaskScissor(nullptr);
    if (!m_maskFlat.empty()) {
        // The combiner's product of the operand and the colour's alpha, as
        // the primary colour of untextured quads.
        activeUnit(0);
        glDisable(GL_TEXTURE_2D);
        const float r = float(m_maskColor.redF()), g = float(m_maskColor.greenF()),
                    b = float(m_maskColor.blueF()), a = float(m_maskColor.alphaF());
        glBegin(GL_QUADS);
        for (const sFlatQuad& flat : m_maskFlat) {
            glColor4f(r, g, b, flat.alpha * a);
            for (const PointT<float>& p : flat.corners)
                glVertex2f(p.x, p.y);
        }
        glEnd();
        glColor4f(1, 1, 1, 1);
        m_maskFlat.clear();
    }
    if (m_maskUnits == 2) resetUnit(1);
    resetUnit(0);
    blendOff();
    glDisable(GL_ALPHA_TEST);
}

void FastViewport::ContrastBlend(const std::function<void()>& draw)
{
    if (BlendSquare()) {
        glBlendFunc(GL_DST_COLOR, GL_ONE);
        draw();
        glBlendFunc(GL_ZERO, GL_DST_COLOR);
        for (int i = 0; i < 8; ++i)
            draw();
    }
    glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ZERO);
    draw();
}

bool FastViewport::Draw_Contrast_Beg()
{
    glEnable(GL_ALPHA_TEST);
    activeUnit(0);
    glEnable(GL_TEXTURE_2D);
    combine(GL_REPLACE, {{GL_TEXTURE, GL_SRC_ALPHA}}, GL_REPLACE, {{GL_TEXTURE, GL_SRC_COLOR}});
    glEnable(GL_BLEND);
    return true;
}

void FastViewport::Draw_Contrast(const PointT<float>* quad, const PointT<float>&, const SizeT<int>& tile,
                                 cTexture2D& texture)
{
    if (texture.Uniformity() < 0) return;
    bindTile(CurrentContext(), texture, 0);
    ContrastBlend([&] { tileQuad(quad, tile, texture); });
}

void FastViewport::Draw_Contrast_End()
{
    blendOff();
    resetUnit(0);
    glDisable(GL_ALPHA_TEST);
}

bool FastViewport::Draw_Ants_Beg()
{
    glEnable(GL_ALPHA_TEST);
    activeUnit(0);
    bindPattern(m_ants.texture);
    combine(GL_REPLACE, {{GL_TEXTURE, GL_SRC_COLOR}}, GL_REPLACE, {{GL_TEXTURE, GL_SRC_COLOR}});
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glTranslatef(RepaintScheduler::AntsPhase(m_scheduler.Ticks()), 0, 0);
    glMatrixMode(GL_MODELVIEW);
    activeUnit(1);
    glEnable(GL_TEXTURE_2D);
    combine(GL_REPLACE, {{GL_PREVIOUS, GL_SRC_COLOR}}, GL_REPLACE, {{GL_TEXTURE, GL_SRC_COLOR}});
    return true;
}

void FastViewport::Draw_Ants(const PointT<float>* quad, const PointT<float>& origin, const SizeT<int>& tile,
                             cTexture2D& texture)
{
    if (texture.Uniformity() < 0) return;
    bindTile(CurrentContext(), texture, 1);
    PatternQuad(quad, origin, tile, texture, true);
}

void FastViewport::Draw_Ants_End()
{
    resetUnit(1);
    resetUnit(0);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_ALPHA_TEST);
}

// --- Clip passes ----------------------------------------------------------

bool FastViewport::Draw_Clipper_Beg(bool clear, float depth)
{
    // What the frame buffer the widget draws into has, not what the context
    // was asked for.
    GLint depthBits = 0, stencilBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    if (depthBits <= 0) return false;
    glDepthMask(GL_TRUE);
    if (clear) {
        glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
        glClearDepth(depth);
        glClear(GL_DEPTH_BUFFER_BIT | (stencilBits > 0 ? GL_STENCIL_BUFFER_BIT : 0));
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_NOTEQUAL);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    if (depth == 0) m_clipDepth = -1.0f;
    return true;
}

void FastViewport::Draw_Clipper(const Detail::tRegion<int>& region)
{
    glColor4f(0, 0, 0, 0);
    for (const RectT<int>& r : region.rects) {
        glBegin(GL_TRIANGLE_STRIP);
        glVertex3f(float(r.left), float(r.top), m_clipDepth);
        glVertex3f(float(r.right), float(r.top), m_clipDepth);
        glVertex3f(float(r.left), float(r.bottom), m_clipDepth);
        glVertex3f(float(r.right), float(r.bottom), m_clipDepth);
        glEnd();
    }
}

void FastViewport::Draw_Clipper_End()
{
    glDepthFunc(GL_EQUAL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_FALSE);
    m_clipDepth = 0;
}

void FastViewport::Clipper_Stop()
{
    glDisable(GL_DEPTH_TEST);
}

// --- Primitives -----------------------------------------------------------

namespace {

void lineState(int lineStyle, double width)
{
    const int pattern = lineStyle & 0xFFFF;
    if (pattern != 0xFFFF) {
        int factor = (lineStyle >> 16) & 0xFF;
        if (factor == 0) factor = 1;
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(factor, GLushort(pattern));
    }
    glLineWidth(float(width));
}

void lineStateOff()
{
    glLineWidth(1.0f);
    glDisable(GL_LINE_STIPPLE);
}

} // namespace

void FastViewport::Draw_LineOverlay(const PointT<float>* points, int count, bool strip, const QColor& color,
                                    int lineStyle, double width)
{
    float alpha;
    if ((lineStyle & 0xFFFF) == 0 || count <= 0 || !colorUsable(color, alpha)) return;
    setColor(color, alpha);
    if (alpha < 1) glEnable(GL_ALPHA_TEST), blendOn();
    lineState(lineStyle, width);
    glBegin(strip ? GL_LINE_STRIP : GL_LINES);
    vertexList(points, count);
    glEnd();
    lineStateOff();
    if (alpha < 1) glDisable(GL_ALPHA_TEST), blendOff();
}

void FastViewport::Draw_LineContrast(const PointT<float>* points, int count, bool strip, int lineStyle,
                                     double width)
{
    if ((lineStyle & 0xFFFF) == 0 || count <= 0) return;
    glColor4f(1, 1, 1, 1);
    lineState(lineStyle, width);
    glEnable(GL_BLEND);
    ContrastBlend([&] {
        glBegin(strip ? GL_LINE_STRIP : GL_LINES);
        vertexList(points, count);
        glEnd();
    });
    blendOff();
    lineStateOff();
}

void FastViewport::Draw_LineAnts(const PointT<float>* points, int count, bool strip, const QColor& color)
{
    if (count <= 0) return;
    activeUnit(0);
    bindPattern(m_ants.texture);
    const bool plain = (color.red() == 255 && color.green() == 255 && color.blue() == 255) ||
                       (color.red() == 0 && color.green() == 0 && color.blue() == 0);
    if (plain) {
        combine(GL_REPLACE, {{GL_TEXTURE, GL_SRC_COLOR}}, GL_REPLACE, {{GL_TEXTURE, GL_SRC_COLOR}});
    } else {
        envColor(float(color.redF()), float(color.greenF()), float(color.blueF()), 1);
        combine(GL_MODULATE, {{GL_TEXTURE, GL_SRC_COLOR}, {GL_CONSTANT, GL_SRC_COLOR}}, GL_REPLACE,
                {{GL_TEXTURE, GL_SRC_COLOR}});
    }
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glTranslatef(RepaintScheduler::AntsPhase(m_scheduler.Ticks()), 0, 0);
    glMatrixMode(GL_MODELVIEW);
    const float tw = float(std::max(1, m_ants.texture.Width())),
                th = float(std::max(1, m_ants.texture.Height()));
    glBegin(strip ? GL_LINE_STRIP : GL_LINES);
    for (int i = 0; i < count; ++i) {
        texCoord(0, points[i].x / tw, points[i].y / th);
        const PointT<float> v = screenVertex(points[i]);
        glVertex2f(v.x, v.y);
    }
    glEnd();
    resetUnit(0);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
}

void FastViewport::Draw_DotsOverlay(const PointT<float>* points, int count, const QColor& color, double)
{
    float alpha;
    if (count <= 0 || !colorUsable(color, alpha)) return;
    setColor(color, alpha);
    if (alpha < 1) glEnable(GL_ALPHA_TEST), blendOn();
    glBegin(GL_POINTS);
    vertexList(points, count);
    glEnd();
    if (alpha < 1) glDisable(GL_ALPHA_TEST), blendOff();
}

void FastViewport::Draw_DotsContrast(const PointT<float>* points, int count, double)
{
    if (count <= 0) return;
    glColor4f(1, 1, 1, 1);
    glEnable(GL_BLEND);
    ContrastBlend([&] {
        glBegin(GL_POINTS);
        vertexList(points, count);
        glEnd();
    });
    blendOff();
}

void FastViewport::Draw_RectOverlay(const PointT<float>* corners, const QColor& color)
{
    float alpha;
    if (!colorUsable(color, alpha)) return;
    setColor(color, alpha);
    if (alpha < 1) glEnable(GL_ALPHA_TEST), blendOn();
    glBegin(GL_TRIANGLE_STRIP);
    for (int k : kStrip)
        glVertex3f(corners[k].x, corners[k].y, m_clipDepth);
    glEnd();
    if (alpha < 1) glDisable(GL_ALPHA_TEST), blendOff();
}

void FastViewport::Draw_PieOverlay(const PointT<float>& centre, const PointT<float>* points, int count,
                                   const QColor& color)
{
    float alpha;
    if (count <= 0 || !colorUsable(color, alpha)) return;
    setColor(color, alpha);
    glEnable(GL_ALPHA_TEST), blendOn();
    glBegin(GL_TRIANGLE_FAN);
    glVertex3f(centre.x, centre.y, m_clipDepth);
    for (int i = 0; i < count; ++i)
        glVertex3f(points[i].x, points[i].y, m_clipDepth);
    glEnd();
    glDisable(GL_ALPHA_TEST), blendOff();
}

} // namespace GPU
} // namespace Qorva
