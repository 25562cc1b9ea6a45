// uiprobe's script commands, run as the JavaScript Console runs its input
// (the active document's runtime with the document current, else the
// application's; the console event):
//
//   js TEXT       runs TEXT
//   jsfile PATH   runs the file's text (UTF-8)
//
// Each prints the run's result line, then every line the script printed
// with console.println, one per line. Exit code 4 when no runtime exists.
//
// --script-budget MS (a harness option) sets the wall-time budget of every
// script run, so a check of a stuck script takes a fraction of a second.
#ifndef BENCH_UIPROBE_JS_H_
#define BENCH_UIPROBE_JS_H_

#include <string>
#include <vector>

class CReaderWinApp;

// Stores the budget the option names; false for a value that is no number.
bool UiProbe_SetScriptBudget(const std::string& milliseconds);
// Hands the stored budget to the reader's script host (nothing without
// the option or the module).
void UiProbe_ApplyScriptBudget(CReaderWinApp* app);
bool UiProbe_IsJsCommand(const std::string& word);
// False when cmd is none of the commands above; *rc gets the exit code.
bool UiProbe_JsCommand(const std::string& cmd, const std::vector<std::string>& words, size_t& i,
                       CReaderWinApp* app, int* rc);

#endif  // BENCH_UIPROBE_JS_H_
