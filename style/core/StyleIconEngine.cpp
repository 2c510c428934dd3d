// Style-following icons and the file-set rules shared with iconByPrefix.
#include "style/core/StyleIconEngine.h"

#include "style/core/StyleHelpers.h"

#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QStyle>

namespace Qorva {
namespace Style {

namespace {

// Builds icons from sets of PNG files and keeps those with relative prefixes in step with the
// application style. Each question put to the engine first compares the style's present resource
// path with the one the inner icon was built for, rebuilds on a difference, and then lets the
// inner icon answer. The file rules are shared with absolute prefixes, which use them directly and
// have no engine. A copied engine takes the inner icon along and goes on independently.
QStyle* applicationStyle()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) ? QApplication::style() : nullptr;
}

QString currentResourcePath()
{
    const QStyle* style = applicationStyle();
    return style ? style->property("ResourcePath").toString() : QString();
}

// A pixmap of the file, its format taken from the contents; null when missing.
QPixmap loadFile(const QString& path)
{
    QPixmap pm;
    // A file that cannot be decoded leaves the pixmap null as well, so callers treat it like a
    // missing one.
    if (QFileInfo::exists(path)) pm.load(path);
    return pm;
}

} // namespace

// Knows two naming schemes. A readable "open.png" selects the short one, and "open-normal.png" is
// then not looked at; with neither file the icon stays null, which build() and setQorvaIcon rely
// on.
QIcon iconFromFiles(const QString& fullPrefix)
{
    QIcon icon;
    const QPixmap plain = loadFile(fullPrefix + QLatin1String(".png"));
    if (!plain.isNull()) {
        icon.addPixmap(plain, QIcon::Normal, QIcon::Off);
        QPixmap hover = loadFile(fullPrefix + QLatin1String("-hover.png"));
        const bool hoverFound = !hover.isNull();
        if (!hoverFound) hover = plain;
        icon.addPixmap(hover, QIcon::Active, QIcon::Off);
        QPixmap clicked = loadFile(fullPrefix + QLatin1String("-clicked.png"));
        // Clicked borrows only a real hover image. When both are missing nothing is added for it,
        // and QIcon picks the nearest pixmap itself.
        if (clicked.isNull() && hoverFound) clicked = hover;
        if (!clicked.isNull()) icon.addPixmap(clicked, QIcon::Active, QIcon::On);
        const QPixmap disabled = loadFile(fullPrefix + QLatin1String("-disabled.png"));
        // Without a disabled file the entry is left out, so that QIcon derives a greyed image from
        // the normal one.
        if (!disabled.isNull()) icon.addPixmap(disabled, QIcon::Disabled, QIcon::Off);
        return icon;
    }
    const QPixmap normal = loadFile(fullPrefix + QLatin1String("-normal.png"));
    if (normal.isNull()) return icon;
    icon.addPixmap(normal, QIcon::Normal, QIcon::Off);
    QPixmap hovered = loadFile(fullPrefix + QLatin1String("-normal-hovered.png"));
    if (hovered.isNull()) hovered = normal;
    icon.addPixmap(hovered, QIcon::Active, QIcon::Off);
    QPixmap clicked = loadFile(fullPrefix + QLatin1String("-normal-clicked.png"));
    if (clicked.isNull()) clicked = hovered;
    // Missing images fall back along clicked, hovered, normal: with only "-normal.png" and
    // "-normal-hovered.png" present, the hovered image serves here too. The pressed look of this
    // scheme sits under Selected.
    icon.addPixmap(clicked, QIcon::Selected, QIcon::Off);
    const QPixmap disabled = loadFile(fullPrefix + QLatin1String("-normal-disabled.png"));
    if (!disabled.isNull()) icon.addPixmap(disabled, QIcon::Disabled, QIcon::Off);
    const QPixmap checked = loadFile(fullPrefix + QLatin1String("-checked.png"));
    if (checked.isNull()) {
        // A set without a checked image shows the pressed one for a hovered button that is on.
        icon.addPixmap(clicked, QIcon::Active, QIcon::On);
        return icon;
    }
    icon.addPixmap(checked, QIcon::Normal, QIcon::On);
    QPixmap checkedHovered = loadFile(fullPrefix + QLatin1String("-checked-hovered.png"));
    // The checked side has the same chain: "-checked.png" alone also serves as hovered and
    // pressed.
    if (checkedHovered.isNull()) checkedHovered = checked;
    icon.addPixmap(checkedHovered, QIcon::Active, QIcon::On);
    QPixmap checkedClicked = loadFile(fullPrefix + QLatin1String("-checked-clicked.png"));
    if (checkedClicked.isNull()) checkedClicked = checkedHovered;
    icon.addPixmap(checkedClicked, QIcon::Selected, QIcon::On);
    const QPixmap checkedDisabled = loadFile(fullPrefix + QLatin1String("-checked-disabled.png"));
    if (!checkedDisabled.isNull()) icon.addPixmap(checkedDisabled, QIcon::Disabled, QIcon::On);
    return icon;
}

// The files are read at the first question, not here: many buttons and
// actions get their icons while the main window is built, and those not yet
// shown (hidden tools, menus never opened) should not cost the start-up.
StyleIconEngine::StyleIconEngine(const QString& prefix) : m_prefix(prefix) {}

// A copy of a built engine reads no files until the path changes. The build counter is not copied,
// so it starts at 0.
StyleIconEngine::StyleIconEngine(const StyleIconEngine& other)
    : QIconEngine(other), m_prefix(other.m_prefix), m_resourcePath(other.m_resourcePath),
      m_icon(other.m_icon), m_built(other.m_built)
{
}

StyleIconEngine::~StyleIconEngine() = default;

void StyleIconEngine::build()
{
    ++m_builds;
    // Set even if no file turns up, so that a missing image set is not searched for again at every
    // repaint.
    m_built = true;
    m_resourcePath = currentResourcePath();
    // Path and prefix are joined without a separator: ":/style/" and "open" give ":/style/open".
    // The path recorded above stays the style's own when the default images step in below, so
    // refresh() does not rebuild them each time.
    m_icon = iconFromFiles(m_resourcePath + m_prefix);
    const QStyle* style = applicationStyle();
    // A style without this image set shows the default style's images.
    if (m_icon.isNull() && style && style->objectName() != QLatin1String("QorvaStyle"))
        m_icon = iconFromFiles(QLatin1String(":/style/") + m_prefix);
}

void StyleIconEngine::refresh()
{
    // Only the path is compared, so switching between styles with equal paths keeps the icon.
    if (!m_built || currentResourcePath() != m_resourcePath) build();
}

void StyleIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state)
{
    refresh();
    m_icon.paint(painter, rect, Qt::AlignCenter, mode, state);
}

QSize StyleIconEngine::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    refresh();
    return m_icon.actualSize(size, mode, state);
}

QPixmap StyleIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    refresh();
    return m_icon.pixmap(size, mode, state);
}

void StyleIconEngine::virtual_hook(int id, void* data)
{
    switch (id) {
    case QIconEngine::IsNullHook:
        // This makes QIcon::isNull read the files of an engine not yet built.
        refresh();
        *static_cast<bool*>(data) = m_icon.isNull();
        break;
    case QIconEngine::AvailableSizesHook: {
        refresh();
        auto* arg = static_cast<QIconEngine::AvailableSizesArgument*>(data);
        // The argument belongs to the caller: mode and state are read from it and the sizes
        // written back.
        arg->sizes = m_icon.availableSizes(arg->mode, arg->state);
        break;
    }
    default:
        QIconEngine::virtual_hook(id, data);
    }
}

QIconEngine* StyleIconEngine::clone() const
{
    return new StyleIconEngine(*this);
}

} // namespace Style
} // namespace Qorva
