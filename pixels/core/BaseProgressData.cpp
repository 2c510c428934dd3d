// Step counting of the plain progress object.
#include "pixels/core/BaseProgressData.h"

namespace Qorva {
namespace DataStorage {

BaseProgressData::~BaseProgressData() = default;

void BaseProgressData::incStep()
{
    steps.fetch_add(1);
}

void BaseProgressData::addStep(int n)
{
    steps.fetch_add(n);
}

void BaseProgressData::setEstimate(int n)
{
    std::lock_guard<std::recursive_mutex> locker(mutex);
    estimate = n;
    steps.store(0);
}

} // namespace DataStorage
} // namespace Qorva
