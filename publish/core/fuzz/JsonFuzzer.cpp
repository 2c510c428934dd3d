// Fuzz target of the JSON reader: any bytes, read as UTF-8, must parse or be
// refused without a crash, a hang or unbounded recursion, and the printer must
// handle whatever was stored.
#include "publish/core/JsonItem.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    Qorva::Publish::JsonItem item;
    int position = 0;
    if (item.Parse(text, position)) {
        (void)item.toString();
        for (int i = 0; i < item.getItemsNumber(); ++i)
            (void)item.getItem(i)->toString();
    }
    return 0;
}
