// The corner piece where the image window's two scroll bars meet, drawn
// from the skin.
#pragma once

#include <QWidget>

namespace Qorva {
namespace DataView {

class ScrollBarsJoint : public QWidget
{
    Q_OBJECT

public:
    explicit ScrollBarsJoint(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* e) override;
};

} // namespace DataView
} // namespace Qorva
