// A small process-wide heap of four reusable CPU buffers for texture uploads.
// No caller holds more than three at once (lock buffer, converted buffer, mip
// level); a fifth request or an unknown buffer is a broken contract (fatal).
#pragma once

namespace Qorva {
namespace GPU {

unsigned char* LockTmpBuffer(unsigned int bytes);
void UnlockTmpBuffer(const void* buffer);

} // namespace GPU
} // namespace Qorva
