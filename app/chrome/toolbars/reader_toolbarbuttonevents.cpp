#include "app/chrome/toolbars/ireader_toolbarbuttonevents.h"

namespace reader_toolbarbuttonevents {
// UI thread only, like the buttons that ask it.
IReader_ToolbarButtonEvents* g_events = nullptr;
}  // namespace reader_toolbarbuttonevents

void Reader_SetToolbarButtonEvents(IReader_ToolbarButtonEvents* events) {
  reader_toolbarbuttonevents::g_events = events;
}

IReader_ToolbarButtonEvents* Reader_GetToolbarButtonEvents() {
  return reader_toolbarbuttonevents::g_events;
}
