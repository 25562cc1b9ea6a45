// xfaprobe's "classes" command: the binding classes as a fresh runtime
// receives them from the class registry.
#ifndef BENCH_XFAPROBE_CLASSES_H_
#define BENCH_XFAPROBE_CLASSES_H_

// argv[1] is "classes"; the exit codes are xfaprobe's.
int XFAProbe_Classes(int argc, char** argv);

#endif  // BENCH_XFAPROBE_CLASSES_H_
