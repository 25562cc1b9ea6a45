// A test module without an entry point.
extern "C" __attribute__((visibility("default"))) int TestModuleAnswer() { return 7; }
