// rescomp as a program: the dump of the test script, byte-for-byte
// reproducible output, zlib payloads, bitmaps checked against their PNGs by
// an independent reader, and the script errors it must report.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <zlib.h>

#include <algorithm>

#include "platform/resources/resource_api.h"
#include "platform/resources/resource_pack.h"
#include "restest_ids.h"

namespace {

namespace fs = std::filesystem;

struct CommandResult {
  int status = -1;
  std::string output;
};

CommandResult RunCommand(const std::string& command) {
  CommandResult r;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return r;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) r.output.append(buffer, n);
  const int status = pclose(pipe);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string Rescomp() { return std::string(PAGORY_BIN_DIR) + "/rescomp"; }
std::string Data(const std::string& name) { return std::string(PAGORY_TEST_DATA) + "/" + name; }

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

fs::path TempFolder(const std::string& name) {
  const fs::path folder =
      fs::temp_directory_path() / ("rescomp_test_" + std::to_string(getpid())) / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

TEST(Rescomp, DumpShowsEveryEntryDecoded) {
  const CommandResult r =
      RunCommand(Rescomp() + " --dump " + Data("restest.rcs") + " --version 1.2.3.4");
  ASSERT_EQ(r.status, 0) << r.output;
  const char* expected[] = {
      "string 35 \"Thirty-five\\nsecond line\"",
      "string 65535 \"Last \\x4E2D\\x6587\"",
      "DIALOG 10, 20, 200, 100 style 0x80C800C0 exstyle 0x0 help 0",
      "font 8 \"MS Shell Dlg\"",
      "control \"Custom\" id 1011 class \"SysListView32\" style 0x50800001 exstyle 0x200",
      "DIALOGEX 0, 0, 180, 60 style 0x40C00048 exstyle 0x10000 help 77",
      "font 9 \"Segoe UI\" weight 700 italic 1 charset 134",
      "MENUITEM \"&Open...\\tCtrl+O\" flags 0x0 id 32770",
      "MENUITEM \"&Radio\" id 32773 type 0x200 state 0x1003",
      "key 0x4F id 32770 flags 0x9",
      "toolbar 16 x 15 version 1: 32770 0 32772",
      "DIB 5 x 3 4 bpp",
      "DIB 5 x 3 24 bpp",
      "DIB 5 x 3 32 bpp",
      "image 10 16 x 16 32 bpp",
      "hotspot 3, 5",
      "image 20 32 x 64 32 bpp",
      "file 1.2.3.4 product 1.2.3.4 os 0x40004 type 1",
      "value \"040904b0\" \"FileVersion\" \"1.2.3.4\"",
      "translation 0x409 1200",
      "control 1002 message 0x403 7 bytes",
  };
  for (const char* line : expected) EXPECT_NE(r.output.find(line), std::string::npos) << line;
  EXPECT_EQ(r.output.find("does not parse"), std::string::npos);
  EXPECT_EQ(r.output.find("no payload"), std::string::npos);
}

TEST(Rescomp, OutputIsReproducible) {
  const fs::path a = TempFolder("a"), b = TempFolder("b");
  for (const fs::path& out : {a, b}) {
    const CommandResult r =
        RunCommand(Rescomp() + " " + Data("restest.rcs") + " --out " + out.string() +
                   " --version 3.1.4.1 --depfile " + (out / "restest.d").string());
    ASSERT_EQ(r.status, 0) << r.output;
  }
  EXPECT_EQ(Slurp(a / "restest_pack.cpp"), Slurp(b / "restest_pack.cpp"));
  EXPECT_EQ(Slurp(a / "restest_ids.h"), Slurp(b / "restest_ids.h"));
  EXPECT_NE(Slurp(a / "restest_ids.h").find("inline constexpr int IDD_EXTENDED = 101;"),
            std::string::npos);
  const std::string deps = Slurp(a / "restest.d");
  for (const char* file :
       {"restest.rcs", "palette16.png", "rgba.png", "deploy.xml", "icon32.png"}) {
    EXPECT_NE(deps.find(file), std::string::npos) << file;
  }
}

// Every payload of the compiled packs reads as inflating its stream gives
// it; what deflate hardly shrinks (a PNG file) is kept in stored blocks.
TEST(Rescomp, ZlibPayloadsReadAsInflatedAndPicturesAreStored) {
  for (const plat::ResourcePack* pack : {&restest_pack(), &plat::LayerResources()}) {
    ASSERT_GT(pack->EntryCount(), 20u);
    int stored = 0;
    for (size_t i = 0; i < pack->EntryCount(); ++i) {
      plat::ResourcePack::Entry e;
      pack->ReadEntry(i, &e);
      const std::span<const uint8_t> bytes = pack->PackedBytes(i);
      ASSERT_GE(bytes.size(), 2u);
      if (e.type == 2) {
        EXPECT_EQ(bytes.back(), 128) << e.id;  // RunLength end code
        continue;
      }
      EXPECT_EQ(bytes[0], 0x78) << e.id;
      EXPECT_TRUE(bytes[1] == 0x9C || bytes[1] == 0x01) << e.id;
      stored += bytes[1] == 0x01;
      if (pack == &restest_pack() && e.type == 10 && e.id == 500) {
        EXPECT_EQ(bytes[1], 0x01) << "a PNG file is kept as it is";
      }
      std::vector<uint8_t> inflated(plat::ResourcePack::kMaxPayload / 16);
      uLongf size = inflated.size();
      ASSERT_EQ(uncompress(inflated.data(), &size, bytes.data(), bytes.size()), Z_OK) << e.id;
      const std::span<const uint8_t>* payload = pack->Payload(static_cast<uint32_t>(i + 1));
      ASSERT_NE(payload, nullptr) << e.id;
      EXPECT_TRUE(
          std::equal(payload->begin(), payload->end(), inflated.begin(), inflated.begin() + size))
          << "type " << e.type << " id " << e.id;
    }
    EXPECT_GT(stored, 0);
  }
}

TEST(Rescomp, BitmapsShowTheirPictures) {
  if (RunCommand("python3 --version").status != 0) GTEST_SKIP() << "python3 is missing";
  const fs::path folder = TempFolder("dib");
  struct Case {
    uint32_t id;
    const char* png;
    uint16_t bpp;
  } cases[] = {{400, "palette16.png", 4}, {401, "rgb.png", 24}, {402, "rgba.png", 32}};
  for (const Case& c : cases) {
    const std::span<const uint8_t>* dib = restest_pack().Unpack(c.id, 2);
    ASSERT_NE(dib, nullptr);
    uint16_t bpp;
    std::memcpy(&bpp, dib->data() + 14, 2);
    EXPECT_EQ(bpp, c.bpp);
    const fs::path file = folder / (std::to_string(c.id) + ".dib");
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(dib->data()),
               static_cast<std::streamsize>(dib->size()));
    const CommandResult r = RunCommand("python3 " + Data("dib_matches_png.py") + " " + Data(c.png) +
                                       " " + file.string());
    EXPECT_EQ(r.status, 0) << c.png << ": " << r.output;
  }
  // The 16-colour table is the PNG's palette.
  const std::span<const uint8_t>* dib = restest_pack().Unpack(400, 2);
  EXPECT_EQ((*dib)[40 + 9 * 4 + 2], 255);  // entry 9 is red: B, G, R, 0
  EXPECT_EQ((*dib)[40 + 9 * 4 + 0], 0);
}

TEST(Rescomp, ScriptErrorsNameFileLineAndColumnAndWriteNothing) {
  const fs::path folder = TempFolder("errors");
  struct Case {
    const char* script;
    const char* where;
    const char* message;
  } cases[] = {
      {"1 DIALOG 0, 0, 10, 10\nSTYLE WS_POPUP | WS_NOSUCH\nBEGIN\nEND\n",
       ":2:18:", "unknown style name WS_NOSUCH"},
      {"1 MENU\nBEGIN\nEND\n1 MENU\nBEGIN\nEND\n", ":4:1:", "id 1 used twice"},
      {"STRINGTABLE\nBEGIN\n  IDS_MISSING \"x\"\nEND\n", ":3:3:", "undefined name IDS_MISSING"},
      {"BITMAP 7 \"missing.png\"\n", ":1:10:", "missing file missing.png"},
      {"STRINGTABLE\nBEGIN\n  1 \"open\nEND\n", ":3:5:", "unterminated string"},
      {"STRINGTABLE\nBEGIN\n  1 \"a\\qb\"\nEND\n", ":3:7:", "bad escape \\q"},
      {"TOOLBAR 70000 16, 16\nBEGIN\nEND\n", ":1:9:", "id out of 16-bit range"},
      {"RCDATA -1 \"bad.rcs\"\n", ":1:8:", "id out of 32-bit range"},
      {"ICON 3 \"bad.rcs\"\n", ":1:8:", "not a PNG picture"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const fs::path out = folder / "out";
    fs::remove_all(out);
    fs::create_directories(out);
    std::ofstream(folder / "bad.rcs") << c.script;
    const CommandResult r =
        RunCommand(Rescomp() + " " + (folder / "bad.rcs").string() + " --out " + out.string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find(std::string("bad.rcs") + c.where), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    EXPECT_TRUE(fs::is_empty(out));
  }
}

TEST(Rescomp, FilesNotBesideTheScriptComeFromIncludeFolders) {
  const fs::path folder = TempFolder("include");
  fs::create_directories(folder / "script");
  fs::create_directories(folder / "first");
  fs::create_directories(folder / "second");
  std::ofstream(folder / "script" / "inc.rcs")
      << "DATA 5 TYPE \"XML\" \"beside.xml\"\nDATA 6 TYPE \"XML\" \"made.xml\"\n";
  std::ofstream(folder / "script" / "beside.xml") << "<beside/>";
  std::ofstream(folder / "first" / "beside.xml") << "<shadowed/>";
  std::ofstream(folder / "second" / "made.xml") << "<made/>";
  const std::string script = (folder / "script" / "inc.rcs").string();
  EXPECT_EQ(RunCommand(Rescomp() + " --dump " + script).status, 1);  // made.xml is missing
  const CommandResult r =
      RunCommand(Rescomp() + " --dump " + script + " --include " + (folder / "first").string() +
                 " --include " + (folder / "second").string());
  ASSERT_EQ(r.status, 0) << r.output;
  // The dump gives sizes: "<beside/>" beside the script wins over the
  // include folder's "<shadowed/>"; "<made/>" comes from the second folder.
  EXPECT_NE(r.output.find("id 5 type 61442\n  9 bytes"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("id 6 type 61442\n  7 bytes"), std::string::npos) << r.output;
}

}  // namespace
