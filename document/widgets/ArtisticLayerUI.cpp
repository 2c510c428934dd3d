/*
 * Edits the background settings of one artistic layer live, inside a single workspace transaction.
 * The constructor copies the layer's settings as the starting point and fills the controls from
 * them; start() then opens the transaction and fetches the writable data holder. From there each
 * control change writes one field to the holder, redraws the panel's plane and invalidates the
 * layer. accept() commits if the settings really differ from the start and rolls back otherwise,
 * and the destructor rolls back an edit that is still open. Until start() has supplied a holder,
 * moving the controls has no effect on the layer.
 */
#include "document/widgets/ArtisticLayerUI.h"

#include "document/workspace/WorkSpace.h"
#include "gui/values/QorvaParam.h"
#include "gui/values/colorButton.h"
#include "pixels/core/ChannelSet.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QSpacerItem>
#include <QVBoxLayout>

// The panel's form, built in code in the shape a designer form would have.
class Ui_ArtisticLayerUIClass
{
public:
    // The Qt parent or layout owns each of these objects, so deleting this struct frees just the
    // pointers.
    QVBoxLayout* verticalLayout_2 = nullptr;
    QGroupBox* grpBackground = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    QorvaParam* colorOpacity = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    colorButton* btnColor1 = nullptr;
    QorvaParam* colorTrans = nullptr;
    colorButton* btnColor2 = nullptr;
    QSpacerItem* verticalSpacer = nullptr;

    void setupUi(QWidget* panel)
    {
        if (panel->objectName().isEmpty()) panel->setObjectName(QStringLiteral("ArtisticLayerUIClass"));
        panel->resize(230, 100);
        panel->setMinimumSize(QSize(230, 100));
        verticalLayout_2 = new QVBoxLayout(panel);
        verticalLayout_2->setSpacing(0);
        verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
        verticalLayout_2->setContentsMargins(4, 4, 4, 4);
        grpBackground = new QGroupBox(panel);
        grpBackground->setObjectName(QStringLiteral("grpBackground"));
        // The check box in the title is itself a setting, the background switch; while it is off,
        // Qt disables the controls inside the group.
        grpBackground->setCheckable(true);
        grpBackground->setChecked(false);
        verticalLayout_3 = new QVBoxLayout(grpBackground);
        verticalLayout_3->setSpacing(6);
        verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
        verticalLayout_3->setContentsMargins(4, 0, 4, 4);
        colorOpacity = new QorvaParam(grpBackground);
        colorOpacity->setObjectName(QStringLiteral("colorOpacity"));
        verticalLayout_3->addWidget(colorOpacity);
        // Created without a parent; addLayout below gives it one, and with that an owner.
        horizontalLayout_2 = new QHBoxLayout();
        horizontalLayout_2->setSpacing(6);
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        btnColor1 = new colorButton(grpBackground);
        btnColor1->setObjectName(QStringLiteral("btnColor1"));
        btnColor1->setMinimumSize(QSize(0, 32));
        horizontalLayout_2->addWidget(btnColor1);
        colorTrans = new QorvaParam(grpBackground);
        colorTrans->setObjectName(QStringLiteral("colorTrans"));
        horizontalLayout_2->addWidget(colorTrans);
        btnColor2 = new colorButton(grpBackground);
        btnColor2->setObjectName(QStringLiteral("btnColor2"));
        btnColor2->setMinimumSize(QSize(0, 32));
        horizontalLayout_2->addWidget(btnColor2);
        verticalLayout_3->addLayout(horizontalLayout_2);
        verticalLayout_2->addWidget(grpBackground);
        // Takes up the spare height, so the group stays at the top when the panel is taller than
        // its content.
        verticalSpacer = new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
        verticalLayout_2->addItem(verticalSpacer);

        // Must follow the creation of the controls, as it dereferences them.
        retranslateUi(panel);
        // Qt matches slots to children by object name here, so the names have to be set before
        // this call.
        QMetaObject::connectSlotsByName(panel);
    }

    void retranslateUi(QWidget*)
    {
        grpBackground->setTitle(QCoreApplication::translate("ArtisticLayerUIClass", "Background"));
        colorOpacity->setText(QCoreApplication::translate("ArtisticLayerUIClass", "Opacity"));
        colorTrans->setText(QCoreApplication::translate("ArtisticLayerUIClass", "Transition"));
    }
};

namespace Qorva {
namespace Document {

using DataStorage::ChannelSet;
using DataStorage::ColorExchange;
using DataStorage::PixelPlane;
using Holder = ArtisticLayer::sDataHolder;

// Keeps the layer's id instead of the pointer, so later calls address the layer through the
// workspace. The layer must not be null, and its data holder is dereferenced as well.
ArtisticLayerUI::ArtisticLayerUI(const ArtisticLayer* layer, QWidget* parent)
    : QWidget(parent), ui(new Ui_ArtisticLayerUIClass), layerId(layer->id())
{
    ui->setupUi(this);
    ui->colorOpacity->setRange(1, 100, 0.01, 1.0);
    ui->colorTrans->setRange(0, 100, -1.0, 1.0);

    const Holder& initial = *layer->dataHolder();
    // The plane takes the size of the layer's visual plane, and later redraws cover exactly this
    // size.
    plane = PixelPlane(ChannelSet::standardChannels(DataStorage::ColorSpaceRGB, /*withAlpha=*/true), -1,
                       initial.visualPlane.size());
    // These copies are the starting values that differsFromInitial() compares with;
    // parameterChanged() must leave them alone.
    backType = initial.backType;
    textureScale = initial.textureScale;
    textureRough = initial.textureRough;
    colorOpacity = initial.colorOpacity;
    backColor1 = initial.backColor1;
    backColor2 = initial.backColor2;
    colorTrans = initial.colorTrans;

    ui->grpBackground->setChecked(backType.testFlag(Holder::eBackColor));
    ui->colorOpacity->setDoubleValue(colorOpacity);
    ui->btnColor1->SetButtonColor(backColor1.GetQColor(nullptr));
    ui->btnColor2->SetButtonColor(backColor2.GetQColor(nullptr));
    ui->colorTrans->setDoubleValue(colorTrans);

    // Connected only now, so that filling the controls changes nothing.
    connect(ui->grpBackground, &QGroupBox::toggled, this, &ArtisticLayerUI::parameterChanged);
    // valueChanged is overloaded, so the int version is picked explicitly. Its argument is
    // dropped, and the slot reads the value from the control.
    connect(ui->colorOpacity, qOverload<int>(&QorvaParam::valueChanged), this,
            &ArtisticLayerUI::parameterChanged);
    connect(ui->btnColor1, &colorButton::valueChanged, this, &ArtisticLayerUI::parameterChanged);
    connect(ui->btnColor2, &colorButton::valueChanged, this, &ArtisticLayerUI::parameterChanged);
    connect(ui->colorTrans, qOverload<int>(&QorvaParam::valueChanged), this,
            &ArtisticLayerUI::parameterChanged);
}

ArtisticLayerUI::~ArtisticLayerUI()
{
    // A host that drops the panel without an answer cancels the edit.
    if (open && workSpace) workSpace->Rollback();
    delete ui;
}

// A null workspace or a second call during an open edit does nothing, so one panel holds at most
// one transaction.
void ArtisticLayerUI::start(WorkSpace* ws)
{
    if (open || !ws) return;
    workSpace = ws;
    ws->BeginTransaction(QStringLiteral("Artistic Layer Property"), QString(), BusyLayerStyle);
    open = true;
    // Requested after BeginTransaction, so that the writable access falls inside the transaction
    // that accept() later ends.
    holder = ws->rwArtisticLayerDataHolder(layerId, 0);
}

void ArtisticLayerUI::parameterChanged()
{
    // One slot serves all five controls and tells them apart by the sender. A direct call has no
    // sender and returns here.
    QWidget* source = qobject_cast<QWidget*>(sender());
    if (!source || !holder || !workSpace) return;

    // Only the field of the control that moved is written: rewriting all of
    // them would round a stored colour through QColor as soon as another
    // control moves, and the edit could then never return to its start.
    if (source == ui->grpBackground) {
        // Changes the one flag and leaves the other bits of backType as they are.
        SetEnumFlag(holder->backType, Holder::eBackColor, ui->grpBackground->isChecked());
    } else if (source == ui->colorOpacity) {
        holder->colorOpacity = float(ui->colorOpacity->doubleValue());
    } else if (source == ui->btnColor1) {
        holder->backColor1 = ColorExchange(ui->btnColor1->GetButtonColor());
    } else if (source == ui->btnColor2) {
        holder->backColor2 = ColorExchange(ui->btnColor2->GetButtonColor());
    } else if (source == ui->colorTrans) {
        holder->colorTrans = float(ui->colorTrans->doubleValue());
    } else {
        return;
    }
    // Marks a possible change only; accept() checks later whether anything really differs.
    changed = true;
    // The plane is redrawn from the new settings before the layer is invalidated, so a refresh
    // that follows finds it up to date.
    holder->UpdateRasterPlane(RectT<int>(0, 0, plane.width(), plane.height()), &plane);
    workSpace->InvalidateLayer(layerId, true);
}

// Compares the live holder with the values copied in the constructor, so a setting that was
// changed and put back counts as unchanged. Without a holder nothing can have been edited, and the
// answer is false.
bool ArtisticLayerUI::differsFromInitial() const
{
    if (!holder) return false;
    return holder->backType != backType || holder->textureScale != textureScale ||
           holder->textureRough != textureRough || holder->colorOpacity != colorOpacity ||
           holder->colorTrans != colorTrans || !holder->backColor1.IsEqual(backColor1, true) ||
           !holder->backColor2.IsEqual(backColor2, true) ||
           textureImage.cacheKey() != initialTextureImage.cacheKey();
}

void ArtisticLayerUI::accept(bool ok)
{
    if (!open) return;
    // Cleared first, so a repeated call returns at once and the destructor has nothing left to
    // roll back.
    open = false;
    if (changed) changed = differsFromInitial();
    if (!workSpace) return;
    // OK without a real change also rolls back: switching the background on and off again leaves
    // backType equal to its start, so changed becomes false and nothing is committed.
    if (ok && changed)
        workSpace->Commit();
    else
        workSpace->Rollback();
}

} // namespace Document
} // namespace Qorva
