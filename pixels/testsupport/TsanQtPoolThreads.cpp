// Linked into the test programs of the ThreadSanitizer build only. Qt's own
// pooled threads run nothing but Qt's code (the image conversions and the
// icon loading it spreads over them; the project never starts work on Qt's
// pool), and they take their tasks and keep their lists of idle threads
// under QMutex futexes that the detector cannot see inside the
// uninstrumented library, in functions the library does not name. The
// detector records none of those threads' memory accesses, only their
// synchronisation; every other thread stays fully checked.
#include <dlfcn.h>
#include <sys/prctl.h>

#include <cstdarg>
#include <cstring>

extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();

namespace {

// The name Qt gives each of its pool's threads as it starts.
const char kPooledName[] = "Thread (pooled)";

// The detector rejects a thread that ends with its accesses still ignored;
// a thread-local object's destructor runs before it looks.
struct IgnoredUntilExit
{
    IgnoredUntilExit() { __tsan_ignore_thread_begin(); }
    ~IgnoredUntilExit() { __tsan_ignore_thread_end(); }
};

} // namespace

// Qt names a thread through prctl on the thread itself, before it runs any
// task: the one place where a pooled thread can be told apart.
extern "C" int prctl(int option, ...)
{
    va_list arguments;
    va_start(arguments, option);
    const unsigned long a2 = va_arg(arguments, unsigned long);
    const unsigned long a3 = va_arg(arguments, unsigned long);
    const unsigned long a4 = va_arg(arguments, unsigned long);
    const unsigned long a5 = va_arg(arguments, unsigned long);
    va_end(arguments);
    using Prctl = int (*)(int, unsigned long, unsigned long, unsigned long, unsigned long);
    static const Prctl next = reinterpret_cast<Prctl>(dlsym(RTLD_NEXT, "prctl"));
    const int result = next(option, a2, a3, a4, a5);
    if (option == PR_SET_NAME && a2 && std::strcmp(reinterpret_cast<const char*>(a2), kPooledName) == 0)
        thread_local IgnoredUntilExit ignored;
    return result;
}
