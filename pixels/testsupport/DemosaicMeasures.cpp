/*
 * Splits a PPM's text header at white space and points the result into the caller's buffer,
 * copying no samples.
 */
#include "pixels/testsupport/DemosaicMeasures.h"

#include <cctype>

namespace Qorva {
namespace TestSupport {

Ppm16 ParsePpm16(const QByteArray& out)
{
    int fields = 0, pos = 0, values[3] = {0, 0, 0};
    while (fields < 4 && pos < out.size()) {
        while (pos < out.size() && std::isspace((unsigned char)out[pos]))
            ++pos;
        const int start = pos;
        while (pos < out.size() && !std::isspace((unsigned char)out[pos]))
            ++pos;
        // Field 0, the magic, is not stored; a width or height that is no number becomes 0 and
        // fails the test below.
        if (fields > 0) values[fields - 1] = out.mid(start, pos - start).toInt();
        ++fields;
    }
    // One white-space byte ends the header.
    ++pos;
    Ppm16 ppm;
    // Three two-byte samples a pixel, so 2 x 1 needs 12 bytes; widening first keeps the product
    // from overflowing int.
    if (values[0] <= 0 || values[1] <= 0 || out.size() - pos < qsizetype(values[0]) * values[1] * 6)
        return ppm;
    ppm.w = values[0];
    ppm.h = values[1];
    ppm.samples = reinterpret_cast<const unsigned char*>(out.constData() + pos);
    return ppm;
}

} // namespace TestSupport
} // namespace Qorva
