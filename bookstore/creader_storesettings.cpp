#include "bookstore/creader_storesettings.h"

#include <sys/random.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bookstore/internal/store_file.h"

using bookstore_internal::FromUTF8;
using bookstore_internal::ToUTF8;

namespace {

constexpr char kProxyFile[] = "proxy.ini";
constexpr char kLoginFile[] = "login.ini";
constexpr const char* kProxyKeys[] = {
    "address:", "port:", "username:", "password:", "region:", "enable:"};
constexpr const char* kLoginKeys[] = {"username:", "password:", "autologin:"};

// A copy with its own buffer. The strings' reference counts are not
// atomic and the records are read from worker threads, so no member shares
// its buffer with a string outside the record: what goes in or comes out
// under the lock is copied, never shared.
CKL_WideString Unshared(const CKL_WideString& text) {
  return CKL_WideString(static_cast<const char16_t*>(text), text.GetLength());
}

void DeleteFile(const std::string& path) {
  if (!path.empty()) unlink(path.c_str());  // a failed delete changes nothing
}

void AppendLine(std::string* out, const char* key, const std::string& value) {
  *out += key;
  *out += value;
  *out += '\n';
}

// The permanent ids' random groups: a 15-bit generator (0 to 32767, the
// range the ids were designed for), seeded once from the system.
unsigned NextRandom15() {
  static std::mutex mutex;
  static std::minstd_rand generator = [] {
    unsigned seed = 0;
    if (getrandom(&seed, sizeof(seed), 0) != static_cast<ssize_t>(sizeof(seed)))
      seed = static_cast<unsigned>(time(nullptr)) ^ static_cast<unsigned>(getpid());
    return std::minstd_rand(seed);
  }();
  std::lock_guard<std::mutex> lock(mutex);
  return std::uniform_int_distribution<unsigned>(0, 32767)(generator);
}

CKL_WideString NewPermanentId() {
  timespec now = {};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local = {};
  localtime_r(&now.tv_sec, &local);
  char text[64];
  int length = std::snprintf(text, sizeof(text), "%4d%02d%02d%02d%02d%02d%03d",
                             local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                             local.tm_min, local.tm_sec, static_cast<int>(now.tv_nsec / 1000000));
  for (int i = 0; i < 3; ++i) {
    const uint64_t scaled = static_cast<uint64_t>(NextRandom15()) * 1000000u / 32767u;
    char group[16];
    std::snprintf(group, sizeof(group), "%06u", static_cast<unsigned>(scaled));
    length += std::snprintf(text + length, sizeof(text) - length, "%.6s", group);
  }
  return CKL_WideString::FromUTF8(text, length);
}

std::mutex g_records_mutex;
std::unique_ptr<CReader_ProxySettings> g_proxy;
std::unique_ptr<CReader_LoginSettings> g_login;

}  // namespace

// ---- proxy.ini

bool CReader_ProxySettings::Load() {
  bool old_form = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    complete_ = false;
    const std::string path = bookstore_internal::StoreFilePath(kProxyFile);
    std::vector<std::string> lines;
    if (path.empty() || !bookstore_internal::ReadStoreLines(path, &lines)) return false;
    std::vector<std::string> values;
    const size_t found = bookstore_internal::ReadFixedLines(lines, kProxyKeys, 6, &values);
    CKL_WideString* fields[] = {&address_, &port_, &user_, &password_, &domain_, &enable_};
    for (size_t i = 0; i < found; ++i) {
      *fields[i] =
          i == 3 ? bookstore_internal::ReadPassword(values[i], &old_form) : FromUTF8(values[i]);
    }
    complete_ = found == 6;
    if (!complete_) {
      DeleteFile(path);
      return false;
    }
    if (old_form) SaveLocked();
  }
  return true;
}

bool CReader_ProxySettings::Save() {
  std::lock_guard<std::mutex> lock(mutex_);
  return SaveLocked();
}

bool CReader_ProxySettings::SaveLocked() {
  if (!complete_) return false;
  std::string password;
  if (!bookstore_internal::WritePassword(password_, &password)) return false;
  std::string content;
  AppendLine(&content, kProxyKeys[0], ToUTF8(address_));
  AppendLine(&content, kProxyKeys[1], ToUTF8(port_));
  AppendLine(&content, kProxyKeys[2], ToUTF8(user_));
  AppendLine(&content, kProxyKeys[3], password);
  AppendLine(&content, kProxyKeys[4], ToUTF8(domain_));
  AppendLine(&content, kProxyKeys[5], ToUTF8(enable_));
  return bookstore_internal::ReplaceStoreFile(bookstore_internal::StoreFilePath(kProxyFile),
                                              content);
}

void CReader_ProxySettings::Set(const CKL_WideString& address, const CKL_WideString& port,
                                const CKL_WideString& user, const CKL_WideString& password,
                                const CKL_WideString& domain, bool enabled) {
  std::lock_guard<std::mutex> lock(mutex_);
  address_ = Unshared(address);
  port_ = Unshared(port);
  user_ = Unshared(user);
  password_ = Unshared(password);
  domain_ = Unshared(domain);
  enable_ = enabled ? u"1" : u"0";
  complete_ = true;
}

void CReader_ProxySettings::SetEnabled(bool enabled) {
  std::lock_guard<std::mutex> lock(mutex_);
  enable_ = enabled ? u"1" : u"0";
}

void CReader_ProxySettings::CopyFrom(const CReader_ProxySettings& other) {
  if (&other == this) return;
  std::scoped_lock lock(mutex_, other.mutex_);
  address_ = Unshared(other.address_);
  port_ = Unshared(other.port_);
  user_ = Unshared(other.user_);
  password_ = Unshared(other.password_);
  domain_ = Unshared(other.domain_);
  enable_ = Unshared(other.enable_);
  complete_ = other.complete_;
}

bool CReader_ProxySettings::IsEnabled() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return complete_ && enable_ == u"1";
}

bool CReader_ProxySettings::IsComplete() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return complete_;
}

bool CReader_ProxySettings::GetForRequests(CKL_WideString* address, CKL_WideString* user,
                                           CKL_WideString* password) const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!complete_ || !(enable_ == u"1")) return false;
  *address = port_.IsEmpty() ? Unshared(address_) : address_ + u":" + port_;
  *user = domain_.IsEmpty() ? Unshared(user_) : domain_ + u"\\" + user_;
  *password = Unshared(password_);
  return true;
}

void CReader_ProxySettings::Get(CKL_WideString* address, CKL_WideString* port, CKL_WideString* user,
                                CKL_WideString* password, CKL_WideString* domain) const {
  std::lock_guard<std::mutex> lock(mutex_);
  *address = Unshared(address_);
  *port = Unshared(port_);
  *user = Unshared(user_);
  *password = Unshared(password_);
  *domain = Unshared(domain_);
}

// ---- login.ini

bool CReader_LoginSettings::Load() {
  std::lock_guard<std::mutex> lock(mutex_);
  complete_ = false;
  ids_.clear();
  const std::string path = bookstore_internal::StoreFilePath(kLoginFile);
  std::vector<std::string> lines;
  if (path.empty() || !bookstore_internal::ReadStoreLines(path, &lines)) return false;
  std::vector<std::string> values;
  const size_t found = bookstore_internal::ReadFixedLines(lines, kLoginKeys, 3, &values);
  bool old_form = false;
  CKL_WideString* fields[] = {&user_, &password_, &auto_sign_in_};
  for (size_t i = 0; i < found; ++i) {
    *fields[i] =
        i == 1 ? bookstore_internal::ReadPassword(values[i], &old_form) : FromUTF8(values[i]);
  }
  complete_ = found == 3;
  if (!complete_) {
    DeleteFile(path);
    return false;
  }
  for (size_t i = 3; i < lines.size(); ++i) {
    const size_t colon = lines[i].find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == lines[i].size()) continue;
    ids_[FromUTF8(lines[i].substr(0, colon))] = FromUTF8(lines[i].substr(colon + 1));
  }
  if (old_form) SaveLocked();
  return true;
}

bool CReader_LoginSettings::Save() {
  std::lock_guard<std::mutex> lock(mutex_);
  return SaveLocked();
}

bool CReader_LoginSettings::SaveLocked() {
  if (!complete_) return false;
  std::string password;
  if (!bookstore_internal::WritePassword(password_, &password)) return false;
  std::string content;
  AppendLine(&content, kLoginKeys[0], ToUTF8(user_));
  AppendLine(&content, kLoginKeys[1], password);
  AppendLine(&content, kLoginKeys[2], ToUTF8(auto_sign_in_));
  for (const auto& [name, id] : ids_) {
    if (name.IsEmpty() || id.IsEmpty()) continue;
    content += ToUTF8(name) + ":" + ToUTF8(id) + "\n";
  }
  return bookstore_internal::ReplaceStoreFile(bookstore_internal::StoreFilePath(kLoginFile),
                                              content);
}

void CReader_LoginSettings::Set(const CKL_WideString& user, const CKL_WideString& password,
                                bool auto_sign_in) {
  std::lock_guard<std::mutex> lock(mutex_);
  user_ = Unshared(user);
  password_ = Unshared(password);
  auto_sign_in_ = auto_sign_in ? u"1" : u"0";
  complete_ = true;
}

void CReader_LoginSettings::CopyFrom(const CReader_LoginSettings& other) {
  if (&other == this) return;
  std::scoped_lock lock(mutex_, other.mutex_);
  user_ = Unshared(other.user_);
  password_ = Unshared(other.password_);
  auto_sign_in_ = Unshared(other.auto_sign_in_);
  complete_ = other.complete_;
}

bool CReader_LoginSettings::IsAutoSignIn() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return complete_ && auto_sign_in_ == u"1";
}

bool CReader_LoginSettings::IsComplete() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return complete_;
}

void CReader_LoginSettings::Get(CKL_WideString* user, CKL_WideString* password,
                                bool* auto_sign_in) const {
  std::lock_guard<std::mutex> lock(mutex_);
  *user = Unshared(user_);
  *password = Unshared(password_);
  *auto_sign_in = auto_sign_in_ == u"1";
}

CKL_WideString CReader_LoginSettings::GetPermanentId(const CKL_WideString& user) {
  if (user.IsEmpty()) return CKL_WideString();
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = ids_.find(user);
  if (it != ids_.end() && !it->second.IsEmpty()) return Unshared(it->second);
  CKL_WideString id = NewPermanentId();
  ids_[Unshared(user)] = Unshared(id);
  return id;
}

// ---- the process-wide records

CReader_ProxySettings* Reader_GetProxySettingsRecord() {
  std::lock_guard<std::mutex> lock(g_records_mutex);
  if (!g_proxy) g_proxy = std::make_unique<CReader_ProxySettings>();
  return g_proxy.get();
}

CReader_LoginSettings* Reader_GetLoginSettingsRecord() {
  std::lock_guard<std::mutex> lock(g_records_mutex);
  if (!g_login) g_login = std::make_unique<CReader_LoginSettings>();
  return g_login.get();
}

bool Reader_LoginSettingsRecordExists() {
  std::lock_guard<std::mutex> lock(g_records_mutex);
  return g_login != nullptr;
}

void Reader_DeleteStoreRecords() {
  std::lock_guard<std::mutex> lock(g_records_mutex);
  g_proxy.reset();
  g_login.reset();
}

bool Reader_GetProxyForRequests(CKL_WideString* address, CKL_WideString* user,
                                CKL_WideString* password) {
  CReader_ProxySettings* record = nullptr;
  {
    std::lock_guard<std::mutex> lock(g_records_mutex);
    // Only a record made here is loaded: one the proxy dialog made holds
    // what the dialog set.
    if (!g_proxy) {
      g_proxy = std::make_unique<CReader_ProxySettings>();
      g_proxy->Load();
    }
    record = g_proxy.get();
  }
  return record->GetForRequests(address, user, password);
}
