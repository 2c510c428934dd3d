// Start-up registration of the document objects' property panels: after it,
// MakePropertyUI of artistic layers and of layer combiners builds the panels
// of this library.
#pragma once

namespace Qorva {
namespace Document {

// GUI thread, once before any panel is asked for; repeating it is harmless.
void RegisterDocumentPanels();

} // namespace Document
} // namespace Qorva
