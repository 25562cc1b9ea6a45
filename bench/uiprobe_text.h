// uiprobe's text selection and clipboard commands:
//
//   selection           "selection: FIRST-LAST TEXT", the active document's
//                       selected pages (1-based) and its selected text on
//                       one line ("\r\n" written as the four characters
//                       \r\n); "selection: none" without a selection
//   clip [FILE.png]     one line per clipboard entry: "clip: NAME SIZE"
//                       (CF_UNICODETEXT as "clip: CF_UNICODETEXT SIZE TEXT");
//                       with FILE a CF_DIB or CF_BITMAP entry is written
//                       as a PNG picture
//   popup               the item tree of the last menu loop that ended:
//                       "popup: ID TEXT enabled|disabled [checked]", a
//                       sub-menu's items indented
//   waitsearch [results]
//                       runs the session until no find or full-search worker
//                       runs and the queue is idle (at most 60 s; exit 4
//                       otherwise), then "search: STATE", the find
//                       controller's state; with "results" then as below
//   results             the full-search pane's tree: "results: DEPTH IMAGE
//                       LABEL [PAGE]" per item in order (PAGE, the 0-based
//                       page index, for text and comment hits), then
//                       "results-state: STATE", "results-check: ID 0|1" for
//                       the four options, "results-place: INDEX KIND TEXT
//                       [selected]" per entry of the folder combo and
//                       "results-static: ID TEXT" for statics 10440-10446
//   findbar             one line per button of the find toolbar: "findbar:
//                       NAME X Y enabled|disabled", its centre in
//                       main-window points and its state as the toolbar
//                       computes it, an edit box's with its text in quotes
// and the option
//   --codepage N        the process code page for the run (1252, 932, 936,
//                       949, 950 or 65001)
#ifndef BENCH_UIPROBE_TEXT_H_
#define BENCH_UIPROBE_TEXT_H_

#include <string>
#include <vector>

class CReader_App;

namespace plat::test {
class UiSession;
}

// Whether `word` names one of the commands.
bool UiProbe_IsTextCommand(const std::string& word);
// True when `word` (with its value at words[i + 1]) is the option; i is
// advanced past the value. *rc gets 2 for a bad value.
bool UiProbe_TextOption(const std::vector<std::string>& words, size_t& i, int* rc);
// True when `cmd` is one of the commands; its arguments are taken from
// words at i (advanced past them) and *rc gets 2 for bad arguments, 4 when
// something is missing and 5 when a file cannot be written.
bool UiProbe_TextCommand(const std::string& cmd, const std::vector<std::string>& words, size_t& i,
                         plat::test::UiSession& ui, CReader_App* app, int* rc);

#endif  // BENCH_UIPROBE_TEXT_H_
