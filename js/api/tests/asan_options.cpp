// The collector scans the machine stack for pointers. AddressSanitizer's
// fake stacks would move locals off it, so they are off in every program
// that links the engine.
extern "C" const char* __asan_default_options() { return "detect_stack_use_after_return=0"; }
