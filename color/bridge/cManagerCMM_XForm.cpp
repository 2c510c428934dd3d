// The transform cache: lookup and building under the registry's mutex,
// default changes that rebuild transforms in place, and the rebuilding or
// dropping of transforms when the registry replaces a profile.
#include "color/bridge/cManagerCMM_XForm.h"

#include "color/bridge/cManagerCMM_Profile.h"

#include <algorithm>
#include <atomic>

namespace Qorva {
namespace DataStorage {

using CMM::cProfile;
using CMM::cXForm;

namespace Detail {
void MoveToMainThread(QObject* object);
}

namespace {

constexpr std::size_t kCleanupThreshold = 50;

bool IsDefaultFlags(CMM::eXForm_Flags flags)
{
    return std::uint32_t(flags) == 0xFFFFFFFFu;
}

bool Equal(const sXFormCacheEntry& a, const sXFormCacheEntry& b)
{
    return a.input == b.input && a.inputCode == b.inputCode && a.output == b.output &&
           a.outputCode == b.outputCode && a.defaultMask == b.defaultMask && a.intent == b.intent &&
           a.flags == b.flags && a.proof == b.proof && (!a.proof || a.proofIntent == b.proofIntent);
}

// A transform for the entry's fields, or null when the engine gives one
// without a routine: a converter around it would have nothing to call.
cXForm::ptr_t Build(const sXFormCacheEntry& e)
{
    cXForm::ptr_t xform(new cXForm(e.input.get(), e.inputCode, e.output.get(), e.outputCode, e.intent,
                                   e.flags, e.proof.get(), e.proofIntent));
    return xform->IsValid() ? xform : cXForm::ptr_t();
}

struct CacheHolder
{
    std::atomic<cManagerCMM_XForm*> cache{nullptr};
    bool destroyed = false;

    ~CacheHolder()
    {
        std::lock_guard<std::recursive_mutex> lock(Detail::ManagerCMMMutex());
        delete cache.exchange(nullptr);
        destroyed = true;
    }
};

} // namespace

cManagerCMM_XForm* ManagerCMM_XForm()
{
    // The registry (and its exit-time holder) comes first, so that it is
    // destroyed after the cache that listens to it.
    ManagerCMM_Profile();
    static CacheHolder holder;
    if (cManagerCMM_XForm* cache = holder.cache.load(std::memory_order_acquire)) return cache;
    std::lock_guard<std::recursive_mutex> lock(Detail::ManagerCMMMutex());
    if (holder.destroyed) return nullptr;
    if (!holder.cache.load(std::memory_order_relaxed)) {
        auto* cache = new cManagerCMM_XForm;
        Detail::MoveToMainThread(cache);
        holder.cache.store(cache, std::memory_order_release);
    }
    return holder.cache.load(std::memory_order_relaxed);
}

cManagerCMM_XForm::cManagerCMM_XForm()
{
    std::lock_guard<std::recursive_mutex> lock(Detail::ManagerCMMMutex());
    if (cManagerCMM_Profile* registry = ManagerCMM_Profile())
        connect(registry, &cManagerCMM_Profile::ProfileChanged, this, &cManagerCMM_XForm::ProfileChanged,
                Qt::AutoConnection);
}

cManagerCMM_XForm::~cManagerCMM_XForm()
{
    std::lock_guard<std::recursive_mutex> lock(Detail::ManagerCMMMutex());
    if (cManagerCMM_Profile* registry = ManagerCMM_Profile()) disconnect(registry, nullptr, this, nullptr);
    m_entries.clear();
}

cXForm::ptr_t cManagerCMM_XForm::Get(const cProfile::ptr_t& input, unsigned inputCode,
                                     const cProfile::ptr_t& output, unsigned outputCode,
                                     const cProfile::ptr_t& proof, CMM::icRenderingIntent intent,
                                     CMM::icRenderingIntent proofIntent, CMM::eXForm_Flags flags) const
{
    if (proofIntent != -1 && !proof) proofIntent = -1;
    // The engine stops the program for a missing profile; here it only means no transform.
    if (!input || !output) return cXForm::ptr_t();
    std::lock_guard<std::recursive_mutex> lock(Detail::ManagerCMMMutex());
    sXFormCacheEntry key;
    key.input = input;
    key.inputCode = inputCode;
    key.output = output;
    key.outputCode = outputCode;
    key.proof = proof;
    key.intent = intent;
    key.proofIntent = proofIntent;
    key.flags = flags;
    if (intent == -1) {
        key.intent = m_defaultIntent;
        key.defaultMask |= 1;
    }
    if (proofIntent == -1) {
        key.proofIntent = m_defaultProofIntent;
        key.defaultMask |= 2;
    }
    if (IsDefaultFlags(flags)) {
        key.flags = m_defaultFlags;
        key.defaultMask |= 4;
    }
    for (const sXFormCacheEntry& e : m_entries)
        if (Equal(e, key)) return e.transform;
    key.transform = Build(key);
    if (!key.transform) return cXForm::ptr_t();
    // An unused entry whose profile only the cache still holds can never be
    // asked for again: entries are found by the profile object, and nobody
    // has that object to ask with. Each load of a file with an embedded
    // profile leaves one, megabytes for a profile of lookup tables, which
    // would pile up to the threshold below.
    const auto onlyHere = [](const cProfile::ptr_t& profile) { return profile && profile->refCount() <= 1; };
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [&](const sXFormCacheEntry& e) {
                                       return e.transform && e.transform->refCount() <= 1 &&
                                              (onlyHere(e.input) || onlyHere(e.output) || onlyHere(e.proof));
                                   }),
                    m_entries.end());
    if (m_entries.size() > kCleanupThreshold) CleanupLocked();
    m_entries.push_back(key);
    return key.transform;
}

template <class Apply> void cManagerCMM_XForm::ChangeDefault(int maskBit, Apply apply)
{
    for (sXFormCacheEntry& e : m_entries) {
        if (!(e.defaultMask & maskBit) || (maskBit == 2 && !e.proof)) continue;
        if (!apply(e) || !e.transform) continue;
        const cXForm::ptr_t rebuilt = Build(e);
        if (!rebuilt) {
            // Holders keep the working conversion they have; the entry goes.
            const cXForm::ptr_t old = e.transform;
            e.transform = cXForm::ptr_t();
            emit XFormChanged(cXForm::ptr_t(), old);
            continue;
        }
        e.transform->swap(*rebuilt);
        emit XFormChanged(e.transform, e.transform);
    }
    // Only the dropped entries go; unused live ones wait for the next Cleanup.
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [](const sXFormCacheEntry& e) { return !e.transform; }),
                    m_entries.end());
}

void cManagerCMM_XForm::SetDefaultIntent(CMM::icRenderingIntent intent)
{
    std::lock_guard<std::recursive_mutex> lock(Detail::ManagerCMMMutex());
    if (intent == m_defaultIntent) return;
    m_defaultIntent = intent;
    ChangeDefault(1, [intent](sXFormCacheEntry& e) {
        e.intent = intent;
        return e.transform && e.transform->intent != intent;
    });
}

void cManagerCMM_XForm::SetDefaultProofingIntent(CMM::icRenderingIntent intent)
{
    std::lock_guard<std::recursive_mutex> lock(Detail::ManagerCMMMutex());
    if (intent == m_defaultProofIntent) return;
    m_defaultProofIntent = intent;
    ChangeDefault(2, [intent](sXFormCacheEntry& e) {
        e.proofIntent = intent;
        return e.transform && e.transform->proofIntent != intent;
    });
}

void cManagerCMM_XForm::SetDefaultFlags(CMM::eXForm_Flags flags)
{
    std::lock_guard<std::recursive_mutex> lock(Detail::ManagerCMMMutex());
    if (flags == m_defaultFlags) return;
    m_defaultFlags = flags;
    ChangeDefault(4, [flags](sXFormCacheEntry& e) {
        e.flags = flags;
        return e.transform && e.transform->flags != flags;
    });
}

int cManagerCMM_XForm::EntryCount() const
{
    std::lock_guard<std::recursive_mutex> lock(Detail::ManagerCMMMutex());
    return int(m_entries.size());
}

void cManagerCMM_XForm::Cleanup()
{
    std::lock_guard<std::recursive_mutex> lock(Detail::ManagerCMMMutex());
    CleanupLocked();
}

void cManagerCMM_XForm::CleanupLocked() const
{
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (!it->transform || it->transform->refCount() <= 1)
            it = m_entries.erase(it);
        else
            ++it;
    }
}

void cManagerCMM_XForm::ProfileChanged(cProfile::ptr_t rNewProfile, cProfile::ptr_t rOldProfile)
{
    std::lock_guard<std::recursive_mutex> lock(Detail::ManagerCMMMutex());
    for (sXFormCacheEntry& e : m_entries) {
        const cXForm::ptr_t previous = e.transform;
        if (!rNewProfile) {
            e.transform = cXForm::ptr_t();
            emit XFormChanged(cXForm::ptr_t(), previous);
            continue;
        }
        cProfile::ptr_t* places[3] = {&e.input, &e.output, &e.proof};
        static const char* const kNullMessages[3] = {"fnXForm_Profiles: input profile is null\n",
                                                     "fnXForm_Profiles: output profile is null\n",
                                                     "fnXForm_Profiles: proofing profile is null\n"};
        bool affected = false, replaceable = true, unchanged = false;
        for (int i = 0; i < 3 && !unchanged; ++i) {
            if (*places[i] != rOldProfile) continue;
            if (!rOldProfile) {
                qCritical("%s", kNullMessages[i]);
                unchanged = true;
                break;
            }
            affected = true;
            if (rNewProfile->DeviceClass() != rOldProfile->DeviceClass() ||
                rNewProfile->ColorSpace() != rOldProfile->ColorSpace())
                replaceable = false;
        }
        if (unchanged || !affected) continue;
        if (replaceable) {
            for (cProfile::ptr_t* place : places)
                if (*place == rOldProfile) *place = rNewProfile;
            e.transform = Build(e);
        } else {
            e.transform = cXForm::ptr_t();
        }
        emit XFormChanged(e.transform, previous);
    }
    CleanupLocked();
}

} // namespace DataStorage
} // namespace Qorva
