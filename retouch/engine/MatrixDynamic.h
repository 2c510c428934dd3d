// A dense matrix that owns its elements in a vector; copying it copies the
// elements and points the copy at its own storage.
#pragma once

#include "retouch/engine/MatrixBase.h"

#include <vector>

namespace Qorva {

template <class T>
class MatrixDynamic : public MatrixBase<T>
{
public:
    MatrixDynamic() = default;
    MatrixDynamic(int columns, int rows) { resize(columns, rows); }
    MatrixDynamic(const MatrixDynamic& other) : MatrixBase<T>(other), m_storage(other.m_storage) { repoint(); }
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

private:
    void repoint() { this->data = m_storage.empty() ? nullptr : m_storage.data(); }

    std::vector<T> m_storage;
};

} // namespace Qorva
