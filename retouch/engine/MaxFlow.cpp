// The patch merge: the overlap of patch and image becomes a 4-connected graph
// whose edges are cheap where patch and image agree; pixels to fill are tied
// to the patch, known pixels on the overlap's border (and protected ones
// anywhere) to the image, and the minimum cut decides who takes the patch.
#include "retouch/engine/MaxFlow.h"

#include "retouch/engine/MaxFlowGraph.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

namespace Qorva {
namespace Document {
namespace Filters {

struct MaxFlowNodes
{
    // Reused between calls; cleared to zero for every patch.
    std::vector<PixelNode> nodes;
    std::vector<float> cost;
};

class MaxFlowImpl
{
public:
    explicit MaxFlowImpl(MaxFlow* owner) : owner(owner) {}

    MaxFlow* owner;
    // Counted down by the cuts that run side by side.
    std::atomic<int> unknownCount{0};
    std::vector<unsigned char> marks;
    MaxFlow::Scratch scratch;
};

namespace {

// The largest distance of two RGB pixels, sqrt(3) x 255.
constexpr float UnknownCost = 441.673f;

// Clips a w x h run at `inside` to a width x height area and moves the
// corner `other`, which covers the same pixels elsewhere, by the same amount.
void clipInStep(PointT<int>& inside, PointT<int>& other, int& w, int& h, int width, int height)
{
    if (inside.x + w > width) w = width - inside.x;
    if (inside.y + h > height) h = height - inside.y;
    if (inside.x < 0) {
        w += inside.x;
        other.x -= inside.x;
        inside.x = 0;
    }
    if (inside.y < 0) {
        h += inside.y;
        other.y -= inside.y;
        inside.y = 0;
    }
}

} // namespace

MaxFlow::Scratch::Scratch() : m_nodes(std::make_unique<MaxFlowNodes>()) {}
MaxFlow::Scratch::~Scratch() = default;
MaxFlow::Scratch::Scratch(Scratch&&) noexcept = default;
MaxFlow::Scratch& MaxFlow::Scratch::operator=(Scratch&&) noexcept = default;

MaxFlow::MaxFlow() : m_impl(new MaxFlowImpl(this)) {}

MaxFlow::~MaxFlow()
{
    delete m_impl;
}

void MaxFlow::setSource(const unsigned char* data, int width, int height, int pixelSize, int channels)
{
    sourceData = data;
    sourceWidth = width;
    sourceHeight = height;
    sourcePixelSize = pixelSize;
    sourceChannels = channels;
}

void MaxFlow::setResult(unsigned char* data, int width, int height, int pixelSize)
{
    resultData = data;
    resultWidth = width;
    resultHeight = height;
    resultPixelSize = pixelSize;
}

void MaxFlow::clear()
{
    const std::size_t n = std::size_t(std::max(0, resultWidth)) * std::size_t(std::max(0, resultHeight));
    m_impl->marks.assign(n, 0);
    m_impl->unknownCount = int(n);
}

void MaxFlow::copyMarks(const unsigned char* marks)
{
    clear();
    if (!marks || m_impl->marks.empty()) return;
    std::memcpy(m_impl->marks.data(), marks, m_impl->marks.size());
    m_impl->unknownCount = int(std::count(m_impl->marks.begin(), m_impl->marks.end(), 0));
}

void MaxFlow::reopen(std::size_t i)
{
    unsigned char& mark = m_impl->marks[i];
    if (mark == 0 || mark == ProtectedMark) return;
    mark = 0;
    m_impl->unknownCount.fetch_add(1, std::memory_order_relaxed);
}

int MaxFlow::unknownCount() const
{
    return m_impl->unknownCount;
}

const unsigned char* MaxFlow::marks() const
{
    return m_impl->marks.data();
}

void MaxFlow::patch(const PointT<int>& sourceOrigin, const PointT<int>& resultOrigin, const SizeT<int>& size)
{
    patch(sourceData, sourceOrigin, resultOrigin, size, m_impl->scratch);
}

void MaxFlow::patch(const unsigned char* source, const PointT<int>& sourceOrigin,
                    const PointT<int>& resultOrigin, const SizeT<int>& size, Scratch& scratch)
{
    PointT<int> p = sourceOrigin, q = resultOrigin;
    int w = size.width, h = size.height;
    // Clip the overlap to the result, then to the source, keeping the two in step.
    clipInStep(q, p, w, h, resultWidth, resultHeight);
    clipInStep(p, q, w, h, sourceWidth, sourceHeight);
    if (w <= 0 || h <= 0 || !source || !resultData) return;

    std::vector<PixelNode>& nodes = scratch.m_nodes->nodes;
    nodes.assign(std::size_t(w) * std::size_t(h), PixelNode{});
    unsigned char* marks = m_impl->marks.data();
    auto src = [&](int i, int j) {
        return source + (std::size_t(p.y + i) * sourceWidth + (p.x + j)) * sourcePixelSize;
    };
    auto dst = [&](int i, int j) {
        return resultData + (std::size_t(q.y + i) * resultWidth + (q.x + j)) * resultPixelSize;
    };
    auto markOf = [&](int i, int j) -> unsigned char& {
        return marks[std::size_t(q.y + i) * resultWidth + (q.x + j)];
    };

    // d(p) per node first: every edge uses it twice. An unknown pixel takes
    // the patch whatever the cut, and what the result holds there is no
    // image (in the area fill, the damage under the mark), so it counts as
    // the largest distance there is: the cut keeps away from the unknown
    // pixels and runs through known ones where patch and image agree. With
    // no cost there, every cut would hug the unknown pixels, as the cheapest.
    std::vector<float>& cost = scratch.m_nodes->cost;
    cost.resize(nodes.size());
    for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j) {
            if (markOf(i, j) == 0) {
                cost[std::size_t(i) * w + j] = UnknownCost;
                continue;
            }
            const unsigned char* a = src(i, j);
            const unsigned char* b = dst(i, j);
            int s = 0;
            for (int c = 0; c < 3; ++c) {
                const int d = int(a[c]) - int(b[c]);
                s += d * d;
            }
            cost[std::size_t(i) * w + j] = std::sqrt(float(s));
        }

    for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j) {
            const std::size_t idx = std::size_t(i) * w + j;
            PixelNode& n = nodes[idx];
            if (i > 0) {
                PixelNode& u = nodes[idx - w];
                const float c = cost[idx] + cost[idx - w];
                n.links[1] = PixelLink{&u, c};
                u.links[3] = PixelLink{&n, c};
            }
            if (j > 0) {
                PixelNode& l = nodes[idx - 1];
                const float c = cost[idx] + cost[idx - 1];
                n.links[0] = PixelLink{&l, c};
                l.links[2] = PixelLink{&n, c};
            }
        }

    int u = 0, m = 0;
    for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j) {
            PixelNode& n = nodes[std::size_t(i) * w + j];
            const unsigned char mk = markOf(i, j);
            const bool border = i == 0 || i == h - 1 || j == 0 || j == w - 1;
            int terminal = 0;
            if (mk == 0) {
                terminal = 2;
                ++u;
            } else if (border || mk == MaxFlow::ProtectedMark) {
                terminal = 1;
                ++m;
            }
            if (terminal) {
                n.terminal = terminal;
                n.tree = terminal;
                n.terminalCapacity = InfiniteCapacity;
                n.hard = 1;
            }
        }

    if (m > 0) {
        if (u == 0) {
            PixelNode& c = nodes[std::size_t(h / 2) * w + w / 2];
            if (markOf(h / 2, w / 2) != MaxFlow::ProtectedMark) {
                c.terminal = 2;
                c.tree = 2;
                c.terminalCapacity = InfiniteCapacity;
                c.hard = 1;
            }
        }
        SolveSystem<std::vector<PixelNode>, PixelNode>(nodes);
    }

    const int bytes = std::min(sourcePixelSize, resultPixelSize);
    int taken = 0;
    for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j) {
            const PixelNode& n = nodes[std::size_t(i) * w + j];
            unsigned char& mk = markOf(i, j);
            // Protected pixels are roots of the image tree and never reach here.
            const bool takes = m == 0 ? mk != MaxFlow::ProtectedMark : n.tree != 1;
            if (!takes) continue;
            std::memcpy(dst(i, j), src(i, j), std::size_t(bytes));
            if (mk == 0) ++taken;
            mk = 1;
        }
    m_impl->unknownCount.fetch_sub(taken, std::memory_order_relaxed);
}

} // namespace Filters
} // namespace Document
} // namespace Qorva
