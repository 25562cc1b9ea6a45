// What the host function table tests share: the tables built with the
// core families, entries fetched through the server as plug-ins fetch them,
// owned strings, and runs of Python and of the uiprobe harness.
#ifndef APP_HFT_TESTS_HFT_TEST_SUPPORT_H_
#define APP_HFT_TESTS_HFT_TEST_SUPPORT_H_

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <mutex>
#include <sstream>
#include <string>

#include "app/hft/hft_server.h"
#include "app/hft/hft_tables.h"
#include "app/hft/reader_plugin_abi.h"

namespace hft_test {

// The server with every core family registered (built again after a test
// shut the tables down or replaced a builder).
inline Reader_HFTServer* Server() {
  void* byte_string_new = HFT_Server_GetEntry(17, 0, nullptr);
  if (!HFT_Server_IsReady() || !byte_string_new || !HFT_Server_GetEntry(126, 40, nullptr) ||
      !HFT_Server_GetEntry(0, 0, nullptr)) {
    HFT_InstallCoreBuilders();
    HFT_BuildTables();
  }
  return reinterpret_cast<Reader_HFTServer*>(HFT_GetServer());
}

// The entry through the server; null (and a failed test) when missing.
#define HFT_T(Category, Op) HFT_ENTRY(::hft_test::Server(), nullptr, Category, Op)

// Byte and wide strings made through 17/0 and 18/0, released on scope exit.
struct Bytes {
  HFT_ByteString h = HFT_T(ByteString, New)();
  Bytes() = default;
  explicit Bytes(const std::string& text) {
    HFT_ByteString made = HFT_T(ByteString, NewFromBytes)(
        reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size()));
    HFT_T(ByteString, Release)(h);
    h = made;
  }
  ~Bytes() { HFT_T(ByteString, Release)(h); }
  Bytes(const Bytes&) = delete;
  Bytes& operator=(const Bytes&) = delete;
  std::string str() const {
    return std::string(HFT_T(ByteString, GetText)(h),
                       static_cast<size_t>(HFT_T(ByteString, GetLength)(h)));
  }
};
struct Wide {
  HFT_WideString h = HFT_T(WideString, New)();
  Wide() = default;
  explicit Wide(const std::u16string& text) { HFT_T(WideString, SetText)(h, text.c_str()); }
  ~Wide() { HFT_T(WideString, Release)(h); }
  Wide(const Wide&) = delete;
  Wide& operator=(const Wide&) = delete;
  std::u16string str() const {
    return std::u16string(HFT_T(WideString, GetBuffer)(h),
                          static_cast<size_t>(HFT_T(WideString, GetLength)(h)));
  }
};

// A callback record as a plug-in fills one: zeroed, with its size and its
// client data; the test then sets the callbacks it answers.
template <class Record>
Record CallbackRecord(void* client_data) {
  Record record{};
  record.size = sizeof(record);
  record.clientData = client_data;
  return record;
}

// A dictionary, array or stream handle as the object handle the object
// entries take.
inline HFT_PDFObject O(HFT_PDFDictionary d) { return reinterpret_cast<HFT_PDFObject>(d); }
inline HFT_PDFObject O(HFT_PDFArray a) { return reinterpret_cast<HFT_PDFObject>(a); }
inline HFT_PDFObject O(HFT_PDFStream s) { return reinterpret_cast<HFT_PDFObject>(s); }
// The object's string value.
inline std::string Text(HFT_PDFObject object) {
  Bytes out;
  HFT_T(PDFObject, GetString)(object, &out.h);
  return out.str();
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A fresh folder under the temporary folder; empty on failure.
inline std::filesystem::path MakeTempDir(const std::string& prefix) {
  std::string name = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
  if (!mkdtemp(name.data())) return {};
  return name;
}

struct Run {
  int code = -1;
  std::string out;
  std::string err;
};

// The run exited 0 having printed exactly expected; else what it printed.
inline ::testing::AssertionResult Printed(const Run& run, const std::string& expected) {
  if (run.code == 0 && run.out == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "exit " << run.code << ", expected " << expected << "printed " << run.out << run.err;
}

// The run exited 0 and closed its listing with the summary (as "fields: "):
// lines gets what it listed before that.
inline ::testing::AssertionResult ListedBefore(const Run& run, const std::string& summary,
                                               std::string* lines) {
  const size_t at = run.out.find(summary);
  if (run.code != 0 || at == std::string::npos) {
    return ::testing::AssertionFailure()
           << "exit " << run.code << ", no \"" << summary << "\" in " << run.out << run.err;
  }
  *lines = run.out.substr(0, at);
  return ::testing::AssertionSuccess();
}

// A shell command run in dir, its output kept through files there.
inline Run RunIn(const std::filesystem::path& dir, const std::string& command) {
  const std::string line =
      "cd '" + dir.string() + "' && " + command + " >run_out.txt 2>run_err.txt";
  const int status = std::system(line.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(dir / "run_out.txt"),
          ReadFile(dir / "run_err.txt")};
}

// Asked once per program for each list of modules: starting Python with
// pikepdf costs a tenth of a second of CPU time.
inline bool HavePython(const std::string& modules) {
  static std::mutex mutex;
  static std::map<std::string, bool> known;
  std::lock_guard<std::mutex> lock(mutex);
  auto it = known.find(modules);
  if (it == known.end()) {
    const bool have =
        std::system((PAGORY_PYTHON " -c 'import " + modules + "' >/dev/null 2>&1").c_str()) == 0;
    it = known.emplace(modules, have).first;
  }
  return it->second;
}

// Lower-case hexadecimal of bytes.
inline std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

// Runs a Python script (written to dir as peer.py) in dir.
inline Run RunPython(const std::filesystem::path& dir, const std::string& script) {
  WriteFile(dir / "peer.py", script);
  return RunIn(dir, PAGORY_PYTHON " peer.py");
}

// An entry's answer beside the one it must give, named for the failure
// message: the tables of the tests that every entry of a family answers a
// null handle as it always did.
struct Answer {
  const char* name;
  int32_t answer;
  int32_t expected;
};
inline void ExpectAnswers(std::initializer_list<Answer> answers) {
  for (const Answer& a : answers) EXPECT_EQ(a.answer, a.expected) << a.name;
}

}  // namespace hft_test

#endif  // APP_HFT_TESTS_HFT_TEST_SUPPORT_H_
