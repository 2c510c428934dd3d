// The abstract settings store through which filters, tools and colour values
// read and write keyed values without knowing where the values live.
#pragma once

#include "pixels/base/NotCopyable.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace Qorva {

class ISettings : public NotCopyable
{
public:
    virtual ~ISettings() = default;

    virtual void clear() = 0;
    virtual void sync() = 0;
    // 0 no error, 1 access error, 2 format error.
    virtual int status() const = 0;
    virtual void beginGroup(const QString& prefix) = 0;
    virtual void endGroup() = 0;
    virtual QString group() const = 0;
    virtual int beginReadArray(const QString& prefix) = 0;
    virtual void beginWriteArray(const QString& prefix, int size = -1) = 0;
    virtual void endArray() = 0;
    virtual void setArrayIndex(int i) = 0;
    virtual QStringList allKeys() const = 0;
    virtual QStringList childKeys() const = 0;
    virtual QStringList childGroups() const = 0;
    virtual bool isWritable() const = 0;
    virtual void setValue(const QString& key, const QVariant& value) = 0;
    virtual QVariant value(const QString& key, const QVariant& defaultValue = QVariant()) const = 0;
    // An empty key inside a group removes every key of that group.
    virtual void remove(const QString& key) = 0;
    virtual bool contains(const QString& key) const = 0;
};

} // namespace Qorva
