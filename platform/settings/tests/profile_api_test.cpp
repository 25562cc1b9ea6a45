#include "platform/settings/profile_api.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/system/utf8_text.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"

namespace profile_api_test {

namespace {

std::string TempFolder() {
  char templ[] = "/tmp/plat-ini-XXXXXX";
  return mkdtemp(templ);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

std::vector<std::u16string> List(const WCHAR* buffer) {
  std::vector<std::u16string> out;
  for (const WCHAR* p = buffer; *p; p += std::char_traits<char16_t>::length(p) + 1)
    out.emplace_back(p);
  return out;
}

class IniTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = TempFolder();
    file_ = Wide(folder_ + "/test.ini");
  }
  void TearDown() override { std::system(("rm -rf " + folder_).c_str()); }
  std::string folder_;
  std::u16string file_;
};

TEST_F(IniTest, ReadsSectionsKeysAndDefaultsAsWin32) {
  WriteFile(folder_ + "/test.ini",
            "; comment\n[First]\nname = value  \nQuoted=\"in quotes\"\nEmpty=\n[Second]\nx=1\n"
            "number=-42\n");
  WCHAR buffer[64];
  struct Case {
    const char16_t* section;
    const char16_t* key;
    const char16_t* fallback;
    DWORD size;
    const char16_t* text;
    DWORD result;
  };
  const Case cases[] = {
      {u"first", u"NAME", u"d", 64, u"value", 5},
      {u"First", u"quoted", u"d", 64, u"in quotes", 9},
      {u"First", u"Empty", u"d", 64, u"", 0},
      {u"First", u"missing", u"default  ", 64, u"default", 7},
      {u"Nowhere", u"x", nullptr, 64, u"", 0},
      {u"First", u"name", u"d", 4, u"val", 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetPrivateProfileStringW(c.section, c.key, c.fallback, buffer, c.size, file_.c_str()),
              c.result);
    EXPECT_EQ(std::u16string(buffer), c.text);
  }
  EXPECT_EQ(GetPrivateProfileStringW(nullptr, nullptr, nullptr, buffer, 64, file_.c_str()), 13u);
  EXPECT_EQ(List(buffer), (std::vector<std::u16string>{u"First", u"Second"}));
  EXPECT_EQ(GetPrivateProfileStringW(u"FIRST", nullptr, nullptr, buffer, 64, file_.c_str()), 18u);
  EXPECT_EQ(List(buffer), (std::vector<std::u16string>{u"name", u"Quoted", u"Empty"}));
  // A list that does not fit ends in two zeros and answers size - 2.
  EXPECT_EQ(GetPrivateProfileStringW(nullptr, nullptr, nullptr, buffer, 8, file_.c_str()), 6u);
  EXPECT_EQ(buffer[6], 0);
  EXPECT_EQ(buffer[7], 0);
  EXPECT_EQ(GetPrivateProfileIntW(u"Second", u"x", 7, file_.c_str()), 1u);
  EXPECT_EQ(static_cast<INT>(GetPrivateProfileIntW(u"Second", u"number", 7, file_.c_str())), -42);
  EXPECT_EQ(GetPrivateProfileIntW(u"Second", u"none", 7, file_.c_str()), 7u);
  EXPECT_EQ(GetPrivateProfileSectionW(u"second", buffer, 64, file_.c_str()), 15u);
  EXPECT_EQ(List(buffer), (std::vector<std::u16string>{u"x=1", u"number=-42"}));
}

TEST_F(IniTest, WritesChangeOnlyTheLinesConcerned) {
  const std::string original =
      "# kept\n[Main]\r\nalpha=1\r\nbeta=2\r\n\r\n[Other]\r\nodd line without equals\r\n\xFF\xFE "
      "bytes\r\n";
  WriteFile(folder_ + "/test.ini", original);
  ASSERT_TRUE(WritePrivateProfileStringW(u"main", u"BETA", u"3", file_.c_str()));
  std::string expected = original;
  expected.replace(expected.find("beta=2"), 6, "BETA=3");
  // The key keeps the file's spelling of its name.
  expected.replace(expected.find("BETA=3"), 6, "beta=3");
  EXPECT_EQ(ReadFile(folder_ + "/test.ini"), expected);
  ASSERT_TRUE(WritePrivateProfileStringW(u"Main", u"gamma", u"new", file_.c_str()));
  EXPECT_NE(ReadFile(folder_ + "/test.ini").find("beta=3\r\ngamma=new\r\n\r\n[Other]"),
            std::string::npos);
  ASSERT_TRUE(WritePrivateProfileStringW(u"Main", u"alpha", nullptr, file_.c_str()));
  ASSERT_TRUE(WritePrivateProfileStringW(u"Added", u"k", u"v", file_.c_str()));
  ASSERT_TRUE(WritePrivateProfileStringW(u"Other", nullptr, nullptr, file_.c_str()));
  EXPECT_EQ(ReadFile(folder_ + "/test.ini"),
            "# kept\n[Main]\r\nbeta=3\r\ngamma=new\r\n\r\n[Added]\r\nk=v\r\n");
}

// A file named in bytes that are not UTF-8 (Latin-1 "\xe9") is written and
// read under those bytes, not the replacement character's spelling.
TEST_F(IniTest, AFileNamedInBytesThatAreNotUtf8IsWrittenAndReadThere) {
  const std::string path = folder_ + "/caf\xe9.ini";
  const std::u16string file = plat::FileNameToUtf16(path);
  ASSERT_TRUE(WritePrivateProfileStringW(u"Main", u"key", u"value", file.c_str()));
  EXPECT_EQ(ReadFile(path), "[Main]\r\nkey=value\r\n");
  WCHAR buffer[64];
  EXPECT_EQ(GetPrivateProfileStringW(u"Main", u"key", u"", buffer, 64, file.c_str()), 5u);
  EXPECT_EQ(std::u16string(buffer), u"value");
}

// A file that exists but cannot be read is not replaced by one holding only
// the entry written: the write fails and the file keeps its entries. Runs
// in a child process, as an unprivileged user when the tests run as root,
// since permissions do not stop root.
TEST_F(IniTest, AFileThatCannotBeReadIsNotReplacedByAWrite) {
  const std::string path = folder_ + "/test.ini";
  const std::string original = "[Main]\r\nkept=1\r\n";
  WriteFile(path, original);
  chmod(path.c_str(), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (geteuid() == 0) {
      // The folder is the user's; the file, left as root's, it cannot read.
      constexpr uid_t kNobody = 65534;
      if (chown(folder_.c_str(), kNobody, kNobody) != 0 || setgid(kNobody) != 0 ||
          setuid(kNobody) != 0)
        _exit(10);
    }
    _exit(WritePrivateProfileStringW(u"Main", u"added", u"2", file_.c_str()) ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  chmod(path.c_str(), 0600);
  EXPECT_EQ(ReadFile(path), original);
}

// An INI file that is a symbolic link stays one: the write replaces the
// link's target, and a link to a name not there yet makes that file. A
// loop of links is not written over.
TEST_F(IniTest, AFileThatIsALinkStaysOneAndItsTargetIsWritten) {
  ASSERT_EQ(mkdir((folder_ + "/real").c_str(), 0700), 0);
  struct Case {
    const char* name;
    const char* link;    // as test.ini
    const char* target;  // in the test folder; empty: nowhere
    const char* before;  // the target's content first
    const char* after;
  };
  const Case cases[] = {{"to a file", "real/a.ini", "real/a.ini", "[Main]\r\nold=1\r\n",
                         "[Main]\r\nold=1\r\nk=v\r\n"},
                        {"dangling", "real/b.ini", "real/b.ini", nullptr, "[Main]\r\nk=v\r\n"},
                        {"loop", "test.ini", "", nullptr, nullptr}};
  const std::string link = folder_ + "/test.ini";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    unlink(link.c_str());
    if (c.before) WriteFile(folder_ + "/" + c.target, c.before);
    ASSERT_EQ(symlink(c.link, link.c_str()), 0);
    EXPECT_EQ(WritePrivateProfileStringW(u"Main", u"k", u"v", file_.c_str()), c.after != nullptr);
    struct stat info {};
    ASSERT_EQ(lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    if (c.after) EXPECT_EQ(ReadFile(folder_ + "/" + c.target), c.after);
    EXPECT_NE(std::system(("ls -A " + folder_ + " " + folder_ + "/real | grep -q tmp-").c_str()),
              0);
  }
}

// A write killed before its rename leaves "<file>.tmp-<pid>"; the next write
// removes it. Temporary files of live processes and of other files stay.
TEST_F(IniTest, AWriteRemovesTheTemporaryFilesOfDeadWriters) {
  const pid_t dead = fork();
  ASSERT_GE(dead, 0);
  if (dead == 0) _exit(0);
  ASSERT_EQ(waitpid(dead, nullptr, 0), dead);
  const std::string stale = folder_ + "/test.ini.tmp-" + std::to_string(dead);
  const std::string live = folder_ + "/test.ini.tmp-" + std::to_string(getppid());
  const std::string other = folder_ + "/other.ini.tmp-" + std::to_string(dead);
  for (const std::string& path : {stale, live, other}) WriteFile(path, "[Half");
  ASSERT_TRUE(WritePrivateProfileStringW(u"Main", u"k", u"v", file_.c_str()));
  EXPECT_NE(access(stale.c_str(), F_OK), 0);
  EXPECT_EQ(access(live.c_str(), F_OK), 0);
  EXPECT_EQ(access(other.c_str(), F_OK), 0);
  EXPECT_EQ(ReadFile(folder_ + "/test.ini"), "[Main]\r\nk=v\r\n");
}

// A folder this user cannot write takes no INI write (neither its lock nor
// its new file): each write call fails with ERROR_ACCESS_DENIED, never with
// an earlier error or none, and the file stays as it was. Runs in a child
// process, as an unprivileged user when the tests run as root.
TEST_F(IniTest, AWriteToAFolderThatCannotBeWrittenFailsWithAccessDenied) {
  const std::string original = "[Main]\r\nkept=1\r\n";
  WriteFile(folder_ + "/test.ini", original);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (geteuid() == 0) {
      constexpr uid_t kNobody = 65534;
      if (chown(folder_.c_str(), kNobody, kNobody) != 0 ||
          chown((folder_ + "/test.ini").c_str(), kNobody, kNobody) != 0 || setgid(kNobody) != 0 ||
          setuid(kNobody) != 0)
        _exit(10);
    }
    if (chmod(folder_.c_str(), 0500) != 0) _exit(11);
    int failures = 0;
    SetLastError(ERROR_SUCCESS);
    if (WritePrivateProfileStringW(u"Main", u"added", u"2", file_.c_str()) ||
        GetLastError() != ERROR_ACCESS_DENIED)
      failures |= 1;
    SetLastError(ERROR_SUCCESS);
    if (WritePrivateProfileSectionW(u"Main", u"added=2\0", file_.c_str()) ||
        GetLastError() != ERROR_ACCESS_DENIED)
      failures |= 2;
    chmod(folder_.c_str(), 0700);
    _exit(failures);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadFile(folder_ + "/test.ini"), original);
}

TEST_F(IniTest, Utf16FilesStayUtf16AndProvidersAnswer) {
  std::u16string text = u"\uFEFF[S]\r\nk=\u00E9t\u00E9\r\n";
  std::string bytes;
  for (char16_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  WriteFile(folder_ + "/test.ini", bytes);
  WCHAR buffer[32];
  GetPrivateProfileStringW(u"S", u"k", u"", buffer, 32, file_.c_str());
  EXPECT_EQ(std::u16string(buffer), u"\u00E9t\u00E9");
  ASSERT_TRUE(WritePrivateProfileStringW(u"S", u"n", u"\u4E2D", file_.c_str()));
  const std::string after = ReadFile(folder_ + "/test.ini");
  EXPECT_EQ(after.substr(0, bytes.size()), bytes);
  EXPECT_EQ(after.substr(bytes.size()), std::string("n\0=\0-N\r\0\n\0", 10));

  setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
  plat::SetProfileProvider(u"windows", u"device",
                           [] { return std::u16string(u"Fake,winspool,FAKE:"); });
  EXPECT_EQ(GetProfileStringW(u"Windows", u"Device", u",,,", buffer, 32), 19u);
  EXPECT_EQ(std::u16string(buffer), u"Fake,winspool,FAKE:");
  plat::SetProfileProvider(u"windows", u"device", nullptr);
  EXPECT_EQ(GetProfileStringW(u"windows", u"device", u",,,", buffer, 32), 3u);
  ASSERT_TRUE(WriteProfileStringW(u"windows", u"other", u"1"));
  EXPECT_EQ(GetProfileIntW(u"windows", u"other", 0), 1u);
  EXPECT_NE(ReadFile(folder_ + "/kelstreader/win.ini").find("[windows]"), std::string::npos);
  unsetenv("XDG_CONFIG_HOME");
}

// The profile calls read UTF-8 and little-endian UTF-16. A file marked as
// UTF-32 (either order) or big-endian UTF-16 gives nothing and is never
// written: lines added in another form would make the whole file garbage.
TEST_F(IniTest, RegressionAFileInAFormNotReadIsLeftAsItIs) {
  const std::u16string text = u"[S]\r\nk=v\r\n";
  auto encode = [&](const std::string& mark, int width, bool big_endian) {
    std::string bytes = mark;
    for (char16_t c : text) {
      std::string unit(static_cast<size_t>(width), '\0');
      unit[big_endian ? width - 1 : 0] = static_cast<char>(c);
      bytes += unit;
    }
    return bytes;
  };
  const struct {
    const char* name;
    std::string bytes;
  } files[] = {
      {"UTF-32LE", encode(std::string("\xFF\xFE\0\0", 4), 4, false)},
      {"UTF-32BE", encode(std::string("\0\0\xFE\xFF", 4), 4, true)},
      {"UTF-16BE", encode("\xFE\xFF", 2, true)},
  };
  const std::string path = folder_ + "/test.ini";
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    WriteFile(path, f.bytes);
    WCHAR buffer[32];
    EXPECT_EQ(GetPrivateProfileStringW(u"S", u"k", u"none", buffer, 32, file_.c_str()), 4u);
    EXPECT_EQ(std::u16string(buffer), u"none");
    EXPECT_EQ(GetPrivateProfileSectionNamesW(buffer, 32, file_.c_str()), 0u);
    SetLastError(0);
    EXPECT_FALSE(WritePrivateProfileStringW(u"S", u"n", u"1", file_.c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(WritePrivateProfileStringW(u"S", nullptr, nullptr, file_.c_str()));
    EXPECT_FALSE(WritePrivateProfileSectionW(u"T", u"a=1\0", file_.c_str()));
    EXPECT_EQ(ReadFile(path), f.bytes);
  }
}

TEST_F(IniTest, FilesWrittenByConfigparserReadBack) {
  if (std::system("python3 -c 'import configparser' >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "python3 is missing";
  }
  const std::string path = folder_ + "/python.ini";
  const std::string script =
      "import configparser\n"
      "c = configparser.ConfigParser()\n"
      "c.optionxform = str\n"
      "c['Main'] = {'Name': 'Pagory', 'Count': '12', 'Text': 'with = sign', 'Accent': "
      "'caf\\u00e9'}\n"
      "c['Second'] = {'a': '1'}\n"
      "with open('" +
      path +
      "', 'w', encoding='utf-8') as f:\n"
      "    f.write('; written by configparser\\n')\n"
      "    c.write(f)\n";
  WriteFile(folder_ + "/make.py", script);
  ASSERT_EQ(std::system(("python3 " + folder_ + "/make.py").c_str()), 0);
  const std::u16string file = Wide(path);
  WCHAR buffer[64];
  struct Case {
    const char16_t* key;
    const char16_t* value;
  };
  const Case cases[] = {{u"Name", u"Pagory"},
                        {u"Count", u"12"},
                        {u"Text", u"with = sign"},
                        {u"Accent", u"caf\u00E9"}};
  for (const Case& c : cases) {
    GetPrivateProfileStringW(u"Main", c.key, u"", buffer, 64, file.c_str());
    EXPECT_EQ(std::u16string(buffer), c.value);
  }
  const std::string before = ReadFile(path);
  ASSERT_TRUE(WritePrivateProfileStringW(u"Main", u"Count", u"13", file.c_str()));
  const std::string after = ReadFile(path);
  std::istringstream a(before), b(after);
  std::string la, lb;
  int differing = 0;
  while (std::getline(a, la) && std::getline(b, lb)) differing += la != lb;
  EXPECT_EQ(differing, 1);
  EXPECT_EQ(std::count(before.begin(), before.end(), '\n'),
            std::count(after.begin(), after.end(), '\n'));
}

}  // namespace

}  // namespace profile_api_test
