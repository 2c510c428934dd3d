// The viewport's clip passes, which mask draw items through the depth
// buffer, and the primitives with which decorations and clip items draw
// lines, dots, rectangles and pies.
#include "DataView/GPU/Viewport/FastViewport.h"

#include "DataView/GPU/Viewport/FixedFunctionState.h"

#include <QOpenGLContext>
#include <qopengl.h>

#include <algorithm>

namespace Qorva {
namespace GPU {

using namespace FixedFunction;

namespace {

PointT<float> screenVertex(const PointT<float>& p)
{
    // A small step into the pixel keeps lines and points at whole coordinates off the border
    // between two pixels, where rounding could send them either way: (10, 20) becomes (10.375,
    // 20.375).
    return PointT<float>(p.x + 0.375f, p.y + 0.375f);
}

void vertexList(const PointT<float>* points, int count)
{
    for (int i = 0; i < count; ++i) {
        const PointT<float> v = screenVertex(points[i]);
        glVertex2f(v.x, v.y);
    }
}

// False means the colour is too transparent to draw. Otherwise alpha holds the value to draw with,
// and callers skip blending when it is 1.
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

void lineState(int lineStyle, double width)
{
    // The low 16 bits are the stipple pattern, the next 8 its repeat factor. 0x1FFFF is a solid
    // line and needs no stipple; 0x200FF draws the pattern 0x00FF with each bit stretched to two
    // pixels.
    const int pattern = lineStyle & 0xFFFF;
    if (pattern != 0xFFFF) {
        int factor = (lineStyle >> 16) & 0xFF;
        // A style given as a bare 16-bit pattern has factor 0 and is taken as 1.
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

// Opens the drawing of a clip shape: until Draw_Clipper_End, drawing goes to the depth buffer and
// not to the screen. depth is the value outside the shape, and the shape gets the opposite one.
bool FastViewport::Draw_Clipper_Beg(bool clear, float depth)
{
    // What the frame buffer the widget draws into has, not what the context
    // was asked for.
    GLint depthBits = 0, stencilBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    // Returns before any state is changed, so the caller must not call Draw_Clipper_End after it.
    if (depthBits <= 0) return false;
    // Must come before the clear: Draw_Clipper_End leaves depth writes off, and glClear obeys that
    // switch.
    glDepthMask(GL_TRUE);
    if (clear) {
        glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
        glClearDepth(depth);
        glClear(GL_DEPTH_BUFFER_BIT | (stencilBits > 0 ? GL_STENCIL_BUFFER_BIT : 0));
    }
    glEnable(GL_DEPTH_TEST);
    // Lets a shape write 0 over 1 as well as 1 over 0, which the usual less-than test would not.
    glDepthFunc(GL_NOTEQUAL);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // Under the projection of OnResizeGPU, z = -1 lands on depth 1. For a start depth of 1,
    // m_clipDepth stays at 0, to which Draw_Clipper_End returns it.
    if (depth == 0) m_clipDepth = -1.0f;
    return true;
}

void FastViewport::Draw_Clipper(const Detail::tRegion<int>& region)
{
    glColor4f(0, 0, 0, 0);
    // Rectangles may overlap: they all write the same depth.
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
    // From here on the depth buffer is the mask: items are drawn at depth 0 and pass where it
    // holds 0.
    glDepthFunc(GL_EQUAL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Items must not write depth, so the mask stays whole for the next items that share the
    // clipper.
    glDepthMask(GL_FALSE);
    m_clipDepth = 0;
}

void FastViewport::Clipper_Stop()
{
    // Ends the clipping but keeps the depth contents; the next Draw_Clipper_Beg switches the test
    // on again.
    glDisable(GL_DEPTH_TEST);
}

// --- Primitives -----------------------------------------------------------

void FastViewport::Draw_LineOverlay(const PointT<float>* points, int count, bool strip, const QColor& color,
                                    int lineStyle, double width)
{
    float alpha;
    // A pattern without a set bit would draw no pixel, so it is turned away together with empty
    // lists and invisible colours.
    if ((lineStyle & 0xFFFF) == 0 || count <= 0 || !colorUsable(color, alpha)) return;
    setColor(color, alpha);
    // An opaque colour needs neither blending nor the alpha test; the same condition undoes both
    // at the end.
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
    // White gives ContrastBlend its full effect, so no colour is asked for.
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
    // Pure white and pure black keep the pattern's own colours. Any other colour is multiplied
    // with them, which leaves dark stripes dark and tints the light ones; black would turn the
    // whole line black that way.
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
    // The same phase as in Draw_Ants_Beg, so lines and filled tiles move in step.
    glTranslatef(RepaintScheduler::AntsPhase(m_scheduler.Ticks()), 0, 0);
    glMatrixMode(GL_MODELVIEW);
    // At least 1, so that a texture without a size cannot cause a division by zero.
    const float tw = float(std::max(1, m_ants.texture.Width())),
                th = float(std::max(1, m_ants.texture.Height()));
    glBegin(strip ? GL_LINE_STRIP : GL_LINES);
    for (int i = 0; i < count; ++i) {
        // One pattern period spans as many pixels as the texture has texels: with a width of 8, x
        // = 32 gives 4. The half-pixel step of screenVertex is left out, as it serves the
        // rasteriser alone.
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
    // This holds in a clip pass too: a shape given a fully transparent colour writes no depth and
    // so clips nothing.
    if (!colorUsable(color, alpha)) return;
    setColor(color, alpha);
    if (alpha < 1) glEnable(GL_ALPHA_TEST), blendOn();
    glBegin(GL_TRIANGLE_STRIP);
    // Drawn at m_clipDepth, so the same call serves both uses: between Draw_Clipper_Beg and
    // Draw_Clipper_End it writes the shape's depth, otherwise it is drawn at 0 like any item.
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
    // The fan joins the centre with each pair of neighbouring points, so count points give count -
    // 1 triangles. A full circle has to repeat its first point at the end.
    glBegin(GL_TRIANGLE_FAN);
    glVertex3f(centre.x, centre.y, m_clipDepth);
    for (int i = 0; i < count; ++i)
        glVertex3f(points[i].x, points[i].y, m_clipDepth);
    glEnd();
    glDisable(GL_ALPHA_TEST), blendOff();
}

} // namespace GPU
} // namespace Qorva
