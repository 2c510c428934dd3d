// Tells the race detector about the hand-over of a queued call to another
// thread, which Qt makes where the detector cannot see it. Compiles to
// nothing outside the ThreadSanitizer build.
#pragma once

namespace Qorva {

// Placed around the emit of a signal whose receivers run in another thread's
// event loop. Qt appends the call to that thread's event list, and allocates
// and copies its arguments, under a QMutex that locks through futexes inside
// the uninstrumented Qt library: the detector sees neither that lock nor the
// receiving thread taking the call from the list, and reports the
// receiver's later reads and frees of that memory, and of what the sender
// wrote before the emit, as races.
//
// The scope mends both halves. Its start is a release that each event
// delivery acquires (through Qt's event-notify hook), so what the sender did
// before the emit is ordered before the receiving slot, as Qt's list lock
// orders it. Inside, the detector records none of the sender's memory
// accesses, only its synchronisation: they are Qt's posting (and, for a
// blocking signal, its wait for the slot), made before the receiver can
// take the call. What the sender writes after the scope stays checked
// against the slot. A receiver connected directly would run inside,
// unchecked: the signal's receivers are queued ones, and its arguments of
// types that Qt copies itself (ints, pointers, Qt's implicitly shared values).
class QueuedPost
{
public:
#if defined(__SANITIZE_THREAD__)
    QueuedPost();
    ~QueuedPost();
#else
    QueuedPost() {}
    ~QueuedPost() {}
#endif
    QueuedPost(const QueuedPost&) = delete;
    QueuedPost& operator=(const QueuedPost&) = delete;

    // Called last in a QThread's run(). After run(), Qt's end of the thread
    // posts its finished signal to the receivers in other threads, the same
    // hand-over as above: the call releases what run() did, and from there to
    // the thread's exit the detector records none of the thread's memory
    // accesses, which are Qt's alone (a receiver of finished connected
    // directly would run there, unchecked).
#if defined(__SANITIZE_THREAD__)
    static void threadEnds();
#else
    static void threadEnds() {}
#endif
};

} // namespace Qorva
