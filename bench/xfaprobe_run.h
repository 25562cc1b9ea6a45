// xfaprobe's "run" command: a form opened with the script services,
// merged and laid out with its scripts run, then every field and draw with
// its value and every script that failed.
#ifndef BENCH_XFAPROBE_RUN_H_
#define BENCH_XFAPROBE_RUN_H_

// argv[1] is "run"; the core modules are set up by the caller. The exit
// codes are xfaprobe's.
int XFAProbe_Run(int argc, char** argv);

#endif  // BENCH_XFAPROBE_RUN_H_
