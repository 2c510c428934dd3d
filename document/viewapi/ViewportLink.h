// What the workspace and its hosted filters and tools need of one image
// viewport: connecting display pyramids with a draw effect, showing and hiding
// them, the overlay colour and the zoom. The GL viewport implements it.
#pragma once

#include "pixels/base/Geometry.h"
#include "pixels/core/ChannelSet.h"

#include <QColor>
#include <QObject>

namespace Qorva {
namespace DataStorage {
class DataPyramid;
} // namespace DataStorage

namespace DataView {

// Draw effects used by the workspace (the viewport's own enumeration has the
// same values): 0 plain image, 1 and 2 the filter's stroke displays, 3 to 6
// the extra-channel overlay in the scheme mask colour, 7 an item with
// opacity, 8 the selection outline.
enum eViewDrawEffect
{
    ViewEffectMainPlane = 0,
    ViewEffectDirect = 3,
    ViewEffectDirect3Map = 4,
    ViewEffectMaskOutside = 5,
    ViewEffectMaskInside = 6,
    ViewEffectSelection = 8
};

// A QObject so that the workspace can follow EffectSchemeChanged; every
// operation is called on the GUI thread.
class ViewportLink : public QObject
{
    Q_OBJECT

public:
    using Pyramid = DataStorage::DataPyramid;

    explicit ViewportLink(QObject* parent = nullptr) : QObject(parent) {}
    ~ViewportLink() override;

    // Adds the pyramid as a draw item when it is not connected yet; insert
    // mode 1 puts it after the items of the same effect class.
    virtual void Connect(const Pyramid* pyramid, const PointT<double>& offset, int effect, float opacity,
                         int insertMode, const Pyramid* reference) = 0;
    virtual void Disconnect(const Pyramid* pyramid) = 0;
    virtual bool IsConnected(const Pyramid* pyramid) const = 0;
    // Nothing when the item is not connected or already in that state.
    virtual void SetVisible(const Pyramid* pyramid, bool visible, bool repaint) = 0;
    virtual void SetOpacity(const Pyramid* pyramid, float opacity, bool repaint) = 0;
    virtual void SetDrawEffect(const Pyramid* pyramid, int effect, bool repaint) = 0;
    virtual void SetChannelsFilter(const Pyramid* pyramid, const DataStorage::ChannelSet& channels,
                                   bool repaint) = 0;
    // Stores the overlay colour and emits EffectSchemeChanged(3) synchronously
    // when it changed.
    virtual void SetSchemeMaskColor(const QColor& color) = 0;
    virtual QColor SchemeMaskColor() const = 0;
    virtual double ImageZoom() const = 0;
    virtual SizeT<int> BaseImageSize() const = 0;
    // The maps between viewport pixels and image pixels of the base image,
    // and the viewport's size in pixels. A viewport that shows nothing maps
    // one to one and has no size.
    virtual PointT<double> Viewport2Image(const PointT<double>& p) const { return p; }
    virtual PointT<double> Image2Viewport(const PointT<double>& p) const { return p; }
    virtual SizeT<int> ViewportSize() const { return SizeT<int>(0, 0); }

signals:
    void EffectSchemeChanged(int effect);
};

} // namespace DataView
} // namespace Qorva
