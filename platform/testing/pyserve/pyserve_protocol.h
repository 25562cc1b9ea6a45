// What the test programs' Python server (pyserve_server.py), the program
// that starts it (pyserve_launch.cpp) and its client, the python3 of the
// tests' PATH (pyserve_client.cpp), agree on.
#ifndef PLATFORM_TESTING_PYSERVE_PYSERVE_PROTOCOL_H_
#define PLATFORM_TESTING_PYSERVE_PYSERVE_PROTOCOL_H_

#include <sys/socket.h>
#include <sys/un.h>

#include <cstddef>
#include <cstring>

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

// Fills address with the socket's name in the abstract namespace and
// answers its length, or 0 when the name does not fit.
inline socklen_t AbstractAddress(const char* name, sockaddr_un* address) {
  *address = {};
  address->sun_family = AF_UNIX;
  const size_t length = std::strlen(name);
  if (length + 1 > sizeof(address->sun_path)) return 0;
  std::memcpy(address->sun_path + 1, name, length);
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
}

}  // namespace pyserve

#endif  // PLATFORM_TESTING_PYSERVE_PYSERVE_PROTOCOL_H_
