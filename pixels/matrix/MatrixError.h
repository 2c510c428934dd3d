// The exception of every matrix operation: a size mismatch or a singular matrix.
#pragma once

#include <stdexcept>
#include <string>

namespace Qorva {

class MatrixError : public std::runtime_error
{
public:
    explicit MatrixError(const std::string& message);
    ~MatrixError() override;
};

} // namespace Qorva
