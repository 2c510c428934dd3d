// Out of line so that the exception's type information lives in one library.
#include "pixels/matrix/MatrixError.h"

namespace Qorva {

MatrixError::MatrixError(const std::string& message) : std::runtime_error(message) {}

MatrixError::~MatrixError() = default;

} // namespace Qorva
