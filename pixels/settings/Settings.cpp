/*
 * Each method hands its arguments to the QSettings method of the same name, so open groups and
 * arrays live in that object and not here. Stores over one QSettings therefore share its current
 * group: a beginGroup left without its endGroup would shift the keys of them all.
 */
#include "pixels/settings/Settings.h"

#include <QSettings>

namespace Qorva {

Settings::Settings(QSettings* settings) : m_settings(settings) {}

void Settings::clear()
{
    m_settings->clear();
}
void Settings::sync()
{
    m_settings->sync();
}
int Settings::status() const
{
    // QSettings numbers NoError 0, AccessError 1 and FormatError 2, the codes ISettings promises,
    // so the cast needs no mapping.
    return static_cast<int>(m_settings->status());
}
void Settings::beginGroup(const QString& prefix)
{
    m_settings->beginGroup(prefix);
}
void Settings::endGroup()
{
    m_settings->endGroup();
}
QString Settings::group() const
{
    return m_settings->group();
}
int Settings::beginReadArray(const QString& prefix)
{
    return m_settings->beginReadArray(prefix);
}
void Settings::beginWriteArray(const QString& prefix, int size)
{
    // A size of -1 lets QSettings derive the array's size from the indices set before endArray.
    m_settings->beginWriteArray(prefix, size);
}
void Settings::endArray()
{
    m_settings->endArray();
}
void Settings::setArrayIndex(int i)
{
    m_settings->setArrayIndex(i);
}
QStringList Settings::allKeys() const
{
    return m_settings->allKeys();
}
QStringList Settings::childKeys() const
{
    return m_settings->childKeys();
}
QStringList Settings::childGroups() const
{
    return m_settings->childGroups();
}
bool Settings::isWritable() const
{
    return m_settings->isWritable();
}
void Settings::setValue(const QString& key, const QVariant& value)
{
    m_settings->setValue(key, value);
}
QVariant Settings::value(const QString& key, const QVariant& defaultValue) const
{
    return m_settings->value(key, defaultValue);
}
void Settings::remove(const QString& key)
{
    m_settings->remove(key);
}
bool Settings::contains(const QString& key) const
{
    return m_settings->contains(key);
}

} // namespace Qorva
