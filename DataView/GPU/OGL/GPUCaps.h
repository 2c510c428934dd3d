// What the graphics card of a screen can do: the driver's strings, limits,
// the requested extensions found (with their entry points loaded) and the
// texture formats the driver accepts. Probed once per process; the record
// also carries the error text that a GL widget without a context shows.
#pragma once

#include "DataView/GPU/OGL/DisplayMode.h"
#include "pixels/base/RefCounted.h"
#include "pixels/base/SmartPtr.h"

#include <QFlags>
#include <QString>

namespace Qorva {
namespace GPU {
namespace OGL {

// One bit per extension the view can use; bits above the last loader pass
// the probe unchanged.
enum eExtensions : unsigned
{
    Ext_NV_blend_square = 0x1,
    Ext_EXT_blend_color = 0x2,
    Ext_EXT_blend_minmax = 0x4,
    Ext_EXT_blend_subtract = 0x8,
    Ext_EXT_secondary_color = 0x10,
    Ext_EXT_bgra = 0x20,
    Ext_EXT_abgr = 0x40,
    Ext_ARB_multitexture = 0x80,
    Ext_ARB_texture_compression = 0x100,
    Ext_ARB_texture_border_clamp = 0x200,
    Ext_SGIS_generate_mipmap = 0x400,
    Ext_EXT_texture_filter_anisotropic = 0x800,
    Ext_EXT_texture_env_add = 0x1000,
    Ext_EXT_texture_env_dot3 = 0x2000,
    Ext_ARB_texture_env_dot3 = 0x4000,
    Ext_ARB_texture_env_combine = 0x8000,
    Ext_EXT_texture_env_combine = 0x10000,
    Ext_ATI_texture_env_combine3 = 0x20000,
    Ext_NV_texture_env_combine4 = 0x40000,
    Ext_NV_register_combiners = 0x80000,
    // Requested by the viewport as the cached texture-storage hint; no
    // loader, and nothing on this platform acts on it.
    Ext_TextureStorageHint = 0x2000000,
};
Q_DECLARE_FLAGS(Extensions, eExtensions)

// What the probe reads from the driver. The default reads the bound GL
// context; tests hand in their own strings, limits and entry points.
class cProbeSource
{
public:
    virtual ~cProbeSource();
    // Null when the driver gives none.
    virtual const char* String(unsigned name);
    virtual int Integer(unsigned name);
    virtual void Floats(unsigned name, float* out);
    // Whether a 16 x 16 proxy texture of the format is accepted.
    virtual bool ProxyTexture(unsigned internalFormat, unsigned pixelFormat, unsigned dataType);
    virtual void* ProcAddress(const char* name);
};

} // namespace OGL

template <class ExtensionFlags, class Int> class tGPUCaps;

// The map of records and the probe run on the GUI thread only; the reference
// count is atomic, nothing else is locked.
template <> class tGPUCaps<QFlags<OGL::eExtensions>, int> : public RefCounted<MultiThreadedLocks>
{
public:
    using ptr_t = SmartPtr<tGPUCaps>;
    using Extensions = QFlags<OGL::eExtensions>;
    static constexpr int FormatCount = 8;

    // -1: the primary screen. Every screen shares the primary screen's record.
    static ptr_t Get(int screen);
    // Width, height, colour and channel bits of the (primary) screen.
    static sDisplayMode VideoMode(int screen);
    static void CheckDepthStencil(sDisplayMode& mode);

    // The probe through a temporary context of the record's screen.
    bool Init(Extensions requested);
    // The probe's steps against a source, with whatever context is bound.
    bool Probe(Extensions requested, OGL::cProbeSource& source);

    QString InitsErrorText() const { return initsErrorText; }
    void SetInitsErrorText(const QString& text, int newState);

    // 0 never probed; -1 probing, failed or rejected; 1 probed and accepted.
    int state = 0;
    int screen = 0;
    QString version;
    QString vendor;
    QString renderer;
    int maxTextureSize = -1;
    int textureUnits = -1;
    int maxAnisotropy = -1;
    bool formatSupported[FormatCount] = {};
    float lineWidthRange[2] = {0, 0};
    float lineWidthGranularity = 0;
    float pixelOffset[2] = {0, 0};
    Extensions extensions;
    QString initsErrorText;
};

using GPUCaps = tGPUCaps<QFlags<OGL::eExtensions>, int>;

namespace OGL {

// Whole, case-sensitive tokens; a token longer than 511 characters never
// matches. Reports a miss unless quiet.
bool HasExtention(const char* name, const char* extensionString, bool quiet);
// Entry point of the current GL implementation; null when unknown.
void* oglGetProcAddress(const char* name);
// Logs "ERROR: ..." (with the GL error unless skipped) as a critical message
// and, once the record is probed, keeps the text as its error text.
void SetAndPrintError(GPUCaps& caps, const QString& message, bool skipPlatformError);

// The extension loaders: whether the extension is listed and all its entry
// points resolve (through the given lookup, the driver's by default).
using ProcLookup = void* (*)(const char*, void*);
bool LoadExtension(eExtensions bit, const char* extensionString, bool quiet, ProcLookup lookup = nullptr,
                   void* lookupData = nullptr);
bool init_GL_NV_blend_square(const char* extensionString);
bool init_GL_EXT_blend_color(const char* extensionString);
bool init_GL_EXT_blend_minmax(const char* extensionString);
bool init_GL_EXT_blend_subtract(const char* extensionString);
bool init_GL_EXT_secondary_color(const char* extensionString);
bool init_GL_EXT_bgra(const char* extensionString);
bool init_GL_EXT_abgr(const char* extensionString);
bool init_GL_ARB_multitexture(const char* extensionString);
bool init_GL_ARB_texture_compression(const char* extensionString);
bool init_GL_ARB_texture_border_clamp(const char* extensionString);
bool init_GL_SGIS_generate_mipmap(const char* extensionString);
bool init_GL_EXT_texture_filter_anisotropic(const char* extensionString);
bool init_GL_EXT_texture_env_add(const char* extensionString);
bool init_GL_EXT_texture_env_dot3(const char* extensionString);
bool init_GL_ARB_texture_env_dot3(const char* extensionString);
bool init_GL_ARB_texture_env_combine(const char* extensionString);
bool init_GL_EXT_texture_env_combine(const char* extensionString);
bool init_GL_ATI_texture_env_combine3(const char* extensionString);
bool init_GL_NV_texture_env_combine4(const char* extensionString);
bool init_GL_NV_register_combiners(const char* extensionString);

} // namespace OGL
} // namespace GPU
} // namespace Qorva

Q_DECLARE_OPERATORS_FOR_FLAGS(Qorva::GPU::OGL::Extensions)
