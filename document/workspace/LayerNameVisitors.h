// The numbering rules behind automatic names ("Layer 5", "Sky copy 2") and the
// walks that collect the numbers already used in a layer tree.
#pragma once

#include "document/model/LayerTypes.h"
#include "document/model/LayerVisitor.h"

#include <QString>

namespace Qorva {
namespace Document {

// The number of an automatic name: the text after the last blank of the
// trimmed name, read as a base-10 integer. The word before it is not looked
// at, so "Background 3" counts as 3.
struct sMaxNameProcessing
{
    // False when the name carries no number.
    static bool NameNumber(const QString& name, int& number);
    // Raises maxNumber to the name's number when it has one.
    static void Process(const QString& name, int& maxNumber);
};

// The copy numbering: a source name is split into the base of its copies and
// a start count; every existing name that continues that base raises the count.
struct sMaxDuplicateNameProcessing
{
    static const QString& CopyMarker();
    static void SplitSource(const QString& name, QString& base, int& count);
    static void Process(const QString& candidate, const QString& base, int& count);
    // The name for count + 1: the base alone for the first copy.
    static QString Result(const QString& base, int count);
};

// Counts groups (kind 0) or every other layer (any other kind) apart.
class FindMaxLayerNameId : public LayerVisitor, public sMaxNameProcessing
{
public:
    explicit FindMaxLayerNameId(eLayerType kind_) : LayerVisitor(true, true), kind(kind_) {}
    void VisitLayerGroup(const LayerGroup* group) override;
    void UnhandledVisit(const Layer* layer) override;

    int maxNumber = 0;
    eLayerType kind;
};

class FindNextDuplicateName : public LayerVisitor, public sMaxDuplicateNameProcessing
{
public:
    explicit FindNextDuplicateName(const QString& base_, int count_)
        : LayerVisitor(true, true), count(count_), base(base_)
    {
    }
    void UnhandledVisit(const Layer* layer) override;

    int count;
    QString base;
};

// The largest layer id of a tree, groups included.
class FnMaxLayerId : public LayerVisitor
{
public:
    FnMaxLayerId() : LayerVisitor(true, true) {}
    void UnhandledVisit(const Layer* layer) override;

    unsigned maxId = 0;
};

} // namespace Document
} // namespace Qorva
