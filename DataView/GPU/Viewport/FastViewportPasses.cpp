// The viewport's tile passes: how each draw effect puts the textures of a
// pyramid's tiles on the screen (main plane over the chessboard, protection
// pattern, overlay, direct, three-level map, mask, contrast, ants fill), with
// fixed-function combiners on at most two texture units.
#include "DataView/GPU/Viewport/FastViewport.h"

#include "DataView/GPU/OGL/GLContext.h"
#include "DataView/GPU/Viewport/FixedFunctionState.h"

#include <QOpenGLContext>
#include <qopengl.h>

#include <algorithm>
#include <cmath>

namespace Qorva {
namespace GPU {

using namespace FixedFunction;

namespace {

// Opacity arguments: below 1e-5 (or negative) nothing is drawn, above 1 is 1.
bool opacityOk(float& opacity)
{
    // Written as a negated comparison so that NaN is refused too. The argument is a reference: the
    // caller goes on with the clamped value.
    if (!(opacity >= 1e-5f)) return false;
    if (opacity > 1) opacity = 1;
    return true;
}

void bindTile(OGL::cContext* context, cTexture2D& texture, int unit)
{
    // The unit is chosen first because glEnable acts on the active texture unit.
    activeUnit(unit);
    glEnable(GL_TEXTURE_2D);
    texture.Bind(context, unit);
}

// Tile coordinates of a quad corner: (0, 0) at the top-left to the data's
// share of the texture at the bottom-right.
void tileCoords(const SizeT<int>& tile, const cTexture2D& texture, float (&s)[2], float (&t)[2])
{
    s[0] = 0, t[0] = 0;
    // A tile may fill just part of its texture: 200 texels in a texture 256 wide end at 200 / 256
    // = 0.78125. A texture without a size gives 0 instead of a division by zero.
    s[1] = texture.Width() > 0 ? float(tile.width) / float(texture.Width()) : 0;
    t[1] = texture.Height() > 0 ? float(tile.height) / float(texture.Height()) : 0;
}

// The tile's own corner coordinates for each corner of a quad given
// top-left, top-right, bottom-right, bottom-left.
constexpr int kTileS[4] = {0, 1, 1, 0};
constexpr int kTileT[4] = {0, 0, 1, 1};

void tileQuad(const PointT<float>* quad, const SizeT<int>& tile, const cTexture2D& texture)
{
    float ts[2], tt[2];
    tileCoords(tile, texture, ts, tt);
    glBegin(GL_TRIANGLE_STRIP);
    // The corners come in order around the quad, while a triangle strip needs them crosswise;
    // kStrip gives that order, and the same index picks position and texture coordinate.
    for (int k : kStrip) {
        texCoord(0, ts[kTileS[k]], tt[kTileT[k]]);
        glVertex2f(quad[k].x, quad[k].y);
    }
    glEnd();
}

} // namespace

bool FastViewport::BlendSquare() const
{
    const GPUCaps::ptr_t caps = getGPUCaps();
    // Without capabilities the answer is no, and ContrastBlend takes the path that needs no
    // extension.
    return caps && caps->extensions.testFlag(OGL::Ext_NV_blend_square);
}

// Draws one quad with two sets of coordinates: the repeating pattern on unit 0 and the tile on
// unit 1. The Beg of the pass must have set both units up.
void FastViewport::PatternQuad(const PointT<float>* quad, const PointT<float>& origin, const SizeT<int>& tile,
                               const cTexture2D& texture, bool)
{
    // One pattern period covers 64 screen pixels at any zoom. Measuring from origin makes the
    // pattern run on from tile to tile without a seam.
    const float pw = 64.0f, ph = 64.0f;
    float ts[2], tt[2];
    tileCoords(tile, texture, ts, tt);
    // Patterns repeat: both corners move by the same whole periods.
    const float ps0 = (quad[0].x - origin.x) / pw, pt0 = (quad[0].y - origin.y) / ph;
    // Keeps the coordinates small, where floats are more exact. Corners 640 and 896 pixels from
    // the origin give 10 and 14; the shift of 10 turns them into 0 and 4, which hit the same
    // texels of a repeating pattern.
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

bool FastViewport::Draw_MainPlane_Beg()
{
    // Neither 0 nor 1, so SetMainPlaneUnits cannot take the state left by an earlier pass for its
    // own and sets the units up.
    m_mainOpaque = -1;
    SetMainPlaneUnits(false);
    return true;
}

void FastViewport::SetMainPlaneUnits(bool opaque)
{
    // Neighbouring tiles mostly share a format; the units are set up again when the kind of tile
    // changes.
    if (m_mainOpaque == int(opaque)) return;
    m_mainOpaque = int(opaque);
    if (opaque) {
        // A tile without alpha covers the chessboard whole: the mix by its
        // alpha gives its own colour, so one texture unit draws the same pixels.
        activeUnit(1);
        // Unit 1 must be off here, or the tile last bound to it would go on taking part in the
        // result.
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
    // Unit 1 mixes the tile over the chessboard by the tile's alpha: at alpha 0.25 the pixel is a
    // quarter tile colour and three quarters pattern. The mix is done in the combiners, so this
    // pass needs no blending.
    combine(GL_INTERPOLATE,
            {{GL_TEXTURE, GL_SRC_COLOR}, {GL_PREVIOUS, GL_SRC_COLOR}, {GL_TEXTURE, GL_SRC_ALPHA}}, GL_REPLACE,
            {{GL_PREVIOUS, GL_SRC_COLOR}});
}

void FastViewport::Draw_MainPlane(const PointT<float>* quad, const PointT<float>& origin,
                                  const SizeT<int>& tile, cTexture2D& texture)
{
    // The format decides, not the texels: a tile whose format has an alpha channel takes the
    // two-unit path even if it is opaque throughout.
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

// False means that nothing is to be drawn and no state was changed, so neither the tiles nor the
// End are needed then.
bool FastViewport::Draw_Protected_Beg(float opacity)
{
    if (!opacityOk(opacity)) return false;
    glEnable(GL_ALPHA_TEST);
    blendOn();
    activeUnit(0);
    bindPattern(m_protect.texture);
    // Unit 0 supplies the pattern's colour. Unit 1 passes that colour on and replaces the alpha by
    // the tile's, so the pattern appears where the tile has content.
    combine(GL_REPLACE, {{GL_TEXTURE, GL_SRC_COLOR}}, GL_REPLACE, {{GL_TEXTURE, GL_SRC_COLOR}});
    activeUnit(1);
    glEnable(GL_TEXTURE_2D);
    if (opacity == 1.0f) {
        combine(GL_REPLACE, {{GL_PREVIOUS, GL_SRC_COLOR}}, GL_REPLACE, {{GL_TEXTURE, GL_SRC_COLOR}});
    } else {
        // The opacity travels in the alpha of the constant colour: a tile alpha of 0.5 at opacity
        // 0.5 blends with 0.25.
        envColor(1, 1, 1, opacity);
        combine(GL_REPLACE, {{GL_PREVIOUS, GL_SRC_COLOR}}, GL_MODULATE,
                {{GL_TEXTURE, GL_SRC_COLOR}, {GL_CONSTANT, GL_SRC_COLOR}});
    }
    return true;
}

void FastViewport::Draw_Protected(const PointT<float>* quad, const PointT<float>& origin,
                                  const SizeT<int>& tile, cTexture2D& texture)
{
    // A negative uniformity marks a tile that has nothing to show in this pass, so it is left out
    // before a texture is bound.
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

// The format is that of all tiles up to the End: the combiner is chosen here once and Draw_Overlay
// does not look at it again.
bool FastViewport::Draw_Overlay_Beg(float opacity, eTexFormat format)
{
    if (!opacityOk(opacity)) return false;
    glEnable(GL_ALPHA_TEST);
    blendOn();
    activeUnit(0);
    glEnable(GL_TEXTURE_2D);
    // Close enough to 1 that the tile's own alpha serves unchanged and no constant is needed.
    if (opacity > 0.99999f) {
        combine(GL_REPLACE, {{GL_TEXTURE, GL_SRC_COLOR}}, GL_REPLACE, {{GL_TEXTURE, GL_SRC_COLOR}});
    } else {
        envColor(1, 1, 1, opacity);
        // With an alpha channel, tile alpha and opacity are multiplied: 0.5 at opacity 0.4 gives
        // 0.2. Without one, the opacity alone is the alpha.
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
    // Shows the tile's alpha as a grey level: alpha 0 gives black, 0.5 mid-grey and 1 white. The
    // result's alpha is the constant 1, and blending is not switched on, so the quad replaces what
    // lies below it.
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
    // The colour comes from the constant and the alpha from the tile. Draw_Direct3Map sets the
    // constant before each of its three draws.
    combine(GL_REPLACE, {{GL_CONSTANT, GL_SRC_COLOR}}, GL_REPLACE, {{GL_TEXTURE, GL_SRC_COLOR}});
    return true;
}

void FastViewport::Draw_Direct3Map(const PointT<float>* quad, const PointT<float>&, const SizeT<int>& tile,
                                   cTexture2D& texture)
{
    bindTile(CurrentContext(), texture, 0);
    const QColor dark(Qt::darkGray);
    envColor(float(dark.redF()), float(dark.greenF()), float(dark.blueF()), 1);
    // Three draws of the same quad, sorted by the alpha test. This one paints dark grey wherever
    // alpha is below 1, including 0; the next puts black over the texels at exactly 0, so it must
    // come after this one. The last paints white at exactly 1. Alphas of 0, 0.5 and 1 end as
    // black, dark grey and white.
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
    // Back to the function set in OnInitializeGPU, on which the other alpha-tested passes rely.
    glAlphaFunc(GL_GREATER, 0);
    glDisable(GL_ALPHA_TEST);
}

bool FastViewport::Draw_Mask_Beg(bool inside)
{
    glEnable(GL_ALPHA_TEST);
    blendOn();
    activeUnit(0);
    glEnable(GL_TEXTURE_2D);
    // Inside covers the texels in proportion to their alpha, outside by one minus it: alpha 0.25
    // gives 0.25 or 0.75.
    const GLenum operand = inside ? GL_SRC_ALPHA : GL_ONE_MINUS_SRC_ALPHA;
    m_maskInside = inside;
    // Draw_Mask narrows the scissor tile by tile. The state found here, such as the one
    // PaintImageList sets, is kept so that MaskScissor can limit its windows to it and restore it.
    m_maskScissorOn = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    m_maskScissorSet = false;
    GLint box[4] = {0, 0, width(), height()};
    if (m_maskScissorOn) glGetIntegerv(GL_SCISSOR_BOX, box);
    // Turned from x, y, width, height into edges, still in the scissor's coordinates: y counts
    // from the bottom, so top holds the lower edge.
    m_maskScissor = RectT<int>(box[0], box[1], box[0] + box[2], box[1] + box[3]);
    const float alpha = float(m_maskColor.alphaF());
    // A mask colour that can be seen needs one unit: the constant colour with the operand times
    // its alpha. A fully transparent one shows the chessboard in its place, which takes a second
    // unit for the tile.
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
    // Inside, a tile without alpha adds nothing; outside, it is the fully opaque tile that adds
    // nothing.
    if (m_maskInside ? transparent : opaque) return;
    // The tiles of a grid never overlap, so drawing these later leaves every
    // pixel as in tile order.
    if (m_maskUnits == 1 && (texture.Uniformity() == 1 ||
                             (texture.Uniformity() < 0 && texture.Uniformity() != UnsupportedTexture))) {
        const float alpha = transparent ? 0.0f : float(qAlpha(texture.UniformKey())) / 255.0f;
        // A uniform alpha of 51 is 51 / 255 = 0.2: the quad gets 0.2 inside and 0.8 outside. The
        // mask colour's alpha is multiplied in later.
        sFlatQuad flat{{quad[0], quad[1], quad[2], quad[3]}, m_maskInside ? alpha : 1.0f - alpha};
        m_maskFlat.push_back(flat);
        return;
    }
    // Only the texels whose operand alpha is not 0 pass the alpha test: the
    // rest of the tile is cut off by the scissor, which leaves the texture
    // coordinates, and so every drawn pixel, as the whole quad gives them.
    const RectT<int> data(0, 0, tile.width, tile.height);
    // Cut to the tile's data, since a texture can be larger than its tile.
    const RectT<int> box = texture.AlphaBox(!m_maskInside) & data;
    if (box.isEmpty()) return;
    // A scissor window is an upright rectangle; for a turned quad the whole tile is drawn instead.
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
        // The smaller and the larger value are sorted out first, so a mirrored quad gives a proper
        // window as well.
        const int left = int(std::floor(std::min(x0, x1))) - 1, right = int(std::ceil(std::max(x0, x1))) + 1;
        const int top = int(std::floor(std::min(y0, y1))) - 1, bottom = int(std::ceil(std::max(y0, y1))) + 1;
        // Flipped to count from the bottom and cut to the scissor found in Draw_Mask_Beg, so that
        // no tile draws outside it. In a view 600 high, rows 50 to 150 become 450 to 550.
        const RectT<int> window = RectT<int>(left, height() - bottom, right, height() - top) & m_maskScissor;
        if (window.isEmpty()) return;
        MaskScissor(&window);
    } else {
        // The previous tile may have left a narrow window, which would cut this one.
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

// Sets a tile's window, or with null goes back to the scissor found in Draw_Mask_Beg. The boxes
// count y from the bottom already, so they go to glScissor unflipped.
void FastViewport::MaskScissor(const RectT<int>* box)
{
    if (!box) {
        // No window is in force, so the scissor is still as it was found.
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
    // Must come first: the flat quads below belong to all parts of the view and would be cut by
    // the last tile's window.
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
            // The same product the combiner makes for textured tiles: 0.2 from the tile and a
            // colour alpha of 0.5 give 0.1. Alpha test and blending are still on from
            // Draw_Mask_Beg.
            glColor4f(r, g, b, flat.alpha * a);
            for (const PointT<float>& p : flat.corners)
                glVertex2f(p.x, p.y);
        }
        glEnd();
        // The current colour outlives the pass, so it is set back to white.
        glColor4f(1, 1, 1, 1);
        m_maskFlat.clear();
    }
    if (m_maskUnits == 2) resetUnit(1);
    resetUnit(0);
    blendOff();
    glDisable(GL_ALPHA_TEST);
}

// Calls draw ten times on the first path and once on the other, so it must draw the same pixels
// each time and leave the blend function alone. GL_BLEND has to be on already.
void FastViewport::ContrastBlend(const std::function<void()>& draw)
{
    if (BlendSquare()) {
        // For a white source: this draw doubles what is on the screen, up to 1, and the eight
        // below square it each time. A value of 0.4 becomes 0.8 and then practically 0, while 0.5
        // becomes 1 and stays there. The inversion at the end makes them white and black, so even
        // mid-grey gets a strong contrast.
        glBlendFunc(GL_DST_COLOR, GL_ONE);
        draw();
        glBlendFunc(GL_ZERO, GL_DST_COLOR);
        for (int i = 0; i < 8; ++i)
            draw();
    }
    // Alone, this is a plain inversion: 0.4 becomes 0.6 under a white source.
    glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ZERO);
    draw();
}

bool FastViewport::Draw_Contrast_Beg()
{
    glEnable(GL_ALPHA_TEST);
    activeUnit(0);
    glEnable(GL_TEXTURE_2D);
    // The tile's alpha becomes the source colour: opaque texels are white, the source for which
    // ContrastBlend gives its full effect.
    combine(GL_REPLACE, {{GL_TEXTURE, GL_SRC_ALPHA}}, GL_REPLACE, {{GL_TEXTURE, GL_SRC_COLOR}});
    // Just the switch: ContrastBlend chooses the factors before each kind of draw.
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
    // Moves the pattern by a phase taken from the scheduler's ticks, so the stripes wander from
    // frame to frame. Each unit has a texture matrix of its own, so this must happen while unit 0
    // is active; the tile on unit 1 stays in place.
    glTranslatef(RepaintScheduler::AntsPhase(m_scheduler.Ticks()), 0, 0);
    glMatrixMode(GL_MODELVIEW);
    activeUnit(1);
    glEnable(GL_TEXTURE_2D);
    // Pattern colour with the tile's alpha. Blending is not switched on here: a texel either
    // passes the alpha test and shows the pattern in full, or leaves the pixel as it was.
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
    // The shift would otherwise move whatever is textured next through unit 0.
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_ALPHA_TEST);
}

} // namespace GPU
} // namespace Qorva
