#include "app/core/log/reader_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "base/ckl_bytestring.h"
#include "base/kl_file.h"
#include "platform/resources/resource_api.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_time.h"

namespace log_detail {

constexpr char kFileName[] = "Tanvik读书客户端.Log";
constexpr char kFolderName[] = "kelstreader";
constexpr UINT kAppNameString = 62010;
constexpr int kMessageLimit = 2999;  // the buffer's 3,000 characters with its terminator
constexpr char kRule[] = "-------------------------------------------------\r\n";
constexpr char kStart[] = "-------------------Start-------------------------\r\n";
constexpr char kEnd[] = "-------------------End---------------------------\r\n";

struct LogState {
  std::mutex mutex;
  bool open = false;
  FILE* file = nullptr;
  CKL_WideString app_name;
  bool app_name_set = false;
  // The file's descriptor while it is open, for the crash report's close.
  std::atomic<int> descriptor{-1};
};

LogState& State() {
  static LogState state;
  return state;
}

std::string StateFolder() {
  const char* state_home = std::getenv("XDG_STATE_HOME");
  std::string folder;
  if (state_home && *state_home == '/') {
    folder = state_home;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !*home) return {};
    folder = std::string(home) + "/.local/state";
  }
  return folder + "/" + kFolderName;
}

void Write(FILE* file, const char* bytes, size_t size) {
  if (fwrite(bytes, 1, size, file) == size) fflush(file);
}

CKL_WideString AppName() {
  LogState& state = State();
  if (state.app_name_set) return state.app_name;
  const char16_t* text = nullptr;
  const int length = LoadStringW(nullptr, kAppNameString, reinterpret_cast<LPWSTR>(&text), 0);
  return length > 0 && text ? CKL_WideString(text, length) : CKL_WideString();
}

}  // namespace log_detail

CKL_WideString Reader_GetLogPath() {
  const std::string folder = log_detail::StateFolder();
  if (folder.empty()) return {};
  // The folder's name is bytes: those that are not UTF-8 are carried.
  const std::string path = folder + "/" + log_detail::kFileName;
  return KL_WideFileName(CKL_ByteStringView(path.data(), static_cast<int>(path.size())));
}

void Reader_SetLogAppName(const CKL_WideString& name) {
  std::lock_guard<std::mutex> lock(log_detail::State().mutex);
  log_detail::State().app_name = name;
  log_detail::State().app_name_set = true;
}

void Reader_OpenLog() {
  using namespace log_detail;
  LogState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  if (state.open) return;
  state.open = true;
  const std::string folder = StateFolder();
  if (!KL_MakeFolders(folder.c_str())) return;
  const std::string path = folder + "/" + kFileName;
  const bool existed = access(path.c_str(), F_OK) == 0;
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  state.file = fdopen(fd, "a");
  if (!state.file) {
    close(fd);
    return;
  }
  state.descriptor.store(fd);
  if (!existed) Write(state.file, "\xEF\xBB\xBF", 3);
  Write(state.file, kRule, sizeof(kRule) - 1);
  Write(state.file, kStart, sizeof(kStart) - 1);
}

int Reader_Log(const char16_t* format, ...) {
  using namespace log_detail;
  if (!format) return 0;
  LogState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  if (!state.open) return 0;
  CKL_WideString message;
  va_list arguments;
  va_start(arguments, format);
  message.FormatV(format, arguments);
  va_end(arguments);
  if (message.GetLength() > kMessageLimit) message = message.Left(kMessageLimit);
  if (!state.file) return 0;
  SYSTEMTIME now{};
  GetLocalTime(&now);
  char time_text[64];
  std::snprintf(time_text, sizeof(time_text), "%04u/%02u/%02u %02u:%02u:%02u", now.wYear,
                now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond);
  // The file is UTF-8 text: an unpaired surrogate (a file name's byte that
  // is not UTF-8 comes as one) is written as U+FFFD, not as bytes that no
  // reader of the log takes for text.
  const CKL_WideString name = AppName();
  const std::string name_text =
      plat::Utf16ToUtf8(std::u16string_view(static_cast<const char16_t*>(name), name.GetLength()));
  const std::string text = plat::Utf16ToUtf8(
      std::u16string_view(static_cast<const char16_t*>(message), message.GetLength()));
  std::string line;
  line.reserve(name_text.size() + text.size() + 32);
  line += name_text;
  line += '(';
  line += time_text;
  line += "):  ";
  line += text;
  line += "\r\n";
  Write(state.file, line.data(), line.size());
  return 0;
}

void Reader_CloseLog() {
  using namespace log_detail;
  LogState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  if (!state.open) return;
  if (state.file && state.descriptor.exchange(-1) < 0) {
    // The crash report closed the descriptor already.
    state.file = nullptr;
  } else if (state.file) {
    Write(state.file, kRule, sizeof(kRule) - 1);
    Write(state.file, kEnd, sizeof(kEnd) - 1);
    fclose(state.file);
    state.file = nullptr;
  }
  state.open = false;
}

void Reader_CloseLogAtCrash() {
  using namespace log_detail;
  const int fd = State().descriptor.exchange(-1);
  if (fd < 0) return;
  // Entries are flushed as they are written, so nothing waits in the
  // stream's buffer.
  [[maybe_unused]] ssize_t n = write(fd, kRule, sizeof(kRule) - 1);
  n = write(fd, kEnd, sizeof(kEnd) - 1);
  close(fd);
}
