// Painting helpers of the owner-drawn lists of the customisation dialogs:
// their colours and solid fills.
#ifndef DIALOGS_READER_LISTPAINT_H_
#define DIALOGS_READER_LISTPAINT_H_

#include "platform/gdi/gdi_types.h"
#include "platform/system/win_types.h"

inline constexpr COLORREF kReaderListSelection = RGB(187, 215, 255);
inline constexpr COLORREF kReaderCommandStrip = RGB(219, 216, 209);
inline constexpr COLORREF kReaderCommandBody = RGB(249, 248, 247);
inline constexpr COLORREF kReaderShortcutStrip = RGB(243, 243, 243);
inline constexpr COLORREF kReaderListWhite = RGB(255, 255, 255);
inline constexpr COLORREF kReaderShortcutText = RGB(0, 0, 255);
// The icon strip at the left of the command and shortcut rows.
inline constexpr int kReaderListStripWidth = 25;

void Reader_FillListRect(HDC dc, const RECT& rect, COLORREF color);
// A one-pixel frame in the selection colour and its inside filled with it.
void Reader_PaintListSelection(HDC dc, const RECT& row);
// The strip colour over the left 25 pixels of rect, the body colour over
// the rest.
void Reader_PaintListStrip(HDC dc, const RECT& rect, COLORREF strip, COLORREF body);

#endif  // DIALOGS_READER_LISTPAINT_H_
