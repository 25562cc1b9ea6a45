// Linked into the sanitiser builds' test and fuzz programs: leaks reported
// at exit that are the system libraries' own process-wide state are not ours
// to mend: the font library's caches, which it keeps for the life of the
// process, and the C library's copy of the locale search path (LOCPATH),
// which its locale loading makes and never frees. A program linked with the
// font library's static archive has no library name in its frames, so its
// functions are named instead (all of them begin with "Fc").
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:^Fc\nleak:__argz_add_sep\n";
}
