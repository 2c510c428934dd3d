#include "pixels/settings/ApplicationServices.h"

#include <atomic>

namespace Qorva {

namespace {

// One application object per process; work threads may ask for it.
std::atomic<ApplicationServices*> g_instance{nullptr};

} // namespace

ApplicationServices* ApplicationServices::instance()
{
    return g_instance.load(std::memory_order_acquire);
}

ApplicationServices::ApplicationServices()
{
    g_instance.store(this, std::memory_order_release);
}

ApplicationServices::~ApplicationServices()
{
    ApplicationServices* self = this;
    g_instance.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

} // namespace Qorva
