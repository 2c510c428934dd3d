/*
 * Exercises intrusive reference counting: SmartPtr copies share one object, while SharedPtr hands
 * out a private clone on write access when the object is shared. Counted is the object managed in
 * these tests; its destructor bumps an outside counter, so a test can tell when and how often
 * destruction happens. That counter must outlive the pointers, which is why it is declared before
 * them.
 */
#include "pixels/base/RefCounted.h"
#include "pixels/base/SharedPtr.h"
#include "pixels/base/SmartPtr.h"

#include <gtest/gtest.h>

using namespace Qorva;

namespace {

struct Counted : RefCounted<MultiThreadedLocks>
{
    explicit Counted(int v = 0, int* deaths = nullptr) : value(v), deaths(deaths) {}
    // Copying takes the deaths pointer along, so the destruction of a copy counts as well.
    Counted(const Counted&) = default;
    ~Counted() override
    {
        if (deaths) ++*deaths;
    }
    int value;
    int* deaths;
};

TEST(SharedOwnership, NullPointerCopiesAndReleasesWithoutEffect)
{
    SmartPtr<Counted> a;
    SmartPtr<Counted> b(a);
    b.reset();
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
}

TEST(SharedOwnership, LastReleaseDestroysOnce)
{
    int deaths = 0;
    {
        SmartPtr<Counted> a(new Counted(1, &deaths));
        SmartPtr<Counted> b = a;
        EXPECT_EQ(a->refCount(), 2);
        a.reset();
        EXPECT_EQ(deaths, 0);
        EXPECT_EQ(b->refCount(), 1);
    }
    // Leaving the scope released b, the last owner: its count fell from 1 to 0 and deaths became
    // 1.
    EXPECT_EQ(deaths, 1);
}

TEST(SharedOwnership, SelfAssignmentKeepsObjectAndCount)
{
    int deaths = 0;
    SmartPtr<Counted> a(new Counted(1, &deaths));
    SmartPtr<Counted>& alias = a;
    a = alias;
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(a->refCount(), 1);
}

TEST(SharedOwnership, AssigningObjectKeptAliveOnlyByOldPointerIsSafe)
{
    // holder keeps inner alive; assigning inner's pointer over holder must not free it first.
    struct Holder : RefCounted<>
    {
        SmartPtr<Counted> inner;
    };
    int deaths = 0;
    SmartPtr<Holder> h(new Holder);
    h->inner = new Counted(5, &deaths);
    SmartPtr<Counted> p = h->inner;
    h->inner = p; // same object: nothing happens
    h.reset();    // inner survives through p
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(p->value, 5);
}

TEST(SharedOwnership, CopyOfRefCountedStartsAtZero)
{
    SmartPtr<Counted> a(new Counted(3));
    Counted copy(*a);
    EXPECT_EQ(copy.refCount(), 0);
    Counted target(4);
    target = *a;
    EXPECT_EQ(target.refCount(), 0);
}

TEST(SharedOwnership, WriteAccessClonesOnlyWhenShared)
{
    SharedPtr<Counted> a(new Counted(7));
    Counted* original = a.get();
    EXPECT_EQ(a.data(), original) << "count 1: the object itself";

    SharedPtr<Counted> b = a;
    // There are two owners here, so write access moves b to a copy and the original's count drops
    // from 2 to 1.
    Counted* clone = b.data();
    EXPECT_NE(clone, original);
    EXPECT_EQ(clone->value, 7);
    EXPECT_EQ(clone->refCount(), 1);
    EXPECT_EQ(a.get(), original);
    EXPECT_EQ(original->refCount(), 1);
}

} // namespace
