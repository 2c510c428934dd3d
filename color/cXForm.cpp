// Out-of-line destructor of the transform base, so its vtable lives here.
#include "color/cXForm.h"

namespace Qorva {
namespace CMM {

cXForm::~cXForm() = default;

} // namespace CMM
} // namespace Qorva
