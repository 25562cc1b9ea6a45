// An outside check of the binary forms: the twin of restest.rcs written for
// the Win32 resource compiler (numeric styles) is compiled by windres into
// a .res file, and every dialog, extended dialog, menu, extended menu,
// string block, accelerator table and version block is compared byte for
// byte with the unpacked entries of the pack. Skipped when windres is
// missing.
//
// Divergences of windres from the Win32 resource compiler that remain
// (each confirmed against windres 2.40; the twin avoids the first three):
// - COMBOBOX's default style lacks WS_TABSTOP (Win32: CBS_SIMPLE |
//   WS_TABSTOP); the twin gives the style with WS_TABSTOP.
// - A CONTROL class given as the string "Button" (or "Edit" ...) stays a
//   string; the Win32 compiler writes the ordinal. The twin gives the
//   ordinal 0x80.
// - The accelerator "^C" becomes VIRTKEY | CONTROL 'C'; the Win32 compiler
//   writes the ASCII code 3. The twin writes the number 3.
// - Class names given as strings are written in upper case ("SYSLISTVIEW32",
//   "MYDIALOGCLASS"); the Win32 compiler keeps them as written. The test
//   puts the case back before comparing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/resources/resource_pack.h"
#include "restest_ids.h"

namespace {

namespace fs = std::filesystem;

const char kWindres[] = "x86_64-w64-mingw32-windres";

int Shell(const std::string& command, std::string* output) {
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return -1;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) output->append(buffer, n);
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Replace(std::string* text, const std::string& from, const std::string& to) {
  for (size_t at; (at = text->find(from)) != std::string::npos;) text->replace(at, from.size(), to);
}

// The resources of a .res file by (type, id); named ones are skipped.
std::map<std::pair<uint32_t, uint32_t>, std::vector<uint8_t>> ReadRes(const std::string& bytes) {
  std::map<std::pair<uint32_t, uint32_t>, std::vector<uint8_t>> out;
  size_t pos = 0;
  auto u16 = [&](size_t at) {
    uint16_t v;
    std::memcpy(&v, bytes.data() + at, 2);
    return v;
  };
  auto u32 = [&](size_t at) {
    uint32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
  };
  while (pos + 32 <= bytes.size()) {
    const uint32_t data_size = u32(pos), header_size = u32(pos + 4);
    if (header_size < 24 || pos + header_size + data_size > bytes.size()) break;
    // TYPE and NAME: ordinals (0xFFFF, n) or strings.
    size_t field = pos + 8;
    uint32_t ids[2] = {0, 0};
    bool numeric = true;
    for (uint32_t& id : ids) {
      if (u16(field) == 0xFFFF) {
        id = u16(field + 2);
        field += 4;
      } else {
        numeric = false;
        while (u16(field) != 0) field += 2;
        field += 2;
      }
    }
    const size_t data = pos + header_size;
    if (numeric && data_size > 0) {
      out[{ids[0], ids[1]}].assign(bytes.begin() + data, bytes.begin() + data + data_size);
    }
    pos = (data + data_size + 3) & ~size_t{3};
  }
  return out;
}

TEST(WindresComparison, BinaryFormsMatchTheWin32Compiler) {
  std::string version_output;
  if (Shell(std::string(kWindres) + " --version", &version_output) != 0) {
    GTEST_SKIP() << kWindres << " is not installed (binutils-mingw-w64-x86-64)";
  }
  std::string ignored;
  if (Shell("cpp --version", &ignored) != 0) GTEST_SKIP() << "cpp is not installed";

  // The version numbers the build gave the pack.
  const std::span<const uint8_t>* version = restest_pack().Unpack(1, 16);
  ASSERT_NE(version, nullptr);
  uint32_t fixed[13];
  std::memcpy(fixed, version->data() + 40, sizeof(fixed));
  auto quad = [](uint32_t ms, uint32_t ls, const char* sep) {
    return std::to_string(ms >> 16) + sep + std::to_string(ms & 0xFFFF) + sep +
           std::to_string(ls >> 16) + sep + std::to_string(ls & 0xFFFF);
  };
  std::ifstream in(std::string(PAGORY_TEST_DATA) + "/restest_twin.rc");
  std::string twin((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Replace(&twin, "@FILEVERSION@", quad(fixed[2], fixed[3], ", "));
  Replace(&twin, "@PRODUCTVERSION@", quad(fixed[4], fixed[5], ", "));
  Replace(&twin, "@VERSION_TEXT@", quad(fixed[2], fixed[3], "."));

  const fs::path folder = fs::temp_directory_path() / ("windres_test_" + std::to_string(getpid()));
  fs::create_directories(folder);
  std::ofstream(folder / "twin.rc") << twin;
  std::string output;
  ASSERT_EQ(
      Shell(std::string(kWindres) + " --preprocessor=cpp -i " + (folder / "twin.rc").string() +
                " -o " + (folder / "twin.res").string() + " -O res",
            &output),
      0)
      << output;
  std::ifstream res_in(folder / "twin.res", std::ios::binary);
  const std::string res((std::istreambuf_iterator<char>(res_in)), std::istreambuf_iterator<char>());
  fs::remove_all(folder);
  const auto resources = ReadRes(res);

  struct Case {
    uint32_t type, id;
  } cases[] = {{5, IDD_PLAIN}, {5, IDD_EXTENDED}, {4, IDM_MAIN},  {4, IDM_CONTEXT}, {6, 1}, {6, 2},
               {6, 3},         {6, 4096},         {9, IDR_ACCEL}, {16, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + " id " + std::to_string(c.id));
    const auto it = resources.find({c.type, c.id});
    ASSERT_NE(it, resources.end());
    const std::span<const uint8_t>* ours = restest_pack().Unpack(c.id, c.type);
    ASSERT_NE(ours, nullptr);
    const std::vector<uint8_t> mine(ours->begin(), ours->end());
    std::vector<uint8_t> theirs = it->second;
    for (const std::u16string_view name : {u"SysListView32", u"MyDialogClass"}) {
      std::vector<uint8_t> upper, kept;
      for (char16_t ch : name) {
        const char16_t up = ch >= u'a' && ch <= u'z' ? static_cast<char16_t>(ch - 32) : ch;
        upper.insert(upper.end(), {static_cast<uint8_t>(up), static_cast<uint8_t>(up >> 8)});
        kept.insert(kept.end(), {static_cast<uint8_t>(ch), static_cast<uint8_t>(ch >> 8)});
      }
      auto at = std::search(theirs.begin(), theirs.end(), upper.begin(), upper.end());
      if (at != theirs.end()) std::copy(kept.begin(), kept.end(), at);
    }
    if (mine != theirs) {
      size_t at = 0;
      while (at < mine.size() && at < theirs.size() && mine[at] == theirs[at]) ++at;
      auto bytes = [&](const std::vector<uint8_t>& v) {
        std::string hex;
        for (size_t i = at; i < v.size() && i < at + 12; ++i) {
          char b[4];
          std::snprintf(b, sizeof(b), "%02X ", v[i]);
          hex += b;
        }
        return hex;
      };
      ADD_FAILURE() << "first difference at byte " << at << " (sizes " << mine.size() << " and "
                    << theirs.size() << "): ours " << bytes(mine) << "| windres " << bytes(theirs);
    }
  }
}

}  // namespace
