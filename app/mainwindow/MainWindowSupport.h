// Small rules of the main window kept apart from the widgets so that they
// read (and test) on their own: the application settings it works on, the
// hint panel's colour, the window title, the brush-size step and the height
// of the parameter area.
#pragma once

#include <QString>

class QColor;
class QSettings;
class QTextDocument;
class QWidget;

namespace Qorva {
namespace Document {
class MetaData;
class WorkSpace;
} // namespace Document
} // namespace Qorva

namespace MainWindowSupport {

// The application object's settings; a program without one (a test of a
// part) gets settings of the same organisation and application.
QSettings& settings();
// The dark hint colour of the translations shown in white on the grey panel.
QString whiteHint(const QString& html);
// The contrast ratio of two colours, from their relative luminance:
// 1 for equal colours, 21 for black and white.
double contrastRatio(const QColor& a, const QColor& b);
// Gives every text of the document whose own colour reads at less than
// 4.5:1 on `ground` the colour `text`: hints are written for a light ground,
// and their titles' spellings vary.
void keepReadable(QTextDocument* document, const QColor& ground, const QColor& text);
// "QORVA Larkfen v.<version>": the title of the program's own message boxes.
QString productTitle();
// The product title, and with a document its title, colour model,
// depth and size.
QString windowTitle(const Qorva::Document::WorkSpace& workspace);
// The value after a step of delta: on the multiple of delta towards which
// the step went; 0 when the sum is not positive.
int steppedBrushSize(int value, int delta);
// The most the parameter area may grow to show the panel: its size hint's
// height, or where its rows stack at the area's width (when given), the
// height it takes there.
int parameterAreaHeight(const QWidget* panel, int width = -1);
// The print resolution in dots per metre: from the "/STD" section of the
// metadata when it gives a positive resolution in inches (unit 2) or
// centimetres (unit 3), else from the screen's dots per inch.
void printResolution(const Qorva::Document::MetaData* metadata, int screenDpiX, int screenDpiY, int& x,
                     int& y);

} // namespace MainWindowSupport
