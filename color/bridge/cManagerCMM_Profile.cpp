// The named-profile registry: creation and one-time initialisation, lookup
// and file caching, replacement with its signal, and the display profile.
#include "color/bridge/cManagerCMM_Profile.h"

#include "color/cmm/CIE.h"
#include "color/xform/cGammaTable.h"
#include "color/xform/cXForm.h"

#include <QCoreApplication>
#include <QMetaType>
#include <QSettings>
#include <QThread>

#include <atomic>
#include <vector>

#ifdef LARKFEN_HAVE_XCB
#include <cstdlib>
#include <xcb/xcb.h>
#endif

namespace Qorva {
namespace DataStorage {

using CMM::cProfile;

namespace Detail {

std::recursive_mutex& ManagerCMMMutex()
{
    // Created on the first call, which the language makes thread-safe. It has to be recursive: Get
    // calls itself with the lock held, and a slot run directly by ProfileChanged may call back
    // into the registry.
    static std::recursive_mutex mutex;
    return mutex;
}

// Objects reached first from a worker thread still belong to the
// application's main thread, where their change signals are delivered.
void MoveToMainThread(QObject* object)
{
    // Without an application object there is no main thread to move to, so the object stays with
    // the thread that created it.
    if (QCoreApplication* app = QCoreApplication::instance())
        if (object->thread() != app->thread()) object->moveToThread(app->thread());
}

} // namespace Detail

namespace {

// Above this many entries a file lookup first drops the unused cached files.
constexpr std::size_t kCleanupThreshold = 100;

// Holds the single registry and its life stages. The atomic pointer is the published registry and
// may be read without the mutex; the other two members are read and written only with the mutex
// held.
struct RegistryHolder
{
    std::atomic<cManagerCMM_Profile*> registry{nullptr};
    // Set only while ManagerCMM_Profile is filling a new registry, so that nested calls can reach
    // it before it is published.
    cManagerCMM_Profile* initialising = nullptr;
    bool destroyed = false;

    ~RegistryHolder()
    {
        std::lock_guard<std::recursive_mutex> lock(Detail::ManagerCMMMutex());
        // The pointer is cleared before the delete, so a later lock-free read finds null instead
        // of a dead object. The destroyed flag then stops ManagerCMM_Profile from building a
        // second registry during exit.
        delete registry.exchange(nullptr);
        destroyed = true;
    }
};

void RegisterBuiltIns(cManagerCMM_Profile& registry)
{
    // Queued signal connections can carry only argument types that are registered, and they look
    // them up by name. The strings must therefore match the fully qualified names written in the
    // signal declarations.
    qRegisterMetaType<CMM::sCIELab>("Qorva::CMM::sCIELab");
    qRegisterMetaType<cProfile::ptr_t>("Qorva::CMM::cProfile::ptr_t");
    qRegisterMetaType<CMM::cXForm::ptr_t>("Qorva::CMM::cXForm::ptr_t");

    CMM::sCIExyY d50;
    d50.Set(CMM::sCIEXYZ{0.9642f, 1.0f, 0.8249f});
    CMM::sCIExyY d65;
    d65.SetWhitePointFromTemp(6504);
    // The exponent is 2.0 although the name says 2.2: stored documents rely on it.
    CMM::cGammaTable curve;
    const float exponent = 2.0f;
    curve.Build(256, 1, &exponent);

    // Registered entries are permanent, so Cleanup keeps them. "*sRGB" must be in place before
    // RegisterScreensProfile runs, which falls back on it. These names are new to the registry, so
    // no signal is emitted.
    registry.Register("*sRGB", cProfile::Create_sRGB());
    registry.Register("*XYZ", cProfile::CreateXYZ());
    registry.Register("*CMYK", cProfile::Create_CMYK());
    registry.Register("*Lab", cProfile::CreateLab(&d50));
    registry.Register("*LabD65", cProfile::CreateLab(&d65));
    registry.Register("*Gray22", cProfile::CreateGray(&d50, &curve));
}

#ifdef LARKFEN_HAVE_XCB
// The ICC profile that a colour-management daemon attached to the root
// window of the default X screen, or null without one.
cProfile::ptr_t X11DisplayProfile()
{
    // Without a DISPLAY setting there is no X server to ask, so no connection is tried.
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return cProfile::ptr_t();
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    cProfile::ptr_t result;
    if (!xcb_connection_has_error(connection)) {
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
        // Walks to the default screen's entry; it.rem drops to 0 when the list ends early, which
        // is tested before it.data is used.
        for (int i = 0; i < screenNumber && it.rem; ++i)
            xcb_screen_next(&it);
        static const char kAtom[] = "_ICC_PROFILE";
        // The argument 1 asks only for an existing atom, so a server where nobody set the property
        // answers with none instead of creating it. The length leaves out the terminating zero: 12
        // characters.
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 1, sizeof kAtom - 1, kAtom), nullptr);
        if (it.rem && atom && atom->atom != XCB_ATOM_NONE) {
            // At most 64 MiB (the length counts 32-bit units); a longer
            // property is no profile we would load.
            xcb_get_property_reply_t* reply =
                xcb_get_property_reply(connection,
                                       xcb_get_property(connection, 0, it.data->root, atom->atom,
                                                        XCB_GET_PROPERTY_TYPE_ANY, 0, 16u << 20),
                                       nullptr);
            // Takes only a property made of bytes that arrived whole; bytes_after above 0 means
            // that part of it was left out by the length limit.
            if (reply && reply->format == 8 && reply->bytes_after == 0) {
                const int length = xcb_get_property_value_length(reply);
                if (length > 0) {
                    cProfile::ptr_t profile(new cProfile);
                    if (profile->Load(static_cast<const unsigned char*>(xcb_get_property_value(reply)),
                                      static_cast<unsigned long>(length)))
                        result = profile;
                }
            }
            // Replies are allocated with malloc and owned by the caller. A null reply is fine
            // here, as free ignores it.
            std::free(reply);
        }
        std::free(atom);
    }
    // Outside the test above because xcb_connect returns an object even on failure, and that
    // object has to be released too.
    xcb_disconnect(connection);
    return result;
}
#endif

} // namespace

static RegistryHolder& Holder()
{
    // The mutex is created first so that it outlives the registry at exit.
    Detail::ManagerCMMMutex();
    static RegistryHolder holder;
    return holder;
}

cManagerCMM_Profile* ManagerCMM_Profile()
{
    RegistryHolder& holder = Holder();
    // The usual path takes no lock. The acquire load pairs with the release store below, so a
    // thread that sees the pointer also sees the filled registry.
    if (cManagerCMM_Profile* registry = holder.registry.load(std::memory_order_acquire)) return registry;
    std::lock_guard<std::recursive_mutex> lock(Detail::ManagerCMMMutex());
    if (holder.destroyed) return nullptr;
    // Checked again under the mutex, since another thread may have finished the work while this
    // one waited.
    if (cManagerCMM_Profile* registry = holder.registry.load(std::memory_order_acquire)) return registry;
    // Initialisation registers profiles and may come back here on this thread.
    if (holder.initialising) return holder.initialising;
    holder.initialising = new cManagerCMM_Profile;
    RegisterBuiltIns(*holder.initialising);
    RegisterScreensProfile(*holder.initialising);
    // Done before the pointer is published, while this thread still owns the object, because Qt
    // lets an object be moved only from the thread it belongs to.
    Detail::MoveToMainThread(holder.initialising);
    holder.registry.store(holder.initialising, std::memory_order_release);
    holder.initialising = nullptr;
    return holder.registry.load(std::memory_order_relaxed);
}

cManagerCMM_Profile::cManagerCMM_Profile() = default;

cManagerCMM_Profile::~cManagerCMM_Profile() = default;

QString cManagerCMM_Profile::ProfileName(ColorSpace space) const
{
    switch (space) {
    case ColorSpaceGray:
        return QStringLiteral("*Gray22");
    case ColorSpaceRGB:
    case ColorSpaceIndexed:
        return QStringLiteral("*sRGB");
    case ColorSpaceCMYK:
        return QStringLiteral("*CMYK");
    case ColorSpaceLab:
        return QStringLiteral("*Lab");
    // Other colour spaces have no default profile; the empty name makes Get return null.
    default:
        return QString();
    }
}

QString cManagerCMM_Profile::ScreenProfileName(int screenNumber)
{
    // For example, 2 gives "*SCREEN2" and -1 gives "*SCREEN0".
    return QStringLiteral("*SCREEN%1").arg(screenNumber < 0 ? 0 : screenNumber);
}

cProfile::ptr_t cManagerCMM_Profile::Get(const QString& name) const
{
    if (name.isEmpty()) return cProfile::ptr_t();
    std::lock_guard<std::recursive_mutex> lock(Detail::ManagerCMMMutex());
    const auto it = m_entries.find(name);
    if (it != m_entries.end()) return it->second.profile;
    if (name.startsWith(QLatin1Char('*'))) {
        // The prefix is 7 characters long, so at(7) is the first digit. "*SCREEN2" is retried as
        // "*SCREEN0"; a name whose digit is 0 fails the test, so the call can't repeat itself
        // endlessly.
        if (name.contains(QLatin1String("*SCREEN")) && name.size() > 7 && name.at(7) != QLatin1Char('0'))
            return Get(QStringLiteral("*SCREEN0"));
        qCritical("%s", qPrintable(QStringLiteral("Constant profile %1 not found\n").arg(name)));
        return cProfile::ptr_t();
    }
    cProfile::ptr_t profile(new cProfile);
    // A file that fails to load is not cached, so the next request tries it again. The mutex is
    // held during the load, which makes other users of the registry wait.
    if (!profile->Load(name)) return cProfile::ptr_t();
    // Runs from 101 entries on. The map can still grow past that, since files in use and permanent
    // entries stay.
    if (m_entries.size() > kCleanupThreshold) CleanupLocked();
    m_entries[name] = sProfileCacheEntry{profile, false};
    return profile;
}

void cManagerCMM_Profile::Register(const char* name, const cProfile::ptr_t& profile)
{
    std::lock_guard<std::recursive_mutex> lock(Detail::ManagerCMMMutex());
    const QString key = QString::fromUtf8(name);
    const auto it = m_entries.find(key);
    if (it == m_entries.end()) {
        m_entries[key] = sProfileCacheEntry{profile, true};
        return;
    }
    if (it->second.profile == profile) return;
    // Keeps the replaced profile alive until every directly called listener has seen it.
    const cProfile::ptr_t old = it->second.profile;
    it->second.profile = profile;
    // An entry first cached as a file becomes permanent once it is registered under the same name.
    it->second.permanent = true;
    emit ProfileChanged(profile, old);
}

void cManagerCMM_Profile::Unregister(const char* name)
{
    std::lock_guard<std::recursive_mutex> lock(Detail::ManagerCMMMutex());
    const auto it = m_entries.find(QString::fromUtf8(name));
    if (it == m_entries.end()) return;
    const cProfile::ptr_t old = it->second.profile;
    // Erased before the signal, so a listener that looks the name up no longer finds the old
    // profile. The null new profile tells it that there is no replacement.
    m_entries.erase(it);
    emit ProfileChanged(cProfile::ptr_t(), old);
}

void cManagerCMM_Profile::Cleanup()
{
    std::lock_guard<std::recursive_mutex> lock(Detail::ManagerCMMMutex());
    CleanupLocked();
}

void cManagerCMM_Profile::CleanupLocked() const
{
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        const sProfileCacheEntry& e = it->second;
        // A count of 1 means that the map holds the last reference. Dropping the entry then
        // affects no user, and a later Get loads the file again.
        if (!e.permanent && (!e.profile || e.profile->refCount() <= 1))
            it = m_entries.erase(it);
        else
            ++it;
    }
}

void cManagerCMM_Profile::NotifyDisplayChanged()
{
    // Goes through the whole choice of sources again; Register emits ProfileChanged if the display
    // profile was replaced.
    RegisterScreensProfile(*this);
}

void RegisterScreensProfile(cManagerCMM_Profile& registry)
{
    const QString path = QSettings(QSettings::UserScope, QStringLiteral("QORVA"), QStringLiteral("Larkfen"))
                             .value(QStringLiteral("Color/DisplayProfile"))
                             .toString();
    if (!path.isEmpty()) {
        cProfile::ptr_t profile(new cProfile);
        // A file that can't be loaded is passed over, and the next source is tried.
        if (profile->Load(path)) {
            registry.Register("*SCREEN0", profile);
            return;
        }
    }
#ifdef LARKFEN_HAVE_XCB
    if (cProfile::ptr_t profile = X11DisplayProfile()) {
        registry.Register("*SCREEN0", profile);
        return;
    }
#endif
    // Both names then share one profile object.
    registry.Register("*SCREEN0", registry.Get(QStringLiteral("*sRGB")));
}

} // namespace DataStorage
} // namespace Qorva
