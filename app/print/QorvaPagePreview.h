// The page on the left of the print dialog: the printable area drawn white in
// its aspect ratio, the preview image placed on it, and the mouse moving the
// image or resizing it by one of eight handles with its aspect ratio kept.
// Everything it takes and reports is a fraction of the printable area.
#pragma once

#include <QFrame>
#include <QRect>

class QImage;

namespace Qorva {
namespace GUI {

class QorvaPagePreview : public QFrame
{
    Q_OBJECT

public:
    explicit QorvaPagePreview(QWidget* parent = nullptr);

    // A positive aspect (width / height) lays the page out in the widget's
    // current size; anything else hides the page and ignores the mouse.
    void setAspect(double aspect);
    void setImage(const QImage& image, double aspect);
    // Image width as a fraction of the page width; the top-left corner stays.
    void setImageScale(double scale);
    // Top and left of the image as fractions of the page height and width.
    void setImageShift(double top, double left);
    // False locks the image in place and hides its frame and handles.
    void showBound(bool show);
    // Top and left fractions that put the image at a preset position (2 to 10).
    void getModeValues(int mode, double& top, double& left) const;
    // Zone under a point: 0 none, 2 to 10 the corners, edges and inside.
    int calcEnter(const QPoint& point) const;

    QRect pageRect() const { return m_pageRect; }
    QRect imageRect() const { return m_imageRect; }
    int zone() const { return m_zone; }
    bool isDragging() const { return m_dragging; }
    double imageScale() const { return m_imageScale; }
    double topFraction() const { return m_top; }
    double leftFraction() const { return m_left; }

signals:
    void valueChanged();
    void scaleChanged(double p_imageScale);
    void shiftChanged(double p_top, double p_left);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void calcAspect();
    void drag(const QPoint& pos);

    bool m_hasAspect = false;
    bool m_dragging = false;
    int m_zone = 0;
    int m_hoverZone = 0;
    double m_pageAspect = 0;
    double m_imageAspect = 0;
    QRect m_pageRect;
    QRect m_imageRect;
    QRect m_startRect;
    int m_startX = 0;
    int m_startY = 0;
    const QImage* m_image = nullptr;
    double m_imageScale = 0;
    double m_top = 0;
    double m_left = 0;
};

} // namespace GUI
} // namespace Qorva
