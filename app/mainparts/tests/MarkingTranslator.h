// A translator for a language switch in tests: turns every text of the given
// contexts into "[context:source]", so a test sees at once whether a text
// follows the switch and in which context it was looked up.
#pragma once

#include <QStringList>
#include <QTranslator>

namespace MainPartsTest {

class MarkingTranslator : public QTranslator
{
public:
    explicit MarkingTranslator(QStringList contexts) : m_contexts(std::move(contexts)) {}

    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* = nullptr, int = -1) const override
    {
        if (!m_contexts.contains(QLatin1String(context))) return QString();
        return QLatin1Char('[') + QLatin1String(context) + QLatin1Char(':') + QString::fromUtf8(source) +
               QLatin1Char(']');
    }

private:
    QStringList m_contexts;
};

} // namespace MainPartsTest
