// Linked into every program of the sanitiser and fuzzing builds.
//
// Leaks reported at exit that are the system libraries' own process-wide
// state are not ours to mend: the font library's caches, which it keeps for
// the life of the process, and the C library's copy of the locale search
// path (LOCPATH), which its locale loading makes and never frees. A program
// linked with the font library's static archive has no library name in its
// frames, so its functions are named instead (all of them begin with "Fc").
// GLib (under the media engine) keeps its table of interned strings for the
// process and, when the table grows, leaves the old one to readers that may
// still hold it; the leak check then finds the old table unreferenced. Its
// frames end in GLib's own allocator (the library keeps no frame pointers).
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:^Fc\nleak:__argz_add_sep\nleak:libglib-2.0.so\n";
}

// The leak check must not follow the sanitiser's own record of each thread's
// dynamic thread-local blocks (those of libraries opened with dlopen, such
// as the spelling library). That record guesses a block's extent from an old
// C library's layout: a block that starts 16 bytes past a page boundary, as
// a small one that malloc placed first in a page does, is taken to have a
// header in the 16 bytes before it, and the range read from there is
// scanned; the scan faults and the check dies at exit ("Tracer caught signal
// 11"), in about one run in a hundred, depending only on where the heap
// happens to lie. Nothing is lost without the record: the C library
// allocates those blocks itself, and the leak check holds what it allocates
// as reachable and scans it (base/tests/sanitizer_tls_test.cpp checks both).
//
// The script engines' collectors find their roots on the machine stack, so
// locals must stay on it rather than move to the sanitiser's fake stacks.
//
// A fuzzing run records the innermost 10 frames of where each block was
// allocated and freed, not 30: a fuzz target allocates all the time, and
// walking and storing the longer stacks took about a twentieth of its run.
// A report still shows the faulting access's whole stack and the 10 frames
// nearest each allocation; replaying the input with
// ASAN_OPTIONS=malloc_context_size=30 shows the rest.
#ifdef PAGORY_FUZZ_DEFAULTS
#define PAGORY_ASAN_STACKS ":malloc_context_size=10"
#else
#define PAGORY_ASAN_STACKS ""
#endif
extern "C" const char* __asan_default_options() {
  return "intercept_tls_get_addr=0:detect_stack_use_after_return=0" PAGORY_ASAN_STACKS;
}

// Undefined behaviour that the build lets recover from (the fuzzing build
// compiles without -fno-sanitize-recover) stops the program at its first
// report, so that a fuzzer keeps the input that shows it instead of a line
// in a log nobody reads.
extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }
