// xfaprobe's "run" command: a form opened with the script services,
// merged and laid out with its scripts run, then every field and draw with
// its value and every script that failed.
#ifndef BENCH_XFAPROBE_RUN_H_
#define BENCH_XFAPROBE_RUN_H_

#include <cstdint>
#include <string>

// argv[1] is "run"; the core modules are set up by the caller. The exit
// codes are xfaprobe's.
int XFAProbe_Run(int argc, char** argv);

class CXFA_DocView;
// Draws the page (from 0) of the laid-out view at scale 1 as "render"
// does and writes it to out as PNG; 0, or xfaprobe's exit code.
int XFAProbe_DrawPage(CXFA_DocView* view, int32_t page, const std::string& out);

#endif  // BENCH_XFAPROBE_RUN_H_
