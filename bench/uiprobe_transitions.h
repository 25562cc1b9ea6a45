// uiprobe's page-transition command and trace:
//
//   transitions   one line per registered effect, in list order:
//                 "INDEX STYLE "TITLE" options N: LABEL|LABEL..."
//
//   --trace-transitions FILE
//                 writes a line for every transition the page window plays
//                 ("play STYLE KEY VALUE ..." with the dictionary's entries
//                 in order), one per step drawn ("step N") and one for the
//                 final frame ("final")
#ifndef BENCH_UIPROBE_TRANSITIONS_H_
#define BENCH_UIPROBE_TRANSITIONS_H_

#include <string>

class CReader_App;

// False when cmd is not the command above; *rc gets the exit code.
bool UiProbe_TransitionsCommand(const std::string& cmd, CReader_App* app, int* rc);
// Starts the trace into path (truncated); false when it cannot be opened.
bool UiProbe_TraceTransitions(const std::string& path);

#endif  // BENCH_UIPROBE_TRANSITIONS_H_
