// Step counting of the plain progress object.
#include "pixels/core/BaseProgressData.h"

#include <QMutexLocker>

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
    QMutexLocker locker(&mutex);
    estimate = n;
    steps.store(0);
}

} // namespace DataStorage
} // namespace Qorva
