// Carries the test executables' precompiled header (see kl_add_test_suite).
int main() { return 0; }
