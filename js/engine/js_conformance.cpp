#include "js/engine/js_conformance.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "js/engine/js_engine.h"
#include "js/engine/js_textroutines.h"

namespace js_conformance {

// Each test runs at most this long.
constexpr uint32_t kTestMilliseconds = 20000;

bool ReadFile(const std::filesystem::path& path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  *text = buffer.str();
  return !in.bad();
}

std::string Trim(std::string_view text) {
  size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos) return {};
  size_t end = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(begin, end - begin + 1));
}

// "[a, b]" (or a bare word) into its items.
std::vector<std::string> ListItems(std::string_view text) {
  std::string body = Trim(text);
  if (!body.empty() && body.front() == '[') body.erase(0, 1);
  size_t close = body.find(']');
  if (close != std::string::npos) body.erase(close);
  std::vector<std::string> items;
  std::stringstream stream(body);
  std::string item;
  while (std::getline(stream, item, ',')) {
    std::string word = Trim(item);
    if (!word.empty()) items.push_back(word);
  }
  return items;
}

// The value after "key:" anywhere in the text, up to a comma, brace or line
// end.
std::string FieldValue(std::string_view text, std::string_view key) {
  size_t at = text.find(key);
  if (at == std::string_view::npos) return {};
  size_t start = at + key.size();
  size_t end = text.find_first_of(",}\r\n", start);
  return Trim(text.substr(start, end == std::string_view::npos ? end : end - start));
}

class ConformanceKey final : public JSRuntimeKey {
 public:
  uintptr_t GetHostValue() override { return 0; }
  bool KeepsGlobalObject() override { return true; }
};

int32_t Print(void*, Dobject*, JSValue*, JSValue*, uint32_t, JSValue*, const char16_t*) {
  return 1;
}

std::string Message(const JSErrorInfo& error) {
  std::string text = "line " + std::to_string(error.line) + ": ";
  if (error.message) text += JSScriptText_ToUtf8(error.message);
  return text;
}

// The text as a single-quoted script string literal.
std::u16string Quoted(const std::u16string& text) {
  std::u16string out = u"'";
  for (char16_t unit : text) {
    if (unit >= 0x20 && unit < 0x7F && unit != u'\'' && unit != u'\\') {
      out.push_back(unit);
    } else {
      static const char kHex[] = "0123456789ABCDEF";
      out += u"\\u";
      for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(unit >> shift) & 0xF]);
    }
  }
  out.push_back(u'\'');
  return out;
}

// One test in a fresh runtime: empty when it passed, else why it failed.
class TestRun {
 public:
  TestRun() {
    JSEngine_CreateRuntime(&key_);
    JSEngine_DefineGlobalFunction(&key_, u"print", Print, 1);
    JSEngine_SetRunBudget(&key_, kTestMilliseconds);
  }
  ~TestRun() {
    JSEngine_DestroyRuntime(&key_);
    JSEngine_CollectGarbage();
  }
  TestRun(const TestRun&) = delete;
  TestRun& operator=(const TestRun&) = delete;

  int32_t Execute(const std::u16string& text, JSErrorInfo* error, JSValue** result = nullptr) {
    JSValue* ignored = nullptr;
    *error = JSErrorInfo{};
    return JSEngine_ExecuteScript(&key_, &host_, text.data(),
                                  static_cast<uint32_t>(text.size() * 2),
                                  result ? result : &ignored, error, nullptr);
  }

  int32_t Compile(const std::u16string& text, JSErrorInfo* error) {
    *error = JSErrorInfo{};
    return JSEngine_CompileScript(&key_, &host_, text.data(),
                                  static_cast<uint32_t>(text.size() * 2), error);
  }

 private:
  ConformanceKey key_;
  int host_ = 0;
};

std::string RunTest(const JSConformanceTest& test, const std::u16string& text,
                    const std::map<std::string, std::u16string>& harness) {
  TestRun run;
  JSErrorInfo error{};
  if (test.negativePhase == "parse") {
    if (run.Compile(text, &error) < 0) return {};
    return "expected a " + test.negativeType + " at parse time, compiled";
  }
  if (run.Compile(text, &error) < 0) return "syntax error, " + Message(error);
  bool raw = std::find(test.flags.begin(), test.flags.end(), "raw") != test.flags.end();
  if (!raw) {
    std::vector<std::string> files = {"assert.js", "sta.js"};
    files.insert(files.end(), test.includes.begin(), test.includes.end());
    for (const std::string& file : files) {
      auto found = harness.find(file);
      if (found == harness.end()) return "missing harness file " + file;
      if (run.Execute(found->second, &error) < 0) return file + " failed, " + Message(error);
    }
  }
  if (test.negativePhase != "runtime") {
    if (run.Execute(text, &error) >= 0) return {};
    std::string failure = Message(error);
    // The harness keeps the message of the assertion that failed.
    JSValue* kept = nullptr;
    if (!raw &&
        run.Execute(u"typeof $LAST_ERROR_MESSAGE == 'string' ? $LAST_ERROR_MESSAGE : ''", &error,
                    &kept) >= 0 &&
        kept) {
      const char16_t* units = JSEngine_ToString(kept);
      if (units && *units) failure += " (" + JSScriptText_ToUtf8(units) + ")";
    }
    return failure;
  }
  // The thrown value's name is kept by a wrapper that runs the test through
  // eval and rethrows.
  std::u16string wrapped =
      u"var __conformanceThrown = '';\n"
      u"try { eval(" +
      Quoted(text) +
      u"); } catch (__e) { __conformanceThrown = (__e !== null && typeof __e == 'object')"
      u" ? String(__e.name) : 'a thrown ' + typeof __e; throw __e; }\n";
  if (run.Execute(wrapped, &error) >= 0)
    return "expected a " + test.negativeType + " at run time, ran to its end";
  std::string first = Message(error);
  JSValue* name = nullptr;
  if (run.Execute(u"__conformanceThrown", &error, &name) < 0 || !name)
    return "could not read the thrown value's name";
  const char16_t* units = JSEngine_ToString(name);
  std::string thrown = units ? JSScriptText_ToUtf8(units) : std::string();
  if (thrown == test.negativeType) return {};
  return "expected a " + test.negativeType + ", got " + (thrown.empty() ? "?" : thrown) + " (" +
         first + ")";
}

}  // namespace js_conformance

std::u16string JSScriptText_FromUtf8(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  size_t i = 0;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") i = 3;
  while (i < text.size()) {
    auto byte = static_cast<unsigned char>(text[i]);
    uint32_t code_point;
    int extra;
    if (byte < 0x80) {
      code_point = byte;
      extra = 0;
    } else if (byte >= 0xC2 && byte < 0xE0) {
      code_point = byte & 0x1F;
      extra = 1;
    } else if (byte >= 0xE0 && byte < 0xF0) {
      code_point = byte & 0x0F;
      extra = 2;
    } else if (byte >= 0xF0 && byte < 0xF5) {
      code_point = byte & 0x07;
      extra = 3;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    ++i;
    bool good = true;
    for (int k = 0; k < extra; ++k, ++i) {
      if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
        good = false;
        break;
      }
      code_point = (code_point << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    }
    static constexpr uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (!good || code_point < kSmallest[extra] || code_point > 0x10FFFF ||
        (code_point >= 0xD800 && code_point < 0xE000)) {
      out.push_back(0xFFFD);
    } else {
      JSText_PutCodePoint(out, code_point);
    }
  }
  return out;
}

std::string JSScriptText_ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t code_point = text[i];
    if (code_point >= 0xD800 && code_point < 0xDC00 && i + 1 < text.size() &&
        text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      code_point = 0x10000 + ((code_point - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (code_point >= 0xD800 && code_point < 0xE000) {
      code_point = 0xFFFD;
    }
    if (code_point < 0x80) {
      out.push_back(static_cast<char>(code_point));
    } else if (code_point < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (code_point >> 6)));
      out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    } else if (code_point < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (code_point >> 12)));
      out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (code_point >> 18)));
      out.push_back(static_cast<char>(0x80 | ((code_point >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    }
  }
  return out;
}

JSConformanceTest JSConformance_ParseMetadata(const std::string& path, std::string_view text) {
  using namespace js_conformance;
  JSConformanceTest test;
  test.path = path;
  size_t open = text.find("/*---");
  size_t close = open == std::string_view::npos ? open : text.find("---*/", open);
  if (close == std::string_view::npos) return test;
  std::string_view block = text.substr(open + 5, close - open - 5);
  std::istringstream lines{std::string(block)};
  std::string line;
  while (std::getline(lines, line)) {
    std::string trimmed = Trim(line);
    if (trimmed.rfind("includes:", 0) == 0) test.includes = ListItems(trimmed.substr(9));
    if (trimmed.rfind("flags:", 0) == 0) test.flags = ListItems(trimmed.substr(6));
  }
  size_t negative = block.find("negative:");
  if (negative != std::string_view::npos) {
    std::string_view rest = block.substr(negative);
    test.negativePhase = FieldValue(rest, "phase:");
    test.negativeType = FieldValue(rest, "type:");
  }
  return test;
}

bool JSConformance_ReadKnownFailures(const std::string& file,
                                     std::map<std::string, std::string>* known) {
  std::string text;
  if (!js_conformance::ReadFile(file, &text)) return false;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::string trimmed = js_conformance::Trim(line);
    if (trimmed.empty() || trimmed[0] == '#') continue;
    size_t hash = trimmed.find('#');
    std::string path = js_conformance::Trim(trimmed.substr(0, hash));
    std::string reason =
        hash == std::string::npos ? std::string() : js_conformance::Trim(trimmed.substr(hash + 1));
    (*known)[path] = reason;
  }
  return true;
}

bool JSConformance_Run(const std::string& dir, const std::map<std::string, std::string>& known,
                       JSConformanceReport* report, std::string* error) {
  namespace fs = std::filesystem;
  using namespace js_conformance;
  std::error_code code;
  fs::path root(dir);
  if (!fs::is_directory(root, code)) {
    *error = "not a directory: " + dir;
    return false;
  }
  std::map<std::string, std::u16string> harness;
  for (const auto& entry : fs::directory_iterator(root / "harness", code)) {
    std::string text;
    if (entry.path().extension() != ".js") continue;
    if (!ReadFile(entry.path(), &text)) {
      *error = "cannot read " + entry.path().string();
      return false;
    }
    harness[entry.path().filename().string()] = JSScriptText_FromUtf8(text);
  }
  if (code) {
    *error = "cannot read the harness directory of " + dir;
    return false;
  }
  std::vector<std::string> paths;
  for (auto it = fs::recursive_directory_iterator(root, code);
       it != fs::recursive_directory_iterator(); it.increment(code)) {
    if (code) break;
    fs::path relative = fs::relative(it->path(), root, code);
    if (it->is_directory() && relative == "harness") {
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file() && it->path().extension() == ".js")
      paths.push_back(relative.generic_string());
  }
  std::sort(paths.begin(), paths.end());
  std::map<std::string, bool> seen;
  for (const std::string& path : paths) {
    std::string bytes;
    if (!ReadFile(root / path, &bytes)) {
      report->unexpectedFailures.push_back(path + ": cannot be read");
      ++report->failed;
      continue;
    }
    JSConformanceTest test = JSConformance_ParseMetadata(path, bytes);
    seen[path] = true;
    auto skips = [&](const char* flag) {
      return std::find(test.flags.begin(), test.flags.end(), flag) != test.flags.end();
    };
    if (skips("onlyStrict") || skips("module") || skips("async")) {
      ++report->skipped;
      continue;
    }
    std::string failure = RunTest(test, JSScriptText_FromUtf8(bytes), harness);
    bool listed = known.count(path) != 0;
    if (failure.empty()) {
      ++report->passed;
      if (listed) report->unexpectedPasses.push_back(path);
    } else {
      ++report->failed;
      if (!listed) report->unexpectedFailures.push_back(path + ": " + failure);
    }
  }
  for (const auto& [path, reason] : known)
    if (!seen.count(path)) report->unexpectedPasses.push_back(path + " (no such test)");
  return true;
}
