// The cut graph of the patch seam: one node per pixel of the overlap, four
// intrusive links with their residual capacities, an intrusive active queue,
// and the augmenting-path maximum flow with an image tree and a patch tree.
// No allocation happens inside the solver except for the explicit stack that
// re-parents orphans, which grows only as deep as the tree that was cut off.
#pragma once

#include <QString>
#include <QtGlobal>

#include <cmath>
#include <vector>

namespace Qorva {
namespace Document {
namespace Filters {

struct PixelNode;

// Capacity of a hard terminal link; such a link is never reduced.
constexpr float InfiniteCapacity = 1e30f;

struct PixelLink
{
    PixelNode* node;
    float residual;
};

// Links 0 left, 1 up, 2 right, 3 down. Each edge's residual is held twice,
// once in each node's link; both copies are always written together.
struct PixelNode
{
    PixelLink links[4];
    PixelNode* next;
    float terminalCapacity;
    int terminal; // 0 none, 1 image, 2 patch
    int tree;     // 0 free, 1 image, 2 patch
    unsigned char hard;
    unsigned char active;
    int status; // 0 attached through a parent, 1 orphan, 2 root
    PixelLink* parent;
};

// For link k of a node, the neighbour's link that points back.
constexpr int revDirection[4] = {2, 3, 0, 1};

template <class Node> struct NodeQueue
{
    Node* tail = nullptr;
    Node* head = nullptr;

    bool empty() const { return head == nullptr; }
    void pushBack(Node* n)
    {
        n->next = nullptr;
        if (tail)
            tail->next = n;
        else
            head = n;
        tail = n;
        n->active = 1;
    }
    void pushFront(Node* n)
    {
        n->next = head;
        head = n;
        if (!tail) tail = n;
        n->active = 1;
    }
    Node* pop()
    {
        Node* n = head;
        head = n->next;
        if (!head) tail = nullptr;
        n->next = nullptr;
        n->active = 0;
        return n;
    }
};

namespace Detail {

template <class Node> inline int linkIndex(const Node* n, const PixelLink* link)
{
    return int(link - n->links);
}

template <class Node> inline PixelLink& backLink(Node* n, int k)
{
    return n->links[k].node->links[revDirection[k]];
}

// Reports two copies of one residual that disagree; they never do while both
// are written together, so this is a consistency check, not a user message.
inline void checkCopies(float a, float b)
{
    if (std::fabs(double(a) - double(b)) >= 1e-5)
        qCritical(
            "%s",
            qPrintable(QString("flowA = %1 flowB = %2").arg(double(a), 0, 'g', 6).arg(double(b), 0, 'g', 6)));
}

// Lowers the edge through link k of n by delta; true when it saturated (both copies then 0).
template <class Node> inline bool reduceEdge(Node* n, int k, float delta)
{
    PixelLink& a = n->links[k];
    PixelLink& b = backLink(n, k);
    checkCopies(a.residual, b.residual);
    const float r = a.residual - delta;
    if (r <= 0.0f) {
        a.residual = b.residual = 0.0f;
        return true;
    }
    a.residual = b.residual = r;
    return false;
}

// Whether the orphan x finds a new parent in its own tree (a root, or a node
// whose chain of parents ends at a root).
template <class Node> bool adoptParent(Node* x)
{
    for (int k = 0; k < 4; ++k) {
        Node* n = x->links[k].node;
        if (!n || x->links[k].residual <= 0.0f || n->tree != x->tree) continue;
        bool adopt = n->status == 2;
        if (!adopt) {
            if (n->parent && n->parent->node == x) continue;
            if (n->status != 0) continue;
            Node* z = n;
            while (z->status == 0)
                z = z->parent->node;
            adopt = z->status == 2;
        }
        if (adopt) {
            x->parent = &x->links[k];
            x->status = 0;
            return true;
        }
    }
    return false;
}

} // namespace Detail

// Re-attaches the orphan x. When it finds no parent it becomes free, its
// children are re-attached first (depth first, in link order) and every
// neighbour becomes active. The depth-first order is kept with an explicit
// stack: a freed subtree can be as deep as the patch is large.
// True when x became free.
template <class Node> bool Reparent(Node* x, NodeQueue<Node>& queue)
{
    struct Frame
    {
        Node* node;
        int k;           // next link to look at, -1 before the parent search
        bool afterChild; // returning from the child behind link k
    };
    std::vector<Frame> stack;
    stack.push_back(Frame{x, -1, false});
    bool freed = false;
    while (!stack.empty()) {
        const std::size_t top = stack.size() - 1;
        Node* n = stack[top].node;
        if (stack[top].k < 0) {
            bool attached;
            if (n->terminal) {
                n->status = 2;
                n->parent = nullptr;
                attached = true;
            } else {
                n->status = 1;
                n->parent = nullptr;
                attached = Detail::adoptParent(n);
            }
            if (attached) {
                stack.pop_back();
                continue;
            }
            n->tree = 0;
            if (top == 0) freed = true;
            stack[top].k = 0;
        }
        if (stack[top].afterChild) {
            Node* c = n->links[stack[top].k].node;
            if (!c->active) queue.pushFront(c);
            stack[top].afterChild = false;
            ++stack[top].k;
        }
        bool descended = false;
        while (stack[top].k < 4) {
            Node* c = n->links[stack[top].k].node;
            if (!c) {
                ++stack[top].k;
                continue;
            }
            if (c->status == 0 && c->tree != 0 && c->parent && c->parent->node == n) {
                stack[top].afterChild = true;
                stack.push_back(Frame{c, -1, false});
                descended = true;
                break;
            }
            if (!c->active) queue.pushFront(c);
            ++stack[top].k;
        }
        if (!descended) stack.pop_back();
    }
    return freed;
}

// Maximum flow between the two terminals over the prepared nodes; afterwards
// every node carries tree 1 (reachable from the image terminal), 2 or 0.
template <class Container, class Node> bool SolveSystem(Container& nodes)
{
    NodeQueue<Node> queue;
    for (Node& n : nodes) {
        n.active = 0;
        if (n.terminal) {
            queue.pushFront(&n);
            n.tree = n.terminal;
            n.status = 2;
            n.parent = nullptr;
        }
    }
    while (!queue.empty()) {
        Node* a = queue.pop();
        if (a->tree == 0) continue;
        int k = 0;
        Node* found = nullptr;
        for (; k < 4; ++k) {
            Node* n = a->links[k].node;
            if (!n || a->links[k].residual <= 0.0f || n->tree == a->tree) continue;
            if (n->tree == 0) {
                n->tree = a->tree;
                n->status = 0;
                n->parent = &n->links[revDirection[k]];
                if (!n->active) queue.pushBack(n);
                continue;
            }
            found = n;
            break;
        }
        if (!found) continue;

        if (!a->active) queue.pushFront(a);
        Node* s = a->tree == 1 ? a : found;
        Node* t = a->tree == 1 ? found : a;

        float delta = a->links[k].residual;
        for (Node* chain : {s, t}) {
            Node* z = chain;
            while (z->status == 0) {
                delta = std::min(delta, z->parent->residual);
                z = z->parent->node;
            }
            delta = std::min(delta, z->terminalCapacity);
        }

        if (Detail::reduceEdge(a, k, delta)) {
            if (!s->active) queue.pushFront(s);
            if (!t->active) queue.pushFront(t);
        }
        for (Node* chain : {s, t}) {
            Node* z = chain;
            while (z->status == 0) {
                Node* y = z->parent->node;
                if (Detail::reduceEdge(z, Detail::linkIndex(z, z->parent), delta)) Reparent(z, queue);
                z = y;
            }
        }
    }
    return true;
}

} // namespace Filters
} // namespace Document
} // namespace Qorva
