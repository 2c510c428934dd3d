// The scroll bar of a line dock whose contents are longer than the line.
#pragma once

#include <QScrollBar>

namespace Qorva {
namespace GUI {

// Starts hidden; tells the line when it appears so that the line makes room
// for it.
class LineDockScrollBar : public QScrollBar
{
    Q_OBJECT

public:
    LineDockScrollBar(Qt::Orientation orientation, QWidget* parent);

signals:
    void showing();

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace GUI
} // namespace Qorva
