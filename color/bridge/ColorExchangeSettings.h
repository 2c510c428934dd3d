// The stored form of colour values: one settings group per colour with the
// colour space and its components as numbers.
#pragma once

#include "color/bridge/ColorExchange.h"

namespace Qorva {
class ISettings;

namespace DataStorage {

void SaveColorExchange(ISettings& settings, const char* key, const ColorExchange& colour);
ColorExchange LoadColorExchange(const ISettings& settings, const char* key,
                                const ColorExchange& defaultColour);

} // namespace DataStorage
} // namespace Qorva
