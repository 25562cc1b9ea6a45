// uiprobe's answers to modal windows: which window an "answer MATCH ID
// [TEXT]" takes, and how it answers it.
#ifndef BENCH_UIPROBE_ANSWER_H_
#define BENCH_UIPROBE_ANSWER_H_

#include <string>

#include "platform/system/win_types.h"

// True when MATCH names the modal window: its caption, a message box's
// text, "TEXTn" for the program's string n as either of them, or a number,
// the id of the dialog template the window was made from.
bool UiProbe_AnswerMatches(const std::string& match, HWND window);

bool UiProbe_IsMessageBox(HWND window);
// The message box's text control (the store box's hidden edit), else null.
HWND UiProbe_MessageText(HWND window);
// The message box's text, as the program gave it.
std::u16string UiProbe_MessageString(HWND window);

// Types TEXT (when not empty) into the window's edit control, the focused
// one first, then presses the button ID as a click would, so the dialog
// takes its fields as on OK; a message box, or a dialog without that
// button, is ended with ID.
void UiProbe_Answer(HWND window, int id, const std::u16string& text);

#endif  // BENCH_UIPROBE_ANSWER_H_
