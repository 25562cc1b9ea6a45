// Helpers for the RSA and DSA tests: key blobs, a reproducible random source,
// and running openssl over files in a temporary folder.
#ifndef PDF_DOCUMENT_TESTS_KL_PUBKEY_TEST_UTIL_H_
#define PDF_DOCUMENT_TESTS_KL_PUBKEY_TEST_UTIL_H_

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/ckl_bytestring.h"
#include "base/kl_random.h"

namespace pubkey_test {

inline std::string Str(const CKL_ByteString& s) {
  return std::string(static_cast<const char*>(s), static_cast<size_t>(s.GetLength()));
}

inline CKL_ByteStringView View(const std::string& s) {
  return CKL_ByteStringView(s.data(), static_cast<int>(s.size()));
}

inline std::string StripZeros(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size() && bytes[i] == '\0') ++i;
  return std::string(bytes.substr(i));
}

// A 4-byte big-endian length, then the bytes.
inline std::string Field(std::string_view bytes) {
  const size_t n = bytes.size();
  std::string out{static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8),
                  static_cast<char>(n)};
  return out.append(bytes);
}

// A key blob of the magnitudes, each padded with leading zeros to width.
inline std::string Blob(std::initializer_list<std::string> magnitudes, size_t width = 0) {
  std::string blob;
  for (const std::string& m : magnitudes) {
    const std::string value = StripZeros(m);
    blob += Field(std::string(width > value.size() ? width - value.size() : 0, '\0') + value);
  }
  return blob;
}

// The integers of a blob, as stored (leading zeros kept).
inline std::vector<std::string> Fields(std::string_view blob) {
  std::vector<std::string> fields;
  size_t at = 0;
  while (blob.size() - at >= 4) {
    const size_t n = (size_t(KL_BYTE(blob[at])) << 24) | (size_t(KL_BYTE(blob[at + 1])) << 16) |
                     (size_t(KL_BYTE(blob[at + 2])) << 8) | size_t(KL_BYTE(blob[at + 3]));
    if (n > blob.size() - at - 4) break;
    fields.emplace_back(blob.substr(at + 4, n));
    at += 4 + n;
  }
  return fields;
}

// A reproducible stand-in for the operating system's random source:
// SplitMix64 over a counter that Reset() rewinds.
class CountingSource {
 public:
  CountingSource() {
    Reset();
    KL_Random_SetTestSource(&Generate);
  }
  ~CountingSource() { KL_Random_SetTestSource(nullptr); }
  CountingSource(const CountingSource&) = delete;
  CountingSource& operator=(const CountingSource&) = delete;

  static void Reset() { counter().store(0); }

 private:
  static std::atomic<KL_UINT64>& counter() {
    static std::atomic<KL_UINT64> value{0};
    return value;
  }
  static bool Generate(KL_UINT32* buffer, KL_INT32 count) {
    for (KL_INT32 i = 0; i < count; ++i) {
      KL_UINT64 z = counter().fetch_add(1) * 0x9e3779b97f4a7c15ull + 0x9e3779b97f4a7c15ull;
      z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
      z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
      buffer[i] = static_cast<KL_UINT32>((z ^ (z >> 31)) >> 16);
    }
    return true;
  }
};

// Makes the random source fail for the guard's lifetime.
class FailingSource {
 public:
  FailingSource() {
    KL_Random_SetTestSource([](KL_UINT32*, KL_INT32) { return false; });
  }
  ~FailingSource() { KL_Random_SetTestSource(nullptr); }
  FailingSource(const FailingSource&) = delete;
  FailingSource& operator=(const FailingSource&) = delete;
};

inline bool HaveTool(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// A fresh folder under the system's temporary folder, removed with the
// object.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pubkey_test_XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  bool ok() const { return !path_.empty(); }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs a shell command; true when it exits with 0. Its standard output goes
// to out.
inline bool Run(const std::string& command, std::string& out) {
  out.clear();
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return false;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) out.append(buffer, n);
  const int status = pclose(pipe);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A number from the text openssl prints for a key ("name:" followed by
// indented lines of colon-separated hex bytes, or "name: 65537 (0x10001)"),
// as a magnitude without leading zeros. Empty when the name is missing.
inline std::string OpensslNumber(const std::string& text, const std::string& name) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind(name + ":", 0) != 0) continue;
    std::string rest = line.substr(name.size() + 1);
    std::string hex;
    if (const size_t open = rest.find("(0x"); open != std::string::npos) {
      hex = rest.substr(open + 3, rest.find(')', open) - open - 3);
    } else {
      while (std::getline(lines, line) && !line.empty() && line[0] == ' ') {
        for (char c : line) {
          if (std::isxdigit(static_cast<unsigned char>(c))) hex += c;
        }
      }
    }
    if (hex.size() % 2) hex.insert(0, "0");
    std::string bytes;
    for (size_t i = 0; i < hex.size(); i += 2) {
      bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return StripZeros(bytes);
  }
  return std::string();
}

}  // namespace pubkey_test

#endif  // PDF_DOCUMENT_TESTS_KL_PUBKEY_TEST_UTIL_H_
