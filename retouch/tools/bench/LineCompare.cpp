// The linear retouch with Fast Processing on and off, side by side, on six
// scratches of each width (3, 5, 7) along the rows, the columns and two
// slants (LineScratches.h), on a photograph resized to the chosen size or a
// made picture: per direction and width the time of the six lines and the
// scores of LineScratches.h.
//
// larkfen_line_compare WIDTH HEIGHT [IMAGE|bands|stems]
//
// larkfen_line_compare WIDTH HEIGHT IMAGE ANGLE WIDTH [PREFIX]
//
// With an angle and a width, that cell only, one line per scratch: the lines
// lie far apart and each fill reads only its own work area, so each scratch
// fills as it does among the six. With a prefix, each scratch's surroundings
// go to PREFIXk.ppm: the picture, Fast Processing on, off, and the errors of
// on and of off four times amplified, side by side.
//
// With LARKFEN_LINE_MODE=fast or off, a cell's scratches are retouched in
// that mode only (the other's columns stay empty), for instruction counts.
//
// Each row ends with a hash of both modes' results, so that a change meant to
// keep every byte can be checked cell by cell.
#include "retouch/tools/tests/LineScratches.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace LineTesting;

namespace {

std::vector<std::uint8_t> picture(const std::string& name, int w, int h)
{
    if (name == "bands") return FillTest::photo(w, h, 3);
    if (name == "stems") return FillTest::stems(w, h, 5);
    return photograph(name, w, h);
}

// The box around the scratch grown by 12 pixels, as five panels.
void writeErrors(const std::string& path, const std::vector<std::uint8_t>& original,
                 const std::vector<std::uint8_t>& fast, const std::vector<std::uint8_t>& full, int w, int h,
                 const Scratch& scratch)
{
    int xa = w, ya = h, xb = 0, yb = 0;
    for (std::size_t i : scratch.pixels) {
        xa = std::min(xa, int(i % w));
        xb = std::max(xb, int(i % w));
        ya = std::min(ya, int(i / w));
        yb = std::max(yb, int(i / w));
    }
    xa = std::max(0, xa - 12);
    ya = std::max(0, ya - 12);
    xb = std::min(w - 1, xb + 12);
    yb = std::min(h - 1, yb + 12);
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return;
    }
    std::fprintf(out, "P6 %d %d 255\n", 5 * (xb - xa + 1), yb - ya + 1);
    const std::vector<std::uint8_t>* panels[3] = {&original, &fast, &full};
    for (int y = ya; y <= yb; ++y)
        for (int panel = 0; panel < 5; ++panel)
            for (int x = xa; x <= xb; ++x) {
                const std::size_t i = 3 * (std::size_t(y) * w + x);
                unsigned char px[3];
                for (int c = 0; c < 3; ++c)
                    px[c] = panel < 3 ? (*panels[panel])[i + c]
                                      : static_cast<unsigned char>(
                                            std::min(255, 4 * std::abs(int((*panels[panel - 2])[i + c]) -
                                                                       int(original[i + c]))));
                std::fwrite(px, 1, 3, out);
            }
    std::fclose(out);
}

// FNV-1a over the bytes of both results.
std::uint64_t hashOf(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::vector<std::uint8_t>* v : {&a, &b})
        for (std::uint8_t byte : *v)
            hash = (hash ^ byte) * 1099511628211ull;
    return hash;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: larkfen_line_compare WIDTH HEIGHT [IMAGE|bands|stems [ANGLE WIDTH [PREFIX]]]\n");
        return 2;
    }
    const int w = std::atoi(argv[1]), h = std::atoi(argv[2]);
    const std::string name = argc > 3 ? argv[3] : "bands";
    if (w < 1000 || h < 1000) {
        std::fprintf(stderr, "the picture must be at least 1000 x 1000\n");
        return 2;
    }
    const std::vector<std::uint8_t> original = picture(name, w, h);
    if (original.empty()) {
        std::fprintf(stderr, "cannot read %s\n", name.c_str());
        return 1;
    }
    std::printf("%-6s %-5s | %8s %7s %7s %6s %5s | %8s %7s %7s %6s %5s | %16s\n", "angle", "width", "fast ms",
                "mask", "rim", "edges", "left", "full ms", "mask", "rim", "edges", "left", "bytes");
    if (argc > 5) {
        const double angle = std::atof(argv[4]);
        const int width = std::atoi(argv[5]);
        const std::vector<Scratch> all = scratches(w, h, angle, width);
        const char* mode = std::getenv("LARKFEN_LINE_MODE");
        const bool fastOnly = mode && std::string(mode) == "fast",
                   offOnly = mode && std::string(mode) == "off";
        for (std::size_t k = 0; k < all.size(); ++k) {
            std::vector<std::uint8_t> fa, fb;
            const LineScore a = offOnly ? LineScore{} : retouchScratches(original, w, h, {all[k]}, true, &fa),
                            b = fastOnly ? LineScore{}
                                         : retouchScratches(original, w, h, {all[k]}, false, &fb);
            if (argc > 6)
                writeErrors(std::string(argv[6]) + std::to_string(k) + ".ppm", original, fa, fb, w, h,
                            all[k]);
            std::printf(
                "%-6zu %-5d | %8.1f %7.2f %7.2f %6.2f %5lld | %8.1f %7.2f %7.2f %6.2f %5lld | %016llx\n", k,
                width, a.ms, a.psnr, a.rim, a.edges, a.unfilled, b.ms, b.psnr, b.rim, b.edges, b.unfilled,
                (unsigned long long)hashOf(fa, fb));
        }
        return 0;
    }
    for (double angle : {0.0, 90.0, 30.0, 45.0})
        for (int width : {3, 5, 7}) {
            const std::vector<Scratch> all = scratches(w, h, angle, width);
            std::vector<std::uint8_t> fa, fb;
            const LineScore a = retouchScratches(original, w, h, all, true, &fa),
                            b = retouchScratches(original, w, h, all, false, &fb);
            std::printf(
                "%-6.0f %-5d | %8.1f %7.2f %7.2f %6.2f %5lld | %8.1f %7.2f %7.2f %6.2f %5lld | %016llx\n",
                angle, width, a.ms, a.psnr, a.rim, a.edges, a.unfilled, b.ms, b.psnr, b.rim, b.edges,
                b.unfilled, (unsigned long long)hashOf(fa, fb));
        }
    return 0;
}
