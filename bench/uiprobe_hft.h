// uiprobe's host function table checks, run by the test plug-in
// "hfttest.ypi" (app/hft/tests/plugin):
//
//   --plugins DIR      the plug-in host scans DIR instead of the "plugins"
//                      folder beside the program (a harness option)
//   hft NAME [ARG...]  finds the named table "HFTTest" version 1 through the
//                      server, runs its check NAME with the ARGs (the words
//                      up to the next command, one a line) and prints the
//                      check's report lines
//
//   tree               (in uiprobe.cpp) after the window tree, one line a
//                      message bar: "messagebar "TEXT" kind N[ button ID
//                      at X Y[ disabled]][ visible]", X Y the main-window
//                      point of its button's centre (the point click
//                      takes); a bar outside message-bar mode (the
//                      forms module's field bar) that has a button prints
//                      "captionbar "TEXT" button ID at X Y[ disabled]
//                      [ visible]" instead
//   key SPEC queued    (in uiprobe.cpp) the key's messages are left in the
//                      thread's queue: a check that pumps messages (the
//                      progress window's 22/4) reads them, as it reads the
//                      keys pressed while a plug-in works
//
// Exit code 0 when the check passed, 7 when it reported a failure, 4 when
// the plug-in or the check is missing, 2 for bad arguments.
#ifndef BENCH_UIPROBE_HFT_H_
#define BENCH_UIPROBE_HFT_H_

#include <string>
#include <vector>

#include "platform/system/win_types.h"

namespace plat::test {
class UiSession;
}

// Makes the plug-in host load from folder; call before the reader starts.
void UiProbe_SetPluginFolder(const std::string& folder);
bool UiProbe_IsHftCommand(const std::string& word);
// False when cmd is not "hft"; *rc gets the exit code. ARG is the next word
// unless is_command names it a command.
bool UiProbe_HftCommand(const std::string& cmd, const std::vector<std::string>& words, size_t& i,
                        bool (*is_command)(const std::string&), int* rc);

// A key press and release with modifiers (UiSession's), injected and not
// handled; its text is that of the US layout for Escape, Enter, Space,
// Tab, Backspace, letters and digits without modifiers, none otherwise.
void UiProbe_QueueKey(plat::test::UiSession& ui, UINT vk, UINT modifiers);

// The message bars of the main window and its frames, for "tree".
void UiProbe_PrintMessageBars(HWND main);

#endif  // BENCH_UIPROBE_HFT_H_
