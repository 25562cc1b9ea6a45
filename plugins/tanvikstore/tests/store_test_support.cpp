#include "plugins/tanvikstore/tests/store_test_support.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/resources/resource_api.h"
#include "platform/system/win_module.h"
#include "tanvikstore_ids.h"

namespace store_test {

DataHome::DataHome() {
  static int serial = 0;
  root_ = fs::temp_directory_path() /
          ("store_home_" + std::to_string(getpid()) + "_" + std::to_string(serial++));
  fs::remove_all(root_);
  fs::create_directories(root_);
  if (const char* xdg = std::getenv("XDG_DATA_HOME")) had_xdg_ = true, old_xdg_ = xdg;
  if (const char* home = std::getenv("HOME")) had_home_ = true, old_home_ = home;
  setenv("XDG_DATA_HOME", root_.c_str(), 1);
  setenv("HOME", root_.c_str(), 1);
}

DataHome::~DataHome() {
  if (had_xdg_)
    setenv("XDG_DATA_HOME", old_xdg_.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  if (had_home_)
    setenv("HOME", old_home_.c_str(), 1);
  else
    unsetenv("HOME");
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

int Run(const std::string& command, std::string* out) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  std::string text;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0;) text.append(buffer, n);
  const int status = pclose(pipe);
  if (out) *out = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HasTool(const std::string& name) {
  return Run("command -v " + name + " >/dev/null 2>&1") == 0;
}

void DropFilePermissionOverride() {
  // The system call, not a library's wrapper: it changes the calling
  // thread alone.
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2] = {};
  if (syscall(SYS_capget, &header, data) != 0) return;
  for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
    data[cap / 32].effective &= ~(1u << (cap % 32));
  syscall(SYS_capset, &header, data);
}

void RegisterStoreResources() {
  static const bool registered = [] {
    plat::RegisterModuleResources(GetModuleHandleW(nullptr), tanvikstore_pack());
    return true;
  }();
  (void)registered;
}

}  // namespace store_test
