// Where the contents of a layer, mask or selection sit in the document: the
// untransformed rectangle, a pivot, rotation, scales, shears and the pivot's
// image position, with the matrix from contents to image and its inverse.
#pragma once

#include "pixels/base/Geometry.h"
#include "raster/transform/tAffineTransform.h"

namespace Qorva {
namespace Document {

// A plain value: copied freely, no sharing. The matrices agree with the
// parameters after every operation that rebuilds them (ContentsResize, Set
// with a point and a size, ChangePivot, Flip); Inverse and Combine change
// parameters only, and code that writes parameters calls UpdateMatrices.
struct sDocXForm
{
    // The single-precision 1e-6 widened to double: the tolerance of every comparison.
    static constexpr double Epsilon = 9.999999974752427e-7;

    RectT<int> contentsRect{0, 0, -1, -1};
    PointT<double> pivot{0, 0};
    float angle = 0; // degrees, clockwise on screen
    double scaleX = 1.0;
    double scaleY = 1.0;
    double shearX = 0; // x gains shearX * y
    double shearY = 0; // y gains shearY * x
    PointT<double> position{0, 0};
    tAffineTransform<double> matrix;        // contents to image
    tAffineTransform<double> inverseMatrix; // image to contents

    sDocXForm() = default;

    // Empty: a contents rectangle with a negative right or bottom edge when it
    // is not proper, or a form that maps the contents nowhere (a singular or
    // non-finite matrix or parameter), so that no transform resamples through it.
    bool IsEmpty() const;
    // Whether the parameters or the matrices describe no invertible finite map.
    bool IsSingular() const;
    // Parameters within the tolerance; the matrices are not compared.
    bool operator==(const sDocXForm& other) const;
    bool operator!=(const sDocXForm& other) const { return !(*this == other); }

    PointT<double> ContentsToImage(const PointT<double>& p) const;
    PointT<double> ImageToContents(const PointT<double>& p) const;
    // Through the matrices in double, each coordinate truncated toward zero.
    PointT<int> ContentsToImage(const PointT<int>& p) const;
    PointT<int> ImageToContents(const PointT<int>& p) const;
    // The bounding box of the four mapped corners, unrounded.
    RectT<double> ContentsToImage(const RectT<double>& r) const;

    // Shear angles in degrees to shear factors, and back (inverse to each
    // other for a contents rectangle of positive size).
    PointT<double> AnglesToShear(const PointT<double>& angles) const;
    PointT<double> ShearToAngles() const;

    void UpdateMatrices();
    // The pivot's offset from the left-top of the transformed contents' bounding box.
    PointT<double> PivotInImage() const;
    // The image position of that bounding box's left-top corner.
    PointT<double> InImageOffsetLT() const;

    // Contents of that size whose transformed bounding box starts at the point.
    void ContentsResize(const PointT<int>& point, const SizeT<int>& size);
    // The untransformed placement of contents of that size at the point.
    void Set(const PointT<int>& point, const SizeT<int>& size);
    // A copy of every field, matrices included.
    void Set(const sDocXForm& other);
    void SetEmpty();
    // Moves the pivot; every contents point keeps its image point.
    void ChangePivot(const PointT<double>& newPivot);
    // Mirrors the transformed contents about the pivot's image position.
    void Flip(bool horizontal);
    // The parameter-wise inverse for Combine (not a matrix inverse).
    void Inverse();
    void Combine(const sDocXForm& delta);

    bool IsRotationAtRest() const;
    bool IsScaleAtRest() const;
    bool IsShearAtRest() const;
    // Rotation, both scales and both shears at rest.
    bool IsPlain() const { return IsRotationAtRest() && IsScaleAtRest() && IsShearAtRest(); }

private:
    // The contents rectangle alone: not proper and with a negative edge.
    bool IsRectEmpty() const;
    // Tp . S . H . R with the factors at rest left out.
    tAffineTransform<double> LinearPart(const PointT<double>& pivotPoint) const;
};

// The general inverse (adjugate over determinant); false, leaving out alone,
// when the matrix is singular or the inverse would not be finite.
bool InvertMatrix(const tAffineTransform<double>& matrix, tAffineTransform<double>& out);

PointT<double> ShearAnglesToSides(const PointT<double>& angles, const SizeT<int>& size);
PointT<double> ShearSidesToAngles(const PointT<double>& sides, const SizeT<int>& size);

} // namespace Document
} // namespace Qorva
