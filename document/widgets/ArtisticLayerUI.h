// The property panel of an artistic layer: switches its colour background on
// and off and edits the background's opacity, two colours and transition,
// rendering every change into the layer at once inside one workspace
// transaction that OK commits only when something really changed.
#pragma once

#include "color/bridge/ColorExchange.h"
#include "color/planes/PixelPlane.h"
#include "document/model/ArtisticLayer.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

class Ui_ArtisticLayerUIClass;

namespace Qorva {
namespace Document {

class WorkSpace;

// GUI thread only. Owns its form; the holder belongs to the document version
// of the open transaction and the workspace to the host. Between start and
// accept a transaction of the workspace is open; deleting the panel in that
// time rolls it back, so that the workspace is never left inside it.
class ArtisticLayerUI : public QWidget
{
    Q_OBJECT

public:
    // The layer must have a holder.
    ArtisticLayerUI(const ArtisticLayer* layer, QWidget* parent);
    ~ArtisticLayerUI() override;

protected slots:
    // Declared first: the meta-object lists it before start and accept.
    void parameterChanged();

public slots:
    void start(Qorva::Document::WorkSpace* workSpace);
    void accept(bool ok);

private:
    // Whether the holder differs from the values the panel started with.
    bool differsFromInitial() const;

    Ui_ArtisticLayerUIClass* ui;
    unsigned layerId;
    ArtisticLayer::sDataHolder* holder = nullptr;
    QPointer<WorkSpace> workSpace;
    // Between start and accept.
    bool open = false;
    DataStorage::PixelPlane plane;
    bool changed = false;
    QImage textureImage;

    ArtisticLayer::sDataHolder::eBackType backType;
    float textureScale;
    float textureRough;
    QImage initialTextureImage;
    float colorOpacity;
    DataStorage::ColorExchange backColor1;
    DataStorage::ColorExchange backColor2;
    float colorTrans;
};

} // namespace Document
} // namespace Qorva
