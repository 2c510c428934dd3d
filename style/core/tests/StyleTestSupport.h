// Shared pieces of the style tests: the application object with its settings
// in a private home, a style base folder made per test, solid test images and
// a scoped application style.
#pragma once

#include <QImage>
#include <QString>
#include <QTemporaryDir>

class QStyle;

namespace StyleTest {

// A temporary style base: sets the setting "ResourcePath" to it for the
// object's life and makes its "Styles" folder.
class StyleBase
{
public:
    StyleBase();
    ~StyleBase();
    QString path() const { return m_dir.path(); }
    QString styles() const { return m_dir.path() + QStringLiteral("/Styles"); }
    // Writes `bytes` to the file at `relative` under the base, making folders.
    void write(const QString& relative, const QByteArray& bytes) const;

private:
    QTemporaryDir m_dir;
};

// A solid image of one colour.
QImage solid(int width, int height, QRgb color);
// PNG bytes of a solid image.
QByteArray solidPng(int width, int height, QRgb color);
// Writes a solid PNG; makes the folder.
void writePng(const QString& path, int width, int height, QRgb color);

// Copies every file under the resource folder `from` (":/style/skin") to the
// same relative paths under the folder `to`, each writable by its owner: a
// copy keeps the read-only mode of the resources, which only root could
// write over.
void copyResources(const QString& from, const QString& to);

// Runs `tool` with `arguments` in `folder`; true when it exits with 0.
bool run(const QString& folder, const QString& tool, const QStringList& arguments);

// Sets the application style through the style manager and restores the
// default style when it goes out of scope.
class AppliedStyle
{
public:
    explicit AppliedStyle(const QString& name);
    ~AppliedStyle();
    QStyle* style() const { return m_style; }

private:
    QStyle* m_style;
};

// The palette file texts of a small style.
QByteArray standardPaletteXml(const QString& windowColor);
QByteArray extendedPaletteXml(const QString& name, const QString& value);

} // namespace StyleTest
