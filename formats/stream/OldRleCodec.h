// Radiance old-style scanlines, passed through unchanged: the HDR reader gets
// the file's bytes as pixels.
#pragma once

#include "formats/stream/BaseCodec.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

class OldRleCodec : public BaseCodec
{
public:
    explicit OldRleCodec(BaseReadWrite* stream) : BaseCodec(stream) {}
    ~OldRleCodec() override;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
