// The linear retouch with Fast Processing on and off, side by side, on six
// scratches of each width (3, 5, 7) along the rows, the columns and two
// slants (LineScratches.h), on a photograph resized to the chosen size or a
// made picture: per direction and width the time of the six lines and the
// scores of LineScratches.h.
//
// larkfen_line_compare WIDTH HEIGHT [IMAGE|bands|stems]
#include "retouch/tools/tests/LineScratches.h"

#include <QImage>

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
    QImage image(QString::fromStdString(name));
    if (image.isNull()) return {};
    image = image.convertToFormat(QImage::Format_RGB888)
                .scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    std::vector<std::uint8_t> v(std::size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        std::copy_n(image.constScanLine(y), std::size_t(w) * 3, &v[std::size_t(y) * w * 3]);
    return v;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: larkfen_line_compare WIDTH HEIGHT [IMAGE|bands|stems]\n");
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
    std::printf("%-6s %-5s | %8s %7s %7s %6s %5s | %8s %7s %7s %6s %5s\n", "angle", "width", "fast ms",
                "mask", "rim", "edges", "left", "full ms", "mask", "rim", "edges", "left");
    for (double angle : {0.0, 90.0, 30.0, 45.0})
        for (int width : {3, 5, 7}) {
            const std::vector<Scratch> all = scratches(w, h, angle, width);
            const LineScore a = retouchScratches(original, w, h, all, true),
                            b = retouchScratches(original, w, h, all, false);
            std::printf("%-6.0f %-5d | %8.1f %7.2f %7.2f %6.2f %5lld | %8.1f %7.2f %7.2f %6.2f %5lld\n",
                        angle, width, a.ms, a.psnr, a.rim, a.edges, a.unfilled, b.ms, b.psnr, b.rim, b.edges,
                        b.unfilled);
        }
    return 0;
}
