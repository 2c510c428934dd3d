/*
 * Turns the placement parameters of some contents into a matrix and its inverse, and edits the
 * placement while keeping them in step. Points act as row vectors, so the leftmost factor of a
 * product applies first: contents move by minus the pivot, are scaled, sheared and rotated, then
 * move to the position. UpdateMatrices composes that chain, and the mapping methods read only its
 * result. Inverse and Combine change parameters alone, so their caller must run UpdateMatrices
 * before mapping anything.
 */
#include "document/model/sDocXForm.h"

#include <algorithm>
#include <cmath>

namespace Qorva {
namespace Document {

namespace {

using Matrix = tAffineTransform<double>;

// pi / 180 held in single precision and widened: the rotation's factor.
constexpr double RotationFactor = 0.01745329238474369;
// Full double precision, used for the shear angles only; the rotation's factor above departs from
// it at the ninth significant digit.
constexpr double DegreesToRadians = 0.017453292519943295;
constexpr double RadiansToDegrees = 57.29577951308232;

// Tests the matrix entries only; the extra values are not looked at.
bool isFinite(const Matrix& m)
{
    for (double v : m.m)
        if (!std::isfinite(v)) return false;
    return true;
}

// Determinant expanded along column 0.
double determinant(const Matrix& a)
{
    return a(0, 0) * (a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1)) -
           a(1, 0) * (a(0, 1) * a(2, 2) - a(0, 2) * a(2, 1)) +
           a(2, 0) * (a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1));
}

// The general inverse (adjugate over determinant); false, leaving out alone,
// when the matrix is singular or the result would not be finite.
bool invert(const Matrix& a, Matrix& out)
{
    // The zero test is exact, so a nearly singular matrix gets past it; if the division then
    // overflows, the check on r catches it.
    const double det = determinant(a);
    if (det == 0 || !std::isfinite(det)) return false;
    // Starting from out keeps its extra values, which the nine assignments do not touch.
    // Collecting the result in r also leaves out alone on failure and lets a and out be the same
    // matrix.
    Matrix r = out;
    r(0, 0) = (a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1)) / det;
    r(0, 1) = -(a(0, 1) * a(2, 2) - a(0, 2) * a(2, 1)) / det;
    r(0, 2) = (a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1)) / det;
    r(1, 0) = -(a(1, 0) * a(2, 2) - a(1, 2) * a(2, 0)) / det;
    r(1, 1) = (a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0)) / det;
    r(1, 2) = -(a(0, 0) * a(1, 2) - a(0, 2) * a(1, 0)) / det;
    r(2, 0) = (a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0)) / det;
    r(2, 1) = -(a(0, 0) * a(2, 1) - a(0, 1) * a(2, 0)) / det;
    r(2, 2) = (a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0)) / det;
    if (!isFinite(r)) return false;
    out = r;
    return true;
}

// Its determinant is 1 - shearX * shearY, which is why IsSingular looks for a product of exactly
// 1.
Matrix shearMatrix(double shearX, double shearY)
{
    Matrix h;
    h(0, 1) = shearY;
    h(1, 0) = shearX;
    return h;
}

PointT<double> map(const Matrix& m, const PointT<double>& p)
{
    return PointT<double>(m.mapX(p.x, p.y), m.mapY(p.x, p.y));
}

bool near(double a, double b)
{
    return std::fabs(a - b) <= sDocXForm::Epsilon;
}

} // namespace

// The angle is not reduced first: 360 degrees is not at rest, though it turns nothing visibly.
bool sDocXForm::IsRotationAtRest() const
{
    return static_cast<double>(std::fabs(angle)) <= Epsilon;
}

// A mirrored axis, scale -1, is not at rest.
bool sDocXForm::IsScaleAtRest() const
{
    return near(scaleX, 1.0) && near(scaleY, 1.0);
}

bool sDocXForm::IsShearAtRest() const
{
    return near(shearX, 0) && near(shearY, 0);
}

// Parameters are tested as well as matrices because either may have been written without the other
// being rebuilt.
bool sDocXForm::IsSingular() const
{
    const double params[] = {pivot.x, pivot.y, double(angle), scaleX,    scaleY,
                             shearX,  shearY,  position.x,    position.y};
    for (double v : params)
        if (!std::isfinite(v)) return true;
    if (scaleX == 0 || scaleY == 0 || shearX * shearY == 1.0) return true;
    if (!isFinite(matrix) || !isFinite(inverseMatrix)) return true;
    const double det = determinant(matrix);
    return det == 0 || !std::isfinite(det);
}

// The default (0, 0, -1, -1) is empty. (0, 0, 0, 0) is not, having no negative edge, and neither
// is (-20, -20, -5, -5), which is proper.
bool sDocXForm::IsRectEmpty() const
{
    const RectT<int>& r = contentsRect;
    if (r.right > r.left && r.bottom > r.top) return false;
    return r.right < 0 || r.bottom < 0;
}

bool sDocXForm::IsEmpty() const
{
    return IsRectEmpty() || IsSingular();
}

// Angles compare as numbers, so 0 and 360 differ. A NaN parameter makes a form unequal even to
// itself, as every comparison with NaN is false.
bool sDocXForm::operator==(const sDocXForm& o) const
{
    return contentsRect == o.contentsRect && near(pivot.x, o.pivot.x) && near(pivot.y, o.pivot.y) &&
           static_cast<double>(std::fabs(angle - o.angle)) <= Epsilon && near(scaleX, o.scaleX) &&
           near(scaleY, o.scaleY) && near(shearX, o.shearX) && near(shearY, o.shearY) &&
           near(position.x, o.position.x) && near(position.y, o.position.y);
}

PointT<double> sDocXForm::ContentsToImage(const PointT<double>& p) const
{
    return map(matrix, p);
}

PointT<double> sDocXForm::ImageToContents(const PointT<double>& p) const
{
    return map(inverseMatrix, p);
}

// Truncation makes both -0.6 and 0.6 land on 0, unlike rounding down.
PointT<int> sDocXForm::ContentsToImage(const PointT<int>& p) const
{
    const PointT<double> r = map(matrix, PointT<double>(p.x, p.y));
    return PointT<int>(static_cast<int>(r.x), static_cast<int>(r.y));
}

PointT<int> sDocXForm::ImageToContents(const PointT<int>& p) const
{
    const PointT<double> r = map(inverseMatrix, PointT<double>(p.x, p.y));
    return PointT<int>(static_cast<int>(r.x), static_cast<int>(r.y));
}

RectT<double> sDocXForm::ContentsToImage(const RectT<double>& r) const
{
    const PointT<double> c[4] = {map(matrix, {r.left, r.top}), map(matrix, {r.right, r.top}),
                                 map(matrix, {r.right, r.bottom}), map(matrix, {r.left, r.bottom})};
    // Seeded with a mapped corner rather than zeros, which would pull the origin into every box.
    RectT<double> box(c[0].x, c[0].y, c[0].x, c[0].y);
    for (const auto& p : c) {
        box.left = std::min(box.left, p.x);
        box.top = std::min(box.top, p.y);
        box.right = std::max(box.right, p.x);
        box.bottom = std::max(box.bottom, p.y);
    }
    return box;
}

// The side is how far the opposite edge slides: for 200 x 100 contents, 45 degrees in x gives 100
// and 45 degrees in y gives 200.
PointT<double> ShearAnglesToSides(const PointT<double>& angles, const SizeT<int>& size)
{
    return PointT<double>(size.height * std::tan(angles.x * DegreesToRadians),
                          size.width * std::tan(angles.y * DegreesToRadians));
}

PointT<double> ShearSidesToAngles(const PointT<double>& sides, const SizeT<int>& size)
{
    if (size.width > 0 && size.height > 0)
        return PointT<double>(std::atan(sides.x / size.height) * RadiansToDegrees,
                              std::atan(sides.y / size.width) * RadiansToDegrees);
    return PointT<double>(0, 0);
}

// The shear acts after the scales, so their ratio enters the factor. With height 100, scales 2 and
// 1 and 45 degrees in x, the side is 100 and the divisor 100 * 1 / 2 = 50, giving shearX 2;
// ShearToAngles multiplies by the same 50 and returns 45. Needs positive sides and non-zero
// scales.
PointT<double> sDocXForm::AnglesToShear(const PointT<double>& angles) const
{
    const double w = contentsRect.width();
    const double h = contentsRect.height();
    const PointT<double> s = ShearAnglesToSides(angles, contentsRect.size());
    return PointT<double>(s.x / std::fabs(h * scaleY / scaleX), s.y / std::fabs(w * scaleX / scaleY));
}

PointT<double> sDocXForm::ShearToAngles() const
{
    const double w = contentsRect.width();
    const double h = contentsRect.height();
    return ShearSidesToAngles(
        PointT<double>(std::fabs(h * scaleY / scaleX) * shearX, std::fabs(w * scaleX / scaleY) * shearY),
        contentsRect.size());
}

// The chain of UpdateMatrices without its last step, the move to the position; the pivot itself
// maps to (0, 0).
Matrix sDocXForm::LinearPart(const PointT<double>& pivotPoint) const
{
    Matrix m;
    if (!IsRotationAtRest()) {
        const double a = static_cast<double>(angle) * RotationFactor;
        m = Matrix::rotation(std::cos(a), std::sin(a)) * m;
    }
    if (!IsShearAtRest()) m = shearMatrix(shearX, shearY) * m;
    if (!IsScaleAtRest()) m = Matrix::scaling(scaleX, scaleY) * m;
    return Matrix::translation(-pivotPoint.x, -pivotPoint.y) * m;
}

void sDocXForm::UpdateMatrices()
{
    // Tp . S . H . R . Tq, built from Tq leftwards; factors at rest are left
    // out entirely rather than multiplied in as near-identities.
    Matrix m = Matrix::translation(position.x, position.y);
    if (!IsRotationAtRest()) {
        const double a = static_cast<double>(angle) * RotationFactor;
        m = Matrix::rotation(std::cos(a), std::sin(a)) * m;
    }
    if (!IsShearAtRest()) m = shearMatrix(shearX, shearY) * m;
    if (!IsScaleAtRest()) m = Matrix::scaling(scaleX, scaleY) * m;
    m = Matrix::translation(-pivot.x, -pivot.y) * m;
    // The extra values do not follow from the parameters, so they are carried over before the old
    // matrix is replaced.
    m.extra[0] = matrix.extra[0];
    m.extra[1] = matrix.extra[1];
    matrix = m;

    // This copy hands the extra values to invert, which keeps those of its output.
    inverseMatrix = matrix;
    // A singular or non-finite form keeps an identity inverse: IsEmpty then
    // answers true, and nothing non-finite can reach the resampling.
    Matrix identity;
    identity.extra[0] = matrix.extra[0];
    identity.extra[1] = matrix.extra[1];
    if (!isFinite(matrix) || !invert(matrix, inverseMatrix)) inverseMatrix = identity;
}

// Maps the contents' corners, which run from (0, 0) and not from contentsRect's left-top, relative
// to the pivot. For 100 x 50 contents turned by 90 degrees about (50, 25), x spans -25 to 25 and y
// -50 to 50, so the answer is (25, 50).
PointT<double> sDocXForm::PivotInImage() const
{
    // The matrices may be stale here (ContentsResize asks before rebuilding them).
    if (IsRectEmpty()) return PointT<double>(0, 0);
    if (IsPlain()) return pivot;
    const Matrix l = LinearPart(pivot);
    const double w = contentsRect.width();
    const double h = contentsRect.height();
    const PointT<double> c[4] = {map(l, {0, 0}), map(l, {w, 0}), map(l, {w, h}), map(l, {0, h})};
    double minX = c[0].x, minY = c[0].y;
    for (const auto& p : c) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
    }
    return PointT<double>(-minX, -minY);
}

PointT<double> sDocXForm::InImageOffsetLT() const
{
    const PointT<double> p = PivotInImage();
    return PointT<double>(position.x - p.x, position.y - p.y);
}

// The order matters: PivotInImage reads the new rectangle and pivot, and the matrices need the
// position it leads to. Plain 100 x 50 contents at (10, 20) get pivot (50, 25) and position (60,
// 45), which maps contents (0, 0) to (10, 20).
void sDocXForm::ContentsResize(const PointT<int>& point, const SizeT<int>& size)
{
    contentsRect = RectT<int>(point.x, point.y, point.x + size.width, point.y + size.height);
    pivot = PointT<double>(size.width * 0.5, size.height * 0.5);
    const PointT<double> p = PivotInImage();
    position = PointT<double>(point.x + p.x, point.y + p.y);
    UpdateMatrices();
}

void sDocXForm::Set(const PointT<int>& point, const SizeT<int>& size)
{
    angle = 0;
    scaleX = scaleY = 1.0;
    shearX = shearY = 0;
    ContentsResize(point, size);
}

void sDocXForm::Set(const sDocXForm& other)
{
    *this = other;
}

void sDocXForm::SetEmpty()
{
    *this = sDocXForm();
}

// Needs matrices that match the parameters, since the general branch solves for the position from
// the current matrix.
void sDocXForm::ChangePivot(const PointT<double>& newPivot)
{
    if (near(newPivot.x, pivot.x) && near(newPivot.y, pivot.y)) return;
    // With no linear part, position and pivot shift alike: moving the pivot from (50, 25) to (0,
    // 0) takes position (60, 45) to (10, 20).
    if (IsPlain()) {
        position.x += newPivot.x - pivot.x;
        position.y += newPivot.y - pivot.y;
    } else {
        // The translation that puts the new pivot's image where the current
        // matrix puts it: A^-1 . matrix with A the linear part about it.
        Matrix inverseA;
        if (invert(LinearPart(newPivot), inverseA)) {
            const Matrix b = inverseA * matrix;
            position = PointT<double>(b(2, 0), b(2, 1));
        }
    }
    // Reached even when the linear part has no inverse; the position then stays as it was.
    pivot = newPivot;
    UpdateMatrices();
}

// A mirror applied after the rotation can be moved to the front of the chain, where it negates one
// scale, if the angle and both shears change sign on the way. The position stays, which fixes the
// mirror line.
void sDocXForm::Flip(bool horizontal)
{
    if (horizontal)
        scaleX = -scaleX;
    else
        scaleY = -scaleY;
    angle = -angle;
    shearX = -shearX;
    shearY = -shearY;
    UpdateMatrices();
}

void sDocXForm::Inverse()
{
    // A zero or non-finite scale has no reciprocal to offer.
    if (IsRectEmpty() || !std::isfinite(scaleX) || !std::isfinite(scaleY) || scaleX == 0 || scaleY == 0)
        return;
    // Chosen to cancel in Combine: angles, shears and points add up to 0, and scales multiply to
    // 1. The rectangle and the matrices stay as they were.
    angle = -angle;
    shearX = -shearX;
    shearY = -shearY;
    position = PointT<double>(-position.x, -position.y);
    pivot = PointT<double>(-pivot.x, -pivot.y);
    scaleX = 1.0 / scaleX;
    scaleY = 1.0 / scaleY;
}

void sDocXForm::Combine(const sDocXForm& delta)
{
    // Between two plain forms the five factors are skipped, so deviations within the tolerance
    // cannot add up over many small moves.
    if (!(IsPlain() && delta.IsPlain())) {
        angle += delta.angle;
        scaleX *= delta.scaleX;
        scaleY *= delta.scaleY;
        shearX += delta.shearX;
        shearY += delta.shearY;
    }
    position.x += delta.position.x;
    position.y += delta.position.y;
    pivot.x += delta.pivot.x;
    pivot.y += delta.pivot.y;
}

bool InvertMatrix(const tAffineTransform<double>& matrix, tAffineTransform<double>& out)
{
    return invert(matrix, out);
}

} // namespace Document
} // namespace Qorva
