// Automatic names of new and copied objects.
#include "document/workspace/LayerNameVisitors.h"

#include "document/model/Layer.h"
#include "document/model/LayerGroup.h"

#include <QChar>

namespace Qorva {
namespace Document {

// "Layer 12" gives 12; "Layer" and "Layer12" have no blank and return false. A last word that is
// no number also returns false, with number set to 0, so callers have to check the result first.
bool sMaxNameProcessing::NameNumber(const QString& name, int& number)
{
    const QString trimmed = name.trimmed();
    // Only the blank separates the number; a tab or other white space does not.
    const int blank = trimmed.lastIndexOf(QLatin1Char(' '));
    if (blank < 0) return false;
    bool ok = false;
    number = trimmed.mid(blank + 1).toInt(&ok, 10);
    return ok;
}

// Only raises maxNumber, so its starting value is a lower limit and names without a number have no
// effect.
void sMaxNameProcessing::Process(const QString& name, int& maxNumber)
{
    int number = 0;
    if (NameNumber(name, number) && number > maxNumber) maxNumber = number;
}

// The marker includes its leading blank, so "Skycopy" does not contain it.
const QString& sMaxDuplicateNameProcessing::CopyMarker()
{
    static const QString marker = QStringLiteral(" copy");
    return marker;
}

namespace {

// What follows the last copy marker of a name: -1 no marker, 0 nothing,
// 1 a white-space character (the rest read as a number into value, or 1),
// 2 anything else.
int tailAfterMarker(const QString& name, int& end, bool& numeric, int& value)
{
    const QString& marker = sMaxDuplicateNameProcessing::CopyMarker();
    const int p = name.lastIndexOf(marker);
    if (p < 0) return -1;
    end = p + marker.size();
    if (end == name.size()) return 0;
    if (!name.at(end).isSpace()) return 2;
    // The white-space character itself is skipped. If nothing follows it, toInt fails and numeric
    // is false.
    value = name.mid(end + 1).toInt(&numeric, 10);
    return 1;
}

} // namespace

// Splits the name into the text that copies share and the number already used. "Sky" gives "Sky
// copy" and 0, "Sky copy" gives the same base and 1, "Sky copy 4" gives it with 4.
void sMaxDuplicateNameProcessing::SplitSource(const QString& name, QString& base, int& count)
{
    int end = 0, value = 0;
    bool numeric = false;
    switch (tailAfterMarker(name, end, numeric, value)) {
    case 0:
        base = name;
        count = 1;
        return;
    case 1:
        if (!numeric) {
            base = name.left(end);
            count = 1;
        } else if (value >= 0) {
            base = name.left(end);
            count = value;
        } else {
            // A negative number is not taken as a copy number: "Sky copy -2" becomes the base "Sky
            // copy -2 copy".
            base = name + CopyMarker();
            count = 0;
        }
        return;
    // Covers both a name without marker and one where the marker runs on into a word, such as "Sky
    // copying".
    default:
        base = name + CopyMarker();
        count = 0;
    }
}

void sMaxDuplicateNameProcessing::Process(const QString& candidate, const QString& base, int& count)
{
    int end = 0, value = 0;
    bool numeric = false;
    const int tail = tailAfterMarker(candidate, end, numeric, value);
    // Only names with exactly the same base compete. For the base "Sky copy", "Sky copy 4" counts
    // as 4 and "Sky copy b" as 1, while "Sea copy 9" is ignored.
    if (tail < 0 || tail == 2 || candidate.left(end) != base) return;
    const int found = tail == 0 ? 1 : (numeric ? value : 1);
    if (found > count) count = found;
}

// Takes the highest number in use and names the next copy. A count of 0 gives the bare base "Sky
// copy", a count of 1 gives "Sky copy 2".
QString sMaxDuplicateNameProcessing::Result(const QString& base, int count)
{
    ++count;
    return count > 1 ? QStringLiteral("%1 %2").arg(base).arg(count) : base;
}

void FindMaxLayerNameId::VisitLayerGroup(const LayerGroup* group)
{
    if (kind == LayerTypeGroup) Process(group->name(), maxNumber);
}

void FindMaxLayerNameId::UnhandledVisit(const Layer* layer)
{
    // The layer's own type is not compared with kind, so the layers arriving here share one
    // numbering for all kinds other than groups.
    if (kind != LayerTypeGroup) Process(layer->name(), maxNumber);
}

// The base has to be set before the traversal; afterwards count holds the highest number found, in
// the form Result expects.
void FindNextDuplicateName::UnhandledVisit(const Layer* layer)
{
    Process(layer->name(), base, count);
}

void FnMaxLayerId::UnhandledVisit(const Layer* layer)
{
    // Keeps the larger id, so the order in which layers are visited does not matter.
    if (layer->id() > maxId) maxId = layer->id();
}

} // namespace Document
} // namespace Qorva
