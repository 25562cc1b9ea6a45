// The page tools' cursors (open, closed and page-turn hands, the three
// magnifiers, the pointing hand over links, the guide mover), pictures of the
// object model's pack.
#ifndef APP_OBJECTS_TOOLS_READER_TOOLCURSORS_H_
#define APP_OBJECTS_TOOLS_READER_TOOLCURSORS_H_

#include <cstdint>

#include "platform/system/win_fwd.h"

// The cursor with that number, loaded at the first request and kept for the
// program's life; null for a number that is not one of the tools' cursors.
HCURSOR Reader_LoadToolCursor(int32_t id);

// Shows the cursor with that number; an unknown number leaves the cursor as
// it is.
void Reader_ShowToolCursor(int32_t id);

#endif  // APP_OBJECTS_TOOLS_READER_TOOLCURSORS_H_
