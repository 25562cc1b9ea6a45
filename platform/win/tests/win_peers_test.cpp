// Windows of other instances, with the second instance a real process
// (plat_instance_helper) in the test session's folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/utf8_text.h"
#include "platform/system/win_kernel.h"
#include "platform/testing/ui_session.h"
#include "platform/win/internal/peer_protocol.h"
#include "platform/win/win.h"
#include "platform/win/win_peers.h"

extern char** environ;
int PlatWinPeerFuzzOne(const uint8_t* data, size_t size);

namespace {

const std::string kHelper = std::string(PAGORY_BIN_DIR) + "/plat_instance_helper";

// display: when given, the helper's DISPLAY instead of ours; folder: its
// working folder instead of ours.
pid_t Spawn(const std::vector<std::string>& args, const char* display = nullptr,
            const char* folder = nullptr) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(kHelper.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> variables;
  for (char** e = environ; *e; ++e)
    if (!display || std::strncmp(*e, "DISPLAY=", 8) != 0) variables.push_back(*e);
  if (display) variables.push_back(std::string("DISPLAY=") + display);
  std::vector<char*> envp;
  for (std::string& v : variables) envp.push_back(v.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (folder) posix_spawn_file_actions_addchdir_np(&actions, folder);
  pid_t pid = 0;
  const int error = posix_spawn(&pid, kHelper.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? pid : -1;
}

std::string SessionFolderPath() {
  std::string folder;
  EXPECT_EQ(plat::SessionFolder(&folder), static_cast<DWORD>(ERROR_SUCCESS));
  return folder;
}

int Reap(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

std::vector<std::string> LogLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

bool HasLine(const std::string& path, const std::string& prefix) {
  for (const std::string& l : LogLines(path))
    if (l.rfind(prefix, 0) == 0) return true;
  return false;
}

uint32_t Fnv(const uint8_t* data, size_t n) {
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < n; ++i) h = (h ^ data[i]) * 16777619u;
  return h;
}

std::vector<std::string> g_echo;

// The UTF-16 text of a WM_COPYDATA, by its byte count (a terminator, when
// sent, is dropped).
std::string CopyText(const COPYDATASTRUCT* cds) {
  std::u16string text(static_cast<const char16_t*>(cds->lpData), cds->cbData / 2);
  while (!text.empty() && text.back() == 0) text.pop_back();
  return plat::Utf16ToUtf8(text);
}

LRESULT TestProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_COPYDATA) {
    const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lp);
    g_echo.push_back(CopyText(cds));
    return 77;
  }
  return DefWindowProcW(w, m, wp, lp);
}

// A served helper window and its log, ended at the end of the test.
class Peer {
 public:
  explicit Peer(plat::test::UiSession& ui, const std::string& cls = "PeerHelperClass")
      : log_(ui.SessionFolder() + "/helper.log") {
    pid_ = Spawn({"serve", cls, "Helper Title", log_});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!HasLine(log_, "ready") && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ~Peer() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      Reap(pid_);
    }
  }
  pid_t pid() const { return pid_; }
  const std::string& log() const { return log_; }
  void Forget() { pid_ = -1; }

 private:
  std::string log_;
  pid_t pid_;
};

TEST(WinPeers, FindSendPostAndQueryAnotherInstancesWindow) {
  plat::test::UiSession ui;
  Peer peer(ui);
  ASSERT_TRUE(HasLine(peer.log(), "ready"));
  HWND remote = FindWindowW(u"PeerHelperClass", nullptr);
  ASSERT_NE(remote, nullptr);
  EXPECT_TRUE(plat::IsRemoteWindow(remote));
  EXPECT_EQ(FindWindowW(u"PeerHelperClass", u"Helper Title"), remote);
  EXPECT_EQ(FindWindowW(u"NoSuchClassAnywhere", nullptr), nullptr);
  EXPECT_TRUE(IsWindow(remote));
  DWORD pid = 0;
  EXPECT_NE(GetWindowThreadProcessId(remote, &pid), 0u);
  EXPECT_EQ(pid, static_cast<DWORD>(peer.pid()));
  char16_t text[64];
  EXPECT_EQ(GetClassNameW(remote, text, 64), 15);
  EXPECT_EQ(std::u16string(text), u"PeerHelperClass");
  EXPECT_EQ(GetWindowTextW(remote, text, 64), 12);
  EXPECT_EQ(std::u16string(text), u"Helper Title");
  // Anything else is refused.
  EXPECT_EQ(GetParent(remote), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(SendMessageW(remote, WM_GETTEXTLENGTH, 0, 0), 0);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

  // 10 MiB arrive intact, with wParam null.
  std::vector<uint8_t> big(10u << 20);
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 7 + (i >> 12));
  COPYDATASTRUCT cds{1, static_cast<DWORD>(big.size()), big.data()};
  EXPECT_EQ(SendMessageW(remote, WM_COPYDATA, reinterpret_cast<WPARAM>(remote),
                         reinterpret_cast<LPARAM>(&cds)),
            1234);
  char expected[96];
  std::snprintf(expected, sizeof expected, "copydata 1 %zu %08x wparam 0", big.size(),
                Fnv(big.data(), big.size()));
  EXPECT_TRUE(HasLine(peer.log(), expected)) << expected;

  // Posts: pointers cannot cross; plain numbers can.
  EXPECT_FALSE(PostMessageW(remote, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"x")));
  EXPECT_EQ(GetLastError(), ERROR_MESSAGE_SYNC_ONLY);
  EXPECT_TRUE(PostMessageW(remote, 0x421, 5, 6));
  // Settings changes are broadcast to the peers too.
  SendMessageW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(u"Environment"));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while ((!HasLine(peer.log(), "post 0x421 5 6") || !HasLine(peer.log(), "setting Environment")) &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(HasLine(peer.log(), "post 0x421 5 6"));
  EXPECT_TRUE(HasLine(peer.log(), "setting Environment"));
  // Requests the peer carries out.
  EXPECT_TRUE(SetWindowPos(remote, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_TRUE(ShowWindow(remote, SW_SHOW));
  EXPECT_TRUE(SetForegroundWindow(remote));
  EXPECT_TRUE(BringWindowToTop(remote));
  EXPECT_FALSE(SetWindowPos(remote, reinterpret_cast<HWND>(0x40000123), 0, 0, 0, 0, 0));
}

TEST(WinPeers, SenderDeliversItsOwnIncomingSendsWhileWaiting) {
  plat::test::UiSession ui;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = TestProc;
  wc.hInstance = ui.Instance();
  wc.lpszClassName = u"PeerTestClass";
  RegisterClassExW(&wc);
  HWND mine = CreateWindowExW(0, u"PeerTestClass", u"Test", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                              nullptr, nullptr, ui.Instance(), nullptr);
  Peer peer(ui);
  HWND remote = FindWindowW(u"PeerHelperClass", nullptr);
  ASSERT_NE(remote, nullptr);
  g_echo.clear();
  COPYDATASTRUCT cds{2, 4, const_cast<char*>("ping")};
  EXPECT_EQ(SendMessageW(remote, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds)), 1234);
  EXPECT_EQ(g_echo, std::vector<std::string>{"echo"});
  EXPECT_TRUE(HasLine(peer.log(), "echo 77"));
  DestroyWindow(mine);
  UnregisterClassW(u"PeerTestClass", ui.Instance());
}

TEST(WinPeers, APeerKilledDuringASendAnswersZeroAndItsHandlesDie) {
  plat::test::UiSession ui;
  Peer peer(ui);
  HWND remote = FindWindowW(u"PeerHelperClass", nullptr);
  ASSERT_NE(remote, nullptr);
  const pid_t pid = peer.pid();
  // A send with a time-out gives up while the peer's procedure is stuck.
  COPYDATASTRUCT stuck{3, 0, nullptr};
  DWORD_PTR answer = 99;
  EXPECT_EQ(SendMessageTimeoutW(remote, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&stuck),
                                SMTO_NORMAL, 300, &answer),
            0);
  EXPECT_EQ(GetLastError(), ERROR_TIMEOUT);
  EXPECT_EQ(answer, 99u);
  std::thread killer([&] {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!HasLine(peer.log(), "stuck") && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(pid, SIGKILL);
  });
  COPYDATASTRUCT cds{3, 0, nullptr};
  EXPECT_EQ(SendMessageW(remote, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds)), 0);
  killer.join();
  Reap(pid);
  peer.Forget();
  EXPECT_FALSE(IsWindow(remote));
  EXPECT_FALSE(PostMessageW(remote, 0x421, 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST(WinPeers, StaleSocketsGoAndHugeFramesAreRefused) {
  plat::test::UiSession ui;
  const pid_t crashed = Spawn({"crash", "CrashClass"});
  ASSERT_GT(crashed, 0);
  EXPECT_EQ(Reap(crashed), -SIGKILL);
  const std::string stale = SessionFolderPath() + "/win-" + std::to_string(crashed) + ".sock";
  ASSERT_TRUE(std::filesystem::exists(stale));
  EXPECT_EQ(FindWindowW(u"CrashClass", nullptr), nullptr);
  EXPECT_FALSE(std::filesystem::exists(stale));

  // A frame claiming 2^40 bytes ends the connection at once, and the peer
  // goes on serving.
  Peer peer(ui);
  const std::string path = plat::PeerSocketPath(static_cast<DWORD>(peer.pid()));
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
  ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  uint8_t header[9] = {0, 0, 0, 0, 0, 1, 0, 0, 2};  // 1 << 40, a send
  ASSERT_EQ(write(fd, header, sizeof header), 9);
  char byte;
  EXPECT_EQ(read(fd, &byte, 1), 0);
  close(fd);
  EXPECT_NE(FindWindowW(u"PeerHelperClass", nullptr), nullptr);
}

// A frame's claimed length is not allocated before its bytes arrive: a
// peer that claims the largest frame and stalls holds one piece, and the
// bytes it does send are read in pieces.
TEST(WinPeerFrames, AClaimedLengthGrowsOnlyWithTheBytesThatArrive) {
  namespace peer = plat::peer;
  struct Case {
    const char* name;
    uint64_t claimed;
    size_t sent;  // payload bytes before the connection ends
    bool read;
  } cases[] = {
      {"largest frame, nothing sent", peer::kMaxFrame, 0, false},
      {"largest frame, a few bytes", peer::kMaxFrame, 10, false},
      {"three pieces and a bit, all sent", 3 * peer::kFramePiece + 5, 3 * peer::kFramePiece + 5,
       true},
      {"empty payload", 0, 0, true},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> wire(9);
    for (int i = 0; i < 8; ++i) wire[i] = static_cast<uint8_t>(c.claimed >> (8 * i));
    wire[8] = peer::kSend;
    for (size_t i = 0; i < c.sent; ++i) wire.push_back(static_cast<uint8_t>(i * 13));
    size_t at = 0, largest_ask = 0;
    const peer::ReadExact read = [&](void* buffer, size_t n) {
      largest_ask = std::max(largest_ask, n);
      if (wire.size() - at < n) return false;
      std::memcpy(buffer, wire.data() + at, n);
      at += n;
      return true;
    };
    peer::Frame frame;
    EXPECT_EQ(peer::ReadFrame(read, &frame), c.read) << c.name;
    EXPECT_LE(largest_ask, peer::kFramePiece) << c.name;
    EXPECT_LE(frame.payload.capacity(), c.sent + peer::kFramePiece) << c.name;
    if (c.read) {
      EXPECT_EQ(frame.payload, std::vector<uint8_t>(wire.begin() + 9, wire.end())) << c.name;
    }
  }
}

// A peer's placement request that no display could show is refused:
// sizes near 2^31 overflowed the layout arithmetic of the windows inside.
TEST(WinPeerFrames, PlacementsBeyondTheDisplayRangeAreRefused) {
  namespace peer = plat::peer;
  plat::test::UiSession ui;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = ui.Instance();
  wc.lpszClassName = u"PlacedProbe";
  RegisterClassExW(&wc);
  HWND window = CreateWindowExW(0, u"PlacedProbe", u"placed", WS_OVERLAPPEDWINDOW, 10, 20, 300, 200,
                                nullptr, nullptr, ui.Instance(), nullptr);
  ASSERT_NE(window, nullptr);
  const struct {
    int32_t x, y, cx, cy;
    bool taken;
  } cases[] = {
      {0, 0, 800, 600, true}, {-32767, 32767, 32767, 32767, true},   {0, 0, 0x7fffffff, 600, false},
      {0, 0, 800, -1, false}, {-0x7fffffff - 1, 0, 800, 600, false}, {0, 40000, 800, 600, false},
  };
  for (const auto& c : cases) {
    peer::Writer w;
    w.U64(reinterpret_cast<uintptr_t>(window));
    w.U8(peer::kPosition);
    w.U64(0);
    for (int32_t v : {c.x, c.y, c.cx, c.cy}) w.U32(static_cast<uint32_t>(v));
    w.U32(SWP_NOZORDER | SWP_NOACTIVATE);
    peer::Frame request{peer::kRequest, w.bytes}, reply;
    EXPECT_EQ(peer::HandleRequest(request, &reply), c.taken) << c.x << " " << c.cx;
  }
  DestroyWindow(window);
  UnregisterClassW(u"PlacedProbe", ui.Instance());
}

int ConnectTo(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// One query for a window that does not exist; true when a reply came.
bool Answers(const std::string& path) {
  const int fd = ConnectTo(path);
  if (fd < 0) return false;
  plat::peer::Writer w;
  w.U64(0);
  w.U8(plat::peer::kIsWindow);
  const std::vector<uint8_t> frame = plat::peer::EncodeFrame(plat::peer::kQuery, w.bytes);
  bool ok = write(fd, frame.data(), frame.size()) == static_cast<ssize_t>(frame.size());
  pollfd p{fd, POLLIN, 0};
  // The bound only ends a broken run; a served query answers at once.
  ok = ok && poll(&p, 1, 10000) == 1;
  const plat::peer::ReadExact from_socket = [fd](void* buffer, size_t n) {
    for (auto* p = static_cast<uint8_t*>(buffer); n > 0;) {
      const ssize_t r = read(fd, p, n);
      if (r <= 0) return false;
      p += r;
      n -= static_cast<size_t>(r);
    }
    return true;
  };
  plat::peer::Frame reply;
  ok = ok && plat::peer::ReadFrame(from_socket, &reply) && reply.type == plat::peer::kReply;
  close(fd);
  return ok;
}

// Silent connections beyond the bound are closed at once, and a listener
// that ran out of descriptors goes on listening once they are back.
TEST(WinPeers, SilentConnectionsAreBoundedAndTheListenerOutlivesThem) {
  plat::test::UiSession ui;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = ui.Instance();
  wc.lpszClassName = u"ListenerProbe";
  RegisterClassExW(&wc);
  HWND window = CreateWindowExW(0, u"ListenerProbe", u"listener", WS_OVERLAPPEDWINDOW, 0, 0, 100,
                                100, nullptr, nullptr, ui.Instance(), nullptr);
  ASSERT_NE(window, nullptr);
  const std::string path = plat::PeerSocketPath(static_cast<DWORD>(getpid()));
  ASSERT_TRUE(Answers(path));

  std::vector<int> silent;
  for (int i = 0; i < plat::peer::kMaxConnections + 8; ++i) silent.push_back(ConnectTo(path));
  // Each of the extra ones reads the end of its connection.
  for (int i = plat::peer::kMaxConnections; i < static_cast<int>(silent.size()); ++i) {
    pollfd p{silent[i], POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, 10000), 1) << i;
    char byte;
    EXPECT_EQ(read(silent[i], &byte, 1), 0) << i;
  }
  for (int fd : silent) close(fd);

  // Every descriptor taken (under a lowered limit, so that there are few),
  // the last one by a connection: the listener's accept fails for a while.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit low = saved;
  low.rlim_cur = std::min<rlim_t>(saved.rlim_cur, 1024);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  std::vector<int> taken;
  for (int fd; (fd = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) taken.push_back(fd);
  ASSERT_FALSE(taken.empty());
  close(taken.back());
  taken.pop_back();
  const int waiting = ConnectTo(path);
  // Time for the listener to meet the full table; no figure depends on it.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  for (int fd : taken) close(fd);
  setrlimit(RLIMIT_NOFILE, &saved);
  if (waiting >= 0) close(waiting);
  EXPECT_TRUE(Answers(path));
  DestroyWindow(window);
  UnregisterClassW(u"ListenerProbe", ui.Instance());
}

// The hand-over of a second start: the second instance finds the first by
// class, ships its arguments each followed by "|" and ends; the first
// brings its window to the front.
LRESULT FirstInstanceProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_COPYDATA) {
    const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lp);
    std::u16string folder = u"none";
    plat::CopyDataSenderFolder(cds, &folder);
    g_echo.push_back(CopyText(cds) + " wparam " + std::to_string(wp) + " from " +
                     plat::Utf16ToUtf8(folder));
    SetWindowPos(w, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetWindowPos(w, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(w);
    ShowWindow(w, SW_RESTORE);
    SetActiveWindow(w);
    ShowWindow(w, SW_SHOW);
    UpdateWindow(w);
    return TRUE;
  }
  return DefWindowProcW(w, m, wp, lp);
}

TEST(WinPeers, SecondStartHandsItsFilesToTheFirst) {
  plat::test::UiSession ui;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = FirstInstanceProc;
  wc.hInstance = ui.Instance();
  wc.lpszClassName = u"classKelstReader";
  RegisterClassExW(&wc);
  HWND first = CreateWindowExW(0, u"classKelstReader", u"Kelst Reader", WS_OVERLAPPEDWINDOW, 0, 0,
                               400, 300, nullptr, nullptr, ui.Instance(), nullptr);
  ShowWindow(first, SW_MINIMIZE);
  ui.RunUntilIdle();
  ui.Backend().ClearCalls();
  g_echo.clear();
  // The second start runs in another folder, which the first learns for
  // the relative names.
  const std::string elsewhere_folder = std::filesystem::canonical(ui.SessionFolder()).string();
  const pid_t second = Spawn({"handover", "classKelstReader", "/opt/kelst/kelstreader", "a.pdf"},
                             nullptr, elsewhere_folder.c_str());
  ASSERT_GT(second, 0);
  EXPECT_TRUE(ui.RunUntil([] { return !g_echo.empty(); }));
  EXPECT_EQ(Reap(second), 0);
  EXPECT_EQ(g_echo, std::vector<std::string>{"/opt/kelst/kelstreader|a.pdf| wparam 0 from " +
                                             elsewhere_folder});
  // A block sent within this process has no other sender's folder.
  g_echo.clear();
  char16_t own[] = u"own|";
  COPYDATASTRUCT local{0, sizeof own, own};
  SendMessageW(first, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&local));
  EXPECT_EQ(g_echo, std::vector<std::string>{"own| wparam 0 from none"});
  char id[32];
  std::snprintf(id, sizeof id, "0x%llx",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(first)));
  // Topmost and back (two restacks), the activation request, and the
  // restore to the normal rectangle.
  std::vector<std::string> wanted = {std::string("restack ") + id, std::string("restack ") + id,
                                     std::string("activate ") + id,
                                     std::string("move ") + id + " 0,0,400,300"};
  size_t next = 0;
  for (const std::string& call : ui.Backend().Calls()) {
    if (next < wanted.size() && call.rfind(wanted[next], 0) == 0) ++next;
  }
  EXPECT_EQ(next, wanted.size()) << ::testing::PrintToString(ui.Backend().Calls());

  // A start on another display finds no window to hand its files to: it
  // opens a window of its own there.
  g_echo.clear();
  const char* ours = std::getenv("DISPLAY");
  const char* other = ours && std::string(ours) == ":97" ? ":98" : ":97";
  const pid_t elsewhere =
      Spawn({"handover", "classKelstReader", "/opt/kelst/kelstreader", "b.pdf"}, other);
  ASSERT_GT(elsewhere, 0);
  EXPECT_EQ(Reap(elsewhere), 2);
  ui.RunUntilIdle();
  EXPECT_TRUE(g_echo.empty()) << ::testing::PrintToString(g_echo);
  DestroyWindow(first);
  UnregisterClassW(u"classKelstReader", ui.Instance());
}

TEST(WinPeerFuzzSeeds, ReplayCleanly) {
  plat::test::UiSession ui;
  int replayed = 0;
  for (const auto& e :
       std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) + "/peer_seeds")) {
    std::ifstream in(e.path(), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    PlatWinPeerFuzzOne(bytes.data(), bytes.size());
    ++replayed;
  }
  EXPECT_GE(replayed, 16);
}

}  // namespace
