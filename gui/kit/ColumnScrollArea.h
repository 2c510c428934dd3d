// A scroll area for a column of controls whose rows wrap: it shows its
// vertical bar only where the content, laid out at the area's whole width,
// is taller than the area.
#pragma once

#include <QScrollArea>

namespace Qorva {
namespace GUI {

// A resizable scroll area that scrolls vertically only. Qt's own area asks
// its content for the height it needs at the viewport's present width,
// which is narrower by the bar while the bar shows: a row that stacks at
// the narrower width then keeps the bar that made it stack, and the same
// content at the same size stands with or without a bar depending on what
// came before. This area decides from the width it has without a bar, so
// that the bar shows only where the content cannot fit at any width.
class ColumnScrollArea : public QScrollArea
{
public:
    explicit ColumnScrollArea(QWidget* parent = nullptr);

    // The width the content has when no bar shows.
    int barlessWidth() const;
    // The height the content needs at the width, as the area lays it out.
    int heightNeeded(int width) const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void decideBar();
};

} // namespace GUI
} // namespace Qorva
