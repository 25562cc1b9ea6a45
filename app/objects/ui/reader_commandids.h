// Command identifiers handed to menu items and tool buttons made at run
// time. They come from 46000..49000, lowest free first; the main frame and
// the in-place frame route exactly that range back to the objects.
#ifndef APP_OBJECTS_UI_READER_COMMANDIDS_H_
#define APP_OBJECTS_UI_READER_COMMANDIDS_H_

#include <cstdint>

inline constexpr int32_t kReaderFirstDynamicCommand = 46000;
inline constexpr int32_t kReaderLastDynamicCommand = 49000;

// The lowest identifier not in use, marked in use. Only identifiers inside
// the range are ever marked, so once all 3001 are taken the same value past
// the range comes back until one is released.
int32_t Reader_AllocCommandId();
// The lowest identifier not in use, not marked: 46000 + the first clear
// bit, or 46000 + the count when none is clear.
int32_t Reader_FindFreeCommandId();
// Marks an identifier in use; values outside the range are ignored.
void Reader_MarkCommandId(int32_t id);
// Frees an identifier; values outside the range are ignored, and so is one
// past every identifier ever marked (it is already free).
void Reader_ReleaseCommandId(int32_t id);

// The names the host function tables use for the same calls.
inline void Reader_MarkCommandIdUsed(int32_t id) { Reader_MarkCommandId(id); }
inline void Reader_FreeCommandId(int32_t id) { Reader_ReleaseCommandId(id); }
// For tests: forgets every identifier in use.
void Reader_ResetCommandIds();

#endif  // APP_OBJECTS_UI_READER_COMMANDIDS_H_
