// The settings store over a borrowed QSettings object (in the application,
// always the application's own settings). Every call is forwarded unchanged.
#pragma once

#include "pixels/settings/ISettings.h"

class QSettings;

namespace Qorva {

class Settings final : public ISettings
{
public:
    // The settings object is borrowed: it must outlive this store and is never deleted by it.
    explicit Settings(QSettings* settings);

    void clear() override;
    void sync() override;
    int status() const override;
    void beginGroup(const QString& prefix) override;
    void endGroup() override;
    QString group() const override;
    int beginReadArray(const QString& prefix) override;
    void beginWriteArray(const QString& prefix, int size = -1) override;
    void endArray() override;
    void setArrayIndex(int i) override;
    QStringList allKeys() const override;
    QStringList childKeys() const override;
    QStringList childGroups() const override;
    bool isWritable() const override;
    void setValue(const QString& key, const QVariant& value) override;
    QVariant value(const QString& key, const QVariant& defaultValue = QVariant()) const override;
    void remove(const QString& key) override;
    bool contains(const QString& key) const override;

private:
    QSettings* const m_settings;
};

} // namespace Qorva
