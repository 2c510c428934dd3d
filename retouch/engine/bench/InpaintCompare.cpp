// The tools of the side-by-side comparison of the area fill with other
// inpainting methods on photographs (driven by compare.sh):
//   inpaint_compare mask IMAGE OUT_MASK SEED PERCENT [KIND]
//                                 KIND thin (random scratches 2 to 4 px, the default), thick
//                                 (scratches 5 to 8 px), hair (curling lines 1 to 2 px), dust
//                                 (specks), blob (one), border (a blob cut by the picture's edge),
//                                 stroke (brush strokes 30 to 80 wide), wide (scratches 8 to 30
//                                 wide) or hairblob (hairs running into blobs)
//   inpaint_compare paint IMAGE MASK OUT R,G,B          the marked pixels painted one colour
//   inpaint_compare opencv IMAGE MASK OUT telea|ns|fsr  OpenCV's inpaint, radius 3, or its
//                                                       fast frequency-selective reconstruction
//   inpaint_compare score ORIGINAL MASK RESULT          PSNR over the marked pixels and over their
//                                                       rim, SSIM, bias (mean level of the result less
//                                                       the original's) and the share of strong edges
//                                                       along rows and columns, against the original's
//   inpaint_compare edges ORIGINAL MASK RESULT          the counts of those edges over the marked
//                                                       pixels, the original's and the result's
//   inpaint_compare resize IMAGE OUT WIDTH HEIGHT        bicubic resampling (0 0: as it is) into PNG
//   inpaint_compare info IMAGE MASK                      size and share of marked pixels
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/photo.hpp>
#include <opencv2/xphoto/inpainting.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// Scratches: smooth random walks of minWidth to maxWidth pixels, until the
// share is reached; bend is the largest turn per step of 6 pixels.
void scratches(cv::Mat& mask, std::mt19937& rng, double target, int minWidth, int maxWidth, double bend)
{
    std::uniform_real_distribution<double> u(0.0, 1.0);
    while (cv::countNonZero(mask) < target) {
        cv::Point2d p(u(rng) * mask.cols, u(rng) * mask.rows);
        double angle = u(rng) * 2.0 * M_PI;
        const int thickness = minWidth + int(rng() % unsigned(maxWidth - minWidth + 1));
        const int steps = 20 + int(rng() % 60);
        for (int s = 0; s < steps; ++s) {
            angle += (u(rng) - 0.5) * bend;
            const cv::Point2d q = p + cv::Point2d(std::cos(angle), std::sin(angle)) * 6.0;
            cv::line(mask, cv::Point(p), cv::Point(q), cv::Scalar(255), thickness, cv::LINE_8);
            p = q;
        }
    }
}

// Dust: round specks of radius 2 to 6 scattered over the picture, drawn a
// thousand at a time between counts.
void dust(cv::Mat& mask, std::mt19937& rng, double target)
{
    std::uniform_real_distribution<double> u(0.0, 1.0);
    while (cv::countNonZero(mask) < target)
        for (int i = 0; i < 1000; ++i)
            cv::circle(mask, cv::Point(int(u(rng) * mask.cols), int(u(rng) * mask.rows)), 2 + int(rng() % 5),
                       cv::Scalar(255), cv::FILLED, cv::LINE_8);
}

// Hairs: long curling lines of 1 or 2 pixels whose turn drifts, so that they
// loop and wave as hairs on a scan do.
void hairs(cv::Mat& mask, std::mt19937& rng, double target)
{
    std::uniform_real_distribution<double> u(0.0, 1.0);
    while (cv::countNonZero(mask) < target) {
        cv::Point2d p(u(rng) * mask.cols, u(rng) * mask.rows);
        double angle = u(rng) * 2.0 * M_PI, turn = 0.0;
        const int thickness = 1 + int(rng() % 2);
        const int steps = 60 + int(rng() % 140);
        for (int s = 0; s < steps; ++s) {
            turn = std::clamp(turn + (u(rng) - 0.5) * 0.1, -0.25, 0.25);
            angle += turn;
            const cv::Point2d q = p + cv::Point2d(std::cos(angle), std::sin(angle)) * 3.0;
            cv::line(mask, cv::Point(p), cv::Point(q), cv::Scalar(255), thickness, cv::LINE_8);
            p = q;
        }
    }
}

// One blob: a closed outline of wobbling radius around a point well inside
// the picture, of about the share asked for; atBorder puts its centre on the
// left edge, so that the picture's edge cuts it.
void blob(cv::Mat& mask, std::mt19937& rng, double target, bool atBorder)
{
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const double radius = std::sqrt((atBorder ? 2.0 : 1.0) * target / M_PI);
    const cv::Point2d c(atBorder ? 0.0 : mask.cols * (0.3 + 0.4 * u(rng)), mask.rows * (0.3 + 0.4 * u(rng)));
    const double phase[3] = {u(rng) * 2.0 * M_PI, u(rng) * 2.0 * M_PI, u(rng) * 2.0 * M_PI};
    std::vector<cv::Point> outline;
    for (int k = 0; k < 360; ++k) {
        const double a = k * M_PI / 180.0;
        const double r = radius * (1.0 + 0.18 * std::sin(2 * a + phase[0]) +
                                   0.1 * std::sin(3 * a + phase[1]) + 0.05 * std::sin(7 * a + phase[2]));
        outline.emplace_back(int(c.x + r * std::cos(a)), int(c.y + r * std::sin(a)));
    }
    cv::fillPoly(mask, std::vector<std::vector<cv::Point>>{outline}, cv::Scalar(255), cv::LINE_8);
}

// Brush strokes: smooth random walks of the Selection Brush at its default
// size (about 51 pixels wide) and at 30 to 80 pixels, until the share is reached.
void strokes(cv::Mat& mask, std::mt19937& rng, double target)
{
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (int k = 0; cv::countNonZero(mask) < target; ++k) {
        const int width = k % 2 ? 30 + int(rng() % 51) : 51;
        cv::Point2d p(mask.cols * (0.1 + 0.8 * u(rng)), mask.rows * (0.1 + 0.8 * u(rng)));
        double angle = u(rng) * 2.0 * M_PI;
        const int steps = 30 + int(rng() % 40);
        for (int s = 0; s < steps; ++s) {
            angle += (u(rng) - 0.5) * 0.3;
            const cv::Point2d q = p + cv::Point2d(std::cos(angle), std::sin(angle)) * 12.0;
            cv::line(mask, cv::Point(p), cv::Point(q), cv::Scalar(255), width, cv::LINE_8);
            p = q;
        }
    }
}

// Wide scratches: straight bars 8 to 30 pixels wide, along the rows, the
// columns and every angle between, one in three running to the picture's edge.
void wideScratches(cv::Mat& mask, std::mt19937& rng, double target)
{
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (int k = 0; cv::countNonZero(mask) < target; ++k) {
        const int width = 8 + int(rng() % 23);
        const double angle = k % 4 == 0 ? 0.0 : k % 4 == 1 ? M_PI / 2 : u(rng) * M_PI;
        const double length = std::min(mask.cols, mask.rows) * (0.1 + 0.3 * u(rng));
        const cv::Point2d c(mask.cols * u(rng), mask.rows * u(rng));
        const cv::Point2d d(std::cos(angle) * length / 2, std::sin(angle) * length / 2);
        cv::line(mask, cv::Point(c - d), cv::Point(c + d), cv::Scalar(255), width, cv::LINE_8);
    }
}

// Hairs that run into stains: a blob of radius 40 to 120 and a hair 2 to 3
// pixels wide leaving it in a smooth curve, until the share is reached.
void hairsOnBlobs(cv::Mat& mask, std::mt19937& rng, double target)
{
    std::uniform_real_distribution<double> u(0.0, 1.0);
    while (cv::countNonZero(mask) < target) {
        const cv::Point2d c(mask.cols * (0.15 + 0.7 * u(rng)), mask.rows * (0.15 + 0.7 * u(rng)));
        const double radius = 40.0 + 80.0 * u(rng);
        cv::circle(mask, cv::Point(c), int(radius), cv::Scalar(255), cv::FILLED, cv::LINE_8);
        double angle = u(rng) * 2.0 * M_PI;
        cv::Point2d p = c + cv::Point2d(std::cos(angle), std::sin(angle)) * radius * 0.8;
        const int thickness = 2 + int(rng() % 2);
        for (int s = 0; s < 80; ++s) {
            angle += (u(rng) - 0.5) * 0.2;
            const cv::Point2d q = p + cv::Point2d(std::cos(angle), std::sin(angle)) * 6.0;
            cv::line(mask, cv::Point(p), cv::Point(q), cv::Scalar(255), thickness, cv::LINE_8);
            p = q;
        }
    }
}

int makeMask(const std::string& imagePath, const std::string& out, unsigned seed, double percent,
             const std::string& kind)
{
    const cv::Mat image = cv::imread(imagePath, cv::IMREAD_COLOR);
    if (image.empty()) return 1;
    cv::Mat mask = cv::Mat::zeros(image.size(), CV_8U);
    std::mt19937 rng(seed);
    const double target = percent / 100.0 * double(image.total());
    if (kind == "thin")
        scratches(mask, rng, target, 2, 4, 0.5);
    else if (kind == "thick")
        scratches(mask, rng, target, 5, 8, 0.3);
    else if (kind == "hair")
        hairs(mask, rng, target);
    else if (kind == "dust")
        dust(mask, rng, target);
    else if (kind == "blob" || kind == "border")
        blob(mask, rng, target, kind == "border");
    else if (kind == "stroke")
        strokes(mask, rng, target);
    else if (kind == "wide")
        wideScratches(mask, rng, target);
    else if (kind == "hairblob")
        hairsOnBlobs(mask, rng, target);
    else
        return 2;
    return cv::imwrite(out, mask) ? 0 : 1;
}

// What lies under a mark in a damaged photograph is the damage, not the
// picture: the fills are scored on a copy whose marked pixels are one colour.
int paint(const std::string& imagePath, const std::string& maskPath, const std::string& out,
          const std::string& rgb)
{
    cv::Mat image = cv::imread(imagePath, cv::IMREAD_COLOR);
    const cv::Mat mask = cv::imread(maskPath, cv::IMREAD_GRAYSCALE);
    int r = 0, g = 0, b = 0;
    if (image.empty() || mask.empty() || image.size() != mask.size() ||
        std::sscanf(rgb.c_str(), "%d,%d,%d", &r, &g, &b) != 3)
        return 1;
    image.setTo(cv::Scalar(b, g, r), mask);
    return cv::imwrite(out, image) ? 0 : 1;
}

int runOpenCV(const std::string& imagePath, const std::string& maskPath, const std::string& out,
              const std::string& method)
{
    const cv::Mat image = cv::imread(imagePath, cv::IMREAD_COLOR);
    const cv::Mat mask = cv::imread(maskPath, cv::IMREAD_GRAYSCALE);
    if (image.empty() || mask.empty()) return 1;
    cv::Mat result;
    const auto t0 = std::chrono::steady_clock::now();
    if (method == "fsr") {
        // Its mask is the other way round: non-zero where the picture is valid.
        cv::xphoto::inpaint(image, mask == 0, result, cv::xphoto::INPAINT_FSR_FAST);
    } else {
        cv::inpaint(image, mask, result, 3.0, method == "ns" ? cv::INPAINT_NS : cv::INPAINT_TELEA);
    }
    const auto t1 = std::chrono::steady_clock::now();
    std::printf("%lld\n", (long long)std::chrono::duration_cast<std::chrono::milliseconds>(t1 - t0).count());
    return cv::imwrite(out, result) ? 0 : 1;
}

// Strong edges that run along a column or a row for 3 pixels (a luminance
// step of 24 levels or more between neighbours), counted over the marked
// pixels: the seams of square blocks are such edges. The result's count over
// the original's.
long long alignedEdges(const cv::Mat& gray, const cv::Mat& m)
{
    auto step = [&](int x0, int y0, int x1, int y1) {
        return std::abs(int(gray.at<unsigned char>(y0, x0)) - int(gray.at<unsigned char>(y1, x1))) >= 24;
    };
    long long count = 0;
    for (int y = 1; y + 1 < gray.rows; ++y)
        for (int x = 1; x + 1 < gray.cols; ++x) {
            if (!m.at<unsigned char>(y, x)) continue;
            count += step(x, y - 1, x + 1, y - 1) && step(x, y, x + 1, y) && step(x, y + 1, x + 1, y + 1);
            count += step(x - 1, y, x - 1, y + 1) && step(x, y, x, y + 1) && step(x + 1, y, x + 1, y + 1);
        }
    return count;
}

double alignedEdgeRatio(const cv::Mat& original, const cv::Mat& result, const cv::Mat& m)
{
    cv::Mat ga, gb;
    cv::cvtColor(original, ga, cv::COLOR_BGR2GRAY);
    cv::cvtColor(result, gb, cv::COLOR_BGR2GRAY);
    const long long before = alignedEdges(ga, m);
    return before ? double(alignedEdges(gb, m)) / double(before) : 0.0;
}

int score(const std::string& originalPath, const std::string& maskPath, const std::string& resultPath)
{
    const cv::Mat a = cv::imread(originalPath, cv::IMREAD_COLOR);
    const cv::Mat m = cv::imread(maskPath, cv::IMREAD_GRAYSCALE);
    const cv::Mat b = cv::imread(resultPath, cv::IMREAD_COLOR);
    if (a.empty() || m.empty() || b.empty() || a.size() != b.size() || a.size() != m.size()) return 1;
    double sum = 0.0, bias = 0.0;
    long long n = 0;
    for (int y = 0; y < a.rows; ++y)
        for (int x = 0; x < a.cols; ++x) {
            if (!m.at<unsigned char>(y, x)) continue;
            const cv::Vec3b p = a.at<cv::Vec3b>(y, x), q = b.at<cv::Vec3b>(y, x);
            for (int c = 0; c < 3; ++c) {
                sum += double(int(p[c]) - int(q[c])) * double(int(p[c]) - int(q[c]));
                bias += double(int(q[c]) - int(p[c]));
            }
            n += 3;
        }
    const double mse = n ? sum / double(n) : 0.0;
    const double psnr = mse > 0.0 ? 10.0 * std::log10(255.0 * 255.0 / mse) : 99.0;

    // The rim: the marked pixels within 3 pixels of an unmarked one, where a
    // fill meets the picture (the picture's border does not count).
    cv::Mat inner;
    cv::erode(m, inner, cv::Mat::ones(7, 7, CV_8U), cv::Point(-1, -1), 1, cv::BORDER_CONSTANT,
              cv::Scalar(255));
    double rimSum = 0.0;
    long long rimN = 0;
    for (int y = 0; y < a.rows; ++y)
        for (int x = 0; x < a.cols; ++x) {
            if (!m.at<unsigned char>(y, x) || inner.at<unsigned char>(y, x)) continue;
            const cv::Vec3b p = a.at<cv::Vec3b>(y, x), q = b.at<cv::Vec3b>(y, x);
            for (int c = 0; c < 3; ++c)
                rimSum += double(int(p[c]) - int(q[c])) * double(int(p[c]) - int(q[c]));
            rimN += 3;
        }
    const double rimMse = rimN ? rimSum / double(rimN) : 0.0;
    const double rimPsnr = rimMse > 0.0 ? 10.0 * std::log10(255.0 * 255.0 / rimMse) : 99.0;

    // SSIM of the luminance (11 x 11 Gaussian window, sigma 1.5), averaged over the marked pixels.
    cv::Mat ga, gb;
    cv::cvtColor(a, ga, cv::COLOR_BGR2GRAY);
    cv::cvtColor(b, gb, cv::COLOR_BGR2GRAY);
    ga.convertTo(ga, CV_64F);
    gb.convertTo(gb, CV_64F);
    auto blur = [](const cv::Mat& s) {
        cv::Mat d;
        cv::GaussianBlur(s, d, cv::Size(11, 11), 1.5);
        return d;
    };
    const cv::Mat mu1 = blur(ga), mu2 = blur(gb);
    const cv::Mat s11 = blur(ga.mul(ga)) - mu1.mul(mu1), s22 = blur(gb.mul(gb)) - mu2.mul(mu2),
                  s12 = blur(ga.mul(gb)) - mu1.mul(mu2);
    const double C1 = 6.5025, C2 = 58.5225;
    double ssim = 0.0;
    long long k = 0;
    for (int y = 0; y < a.rows; ++y)
        for (int x = 0; x < a.cols; ++x) {
            if (!m.at<unsigned char>(y, x)) continue;
            const double u1 = mu1.at<double>(y, x), u2 = mu2.at<double>(y, x);
            ssim += ((2 * u1 * u2 + C1) * (2 * s12.at<double>(y, x) + C2)) /
                    ((u1 * u1 + u2 * u2 + C1) * (s11.at<double>(y, x) + s22.at<double>(y, x) + C2));
            ++k;
        }
    std::printf("%.2f %.2f %.4f %.2f %.2f\n", psnr, rimPsnr, k ? ssim / double(k) : 1.0,
                n ? bias / double(n) : 0.0, alignedEdgeRatio(a, b, m));
    return 0;
}

int edges(const std::string& originalPath, const std::string& maskPath, const std::string& resultPath)
{
    const cv::Mat a = cv::imread(originalPath, cv::IMREAD_COLOR);
    const cv::Mat m = cv::imread(maskPath, cv::IMREAD_GRAYSCALE);
    const cv::Mat b = cv::imread(resultPath, cv::IMREAD_COLOR);
    if (a.empty() || m.empty() || b.empty() || a.size() != b.size() || a.size() != m.size()) return 1;
    cv::Mat ga, gb;
    cv::cvtColor(a, ga, cv::COLOR_BGR2GRAY);
    cv::cvtColor(b, gb, cv::COLOR_BGR2GRAY);
    std::printf("%lld %lld\n", alignedEdges(ga, m), alignedEdges(gb, m));
    return 0;
}

int resize(const std::string& in, const std::string& out, int w, int h)
{
    const cv::Mat image = cv::imread(in, cv::IMREAD_COLOR);
    if (image.empty() || w < 0 || h < 0) return 1;
    if (w == 0 || h == 0) return cv::imwrite(out, image) ? 0 : 1;
    cv::Mat r;
    cv::resize(image, r, cv::Size(w, h), 0, 0, cv::INTER_CUBIC);
    return cv::imwrite(out, r) ? 0 : 1;
}

int info(const std::string& imagePath, const std::string& maskPath)
{
    const cv::Mat image = cv::imread(imagePath, cv::IMREAD_COLOR);
    const cv::Mat mask = cv::imread(maskPath, cv::IMREAD_GRAYSCALE);
    if (image.empty() || mask.empty()) return 1;
    std::printf("%dx%d %.1f%%\n", image.cols, image.rows,
                100.0 * cv::countNonZero(mask) / double(mask.total()));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string cmd = argc > 1 ? argv[1] : "";
    if (cmd == "mask" && (argc == 6 || argc == 7))
        return makeMask(argv[2], argv[3], unsigned(std::atoi(argv[4])), std::atof(argv[5]),
                        argc == 7 ? argv[6] : "thin");
    if (cmd == "paint" && argc == 6) return paint(argv[2], argv[3], argv[4], argv[5]);
    if (cmd == "opencv" && argc == 6) return runOpenCV(argv[2], argv[3], argv[4], argv[5]);
    if (cmd == "score" && argc == 5) return score(argv[2], argv[3], argv[4]);
    if (cmd == "edges" && argc == 5) return edges(argv[2], argv[3], argv[4]);
    if (cmd == "resize" && argc == 6) return resize(argv[2], argv[3], std::atoi(argv[4]), std::atoi(argv[5]));
    if (cmd == "info" && argc == 4) return info(argv[2], argv[3]);
    std::fprintf(stderr, "usage: inpaint_compare mask|paint|opencv|score|edges|resize|info ...\n");
    return 2;
}
