// Linked into the sanitiser builds' test and fuzz programs: leaks reported
// at exit that are the system font library's process-wide caches, which it
// keeps for the life of the process, are not ours to mend.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
