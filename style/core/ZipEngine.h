// A read-only Qt file engine over one member of a zip archive.
#pragma once

#include "style/core/ZipMemberReader.h"

#include <QtCore/private/qabstractfileengine_p.h>

#include <QByteArray>
#include <QDateTime>

#include <string>

namespace Qorva {
namespace Style {

// Shares its handler's archive handle: the archive has one current member, so
// opening one member closes the one opened before it. No seeking, no writing.
class ZipEngine : public QAbstractFileEngine
{
public:
    // Members that declare more than this uncompressed are refused as
    // missing: a reader of the whole file would allocate the declared size.
    static const qint64 MaxMemberSize = qint64(64) * 1024 * 1024;

    // Throws std::runtime_error "File not found!" for a missing member.
    ZipEngine(void* archive, const QString& fileName, const QByteArray& password);
    ~ZipEngine() override;

    bool open(QIODevice::OpenMode openMode) override;
    bool close() override;
    qint64 read(char* data, qint64 maxlen) override;
    qint64 size() const override;
    qint64 pos() const override;
    bool isSequential() const override;
    bool isRelativePath() const override;
    bool caseSensitive() const override;
    FileFlags fileFlags(FileFlags type = FileInfoAll) const override;
    QString fileName(FileName file = DefaultName) const override;
    QDateTime fileTime(FileTime time) const override;
    void setFileName(const QString& file) override;
    QStringList entryList(QDir::Filters filters, const QStringList& filterNames) const override;
    QString owner(FileOwner owner) const override;
    uint ownerId(FileOwner owner) const override;
    bool remove() override;
    bool rename(const QString& newName) override;
    bool mkdir(const QString& dirName, bool createParentDirectories) const override;
    bool rmdir(const QString& dirName, bool recurseParentDirectories) const override;
    bool setSize(qint64 size) override;
    bool setPermissions(uint perms) override;
    bool supportsExtension(Extension extension) const override;
    bool extension(Extension extension, const ExtensionOption* option = nullptr,
                   ExtensionReturn* output = nullptr) override;

private:
    // Locates the member and reads its information; false when missing or
    // refused.
    bool lookUp();

    void* m_archive;
    QByteArray m_member;
    qint64 m_size = 0;
    QDateTime m_time;
    FileFlags m_exists;
    std::string m_password;
    ZipMemberReader m_reader;
    qint64 m_read = 0;
};

} // namespace Style
} // namespace Qorva
