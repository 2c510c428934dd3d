#include "document/core/BaseScriptablePtr.h"

namespace Qorva {
namespace Document {

void BaseScriptablePtr::ExclusiveData()
{
    if (!m_object || m_object->refCount() <= 1) return;
    Scriptable* clone = m_object->Clone();
    clone->addRef();
    Scriptable* old = m_object;
    m_object = clone;
    // Every other holder may have let go since the count was read; the
    // decrement that reaches zero deletes the old object, here or there.
    old->releaseReference();
}

} // namespace Document
} // namespace Qorva
