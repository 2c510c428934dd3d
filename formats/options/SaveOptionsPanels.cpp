#include "formats/options/SaveOptionsPanels.h"

#include <QtGlobal>

#include <map>
#include <mutex>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

// The table is filled at start-up on the GUI thread, but the batch and the
// encoder make options on their threads: every access takes the lock.
struct Registry
{
    std::mutex lock;
    std::map<std::type_index, SaveOptionsPanels::Maker> makers;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

} // namespace

void SaveOptionsPanels::Register(std::type_index optionsClass, Maker maker)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    r.makers[optionsClass] = maker;
}

QObject* SaveOptionsPanels::Make(std::type_index optionsClass, FileSaveOptionsBase* options)
{
    Maker maker = nullptr;
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> guard(r.lock);
        const auto it = r.makers.find(optionsClass);
        if (it != r.makers.end()) maker = it->second;
    }
    if (!maker) {
        qWarning("No save-options panel is registered for %s", optionsClass.name());
        return nullptr;
    }
    return maker(options);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
