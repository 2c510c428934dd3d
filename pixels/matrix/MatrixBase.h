// The dense matrix root: a row-major grid of elements described by its size
// and a pointer to the first element. Storage belongs to the derived class.
#pragma once

namespace Qorva {

template <class T> class MatrixBase
{
public:
    virtual ~MatrixBase() = default;

    int columns = 0;
    int rows = 0;
    // Element (row r, column c) is data[r * columns + c].
    T* data = nullptr;

    T& at(int r, int c) { return data[r * columns + c]; }
    const T& at(int r, int c) const { return data[r * columns + c]; }
    int count() const { return columns * rows; }
};

} // namespace Qorva
