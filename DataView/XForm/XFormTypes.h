// The vocabulary of the interactive transform tools: the operation and
// handle bits of a mode, a command's parameters, and the edited form with the
// viewport that maps it to the screen.
#pragma once

#include "document/model/sDocXForm.h"
#include "pixels/base/Geometry.h"

namespace Qorva {
namespace GPU {
class FastViewport;
}

namespace Document {
namespace XFormUtils {

// An operation in the low byte and the bits of the handle it works on. The
// same type serves as the restrict mode, an operation bit (or 0) with which a
// concrete tool steers what handles, edges and the outside of the frame start.
enum eXFormModeBits : int
{
    XFormNone = 0,
    XFormMove = 0x1,
    XFormRotate = 0x2,
    XFormScale = 0x4,
    XFormShear = 0x8,
    XFormLeft = 0x100,
    XFormCenter = 0x200,
    XFormRight = 0x400,
    XFormTop = 0x800,
    XFormMiddle = 0x1000,
    XFormBottom = 0x2000,
    XFormPivot = 0x4000,
    XFormCut = 0x8000,
    XFormOperationMask = 0xFF,
    XFormHandleMask = 0x7F00
};
using eXFormMode = int;

// The tool's parameters, and the operand of a command.
struct sXFromLParam
{
    // In the tool's parameters the restrict mode; in a command the operation.
    eXFormMode mode = XFormNone;
    PointT<double> value{0, 0};
    // Carried for the concrete tools; the base never reads them.
    bool flag1 = false;
    int param = 2;
    bool flag2 = false;
};

// The edited form and the viewport that shows it.
struct sXFromState
{
    sDocXForm form;
    GPU::FastViewport* viewport = nullptr;

    bool operator==(const sXFromState& other) const
    {
        return viewport == other.viewport && form == other.form;
    }
    bool operator!=(const sXFromState& other) const { return !(*this == other); }

    void Set(const sXFromState& other);
    void Set(GPU::FastViewport* v, const sDocXForm& f);
    // The viewport is kept.
    void Set(const sDocXForm& f);
    void Set(GPU::FastViewport* v, const PointT<int>& point, const SizeT<int>& size);

    // Through the viewport, without a pyramid; the integer forms truncate.
    PointT<int> ImageToScreen(const PointT<int>& p) const;
    PointT<double> ImageToScreen(const PointT<double>& p) const;
    PointT<int> ScreenToImage(const PointT<int>& p) const;
    PointT<double> ScreenToImage(const PointT<double>& p) const;
    PointT<int> ContentsToScreen(const PointT<int>& p) const;
    PointT<double> ContentsToScreen(const PointT<double>& p) const;
    PointT<int> ScreenToContents(const PointT<int>& p) const;
    PointT<double> ScreenToContents(const PointT<double>& p) const;
};

} // namespace XFormUtils
} // namespace Document
} // namespace Qorva
