#include "document/model/ThumbnailList.h"

#include "raster/qt/QImageHelpers.h"

#include <algorithm>

namespace Qorva {
namespace Document {

namespace {

constexpr int ThumbnailSide = 256;
const char* const ThumbnailKey = "Thumbnail";

int largerSide(const QImage& image)
{
    return std::max(image.width(), image.height());
}

} // namespace

void ThumbnailList::Store(std::mutex& lock, const QImage& image, const QString& tag)
{
    QImage stored =
        largerSide(image) > ThumbnailSide ? DataStorage::CheatScaled_FitToSize(image, ThumbnailSide) : image;
    // Setting the text copies an image shared with others (the many layers
    // of one file that show one mask): an image already tagged so is kept.
    if (!stored.textKeys().contains(QLatin1String(ThumbnailKey)) || stored.text(ThumbnailKey) != tag)
        stored.setText(ThumbnailKey, tag);
    std::lock_guard<std::mutex> guard(lock);
    m_images.clear();
    m_images.append(stored);
}

bool ThumbnailList::Get(std::mutex& lock, QImage& image, int size)
{
    QImage first;
    {
        std::lock_guard<std::mutex> guard(lock);
        if (m_images.isEmpty()) {
            image = QImage();
            return false;
        }
        if (size < 0) {
            image = m_images.first();
            return true;
        }
        for (const QImage& stored : m_images)
            if (largerSide(stored) == size) {
                image = stored;
                return true;
            }
        first = m_images.first();
    }
    // Scaled without the lock; another thread may store the same size meanwhile.
    QImage scaled = DataStorage::CheatScaled_FitToSize(first, size);
    scaled.setText(ThumbnailKey, first.text(ThumbnailKey));
    std::lock_guard<std::mutex> guard(lock);
    // Everything could have happened before we took the lock again, so look again.
    for (const QImage& stored : m_images)
        if (largerSide(stored) == size) {
            image = stored;
            return true;
        }
    // Keep the scaled copy only while the thumbnail it came from is still the stored one.
    if (!m_images.isEmpty() && m_images.first().text(ThumbnailKey) == first.text(ThumbnailKey) &&
        m_images.first().cacheKey() == first.cacheKey())
        m_images.append(scaled);
    image = scaled;
    return true;
}

QString ThumbnailList::Tag(std::mutex& lock) const
{
    std::lock_guard<std::mutex> guard(lock);
    return m_images.isEmpty() ? QString() : m_images.first().text(ThumbnailKey);
}

void ThumbnailList::Clear(std::mutex& lock)
{
    std::lock_guard<std::mutex> guard(lock);
    m_images.clear();
}

} // namespace Document
} // namespace Qorva
