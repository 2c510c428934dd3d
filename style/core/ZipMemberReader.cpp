// Traditional zip decryption and inflating over minizip's raw member reading.
#include "style/core/ZipMemberReader.h"

#include <minizip/unzip.h>

namespace Qorva {
namespace Style {

namespace {

// These bytes stand before the member's data and are consumed by open, so they count neither in
// m_remaining nor in m_position.
const int encryptionHeaderSize = 12;

quint32 crcByte(quint32 crc, unsigned char byte)
{
    // One bare table step, without the inversion that zlib's crc32 applies before and after its
    // input; the key schedule needs the bare form.
    return static_cast<quint32>(get_crc_table()[(crc ^ byte) & 0xff] ^ (crc >> 8));
}

void updateKeys(quint32* keys, unsigned char plain)
{
    // The order matters: the second key uses the first one's new value, and the third uses the top
    // byte of the new second. The arithmetic relies on 32-bit wrapping.
    keys[0] = crcByte(keys[0], plain);
    keys[1] = (keys[1] + (keys[0] & 0xff)) * 134775813u + 1;
    keys[2] = crcByte(keys[2], static_cast<unsigned char>(keys[1] >> 24));
}

unsigned char decryptByte(quint32* keys, unsigned char cipher)
{
    const unsigned temp = (keys[2] | 2) & 0xffff;
    const auto plain = static_cast<unsigned char>(cipher ^ ((temp * (temp ^ 1)) >> 8));
    // The keys advance with the plain byte, so each byte must be decrypted exactly once and in
    // stream order. A skipped or repeated byte garbles what follows.
    updateKeys(keys, plain);
    return plain;
}

} // namespace

ZipMemberReader::~ZipMemberReader()
{
    release();
}

void ZipMemberReader::release()
{
    // inflateEnd may run only after a successful inflateInit2, which m_inflating records. The
    // archive's current member is not closed here.
    if (m_inflating) inflateEnd(&m_stream);
    m_inflating = false;
    m_decrypting = false;
}

int ZipMemberReader::open(void* archive, const std::string& password)
{
    release();
    m_archive = archive;
    m_position = 0;
    m_streamEnd = false;
    unz_file_info info;
    int result = unzGetCurrentFileInfo(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0);
    if (result != UNZ_OK) return result;
    // Bit 0 of the flags marks encryption: 9 is encrypted, 8 is not. On this path m_decrypting
    // stays false after release, which sends read, position and atEnd to minizip.
    if (password.empty() || (info.flag & 1) == 0) return unzOpenCurrentFile(archive);

    int method = 0;
    int level = 0;
    // Raw mode delivers the stored bytes still compressed, since decryption has to come before
    // inflating.
    result = unzOpenCurrentFile2(archive, &method, &level, /*raw=*/1);
    if (result != UNZ_OK) return result;
    if (method != 0 && method != Z_DEFLATED) {
        unzCloseCurrentFile(archive);
        return UNZ_BADZIPFILE;
    }
    // Decrypting changes the keys, so every open starts again from these fixed values and then
    // mixes in the password.
    m_keys[0] = 305419896u;
    m_keys[1] = 591751049u;
    m_keys[2] = 878082192u;
    for (const char c : password)
        updateKeys(m_keys, static_cast<unsigned char>(c));
    unsigned char header[encryptionHeaderSize];
    if (unzReadCurrentFile(archive, header, encryptionHeaderSize) != encryptionHeaderSize) {
        unzCloseCurrentFile(archive);
        return UNZ_BADZIPFILE;
    }
    // Only the last byte is tested, but all twelve must pass through to bring the keys to the
    // state the data needs.
    for (unsigned char& byte : header)
        byte = decryptByte(m_keys, byte);
    // The last header byte repeats the checksum's top byte, or with a data
    // descriptor the top byte of the file time.
    const unsigned check = header[encryptionHeaderSize - 1];
    // With a checksum of 0xA1B2C3D4 the byte must be 0xA1; with a dosDate of 0x5A216B40, 0x6B is
    // accepted too.
    if (check != ((info.crc >> 24) & 0xff) && check != ((info.dosDate >> 8) & 0xff)) {
        unzCloseCurrentFile(archive);
        return BadPassword;
    }
    m_decrypting = true;
    m_expectedCrc = info.crc;
    m_crc = crc32(0, nullptr, 0);
    m_remaining = qint64(info.uncompressed_size);
    if (method == Z_DEFLATED) {
        m_stream = z_stream{};
        // Negative window bits select raw deflate, as zip members have no zlib header.
        if (inflateInit2(&m_stream, -MAX_WBITS) != Z_OK) {
            unzCloseCurrentFile(archive);
            return UNZ_INTERNALERROR;
        }
        m_inflating = true;
    }
    return UNZ_OK;
}

int ZipMemberReader::readRaw(unsigned char* data, unsigned length)
{
    const int count = unzReadCurrentFile(m_archive, data, length);
    for (int i = 0; i < count; ++i)
        data[i] = decryptByte(m_keys, data[i]);
    return count;
}

int ZipMemberReader::read(char* data, unsigned length)
{
    if (!m_decrypting) return unzReadCurrentFile(m_archive, data, length);
    // With 100 bytes left, a request for 4096 becomes 100; with none left, the next line reports
    // the end.
    length = static_cast<unsigned>(qMin<qint64>(length, m_remaining));
    if (length == 0) return 0;
    auto* out = reinterpret_cast<unsigned char*>(data);
    int produced = 0;
    if (!m_inflating) {
        produced = readRaw(out, length);
        if (produced < 0) return produced;
    } else {
        m_stream.next_out = out;
        m_stream.avail_out = length;
        while (m_stream.avail_out > 0 && !m_streamEnd) {
            // Input left over from an earlier call is used up first; refilling sooner would
            // overwrite it in m_input.
            if (m_stream.avail_in == 0) {
                const int raw = readRaw(m_input, sizeof m_input);
                if (raw < 0) return raw;
                if (raw == 0) break;
                m_stream.next_in = m_input;
                m_stream.avail_in = static_cast<uInt>(raw);
            }
            const int status = inflate(&m_stream, Z_NO_FLUSH);
            if (status == Z_STREAM_END)
                m_streamEnd = true;
            else if (status != Z_OK)
                return UNZ_BADZIPFILE;
        }
        // Asked for 4096 with 96 still free, the call produced 4000.
        produced = static_cast<int>(length - m_stream.avail_out);
    }
    // The checksum covers the decrypted, inflated bytes, the same ones m_expectedCrc describes.
    m_crc = crc32(m_crc, out, static_cast<uInt>(produced));
    m_remaining -= produced;
    m_position += produced;
    return produced;
}

int ZipMemberReader::close()
{
    // Both values are saved first because release clears m_decrypting.
    const bool decrypting = m_decrypting;
    const bool complete = m_remaining == 0;
    release();
    const int result = unzCloseCurrentFile(m_archive);
    // A partly read member has only a partial checksum, so the comparison waits until nothing
    // remains. ZipEngineHandler reads its probe member to the end for this reason.
    if (decrypting && complete && m_crc != m_expectedCrc) return UNZ_CRCERROR;
    return result;
}

qint64 ZipMemberReader::position() const
{
    return m_decrypting ? m_position : qint64(unztell(m_archive));
}

bool ZipMemberReader::atEnd() const
{
    return m_decrypting ? m_remaining == 0 : unzeof(m_archive) == 1;
}

} // namespace Style
} // namespace Qorva
