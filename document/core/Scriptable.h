// The base of every object that makes up one version of a document: a QObject
// (so the object's address is that of its QObject) with an atomic reference
// count, cloned by its holders before they change it while others hold it.
#pragma once

#include "pixels/base/RefCounted.h"

#include <QObject>

class QWidget;

namespace Qorva {
namespace Document {

// The counting policy, under the name the meta-object cast answers.
using LockingStrategy = MultiThreadedLocks;

// Owns nothing of its own. The count starts at 0 in every constructor, copies
// included; the holder whose release takes it to 0 deletes the object.
class Scriptable : public QObject, public RefCounted<LockingStrategy>
{
    Q_OBJECT

public:
    Scriptable();
    // Copies the parent (none in practice) and objectName; the count is 0.
    Scriptable(const Scriptable& other);
    ~Scriptable() override;

    // A new heap object made by the concrete class's copy constructor (count 0).
    virtual Scriptable* Clone() const = 0;
    // A new property panel owned by the caller, or null; context is opaque.
    virtual QWidget* MakePropertyUI(const void* context) const;

    // Drops one reference through the count base; the last one deletes the
    // object. Holders call this one, kept out of line so that one place carries
    // the note on the compiler's false warning about that delete.
    void releaseReference() const noexcept;

private:
    Scriptable& operator=(const Scriptable&) = delete;
};

} // namespace Document
} // namespace Qorva
