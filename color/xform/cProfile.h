// An ICC profile in memory: the header fields, the tags each held as an
// object of its kind, and the media white and black points derived from them.
// Profiles are shared between threads through their reference count and are
// then only read.
#pragma once

#include "color/cmm/CIE.h"
#include "color/cmm/IccTypes.h"
#include "color/cmm/Matrix33.h"
#include "color/xform/IccIO.h"
#include "pixels/base/RefCounted.h"
#include "pixels/base/SmartPtr.h"

#include <QByteArray>
#include <QDateTime>
#include <QMetaType>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <map>
#include <tuple>
#include <type_traits>

class QBuffer;
class QDataStream;

namespace Qorva {
namespace CMM {

class cGammaTable;
class cLUT;
class cXForm;

// The C++ type each tag kind holds, in the order of eTagKind: keep the two in
// step.
using TagKindTypes =
    std::tuple<QString, sCIEXYZ, mat33real_t, cGammaTable, cLUT, sCIExyYTriple, QDateTime, sUnknownTag>;

// The tag kind that holds objects of the C++ type T; any other type is refused
// at compile time.
template <class T, std::size_t I = 0> constexpr eTagKind tagKindOf()
{
    static_assert(I < std::tuple_size_v<TagKindTypes>, "no tag kind holds this type");
    if constexpr (std::is_same_v<T, std::tuple_element_t<I, TagKindTypes>>)
        return eTagKind(I);
    else
        return tagKindOf<T, I + 1>();
}

static_assert(tagKindOf<sUnknownTag>() == TagKindUnknown && tagKindOf<QString>() == TagKindText,
              "TagKindTypes is out of step with eTagKind");

// The object has no lock of its own: once shared it is only read.
class cProfile : public RefCounted<MultiThreadedLocks>
{
public:
    using ptr_t = SmartPtr<cProfile>;
    using TagMap = std::map<icTagSignature, void*>;

    cProfile();
    cProfile(const cProfile& other);
    cProfile& operator=(const cProfile&) = delete;
    ~cProfile() override;
    void swap(cProfile& other);

    icProfileClassSignature DeviceClass() const { return m_deviceClass; }
    icColorSpaceSignature ColorSpace() const { return m_colorSpace; }
    icColorSpaceSignature PCS() const { return m_pcs; }
    icRenderingIntent RenderingIntent() const { return m_renderingIntent; }
    const sCIEXYZ& Illuminant() const { return m_illuminant; }
    const sCIEXYZ& MediaWhitePoint() const { return m_mediaWhite; }
    const sCIEXYZ& MediaBlackPoint() const { return m_mediaBlack; }
    unsigned int FormatVersion() const { return m_version; }
    unsigned int HeaderFlags() const { return m_flags; }
    unsigned int DeviceAttributes() const { return m_attributes; }
    int CMM() const { return int(m_cmm); }
    icPlatformSignature Platform() const { return m_platform; }
    int Manufacturer() const { return int(m_manufacturer); }
    unsigned int Model() const { return m_model; }
    int Creator() const { return int(m_creator); }
    const QDateTime& Created() const { return m_created; }
    const unsigned char* ProfileID() const { return m_profileID; }

    void SetDeviceClass(icProfileClassSignature v) { SetField(m_deviceClass, v); }
    void SetColorSpace(icColorSpaceSignature v) { SetField(m_colorSpace, v); }
    void SetPCS(icColorSpaceSignature v) { SetField(m_pcs, v); }
    void SetRenderingIntent(icRenderingIntent v) { SetField(m_renderingIntent, v); }
    void SetIlluminant(const sCIEXYZ& v) { SetField(m_illuminant, v); }
    void SetFormatVersion(unsigned int v) { SetField(m_version, v); }
    void SetHeaderFlags(unsigned int v) { SetField(m_flags, v); }
    void SetDeviceAttributes(unsigned int v) { SetField(m_attributes, v); }
    void SetCMM(int v) { SetField(m_cmm, v); }
    void SetPlatform(icPlatformSignature v) { SetField(m_platform, v); }
    void SetManufacturer(int v) { SetField(m_manufacturer, v); }
    void SetModel(unsigned int v) { SetField(m_model, v); }
    void SetCreator(int v) { SetField(m_creator, v); }
    void SetProfileID(const unsigned char* id);
    void SetCreated(const QDateTime& v) { SetField(m_created, v); }

    const TagMap& Tags() const { return m_tags; }
    bool HasTag(icTagSignature sig) const { return m_tags.count(sig) != 0; }
    // The stored object of a tag, or null when absent.
    const void* GetTag(icTagSignature sig) const;
    // The tag as its kind's type; null when absent or of another kind.
    template <class T> const T* Tag(icTagSignature sig) const
    {
        if (KindOfTag(sig) != tagKindOf<T>()) return nullptr;
        return static_cast<const T*>(GetTag(sig));
    }

    // Takes ownership of `object`, which must be of the signature's kind.
    void SetTag(icTagSignature sig, void* object, bool skipRefresh);
    // Stores a copy of the value.
    template <class T> void SetTag(icTagSignature sig, const T& value)
    {
        if (KindOfTag(sig) != tagKindOf<T>())
            qFatal("SetTag: value of the wrong type for tag %08x\n", unsigned(sig));
        Changed();
        auto it = m_tags.find(sig);
        if (it == m_tags.end())
            m_tags.emplace(sig, new T(value));
        else if (HeldElsewhere(sig, it->second))
            it->second = new T(value);
        else
            *static_cast<T*>(it->second) = value;
        RefreshAfterSet(sig);
    }
    void InitMemberTags(icTagSignature sig);

    QString TakeCopyright() const;
    QString TakeProductName() const;

    // Whether a transform can use the profile for the intent in a direction
    // (0 as input, 1 as output, 2 as proof); defined with the transforms.
    bool IsIntentSupported(icRenderingIntent intent, int direction) const;

    // Built-in profiles, made in memory; each returns a new profile or null.
    static ptr_t CreateNULL();
    static ptr_t CreateRGB(const sCIExyY* white, const sCIExyYTriple* primaries, const cGammaTable* curves);
    static ptr_t CreateGray(const sCIExyY* white, const cGammaTable* curve);
    static ptr_t Create_sRGB();
    static ptr_t Create_CMYK();
    static ptr_t CreateLab(const sCIExyY* white);
    static ptr_t CreateLab_V4(const sCIExyY* white);
    static ptr_t CreateXYZ();
    static ptr_t CreateAbstractBCHSW(float bright, float contrast, float hue, float saturation,
                                     int sourceTemp, int destinationTemp);
    static ptr_t CreateDeviceLink(const cXForm& xform, int flags);
    static ptr_t CreateInkLimitingDeviceLink(icColorSpaceSignature space, float limit);
    static ptr_t CreateLinearizationDeviceLink(icColorSpaceSignature space, const cGammaTable* curves);

    // Whether the profile maps device colours as `other` does: a
    // matrix-shaper of the same colour space with the same colorants, tone
    // curves and media white, within what the file encodings round. A profile
    // with lookup tables is never taken for another.
    bool HasColorimetryOf(const cProfile& other) const;
    // Whether the profile holds anything a colour can be converted by.
    bool HasColorimetry() const;

    // What an image file embeds: the bytes the profile was read from in
    // memory (as the image readers read theirs) while nothing has changed it
    // since, so that a save neither rebuilds it nor repeats data that several
    // tags share; else what Save writes; empty when that fails.
    QByteArray EmbeddedBytes() const;

    bool Load(QDataStream& stream, QString name);
    bool Load(const unsigned char* data, unsigned long size);
    bool Load(const QString& path);
    bool Save(QDataStream& stream) const;
    bool Save(QBuffer& buffer) const;
    bool Save(const QString& path) const;

private:
    void Changed() { m_readBytes.clear(); }
    // A header field set: the bytes read no longer stand for the profile.
    template <class Field, class Value> void SetField(Field& field, Value v)
    {
        Changed();
        field = Field(v);
    }
    void RefreshAfterSet(icTagSignature sig);
    // Destroys every tag object once, however many entries hold it.
    void DestroyTags();
    // Whether an entry other than sig's holds the object: tags read from
    // one element share it.
    bool HeldElsewhere(icTagSignature sig, const void* object) const;

    icProfileClassSignature m_deviceClass;
    icColorSpaceSignature m_colorSpace;
    icColorSpaceSignature m_pcs;
    icRenderingIntent m_renderingIntent;
    sCIEXYZ m_illuminant;
    sCIEXYZ m_mediaWhite;
    sCIEXYZ m_mediaBlack;
    std::uint32_t m_version;
    std::uint32_t m_flags;
    std::uint32_t m_attributes;
    icSignature m_cmm;
    icPlatformSignature m_platform;
    icSignature m_manufacturer;
    std::uint32_t m_model;
    icSignature m_creator;
    QDateTime m_created;
    unsigned char m_profileID[16];
    // Entries read from one element of the file share its object.
    TagMap m_tags;
    // The whole profile as read, while no setter has run since.
    QByteArray m_readBytes;
};

// The tag signatures the engine knows by name.
namespace Tags {
constexpr icTagSignature wtpt = Sig('w', 't', 'p', 't');
constexpr icTagSignature bkpt = Sig('b', 'k', 'p', 't');
constexpr icTagSignature chad = Sig('c', 'h', 'a', 'd');
constexpr icTagSignature desc = Sig('d', 'e', 's', 'c');
constexpr icTagSignature cprt = Sig('c', 'p', 'r', 't');
constexpr icTagSignature dmnd = Sig('d', 'm', 'n', 'd');
constexpr icTagSignature dmdd = Sig('d', 'm', 'd', 'd');
} // namespace Tags

} // namespace CMM
} // namespace Qorva

Q_DECLARE_METATYPE(Qorva::CMM::cProfile::ptr_t)
