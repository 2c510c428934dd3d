// The capability probe, the extension loaders and the error report of the
// GL layer.
#include "DataView/GPU/OGL/GPUCaps.h"

#include "DataView/GPU/OGL/GLContext.h"
#include "DataView/GPU/OGL/OGLEntryPoints.h"
#include "DataView/GPU/OGL/TexFormat.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QScreen>

#include <cstring>
#include <map>

namespace Qorva {
namespace GPU {

namespace OGL {

// These pointers are null until LoadExtension stores an address, and the whole process shares
// them: a probe against another source overwrites them too. A caller must check that the
// extension's bit survived the probe before calling through one.
PFNGLBLENDCOLOREXTPROC glBlendColorEXT = nullptr;
PFNGLBLENDEQUATIONEXTPROC glBlendEquationEXT = nullptr;
PFNGLSECONDARYCOLORPOINTEREXTPROC glSecondaryColorPointerEXT = nullptr;
PFNGLSECONDARYCOLOR3FEXTPROC glSecondaryColor3fEXT = nullptr;
PFNGLSECONDARYCOLOR3FVEXTPROC glSecondaryColor3fvEXT = nullptr;
PFNGLACTIVETEXTUREARBPROC glActiveTextureARB = nullptr;
PFNGLCLIENTACTIVETEXTUREARBPROC glClientActiveTextureARB = nullptr;
PFNGLMULTITEXCOORD1FARBPROC glMultiTexCoord1fARB = nullptr;
PFNGLMULTITEXCOORD1FVARBPROC glMultiTexCoord1fvARB = nullptr;
PFNGLMULTITEXCOORD2FARBPROC glMultiTexCoord2fARB = nullptr;
PFNGLMULTITEXCOORD2FVARBPROC glMultiTexCoord2fvARB = nullptr;
PFNGLMULTITEXCOORD3FARBPROC glMultiTexCoord3fARB = nullptr;
PFNGLMULTITEXCOORD3FVARBPROC glMultiTexCoord3fvARB = nullptr;
PFNGLMULTITEXCOORD4FARBPROC glMultiTexCoord4fARB = nullptr;
PFNGLMULTITEXCOORD4FVARBPROC glMultiTexCoord4fvARB = nullptr;
PFNGLCOMPRESSEDTEXIMAGE3DARBPROC glCompressedTexImage3DARB = nullptr;
PFNGLCOMPRESSEDTEXIMAGE2DARBPROC glCompressedTexImage2DARB = nullptr;
PFNGLCOMPRESSEDTEXIMAGE1DARBPROC glCompressedTexImage1DARB = nullptr;
PFNGLCOMPRESSEDTEXSUBIMAGE3DARBPROC glCompressedTexSubImage3DARB = nullptr;
PFNGLCOMPRESSEDTEXSUBIMAGE2DARBPROC glCompressedTexSubImage2DARB = nullptr;
PFNGLCOMPRESSEDTEXSUBIMAGE1DARBPROC glCompressedTexSubImage1DARB = nullptr;
PFNGLGETCOMPRESSEDTEXIMAGEARBPROC glGetCompressedTexImageARB = nullptr;
PFNGLCOMBINERPARAMETERFVNVPROC glCombinerParameterfvNV = nullptr;
PFNGLCOMBINERPARAMETERIVNVPROC glCombinerParameterivNV = nullptr;
PFNGLCOMBINERPARAMETERFNVPROC glCombinerParameterfNV = nullptr;
PFNGLCOMBINERPARAMETERINVPROC glCombinerParameteriNV = nullptr;
PFNGLCOMBINERINPUTNVPROC glCombinerInputNV = nullptr;
PFNGLCOMBINEROUTPUTNVPROC glCombinerOutputNV = nullptr;
PFNGLFINALCOMBINERINPUTNVPROC glFinalCombinerInputNV = nullptr;
PFNGLGETCOMBINERINPUTPARAMETERFVNVPROC glGetCombinerInputParameterfvNV = nullptr;
PFNGLGETCOMBINERINPUTPARAMETERIVNVPROC glGetCombinerInputParameterivNV = nullptr;
PFNGLGETCOMBINEROUTPUTPARAMETERFVNVPROC glGetCombinerOutputParameterfvNV = nullptr;
PFNGLGETCOMBINEROUTPUTPARAMETERIVNVPROC glGetCombinerOutputParameterivNV = nullptr;
PFNGLGETFINALCOMBINERINPUTPARAMETERFVNVPROC glGetFinalCombinerInputParameterfvNV = nullptr;
PFNGLGETFINALCOMBINERINPUTPARAMETERIVNVPROC glGetFinalCombinerInputParameterivNV = nullptr;

namespace {

struct sEntryPoint
{
    const char* name;
    void** slot;
};

// Erases the function type so that a single table and loop serve every signature. This relies on
// function pointers and void* having the same size and representation.
template <class F> sEntryPoint Entry(const char* name, F& pointer)
{
    return {name, reinterpret_cast<void**>(&pointer)};
}

// An empty entry list means there is no function to resolve; LoadExtension then succeeds as soon
// as the driver lists the name. GL_EXT_blend_subtract is such a case: its blend equations are set
// through the glBlendEquationEXT loaded for GL_EXT_blend_minmax.
struct sExtensionDef
{
    eExtensions bit;
    const char* name;
    std::vector<sEntryPoint> entries;
};

// Built on first use and kept for the process, so the pointers Definition hands out stay valid. A
// new extension needs its bit, its row here and a load call in Probe; without that call a
// requested bit passes the probe unexamined.
const std::vector<sExtensionDef>& Definitions()
{
    static const std::vector<sExtensionDef> defs = {
        {Ext_NV_blend_square, "GL_NV_blend_square", {}},
        {Ext_EXT_blend_color, "GL_EXT_blend_color", {Entry("glBlendColorEXT", glBlendColorEXT)}},
        {Ext_EXT_blend_minmax, "GL_EXT_blend_minmax", {Entry("glBlendEquationEXT", glBlendEquationEXT)}},
        {Ext_EXT_blend_subtract, "GL_EXT_blend_subtract", {}},
        {Ext_EXT_secondary_color,
         "GL_EXT_secondary_color",
         {Entry("glSecondaryColorPointerEXT", glSecondaryColorPointerEXT),
          Entry("glSecondaryColor3fEXT", glSecondaryColor3fEXT),
          Entry("glSecondaryColor3fvEXT", glSecondaryColor3fvEXT)}},
        {Ext_EXT_bgra, "GL_EXT_bgra", {}},
        {Ext_EXT_abgr, "GL_EXT_abgr", {}},
        {Ext_ARB_multitexture,
         "GL_ARB_multitexture",
         {Entry("glActiveTextureARB", glActiveTextureARB),
          Entry("glClientActiveTextureARB", glClientActiveTextureARB),
          Entry("glMultiTexCoord1fARB", glMultiTexCoord1fARB),
          Entry("glMultiTexCoord1fvARB", glMultiTexCoord1fvARB),
          Entry("glMultiTexCoord2fARB", glMultiTexCoord2fARB),
          Entry("glMultiTexCoord2fvARB", glMultiTexCoord2fvARB),
          Entry("glMultiTexCoord3fARB", glMultiTexCoord3fARB),
          Entry("glMultiTexCoord3fvARB", glMultiTexCoord3fvARB),
          Entry("glMultiTexCoord4fARB", glMultiTexCoord4fARB),
          Entry("glMultiTexCoord4fvARB", glMultiTexCoord4fvARB)}},
        {Ext_ARB_texture_compression,
         "GL_ARB_texture_compression",
         {Entry("glCompressedTexImage3DARB", glCompressedTexImage3DARB),
          Entry("glCompressedTexImage2DARB", glCompressedTexImage2DARB),
          Entry("glCompressedTexImage1DARB", glCompressedTexImage1DARB),
          Entry("glCompressedTexSubImage3DARB", glCompressedTexSubImage3DARB),
          Entry("glCompressedTexSubImage2DARB", glCompressedTexSubImage2DARB),
          Entry("glCompressedTexSubImage1DARB", glCompressedTexSubImage1DARB),
          Entry("glGetCompressedTexImageARB", glGetCompressedTexImageARB)}},
        {Ext_ARB_texture_border_clamp, "GL_ARB_texture_border_clamp", {}},
        {Ext_SGIS_generate_mipmap, "GL_SGIS_generate_mipmap", {}},
        {Ext_EXT_texture_filter_anisotropic, "GL_EXT_texture_filter_anisotropic", {}},
        {Ext_EXT_texture_env_add, "GL_EXT_texture_env_add", {}},
        {Ext_EXT_texture_env_dot3, "GL_EXT_texture_env_dot3", {}},
        {Ext_ARB_texture_env_dot3, "GL_ARB_texture_env_dot3", {}},
        {Ext_ARB_texture_env_combine, "GL_ARB_texture_env_combine", {}},
        {Ext_EXT_texture_env_combine, "GL_EXT_texture_env_combine", {}},
        {Ext_ATI_texture_env_combine3, "GL_ATI_texture_env_combine3", {}},
        {Ext_NV_texture_env_combine4, "GL_NV_texture_env_combine4", {}},
        {Ext_NV_register_combiners,
         "GL_NV_register_combiners",
         {Entry("glCombinerParameterfvNV", glCombinerParameterfvNV),
          Entry("glCombinerParameterivNV", glCombinerParameterivNV),
          Entry("glCombinerParameterfNV", glCombinerParameterfNV),
          Entry("glCombinerParameteriNV", glCombinerParameteriNV),
          Entry("glCombinerInputNV", glCombinerInputNV), Entry("glCombinerOutputNV", glCombinerOutputNV),
          Entry("glFinalCombinerInputNV", glFinalCombinerInputNV),
          Entry("glGetCombinerInputParameterfvNV", glGetCombinerInputParameterfvNV),
          Entry("glGetCombinerInputParameterivNV", glGetCombinerInputParameterivNV),
          Entry("glGetCombinerOutputParameterfvNV", glGetCombinerOutputParameterfvNV),
          Entry("glGetCombinerOutputParameterivNV", glGetCombinerOutputParameterivNV),
          Entry("glGetFinalCombinerInputParameterfvNV", glGetFinalCombinerInputParameterfvNV),
          Entry("glGetFinalCombinerInputParameterivNV", glGetFinalCombinerInputParameterivNV)}},
    };
    return defs;
}

const sExtensionDef* Definition(eExtensions bit)
{
    for (const sExtensionDef& def : Definitions())
        if (def.bit == bit) return &def;
    return nullptr;
}

void* DefaultLookup(const char* name, void*)
{
    return oglGetProcAddress(name);
}

void Critical(const QString& text)
{
    qCritical("%s", text.toLocal8Bit().constData());
}

QString GLErrorName(GLenum code)
{
    switch (code) {
    case GL_INVALID_ENUM:
        return QStringLiteral("GL_INVALID_ENUM");
    case GL_INVALID_VALUE:
        return QStringLiteral("GL_INVALID_VALUE");
    case GL_INVALID_OPERATION:
        return QStringLiteral("GL_INVALID_OPERATION");
    case GL_STACK_OVERFLOW:
        return QStringLiteral("GL_STACK_OVERFLOW");
    case GL_STACK_UNDERFLOW:
        return QStringLiteral("GL_STACK_UNDERFLOW");
    case GL_OUT_OF_MEMORY:
        return QStringLiteral("GL_OUT_OF_MEMORY");
    default:
        return QStringLiteral("unknown GL error");
    }
}

// The probe reads through the source, whose lookup the loaders use.
void* SourceLookup(const char* name, void* data)
{
    return static_cast<cProbeSource*>(data)->ProcAddress(name);
}

} // namespace

cProbeSource::~cProbeSource() = default;

// A core profile rejects GL_EXTENSIONS here and gives null; Probe takes that as a failed probe.
const char* cProbeSource::String(unsigned name)
{
    return reinterpret_cast<const char*>(glGetString(name));
}

int cProbeSource::Integer(unsigned name)
{
    // GL leaves the variable alone when it rejects the name, so a failed query yields 0.
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

void cProbeSource::Floats(unsigned name, float* out)
{
    glGetFloatv(name, out);
}

bool cProbeSource::ProxyTexture(unsigned internalFormat, unsigned pixelFormat, unsigned dataType)
{
    // A proxy target allocates no texture; GL only checks the combination and sets the proxy's
    // width to 0 when it refuses it.
    glTexImage2D(GL_PROXY_TEXTURE_2D, 0, GLint(internalFormat), 16, 16, 0, pixelFormat, dataType, nullptr);
    GLint width = 0;
    glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    return width != 0;
}

void* cProbeSource::ProcAddress(const char* name)
{
    return oglGetProcAddress(name);
}

// Compares whole tokens, because a plain substring search would find a name inside a longer one:
// "GL_EXT_blend" (12 characters) does not match the token "GL_EXT_blend_color" (18). A null
// extension string counts as a miss.
bool HasExtention(const char* name, const char* extensionString, bool quiet)
{
    if (extensionString) {
        const size_t nameLength = std::strlen(name);
        const char* p = extensionString;
        while (*p) {
            while (*p == ' ')
                ++p;
            const char* end = p;
            while (*end && *end != ' ')
                ++end;
            const size_t length = size_t(end - p);
            // Tokens live in a 512-byte buffer: longer ones never match.
            if (length > 0 && length < 512 && length == nameLength && std::strncmp(p, name, length) == 0)
                return true;
            p = end;
        }
    }
    if (!quiet) Critical(QStringLiteral("OGL extention '%1' not found\n").arg(QString::fromLatin1(name)));
    return false;
}

// Asks the bound context, so a loader called without one resolves nothing. A non-null address does
// not prove support, as some drivers return stubs for names they do not implement; LoadExtension
// therefore looks at the extension string first.
void* oglGetProcAddress(const char* name)
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context) return nullptr;
    return reinterpret_cast<void*>(context->getProcAddress(name));
}

void SetAndPrintError(GPUCaps& caps, const QString& message, bool skipPlatformError)
{
    QString platform;
    if (!skipPlatformError && QOpenGLContext::currentContext()) {
        // Reading the error also clears the flag it returns, so the caller cannot read that error
        // again. An invalid operation adds "[ 0x502 GL_INVALID_OPERATION ]" to the message.
        const GLenum code = glGetError();
        if (code != GL_NO_ERROR)
            platform = QStringLiteral("[ 0x%1 %2 ]").arg(code, 0, 16).arg(GLErrorName(code));
    }
    QString text;
    if (caps.state > 0) {
        // The single arg call fills all placeholders in one pass, so a sequence like %1 inside the
        // message or a driver string is not replaced in turn.
        text = QStringLiteral("ERROR: %1%2\nVideocard: %3 ( %4 : %5 )\n")
                   .arg(message, platform, caps.vendor, caps.renderer, caps.version);
        caps.initsErrorText = text;
    } else {
        // Without a successful probe the card's strings cannot be relied on, so they are left out,
        // and initsErrorText keeps what it had.
        text = QStringLiteral("ERROR: %1%2\n").arg(message, platform);
    }
    Critical(text);
}

// Only a name missing from the driver's list is reported; a bit without a table row or an entry
// point that does not resolve gives a silent false. Some of the pointers may be set even then, so
// test the result and not a pointer.
bool LoadExtension(eExtensions bit, const char* extensionString, bool quiet, ProcLookup lookup,
                   void* lookupData)
{
    const sExtensionDef* def = Definition(bit);
    if (!def) return false;
    if (!HasExtention(def->name, extensionString, quiet)) return false;
    if (!lookup) lookup = &DefaultLookup;
    // In order, stopping at the first that does not resolve; earlier ones keep their values.
    for (const sEntryPoint& entry : def->entries) {
        void* p = lookup(entry.name, lookupData);
        if (!p) return false;
        *entry.slot = p;
    }
    return true;
}

// Each expansion defines a loader that reports a missing name and resolves through the bound
// context, because the lookup argument is left at its default. ARB_multitexture, for example,
// becomes init_GL_ARB_multitexture working on Ext_ARB_multitexture.
#define LARKFEN_EXTENSION_LOADER(ext)                                                                        \
    bool init_GL_##ext(const char* extensionString)                                                          \
    {                                                                                                        \
        return LoadExtension(Ext_##ext, extensionString, false);                                             \
    }
LARKFEN_EXTENSION_LOADER(NV_blend_square)
LARKFEN_EXTENSION_LOADER(EXT_blend_color)
LARKFEN_EXTENSION_LOADER(EXT_blend_minmax)
LARKFEN_EXTENSION_LOADER(EXT_blend_subtract)
LARKFEN_EXTENSION_LOADER(EXT_secondary_color)
LARKFEN_EXTENSION_LOADER(EXT_bgra)
LARKFEN_EXTENSION_LOADER(EXT_abgr)
LARKFEN_EXTENSION_LOADER(ARB_multitexture)
LARKFEN_EXTENSION_LOADER(ARB_texture_compression)
LARKFEN_EXTENSION_LOADER(ARB_texture_border_clamp)
LARKFEN_EXTENSION_LOADER(SGIS_generate_mipmap)
LARKFEN_EXTENSION_LOADER(EXT_texture_filter_anisotropic)
LARKFEN_EXTENSION_LOADER(EXT_texture_env_add)
LARKFEN_EXTENSION_LOADER(EXT_texture_env_dot3)
LARKFEN_EXTENSION_LOADER(ARB_texture_env_dot3)
LARKFEN_EXTENSION_LOADER(ARB_texture_env_combine)
LARKFEN_EXTENSION_LOADER(EXT_texture_env_combine)
LARKFEN_EXTENSION_LOADER(ATI_texture_env_combine3)
LARKFEN_EXTENSION_LOADER(NV_texture_env_combine4)
LARKFEN_EXTENSION_LOADER(NV_register_combiners)
#undef LARKFEN_EXTENSION_LOADER

void combiner_parameter(GLenum name, float value)
{
    // Calls through a pointer that stays null until GL_NV_register_combiners has loaded, as do the
    // two overloads below.
    glCombinerParameterfNV(name, value);
}

void combiner_parameter(GLenum name, const float* values)
{
    glCombinerParameterfvNV(name, values);
}

// Joins colour and alpha in a local array because GL takes a constant colour as four consecutive
// floats.
void combiner_parameter(GLenum name, const float (&xyz)[3], float alpha)
{
    const float values[4] = {xyz[0], xyz[1], xyz[2], alpha};
    glCombinerParameterfvNV(name, values);
}

} // namespace OGL

namespace {

int PrimaryScreenNumber()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    const int index = screens.indexOf(QGuiApplication::primaryScreen());
    return index < 0 ? 0 : index;
}

// Reports an index outside the screens; the primary screen serves every request.
void CheckScreenIndex(int screen)
{
    if (screen == -1) return;
    if (screen < 0 || screen >= QGuiApplication::screens().size())
        qWarning("Invalid screen index: %d, switch to parimary screen\n", screen);
}

} // namespace

GPUCaps::ptr_t GPUCaps::Get(int screen)
{
    // A function-local static: its first construction is already safe
    // against two first users; it is emptied at exit.
    static std::map<int, ptr_t> records;
    CheckScreenIndex(screen);
    const int primary = PrimaryScreenNumber();
    // Keyed by the primary screen, not by the argument: with primary screen 0, Get(0), Get(1) and
    // Get(-1) return the same record. If the primary screen moves to another index, a new,
    // unprobed record is created.
    ptr_t& record = records[primary];
    if (!record) {
        record = new GPUCaps;
        // Init passes this number to cTempContext, whose own Get call finds this same record for
        // its error reports while the primary screen is unchanged.
        record->screen = primary;
    }
    return record;
}

sDisplayMode GPUCaps::VideoMode(int screen)
{
    CheckScreenIndex(screen);
    sDisplayMode mode;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) return mode;
    mode.width = primary->geometry().width();
    mode.height = primary->geometry().height();
    mode.colorBits = primary->depth();
    mode.redBits = mode.greenBits = mode.blueBits = mode.alphaBits = 0;
    // Other depths, 30 for example, keep the total in colorBits but leave the four channel sizes
    // at 0.
    switch (mode.colorBits) {
    case 16:
        mode.redBits = 5, mode.greenBits = 6, mode.blueBits = 5;
        break;
    case 24:
        mode.redBits = mode.greenBits = mode.blueBits = 8;
        break;
    case 32:
        mode.redBits = mode.greenBits = mode.blueBits = mode.alphaBits = 8;
        break;
    default:
        break;
    }
    return mode;
}

// Automatic values are filled in first, then the limits apply. 32 colour bits with depth -1 get a
// 24-bit depth buffer, while 16 colour bits with a requested depth of 24 come down to 16 with a
// warning. Automatic stencil means none, and an explicit 0 stays 0.
void GPUCaps::CheckDepthStencil(sDisplayMode& mode)
{
    if (mode.depthBits == -1) mode.depthBits = mode.colorBits < 24 ? 16 : 24;
    if (mode.stencilBits == -1) mode.stencilBits = 0;
    if (mode.depthBits > 16 && mode.colorBits < 24) {
        qWarning("Change Z-Buffer from %d to %d depth\n", mode.depthBits, 16);
        mode.depthBits = 16;
    }
    if (mode.stencilBits > 8) {
        qWarning("Change S-Buffer from %d to %d depth\n", mode.stencilBits, 8);
        mode.stencilBits = 8;
    }
}

// Lets a caller replace the verdict of the probe: with -1 as the new state, cContext::Create
// refuses to work from this record.
void GPUCaps::SetInitsErrorText(const QString& text, int newState)
{
    initsErrorText = text;
    state = newState;
}

bool GPUCaps::Init(Extensions requested)
{
    // Set before the temporary context exists: if that fails, SetAndPrintError sees an unprobed
    // record and logs without card details, and the record stays at -1.
    state = -1;
    OGL::cTempContext context(screen);
    if (!context.IsValid()) return false;
    // The default source reads whichever context is bound, so the temporary one must stay alive
    // until Probe returns; its destructor then rebinds the active context of the stack.
    OGL::cProbeSource source;
    return Probe(requested, source);
}

bool GPUCaps::Probe(Extensions requested, OGL::cProbeSource& source)
{
    using namespace OGL;
    state = -1;
    version.clear();
    vendor.clear();
    renderer.clear();
    initsErrorText.clear();
    for (bool& supported : formatSupported)
        supported = false;

    const char* extensionString = source.String(GL_EXTENSIONS);
    if (!extensionString) {
        qCritical("Problems getting GL extension string using glGetString\n");
        return false;
    }
    version = QString::fromLatin1(source.String(GL_VERSION));
    vendor = QString::fromLatin1(source.String(GL_VENDOR));
    renderer = QString::fromLatin1(source.String(GL_RENDERER));

    // Starts as the request and loses the bit of each extension that fails to load; bits no load
    // call names pass through.
    Extensions flags = requested;
    // Also false for an extension that was not requested, which is neither looked up nor reported.
    // Entry points go through the source, so a test can supply its own.
    auto load = [&](eExtensions bit, bool quiet) {
        if (!flags.testFlag(bit)) return false;
        const bool ok = LoadExtension(bit, extensionString, quiet, &SourceLookup, &source);
        if (!ok) flags &= ~Extensions(bit);
        return ok;
    };

    for (eExtensions bit : {Ext_NV_blend_square, Ext_EXT_blend_color, Ext_EXT_blend_minmax,
                            Ext_EXT_blend_subtract, Ext_EXT_secondary_color, Ext_EXT_bgra, Ext_EXT_abgr})
        load(bit, false);

    maxTextureSize = source.Integer(GL_MAX_TEXTURE_SIZE);
    // One unit is what GL offers without the extension. The limit is queried only after a
    // successful load, since its token belongs to the extension.
    textureUnits = 1;
    if (load(Ext_ARB_multitexture, false)) textureUnits = source.Integer(GL_MAX_TEXTURE_UNITS_ARB);

    for (eExtensions bit :
         {Ext_ARB_texture_compression, Ext_ARB_texture_border_clamp, Ext_SGIS_generate_mipmap})
        load(bit, false);

    maxAnisotropy = 1;
    if (load(Ext_EXT_texture_filter_anisotropic, false))
        maxAnisotropy = source.Integer(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT);

    // Read before the two loads, because load clears the bits tested here. When both variants are
    // requested, either will do, so their separate misses stay quiet and only the absence of both
    // is reported. A driver listing just the ARB name keeps that bit, loses the EXT one and logs
    // nothing; a variant requested alone reports its own miss.
    const bool bothCombine =
        flags.testFlag(Ext_EXT_texture_env_combine) && flags.testFlag(Ext_ARB_texture_env_combine);
    const bool extCombine = load(Ext_EXT_texture_env_combine, bothCombine);
    const bool arbCombine = load(Ext_ARB_texture_env_combine, bothCombine);
    if (bothCombine && !extCombine && !arbCombine)
        qCritical("OGL extention XXX_texture_env_combine not found\n");

    for (eExtensions bit :
         {Ext_EXT_texture_env_add, Ext_EXT_texture_env_dot3, Ext_ARB_texture_env_dot3,
          Ext_ATI_texture_env_combine3, Ext_NV_texture_env_combine4, Ext_NV_register_combiners})
        load(bit, false);

    source.Floats(GL_LINE_WIDTH_RANGE, lineWidthRange);
    source.Floats(GL_LINE_WIDTH_GRANULARITY, &lineWidthGranularity);
    pixelOffset[0] = 0.375f;
    pixelOffset[1] = 0.0f;

    // Format 6 (BGRX) is never probed: it is always uploaded as BGRA.
    for (int format : {0, 1, 2, 3, 4, 5, 7}) {
        unsigned internalFormat, pixelFormat, dataType, bytes;
        glGetColorFormat(format, internalFormat, pixelFormat, dataType, bytes);
        // The small 16 x 16 size keeps the answer about the format and not about size limits.
        // Index 6 stays false from the reset above.
        formatSupported[format] = source.ProxyTexture(internalFormat, pixelFormat, dataType);
    }
    // Must follow the loop, which would otherwise write these entries again. The whole renderer
    // string has to equal the word, ignoring case; a refusal here overrides what the proxy test
    // accepted.
    if (renderer.compare(QLatin1String("Generic"), Qt::CaseInsensitive) == 0)
        formatSupported[TexFmt_Alpha8] = formatSupported[TexFmt_Luminance8] =
            formatSupported[TexFmt_LuminanceAlpha8] = false;

    // Reached only when the whole probe ran. The early return above leaves extensions untouched,
    // so its bits count only while state is 1.
    state = 1;
    extensions = flags;
    return true;
}

} // namespace GPU
} // namespace Qorva
