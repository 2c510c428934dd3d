// What the image window and the navigator show: the result, extra and
// selection pyramids of the scene graph, their draw effects and overlay
// colour, the visible channels, the frozen navigator picture and the layer
// rectangles tools snap to.
#include "document/workspace/WorkSpace.h"

#include "document/compositing/cSceneGraph.h"
#include "document/viewapi/Assistant.h"
#include "document/viewapi/ImageWindow.h"
#include "document/viewapi/Navigator.h"
#include "document/viewapi/ViewportLink.h"
#include "document/workspace/WorkSpaceFilter.h"
#include "document/workspace/WorkSpaceTool.h"
#include "document/workspace/WorkspaceVisitors.h"

namespace Qorva {
namespace Document {

namespace {

using DataStorage::ChannelSet;
using DataView::ViewportLink;

const PointT<double> kOrigin(0.0, 0.0);

// Every pyramid is connected at the same origin and with the same settings, so they lie exactly
// over one another; only the pyramid and its effect vary.
void connectPlain(ViewportLink* viewport, const DataStorage::DataPyramid* pyramid, int effect)
{
    viewport->Connect(pyramid, kOrigin, effect, 1.0f, /*insertMode=*/1, nullptr);
}

// Null both for a missing window and for a window without a master viewport, so callers need a
// single test.
ViewportLink* masterViewport(DataView::ImageWindow* window)
{
    return window ? window->MasterViewport() : nullptr;
}

} // namespace

// Moves the workspace from one image window to another: detach filter and pyramids from the old
// one, then connect the new one and attach the filter or tool again. Passing null only detaches.
void WorkSpace::SetImageWindow(DataView::ImageWindow* window)
{
    if (window == m_imageWindow) return;
    // These references keep the filter and the tool alive while SetFilter(nullptr) detaches, and
    // remember what to attach to the new window.
    SmartPtr<WorkSpaceTool> keptTool = m_tool;
    SmartPtr<WorkSpaceFilter> keptFilter = m_filter;
    SetFilter(nullptr);
    if (m_imageWindow) {
        m_guideTool.UnsetTool();
        if (ViewportLink* viewport = masterViewport(m_imageWindow)) {
            disconnect(viewport, nullptr, this, nullptr);
            m_lastExtraMode = DrawExtraNothing;
            ++m_schemeGuard;
            // The black and white extra modes put their own colour into the viewport, so the
            // user's colour is given back before the window is left.
            viewport->SetSchemeMaskColor(m_schemeMaskColor);
            m_schemeGuard = 0;
            if (viewport->IsConnected(&m_sceneGraph->selectionPyramid))
                viewport->Disconnect(&m_sceneGraph->selectionPyramid);
            if (viewport->IsConnected(&m_sceneGraph->extraPyramid))
                viewport->Disconnect(&m_sceneGraph->extraPyramid);
            // The signals from the workspace to the viewport are cut together with the result
            // pyramid, the same pairing SetNavigator uses.
            if (viewport->IsConnected(&m_sceneGraph->resultPyramid)) {
                viewport->Disconnect(&m_sceneGraph->resultPyramid);
                disconnect(this, nullptr, viewport, nullptr);
            }
        }
        m_imageWindow->SetNavigator(nullptr);
        m_imageWindow = nullptr;
    }
    m_imageWindow = window;
    if (window) {
        if (ViewportLink* viewport = masterViewport(window)) {
            connect(viewport, &ViewportLink::EffectSchemeChanged, this,
                    &WorkSpace::ImageWindowEffectSchemeChanged);
            // The colour must be read before ConnectExtraDrawPyramid below, which may overwrite it
            // with black or white.
            m_schemeMaskColor = viewport->SchemeMaskColor();
            // The result pyramid is connected before the channel filter is set, since the filter
            // is addressed to that pyramid.
            connectPlain(viewport, SG_DataPyramid(), DataView::ViewEffectMainPlane);
            if (m_document) {
                // Forced, so a new window starts with the working colour channels, if there are
                // any, and not with a subset chosen in the previous one.
                NormalizeVisibleChannels(true);
                viewport->SetChannelsFilter(SG_DataPyramid(), m_visibleChannels, true);
                if (m_sceneGraph->drawMode != Detail::cSceneGraph::DrawColor) ConnectExtraDrawPyramid();
                ConnectSelectionPyramid();
            }
        }
        window->SetNavigator(m_navigator);
        // A filter takes precedence; the tool is attached again only when there was no filter.
        if (keptFilter)
            SetFilter(keptFilter);
        else if (keptTool)
            SetTool(keptTool);
        if (DataView::Assistant* assistant = window->GetAssistantRW()) assistant->SetGuideTool(&m_guideTool);
        GuidesToImageWindow();
        SnapLayersToImageWindow();
    }
}

// Replaces the navigator and moves the result and frozen pyramids to its viewport. The frozen
// picture itself is kept, so freezing outlasts a change of navigator.
void WorkSpace::SetNavigator(DataView::Navigator* navigator)
{
    if (navigator == m_navigator) return;
    if (m_navigator) {
        if (ViewportLink* viewport = m_navigator->Viewport()) {
            if (viewport->IsConnected(&m_frozen)) viewport->Disconnect(&m_frozen);
            if (viewport->IsConnected(&m_sceneGraph->resultPyramid)) {
                viewport->Disconnect(&m_sceneGraph->resultPyramid);
                disconnect(this, nullptr, viewport, nullptr);
            }
        }
        if (m_imageWindow) m_imageWindow->SetNavigator(nullptr);
        m_navigator = nullptr;
    }
    m_navigator = navigator;
    if (navigator) {
        if (ViewportLink* viewport = navigator->Viewport()) {
            connectPlain(viewport, SG_DataPyramid(), DataView::ViewEffectMainPlane);
            // The live result is connected first and the frozen picture after it. When the
            // navigator is released from freezing, the live pyramid is then already there and only
            // has to be shown.
            if (IsNavigatorFrozen()) {
                connectPlain(viewport, &m_frozen, DataView::ViewEffectMainPlane);
                viewport->SetVisible(&m_frozen, true, true);
            }
        }
        if (m_imageWindow) m_imageWindow->SetNavigator(navigator);
    }
}

// Freezing copies the current result into m_frozen and shows that copy; unfreezing goes back to
// the live pyramid and empties the copy.
void WorkSpace::SetFreezeNavigator(bool freeze)
{
    if (freeze == IsNavigatorFrozen()) return;
    ViewportLink* viewport = m_navigator ? m_navigator->Viewport() : nullptr;
    if (freeze) {
        DataStorage::DataPyramid* source = SG_DataPyramid();
        if (viewport) {
            double scale = viewport->ImageZoom();
            // With a viewport, the single level that fits its zoom is enough and saves copying the
            // others. A level outside the pyramid leaves m_frozen unchanged.
            const int level = source->GetLevelForScale(scale, true);
            if (level >= 0 && level < source->levelCount()) m_frozen = source->level(level);
            connectPlain(viewport, &m_frozen, DataView::ViewEffectMainPlane);
            viewport->SetVisible(&m_frozen, true, true);
        } else {
            // Without a viewport there is no zoom to choose a level by, so the whole pyramid is
            // kept for a navigator that may come later.
            m_frozen = *source;
        }
        return;
    }
    if (viewport) {
        // The live picture is made visible before the frozen one is disconnected, so the viewport
        // is not left without a picture in between.
        if (viewport->IsConnected(&m_sceneGraph->resultPyramid))
            viewport->SetVisible(&m_sceneGraph->resultPyramid, true, true);
        else
            connectPlain(viewport, &m_sceneGraph->resultPyramid, DataView::ViewEffectMainPlane);
        if (viewport->IsConnected(&m_frozen)) viewport->Disconnect(&m_frozen);
    }
    DataStorage::DataPyramid empty;
    // The old pixels are freed when the local goes out of scope. This has to follow the
    // disconnection, as the viewport was drawing from m_frozen.
    m_frozen.swap(empty);
}

// Shows or hides the selection marking to match the active selection. The pending flag is cleared
// even without a viewport, because SetImageWindow calls this again once there is one.
void WorkSpace::ConnectSelectionPyramid()
{
    m_pendingView &= ~PendingSelection;
    ViewportLink* viewport = masterViewport(m_imageWindow);
    if (!viewport) return;
    const DataStorage::DataPyramid* selection = &m_sceneGraph->selectionPyramid;
    const bool hasSelection =
        m_document && m_activeSelection && m_document->GetSelection(m_activeSelection, false);
    // In DrawSelection mode the extra pyramid already shows the selection, so the marking on top
    // is left out.
    if (hasSelection && m_sceneGraph->drawMode != Detail::cSceneGraph::DrawSelection) {
        if (!viewport->IsConnected(selection))
            connectPlain(viewport, selection, DataView::ViewEffectSelection);
        viewport->SetVisible(selection, true, true);
    } else if (viewport->IsConnected(selection)) {
        // Hidden, not disconnected: showing it again then takes only a change of visibility.
        viewport->SetVisible(selection, false, true);
    }
}

// Translates the extra mode into a draw effect and an overlay colour, then connects the extra
// pyramid or adjusts the existing connection. It is called again whenever the mode changes, so it
// must work in both situations.
void WorkSpace::ConnectExtraDrawPyramid()
{
    ViewportLink* viewport = masterViewport(m_imageWindow);
    if (!viewport) return;
    const int mode = m_sceneGraph->DrawExtraMode();
    // Starting from the user's colour also undoes an earlier black or white mode, because the
    // colour is set on the viewport every time.
    QColor colour = m_schemeMaskColor;
    int effect = DataView::ViewEffectDirect;
    switch (mode) {
    case DrawExtraMaskOutside:
        effect = DataView::ViewEffectMaskOutside;
        break;
    case DrawExtraMaskInside:
        effect = DataView::ViewEffectMaskInside;
        break;
    // Black and white are the outside mask effect with a fixed colour in place of the user's.
    case DrawExtraBlack:
        colour = QColor(0, 0, 0, 255);
        effect = DataView::ViewEffectMaskOutside;
        break;
    case DrawExtraWhite:
        colour = QColor(255, 255, 255, 255);
        effect = DataView::ViewEffectMaskOutside;
        break;
    case DrawExtraDirect3Map:
        effect = DataView::ViewEffectDirect3Map;
        break;
    default:
        effect = DataView::ViewEffectDirect;
        break;
    }
    // Setting the colour can come back as EffectSchemeChanged. Without the guard,
    // ImageWindowEffectSchemeChanged would store the black or white set here as the user's own
    // choice.
    ++m_schemeGuard;
    viewport->SetSchemeMaskColor(colour);
    --m_schemeGuard;
    const DataStorage::DataPyramid* extra = &m_sceneGraph->extraPyramid;
    if (viewport->IsConnected(extra))
        viewport->SetDrawEffect(extra, effect, false);
    else
        connectPlain(viewport, extra, effect);
    viewport->SetVisible(extra, true, true);
    // Remembered so that ImageWindowEffectSchemeChanged knows whether a fixed colour has to be put
    // back.
    m_lastExtraMode = mode;
}

// Brings the viewports in line with the draw mode. Both pending flags are cleared because the
// selection is refreshed here as well, its display depending on the same mode.
void WorkSpace::InitDrawModeFromWorkingChannels()
{
    m_pendingView &= ~(PendingDrawMode | PendingSelection);
    if (m_sceneGraph->drawMode != Detail::cSceneGraph::DrawColor) {
        if (m_imageWindow) {
            ConnectExtraDrawPyramid();
            ConnectSelectionPyramid();
        }
        return;
    }
    const DataStorage::DataPyramid* result = &m_sceneGraph->resultPyramid;
    // A frozen navigator is left alone, since showing the live result would replace the picture it
    // is meant to hold.
    if (m_navigator && !IsNavigatorFrozen())
        if (ViewportLink* viewport = m_navigator->Viewport())
            if (viewport->IsConnected(result)) viewport->SetVisible(result, true, true);
    if (ViewportLink* viewport = masterViewport(m_imageWindow)) {
        if (viewport->IsConnected(result)) viewport->SetVisible(result, true, true);
        viewport->SetChannelsFilter(result, m_visibleChannels, true);
        // The extra pyramid stays connected while colour is drawn, so ConnectExtraDrawPyramid
        // later only has to change its effect and show it.
        if (viewport->IsConnected(&m_sceneGraph->extraPyramid))
            viewport->SetVisible(&m_sceneGraph->extraPyramid, false, true);
        ConnectSelectionPyramid();
    }
}

void WorkSpace::SetDrawExtraMode_Alpha(eDrawExtraMode mode)
{
    // The viewport is touched only when the scene graph answers true and a window exists;
    // otherwise the mode is just stored there. The mask and selection setters work the same way.
    if (m_sceneGraph->SetDrawExtraMode_Alpha(mode) && m_imageWindow) ConnectExtraDrawPyramid();
}

void WorkSpace::SetDrawExtraMode_Mask(eDrawExtraMode mode)
{
    if (m_sceneGraph->SetDrawExtraMode_Mask(mode) && m_imageWindow) ConnectExtraDrawPyramid();
}

void WorkSpace::SetDrawExtraMode_Selection(eDrawExtraMode mode)
{
    if (m_sceneGraph->SetDrawExtraMode_Selection(mode) && m_imageWindow) ConnectExtraDrawPyramid();
}

eDrawExtraMode WorkSpace::DrawExtraMode_Alpha() const
{
    return eDrawExtraMode(m_sceneGraph->alphaExtraMode);
}

eDrawExtraMode WorkSpace::DrawExtraMode_Mask() const
{
    return eDrawExtraMode(m_sceneGraph->maskExtraMode);
}

eDrawExtraMode WorkSpace::DrawExtraMode_Selection() const
{
    return eDrawExtraMode(m_sceneGraph->selectionExtraMode);
}

const DataStorage::ChannelSet& WorkSpace::WorkingChannels() const
{
    return m_sceneGraph->workingChannels;
}

void WorkSpace::SetVisibleChannels(const DataStorage::ChannelSet& channels)
{
    m_visibleChannels = channels;
    NormalizeVisibleChannels(false);
    // The new set is already stored. While a change is deferred or a view update is pending the
    // viewport is left alone, and in colour mode InitDrawModeFromWorkingChannels applies the
    // stored set later.
    if (!m_imageWindow || (m_deferred & (WSC_WorkingChannels | WSC_SelectionDisplay)) ||
        (m_pendingView & (PendingDrawMode | PendingSelection)))
        return;
    ViewportLink* viewport = masterViewport(m_imageWindow);
    if (!viewport) return;
    viewport->SetChannelsFilter(SG_DataPyramid(), m_visibleChannels, true);
    const DataStorage::DataPyramid* extra = &m_sceneGraph->extraPyramid;
    if (m_sceneGraph->drawMode != Detail::cSceneGraph::DrawColor && viewport->IsConnected(extra))
        viewport->SetVisible(extra, m_visibleChannels.filter(DataStorage::ChannelFilterExtra).count == 1,
                             true);
}

// Rebuilds the visible set from two parts. The colour part keeps the caller's choice when it
// belongs to the right colour space and force is off; the extra part is always taken from the
// working channels, with alpha added, whatever the caller passed.
void WorkSpace::NormalizeVisibleChannels(bool force)
{
    if (!m_document || m_sceneGraph->state == 1) return;
    // An empty set holds no choice worth keeping, so the working colour channels replace it.
    if (m_visibleChannels.count == 0) force = true;
    const ChannelSet& working = m_sceneGraph->workingChannels;
    ChannelSet colour = working.filter(DataStorage::ChannelFilterColor);
    ChannelSet extra = working.filter(DataStorage::ChannelFilterExtra);
    const ChannelSet visibleColour = m_visibleChannels.filter(DataStorage::ChannelFilterColor);
    // When the working channels contain no colour, the result pyramid's first level tells which
    // colour space is on display. A choice from another space is dropped and the document's
    // channels step in below.
    if (colour.count == 0) {
        const DataStorage::DataPyramid& result = m_sceneGraph->resultPyramid;
        const DataStorage::ColorSpace space =
            result.levelCount() > 0 ? result.level(0).channelSet(DataStorage::ChannelFilterColor).colorSpace()
                                    : ChannelSet().colorSpace();
        if (space == m_visibleChannels.incompleteColorSpace()) colour = visibleColour;
    } else if (!force && colour.incompleteColorSpace() == m_visibleChannels.incompleteColorSpace()) {
        // Example: with RGB as working channels and only red visible, red alone stays visible;
        // with force the set returns to all three.
        colour = visibleColour;
    }
    if (colour.count == 0) colour = m_document->channelSet().filter(DataStorage::ChannelFilterColor);
    extra |= ChannelSet(1, DataStorage::ChannelAlpha);
    m_visibleChannels = colour;
    m_visibleChannels |= extra;
}

DataStorage::DataPyramid* WorkSpace::SG_DataPyramid() const
{
    // Validation comes first so that the caller sees an up-to-date pyramid. The address is that of
    // the scene graph's member, which is why other methods can test a connection against the
    // member directly without validating again.
    m_sceneGraph->Validate();
    return &m_sceneGraph->resultPyramid;
}

DataStorage::DataPyramid* WorkSpace::SG_ExtraPyramid() const
{
    m_sceneGraph->Validate();
    return &m_sceneGraph->extraPyramid;
}

DataStorage::DataPyramid* WorkSpace::SG_SelectionPyramid() const
{
    m_sceneGraph->Validate();
    return &m_sceneGraph->selectionPyramid;
}

DataStorage::DataPyramid* WorkSpace::SG_ActivePyramid() const
{
    m_sceneGraph->Validate();
    // Any mode other than DrawColor makes the extra pyramid the one being worked on.
    return m_sceneGraph->drawMode == Detail::cSceneGraph::DrawColor ? &m_sceneGraph->resultPyramid
                                                                    : &m_sceneGraph->extraPyramid;
}

// Takes over an overlay colour changed in the viewport. The guard filters out changes the
// workspace made itself.
void WorkSpace::ImageWindowEffectSchemeChanged(int effect)
{
    if (m_schemeGuard > 0 || effect != 3) return;
    ViewportLink* viewport = masterViewport(m_imageWindow);
    if (!viewport) return;
    m_schemeMaskColor = viewport->SchemeMaskColor();
    // Example: if red is picked in DrawExtraBlack mode, red is stored but the viewport goes back
    // to black; switching to DrawExtraMaskOutside then draws in red.
    if (m_lastExtraMode == DrawExtraBlack || m_lastExtraMode == DrawExtraWhite) {
        ++m_schemeGuard;
        viewport->SetSchemeMaskColor(m_lastExtraMode == DrawExtraBlack ? QColor(0, 0, 0, 255)
                                                                       : QColor(255, 255, 255, 255));
        --m_schemeGuard;
    }
}

// Collects the layer rectangles, leaving the excluded layers to the visitor to skip, and hands
// them to the window's assistant. Without a document the list stays empty, which clears rectangles
// left from an earlier one.
void WorkSpace::SnapLayersToImageWindow(const ActiveLayers& excluded)
{
    std::vector<RectT<double>> rects;
    if (m_document) {
        LayersBounds bounds(/*useRasterSize=*/false, /*clipToMask=*/false, excluded);
        m_document->root()->Accept(&bounds);
        rects.swap(bounds.bounds);
        const SizeT<int> size = m_document->size();
        // A single rectangle equal to the document adds nothing to snapping at the image bounds.
        // In an 800 by 600 document, a lone layer from (0, 0) to (800, 600) is therefore dropped.
        if (rects.size() == 1 && rects.front() == RectT<double>(0, 0, size.width, size.height)) rects.clear();
    }
    DataView::Assistant* assistant = m_imageWindow ? m_imageWindow->GetAssistantRW() : nullptr;
    if (!assistant) return;
    // Only the change from empty to empty is skipped; an empty list must still be passed on when
    // the assistant holds old rectangles.
    if (rects.empty() && assistant->SnapLayers().empty()) return;
    assistant->SetSnapLayers(rects);
}

void WorkSpace::SnapLayersToImageWindow()
{
    SnapLayersToImageWindow(ActiveLayers());
}

void WorkSpace::PlaceVirtualLayer(unsigned id, const RasterLayer* layer)
{
    m_sceneGraph->PlaceVirtualLayer(id, layer);
}

void WorkSpace::ClearVirtualLayer(const RasterLayer* layer)
{
    m_sceneGraph->ClearVirtualLayer(layer);
}

} // namespace Document
} // namespace Qorva
