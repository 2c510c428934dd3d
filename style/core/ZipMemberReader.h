// Reads the current member of an open zip archive, decrypting the format's
// traditional encryption itself: the system's minizip is built without it.
#pragma once

#include <QtGlobal>

#include <zlib.h>

#include <string>

namespace Qorva {
namespace Style {

// Owns the decryption keys and the inflate stream of one open member; the
// archive handle (and its single current member) belongs to the caller.
// Without a password, or for a member that is not encrypted, it is minizip's
// own reading.
class ZipMemberReader
{
public:
    ZipMemberReader() = default;
    ~ZipMemberReader();
    ZipMemberReader(const ZipMemberReader&) = delete;
    ZipMemberReader& operator=(const ZipMemberReader&) = delete;

    // minizip reports no code of its own for a refused password.
    static const int BadPassword = -1000;

    // Opens the archive's current member. UNZ_OK; BadPassword when the
    // password fails the member's check byte; another minizip error code.
    int open(void* archive, const std::string& password);
    // > 0: bytes read; 0: the member's end; < 0: an error.
    int read(char* data, unsigned length);
    // UNZ_OK, or UNZ_CRCERROR when the whole member was read and its checksum
    // does not match (a wrong password that passed the check byte).
    int close();
    // Uncompressed bytes delivered since open.
    qint64 position() const;
    bool atEnd() const;

private:
    int readRaw(unsigned char* data, unsigned length);
    void release();

    void* m_archive = nullptr;
    bool m_decrypting = false;
    bool m_inflating = false;
    bool m_streamEnd = false;
    quint32 m_keys[3] = {0, 0, 0};
    z_stream m_stream{};
    unsigned char m_input[4096];
    uLong m_crc = 0;
    uLong m_expectedCrc = 0;
    qint64 m_remaining = 0;
    qint64 m_position = 0;
};

} // namespace Style
} // namespace Qorva
