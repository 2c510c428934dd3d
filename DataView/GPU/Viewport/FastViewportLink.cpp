// Forwarding of the workspace's viewport interface to the widget.
#include "DataView/GPU/Viewport/FastViewportLink.h"

#include "DataView/GPU/Viewport/FastViewport.h"

namespace Qorva {
namespace GPU {

namespace {

// The viewport keeps pointers to the pyramids it shows and never writes
// through them; its interface takes them as the draw items hold them.
DataStorage::DataPyramid* held(const DataStorage::DataPyramid* pyramid)
{
    return const_cast<DataStorage::DataPyramid*>(pyramid);
}

} // namespace

// The viewport goes to the base class as well as into m_viewport, where it is kept as a
// FastViewport so the forwarding methods reach the widget's own members without a cast. The
// pointer is set here and nowhere else in the class.
FastViewportLink::FastViewportLink(FastViewport* viewport)
    : DataView::ViewportLink(viewport), m_viewport(viewport)
{
    // A signal joined to a signal: the widget's emit raises the link's. The direct connection runs
    // the link's listeners inside that emit, so they have finished before the code after the emit
    // goes on.
    connect(viewport, &FastViewport::EffectSchemeChanged, this, &DataView::ViewportLink::EffectSchemeChanged,
            Qt::DirectConnection);
}

void FastViewportLink::Connect(const Pyramid* pyramid, const PointT<double>& offset, int effect,
                               float opacity, int insertMode, const Pyramid* reference)
{
    // Effect and insert mode arrive as plain ints and must already hold values of DrawEffect and
    // eInsertMode: the casts convert them without checking a range.
    m_viewport->Connect(held(pyramid), offset, DataView::DrawEffect(effect), opacity, eInsertMode(insertMode),
                        held(reference));
}

void FastViewportLink::Disconnect(const Pyramid* pyramid)
{
    m_viewport->Disconnect(held(pyramid));
}

bool FastViewportLink::IsConnected(const Pyramid* pyramid) const
{
    // This query takes the pointer as const, so it needs no held(), unlike the calls that change a
    // connected pyramid's state.
    return m_viewport->IsConnected(pyramid);
}

void FastViewportLink::SetVisible(const Pyramid* pyramid, bool visible, bool repaint)
{
    m_viewport->SetVisible(held(pyramid), visible, repaint);
}

void FastViewportLink::SetOpacity(const Pyramid* pyramid, float opacity, bool repaint)
{
    m_viewport->SetOpacity(held(pyramid), opacity, repaint);
}

void FastViewportLink::SetDrawEffect(const Pyramid* pyramid, int effect, bool repaint)
{
    m_viewport->SetDrawEffect(held(pyramid), DataView::DrawEffect(effect), repaint);
}

void FastViewportLink::SetChannelsFilter(const Pyramid* pyramid, const DataStorage::ChannelSet& channels,
                                         bool repaint)
{
    m_viewport->SetChannelsFilter(held(pyramid), channels, repaint);
}

void FastViewportLink::SetSchemeMaskColor(const QColor& color)
{
    m_viewport->SetSchemeMaskColor(color);
}

QColor FastViewportLink::SchemeMaskColor() const
{
    return m_viewport->SchemeMaskColor();
}

double FastViewportLink::ImageZoom() const
{
    return m_viewport->ImageZoom();
}

SizeT<int> FastViewportLink::BaseImageSize() const
{
    return m_viewport->BaseImageSize();
}

PointT<double> FastViewportLink::Viewport2Image(const PointT<double>& p) const
{
    return m_viewport->Viewport2Image(p);
}

PointT<double> FastViewportLink::Image2Viewport(const PointT<double>& p) const
{
    return m_viewport->Image2Viewport(p);
}

SizeT<int> FastViewportLink::ViewportSize() const
{
    // The size is put together from the widget's width and height, the same two values OnPaintGPU
    // builds its view rectangle from.
    return SizeT<int>(m_viewport->width(), m_viewport->height());
}

} // namespace GPU
} // namespace Qorva
