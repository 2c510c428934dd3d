// The workspace's view of an image viewport, answered by a FastViewport: the
// widget cannot be that QObject itself, so a small child object forwards to
// it and relays its scheme-change signal.
#pragma once

#include "document/viewapi/ViewportLink.h"

namespace Qorva {
namespace GPU {

class FastViewport;

// Lives as a child of its viewport; GUI thread only.
class FastViewportLink : public DataView::ViewportLink
{
    Q_OBJECT

public:
    explicit FastViewportLink(FastViewport* viewport);

    void Connect(const Pyramid* pyramid, const PointT<double>& offset, int effect, float opacity,
                 int insertMode, const Pyramid* reference) override;
    void Disconnect(const Pyramid* pyramid) override;
    bool IsConnected(const Pyramid* pyramid) const override;
    void SetVisible(const Pyramid* pyramid, bool visible, bool repaint) override;
    void SetOpacity(const Pyramid* pyramid, float opacity, bool repaint) override;
    void SetDrawEffect(const Pyramid* pyramid, int effect, bool repaint) override;
    void SetChannelsFilter(const Pyramid* pyramid, const DataStorage::ChannelSet& channels,
                           bool repaint) override;
    void SetSchemeMaskColor(const QColor& color) override;
    QColor SchemeMaskColor() const override;
    double ImageZoom() const override;
    SizeT<int> BaseImageSize() const override;
    PointT<double> Viewport2Image(const PointT<double>& p) const override;
    PointT<double> Image2Viewport(const PointT<double>& p) const override;
    SizeT<int> ViewportSize() const override;

    FastViewport* Viewport() const { return m_viewport; }

private:
    FastViewport* m_viewport;
};

} // namespace GPU
} // namespace Qorva
