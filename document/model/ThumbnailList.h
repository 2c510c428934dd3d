// The cached thumbnails of one picture (a layer's content or mask, a
// selection): the stored thumbnail first, reduced to at most 256 pixels and
// tagged under "Thumbnail", then the copies scaled from it on request. Filled
// by const calls while the owner may be shared between threads, so every call
// takes the owner's cache lock.
#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <mutex>

namespace Qorva {
namespace Document {

class ThumbnailList
{
public:
    // Replaces the list by the image, reduced to the thumbnail size, under the tag.
    void Store(std::mutex& lock, const QImage& image, const QString& tag);
    // The thumbnail whose larger side is size (the stored one for a negative
    // size), scaled once and kept while the stored one is still current;
    // false with a null image when nothing is stored.
    bool Get(std::mutex& lock, QImage& image, int size);
    QString Tag(std::mutex& lock) const;
    void Clear(std::mutex& lock);

    // For owners that copy or swap their caches under their own locks.
    QList<QImage>& images() { return m_images; }

private:
    QList<QImage> m_images;
};

} // namespace Document
} // namespace Qorva
