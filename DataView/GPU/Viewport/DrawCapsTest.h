// The viewport's draw-capability test: whether the graphics card of a screen
// can draw the viewport's passes, judged once per capability record, with a
// report for the log (English) and one for the user (translated) when not.
#pragma once

#include "DataView/GPU/OGL/GPUCaps.h"

#include <QString>

#include <functional>

namespace Qorva {
namespace GPU {

// The extensions the viewport asks the probe for: blend square, multitexture,
// border clamp, mipmap generation, both combiners and the storage hint.
constexpr unsigned kViewportExtensionRequest = 0x2018681;

// The settings key of the support address named in the user's report.
extern const char* const kSupportEMailKey;
// The address used when the setting is absent.
extern const char* const kDefaultSupportEMail;

struct sDrawCapsReport
{
    bool accepted = false;
    QString logText;
    QString userText;
};

// Judges a record after the probe (initOk: whether it succeeded) against the
// passes' requirements and builds both texts; changes nothing.
sDrawCapsReport JudgeDrawCaps(const GPUCaps& caps, bool initOk, GPUCaps::Extensions requested);

// The whole test on a record: an earlier verdict is returned at once without
// logging; otherwise the probe runs (through init, the driver's by default),
// and a rejection stores the user text in the record with state -1 and logs
// the log text as a critical message.
using ProbeFunction = std::function<bool(GPUCaps&, GPUCaps::Extensions)>;
bool TestDrawCaps(GPUCaps& caps, const ProbeFunction& init = ProbeFunction());

} // namespace GPU
} // namespace Qorva
