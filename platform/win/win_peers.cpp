#include "platform/win/win_peers.h"

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "base/ckl_widestring.h"
#include "base/kl_file.h"
#include "platform/system/handle_table.h"
#include "platform/system/win_kernel.h"
#include "platform/win/internal/peer_protocol.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"

namespace plat {
namespace peer {

// --- Frames -------------------------------------------------------------------

bool ReadFrame(const ReadExact& read, Frame* frame) {
  uint8_t header[9];
  if (!read(header, sizeof header)) return false;
  uint64_t length = 0;
  for (int i = 7; i >= 0; --i) length = length << 8 | header[i];
  const uint8_t type = header[8];
  // Both checked before a byte of the payload is allocated.
  if (length > kMaxFrame || type < kFind || type > kReply) return false;
  frame->type = type;
  // The buffer grows with the bytes that arrive: a peer that claims the
  // largest frame and sends nothing holds no more than one piece.
  frame->payload.clear();
  size_t at = 0;
  while (at < length) {
    const size_t piece = std::min<size_t>(static_cast<size_t>(length) - at, kFramePiece);
    frame->payload.resize(at + piece);
    if (!read(frame->payload.data() + at, piece)) return false;
    at += piece;
  }
  return true;
}

std::vector<uint8_t> EncodeFrame(uint8_t type, const std::vector<uint8_t>& payload) {
  std::vector<uint8_t> out;
  out.reserve(payload.size() + 9);
  uint64_t length = payload.size();
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(length >> (8 * i)));
  out.push_back(type);
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

void Writer::U32(uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Writer::U64(uint64_t v) {
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Writer::Str(const std::u16string& s) {
  U32(static_cast<uint32_t>(s.size()));
  Raw(s.data(), s.size() * 2);
}
void Writer::Raw(const void* data, size_t n) {
  const auto* p = static_cast<const uint8_t*>(data);
  bytes.insert(bytes.end(), p, p + n);
}

bool Reader::U8(uint8_t* v) {
  if (bytes_.size() - at_ < 1) return false;
  *v = bytes_[at_++];
  return true;
}
bool Reader::U32(uint32_t* v) {
  if (bytes_.size() - at_ < 4) return false;
  *v = 0;
  for (int i = 3; i >= 0; --i) *v = *v << 8 | bytes_[at_ + i];
  at_ += 4;
  return true;
}
bool Reader::U64(uint64_t* v) {
  if (bytes_.size() - at_ < 8) return false;
  *v = 0;
  for (int i = 7; i >= 0; --i) *v = *v << 8 | bytes_[at_ + i];
  at_ += 8;
  return true;
}
bool Reader::Str(std::u16string* s) {
  uint32_t n;
  if (!U32(&n) || (bytes_.size() - at_) / 2 < n) return false;
  s->resize(n);
  if (n) std::memcpy(s->data(), bytes_.data() + at_, n * 2u);
  at_ += n * 2u;
  return true;
}
const uint8_t* Reader::Rest(size_t* n) {
  *n = bytes_.size() - at_;
  const uint8_t* p = bytes_.data() + at_;
  at_ = bytes_.size();
  return p;
}

// --- The receiving side -------------------------------------------------------

thread_local bool t_from_peer = false;
// The process at the other end of the connection this thread serves.
thread_local pid_t t_peer_pid = 0;

// The senders' folders of the WM_COPYDATA blocks being delivered.
struct SenderFolders {
  std::mutex mutex;
  std::map<const COPYDATASTRUCT*, std::string> folders;
};

SenderFolders& Senders() {
  static SenderFolders* s = new SenderFolders();
  return *s;
}

std::string WorkingFolderOf(pid_t pid) {
  if (pid <= 0) return {};
  std::string link = "/proc/" + std::to_string(pid) + "/cwd";
  char buffer[4096];
  const ssize_t n = readlink(link.c_str(), buffer, sizeof buffer);
  return n > 0 && static_cast<size_t>(n) < sizeof buffer ? std::string(buffer, n) : std::string();
}

HWND LocalWindow(uint64_t value) {
  HWND hwnd = reinterpret_cast<HWND>(static_cast<uintptr_t>(value));
  // Only this process's own live windows: the handle table refuses any
  // other value a peer may send.
  return KindOfHandleValue(static_cast<uintptr_t>(value)) == HandleKind::kWindow && IsWindow(hwnd)
             ? hwnd
             : nullptr;
}

bool HandleRequest(const Frame& request, Frame* reply) {
  Reader in(request.payload);
  Writer out;
  reply->type = kReply;
  switch (request.type) {
    case kFind: {
      uint8_t flags;
      std::u16string cls, title;
      if (!in.U8(&flags) || !in.Str(&cls) || !in.Str(&title)) return false;
      t_from_peer = true;
      HWND found = FindWindowExW(nullptr, nullptr, (flags & 1) ? cls.c_str() : nullptr,
                                 (flags & 2) ? title.c_str() : nullptr);
      t_from_peer = false;
      out.U64(reinterpret_cast<uintptr_t>(found));
      out.U32(found ? GetWindowThreadProcessId(found, nullptr) : 0);
      break;
    }
    case kSend: {
      uint64_t window, data;
      if (!in.U64(&window) || !in.U64(&data)) return false;
      size_t n;
      const uint8_t* bytes = in.Rest(&n);
      if (n > kMaxCopyData) return false;
      HWND hwnd = LocalWindow(window);
      // The bytes stay valid for the whole call, as WM_COPYDATA promises.
      std::vector<uint8_t> copy(bytes, bytes + n);
      COPYDATASTRUCT cds{static_cast<ULONG_PTR>(data), static_cast<DWORD>(n),
                         copy.empty() ? nullptr : copy.data()};
      LRESULT result = 0;
      const bool ok = hwnd != nullptr;
      if (ok) {
        // The sender waits for the answer, so its folder holds for the send.
        const std::string folder = WorkingFolderOf(t_peer_pid);
        SenderFolders& senders = Senders();
        if (!folder.empty()) {
          std::lock_guard<std::mutex> lock(senders.mutex);
          senders.folders[&cds] = folder;
        }
        result = SendMessageW(hwnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
        std::lock_guard<std::mutex> lock(senders.mutex);
        senders.folders.erase(&cds);
      }
      out.U8(ok ? 1 : 0);
      out.U64(static_cast<uint64_t>(result));
      break;
    }
    case kPost: {
      uint64_t window, wp, lp;
      uint32_t message;
      if (!in.U64(&window) || !in.U32(&message) || !in.U64(&wp) || !in.U64(&lp)) return false;
      HWND hwnd = LocalWindow(window);
      BOOL ok = FALSE;
      DWORD error = ERROR_INVALID_WINDOW_HANDLE;
      if (hwnd && message < WM_USER && IsPointerMessage(message)) {
        error = ERROR_MESSAGE_SYNC_ONLY;
      } else if (hwnd && IsInProcessOnlyMessage(hwnd, message)) {
        error = ERROR_ACCESS_DENIED;
      } else if (hwnd) {
        ok = PostMessageW(hwnd, message, static_cast<WPARAM>(wp), static_cast<LPARAM>(lp));
        error = ok ? ERROR_SUCCESS : GetLastError();
      }
      out.U8(ok ? 1 : 0);
      out.U32(error);
      break;
    }
    case kQuery: {
      uint64_t window;
      uint8_t what;
      if (!in.U64(&window) || !in.U8(&what)) return false;
      HWND hwnd = LocalWindow(window);
      uint32_t number = 0;
      std::u16string text;
      if (hwnd) {
        if (what == kThread) number = GetWindowThreadProcessId(hwnd, nullptr);
        if (what == kClassName || what == kText) {
          char16_t buf[1024];
          // The caption is read without a message, as Win32 reads other
          // processes' captions.
          const int n =
              what == kClassName ? GetClassNameW(hwnd, buf, 1024) : GetWindowTextW(hwnd, buf, 1024);
          text.assign(buf, static_cast<size_t>(std::max(n, 0)));
        }
      }
      out.U8(hwnd ? 1 : 0);
      out.U32(number);
      out.Str(text);
      break;
    }
    case kRequest: {
      uint64_t window, a;
      uint8_t what;
      uint32_t x, y, cx, cy, flags;
      if (!in.U64(&window) || !in.U8(&what) || !in.U64(&a) || !in.U32(&x) || !in.U32(&y) ||
          !in.U32(&cx) || !in.U32(&cy) || !in.U32(&flags)) {
        return false;
      }
      HWND hwnd = LocalWindow(window);
      if (what < kShow || what > kToTop) return false;
      // Only the fixed placement values may name another window here, and
      // a place must lie within what a display can show: sizes near 2^31
      // overflow the layout arithmetic of every window inside.
      const auto coordinate = [](uint32_t v) {
        return static_cast<int32_t>(v) >= -kMaxCoordinate &&
               static_cast<int32_t>(v) <= kMaxCoordinate;
      };
      const auto size = [](uint32_t v) { return v <= static_cast<uint32_t>(kMaxCoordinate); };
      if (what == kPosition && (static_cast<int64_t>(a) < -2 || static_cast<int64_t>(a) > 1 ||
                                !coordinate(x) || !coordinate(y) || !size(cx) || !size(cy))) {
        return false;
      }
      PeerRequest r{what,
                    static_cast<int64_t>(a),
                    static_cast<int32_t>(x),
                    static_cast<int32_t>(y),
                    static_cast<int32_t>(cx),
                    static_cast<int32_t>(cy),
                    flags};
      // The window's own thread carries the request out.
      const BOOL ok =
          hwnd && SendMessageW(hwnd, kPeerRequestMessage, 0, reinterpret_cast<LPARAM>(&r)) != 0;
      out.U8(ok ? 1 : 0);
      break;
    }
    case kBroadcast: {
      uint64_t wp;
      std::u16string text;
      uint8_t has_text;
      if (!in.U64(&wp) || !in.U8(&has_text) || !in.Str(&text)) return false;
      t_from_peer = true;
      SendMessageW(HWND_BROADCAST, WM_SETTINGCHANGE, static_cast<WPARAM>(wp),
                   has_text ? reinterpret_cast<LPARAM>(text.c_str()) : 0);
      t_from_peer = false;
      out.U8(1);
      break;
    }
    default:
      return false;
  }
  reply->payload = std::move(out.bytes);
  return true;
}

LRESULT CarryOutRequest(HWND hwnd, LPARAM request) {
  const auto* r = reinterpret_cast<const PeerRequest*>(request);
  // Only requests that came through a connection thread are taken.
  if (!r || !InSendMessage()) return 0;
  switch (r->what) {
    case kShow:
      ShowWindow(hwnd, static_cast<int>(r->a));
      return 1;  // ShowWindow answers the earlier visibility, not success
    case kPosition:
      return SetWindowPos(hwnd, reinterpret_cast<HWND>(static_cast<intptr_t>(r->a)), r->x, r->y,
                          r->cx, r->cy, r->flags);
    case kForeground:
      return SetForegroundWindow(hwnd);
    case kToTop:
      return BringWindowToTop(hwnd);
    default:
      return 0;
  }
}

// --- Sockets ------------------------------------------------------------------

bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
  size_t at = 0;
  while (at < bytes.size()) {
    const ssize_t n = send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += static_cast<size_t>(n);
  }
  return true;
}

ReadExact FdReader(int fd) {
  return [fd](void* buffer, size_t n) {
    auto* p = static_cast<uint8_t*>(buffer);
    while (n > 0) {
      const ssize_t r = recv(fd, p, n, 0);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) return false;
      p += r;
      n -= static_cast<size_t>(r);
    }
    return true;
  };
}

std::atomic<int> g_connections{0};

void ServeConnection(int fd, pid_t peer) {
  t_peer_pid = peer;
  Frame request, reply;
  if (ReadFrame(FdReader(fd), &request) && HandleRequest(request, &reply)) {
    WriteAll(fd, EncodeFrame(reply.type, reply.payload));
  }
  close(fd);
  g_connections.fetch_sub(1);
}

// A peer that stops sending (or reading) in the middle of a frame gives
// its connection up after this long without progress.
void BoundIdleTime(int fd) {
  const timeval idle{kIdleSeconds, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &idle, sizeof idle);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &idle, sizeof idle);
}

// The process at the other end, when it runs as this user; else -1.
pid_t SameUserPeer(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != getuid()) return -1;
  return cred.pid;
}

struct Listener {
  std::mutex mutex;
  std::string path;  // bound socket
  int fd = -1;
};

Listener& L() {
  static Listener* l = new Listener();
  return *l;
}

void AcceptLoop(int fd) {
  for (;;) {
    const int c = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (c < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
        // Out of descriptors for now: the listener stays, or no later
        // start could ever hand its files to this process again.
        poll(nullptr, 0, 100);
        continue;
      }
      return;  // closed: a new session folder took over
    }
    const pid_t peer = SameUserPeer(c);
    if (peer < 0 || g_connections.load() >= kMaxConnections) {
      close(c);
      continue;
    }
    BoundIdleTime(c);
    g_connections.fetch_add(1);
    try {
      std::thread(ServeConnection, c, peer).detach();
    } catch (const std::system_error&) {
      close(c);
      g_connections.fetch_sub(1);
    }
  }
}

// --- The calling side ---------------------------------------------------------

// A remote window: the peer, the window's value there, and the peer's start
// time, so a recycled process id never revives a handle.
class RemoteWindow : public HandleObject {
 public:
  DWORD pid = 0;
  uint64_t value = 0;
  uint64_t start = 0;
};

uint64_t StartTime(DWORD pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  std::getline(in, text);
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  size_t at = close + 2;
  // Field 22 counted from the state (field 3).
  for (int field = 3; field < 22 && at < text.size(); ++field) {
    at = text.find(' ', at);
    if (at == std::string::npos) return 0;
    ++at;
  }
  return std::strtoull(text.c_str() + at, nullptr, 10);
}

bool Alive(DWORD pid, uint64_t start) {
  return pid && (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM) &&
         StartTime(pid) == start;
}

std::mutex& RemoteMutex() {
  static std::mutex* m = new std::mutex();
  return *m;
}

HWND RemoteHandle(DWORD pid, uint64_t value) {
  const uint64_t start = StartTime(pid);
  static std::map<std::tuple<DWORD, uint64_t, uint64_t>, uintptr_t>* handles =
      new std::map<std::tuple<DWORD, uint64_t, uint64_t>, uintptr_t>();
  std::lock_guard<std::mutex> lock(RemoteMutex());
  auto key = std::make_tuple(pid, value, start);
  auto it = handles->find(key);
  if (it != handles->end() && LookupHandle(it->second, HandleKind::kRemoteWindow)) {
    return reinterpret_cast<HWND>(it->second);
  }
  auto object = std::make_shared<RemoteWindow>();
  object->pid = pid;
  object->value = value;
  object->start = start;
  const uintptr_t h = AllocateHandle(HandleKind::kRemoteWindow, object);
  (*handles)[key] = h;
  return reinterpret_cast<HWND>(h);
}

// The live peer of a remote handle, or null (ERROR_INVALID_WINDOW_HANDLE)
// when the handle is stale or its process is gone.
std::shared_ptr<RemoteWindow> Target(HWND hwnd) {
  auto r = LookupHandleAs<RemoteWindow>(HandleValue(hwnd), HandleKind::kRemoteWindow);
  if (!r || !Alive(r->pid, r->start)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  return r;
}

int Connect(DWORD pid) {
  const std::string path = PeerSocketPath(pid);
  if (path.empty() || path.size() >= sizeof(sockaddr_un::sun_path)) return -1;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// One request and its reply. With deliver_sends, the calling thread
// delivers messages sent to it while it waits (a worker reads the reply).
// False when the peer cannot be reached, died, timed out or answered
// nonsense.
bool Call(DWORD pid, uint8_t type, const std::vector<uint8_t>& payload, Frame* reply,
          DWORD timeout_ms, bool deliver_sends) {
  const int fd = Connect(pid);
  if (fd < 0) return false;
  if (!WriteAll(fd, EncodeFrame(type, payload))) {
    close(fd);
    return false;
  }
  if (!deliver_sends) {
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, timeout_ms == INFINITE ? -1 : static_cast<int>(timeout_ms));
    const bool ok = ready > 0 && ReadFrame(FdReader(fd), reply) && reply->type == kReply;
    close(fd);
    return ok;
  }
  struct Shared {
    HANDLE done;
    Frame reply;
    bool ok = false;
  };
  auto shared = std::make_shared<Shared>();
  shared->done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // The worker keeps the time-out in real time: under a test's virtual
  // clock a timed wait here would end at once, long before a peer answers.
  std::thread([shared, fd, timeout_ms] {
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, timeout_ms == INFINITE ? -1 : static_cast<int>(timeout_ms));
    shared->ok =
        ready > 0 && ReadFrame(FdReader(fd), &shared->reply) && shared->reply.type == kReply;
    SetEvent(shared->done);
  }).detach();
  WaitDeliveringSends(1, &shared->done, FALSE, INFINITE);
  close(fd);
  CloseHandle(shared->done);
  if (!shared->ok) return false;
  *reply = std::move(shared->reply);
  return true;
}

// The peers of the session folder in process-id order. Sockets whose
// process is gone are removed on the way.
std::vector<DWORD> Peers() {
  std::vector<DWORD> pids;
  std::string folder;
  if (SessionFolder(&folder) != ERROR_SUCCESS) return pids;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return pids;
  while (dirent* e = readdir(dir)) {
    unsigned pid = 0;
    char tail[8] = {};
    if (std::sscanf(e->d_name, "win-%u.so%7s", &pid, tail) != 2 || std::strcmp(tail, "ck") != 0) {
      continue;
    }
    if (pid == static_cast<unsigned>(getpid())) continue;
    if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
      unlink((folder + "/" + e->d_name).c_str());
      continue;
    }
    pids.push_back(pid);
  }
  closedir(dir);
  std::sort(pids.begin(), pids.end());
  return pids;
}

HWND FindRemote(HWND child_after, const char16_t* class_name, const char16_t* title) {
  DWORD after = 0;
  if (child_after) {
    auto r = LookupHandleAs<RemoteWindow>(HandleValue(child_after), HandleKind::kRemoteWindow);
    if (!r) return nullptr;
    after = r->pid;
  }
  Writer w;
  // Atoms do not cross processes: a class given as an atom finds nothing.
  if (class_name && IS_INTRESOURCE(class_name)) return nullptr;
  w.U8(static_cast<uint8_t>((class_name ? 1 : 0) | (title ? 2 : 0)));
  w.Str(class_name ? class_name : u"");
  w.Str(title ? title : u"");
  for (DWORD pid : Peers()) {
    if (pid <= after) continue;
    Frame reply;
    if (!Call(pid, kFind, w.bytes, &reply, 5000, false)) {
      // A socket nobody answers on belongs to a process that is gone.
      continue;
    }
    Reader r(reply.payload);
    uint64_t value;
    uint32_t thread;
    if (!r.U64(&value) || !r.U32(&thread) || !value) continue;
    return RemoteHandle(pid, value);
  }
  return nullptr;
}

bool RemoteSend(HWND hwnd, UINT message, WPARAM, LPARAM lParam, DWORD timeout_ms, LRESULT* result) {
  *result = 0;
  auto target = Target(hwnd);
  if (!target) return false;
  if (message != WM_COPYDATA) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
  if (!cds || (cds->cbData && !cds->lpData) || cds->cbData > kMaxCopyData) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  Writer w;
  w.U64(target->value);
  w.U64(cds->dwData);
  w.Raw(cds->lpData, cds->cbData);
  Frame reply;
  if (!Call(target->pid, kSend, w.bytes, &reply, timeout_ms, true)) {
    SetLastError(timeout_ms != INFINITE && Alive(target->pid, target->start)
                     ? ERROR_TIMEOUT
                     : ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  Reader r(reply.payload);
  uint8_t ok;
  uint64_t value;
  if (!r.U8(&ok) || !r.U64(&value) || !ok) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  *result = static_cast<LRESULT>(value);
  return true;
}

BOOL RemotePost(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto target = Target(hwnd);
  if (!target) return FALSE;
  if (message < WM_USER && IsPointerMessage(message)) {
    SetLastError(ERROR_MESSAGE_SYNC_ONLY);
    return FALSE;
  }
  Writer w;
  w.U64(target->value);
  w.U32(message);
  w.U64(wParam);
  w.U64(static_cast<uint64_t>(lParam));
  Frame reply;
  if (!Call(target->pid, kPost, w.bytes, &reply, 5000, false)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  Reader r(reply.payload);
  uint8_t ok;
  uint32_t error;
  if (!r.U8(&ok) || !r.U32(&error)) return FALSE;
  SetLastError(error);
  return ok ? TRUE : FALSE;
}

bool Query(HWND hwnd, QueryWhat what, uint32_t* number, std::u16string* text) {
  auto target = Target(hwnd);
  if (!target) return false;
  Writer w;
  w.U64(target->value);
  w.U8(what);
  Frame reply;
  if (!Call(target->pid, kQuery, w.bytes, &reply, 5000, false)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  Reader r(reply.payload);
  uint8_t ok;
  if (!r.U8(&ok) || !r.U32(number) || !r.Str(text) || !ok) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  return true;
}

BOOL RemoteIsWindow(HWND hwnd) {
  uint32_t number;
  std::u16string text;
  return Query(hwnd, kIsWindow, &number, &text) ? TRUE : FALSE;
}

DWORD RemoteThread(HWND hwnd, DWORD* process_id) {
  uint32_t thread = 0;
  std::u16string text;
  if (!Query(hwnd, kThread, &thread, &text)) return 0;
  if (process_id) {
    *process_id = LookupHandleAs<RemoteWindow>(HandleValue(hwnd), HandleKind::kRemoteWindow)->pid;
  }
  return thread;
}

int RemoteText(HWND hwnd, bool class_name, char16_t* buffer, int size) {
  uint32_t number;
  std::u16string text;
  if (!buffer || size <= 0) return 0;
  buffer[0] = 0;
  if (!Query(hwnd, class_name ? kClassName : kText, &number, &text)) return 0;
  const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
  std::copy_n(text.data(), n, buffer);
  buffer[n] = 0;
  return static_cast<int>(n);
}

BOOL RemoteRequest(HWND hwnd, RequestWhat what, int64_t a, int32_t x, int32_t y, int32_t cx,
                   int32_t cy, uint32_t flags) {
  auto target = Target(hwnd);
  if (!target) return FALSE;
  if (what == kPosition && (a < -2 || a > 1)) {
    SetLastError(ERROR_ACCESS_DENIED);  // another process's window as a neighbour
    return FALSE;
  }
  Writer w;
  w.U64(target->value);
  w.U8(what);
  w.U64(static_cast<uint64_t>(a));
  for (int32_t v : {x, y, cx, cy}) w.U32(static_cast<uint32_t>(v));
  w.U32(flags);
  Frame reply;
  if (!Call(target->pid, kRequest, w.bytes, &reply, 5000, false)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  Reader r(reply.payload);
  uint8_t ok;
  return r.U8(&ok) && ok ? TRUE : FALSE;
}

void BroadcastSettingChange(WPARAM wParam, LPARAM lParam) {
  if (t_from_peer) return;
  Writer w;
  w.U64(wParam);
  const auto* text = reinterpret_cast<const char16_t*>(lParam);
  w.U8(text ? 1 : 0);
  w.Str(text ? std::u16string(text) : std::u16string());
  for (DWORD pid : Peers()) {
    Frame reply;
    Call(pid, kBroadcast, w.bytes, &reply, 5000, true);
  }
}

}  // namespace peer

bool IsRemoteWindow(HWND hwnd) {
  return KindOfHandleValue(HandleValue(hwnd)) == HandleKind::kRemoteWindow;
}

bool CopyDataSenderFolder(const COPYDATASTRUCT* data, std::u16string* folder) {
  peer::SenderFolders& senders = peer::Senders();
  std::lock_guard<std::mutex> lock(senders.mutex);
  auto it = senders.folders.find(data);
  if (it == senders.folders.end()) return false;
  // The sender's folder names the files it hands over: its bytes that are
  // not UTF-8 are carried, so that they name the same folder here.
  const CKL_WideString wide =
      KL_WideFileName(CKL_ByteStringView(it->second.data(), static_cast<int>(it->second.size())));
  folder->assign(static_cast<const char16_t*>(wide), static_cast<size_t>(wide.GetLength()));
  return true;
}

std::string PeerSocketPath(DWORD pid) {
  std::string folder;
  if (SessionFolder(&folder) != ERROR_SUCCESS) return {};
  return folder + "/win-" + std::to_string(pid) + ".sock";
}

bool StartPeerListener() {
  peer::Listener& l = peer::L();
  const std::string path = PeerSocketPath(static_cast<DWORD>(getpid()));
  if (path.empty() || path.size() >= sizeof(sockaddr_un::sun_path)) return false;
  std::lock_guard<std::mutex> lock(l.mutex);
  struct stat st {};
  if (l.fd >= 0 && l.path == path && stat(path.c_str(), &st) == 0) return true;
  if (l.fd >= 0) {
    // The session folder moved (a new test session): listen there instead.
    shutdown(l.fd, SHUT_RDWR);
    close(l.fd);
    l.fd = -1;
  }
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  unlink(path.c_str());  // a socket of an earlier process with our id
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 16) != 0) {
    close(fd);
    return false;
  }
  l.fd = fd;
  l.path = path;
  std::thread(peer::AcceptLoop, fd).detach();
  return true;
}

bool IsPointerMessage(UINT message) {
  // The system messages whose wParam or lParam point into the sender's
  // memory.
  static constexpr UINT kPointerMessages[] = {WM_CREATE,           WM_SETTEXT,
                                              WM_GETTEXT,          WM_SETTINGCHANGE,
                                              WM_GETMINMAXINFO,    WM_DRAWITEM,
                                              WM_MEASUREITEM,      WM_DELETEITEM,
                                              WM_COMPAREITEM,      WM_WINDOWPOSCHANGING,
                                              WM_WINDOWPOSCHANGED, WM_COPYDATA,
                                              WM_NOTIFY,           WM_HELP,
                                              WM_STYLECHANGING,    WM_STYLECHANGED,
                                              WM_NCCREATE,         WM_NCCALCSIZE,
                                              WM_MDICREATE,        WM_SIZING,
                                              WM_MOVING,           WM_DEVMODECHANGE,
                                              WM_ASKCBFORMATNAME,  WM_PAINTCLIPBOARD,
                                              WM_SIZECLIPBOARD,    WM_IME_REQUEST};
  for (UINT m : kPointerMessages)
    if (m == message) return true;
  return false;
}

}  // namespace plat
