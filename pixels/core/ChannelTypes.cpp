// Display names of the channel ids.
#include "pixels/core/ChannelTypes.h"

namespace Qorva {
namespace DataStorage {

QString channelName(int channel)
{
    // Keep in step with the Channel enumeration.
    static const char* const names[ChannelIdCount] = {
        "(None)",      "Gray",        "Red",         "Green",       "Blue",
        "Cyan",        "Magenta",     "Yellow",      "Black",       "L",
        "A",           "B",           "Indexed",     "Alpha",       "Mask",
        "Selection",   "Extra",       "(UserType0)", "(UserType1)", "(UserType2)",
        "(UserType3)", "(UserType4)", "(UserType5)", "(UserType6)", "(UserType7)",
    };
    if (channel < 0 || channel >= ChannelIdCount) return QStringLiteral("(wrong channel id)");
    return QString::fromLatin1(names[channel]);
}

} // namespace DataStorage
} // namespace Qorva
