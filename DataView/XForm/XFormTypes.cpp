/*
 * Keeps the edited form together with the viewport that shows it and converts points between three
 * spaces. Contents pass through the form into the image and then through the viewport to the
 * screen; the way back takes the same two steps in reverse. The conversions dereference the
 * viewport without a test, so one has to be set first.
 */
#include "DataView/XForm/XFormTypes.h"

#include "DataView/GPU/Viewport/FastViewport.h"

namespace Qorva {
namespace Document {
namespace XFormUtils {

void sXFromState::Set(const sXFromState& other)
{
    form.Set(other.form);
    viewport = other.viewport;
}

void sXFromState::Set(GPU::FastViewport* v, const sDocXForm& f)
{
    form.Set(f);
    viewport = v;
}

void sXFromState::Set(const sDocXForm& f)
{
    form.Set(f);
}

void sXFromState::Set(GPU::FastViewport* v, const PointT<int>& point, const SizeT<int>& size)
{
    form.Set(point, size);
    viewport = v;
}

PointT<int> sXFromState::ImageToScreen(const PointT<int>& p) const
{
    return viewport->Image2Viewport(p);
}

PointT<double> sXFromState::ImageToScreen(const PointT<double>& p) const
{
    return viewport->Image2Viewport(p);
}

PointT<int> sXFromState::ScreenToImage(const PointT<int>& p) const
{
    return viewport->Viewport2Image(p);
}

PointT<double> sXFromState::ScreenToImage(const PointT<double>& p) const
{
    return viewport->Viewport2Image(p);
}

PointT<int> sXFromState::ContentsToScreen(const PointT<int>& p) const
{
    return viewport->Image2Viewport(form.ContentsToImage(p));
}

PointT<double> sXFromState::ContentsToScreen(const PointT<double>& p) const
{
    return viewport->Image2Viewport(form.ContentsToImage(p));
}

PointT<int> sXFromState::ScreenToContents(const PointT<int>& p) const
{
    // The viewport step comes first because the form's inverse expects an image point. That point
    // is already whole here, so a fraction of an image pixel is lost before the form is undone.
    return form.ImageToContents(viewport->Viewport2Image(p));
}

PointT<double> sXFromState::ScreenToContents(const PointT<double>& p) const
{
    return form.ImageToContents(viewport->Viewport2Image(p));
}

} // namespace XFormUtils
} // namespace Document
} // namespace Qorva
