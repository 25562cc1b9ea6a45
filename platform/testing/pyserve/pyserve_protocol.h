// What the test programs' Python server (pyserve_server.py), the program
// that starts it (pyserve_launch.cpp) and its client, the python3 of the
// tests' PATH (pyserve_client.cpp), agree on.
#ifndef PLATFORM_TESTING_PYSERVE_PYSERVE_PROTOCOL_H_
#define PLATFORM_TESTING_PYSERVE_PYSERVE_PROTOCOL_H_

namespace pyserve {

// Names the server's socket (in the abstract namespace). Set to "off" (or
// anything that names no server) before a test program starts, every run
// gets a fresh interpreter.
inline constexpr char kSocketVariable[] = "PAGORY_PYSERVE";
inline constexpr char kDisabled[] = "off";

// A request starts with this and its length (32 bits, little-endian).
inline constexpr char kMagic[4] = {'P', 'Y', 'S', '1'};

// The interpreter the server runs and the client falls back to.
inline constexpr char kPython[] = "/usr/bin/python3";

}  // namespace pyserve

#endif  // PLATFORM_TESTING_PYSERVE_PYSERVE_PROTOCOL_H_
