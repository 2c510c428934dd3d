// The race detector's view of queued calls: a release before each post and
// an acquire at each event delivery, on one address.
#include "pixels/core/QueuedPost.h"

#if defined(__SANITIZE_THREAD__)

#include <QtGlobal>
#include <qnamespace.h>

#include <sanitizer/tsan_interface.h>

extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();

namespace Qorva {

namespace {

// One address for every receiving thread: only the GUI thread runs an event
// loop that the project posts to, so a token per thread would order nothing
// more.
char postToken;

// Runs on the receiving thread before every event is delivered, where the
// receiver's lock of its event list would be seen.
bool acquirePosts(void**)
{
    __tsan_acquire(&postToken);
    return false;
}

// Registered while the library loads, before any thread of the project
// runs: Qt's table of hooks has no lock of its own.
const bool registered = QInternal::registerCallback(QInternal::EventNotifyCallback, &acquirePosts);

// Ends the ignoring begun by threadEnds when the thread exits: a thread-local
// object's destructor runs before the detector checks that an ending thread
// ignores nothing.
struct IgnoredUntilExit
{
    bool ignoring = false;
    ~IgnoredUntilExit()
    {
        if (ignoring) __tsan_ignore_thread_end();
    }
};

} // namespace

void QueuedPost::threadEnds()
{
    thread_local IgnoredUntilExit exit;
    if (exit.ignoring) return;
    __tsan_release(&postToken);
    __tsan_ignore_thread_begin();
    exit.ignoring = true;
}

QueuedPost::QueuedPost()
{
    Q_UNUSED(registered);
    __tsan_release(&postToken);
    __tsan_ignore_thread_begin();
}

QueuedPost::~QueuedPost()
{
    __tsan_ignore_thread_end();
}

} // namespace Qorva

#endif
