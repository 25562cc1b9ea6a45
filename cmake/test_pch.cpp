// Carries the precompiled headers of the test executables and of the
// libraries (see cmake/PagoryHelpers.cmake).
int main() { return 0; }
