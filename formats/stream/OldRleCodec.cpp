// Out of line so that the class has one home for its virtual table.
#include "formats/stream/OldRleCodec.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

OldRleCodec::~OldRleCodec() = default;

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
