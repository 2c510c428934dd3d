// The navigator as its hosts see it: a small overview with one viewport.
#pragma once

namespace Qorva {
namespace DataView {

class ViewportLink;

class Navigator
{
public:
    virtual ~Navigator() = default;
    // The navigator's viewport; null while it has none.
    virtual ViewportLink* Viewport() const = 0;
    // Whether the navigator is shown (filters and tools connect to it only then).
    virtual bool IsShown() const { return true; }
};

} // namespace DataView
} // namespace Qorva
