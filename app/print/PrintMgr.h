// Prints the merged image of the open document on one page: keeps the
// application's printer across jobs, makes the small preview that the print
// dialog shows, takes the placement the dialog returns and paints the
// full-resolution base level onto the printer in 3072 x 3072 tiles, so that
// at most one tile plane and one tile image exist at a time.
#pragma once

#include "pixels/base/RefCounted.h"
#include "pixels/base/SmartPtr.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

class QPrinter;
class QWidget;

namespace Qorva {
namespace DataStorage {
class DataPyramid;
}

namespace GUI {

class PrintMgr : public RefCounted<MultiThreadedLocks>
{
public:
    static constexpr int kTileSize = 3072;
    static constexpr int kPreviewMaxSide = 1024;

    PrintMgr();
    explicit PrintMgr(const DataStorage::DataPyramid& source);
    ~PrintMgr() override;
    PrintMgr(const PrintMgr&) = delete;
    PrintMgr& operator=(const PrintMgr&) = delete;

    // The manager keeps its own share of the pyramid (its tiles are shared,
    // not copied), so nothing the caller does while the dialog runs can leave
    // it dangling. False without a printer or for a pyramid without levels.
    bool SetSource(const DataStorage::DataPyramid& source);
    bool GetPrintOptions(QWidget* parent);
    static SmartPtr<PrintMgr> GetPrintOptions(QWidget* parent, const DataStorage::DataPyramid& source);
    // False without printer, source or preview, and when the painter cannot
    // begin on the printer (nothing is drawn then). The job carries the
    // document's name.
    bool Print() const;

    // The name the print queue lists the job under (a PDF queue names its
    // file after it): the document's file name. The program's name stands in
    // for an empty one, so that no job goes out untitled.
    void setDocumentName(const QString& name) { m_documentName = name; }
    QString jobName() const;

    // The document at most 1024 pixels on its larger side, over white; the
    // caller sets its resolution before asking for print options.
    QImage previewImage;

    QPrinter* printer() const { return m_printer; }
    int previewLevel() const { return m_previewLevel; }
    double widthFraction() const { return m_widthFraction; }
    double topFraction() const { return m_topFraction; }
    double leftFraction() const { return m_leftFraction; }
    void setFractions(double width, double top, double left);

    // The tiles of a W x H image in printing order: rows top to bottom, each left to right.
    static std::vector<QRect> tileRects(int width, int height);
    // Where the image lands in device pixels for the viewport and the fractions.
    static QRect targetRect(const QRect& viewport, int imageWidth, int imageHeight, double widthFraction,
                            double topFraction, double leftFraction);
    // One tile of the base level as the printer gets it: 8-bit indexed for
    // gray and indexed documents, 32-bit otherwise, alpha kept.
    static QImage tileImage(const DataStorage::DataPyramid& source, const QRect& tile);
    // The preview level: the base halved until its larger side is at most 1024.
    static int previewLevelFor(int width, int height);
    // Composites non-opaque pixels over white in place.
    static void compositeOverWhite(QImage& image);

private:
    QPrinter* m_printer = nullptr;
    std::shared_ptr<const DataStorage::DataPyramid> m_source;
    int m_previewLevel = 0;
    double m_widthFraction = 0;
    double m_topFraction = 0;
    double m_leftFraction = 0;
    QString m_documentName;
};

} // namespace GUI
} // namespace Qorva
