// The marker for an operation that a class must declare but does not support.
#pragma once

namespace Qorva {

// Throws the character string "Not implemented" as a const char* exception.
[[noreturn]] void notImplemented();

} // namespace Qorva
