// Named mutexes and events shared between processes. Each name is a lock
// file in the session folder; open file description locks carry the state,
// so a process that dies releases everything it held:
//  - byte 100, shared: held by every process with a handle ("the object
//    exists");
//  - byte 101, exclusive: the mutex's owner;
//  - byte 102, exclusive: a short guard around reads and writes of the file.
// The file holds a four-byte kind tag, the owner's process id (a waiter that
// finds it set took over from an owner that died: WAIT_ABANDONED), and an
// event's state and reset mode. Within this process one name is one object,
// with the usual per-thread recursion on top. Waits poll these objects with
// back-off (1 ms doubling to 50 ms).
#include "platform/system/internal/named_objects.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/system/internal/sync_objects.h"

namespace plat {
namespace named_detail {

using thread_detail::EventObject;
using thread_detail::MutexObject;

constexpr off_t kExistsByte = 100;
constexpr off_t kOwnerByte = 101;
constexpr off_t kGuardByte = 102;
constexpr off_t kOwnerPidOffset = 4;
constexpr off_t kStateOffset = 8;
constexpr off_t kManualOffset = 9;
constexpr char kMutexTag[4] = {'K', 'M', 'T', 'X'};
constexpr char kEventTag[4] = {'K', 'E', 'V', 'T'};

bool Lock(int fd, short type, off_t at, bool wait) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = at;
  fl.l_len = 1;
  int r;
  do {
    r = fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl);
  } while (r != 0 && wait && errno == EINTR);
  return r == 0;
}

// Whether another open file description holds a lock on the byte.
bool OthersHold(int fd, off_t at) {
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = at;
  fl.l_len = 1;
  if (fcntl(fd, F_OFD_GETLK, &fl) != 0) return false;
  return fl.l_type != F_UNLCK;
}

uint32_t ReadPid(int fd) {
  uint32_t pid = 0;
  if (pread(fd, &pid, sizeof(pid), kOwnerPidOffset) != sizeof(pid)) return 0;
  return pid;
}

void WritePid(int fd, uint32_t pid) {
  [[maybe_unused]] ssize_t n = pwrite(fd, &pid, sizeof(pid), kOwnerPidOffset);
}

class SharedMutex : public MutexObject {
 public:
  explicit SharedMutex(int fd) : fd_(fd) {}
  ~SharedMutex() override { close(fd_); }
  bool IsPolled() const override { return true; }

  bool IsSignalled(DWORD tid) override {
    if (owner == tid) return true;
    if (owner != 0) return false;
    if (!file_locked_) file_locked_ = Lock(fd_, F_WRLCK, kOwnerByte, false);
    return file_locked_;
  }

  bool Acquire(DWORD tid) override {
    const bool fresh = owner != tid;
    const bool abandoned_here = MutexObject::Acquire(tid);
    if (!fresh) return false;
    const bool abandoned_elsewhere = ReadPid(fd_) != 0;
    WritePid(fd_, static_cast<uint32_t>(getpid()));
    return abandoned_here || abandoned_elsewhere;
  }

  bool Release(DWORD tid) override {
    if (!MutexObject::Release(tid)) return false;
    if (owner == 0) {
      WritePid(fd_, 0);
      Unlock();
    }
    return true;
  }

  void Abandon(DWORD tid) override {
    if (owner != tid) return;
    MutexObject::Abandon(tid);
    // The pid stays in the file: the next owner learns of the abandonment.
    abandoned = false;
    Unlock();
  }

 private:
  void Unlock() {
    Lock(fd_, F_UNLCK, kOwnerByte, false);
    file_locked_ = false;
  }
  int fd_;
  bool file_locked_ = false;
};

class SharedEvent : public EventObject {
 public:
  SharedEvent(int fd, bool manual_reset) : EventObject(manual_reset, false), fd_(fd) {}
  ~SharedEvent() override { close(fd_); }
  bool IsPolled() const override { return true; }

  bool IsSignalled(DWORD) override {
    if (taken_) return true;
    if (manual_reset) return ReadState();
    // An auto-reset event is taken here, under the guard, so that two
    // processes never both take one signal.
    Lock(fd_, F_WRLCK, kGuardByte, true);
    if (ReadState()) {
      WriteState(false);
      taken_ = true;
    }
    Lock(fd_, F_UNLCK, kGuardByte, false);
    return taken_;
  }

  bool Acquire(DWORD) override {
    taken_ = false;
    return false;
  }

  bool Set(bool signalled) override {
    Lock(fd_, F_WRLCK, kGuardByte, true);
    WriteState(signalled);
    Lock(fd_, F_UNLCK, kGuardByte, false);
    return true;
  }

 private:
  bool ReadState() {
    char state = 0;
    return pread(fd_, &state, 1, kStateOffset) == 1 && state != 0;
  }
  void WriteState(bool signalled) {
    const char state = signalled ? 1 : 0;
    [[maybe_unused]] ssize_t n = pwrite(fd_, &state, 1, kStateOffset);
  }
  int fd_;
  bool taken_ = false;
};

struct LocalNames {
  std::mutex mutex;
  std::map<std::u16string, std::pair<HandleKind, std::weak_ptr<HandleObject>>> objects;
};

LocalNames& Names() {
  static LocalNames* names = new LocalNames();
  return *names;
}

std::u16string StripPrefix(const char16_t* name) {
  std::u16string n(name);
  for (const char16_t* prefix : {u"Global\\", u"Local\\"}) {
    const std::u16string p(prefix);
    if (n.compare(0, p.size(), p) == 0) return n.substr(p.size());
  }
  return n;
}

std::string FileNameOf(const std::u16string& name) {
  std::string out = "obj-";
  for (char16_t c : name) {
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
        c == u'_' || c == u'-' || c == u'.') {
      out.push_back(static_cast<char>(c));
    } else {
      char hex[8];
      std::snprintf(hex, sizeof(hex), "%%%04X", static_cast<unsigned>(c));
      out += hex;
    }
  }
  if (out.size() > 200) {
    // Too long for a file name: a prefix and a hash of the whole name.
    uint64_t hash = 1469598103934665603ull;
    for (char16_t c : name) hash = (hash ^ c) * 1099511628211ull;
    char tail[24];
    std::snprintf(tail, sizeof(tail), "#%016llx", static_cast<unsigned long long>(hash));
    out = out.substr(0, 180) + tail;
  }
  return out;
}

// Opens (creating when asked) the object's file and takes the "exists"
// lock. *existed tells whether another process held it. Returns the
// descriptor, or -1 with the last error set.
int OpenFile(const std::u16string& name, const char (&tag)[4], bool create, bool* existed,
             bool manual_reset, bool initial_state) {
  std::string folder;
  const DWORD error = SessionFolder(&folder);
  if (error != ERROR_SUCCESS) {
    SetLastError(error);
    return -1;
  }
  const std::string path = folder + "/" + FileNameOf(name);
  const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0600);
  if (fd < 0) {
    SetLastError(errno == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED);
    return -1;
  }
  Lock(fd, F_WRLCK, kGuardByte, true);
  Lock(fd, F_RDLCK, kExistsByte, true);
  *existed = OthersHold(fd, kExistsByte);
  bool ok = true;
  if (*existed) {
    char found[4] = {};
    if (pread(fd, found, 4, 0) != 4 || std::memcmp(found, tag, 4) != 0) {
      SetLastError(ERROR_INVALID_HANDLE);  // a mutex and an event of one name
      ok = false;
    }
  } else if (!create) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    ok = false;
  } else {
    // Nobody holds it: whatever an earlier holder left is stale. The header
    // is written over it before the rest is cut off: emptying the file first
    // would free its block and make the file system wait on its journal, at
    // every start of the program.
    char header[16] = {};
    std::memcpy(header, tag, 4);
    header[kStateOffset] = initial_state ? 1 : 0;
    header[kManualOffset] = manual_reset ? 1 : 0;
    ok = pwrite(fd, header, sizeof(header), 0) == sizeof(header) &&
         ftruncate(fd, sizeof(header)) == 0;
    if (!ok) SetLastError(ERROR_ACCESS_DENIED);
  }
  Lock(fd, F_UNLCK, kGuardByte, false);
  if (!ok) {
    close(fd);
    return -1;
  }
  return fd;
}

HANDLE CreateOrOpen(HandleKind kind, const char16_t* raw_name, bool create, BOOL initial_owner,
                    BOOL manual_reset, BOOL initial_state) {
  if (std::char_traits<char16_t>::length(raw_name) > MAX_PATH) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return nullptr;
  }
  const std::u16string name = StripPrefix(raw_name);
  LocalNames& names = Names();
  std::lock_guard<std::mutex> lock(names.mutex);
  auto it = names.objects.find(name);
  if (it != names.objects.end()) {
    if (auto object = it->second.second.lock()) {
      if (it->second.first != kind) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
      }
      return EnterHandle(kind, object, true);
    }
  }
  bool existed = false;
  const bool is_mutex = kind == HandleKind::kMutex;
  int fd = OpenFile(name, is_mutex ? kMutexTag : kEventTag, create, &existed, manual_reset,
                    initial_state);
  if (fd < 0) return nullptr;
  std::shared_ptr<HandleObject> object;
  if (is_mutex) {
    auto mutex = std::make_shared<SharedMutex>(fd);
    if (create && initial_owner && !existed) {
      const DWORD tid = GetCurrentThreadId();
      ChangeWaitState([&] {
        if (mutex->IsSignalled(tid)) mutex->Acquire(tid);
      });
    }
    object = mutex;
  } else {
    char manual = manual_reset ? 1 : 0;
    if (existed && pread(fd, &manual, 1, kManualOffset) != 1) manual = manual_reset ? 1 : 0;
    object = std::make_shared<SharedEvent>(fd, manual != 0);
  }
  names.objects[name] = {kind, object};
  return EnterHandle(kind, object, existed);
}

}  // namespace named_detail

HANDLE EnterHandle(HandleKind kind, std::shared_ptr<HandleObject> object, bool existed) {
  const uintptr_t value = AllocateHandle(kind, std::move(object));
  if (!value) return nullptr;
  SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return reinterpret_cast<HANDLE>(value);
}

namespace named_detail {

// The X display the process shows on, as a file-name part: "" without one,
// else the display without its screen number (":1.0" and ":1" are one
// display), "/" made "_".
std::string DisplayPart() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return {};
  std::string part = display;
  const size_t colon = part.rfind(':');
  const size_t dot = part.find('.', colon == std::string::npos ? 0 : colon);
  if (colon != std::string::npos && dot != std::string::npos) part.resize(dot);
  for (char& c : part)
    if (c == '/') c = '_';
  return part;
}

}  // namespace named_detail

DWORD SessionFolder(std::string* path) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // One folder per display: a reader on a second display keeps its own
  // instance, windows and clipboard instead of finding the first one's.
  const std::string display = named_detail::DisplayPart();
  const std::string name = display.empty() ? "kelstreader" : "kelstreader-" + display;
  std::string folder = runtime && *runtime ? std::string(runtime) + "/" + name
                                           : "/tmp/" + name + "-" + std::to_string(getuid());
  // Looked at first and made only when missing: every named object and
  // every top-level window asks for the folder, and it is there after the
  // first time unless something removed it.
  struct stat st {};
  if (lstat(folder.c_str(), &st) != 0) {
    if (errno != ENOENT) return ERROR_ACCESS_DENIED;
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
      return errno == ENOENT ? ERROR_PATH_NOT_FOUND : ERROR_ACCESS_DENIED;
    }
    if (lstat(folder.c_str(), &st) != 0) return ERROR_ACCESS_DENIED;
  }
  if (!S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 077) != 0) {
    return ERROR_ACCESS_DENIED;
  }
  *path = folder;
  return ERROR_SUCCESS;
}

HANDLE CreateSharedMutex(BOOL initial_owner, const char16_t* name) {
  return named_detail::CreateOrOpen(HandleKind::kMutex, name, true, initial_owner, FALSE, FALSE);
}

HANDLE CreateSharedEvent(BOOL manual_reset, BOOL initial_state, const char16_t* name) {
  return named_detail::CreateOrOpen(HandleKind::kEvent, name, true, FALSE, manual_reset,
                                    initial_state);
}

HANDLE OpenSharedObject(HandleKind kind, const char16_t* name) {
  return named_detail::CreateOrOpen(kind, name, false, FALSE, FALSE, FALSE);
}

}  // namespace plat
