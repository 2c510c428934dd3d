// A workspace with a recording image window and the retouching filter
// attached, and the pen tool's way of feeding stroke records.
#pragma once

#include "document/workspace/MessageSink.h"
#include "document/workspace/testsupport/WorkspaceTestSupport.h"
#include "retouch/filter/Larkfen.h"

#include <QImage>

#include <vector>

namespace FilterTest {

using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::Document;
using Qorva::Document::Filters::Larkfen;
using Qorva::Document::Filters::StrokeExcluded;
using Qorva::Document::Filters::StrokeFree;
using Qorva::Document::Filters::StrokeProcessed;
using Qorva::Document::Filters::StrokeSelected;

// An RGB(A) single-layer document (layer id 1) from an image.
shared_ptr<DocumentData> documentFromImage(const QImage& image);

// Keeps what the filter reports through the workspace's message sink.
class RecordingSink : public MessageSink
{
public:
    eAnswer Question(const QString&, const QString&, const QString&) override { return AnswerCancel; }
    void Critical(const QString& title, const QString& text) override { criticals << title << text; }
    void Warning(const QString& title, const QString& text) override
    {
        titles << title;
        warnings << text;
    }

    QStringList titles;
    QStringList warnings;
    QStringList criticals;
};

struct Session
{
    explicit Session(const shared_ptr<DocumentData>& doc);
    ~Session();

    // Entries of the filter's isolation group.
    int steps() const;
    // A stroke as the pen tool sends it: press, moves, release.
    void stroke(const std::vector<PointT<double>>& points, int firstPhase = Larkfen::PhaseStrokeStart);
    // Returns when every queued record has been evaluated and the filter's
    // transaction is closed; false on time-out.
    bool waitIdle(int expectedSteps, int timeoutMs = 60000);
    const DataChannel& storedMap() const;
    unsigned char mapAt(int x, int y) const;

    RecordingSink sink;
    WorkSpace ws;
    WorkspaceTest::FakeImageWindow window;
    SmartPtr<Larkfen> filter;
    // The texts of the warnings the sink was given.
    const QStringList& warnings = sink.warnings;
};

unsigned char sample(const DataChannel& channel, int x, int y);

} // namespace FilterTest
