// The classes the format code names in its declarations without needing
// their definitions: the device and picture of Qt, the colour profile, the
// pixel planes and channels, and the progress of a load or save.
#pragma once

class QIODevice;
class QImage;

namespace Qorva {
namespace CMM {
class cProfile;
}
namespace DataStorage {
class DataChannel;
class PixelPlane;
class ProgressData;
} // namespace DataStorage
} // namespace Qorva
