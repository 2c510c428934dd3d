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
// other then waits most on threads the system has set aside. ownRunning:
// the caller's process's threads known to be running or spinning beside
// the caller (a pool's awake workers), which are not other work: a process
// with as many threads as cores does not crowd itself out.
bool machineOversubscribed(int ownRunning = 0);

// The rule behind it: runnable threads, those of them the process accounts
// for beside the caller, and the machine's cores.
bool moreRunnableThanCores(long runnable, long ownRunning, long cores);

} // namespace DataStorage
} // namespace Qorva
