// A stand-in crash-reporting library: records the calls the crash reporter
// makes, in order, for the test to read.
#include <string>
#include <vector>

namespace {
std::vector<std::string> calls;
int instance = 0;
} // namespace

extern "C" {

__attribute__((visibility("default"))) void* BreakpadCreate(const char* bundle)
{
    calls.push_back(std::string("create ") + (bundle ? bundle : ""));
    return &instance;
}

__attribute__((visibility("default"))) void BreakpadSetKeyValue(void* handle, const char* key,
                                                                const char* value)
{
    calls.push_back(std::string(handle == &instance ? "set " : "set(bad) ") + key + "=" + value);
}

__attribute__((visibility("default"))) void BreakpadRelease(void* handle)
{
    calls.push_back(handle == &instance ? "release" : "release(bad)");
}

__attribute__((visibility("default"))) const std::vector<std::string>* FakeBreakpadCalls()
{
    return &calls;
}
}
