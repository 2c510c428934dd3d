/*
 * Lets the user move, rotate, scale and shear document contents by mouse or by command. A hit test
 * against nine handles mapped to the screen picks the mode and cursor, and the shape drags then
 * recompute m_edited from the press-time state m_press, with optional snapping. The form's
 * matrices must be updated before UpdateDecorations, which builds from them the screen transform
 * that the hit test reads. One timer has the result made when m_edited differs from m_applied, and
 * another scrolls the view under a drag. Commands go through UpdateShape and get their result at
 * once.
 */
#include "DataView/XForm/XFormTransform.h"

#include "DataView/GPU/Viewport/FastViewport.h"
#include "DataView/ImageWindow/ImageWindowWidget.h"
#include "document/viewapi/Assistant.h"
#include "raster/qt/QImageHelpers.h"

#include <QElapsedTimer>
#include <QTimerEvent>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <limits>

// The cursor images live in this library's resource bundle.
static void initCursorResources()
{
    // The macro declares an external function, so it has to expand outside any namespace; inside
    // Qorva it would name a symbol that does not exist and linking would fail.
    Q_INIT_RESOURCE(XFormCursors);
}

namespace Qorva {
namespace Document {
namespace XFormUtils {

namespace {

constexpr double Eps = sDocXForm::Epsilon;
constexpr double DegPerRad = 57.295780181884766;
constexpr int AutoScrollInterval = 32;
// Indexed like m_handles: clockwise from the top left corner, so even indices are corners, odd
// ones are side middles, and 8 is the pivot. The bits combine a row and a column: 0x900, 0xA00 and
// 0xC00 share the top row bit 0x800. The arithmetic on handle indices in the drags relies on this
// order.
const int kCodes[9] = {0x900, 0xA00, 0xC00, 0x1400, 0x2400, 0x2200, 0x2100, 0x1100, 0x4000};

PointT<double> mapPoint(const tAffineTransform<double>& t, const PointT<double>& p)
{
    return PointT<double>(t.mapX(p.x, p.y), t.mapY(p.x, p.y));
}

double distance(const PointT<double>& a, const PointT<double>& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

double segmentDistance(const PointT<double>& p, const PointT<double>& a, const PointT<double>& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // The parameter t is the projection of p on the segment, 0 at a and 1 at b. A segment of zero
    // length gets t = 0, which avoids a division by zero and yields the distance to a. Clamping
    // makes points beyond an end measure to that end.
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

bool changed(const PointT<double>& a, const PointT<double>& b)
{
    return std::fabs(a.x - b.x) > Eps || std::fabs(a.y - b.y) > Eps;
}

bool nonZero(const PointT<double>& p)
{
    return changed(p, PointT<double>(0, 0));
}

// Half away from zero, as every rounding of the tool.
double roundHalf(double v)
{
    return std::round(v);
}

float wrapAngle(float a)
{
    // Both ends are kept, so 180 and -180 are each left as they are. For example 190 becomes -170.
    while (a > 180.0f)
        a -= 360.0f;
    while (a < -180.0f)
        a += 360.0f;
    return a;
}

float hundredths(float a)
{
    return float(roundHalf(double(a) * 100.0) / 100.0);
}

// The octant (0 to 8) of an angle in degrees.
int octant(double degrees)
{
    // Brings atan2 results into the range 0 to 360. Adding half an octant centres each octant on
    // its direction: 20 gives 43 / 45 = 0 and 30 gives 53 / 45 = 1. An angle of -10 becomes 350
    // and gives 373 / 45 = 8, the same direction as 0, so callers must accept 8 too.
    if (degrees < 0) degrees += 360.0;
    return int(roundHalf(degrees + 22.5)) / 45;
}

tAffineTransform<double> pixelTranslation(const PointT<double>& p)
{
    // Whole pixels keep the small handle shapes crisp. Being a pure translation, it also leaves
    // their size and orientation unchanged however the contents are scaled or turned.
    return tAffineTransform<double>::translation(roundHalf(p.x), roundHalf(p.y));
}

} // namespace

int Transform::HandleCode(int index)
{
    return index >= 0 && index < 9 ? kCodes[index] : 0;
}

int Transform::HandleOfMode(eXFormMode mode)
{
    // A full handle code is looked up first; a mode that carries just one side bit then maps to
    // the middle handle of that side. The result 8 covers both the pivot and the case of no
    // handle, so callers have to test for it before using the result as a frame handle.
    const int bits = mode & XFormHandleMask;
    for (int k = 0; k < 8; ++k)
        if (kCodes[k] == bits) return k;
    switch (bits) {
    case XFormLeft:
        return 7;
    case XFormRight:
        return 3;
    case XFormTop:
        return 1;
    case XFormBottom:
        return 5;
    default:
        return 8;
    }
}

Transform::Transform(WorkSpace* workspace, shared_ptr<DocumentData>& document, const sXFromLParam& parameters,
                     bool cornerMarks)
    : m_workspace(workspace), m_document(document), m_parameters(parameters), m_cornerMarks(cornerMarks),
      m_undoItem(this)
{
    // The resources must be registered before loadCursors reads the images from them.
    initCursorResources();
    buildDecorations();
    loadCursors();
}

Transform::~Transform()
{
    // The decorations are members that the viewport was given by address, and the viewport also
    // filters its events through this object. Both links have to be cut before the members are
    // destroyed.
    m_updateTimer.stop();
    m_autoScrollTimer.stop();
    if (m_viewport) {
        m_viewport->removeEventFilter(this);
        m_viewport->Disconnect(&m_frame);
        m_viewport->Disconnect(&m_pivotDecoration);
        for (GPU::Decoration& d : m_handleDecorations)
            m_viewport->Disconnect(&d);
    }
}

void Transform::buildDecorations()
{
    // The parts of the frame are known by negative ids: -1 is the area, -2 and -3 are the corner
    // marks. Later updates address them by these ids. The geometry is a placeholder until
    // UpdateContentRect supplies it; right and bottom of -1 match an empty rectangle, since that
    // method passes right - 1 and bottom - 1.
    m_frame.BeginConstruct(DataView::DrawEffect(9), 1.0f, false, 4);
    m_frame.DrawArea(0, 0, -1, -1, /*filled=*/false, /*visible=*/true, -1);
    if (m_cornerMarks) {
        m_frame.DrawPolyline(nullptr, 0, /*visible=*/false, -2);
        m_frame.DrawPolyline(nullptr, 0, /*visible=*/false, -3);
    }
    m_frame.EndConstruct();

    m_pivotDecoration.BeginConstruct(DataView::DrawEffect(9), 1.0f, false, 4);
    const PointT<double> centre(0, 0);
    m_pivotDecoration.DrawDots(&centre, 1, true, 0);
    m_pivotDecoration.DrawPie(centre, 3.5, 1.0, 0, 6.2831854820251465, /*filled=*/false, true, 0);
    // Points are taken in pairs, giving four ticks of length 3 outside the circle. They are drawn
    // around the origin, and UpdatePivotDecorations moves the whole figure to the pivot.
    const PointT<double> ticks[8] = {{-4.5, 0}, {-7.5, 0}, {3.5, 0}, {6.5, 0},
                                     {0, -4.5}, {0, -7.5}, {0, 3.5}, {0, 6.5}};
    m_pivotDecoration.DrawLines(ticks, 8, true, 0);
    m_pivotDecoration.EndConstruct();

    for (int k = 0; k < 8; ++k) {
        GPU::Decoration& d = m_handleDecorations[k];
        d.BeginConstruct(DataView::DrawEffect(2), 1.0f, false, 4);
        d.SetLineColor(Qt::white);
        // Each handle is drawn around the origin and placed by translation. The white fill has id
        // k + 1, one more than its index in m_handles, while the black outline has id 0.
        d.DrawArea(-2.5, -2.5, 1.5, 1.5, /*filled=*/true, true, k + 1);
        d.SetLineColor(Qt::black);
        d.DrawArea(-3.5, -3.5, 2.5, 2.5, /*filled=*/false, true, 0);
        d.EndConstruct();
    }
}

void Transform::loadCursors()
{
    using DataStorage::LoadResourceCursor;
    m_moveCursor = LoadResourceCursor("move_cursor.png", 6, 5);
    m_moveCutCursor = LoadResourceCursor("move_cursor_cut.png", 6, 5);
    m_movePivotCursor = LoadResourceCursor("move_pivot_cursor.png", 6, 5);
    // The order is horizontal, falling diagonal, vertical, rising diagonal, which is a step of 45
    // degrees each. TransformModeCursor computes its index modulo 4 on that basis, so both tables
    // must keep this order.
    const char* size[4] = {"size_hor_cursor.png", "size_fdiag_cursor.png", "size_ver_cursor.png",
                           "size_bdiag_cursor.png"};
    const char* skew[4] = {"skew_hor_cursor.png", "skew_fdiag_cursor.png", "skew_ver_cursor.png",
                           "skew_bdiag_cursor.png"};
    for (int i = 0; i < 4; ++i) {
        m_sizeCursors[i] = LoadResourceCursor(size[i], -1, -1);
        m_skewCursors[i] = LoadResourceCursor(skew[i], -1, -1);
    }
    m_idleCursor = m_moveCursor;
    // Kept as an image and not as a cursor, because it is turned to suit the pointer's octant when
    // needed.
    m_rotateImage = QPixmap(QStringLiteral(":/cursors/rotate_cursor.png"));
}

void Transform::InitContentViewport(DataView::ImageWindowWidget* window)
{
    if (window) {
        // Attaching to a second window first detaches from the current one, so the decorations and
        // the event filter are not left on the old viewport.
        if (m_window) InitContentViewport(nullptr);
        m_window = window;
        m_viewport = window->MasterFastViewport();
        m_edited.viewport = m_viewport;
        window->SetIgnoreKeyEvents(true);
        if (m_viewport) {
            m_viewport->Connect(&m_frame, GPU::InsertAfter, nullptr);
            for (GPU::Decoration& d : m_handleDecorations)
                m_viewport->Connect(&d, GPU::InsertAfter, nullptr);
            m_viewport->Connect(&m_pivotDecoration, GPU::InsertAfter, nullptr);
            m_viewport->setCursor(m_idleCursor);
            // The key -1 stands for the idle cursor that was just set, so setCursor will not set
            // it again but will accept any other key.
            m_cursorKey = -1;
            m_viewport->installEventFilter(this);
        }
        return;
    }
    // Detaching twice is harmless: without a window there is nothing to undo.
    if (!m_window) return;
    if (m_viewport) {
        m_viewport->removeEventFilter(this);
        m_autoScrollTimer.stop();
        m_viewport->Disconnect(&m_frame);
        m_viewport->Disconnect(&m_pivotDecoration);
        for (GPU::Decoration& d : m_handleDecorations)
            m_viewport->Disconnect(&d);
        m_viewport->setCursor(Qt::ArrowCursor);
    } else {
        m_autoScrollTimer.stop();
    }
    m_window->SetIgnoreKeyEvents(false);
    m_window = nullptr;
    m_viewport = nullptr;
}

void Transform::ChangeRestrictMode(eXFormMode mode)
{
    if (mode == m_parameters.mode) return;
    m_parameters.mode = mode;
    // With a window the mode under the pointer depends on the restriction and has to be found
    // again; without one there is no pointer to test, so the mode is cleared.
    if (m_window)
        UpdateTransformModeByMouse();
    else
        m_mode = XFormNone;
}

bool Transform::CanCutMode(const PointT<int>&) const
{
    return false;
}

void Transform::UpdateTransformModeByMouse()
{
    if (m_window) UpdateTransformModeByMouse(m_window->CurrentMousePosition());
}

void Transform::UpdateTransformModeByMouse(const PointT<int>& screen)
{
    const PointT<double> m(screen.x, screen.y);
    PointT<double> onScreen[9];
    // Relies on m_screenTransform as UpdateDecorations last left it, so after a change of shape or
    // view that method has to run before this hit test.
    for (int k = 0; k < 9; ++k)
        onScreen[k] = mapPoint(m_screenTransform, m_handles[k]);

    int chosen = 0;
    double best = std::numeric_limits<double>::max();
    for (int k = 0; k < 8; ++k) {
        const double d = distance(onScreen[k], m);
        // On equal distances the later handle wins. In a frame collapsed to a point all eight are
        // equally far, and handle 7 is chosen.
        if (d <= best) {
            chosen = k;
            best = d;
        }
    }
    if (m_pivotEnabled) {
        const double d = distance(onScreen[8], m);
        // A pivot within reach replaces the nearest frame handle even if that one is closer, so a
        // pivot lying on a handle can still be grabbed.
        if (d <= PivotHitDistance) {
            chosen = 8;
            best = d;
        }
    }

    const eXFormMode restrict = m_parameters.mode;
    eXFormMode mode = XFormNone;
    bool mayCut = true;
    if (best <= HandleHitDistance) {
        if (chosen == 8)
            mode = XFormPivot | XFormMove;
        else
            mode = kCodes[chosen] | (restrict ? restrict : XFormScale);
    } else {
        const PointT<double>& a = onScreen[0];
        const PointT<double>& b = onScreen[2];
        const PointT<double>& c = onScreen[4];
        // The inside test projects the pointer's offset from the centre on the directions of the
        // top and right edges, so it also works on a rotated frame. With a frame of 200 by 100 and
        // an offset of 90 and 60 along them, 90 is within 100 but 60 exceeds 50, so the pointer is
        // outside. An edge of zero length gets a zero direction instead of a division by zero.
        const PointT<double> mid((a.x + c.x) * 0.5, (a.y + c.y) * 0.5);
        const double ab = distance(a, b), bc = distance(b, c);
        const PointT<double> u =
            ab > 0 ? PointT<double>((b.x - a.x) / ab, (b.y - a.y) / ab) : PointT<double>(0, 0);
        const PointT<double> v =
            bc > 0 ? PointT<double>((c.x - b.x) / bc, (c.y - b.y) / bc) : PointT<double>(0, 0);
        const double du = (m.x - mid.x) * u.x + (m.y - mid.y) * u.y;
        const double dv = (m.x - mid.x) * v.x + (m.y - mid.y) * v.y;
        const bool inside = std::fabs(du) <= ab * 0.5 && std::fabs(dv) <= bc * 0.5;

        // Without the pivot the interior belongs to no operation; the edge test below is skipped,
        // so an edge is grabbed from outside the frame unless a handle is in reach.
        if (!m_pivotEnabled && inside) {
            mode = XFormNone;
            mayCut = false;
        } else {
            int edge = -1;
            double edgeDistance = EdgeHitDistance;
            // Each row holds the two corners of a side and then its middle handle. Starting from
            // EdgeHitDistance with a strict comparison leaves edge at -1 when no side is near
            // enough.
            const int sides[4][3] = {{0, 2, 1}, {2, 4, 3}, {4, 6, 5}, {6, 0, 7}};
            for (const auto& s : sides) {
                const double d = segmentDistance(m, onScreen[s[0]], onScreen[s[1]]);
                if (d < edgeDistance) {
                    edgeDistance = d;
                    edge = s[2];
                }
            }
            if (restrict) {
                // A restriction replaces the operation, not the place: outside the frame the
                // nearest side, or failing that the nearest handle, still supplies the handle
                // bits. Inside, the result is a move whatever the restriction.
                mode = inside ? XFormMove : restrict | kCodes[edge >= 0 ? edge : chosen];
            } else if (m_pivotEnabled) {
                if (edge >= 0)
                    mode = XFormShear | kCodes[edge];
                else if (inside)
                    mode = XFormMove;
                else
                    mode = XFormRotate | kCodes[chosen];
            } else {
                // The pointer is known to be outside here, since the interior was dealt with
                // above. Away from the edges a drag therefore moves the contents.
                mode = edge >= 0 ? XFormScale | kCodes[edge] : XFormMove;
            }
        }
    }
    if (mayCut && mode != XFormNone && !(mode & XFormPivot) && CanCutMode(screen)) mode |= XFormCut;
    m_mode = mode;
    TransformModeCursor(screen);
}

void Transform::setCursor(int key, const QCursor& cursor)
{
    // Equal keys must mean equal cursors, since the new one is dropped unseen. A caller that
    // changes the picture behind a key has to invalidate m_cursorKey first.
    if (key == m_cursorKey) return;
    m_cursorKey = key;
    m_currentCursor = cursor;
    if (m_viewport) m_viewport->setCursor(cursor);
}

void Transform::TransformModeCursor(const PointT<int>& screen)
{
    const int op = m_mode & XFormOperationMask;
    if (m_mode == XFormNone) {
        setCursor(-1, m_idleCursor);
    } else if (op & XFormMove) {
        const QCursor& c = (m_mode & XFormPivot) ? m_movePivotCursor
                           : (m_mode & XFormCut) ? m_moveCutCursor
                                                 : m_moveCursor;
        setCursor(m_mode, c);
    } else if (op & XFormRotate) {
        if (!m_viewport) return;
        const PointT<double> c = m_edited.ContentsToScreen(m_handles[8]);
        // The pointer's direction as seen from the pivot, on screen, where y grows downwards and
        // angles therefore run clockwise.
        const int n = octant(std::atan2(screen.y - c.y, screen.x - c.x) * DegPerRad);
        // The image is turned again just when the octant changes, which avoids transforming a
        // pixmap on each mouse move. Octant 2, a pointer below the pivot, turns it by 2 * 45 + 90
        // = 180 degrees.
        if (n != m_rotateOctant) {
            m_rotateOctant = n;
            QTransform turn;
            turn.rotate(n * 45 + 90);
            m_rotateCursor = QCursor(m_rotateImage.transformed(turn, Qt::SmoothTransformation), -1, -1);
            // The image changed: set it even when the key is the same.
            m_cursorKey = -2;
        }
        setCursor(n * 16 + XFormRotate, m_rotateCursor);
    } else if (op & (XFormScale | XFormShear)) {
        const bool scaling = op & XFormScale;
        const bool middleRow = m_mode & XFormMiddle;
        // Chooses which edge gives the frame's rotation: the right edge (handles 2 to 4) or the
        // top edge (0 to 2). For a side handle it is the edge parallel to the drag, so the cursor
        // also follows a sheared frame. The right edge points 90 degrees further than the top one,
        // which is subtracted below.
        const bool pair24 = middleRow ? !scaling : scaling;
        const PointT<double> p1 = m_edited.form.ContentsToImage(m_handles[pair24 ? 2 : 0]);
        const PointT<double> p2 = m_edited.form.ContentsToImage(m_handles[pair24 ? 4 : 2]);
        double angle = std::atan2(p2.y - p1.y, p2.x - p1.x) * DegPerRad;
        if (pair24) angle -= 90.0;
        const int n = octant(angle);
        const int bits = m_mode & XFormHandleMask;
        int o = 0;
        // The offset o is the cursor index for an upright frame: 0 for the side handles when
        // scaling, 1 and 3 for the two diagonals, 2 for top and bottom. Shearing slides along the
        // edge, so there top and bottom take 0 and the sides take 2.
        if (scaling) {
            if (bits & XFormMiddle)
                o = 0;
            else if (bits == 0xA00 || bits == 0x2200)
                o = 2;
            else if (bits == 0xC00 || bits == 0x2100)
                o = 3;
            else if (bits == 0x2400 || bits == 0x900)
                o = 1;
        } else {
            if (bits & (XFormTop | XFormBottom))
                o = 0;
            else if (bits & (XFormLeft | XFormRight))
                o = 2;
        }
        // A mirror on one axis swaps the two diagonals: 1 becomes -1, which is 3 modulo 4.
        // Mirrored on both axes, the frame is merely turned by 180 degrees and nothing changes.
        if ((m_edited.form.scaleX < 0) != (m_edited.form.scaleY < 0)) o = -o;
        // The pictures repeat after 180 degrees, hence modulo 4. The top left handle of an upright
        // frame gives (1 + 0 + 8) % 4 = 1; turned by 90 degrees, n is 2 and the index is 3, the
        // other diagonal.
        const int index = ((o + n + 8) % 4 + 4) % 4;
        setCursor(index * 16 + (scaling ? XFormScale : XFormShear),
                  scaling ? m_sizeCursors[index] : m_skewCursors[index]);
    }
}

void Transform::RunCommand(const sXFromLParam& command, bool)
{
    // m_busy covers just the preparation and the change of shape; it is cleared before the result
    // is made.
    m_busy = true;
    m_mode = command.mode;
    PrepareCommand(false);
    UpdateShape(command.value);
    m_busy = false;
    // Passes true, unlike the periodic updates of the timer, which pass false while the shape is
    // still changing.
    UpdateResult(true);
    if (m_window) {
        LocalCommit();
        UpdateDecorations();
        // The mode was overwritten by the command's, so the one under the pointer is found again,
        // after UpdateDecorations has renewed the screen transform.
        UpdateTransformModeByMouse();
    } else {
        m_mode = XFormNone;
    }
}

void Transform::UpdateShape(const PointT<double>& v)
{
    // The meaning of v depends on the mode: an offset for a move, degrees in x for a rotation,
    // factors for a scale, angles to add for a shear. Pivot modes are turned away first because
    // they carry the move bit as well and would otherwise shift the contents.
    if (m_mode == XFormNone || (m_mode & XFormPivot)) return;
    sDocXForm& f = m_edited.form;
    const int op = m_mode & XFormOperationMask;
    if (op & XFormMove) {
        f.position = f.position + v;
        f.UpdateMatrices();
    } else if (op & XFormRotate) {
        f.angle = hundredths(wrapAngle(f.angle + float(v.x)));
        f.UpdateMatrices();
    } else if (op & XFormScale) {
        // A zero factor cannot be a scale, so it marks a flip instead: (-1, 0) calls Flip(true)
        // and (0, -1) calls Flip(false).
        if (v.x != 0 && v.y != 0) {
            f.scaleX *= v.x;
            f.scaleY *= v.y;
            f.UpdateMatrices();
        } else {
            f.Flip(v.x == -1);
        }
    } else if (op & XFormShear) {
        if (std::fabs(v.x) <= Eps && std::fabs(v.y) <= Eps) return;
        PointT<double> angles = f.ShearToAngles() + v;
        // Angles are added and then held short of 90 degrees, where the shear would grow without
        // limit. For example 80 + 20 ends at 89.
        angles.x = std::clamp(angles.x, -89.0, 89.0);
        angles.y = std::clamp(angles.y, -89.0, 89.0);
        const PointT<double> shear = f.AnglesToShear(angles);
        f.shearX = shear.x;
        f.shearY = shear.y;
        f.UpdateMatrices();
    } else {
        return;
    }
    if (m_window) UpdateDecorations();
}

void Transform::UpdateContentRect(const RectT<double>& r)
{
    if (r.left == m_contentRect.left && r.top == m_contentRect.top && r.right == m_contentRect.right &&
        r.bottom == m_contentRect.bottom)
        return;
    m_contentRect = r;
    const double cx = (r.left + r.right) * 0.5, cy = (r.top + r.bottom) * 0.5;
    // The handles are in contents coordinates and so change with the rectangle, not with the form.
    // The order has to match kCodes.
    m_handles[0] = PointT<double>(r.left, r.top);
    m_handles[1] = PointT<double>(cx, r.top);
    m_handles[2] = PointT<double>(r.right, r.top);
    m_handles[3] = PointT<double>(r.right, cy);
    m_handles[4] = PointT<double>(r.right, r.bottom);
    m_handles[5] = PointT<double>(cx, r.bottom);
    m_handles[6] = PointT<double>(r.left, r.bottom);
    m_handles[7] = PointT<double>(r.left, cy);
    // The pivot is kept as an offset from the centre, so it follows a change of size. A rectangle
    // from (0, 0) to (100, 50) with an offset of (10, 0) has its pivot at (60, 25).
    m_edited.form.ChangePivot(PointT<double>(cx, cy) + m_pivotOffset);
    m_handles[8] = m_edited.form.pivot;
    if (!m_window) return;
    m_frame.BeginUpdate();
    m_frame.UpdateArea(-1, r.left, r.top, r.right - 1, r.bottom - 1, /*filled=*/false);
    if (m_cornerMarks) updateCornerMarks();
    m_frame.EndUpdate();
    UpdateDecorations();
}

void Transform::updateCornerMarks()
{
    const RectT<double>& r = m_contentRect;
    // Each arm is a quarter of its side, up to 40 across and 25 down: a 100 by 60 rectangle gets
    // arms of 25 and 15. If either would be shorter than 1, both marks are emptied.
    const double h = std::min((r.right - r.left) * 0.25, 40.0);
    const double v = std::min((r.bottom - r.top) * 0.25, 25.0);
    if (std::min(h, v) < 1) {
        m_frame.UpdatePolyline(-2, nullptr, 0);
        m_frame.UpdatePolyline(-3, nullptr, 0);
        return;
    }
    const PointT<double> first[3] = {{r.left, r.top + v}, {r.left, r.top}, {r.left + h, r.top}};
    const PointT<double> second[3] = {{r.right, r.bottom - v}, {r.right, r.bottom}, {r.right - h, r.bottom}};
    m_frame.UpdatePolyline(-2, first, 3);
    m_frame.UpdatePolyline(-3, second, 3);
}

void Transform::ResetPivot()
{
    if (!nonZero(m_pivotOffset)) return;
    m_undoItem.changeFlags = XFormUndoItem::ChangePivot;
    // The old offset has to be saved before it is cleared, because LocalCommit copies the undo
    // item as it stands.
    m_undoItem.previousPivotOffset = m_pivotOffset;
    m_pivotOffset = PointT<double>(0, 0);
    const RectT<double>& r = m_contentRect;
    m_edited.form.ChangePivot(PointT<double>((r.left + r.right) * 0.5, (r.top + r.bottom) * 0.5));
    m_handles[8] = m_edited.form.pivot;
    if (m_window) UpdatePivotDecorations();
    LocalCommit();
}

void Transform::UpdateDecorations()
{
    const RectT<double>& r = m_contentRect;
    const bool area = m_frameShown || m_pivotEnabled;
    // The marks are a substitute for the frame: they are shown while the frame area is hidden, and
    // not on contents too small for them.
    const bool marks = !area && std::min((r.right - r.left + 2) * 0.25, 40.0) >= 1 &&
                       std::min((r.bottom - r.top + 2) * 0.25, 25.0) >= 1;

    m_screenTransform = m_edited.form.matrix;
    // The product maps contents to the image and then to the viewport. Without a viewport the
    // transform stops at image coordinates. The cast picks the overload of Image2Viewport that
    // returns a transform.
    if (m_viewport)
        m_screenTransform = m_edited.form.matrix *
                            m_viewport->Image2Viewport(static_cast<const DataStorage::DataPyramid*>(nullptr));

    m_frame.BeginUpdate();
    if (m_frame.IsVisible(-1) != area) m_frame.UpdateVisible(-1, area);
    if (m_cornerMarks) {
        if (m_frame.IsVisible(-2) != marks) m_frame.UpdateVisible(-2, marks);
        if (m_frame.IsVisible(-3) != marks) m_frame.UpdateVisible(-3, marks);
    }
    m_frame.SetTransform(m_screenTransform);
    m_frame.SetVisible(area || marks);
    m_frame.EndUpdate();

    for (int k = 0; k < 8; ++k) {
        GPU::Decoration& d = m_handleDecorations[k];
        // Hidden handles keep a stale position; that does no harm because they are made visible in
        // this same loop, after being placed.
        if (area) d.SetTransform(pixelTranslation(mapPoint(m_screenTransform, m_handles[k])));
        d.SetVisible(area);
    }
    UpdatePivotDecorations();
}

void Transform::UpdatePivotDecorations()
{
    if (!m_pivotEnabled) {
        m_pivotDecoration.SetVisible(false);
        return;
    }
    m_pivotDecoration.BeginUpdate();
    // Uses the stored screen transform and does not renew it, so a caller that has changed the
    // form or the view must go through UpdateDecorations.
    m_pivotDecoration.SetTransform(pixelTranslation(mapPoint(m_screenTransform, m_handles[8])));
    m_pivotDecoration.SetVisible(true);
    m_pivotDecoration.EndUpdate();
}

void Transform::LocalCommit()
{
    if (m_undoItem.changeFlags == 0) return;
    // A copy is pushed because m_undoItem goes on to collect the next change. Clearing the flags
    // afterwards makes a second call without a new change do nothing.
    PushUndoItem(new XFormUndoItem(m_undoItem));
    m_undoItem.changeFlags = 0;
    emit MenuActionStateChanged(1);
}

void Transform::SetUpdateXFormTimer(bool on)
{
    if (on) {
        // A running timer keeps the interval it has adapted to; a fresh start goes back to the
        // initial one.
        if (m_updateTimer.isActive()) return;
        m_updateInterval = InitialUpdateInterval;
        m_updateTimer.start(m_updateInterval, this);
    } else if (m_updateTimer.isActive()) {
        m_updateTimer.stop();
    }
}

void Transform::SetAutoScrollTimer(bool on)
{
    if (on) {
        if (!m_autoScrollTimer.isActive()) m_autoScrollTimer.start(AutoScrollInterval, this);
    } else if (m_autoScrollTimer.isActive()) {
        m_autoScrollTimer.stop();
    }
}

void Transform::AdaptUpdateInterval(qint64 elapsedMs)
{
    if (elapsedMs <= InitialUpdateInterval) return;
    // The new interval is the mean of the old one and the time just measured, and is taken when it
    // differs by more than 30 percent, so that small variations do not restart the timer. With an
    // interval of 100, a slow update of 300 gives 200, which is above 130 and is adopted.
    const int t = int((elapsedMs + m_updateInterval) / 2);
    if (t < 0.7 * m_updateInterval || t > 1.3 * m_updateInterval) {
        m_updateInterval = t;
        if (m_updateTimer.isActive()) m_updateTimer.start(t, this);
    }
}

void Transform::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_updateTimer.timerId()) {
        if (m_edited == m_applied) return;
        // Recorded before the result is made, so the next tick does no work unless the shape has
        // changed again.
        m_applied.Set(m_edited);
        QElapsedTimer clock;
        clock.start();
        UpdateResult(false);
        AdaptUpdateInterval(clock.elapsed());
        return;
    }
    if (event->timerId() == m_autoScrollTimer.timerId()) {
        if (!nonZero(m_autoScrollStep) || !m_viewport) return;
        m_viewport->SetImagePivot(m_viewport->ImagePivot() + m_autoScrollStep, true);
        // The press point is fixed in the image, so scrolling moves it in the viewport. The drag
        // then sees a longer way from press to pointer and carries on while the mouse stands
        // still.
        const PointT<int> press = m_viewport->Image2Viewport(m_pressImagePosition);
        if (!(press == m_pressPosition)) {
            m_pressPosition = press;
            UpdateShapeByMouse(m_mousePosition);
            if ((m_mode & XFormOperationMask) == XFormRotate) UpdateTransformModeByMouse(m_mousePosition);
        } else {
            // The view has reached its limit.
            m_autoScrollStep = PointT<double>(0, 0);
            m_autoScrollTimer.stop();
        }
        return;
    }
    QObject::timerEvent(event);
}

// --- Snapping --------------------------------------------------------------

namespace {

DataView::eSnapMode effectiveMode(DataView::eSnapMode tool, const DataView::Assistant& assistant)
{
    // The tool's mode is the outer limit. Within it, centres and the two axis exclusions pass
    // whatever the assistant's setting, and the other kinds must be switched on there as well.
    return tool & (assistant.GetSnapMode() |
                   DataView::eSnapMode(DataView::SnapCenters | DataView::SnapNoX | DataView::SnapNoY));
}

} // namespace

DataView::eSnapMode Transform::GetSnapMode() const
{
    return DataView::eSnapMode(DataView::SnapImageBounds | DataView::SnapGrid | DataView::SnapGuidelines |
                               DataView::SnapLayers);
}

bool Transform::CanSnap() const
{
    if (!m_window) return false;
    const DataView::Assistant* a = m_window->GetAssistant();
    return a && a->CanSnap(GetSnapMode(), m_window->MasterViewport());
}

// The shift less the nudge on the axes that snapped; the nudge of an axis
// that did not snap is dropped for good.
template <class Arg> PointT<double> Transform::snap(const Arg& arg) const
{
    if (!m_window || !m_window->GetAssistantRW()) return PointT<double>(0, 0);
    DataView::Assistant& a = *m_window->GetAssistantRW();
    const PointT<double> s = a.SnapToGuides(arg, m_snapIndicator, effectiveMode(GetSnapMode(), a));
    // An indicator of 0 clears the nudge of that axis. With indicator (1, 0), nudge (2, 3) and
    // shift (5, 0), the nudge becomes (2, 0) and the result (3, 0). Although the method is const,
    // it changes both members, so a repeated call is not a mere query.
    m_snapNudge.x *= m_snapIndicator.x;
    m_snapNudge.y *= m_snapIndicator.y;
    return s - m_snapNudge;
}

PointT<double> Transform::SnapToGuides(const PointT<double>& p) const
{
    return snap(p);
}

PointT<double> Transform::SnapToGuides(const std::vector<PointT<double>>& points) const
{
    return snap(points);
}

PointT<double> Transform::SnapToGuides(const RectT<double>& rect) const
{
    return snap(rect);
}

void Transform::BeginSnapping()
{
    ResetSnapShift();
}

void Transform::ResetSnapShift()
{
    m_snapNudge = PointT<double>(0, 0);
    m_snapIndicator = PointT<int>(0, 0);
}

void Transform::EndSnapping()
{
    if (m_window && m_window->GetAssistantRW()) m_window->GetAssistantRW()->HideSnapHighlight();
}

void Transform::CreateSnapShift(int wheelDelta, bool horizontal)
{
    // Qt reports 120 for one notch of a common wheel, so a notch nudges by 1 and finer wheels by
    // fractions.
    const double step = wheelDelta / 120.0;
    // The indicator left by the last snap tells which axis may be nudged. The horizontal flag
    // matters just when both axes have snapped; with neither, the wheel has no effect here.
    const bool x = m_snapIndicator.x != 0, y = m_snapIndicator.y != 0;
    if (y && !x)
        m_snapNudge.y += step;
    else if (x && !y)
        m_snapNudge.x += step;
    else if (x && y)
        (horizontal ? m_snapNudge.x : m_snapNudge.y) += step;
    else
        return;
    m_snapNudge.x = std::clamp(m_snapNudge.x, -5.0, 5.0);
    m_snapNudge.y = std::clamp(m_snapNudge.y, -5.0, 5.0);
}

void Transform::SetSnapPoints(const std::vector<PointT<double>>& points)
{
    if (m_window && m_window->GetAssistantRW()) m_window->GetAssistantRW()->SetSnapPoints(points);
}

void Transform::HandlesToSnapPoints()
{
    std::vector<PointT<double>> points;
    const RectT<double>& r = m_contentRect;
    // An empty rectangle hands over an empty list, so no points of an earlier shape are passed on.
    // The pivot is not among the points.
    if (r.left < r.right && r.top < r.bottom)
        for (int k = 0; k < 8; ++k)
            points.push_back(m_edited.form.ContentsToImage(m_handles[k]));
    SetSnapPoints(points);
}

// --- Drags -----------------------------------------------------------------

void Transform::UpdateShapeByMouse()
{
    if (m_window) UpdateShapeByMouse(m_window->CurrentMousePosition());
}

void Transform::UpdateShapeByMouse(const PointT<int>& m)
{
    if (!m_viewport) return;
    // Has to come first: a pivot mode also contains XFormMove and would otherwise drag the
    // contents.
    if (m_mode & XFormPivot) {
        dragPivot(m);
        return;
    }
    const int op = m_mode & XFormOperationMask;
    if (op & XFormMove)
        dragMove(m);
    else if (op & XFormRotate)
        dragRotate(m);
    else if (op & XFormScale)
        dragScale(m);
    else if (op & XFormShear)
        dragShear(m);
}

void Transform::finishDrag()
{
    // The decorations are placed with form.matrix, so the matrices have to be current before they
    // are updated.
    m_edited.form.UpdateMatrices();
    UpdateDecorations();
}

void Transform::dragPivot(const PointT<int>& m)
{
    PointT<double> target;
    if (CanSnap()) {
        PointT<double> p = m_viewport->Viewport2Image(PointT<double>(m.x, m.y));
        const PointT<double> s = SnapToGuides(p);
        if (nonZero(s)) p = p + s;
        target = m_edited.form.ImageToContents(p);
    } else {
        target = m_edited.ScreenToContents(PointT<double>(m.x, m.y));
    }
    if (!(target == m_handles[8])) {
        m_handles[8] = target;
        const RectT<double>& r = m_contentRect;
        // The drag changes the handle and the offset but leaves the pivot in m_edited.form as it
        // was. The offset is what UpdateContentRect later uses to place the pivot again.
        m_pivotOffset = target - PointT<double>((r.left + r.right) * 0.5, (r.top + r.bottom) * 0.5);
        m_undoItem.changeFlags |= XFormUndoItem::ChangePivot;
    }
    UpdatePivotDecorations();
}

void Transform::dragMove(const PointT<int>& m)
{
    const PointT<double> a = m_viewport->Viewport2Image(PointT<double>(m_pressPosition.x, m_pressPosition.y));
    PointT<double> b = m_viewport->Viewport2Image(PointT<double>(m.x, m.y));
    // Counted from the position at the press and not from the last one, so rounding does not add
    // up and returning to the press point restores the start.
    PointT<double> q = m_press.form.position + (b - a);
    if (CanSnap()) {
        // The snap is tried on a copy, so m_edited stays untouched until the final position is
        // known. All eight handles are offered, which lets corners as well as side middles catch a
        // guide.
        sDocXForm candidate;
        candidate.Set(m_edited.form);
        candidate.position = q;
        candidate.UpdateMatrices();
        std::vector<PointT<double>> points;
        for (int k = 0; k < 8; ++k)
            points.push_back(candidate.ContentsToImage(m_handles[k]));
        const PointT<double> s = SnapToGuides(points);
        if (nonZero(s)) {
            b = b + s;
            q = m_press.form.position + (b - a);
        }
    }
    if (!changed(q, m_edited.form.position)) return;
    m_edited.form.position = q;
    finishDrag();
}

void Transform::dragRotate(const PointT<int>& m)
{
    const PointT<double> c = m_press.ContentsToScreen(m_edited.form.pivot);
    const double now = std::atan2(m.y - c.y, m.x - c.x);
    const double then = std::atan2(m_pressPosition.y - c.y, m_pressPosition.x - c.x);
    float angle = wrapAngle(m_press.form.angle + float((now - then) * DegPerRad));
    // Rounding applies to the final angle, not to the turn: from 12 degrees, a turn of 10 gives 22
    // and settles at 20.
    if (m_constrainRotation)
        angle = float(roundHalf(angle / 5.0) * 5.0);
    else
        angle = hundredths(angle);
    // The limit lies just below 0.01, so a step of one hundredth still counts as a change.
    if (std::fabs(angle - m_edited.form.angle) <= 0.009999999776482582) return;
    m_edited.form.angle = angle;
    finishDrag();
}

void Transform::dragScale(const PointT<int>& m)
{
    const PointT<double> pivot = m_edited.form.pivot;
    const PointT<double> a =
        m_press.ScreenToContents(PointT<double>(m_pressPosition.x, m_pressPosition.y)) - pivot;
    PointT<double> b = m_press.ScreenToContents(PointT<double>(m.x, m.y)) - pivot;
    const int h = HandleOfMode(m_mode);
    if (h > 7) return;
    const bool corner = h % 2 == 0;
    const bool sideColumn = h == 3 || h == 7;
    const bool sideRow = h == 1 || h == 5;

    double scaleX = 0, scaleY = 0;
    // One pass of step 3; false when the drag must change nothing.
    const auto pass = [&]() {
        // Both vectors start at the pivot, in the contents coordinates of the press, so their
        // ratio is the factor. A press at 50 dragged to 75 gives 1.5, and a press scale of 2
        // becomes 3. A negative ratio means the pointer crossed the pivot and mirrors the
        // contents.
        double sx = b.x / a.x, sy = b.y / a.y;
        if (m_proportional) {
            // The absolute value keeps a side drag across the pivot from mirroring the other axis
            // as well. At a corner the vertical ratio governs both axes.
            if (sideColumn)
                sy = std::fabs(sx);
            else if (corner)
                sx = sy;
            else
                sx = std::fabs(sy);
        } else {
            // The axis that the side does not control is fixed at 1. This also discards its ratio,
            // which may be infinite or undefined when the press is level with the pivot.
            if (sideColumn) sy = 1;
            if (sideRow) sx = 1;
        }
        // A ratio at 0 would make a form with a zero scale on either axis.
        if (!(std::fabs(sx) > Eps) || !(std::fabs(sy) > Eps)) return false;
        scaleX = sx * m_press.form.scaleX;
        scaleY = sy * m_press.form.scaleY;
        return std::isfinite(scaleX) && std::isfinite(scaleY);
    };
    if (!pass()) return;

    if (CanSnap()) {
        sDocXForm candidate;
        candidate.Set(m_edited.form);
        candidate.scaleX = scaleX;
        candidate.scaleY = scaleY;
        candidate.UpdateMatrices();
        std::vector<PointT<double>> points;
        if (corner) {
            points.push_back(candidate.ContentsToImage(m_handles[h]));
        } else {
            // A side is snapped by its middle and both its corners, with the indices wrapping
            // round: handle 7 takes 6, 7 and 0, sorted to 0, 6, 7.
            int ids[3] = {(h + 7) % 8, h, (h + 1) % 8};
            std::sort(ids, ids + 3);
            for (int k : ids)
                points.push_back(candidate.ContentsToImage(m_handles[k]));
        }
        const PointT<double> s = SnapToGuides(points);
        if (nonZero(s)) {
            const tAffineTransform<double>& inv = m_press.form.inverseMatrix;
            // The snap shift is in image coordinates and b is in contents coordinates of the
            // press, so it goes through the linear part of the inverse. The translation is left
            // out because a shift is a vector. The factors are then computed again from the
            // corrected b.
            b.x += s.x * inv(0, 0) + s.y * inv(1, 0);
            b.y += s.x * inv(0, 1) + s.y * inv(1, 1);
            if (!pass()) return;
        }
    }
    if (!changed(PointT<double>(scaleX, scaleY), PointT<double>(m_edited.form.scaleX, m_edited.form.scaleY)))
        return;
    m_edited.form.scaleX = scaleX;
    m_edited.form.scaleY = scaleY;
    finishDrag();
}

void Transform::dragShear(const PointT<int>& m)
{
    const PointT<double> pivot = m_edited.form.pivot;
    const PointT<double> a =
        m_press.ScreenToContents(PointT<double>(m_pressPosition.x, m_pressPosition.y)) - pivot;
    PointT<double> b = m_press.ScreenToContents(PointT<double>(m.x, m.y)) - pivot;
    const int bits = m_mode & XFormHandleMask;
    const sDocXForm& press = m_press.form;
    const RectT<double>& r = m_contentRect;

    PointT<double> shear;
    const auto pass = [&]() {
        const PointT<double> d = b - a;
        PointT<double> sides(0, 0);
        if (bits & (XFormTop | XFormBottom)) {
            const double height = double(int(r.bottom - r.top));
            // The shift is expressed as a fraction of the frame's height: with height 100 and both
            // scales 1, dragging the bottom by 20 gives 0.2. The top lies on the other side, so
            // the same drag there gives -0.2, and a negative horizontal scale reverses the sign
            // once more.
            sides.x = d.x / (height * press.scaleY / std::fabs(press.scaleX));
            const bool top = bits & XFormTop;
            if ((top && press.scaleX > 0) || (!top && press.scaleX < 0)) sides.x = -sides.x;
        } else {
            const double width = double(int(r.right - r.left));
            sides.y = d.y / (width * press.scaleX / std::fabs(press.scaleY));
            const bool left = bits & XFormLeft;
            if ((left && press.scaleY > 0) || (!left && press.scaleY < 0)) sides.y = -sides.y;
        }
        // A rectangle without height or width divides by zero above; the drag then leaves the form
        // unchanged.
        if (!std::isfinite(sides.x) || !std::isfinite(sides.y)) return false;
        PointT<double> angles = press.ShearToAngles() + ShearSidesToAngles(sides, SizeT<int>(1, 1));
        angles.x = std::clamp(angles.x, -89.0, 89.0);
        angles.y = std::clamp(angles.y, -89.0, 89.0);
        shear = press.AnglesToShear(angles);
        return true;
    };
    if (!pass()) return;

    if (CanSnap()) {
        sDocXForm candidate;
        candidate.Set(m_edited.form);
        candidate.shearX = shear.x;
        candidate.shearY = shear.y;
        candidate.UpdateMatrices();
        const int h = HandleOfMode(m_mode);
        // Without a frame handle there is no side to offer for snapping, and the shear computed
        // from the pointer alone is used.
        if (h <= 7) {
            int ids[3] = {(h + 7) % 8, h, (h + 1) % 8};
            std::sort(ids, ids + 3);
            std::vector<PointT<double>> points;
            for (int k : ids)
                points.push_back(candidate.ContentsToImage(m_handles[k]));
            const PointT<double> s = SnapToGuides(points);
            if (nonZero(s)) {
                b = b + s;
                if (!pass()) return;
            }
        }
    }
    if (!changed(shear, PointT<double>(m_edited.form.shearX, m_edited.form.shearY))) return;
    m_edited.form.shearX = shear.x;
    m_edited.form.shearY = shear.y;
    finishDrag();
}

void Transform::ForceRefreshPressPos()
{
    if (!m_viewport) return;
    const PointT<int> o = m_edited.ContentsToScreen(PointT<int>(0, 0));
    // The press point moves by as much as the contents' origin has moved on screen since
    // m_originPosition was recorded. If the origin went from (10, 10) to (30, 10), a press at
    // (100, 50) becomes (120, 50). Storing the new origin keeps the next call from adding the same
    // shift again.
    m_pressPosition = m_pressPosition + (o - m_originPosition);
    m_originPosition = o;
}

} // namespace XFormUtils
} // namespace Document
} // namespace Qorva
