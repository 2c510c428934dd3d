/*
 * Builds the progress object and lets Cancel raise its stop flag.
 */
#include "app/mainparts/progressObject.h"

progressObject::progressObject(QObject* parent) : QObject(parent) {}

progressObject::~progressObject() = default;

void progressObject::setCanceled()
{
    stop = true;
}
