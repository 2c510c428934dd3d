// What the file dialog knows of one file: its file information, icon, kind,
// translated permissions, display name and, once read, its image properties.
#pragma once

#include "formats/core/FileFormatTypes.h"

#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QString>

#include <atomic>
#include <memory>

namespace Qorva {
namespace Document {
namespace FileFormat {

// Shared by a model node and the gatherer's pending image job. Everything but
// the image information is written on the GUI thread before the job is queued;
// the image information is published by the work thread with an atomic store,
// and readers on the GUI thread take their own reference with an atomic load.
class FileExtInfo
{
public:
    // A placeholder: empty kind and icon, no permissions.
    explicit FileExtInfo(const QFileInfo& info);

    QFileInfo fileInfo;
    // A deep copy of the absolute path, the only field the work thread reads.
    QString absolutePath;
    QIcon icon;
    QString kind;
    QFile::Permissions permissions;
    QString displayName;

    std::shared_ptr<const ImageInfoStruct> imageInfo() const { return std::atomic_load(&m_imageInfo); }
    void setImageInfo(std::shared_ptr<const ImageInfoStruct> info)
    {
        std::atomic_store(&m_imageInfo, std::move(info));
    }

private:
    std::shared_ptr<const ImageInfoStruct> m_imageInfo;
};

using PFileExtInfo = std::shared_ptr<FileExtInfo>;

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
