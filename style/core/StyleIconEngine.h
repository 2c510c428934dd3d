// An icon engine that keeps a button's icon in step with the application
// style: the image set of its prefix is looked up again under the style's
// resource path whenever that path has changed.
#pragma once

#include <QIcon>
#include <QIconEngine>

namespace Qorva {
namespace Style {

// Owns the prefix, the resource path the inner icon was built for and the
// inner icon, built at the first question asked of the engine. Used on the
// GUI thread only.
class StyleIconEngine : public QIconEngine
{
public:
    explicit StyleIconEngine(const QString& prefix);
    ~StyleIconEngine() override;

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    // Answers isNull and availableSizes for the inner icon, so that a prefix
    // without files makes a null QIcon.
    void virtual_hook(int id, void* data) override;

    // How often the inner icon was built: one rebuild per style switch is the
    // promise, and the tests hold the engine to it.
    int buildCount() const { return m_builds; }

private:
    StyleIconEngine(const StyleIconEngine& other);
    void build();
    void refresh();

    QString m_prefix;
    QString m_resourcePath;
    QIcon m_icon;
    int m_builds = 0;
    bool m_built = false;
};

} // namespace Style
} // namespace Qorva
