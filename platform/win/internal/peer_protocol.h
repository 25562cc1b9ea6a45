// The wire format between instances: length-prefixed frames over a Unix
// socket, read as hostile input. A frame is an 8-byte little-endian payload
// length, a type byte, then the payload; sizes are checked before anything
// is allocated, unknown types end the connection.
#ifndef PLATFORM_WIN_INTERNAL_PEER_PROTOCOL_H_
#define PLATFORM_WIN_INTERNAL_PEER_PROTOCOL_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/system/win_types.h"

namespace plat {
namespace peer {

enum FrameType : uint8_t {
  kFind = 1,       // class?, title? -> window, thread
  kSend = 2,       // window, WM_COPYDATA's dwData and bytes -> result
  kPost = 3,       // window, message, wParam, lParam -> ok, error
  kQuery = 4,      // window, what -> ok, number, text
  kRequest = 5,    // window, what, arguments -> ok
  kBroadcast = 6,  // WM_SETTINGCHANGE's wParam and text -> ok
  kReply = 7,
};

enum QueryWhat : uint8_t { kIsWindow = 1, kThread = 2, kClassName = 3, kText = 4 };
enum RequestWhat : uint8_t { kShow = 1, kPosition = 2, kForeground = 3, kToTop = 4 };

// The largest WM_COPYDATA payload, and the largest frame.
constexpr uint64_t kMaxCopyData = 64ull << 20;
constexpr uint64_t kMaxFrame = kMaxCopyData + 4096;
// The payload is read and grown in pieces of this size.
constexpr size_t kFramePiece = size_t{1} << 20;
// Connections served at once; more are closed unanswered. Each waits at
// most kIdleSeconds for the next bytes of its request.
constexpr int kMaxConnections = 64;
constexpr int kIdleSeconds = 10;
// The largest coordinate and size a peer's placement request may give (the
// range of X11's window coordinates).
constexpr int32_t kMaxCoordinate = 32767;

struct Frame {
  uint8_t type = 0;
  std::vector<uint8_t> payload;
};

// Where frames come from: reads exactly n bytes or fails.
using ReadExact = std::function<bool(void* buffer, size_t n)>;

// Reads one frame; false at the end, on a short read, an oversized length
// or an unknown type. read is asked for at most kFramePiece bytes at a
// time, so the payload never holds much more than what arrived.
bool ReadFrame(const ReadExact& read, Frame* frame);
std::vector<uint8_t> EncodeFrame(uint8_t type, const std::vector<uint8_t>& payload);

// Payload building and bounded reading.
class Writer {
 public:
  void U8(uint8_t v) { bytes.push_back(v); }
  void U32(uint32_t v);
  void U64(uint64_t v);
  void Str(const std::u16string& s);
  void Raw(const void* data, size_t n);
  std::vector<uint8_t> bytes;
};

class Reader {
 public:
  explicit Reader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  bool U8(uint8_t* v);
  bool U32(uint32_t* v);
  bool U64(uint64_t* v);
  bool Str(std::u16string* s);
  // The rest of the payload.
  const uint8_t* Rest(size_t* n);

 private:
  const std::vector<uint8_t>& bytes_;
  size_t at_ = 0;
};

// Answers one request frame of a peer with this process's windows. False
// for a malformed request (the connection then ends without a reply).
bool HandleRequest(const Frame& request, Frame* reply);

// The layer's message that carries a peer's request (ShowWindow,
// SetWindowPos, SetForegroundWindow, BringWindowToTop) to the window's own
// thread as a send; DefWindowProcW carries it out. lParam points to a
// PeerRequest valid during the send.
constexpr UINT kPeerRequestMessage = 0x039A;
struct PeerRequest {
  uint8_t what;
  int64_t a;
  int32_t x, y, cx, cy;
  uint32_t flags;
};
LRESULT CarryOutRequest(HWND hwnd, LPARAM request);

// Set while a thread serves a peer's request, so the window functions it
// calls stay within this process.
extern thread_local bool t_from_peer;

// The calls of the window functions on remote handles. Each sets the last
// error as the function it stands for documents.
HWND FindRemote(HWND child_after, const char16_t* class_name, const char16_t* title);
bool RemoteSend(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD timeout_ms,
                LRESULT* result);
BOOL RemotePost(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL RemoteIsWindow(HWND hwnd);
DWORD RemoteThread(HWND hwnd, DWORD* process_id);
int RemoteText(HWND hwnd, bool class_name, char16_t* buffer, int size);
BOOL RemoteRequest(HWND hwnd, RequestWhat what, int64_t a = 0, int32_t x = 0, int32_t y = 0,
                   int32_t cx = 0, int32_t cy = 0, uint32_t flags = 0);
// Sends WM_SETTINGCHANGE to every peer's top-level windows (not when the
// broadcast itself came from a peer).
void BroadcastSettingChange(WPARAM wParam, LPARAM lParam);

}  // namespace peer
}  // namespace plat

#endif  // PLATFORM_WIN_INTERNAL_PEER_PROTOCOL_H_
