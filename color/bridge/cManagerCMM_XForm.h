// The process-wide cache of colour transforms, keyed by profiles (by object
// identity), pixel-format codes, intents and flags. It owns the defaults that
// a request selects with -1, and keeps its transforms valid when the profile
// registry replaces a profile.
#pragma once

#include "color/cmm/IccTypes.h"
#include "color/xform/cProfile.h"
#include "color/xform/cXForm.h"

#include <QObject>

#include <vector>

namespace Qorva {
namespace DataStorage {

struct sXFormCacheEntry
{
    CMM::cXForm::ptr_t transform;
    CMM::cProfile::ptr_t input;
    unsigned inputCode = 0;
    CMM::cProfile::ptr_t output;
    unsigned outputCode = 0;
    CMM::cProfile::ptr_t proof;
    // 1: the intent came from the default, 2: the proofing intent, 4: the flags.
    int defaultMask = 0;
    CMM::icRenderingIntent intent = 0;
    CMM::icRenderingIntent proofIntent = 0;
    CMM::eXForm_Flags flags;
};

// The entries and the defaults are guarded by the registry's recursive mutex
// (Detail::ManagerCMMMutex); XFormChanged is emitted with it held.
class cManagerCMM_XForm : public QObject
{
    Q_OBJECT

public:
    cManagerCMM_XForm();
    ~cManagerCMM_XForm() override;

    // -1 for an intent or all bits in the flags select the current default.
    // Null when the transform cannot be built.
    CMM::cXForm::ptr_t Get(const CMM::cProfile::ptr_t& input, unsigned inputCode,
                           const CMM::cProfile::ptr_t& output, unsigned outputCode,
                           const CMM::cProfile::ptr_t& proof, CMM::icRenderingIntent intent,
                           CMM::icRenderingIntent proofIntent, CMM::eXForm_Flags flags) const;

    void SetDefaultIntent(CMM::icRenderingIntent intent);
    void SetDefaultProofingIntent(CMM::icRenderingIntent intent);
    void SetDefaultFlags(CMM::eXForm_Flags flags);

    // The number of entries, for tests of the cache's bounds.
    int EntryCount() const;

public slots:
    void Cleanup();
    void ProfileChanged(Qorva::CMM::cProfile::ptr_t rNewProfile, Qorva::CMM::cProfile::ptr_t rOldProfile);

signals:
    void XFormChanged(Qorva::CMM::cXForm::ptr_t rNewXForm, Qorva::CMM::cXForm::ptr_t rOldXForm);

private:
    template <class Apply> void ChangeDefault(int maskBit, Apply apply);
    void CleanupLocked() const;

    mutable std::vector<sXFormCacheEntry> m_entries;
    CMM::icRenderingIntent m_defaultIntent = 0;
    CMM::icRenderingIntent m_defaultProofIntent = 3;
    CMM::eXForm_Flags m_defaultFlags;
};

// Created on first call (with the profile registry); null after exit-time destruction.
cManagerCMM_XForm* ManagerCMM_XForm();

// The flags value that selects the cache's default flags.
inline CMM::eXForm_Flags DefaultXFormFlags()
{
    return CMM::eXForm_Flags(QFlag(-1));
}

} // namespace DataStorage
} // namespace Qorva
