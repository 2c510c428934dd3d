// The counted base of the working data that filters and tools keep in a
// document version's metadata as a QVariant (registered with Qt under
// "Qorva::Document::VariantDataHolder::ptr_t").
#pragma once

#include "pixels/base/RefCounted.h"
#include "pixels/base/SmartPtr.h"

#include <QMetaType>

namespace Qorva {
namespace Document {

// Held by SmartPtr; the holder is shared between the versions whose metadata
// carry it, so a filter replaces it instead of changing it in place.
class VariantDataHolder : public RefCounted<MultiThreadedLocks>
{
public:
    using ptr_t = SmartPtr<VariantDataHolder>;

    VariantDataHolder() = default;
    VariantDataHolder(const VariantDataHolder&) = default;
    ~VariantDataHolder() override;
};

} // namespace Document
} // namespace Qorva

Q_DECLARE_METATYPE(Qorva::Document::VariantDataHolder::ptr_t)
