// How many cores this process may run on, for sizing its worker pools.
#pragma once

namespace Qorva {
namespace DataStorage {

// The cores of the process's affinity mask where the system reports one,
// else the machine's hardware threads; at least 1. A process limited to some
// cores (by taskset or a container) gains nothing from more threads than
// those and loses their switching.
int usableCores();

} // namespace DataStorage
} // namespace Qorva
