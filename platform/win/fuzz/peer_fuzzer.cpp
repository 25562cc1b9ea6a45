// Hostile frames for the instance protocol: the input is read as the bytes
// a peer writes to a connection, frame after frame, each answered as the
// listener answers it. The libFuzzer target plat_win_peer_fuzzer and,
// through PlatWinPeerFuzzOne, the seed replay of the test suite.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/win/internal/peer_protocol.h"

int PlatWinPeerFuzzOne(const uint8_t* data, size_t size) {
  size_t at = 0;
  const plat::peer::ReadExact read = [&](void* buffer, size_t n) {
    if (size - at < n) return false;
    std::memcpy(buffer, data + at, n);
    at += n;
    return true;
  };
  plat::peer::Frame request, reply;
  // A connection carries one request; the rest of the input tests that a
  // reader never goes past what it was given.
  for (int frames = 0; frames < 16 && plat::peer::ReadFrame(read, &request); ++frames) {
    if (request.type != plat::peer::kReply) plat::peer::HandleRequest(request, &reply);
  }
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PlatWinPeerFuzzOne(data, size);
}
#endif
