// A dense matrix that owns its elements in a vector; copying it copies the
// elements and points the copy at its own storage. With it, the small linear
// algebra of the colour steps: inverses, products, sums and diagonals, every
// size mismatch and every singular matrix reported as a MatrixError.
#pragma once

#include "pixels/base/Geometry.h"
#include "pixels/matrix/MatrixBase.h"
#include "pixels/matrix/MatrixError.h"

#include <cmath>
#include <vector>

namespace Qorva {

template <class T> class MatrixDynamic : public MatrixBase<T>
{
public:
    MatrixDynamic() = default;
    MatrixDynamic(int columns, int rows) { resize(columns, rows); }
    MatrixDynamic(const MatrixDynamic& other) : MatrixBase<T>(other), m_storage(other.m_storage)
    {
        repoint();
    }
    MatrixDynamic& operator=(const MatrixDynamic& other)
    {
        if (this != &other) {
            this->columns = other.columns;
            this->rows = other.rows;
            m_storage = other.m_storage;
            repoint();
        }
        return *this;
    }

    // New size; elements that come into existence are 0, the others keep
    // their positions in the vector (not their row and column).
    void resize(int columns, int rows)
    {
        this->columns = columns;
        this->rows = rows;
        m_storage.resize(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), T(0));
        repoint();
    }
    void fill(const T& value) { m_storage.assign(m_storage.size(), value); }
    bool isEmpty() const { return this->rows == 0 || this->columns == 0; }

    // The n x n matrix with v on its diagonal; an empty vector gives an empty matrix.
    static MatrixDynamic AsDiagonal(const std::vector<T>& v)
    {
        const int n = static_cast<int>(v.size());
        MatrixDynamic d(n, n);
        for (int i = 0; i < n; ++i)
            d.at(i, i) = v[std::size_t(i)];
        return d;
    }

    // Multiplies every element by a number, applied over the storage in order.
    struct MultValue
    {
        T factor;
        void operator()(T& element) const { element *= factor; }
    };
    template <class F> void forEachElement(const F& f)
    {
        for (T& element : m_storage)
            f(element);
    }

private:
    void repoint() { this->data = m_storage.empty() ? nullptr : m_storage.data(); }

    std::vector<T> m_storage;
};

// Element (i, j) is the sum over k of a(i, k) b(k, j), added in order of k.
template <class T> MatrixDynamic<T> operator*(const MatrixDynamic<T>& a, const MatrixDynamic<T>& b)
{
    if (a.columns != b.rows) throw MatrixError("Matrix operator* error");
    MatrixDynamic<T> r(b.columns, a.rows);
    for (int i = 0; i < a.rows; ++i)
        for (int j = 0; j < b.columns; ++j) {
            T sum = T(0);
            for (int k = 0; k < a.columns; ++k)
                sum += a.at(i, k) * b.at(k, j);
            r.at(i, j) = sum;
        }
    return r;
}

// The vector stands for a column of as many rows.
template <class T> std::vector<T> operator*(const MatrixDynamic<T>& m, const std::vector<T>& v)
{
    if (static_cast<int>(v.size()) != m.columns) throw MatrixError("Matrix operator* error");
    std::vector<T> r(std::size_t(m.rows), T(0));
    for (int i = 0; i < m.rows; ++i) {
        T sum = T(0);
        for (int j = 0; j < m.columns; ++j)
            sum += m.at(i, j) * v[std::size_t(j)];
        r[std::size_t(i)] = sum;
    }
    return r;
}

// A point as the column (x, y) under the first two rows; the rows past the
// second play no part, and a matrix of other than two columns is an error.
inline Detail::PointT<double> operator*(const MatrixDynamic<double>& m, const Detail::PointT<double>& p)
{
    if (m.columns != 2 || m.rows < 2) throw MatrixError("Matrix operator* error");
    return Detail::PointT<double>(m.at(0, 0) * p.x + m.at(0, 1) * p.y, m.at(1, 0) * p.x + m.at(1, 1) * p.y);
}

template <class T> MatrixDynamic<T> operator+(const MatrixDynamic<T>& a, const MatrixDynamic<T>& b)
{
    if (a.rows != b.rows || a.columns != b.columns) throw MatrixError("Matrix operator+ error");
    MatrixDynamic<T> r(a);
    for (int i = 0; i < r.count(); ++i)
        r.data[i] += b.data[i];
    return r;
}

template <class T> MatrixDynamic<T> operator*(T s, const MatrixDynamic<T>& m)
{
    MatrixDynamic<T> r(m);
    r.forEachElement(typename MatrixDynamic<T>::MultValue{s});
    return r;
}

template <class T> MatrixDynamic<T> Transpose(const MatrixDynamic<T>& a)
{
    MatrixDynamic<T> t(a.rows, a.columns);
    for (int i = 0; i < a.rows; ++i)
        for (int j = 0; j < a.columns; ++j)
            t.at(j, i) = a.at(i, j);
    return t;
}

// Closed form by cofactors.
template <class T> MatrixDynamic<T> Invert3by3(const MatrixDynamic<T>& a)
{
    if (a.rows != 3 || a.columns != 3) throw MatrixError("Matrix Invert3by3 error");
    const T a00 = a.at(0, 0), a01 = a.at(0, 1), a02 = a.at(0, 2);
    const T a10 = a.at(1, 0), a11 = a.at(1, 1), a12 = a.at(1, 2);
    const T a20 = a.at(2, 0), a21 = a.at(2, 1), a22 = a.at(2, 2);
    const T t[9] = {a11 * a22 - a21 * a12, a21 * a02 - a01 * a22, a01 * a12 - a11 * a02,
                    a20 * a12 - a10 * a22, a22 * a00 - a20 * a02, a10 * a02 - a12 * a00,
                    a10 * a21 - a20 * a11, a20 * a01 - a00 * a21, a11 * a00 - a10 * a01};
    const T det = a02 * t[6] + (a01 * t[3] + a00 * t[0]);
    if (std::isnan(det) || std::fabs(det) < T(1e-16)) throw MatrixError("Matrix Invert3by3 error");
    MatrixDynamic<T> r(3, 3);
    for (int i = 0; i < 9; ++i)
        r.data[i] = t[i] / det;
    return r;
}

// Gauss-Jordan elimination without row exchanges: a zero that reaches the
// diagonal is reported as singular even when another row order would invert.
template <class T> MatrixDynamic<T> InvertNbyN(const MatrixDynamic<T>& a)
{
    const int n = a.rows;
    if (a.columns != n) throw MatrixError("Matrix InvertNbyN error");
    MatrixDynamic<T> w(2 * n, n);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j)
            w.at(i, j) = a.at(i, j);
        w.at(i, n + i) = T(1);
    }
    for (int j = 0; j < n; ++j) {
        const T p = w.at(j, j);
        // A NaN pivot compares neither way; it is as unusable as a zero.
        if (!(std::fabs(p) >= T(1e-16))) throw MatrixError("Matrix InvertNbyN error");
        for (int c = 0; c < 2 * n; ++c)
            w.at(j, c) /= p;
        for (int k = 0; k < n; ++k) {
            if (k == j) continue;
            const T f = w.at(k, j);
            for (int c = 0; c < 2 * n; ++c)
                w.at(k, c) -= f * w.at(j, c);
        }
    }
    MatrixDynamic<T> r(n, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            r.at(i, j) = w.at(i, n + j);
    return r;
}

// The inverse of a square matrix, the pseudo-inverse (A^T A)^-1 A^T of another.
template <class T> MatrixDynamic<T> Invert(const MatrixDynamic<T>& a)
{
    if (a.rows < 2 || a.columns < 2) throw MatrixError("Matrix Invert error");
    if (a.rows == a.columns) return a.rows == 3 ? Invert3by3(a) : InvertNbyN(a);
    const MatrixDynamic<T> b = Transpose(a);
    return Invert(b * a) * b;
}

// A non-square matrix is inverted through the hint when the hint has its
// transposed shape: (hint A)^-1 hint. Otherwise the hint plays no part.
template <class T> MatrixDynamic<T> Invert(const MatrixDynamic<T>& a, const MatrixDynamic<T>& hint)
{
    if (a.rows != a.columns && hint.rows == a.columns && hint.columns == a.rows)
        return Invert(hint * a) * hint;
    return Invert(a);
}

} // namespace Qorva
