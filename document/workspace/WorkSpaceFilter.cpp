// The filter base, its proxy and the names read from class information.
#include "document/workspace/WorkSpaceFilter.h"

#include "document/history/UndoRedo.h"
#include "document/viewapi/ImageWindow.h"
#include "document/workspace/WorkSpace.h"

#include <QCoreApplication>
#include <QMetaClassInfo>

namespace Qorva {
namespace Document {

namespace Detail {

QString classInfoValue(const QObject* object, const char* key)
{
    const QMetaObject* meta = object->metaObject();
    // indexOfClassInfo also looks through the base classes, so a filter without an entry of its
    // own reports the one it inherits; -1 means that no class in the chain has the key.
    const int index = meta->indexOfClassInfo(key);
    return index < 0 ? QString() : QString::fromUtf8(meta->classInfo(index).value());
}

QString translatedClassInfo(const QObject* object, const char* key, const char* context)
{
    const QByteArray value = classInfoValue(object, key).toUtf8();
    if (value.isEmpty()) return QString();
    return QCoreApplication::translate(context, value.constData());
}

QString translatedClassName(const QString& value)
{
    if (value.isEmpty()) return QString();
    QString context;
    QString source;
    UndoRedo::ParseTranslate(value, context, source);
    // translate takes bare char pointers, so both byte arrays are named locals that keep their
    // buffers alive for the call.
    const QByteArray c = context.toUtf8();
    const QByteArray s = source.toUtf8();
    return QCoreApplication::translate(c.constData(), s.constData());
}

void ProxyWorkSpaceFilter::OnConnectNavigator(DataView::Navigator* nav)
{
    // The base runs first, so the owner is told only once the proxy has done its own connecting;
    // the navigator itself is not passed on.
    AbstractFilter::OnConnectNavigator(nav);
    if (owner) owner->OnConnectNavigator();
}

void ProxyWorkSpaceFilter::OnViewportDefferedUpdate()
{
    if (owner) owner->OnViewportDefferedUpdate();
}

} // namespace Detail

WorkSpaceFilter::WorkSpaceFilter() : WorkSpaceClient(new Detail::ProxyWorkSpaceFilter(this)) {}

WorkSpaceFilter::~WorkSpaceFilter()
{
    // WorkSpace::SetFilter hands this raw pointer to the image window, which is why the filter has
    // to be detached before it is destroyed.
    delete proxy();
}

QString WorkSpaceFilter::IncompatibilityText(const Document::WorkSpace* workspace) const
{
    // The null test has to come first, because the next check calls into the workspace.
    if (!workspace) return QCoreApplication::translate("DocumentFilters", "Work Space not defined");
    if (workspace->InTransaction())
        return QCoreApplication::translate("DocumentFilters", "Work Space in transaction");
    return QString();
}

DataView::ViewportLink* WorkSpaceFilter::ImageWindowViewport() const
{
    return proxy()->ImageWindowViewport();
}

QString WorkSpaceFilter::Name() const
{
    const QString value = Detail::classInfoValue(this, "FilterName");
    // This one value is a marker and not a name: the text then comes untranslated from a property
    // of the object, and is empty while that property is unset.
    if (value == QLatin1String("PhotoshopFilter")) return property("PhotoshopFilterName").toString();
    return Detail::translatedClassName(value);
}

QString WorkSpaceFilter::IconName() const
{
    return Detail::classInfoValue(this, "FilterIcon");
}

QString WorkSpaceFilter::Description() const
{
    return Detail::translatedClassInfo(this, "FilterDescription", "DocumentFilters");
}

} // namespace Document
} // namespace Qorva
