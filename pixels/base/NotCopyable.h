// Base for objects that are passed only by reference or pointer.
#pragma once

namespace Qorva {

class NotCopyable
{
protected:
    NotCopyable() = default;
    ~NotCopyable() = default;

public:
    NotCopyable(const NotCopyable&) = delete;
    NotCopyable& operator=(const NotCopyable&) = delete;
};

} // namespace Qorva
