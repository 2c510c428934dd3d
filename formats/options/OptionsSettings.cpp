#include "formats/options/OptionsSettings.h"

#include "pixels/identity/AppVars.h"

#include <QCoreApplication>
#include <QSettings>
#include <QThread>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

// The application object is above this library, so it is recognised by its
// class name; its settings are those of the company and application names
// below, in the user's scope, exactly as it opens them.
bool applicationPresent()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && app->inherits("QorvaApplication");
}

} // namespace

OptionsSettings::OptionsSettings()
{
    m_canRead = applicationPresent();
    m_canWrite = m_canRead && QThread::currentThread() == QCoreApplication::instance()->thread();
}

OptionsSettings::Pass OptionsSettings::Read() const
{
    if (!m_canRead || !applicationPresent()) return Pass(nullptr);
    return Pass(std::make_unique<QSettings>(QSettings::UserScope, AppVars::companyName(),
                                            AppVars::applicationName()));
}

OptionsSettings::Pass OptionsSettings::Write() const
{
    // The application may be gone by the time the last options go.
    if (!m_canWrite || !applicationPresent()) return Pass(nullptr);
    return Pass(std::make_unique<QSettings>(QSettings::UserScope, AppVars::companyName(),
                                            AppVars::applicationName()));
}

OptionsSettings::Pass::Pass(std::unique_ptr<QSettings> settings) : m_settings(std::move(settings)) {}

OptionsSettings::Pass::Pass(Pass&&) noexcept = default;

// Destroying the object flushes its writes to the file.
OptionsSettings::Pass::~Pass() = default;

bool OptionsSettings::Pass::Bool(const char* key, bool defaultValue) const
{
    if (!m_settings) return defaultValue;
    return m_settings->value(QLatin1String(key), defaultValue).toBool();
}

int64_t OptionsSettings::Pass::Integer(const char* key, int64_t defaultValue) const
{
    if (!m_settings) return defaultValue;
    // Text that is no number converts to 0, as the toolkit converts it.
    return m_settings->value(QLatin1String(key), qlonglong(defaultValue)).toLongLong();
}

uint32_t OptionsSettings::Pass::Unsigned(const char* key, uint32_t defaultValue) const
{
    return static_cast<uint32_t>(Integer(key, defaultValue));
}

void OptionsSettings::Pass::Set(const char* key, const QVariant& value)
{
    if (m_settings) m_settings->setValue(QLatin1String(key), value);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
