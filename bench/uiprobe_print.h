// uiprobe's printing: fake printers and the commands that print and read
// what was printed.
//
//   --fake-printer SPEC   (repeatable) a fake printer installed before the
//                         reader starts, in place of the CUPS scheduler:
//                         NAME[:default][,papers=PWG+PWG...][,margins=MM]
//                         [,dpi=N][,ps=2|3][,nocollate][,outside-cancel=N]
//                         [,paused][,offline]
//                         (the first paper is the default)
//   print [MODE]          the active view prints (MODE 1: at once with the
//                         saved options, 0: the print dialog), then settle
//   printsetup NAME       File > Print Setup, its dialog answered with the
//                         printer NAME and OK, then settle
//   printers              "printer NAME: STATUS | DRIVER" per printer in
//                         list order, then "default: NAME"
//   jobs DIR              each fake-printer job since the start written to
//                         DIR/job-N.pdf or .ps, with a line "job N: PRINTER
//                         "NAME" pages P copies C collate K status S"; also
//                         after the reader has ended
//
// Exit code 4 without an active view for "print", 2 for bad arguments, 5
// when a job file cannot be written.
#ifndef BENCH_UIPROBE_PRINT_H_
#define BENCH_UIPROBE_PRINT_H_

#include <string>
#include <vector>

#include "platform/system/win_fwd.h"

namespace plat::test {
class UiSession;
}

// True, once for each "printsetup", for the Print Setup dialog it armed an
// answer for: the probe's catch-all leaves it to the session.
bool UiProbe_TakeArmedPrintDialog(HWND window);
// False when words[i] is not "--fake-printer"; *rc gets the exit code.
bool UiProbe_PrintOption(const std::vector<std::string>& words, size_t& i, int* rc);
bool UiProbe_IsPrintCommand(const std::string& word);
// "printers" and "jobs", which need no reader. False for other commands.
bool UiProbe_PrintListCommand(const std::string& cmd, const std::vector<std::string>& words,
                              size_t& i, int* rc);
// Whether the reader's arguments hold a print switch ("/p", "/t").
bool UiProbe_PrintSwitchesGiven(const std::vector<std::string>& args);
// "print". False for other commands.
bool UiProbe_PrintCommand(const std::string& cmd, const std::vector<std::string>& words, size_t& i,
                          plat::test::UiSession& ui, int* rc);

#endif  // BENCH_UIPROBE_PRINT_H_
