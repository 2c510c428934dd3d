// The selection outline's draw item: channel choice, projection per frame and
// the ants pass.
#include "DataView/GPU/Viewport/SelectionDI.h"

#include "DataView/GPU/Viewport/FastViewport.h"
#include "color/planes/DataPyramid.h"

namespace Qorva {
namespace GPU {

namespace {

// Shows a pyramid's mask as marching ants. AddDirtyBackgroundGPU must come before painting: it
// picks the channel, has the outline traced and projected for the current view, and collects the
// areas to redraw. Only when that succeeds does it clear m_notReady, which CanPaintGPU checks
// before PaintGPU draws. The channel choice and the ants pass are free functions that need no draw
// item.
int roundAway(double v)
{
    return v >= 0 ? int(v + 0.5) : int(v - 0.5);
}

// Answers -1 for an empty set, which the caller uses as its sign for no channel.
int firstChannel(const DataStorage::ChannelSet& set)
{
    for (auto id : set)
        return int(id);
    return -1;
}

} // namespace

const DataStorage::DataChannel* SelectionChannel(const DataStorage::DataPyramid* pyramid)
{
    if (!pyramid || pyramid->levelCount() == 0) return nullptr;
    const DataStorage::PyramidLevel& base = pyramid->level(0);
    int id = -1;
    if (base.hasChannel(1))
        id = 1;
    else if (base.channelCount() == 1)
        id = firstChannel(base.channelSet(3));
    else if (firstChannel(base.channelSet(2)) >= 0 && [&] {
                 // Counts by iterating. A set with a single id fails this test, and the choice
                 // falls through to the first channel of channelSet(3).
                 int n = 0;
                 for (auto c : base.channelSet(2))
                     (void)c, ++n;
                 return n > 1;
             }())
        id = firstChannel(base.channelSet(2));
    else if (base.channelCount() > 0)
        id = firstChannel(base.channelSet(3));
    if (id < 0) return nullptr;
    return pyramid->channelReadOnly(id);
}

// Keeps a plain pointer and never deletes the pyramid, so its owner must keep it alive as long as
// this item.
SelectionDI::SelectionDI(FastViewport*, DataStorage::DataPyramid* pyramid, const PointT<double>& offset)
    : m_pyramid(pyramid), m_offset(offset)
{
    if (pyramid && pyramid->levelCount() > 0) m_channels = pyramid->level(0).channelSet(3);
}

SelectionDI::~SelectionDI() = default;

bool SelectionDI::AddDirtyBackgroundGPU(FastViewport* v, Detail::tRegion<int>& dirty, const RectT<int>& clip,
                                        bool, int& pending)
{
    if (!m_visible || !m_pyramid || m_pyramid->levelCount() == 0)
        return m_outline.AddLastDirtyBackground(dirty, clip);
    // Stays set on every early return below, so an outline that could not be projected for this
    // view is not painted.
    m_notReady = true;
    const RectT<double> view = v->ImageViewRect(m_pyramid, true);
    if (view.isEmpty() || !m_outline.Init(SelectionChannel(m_pyramid)))
        return m_outline.AddLastDirtyBackground(dirty, clip);
    const SizeT<int> size = m_pyramid->level(0).size();
    const RectT<int> rect =
        RectT<int>(roundAway(view.left), roundAway(view.top), roundAway(view.right), roundAway(view.bottom)) &
        RectT<int>(0, 0, size.width, size.height);
    if (rect.isEmpty()) return m_outline.AddLastDirtyBackground(dirty, clip);
    const PointT<double> s = v->ImageScale();
    const PointT<double> o = v->Image2Viewport(PointT<double>(0, 0), m_pyramid);
    tAffineTransform<double> m;
    m.m[0] = s.x, m.m[4] = s.y, m.m[6] = o.x, m.m[7] = o.y;
    m_outline.Transform(rect, clip, v->ImageZoom(), m);
    if (m_outline.AddDirtyBackground(dirty, clip)) {
        m_notReady = false;
        // Asks for a further frame, without which the ants would stand still.
        ++pending;
    }
    return true;
}

bool SelectionDI::CanPaintGPU(const Detail::tRegion<int>&) const
{
    return m_visible && !m_notReady && m_pyramid && m_pyramid->levelCount() > 0;
}

void PaintOutlineAnts(FastViewport* v, cVectorSelection& outline, const Detail::tRegion<int>& frame)
{
    if (frame.isEmpty()) return;
    // The frame's bounding box rejects distant shapes cheaply before the test against each
    // rectangle.
    const RectT<int> box = frame.BoundsBox();
    for (cVectorSelection::sShape& shape : outline) {
        if (!shape.flags || shape.bounds.isEmpty() || (shape.bounds & box).isEmpty()) continue;
        for (const RectT<int>& r : frame.rects) {
            if ((r & shape.bounds).isEmpty()) continue;
            if (!shape.lines.empty())
                v->Draw_LineAnts(shape.lines.data(), int(shape.lines.size()), false, Qt::white);
            if (!shape.strip.empty())
                v->Draw_LineAnts(shape.strip.data(), int(shape.strip.size()), true, Qt::white);
            shape.flags |= cVectorSelection::sShape::Painted;
            // One touching rectangle is enough, as the shape is drawn whole; going on would draw
            // it again for each further rectangle it meets.
            break;
        }
    }
}

void SelectionDI::PaintGPU(FastViewport* v, const Detail::tRegion<int>& frame)
{
    PaintOutlineAnts(v, m_outline, frame);
}

} // namespace GPU
} // namespace Qorva
