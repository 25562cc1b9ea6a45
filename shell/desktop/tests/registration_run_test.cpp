// The registration switches as whole runs of the program: `kelstreader
// -SWITCH` under the headless backend, from a private program folder (for
// its "plugins") with a private settings folder, read back as hive files.
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace registration_run_test {
namespace {

namespace fs = std::filesystem;

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Key names compare without case, as the registry's do.
struct NoCase {
  bool operator()(const std::string& a, const std::string& b) const { return Lower(a) < Lower(b); }
};
// A hive file as its keys, each with its value lines in order.
using Keys = std::map<std::string, std::vector<std::string>, NoCase>;

constexpr const char* kPdfServer =
    "Software\\Classes\\CLSID\\{14E8BBD8-1D1C-4D56-A4DA-D20B75EB814E}";
constexpr const char* kFdfServer =
    "Software\\Classes\\CLSID\\{A43F4073-BEBD-4142-B590-27A74384620B}";
constexpr const char* kBrowserControl =
    "Software\\Classes\\CLSID\\{9A9F603B-51A8-4630-AE99-4BBF01675575}";
constexpr const char* kAssociations = "Software\\Tanvik\\Pagory\\FileAssociation";
constexpr const char* kPdfMime = "Software\\Classes\\MIME\\Database\\Content Type\\application/pdf";
constexpr const char* kFdfMime =
    "Software\\Classes\\MIME\\Database\\Content Type\\application/vnd.fdf";
constexpr const char* kPlugin =
    "SOFTWARE\\MozillaPlugins\\@localhost/Kelst Reader Plugin,version=1.0,application/pdf";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

Keys Parse(const std::string& text) {
  Keys keys;
  std::istringstream in(text);
  std::string key;
  for (std::string line; std::getline(in, line);) {
    if (line.size() > 1 && line.front() == '[' && line.back() == ']') {
      key = line.substr(1, line.size() - 2);
      keys[key];
    } else if (!line.empty()) {
      keys[key].push_back(line);
    }
  }
  return keys;
}

// The keys at or below prefix.
Keys Below(const Keys& keys, const std::string& prefix) {
  Keys out;
  for (const auto& [key, values] : keys)
    if (Lower(key) == Lower(prefix) || Lower(key).rfind(Lower(prefix) + "\\", 0) == 0)
      out[key] = values;
  return out;
}

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string Default(const std::string& text) { return "@=sz:" + Quoted(text); }
std::string Value(const std::string& name, const std::string& text) {
  return Quoted(name) + "=sz:" + Quoted(text);
}

// The classes one registered type leaves, as the registration's layout
// table gives them (P the program, I the icon file, n the icon index).
void AddTypeLayout(Keys* keys, const std::string& extension, const std::string& prog_id,
                   const std::string& description, int icon, const std::string& program) {
  const std::string root = "Software\\Classes\\";
  const std::string quoted = "\"" + program + "\"";
  (*keys)[root + extension] = {Default(prog_id)};
  (*keys)[root + prog_id] = {Default(description), "\"EditFlags\"=dword:00000000"};
  (*keys)[root + prog_id + "\\DefaultIcon"] = {Default(program + "," + std::to_string(icon))};
  for (const char* verb : {"open", "print", "printto"})
    (*keys)[root + prog_id + "\\shell\\" + verb];
  (*keys)[root + prog_id + "\\shell"];
  (*keys)[root + prog_id + "\\shell\\open\\command"] = {Default(quoted + " \"%1\"")};
  (*keys)[root + prog_id + "\\shell\\print\\command"] = {Default(quoted + " /p \"%1\"")};
  (*keys)[root + prog_id + "\\shell\\printto\\command"] = {
      Default(quoted + " /t \"%1\" \"%2\" \"%3\" \"%4\"")};
}

const std::string kForeign =
    "[Software\\Classes\\.pdf]\n@=sz:\"Foreign.Document\"\n"
    "[Software\\Classes\\Foreign.Document\\shell\\open\\command]\n"
    "@=sz:\"\\\"/usr/bin/foreign\\\" \\\"%1\\\"\"\n";

class RegistrationRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
    dir_ = bin.parent_path() / ("regrun_" + std::to_string(getpid()) + "_" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "program");
    fs::create_directories(dir_ / "config" / "kelstreader");
    program_ = dir_ / "program" / "kelstreader";
    std::error_code linked;
    fs::create_hard_link(bin / "kelstreader", program_, linked);
    if (linked) fs::copy_file(bin / "kelstreader", program_);
  }
  void TearDown() override {
    if (!std::getenv("KEEP_REGRUN")) fs::remove_all(dir_);
  }

  void InstallLibrary(const char* built) {
    fs::create_directories(dir_ / "program" / "plugins");
    fs::copy_file(built, dir_ / "program" / "plugins" / "KelstReaderBrowserAx.so");
  }
  void WriteHive(const char* file, const std::string& text) {
    std::ofstream(dir_ / "config" / "kelstreader" / file) << text;
  }
  Keys User() { return Parse(ReadFile(dir_ / "config" / "kelstreader" / "user.reg")); }
  Keys Machine() { return Parse(ReadFile(dir_ / "config" / "kelstreader" / "machine.reg")); }
  std::string RegServerLog() { return ReadFile(dir_ / "regserver.log"); }
  std::string Program() const { return program_.string(); }
  std::string Plugins() const { return (dir_ / "program" / "plugins").string() + "/"; }

  // The run's exit code; its output stays in out.txt and err.txt.
  int Run(const std::string& switch_text) {
    const std::string d = dir_.string();
    const std::string cmd =
        "cd '" + d + "' && env -u DISPLAY KELST_BACKEND=headless XDG_CONFIG_HOME='" + d +
        "/config' XDG_RUNTIME_DIR='" + d + "' HOME='" + d + "' KELST_TEST_REGSERVER_LOG='" + d +
        "/regserver.log' timeout 60 '" + Program() + "' " + switch_text + " >out.txt 2>err.txt";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir_;
  fs::path program_;
};

TEST_F(RegistrationRun, RegisteringOnAnEmptyHiveWritesTheLayoutOfTheFourTypes) {
  ASSERT_EQ(Run("-register"), 0) << ReadFile(dir_ / "err.txt");
  Keys expected = {{"Software\\Classes", {}}};
  AddTypeLayout(&expected, ".pdf", "KelstReader.Document", "Kelst Reader PDF Document", 1,
                Program());
  AddTypeLayout(&expected, ".fdf", "KelstReader.FDFDoc", "Kelst Reader FDF Document", 2, Program());
  AddTypeLayout(&expected, ".epub", "KelstReaderEPUB.Documet", "Kelst Reader EPUB Document", 3,
                Program());
  AddTypeLayout(&expected, ".txt", "KelstReaderTXT.Documet", "Kelst Reader TXT Document", 3,
                Program());
  EXPECT_EQ(Below(User(), "Software\\Classes"), expected);
  EXPECT_TRUE(Below(Machine(), kAssociations).empty());
}

TEST_F(RegistrationRun, AForeignHandlerIsKeptOnceRestoredAndLeftAloneByUnregistering) {
  WriteHive("user.reg", kForeign);
  ASSERT_EQ(Run("-register"), 0);
  const Keys saved = {{kAssociations, {Value("Prev_.pdf", "Foreign.Document")}}};
  EXPECT_EQ(Below(Machine(), kAssociations), saved);
  EXPECT_EQ(User()["Software\\Classes\\.pdf"],
            std::vector<std::string>{Default("KelstReader.Document")});

  ASSERT_EQ(Run("-register"), 0);
  EXPECT_EQ(Below(Machine(), kAssociations), saved) << "our own ProgID is never kept";

  ASSERT_EQ(Run("-restoreassoc"), 0);
  EXPECT_EQ(User()["Software\\Classes\\.pdf"],
            std::vector<std::string>{Default("Foreign.Document")});
  EXPECT_EQ(Below(Machine(), kAssociations), saved);
  EXPECT_EQ(User()["Environment"], std::vector<std::string>{Value("MOZ_PLUGIN_PATH", "")});

  // Another program owns ".pdf" now: nothing is removed, not even FDF's.
  const Keys user = User(), machine = Machine();
  ASSERT_EQ(Run("-unregister"), 0);
  EXPECT_EQ(User(), user);
  EXPECT_EQ(Machine(), machine);
}

TEST_F(RegistrationRun, BrowserDisplayWithTheLibraryWritesItsLayoutAndUnregisteringUndoesIt) {
  WriteHive("user.reg", kForeign + "[" + kPdfMime + "]\n\"CLSID\"=sz:\"{FOREIGN}\"\n");
  InstallLibrary(BROWSER_AX_OK);
  ASSERT_EQ(Run("-register"), 0);
  ASSERT_EQ(Run("-displayinbrowser"), 0) << ReadFile(dir_ / "err.txt");
  EXPECT_EQ(RegServerLog(), "DllRegisterServer\n");

  Keys user = User();
  Keys machine = Machine();
  EXPECT_EQ(machine[kAssociations],
            (std::vector<std::string>{Value("Prev_.pdf", "Foreign.Document"),
                                      Value("PrevMIME_application/pdf", "{FOREIGN}")}));
  EXPECT_EQ(user["Software\\Classes\\.pdf"],
            (std::vector<std::string>{Default("KelstReader.Document"),
                                      Value("Content Type", "application/pdf")}));
  EXPECT_EQ(user["Software\\Classes\\.fdf"],
            (std::vector<std::string>{Default("KelstReader.FDFDoc"),
                                      Value("Content Type", "application/vnd.fdf")}));
  const std::string control = "{9A9F603B-51A8-4630-AE99-4BBF01675575}";
  EXPECT_EQ(user[kPdfMime],
            (std::vector<std::string>{Value("CLSID", control), Value("Extension", ".pdf")}));
  EXPECT_EQ(user[kFdfMime],
            (std::vector<std::string>{Value("CLSID", control), Value("Extension", ".fdf")}));
  EXPECT_EQ(machine[kPlugin],
            std::vector<std::string>{Value("Path", Plugins() + "npKelstReaderPlugin.dll")});
  EXPECT_EQ(machine.count(std::string(kPlugin) + "\\MimeTypes\\application/pdf"), 1u);
  EXPECT_EQ(user["Environment"], std::vector<std::string>{Value("MOZ_PLUGIN_PATH", Plugins())});
  // The template servers' entries, as document-object servers of this program.
  for (const char* server : {kPdfServer, kFdfServer})
    EXPECT_EQ(user[std::string(server) + "\\LocalServer32"],
              std::vector<std::string>{Default(Program())})
        << server;
  for (const auto& [key, values] : user)
    for (const std::string& line : values)
      EXPECT_EQ(line.find("BrowserFlags"), std::string::npos) << key;

  ASSERT_EQ(Run("-unregister"), 0);
  user = User();
  machine = Machine();
  for (const char* gone :
       {"Software\\Classes\\KelstReader.Document", "Software\\Classes\\KelstReader.FDFDoc",
        kPdfServer, kFdfServer, kPlugin})
    EXPECT_TRUE(Below(user, gone).empty() && Below(machine, gone).empty()) << gone;
  EXPECT_EQ(user["Software\\Classes\\.pdf"],
            (std::vector<std::string>{Value("Content Type", "application/pdf"),
                                      Default("Foreign.Document")}));
  EXPECT_EQ(user[kPdfMime],
            (std::vector<std::string>{Value("Extension", ".pdf"), Value("CLSID", "{FOREIGN}")}));
  EXPECT_EQ(user[kFdfMime], std::vector<std::string>{Value("Extension", ".fdf")});
  EXPECT_EQ(user["Environment"], std::vector<std::string>{Value("MOZ_PLUGIN_PATH", "")});
  // The kept handlers stay for a later restore.
  EXPECT_EQ(machine[kAssociations].size(), 2u);
}

TEST_F(RegistrationRun, UndisplayingRemovesTheClassesThePluginAndItsPath) {
  WriteHive("user.reg", "[" + std::string(kBrowserControl) +
                            "\\InprocServer32]\n@=sz:\"/opt/x/KelstReaderBrowserAx.dll\"\n");
  InstallLibrary(BROWSER_AX_OK);
  ASSERT_EQ(Run("-register"), 0);
  ASSERT_EQ(Run("-displayinbrowser"), 0);
  ASSERT_EQ(Machine().count(kPlugin), 1u);
  ASSERT_EQ(Run("-undisplayinbrowser"), 0);
  const Keys user = User(), machine = Machine();
  for (const char* gone : {kBrowserControl, kPdfServer, kFdfServer})
    EXPECT_TRUE(Below(user, gone).empty()) << gone;
  EXPECT_TRUE(Below(machine, kPlugin).empty());
  EXPECT_EQ(user.count("Environment"), 1u);
  EXPECT_TRUE(user.at("Environment").empty());
  // The MIME and file-type keys stay as they are.
  EXPECT_EQ(user.at(kPdfMime).size(), 2u);
  EXPECT_EQ(user.count("Software\\Classes\\KelstReader.Document"), 1u);
}

TEST_F(RegistrationRun, ALibraryThatRefusesStopsTheBrowserDisplay) {
  WriteHive("user.reg", "[" + std::string(kPdfMime) + "]\n\"CLSID\"=sz:\"{FOREIGN}\"\n");
  InstallLibrary(BROWSER_AX_REFUSING);
  ASSERT_EQ(Run("-register"), 0);
  ASSERT_EQ(Run("-displayinbrowser"), 0);
  EXPECT_EQ(RegServerLog(), "DllRegisterServer\n");
  Keys user = User();
  Keys machine = Machine();
  EXPECT_EQ(machine[kAssociations],
            std::vector<std::string>{Value("PrevMIME_application/pdf", "{FOREIGN}")});
  EXPECT_EQ(user[kPdfMime], std::vector<std::string>{Value("CLSID", "{FOREIGN}")});
  EXPECT_EQ(user.count(kFdfMime), 0u);
  EXPECT_EQ(user["Software\\Classes\\.pdf"],
            std::vector<std::string>{Default("KelstReader.Document")});
  EXPECT_TRUE(Below(machine, kPlugin).empty());
  EXPECT_EQ(user.count("Environment"), 0u);
  // The servers were registered before the library was asked.
  EXPECT_EQ(user.count(std::string(kPdfServer) + "\\LocalServer32"), 1u);
}

TEST_F(RegistrationRun, TheServerSwitchRegistersTheServersAndTheLibraryOnly) {
  InstallLibrary(BROWSER_AX_OK);
  ASSERT_EQ(Run("-regserver"), 0);
  EXPECT_EQ(RegServerLog(), "DllRegisterServer\n");
  Keys user = User();
  for (const char* server : {kPdfServer, kFdfServer})
    EXPECT_EQ(user[std::string(server) + "\\LocalServer32"],
              std::vector<std::string>{Default(Program())})
        << server;
  EXPECT_EQ(user.count(kPdfMime), 0u);
}

// A switch whose writes cannot be saved must not look like a finished
// registration to the installer or script that ran it. The saves fail
// here because the settings files' locks cannot be taken: their names are
// folders.
TEST_F(RegistrationRun, ASwitchWhoseWritesAreLostEndsWithExitCode1) {
  InstallLibrary(BROWSER_AX_OK);
  const struct {
    std::vector<std::string> before;  // run first, with the files writable
    std::string switch_text;
  } cases[] = {
      {{}, "-register"},
      {{"-register"}, "-unregister"},
      {{"-register"}, "-restoreassoc"},
      {{}, "'-addfiletype' '.x|P|D|I|0'"},
      {{"-register"}, "-displayinbrowser"},
      {{"-register", "-displayinbrowser"}, "-undisplayinbrowser"},
      {{"-register"}, "-showdownloadinie"},
      {{"-register"}, "-unshowdownloadinie"},
      {{}, "-regserver"},
  };
  const fs::path folder = dir_ / "config" / "kelstreader";
  auto files = [&] { return ReadFile(folder / "user.reg") + ReadFile(folder / "machine.reg"); };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.switch_text);
    fs::remove(folder / "machine.reg");
    WriteHive("user.reg", kForeign);
    for (const std::string& before : c.before) ASSERT_EQ(Run(before), 0) << before;
    const std::string kept = files();
    for (const char* hive : {"user.reg.lock", "machine.reg.lock"}) {
      fs::remove_all(folder / hive);
      fs::create_directory(folder / hive);
    }
    EXPECT_EQ(Run(c.switch_text), 1) << ReadFile(dir_ / "err.txt");
    EXPECT_EQ(files(), kept);
    for (const char* hive : {"user.reg.lock", "machine.reg.lock"}) fs::remove_all(folder / hive);
    // With the files writable the same run writes and succeeds.
    EXPECT_EQ(Run(c.switch_text), 0) << ReadFile(dir_ / "err.txt");
    EXPECT_NE(files(), kept);
  }
}

TEST_F(RegistrationRun, TheDownloadQuestionSwitchesWriteTheFlagsOfBothProgIds) {
  ASSERT_EQ(Run("-register"), 0);
  const struct {
    const char* switch_text;
    const char* flags;
  } cases[] = {{"-showdownloadinie", "dword:00000002"}, {"-unshowdownloadinie", "dword:00010000"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.switch_text);
    ASSERT_EQ(Run(c.switch_text), 0);
    Keys user = User();
    for (const char* prog_id : {"KelstReader.Document", "KelstReader.FDFDoc"}) {
      const std::vector<std::string>& values = user[std::string("Software\\Classes\\") + prog_id];
      ASSERT_EQ(values.size(), 2u) << prog_id;
      EXPECT_EQ(values[1], std::string("\"EditFlags\"=") + c.flags) << prog_id;
    }
  }
}

}  // namespace
}  // namespace registration_run_test
