#include "app/chrome/toolbars/ireader_toolbarbuttonevents.h"

#include "app/core/config/reader_installed.h"

// UI thread only, like the buttons that ask it.
using InstalledButtonEvents = Reader_Installed<IReader_ToolbarButtonEvents>;

void Reader_SetToolbarButtonEvents(IReader_ToolbarButtonEvents* events) {
  InstalledButtonEvents::Set(events);
}

IReader_ToolbarButtonEvents* Reader_GetToolbarButtonEvents() {
  return InstalledButtonEvents::Get();
}
