// The python3 of the tests' PATH (<build>/test-bin/python3).
//
// "python3 -c CODE ..." and "python3 SCRIPT ..." go to the Python server of
// the test program that runs them (pyserve_server.py), which forks a worker
// with the common peers already imported: a run costs a fork instead of a
// start and the imports. The client hands over its arguments, folder, umask,
// environment, signal state and open descriptors, passes on the signals it
// gets, and ends as the worker ended. Anything else (other options, no
// server, a server that declines) runs /usr/bin/python3 itself, unchanged.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/testing/pyserve/pyserve_protocol.h"

extern char** environ;

namespace pyserve {
namespace {

// More than one message can carry.
constexpr size_t kMaxDescriptors = 250;

// The signals passed on to the worker; the others end or stop the client
// as they would the interpreter (SIGKILL: the server then ends the worker).
constexpr int kForwarded[] = {SIGHUP,  SIGINT,  SIGQUIT,  SIGTERM, SIGUSR1,
                              SIGUSR2, SIGALRM, SIGWINCH, SIGCONT};

// The caught signals, written by the handler and read by the client.
int g_signal_read = -1;
int g_signal_write = -1;

[[noreturn]] void RunPython(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  args[0] = const_cast<char*>(kPython);
  args.push_back(nullptr);
  execv(kPython, args.data());
  std::fprintf(stderr, "python3: cannot run %s: %s\n", kPython, std::strerror(errno));
  _exit(127);
}

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  int get() const { return fd_; }
  void reset(int fd) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

// The fields of a request, each ended by a NUL.
class Payload {
 public:
  void Add(std::string_view field) {
    text_.append(field);
    text_.push_back('\0');
  }
  void Add(long long number) { Add(std::to_string(number)); }
  template <typename List>
  void AddList(const List& items) {
    Add(static_cast<long long>(items.size()));
    for (const auto& item : items) Add(item);
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// The run as the server takes it: "-c CODE ARGS..." or "SCRIPT ARGS...".
// Returns nothing for a command line the server does not take.
std::optional<char> ServedMode(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "-c") == 0) return 'c';
  if (argc < 2 || argv[1][0] == '-' || argv[1][0] == '\0') return std::nullopt;
  // A folder or zip archive with a __main__, or compiled code, runs as the
  // interpreter runs it.
  struct stat st;
  if (stat(argv[1], &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  const std::string_view script(argv[1]);
  if (script.ends_with(".pyc") || script.ends_with(".pyz")) return std::nullopt;
  Fd file(open(argv[1], O_RDONLY | O_CLOEXEC));
  char head[2] = {};
  if (file.get() < 0 || (read(file.get(), head, 2) == 2 && head[0] == 'P' && head[1] == 'K'))
    return std::nullopt;
  return 's';
}

std::vector<int> OpenDescriptors() {
  std::vector<int> fds;
  DIR* dir = opendir("/proc/self/fd");
  if (dir == nullptr) return {0, 1, 2};
  const int own = dirfd(dir);
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    const int fd = std::atoi(entry->d_name);
    if (fd != own) fds.push_back(fd);
  }
  closedir(dir);
  return fds;
}

void OnSignal(int signum) {
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(signum);
  [[maybe_unused]] ssize_t n = write(g_signal_write, &byte, 1);
  errno = saved;
}

struct SignalState {
  std::vector<int> ignored;
  std::vector<int> blocked;
};

SignalState CurrentSignals() {
  SignalState state;
  sigset_t mask;
  sigprocmask(SIG_BLOCK, nullptr, &mask);
  for (int s = 1; s < NSIG; ++s) {
    struct sigaction action;
    if (sigaction(s, nullptr, &action) == 0 && action.sa_handler == SIG_IGN)
      state.ignored.push_back(s);
    if (sigismember(&mask, s) == 1) state.blocked.push_back(s);
  }
  return state;
}

bool Ignored(const SignalState& state, int signum) {
  for (int s : state.ignored)
    if (s == signum) return true;
  return false;
}

void CatchForwarded(const SignalState& state) {
  struct sigaction action = {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (int s : kForwarded)
    if (!Ignored(state, s)) sigaction(s, &action, nullptr);
}

// A signal that came before the run was handed over takes effect as it
// would have on the interpreter.
void ReplayCaughtSignals(const SignalState& state) {
  for (int s : kForwarded)
    if (!Ignored(state, s)) signal(s, SIG_DFL);
  unsigned char byte;
  while (read(g_signal_read, &byte, 1) == 1) {
    signal(byte, SIG_DFL);
    raise(byte);
  }
}

Payload BuildRequest(char mode, int argc, char** argv, const std::vector<int>& fds,
                     const SignalState& signals) {
  Payload payload;
  payload.Add(std::string_view(&mode, 1));
  std::vector<std::string_view> args(argv + 1, argv + argc);
  payload.AddList(args);
  const mode_t mask = umask(0);
  umask(mask);
  payload.Add(static_cast<long long>(mask));
  std::vector<std::string_view> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  payload.AddList(env);
  std::vector<long long> numbers(fds.begin(), fds.end());
  payload.AddList(numbers);
  payload.AddList(std::vector<long long>(signals.ignored.begin(), signals.ignored.end()));
  payload.AddList(std::vector<long long>(signals.blocked.begin(), signals.blocked.end()));
  std::vector<std::string> limits;
  for (int r = 0; r < RLIM_NLIMITS; ++r) {
    struct rlimit limit;
    if (getrlimit(r, &limit) != 0) continue;
    // The interpreter shows an unlimited value as -1.
    auto shown = [](rlim_t v) {
      return v == RLIM_INFINITY ? std::string("-1") : std::to_string(v);
    };
    limits.push_back(std::to_string(r) + ":" + shown(limit.rlim_cur) + ":" + shown(limit.rlim_max));
  }
  payload.AddList(limits);
  return payload;
}

int Connect(const char* name) {
  sockaddr_un address;
  const socklen_t size = AbstractAddress(name, &address);
  if (size == 0) return -1;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), size) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool SendRequest(int socket_fd, const Payload& payload, int cwd, const std::vector<int>& fds) {
  std::string message(kMagic, sizeof(kMagic));
  const uint32_t length = static_cast<uint32_t>(payload.text().size());
  for (int i = 0; i < 4; ++i) message.push_back(static_cast<char>((length >> (8 * i)) & 0xFF));
  message += payload.text();

  std::vector<int> passed = {cwd};
  passed.insert(passed.end(), fds.begin(), fds.end());
  std::vector<char> control(CMSG_SPACE(sizeof(int) * passed.size()));
  iovec io = {message.data(), message.size()};
  msghdr header = {};
  header.msg_iov = &io;
  header.msg_iovlen = 1;
  header.msg_control = control.data();
  header.msg_controllen = control.size();
  cmsghdr* rights = CMSG_FIRSTHDR(&header);
  rights->cmsg_level = SOL_SOCKET;
  rights->cmsg_type = SCM_RIGHTS;
  rights->cmsg_len = CMSG_LEN(sizeof(int) * passed.size());
  std::memcpy(CMSG_DATA(rights), passed.data(), sizeof(int) * passed.size());
  ssize_t sent;
  do {
    sent = sendmsg(socket_fd, &header, MSG_NOSIGNAL);
  } while (sent < 0 && errno == EINTR);
  if (sent < 0) return false;
  size_t done = static_cast<size_t>(sent);
  while (done < message.size()) {
    const ssize_t n = send(socket_fd, message.data() + done, message.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// The server's answers, a line each; "P" carries the worker's pidfd.
class Answers {
 public:
  explicit Answers(int fd) : fd_(fd) {}

  // Reads what came; false at the end of the connection.
  bool Read() {
    char buffer[256];
    char control[CMSG_SPACE(sizeof(int))];
    iovec io = {buffer, sizeof(buffer)};
    msghdr header = {};
    header.msg_iov = &io;
    header.msg_iovlen = 1;
    header.msg_control = control;
    header.msg_controllen = sizeof(control);
    ssize_t n;
    do {
      n = recvmsg(fd_, &header, MSG_CMSG_CLOEXEC);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) return false;
    for (cmsghdr* c = CMSG_FIRSTHDR(&header); c != nullptr; c = CMSG_NXTHDR(&header, c)) {
      if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS) {
        int fd;
        std::memcpy(&fd, CMSG_DATA(c), sizeof(int));
        if (pidfd_ >= 0) {
          close(fd);
        } else {
          pidfd_ = fd;
        }
      }
    }
    text_.append(buffer, static_cast<size_t>(n));
    return true;
  }

  // The next whole line, without its end.
  std::optional<std::string> Line() {
    const size_t end = text_.find('\n');
    if (end == std::string::npos) return std::nullopt;
    std::string line = text_.substr(0, end);
    text_.erase(0, end + 1);
    return line;
  }

  int pidfd() const { return pidfd_; }

 private:
  int fd_;
  int pidfd_ = -1;
  std::string text_;
};

[[noreturn]] void EndBySignal(int signum) {
  // The worker left its own core, if any.
  struct rlimit no_core = {0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  signal(signum, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signum);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signum);
  _exit(128 + signum);
}

int SendSignal(int pidfd, int signum) {
  return static_cast<int>(syscall(SYS_pidfd_send_signal, pidfd, signum, nullptr, 0));
}

// Waits for the worker, passing on signals, and ends as it ended.
[[noreturn]] void FollowWorker(int socket_fd, Answers& answers) {
  const int pidfd = answers.pidfd();
  std::optional<std::string> status;
  bool connected = true;
  // Without its pidfd (no descriptor left for it) the worker's own word
  // that it ended has to do.
  bool ended = pidfd < 0;
  int forwarded = 0;
  while (!(ended && (status || !connected))) {
    while (auto line = answers.Line())
      if (!status && line->rfind("X ", 0) == 0) status = line->substr(2);
    if (ended && (status || !connected)) break;
    pollfd watched[3] = {{g_signal_read, POLLIN, 0},
                         {pidfd, ended ? short{0} : short{POLLIN}, 0},
                         {connected ? socket_fd : -1, POLLIN, 0}};
    if (poll(watched, 3, -1) < 0) continue;  // EINTR: the pipe has the signal
    if (watched[0].revents & POLLIN) {
      unsigned char byte;
      while (read(g_signal_read, &byte, 1) == 1) {
        if (!ended && SendSignal(pidfd, byte) == 0) forwarded = byte;
      }
    }
    if (watched[1].revents & (POLLIN | POLLHUP)) ended = true;
    if (watched[2].revents & (POLLIN | POLLHUP | POLLERR)) connected = answers.Read();
  }
  if (status && status->size() > 2) {
    const int value = std::atoi(status->c_str() + 2);
    if ((*status)[0] == 's') EndBySignal(value);
    _exit(value);
  }
  // The server went before telling how the worker ended (its test program
  // ended first): a signal passed on is the likely end.
  if (forwarded != 0 && forwarded != SIGWINCH && forwarded != SIGCONT) EndBySignal(forwarded);
  _exit(1);
}

// Hands the run to the server. Returns only where the server did not take
// it, with nothing of the run started.
void Serve(char mode, int argc, char** argv, const char* name) {
  char cwd_path[4096];
  if (getcwd(cwd_path, sizeof(cwd_path)) == nullptr) return;  // the worker starts from it
  const std::vector<int> fds = OpenDescriptors();
  if (fds.size() > kMaxDescriptors) return;
  const SignalState signals = CurrentSignals();
  const Payload payload = BuildRequest(mode, argc, argv, fds, signals);

  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  const Fd signal_read(pipe_fds[0]);
  const Fd signal_write(pipe_fds[1]);
  g_signal_read = pipe_fds[0];
  g_signal_write = pipe_fds[1];
  CatchForwarded(signals);

  const Fd cwd(open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  const Fd server(Connect(name));
  if (cwd.get() >= 0 && server.get() >= 0 && SendRequest(server.get(), payload, cwd.get(), fds)) {
    Answers answers(server.get());
    std::optional<std::string> first;
    while (!first && answers.Read()) first = answers.Line();
    if (first && first->rfind("P ", 0) == 0) FollowWorker(server.get(), answers);
  }
  // Declined, or the server is gone: the interpreter runs it, after the
  // signals that came meanwhile.
  ReplayCaughtSignals(signals);
}

int Main(int argc, char** argv) {
  const char* name = std::getenv(kSocketVariable);
  if (name != nullptr && *name != '\0' && std::strcmp(name, kDisabled) != 0) {
    if (const std::optional<char> mode = ServedMode(argc, argv)) Serve(*mode, argc, argv, name);
  }
  RunPython(argc, argv);
}

}  // namespace
}  // namespace pyserve

int main(int argc, char** argv) { return pyserve::Main(argc, argv); }
