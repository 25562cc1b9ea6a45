// uiprobe's rich media command:
//   richmedia  the "RichMedia" module's players in start order, one line
//              each: `player NM KIND WINDOW L T R B FOLDER`, KIND embedded,
//              windowed or fullscreen, WINDOW live or gone, the player's
//              rectangle in main-window coordinates (0 0 0 0 without a
//              window) and FOLDER present or gone; a non-embedded player
//              adds its host window's `caption 0|1 topmost 0|1`. Then
//              `hand: 0|1` (the current cursor is the module's hand),
//              `tip: 0|1` (its tip window is shown), `fullscreen: 0|1`
//              (the module's full-screen flag) and `folders: N` (the folders
//              in the private temporary folder). No module: exit 4.
#ifndef BENCH_UIPROBE_RICHMEDIA_H_
#define BENCH_UIPROBE_RICHMEDIA_H_

#include <string>

#include "platform/system/win_types.h"

class CReader_App;

bool UiProbe_IsRichMediaCommand(const std::string& word);
// True when `cmd` is the command above; *rc gets 4 without the module.
bool UiProbe_RichMediaCommand(const std::string& cmd, CReader_App* app, HWND main, int* rc);

#endif  // BENCH_UIPROBE_RICHMEDIA_H_
