// How many cores this process may run on, for sizing its worker pools, and
// whether the machine has a core to spare.
#pragma once

namespace Qorva {
namespace DataStorage {

// The cores of the process's affinity mask where the system reports one,
// else the machine's hardware threads; at least 1. A process limited to some
// cores (by taskset or a container) gains nothing from more threads than
// those and loses their switching.
int usableCores();

// Whether more threads wait to run on the machine than it has cores (the
// system's count of runnable threads, read at most every 10 ms; false where
// the system gives none). Work split into short steps that wait for each
// other then waits most on threads the system has set aside.
bool machineOversubscribed();

} // namespace DataStorage
} // namespace Qorva
