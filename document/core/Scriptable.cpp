#include "document/core/Scriptable.h"

namespace Qorva {
namespace Document {

Scriptable::Scriptable() : QObject(nullptr) {}

Scriptable::Scriptable(const Scriptable& other) : QObject(other.parent()), RefCounted<LockingStrategy>()
{
    setObjectName(other.objectName());
}

Scriptable::~Scriptable() = default;

// The deleting destructor is virtual, so the delete goes to the complete
// object; GCC 12 guesses the count base as the dynamic type on one path and
// warns about deleting it at its offset inside the object.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wfree-nonheap-object"
void Scriptable::releaseReference() const noexcept
{
    release();
}
#pragma GCC diagnostic pop

QWidget* Scriptable::MakePropertyUI(const void*) const
{
    return nullptr;
}

} // namespace Document
} // namespace Qorva
