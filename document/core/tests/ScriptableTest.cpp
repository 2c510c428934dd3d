/*
 * Checks how document objects are counted, copied on write and deleted when shared_ptr holders
 * share them. The tests use a small Scriptable subclass that counts its live and destroyed
 * instances, so a missing or double delete shows up as a wrong number. Most tests follow one or
 * two holders through data(), assignment, move and reset. The last one lets several threads write
 * at once, each through its own holder.
 */
#include "document/core/shared_ptr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace Qorva;
using namespace Qorva::Document;

namespace {

// Atomic because the threaded test clones and deletes from several threads. SetUp resets only this
// counter; g_live must return to 0 by itself as the holders go.
std::atomic<int> g_deaths{0};
std::atomic<int> g_live{0};

// A document object with one value and a death counter.
class Note : public Scriptable
{
public:
    explicit Note(int v = 0) : value(v)
    {
        setObjectName("Note");
        ++g_live;
    }
    // Passing other to the Scriptable base is what carries the object name over; the reference
    // count is not copied and starts at 0.
    Note(const Note& other) : Scriptable(other), value(other.value) { ++g_live; }
    ~Note() override
    {
        ++g_deaths;
        --g_live;
    }
    Scriptable* Clone() const override { return new Note(*this); }
    int value;
};

class ScriptableTest : public ::testing::Test
{
protected:
    void SetUp() override { g_deaths = 0; }
};

TEST_F(ScriptableTest, ExclusiveDataOnNullDoesNothing)
{
    shared_ptr<Note> p;
    p.ExclusiveData();
    EXPECT_TRUE(p.isNull());
    // data() on a null holder returns null, so a writer has to check before using it.
    EXPECT_EQ(p.data(), nullptr);
}

TEST_F(ScriptableTest, ExclusiveDataAtCountOneKeepsTheObject)
{
    shared_ptr<Note> p(new Note(1));
    const Note* before = p.get();
    EXPECT_EQ(before->refCount(), 1);
    p.ExclusiveData();
    EXPECT_EQ(p.get(), before);
    EXPECT_EQ(p.data(), before);
    EXPECT_EQ(g_deaths, 0);
}

TEST_F(ScriptableTest, ExclusiveDataWithTwoHoldersClonesForTheWriter)
{
    shared_ptr<Note> a(new Note(7));
    shared_ptr<Note> b(a);
    const Note* first = a.get();
    EXPECT_EQ(first->refCount(), 2);

    // The count is 2, so b moves to a clone and drops its reference on the first note. The value 8
    // goes into the clone, and a still reads 7.
    b.data()->value = 8;

    EXPECT_EQ(a.get(), first);
    EXPECT_NE(b.get(), first);
    EXPECT_EQ(a->refCount(), 1);
    EXPECT_EQ(b->refCount(), 1);
    EXPECT_EQ(a->value, 7);
    EXPECT_EQ(b->value, 8);
    EXPECT_EQ(b->objectName(), "Note");
    EXPECT_EQ(g_deaths, 0);
}

TEST_F(ScriptableTest, CopyStartsAtCountZeroWithTheSourceName)
{
    shared_ptr<Note> a(new Note(3));
    shared_ptr<Note> b(a);
    a.data(); // count 2 -> a gets a clone
    // A local object at count 0 must not be given to a holder, whose last release would try to
    // delete it.
    Note copy(*b.get());
    EXPECT_EQ(copy.refCount(), 0);
    EXPECT_EQ(copy.objectName(), "Note");
    EXPECT_EQ(copy.parent(), nullptr);
}

TEST_F(ScriptableTest, AssignmentAndResetCountAndDeleteOnce)
{
    shared_ptr<Note> a(new Note(1));
    shared_ptr<Note> b(new Note(2));
    a = b; // the first note loses its only holder
    EXPECT_EQ(g_deaths, 1);
    EXPECT_EQ(b->refCount(), 2);
    // Assigning through a reference reaches the same-object check in assign, which returns before
    // touching the count.
    const shared_ptr<Note>& self = a;
    a = self; // self-assignment keeps the object
    EXPECT_EQ(b->refCount(), 2);
    // A move hands over the reference, so the count stays 2 and a is left null.
    shared_ptr<Note> c(std::move(a));
    EXPECT_TRUE(a.isNull());
    EXPECT_EQ(c->refCount(), 2);
    b.reset();
    c.reset();
    // Dropping b takes the count from 2 to 1, and dropping c deletes the second note.
    EXPECT_EQ(g_deaths, 2);
}

TEST_F(ScriptableTest, MetaCastAnswersTheDeclaredNames)
{
    shared_ptr<Note> p(new Note);
    Note* n = p.data();
    QObject* o = n;
    EXPECT_EQ(static_cast<void*>(o), static_cast<void*>(n)); // QObject is the first base
    EXPECT_EQ(n->qt_metacast(nullptr), nullptr);
    EXPECT_EQ(n->qt_metacast("Qorva::Document::Scriptable"), static_cast<void*>(n));
    EXPECT_EQ(n->qt_metacast("QObject"), static_cast<void*>(o));
    // The count base comes after QObject in the object, so the cast must return a shifted address
    // and not that of the note itself.
    EXPECT_EQ(n->qt_metacast("RefCounted<LockingStrategy>"),
              static_cast<void*>(static_cast<RefCounted<LockingStrategy>*>(n)));
    EXPECT_NE(n->qt_metacast("RefCounted<LockingStrategy>"), static_cast<void*>(n));
    EXPECT_EQ(n->qt_metacast("Qorva::Document::Layer"), nullptr);
    EXPECT_STREQ(Scriptable::staticMetaObject.className(), "Qorva::Document::Scriptable");
    EXPECT_EQ(n->MakePropertyUI(nullptr), nullptr);
}

TEST_F(ScriptableTest, DerivedPointerConvertsToBaseAndBack)
{
    shared_ptr<Note> n(new Note(5));
    // The conversion shares the object and does not copy it: one more reference each time, so 2
    // here and 3 after the cast back.
    shared_ptr<Scriptable> base(n);
    EXPECT_EQ(base.get(), n.get());
    EXPECT_EQ(n->refCount(), 2);
    shared_ptr<Note> back = static_pointer_cast<Note>(base);
    EXPECT_EQ(back.get(), n.get());
    EXPECT_EQ(back->value, 5);
    EXPECT_EQ(n->refCount(), 3);
}

// Threads each write through their own pointer to one shared object: every
// writer gets its own clone and the shared object dies exactly once.
TEST_F(ScriptableTest, ConcurrentWritersEachGetAClone)
{
    constexpr int Threads = 4;
    // Repeated because the order in which the threads read and drop the count varies from run to
    // run.
    for (int round = 0; round < 50; ++round) {
        g_deaths = 0;
        std::vector<shared_ptr<Note>> holders;
        {
            // The scope ends this extra holder before the threads start, so the count equals the
            // number of writers.
            shared_ptr<Note> original(new Note(1));
            for (int i = 0; i < Threads; ++i)
                holders.push_back(original);
        }
        std::vector<const Note*> written(Threads);
        std::vector<std::thread> threads;
        for (int i = 0; i < Threads; ++i)
            threads.emplace_back([&, i] {
                // Each thread touches only its own holder and its own slot in written, so the test
                // needs no lock.
                Note* n = holders[i].data();
                n->value = 100 + i;
                written[i] = n;
            });
        for (auto& t : threads)
            t.join();
        // Each holder has its own object; the original survives only as one of them.
        EXPECT_EQ(g_live.load(), Threads);
        for (int i = 0; i < Threads; ++i) {
            EXPECT_EQ(holders[i]->value, 100 + i);
            EXPECT_EQ(holders[i]->refCount(), 1);
            for (int j = 0; j < i; ++j)
                EXPECT_NE(written[i], written[j]);
        }
        holders.clear();
        EXPECT_EQ(g_live.load(), 0);
    }
}

} // namespace
