#include "platform/system/win_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/system/utf8_text.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_time.h"

namespace {

class WinFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/plat-file-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
  }
  void TearDown() override {
    chmod(root_.c_str(), 0700);
    std::string cmd = "chmod -R u+w '" + root_ + "' && rm -rf '" + root_ + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  std::u16string W(const std::string& relative) const {
    return plat::Utf8ToUtf16(root_ + "/" + relative);
  }
  // The same path with Windows separators, to show both are taken.
  std::u16string Backslashed(const std::string& relative) const {
    std::u16string w = W(relative);
    for (char16_t& c : w)
      if (c == u'/') c = u'\\';
    return w;
  }
  void Write(const std::string& relative, const std::string& bytes) const {
    std::ofstream(root_ + "/" + relative, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& relative) const {
    std::ifstream in(root_ + "/" + relative, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  bool Exists(const std::string& relative) const {
    return access((root_ + "/" + relative).c_str(), F_OK) == 0;
  }
  std::string root_;
};

TEST_F(WinFileTest, CreateDispositionsOnExistingAndMissingFiles) {
  struct Case {
    DWORD disposition;
    bool exists;
    bool opens;
    DWORD error;       // last error after the call
    std::string left;  // the file's bytes afterwards ("-" for no file)
  };
  const Case cases[] = {
      {CREATE_NEW, false, true, ERROR_SUCCESS, ""},
      {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
      {CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
      {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
      {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, "-"},
      {OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
      {OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
      {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
      {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, "-"},
      {TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
      {0, true, false, ERROR_INVALID_PARAMETER, "old"},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(i);
    const std::string name = "f" + std::to_string(i++);
    if (c.exists) Write(name, "old");
    HANDLE h = CreateFileW(Backslashed(name).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                           nullptr, c.disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_EQ(GetLastError(), c.error);
    EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens);
    if (h != INVALID_HANDLE_VALUE) {
      EXPECT_TRUE(CloseHandle(h));
    }
    EXPECT_EQ(Exists(name) ? Read(name) : "-", c.left);
  }
}

// A FIFO nobody writes to (a file named on a command line, say) must not
// hold the caller in its open for ever.
TEST_F(WinFileTest, AFifoWithoutItsOtherSideOpensAtOnce) {
  ASSERT_EQ(mkfifo((root_ + "/fifo.pdf").c_str(), 0600), 0);
  HANDLE h = CreateFileW(W("fifo.pdf").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  char head[20];
  DWORD read = 99;
  EXPECT_TRUE(ReadFile(h, head, sizeof head, &read, nullptr));
  EXPECT_EQ(read, 0u);  // no writer: the end
  EXPECT_TRUE(CloseHandle(h));
  // Nobody reads: a writer is refused instead of waiting.
  EXPECT_EQ(CreateFileW(W("fifo.pdf").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr),
            INVALID_HANDLE_VALUE);
  // With a writer there, the bytes come through as from a file.
  const int writer_side = open((root_ + "/fifo.pdf").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(writer_side, 0);
  h = CreateFileW(W("fifo.pdf").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  ASSERT_EQ(write(writer_side, "%PDF-1.7", 8), 8);
  EXPECT_TRUE(ReadFile(h, head, 8, &read, nullptr));
  EXPECT_EQ(std::string(head, read), "%PDF-1.7");
  EXPECT_TRUE(CloseHandle(h));
  close(writer_side);
}

TEST_F(WinFileTest, ErrnoMapsToWin32Errors) {
  Write("file", "x");
  ASSERT_EQ(mkdir((root_ + "/locked").c_str(), 0500), 0);
  ASSERT_EQ(mkdir((root_ + "/full").c_str(), 0700), 0);
  Write("full/inner", "x");
  struct Case {
    int error;
    std::string path;
    DWORD exists_error;
    DWORD expected;
  };
  const Case cases[] = {
      {ENOENT, root_ + "/missing", ERROR_ALREADY_EXISTS, ERROR_FILE_NOT_FOUND},
      {ENOENT, root_ + "/missing/deeper", ERROR_ALREADY_EXISTS, ERROR_PATH_NOT_FOUND},
      {EACCES, root_, ERROR_ALREADY_EXISTS, ERROR_ACCESS_DENIED},
      {EPERM, root_, ERROR_ALREADY_EXISTS, ERROR_ACCESS_DENIED},
      {EEXIST, root_, ERROR_FILE_EXISTS, ERROR_FILE_EXISTS},
      {EEXIST, root_, ERROR_ALREADY_EXISTS, ERROR_ALREADY_EXISTS},
      {ENOSPC, root_, ERROR_ALREADY_EXISTS, ERROR_DISK_FULL},
      {ENOTEMPTY, root_, ERROR_ALREADY_EXISTS, ERROR_DIR_NOT_EMPTY},
      {ENAMETOOLONG, root_, ERROR_ALREADY_EXISTS, ERROR_FILENAME_EXCED_RANGE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plat::Win32ErrorFromErrno(c.error, c.path, c.exists_error), c.expected)
        << c.error << " " << c.path;
  }
  // And through the calls themselves.
  EXPECT_FALSE(DeleteFileW(W("missing/x").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  EXPECT_FALSE(DeleteFileW(W("missing").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(RemoveDirectoryW(W("full").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
  EXPECT_FALSE(CreateDirectoryW(W("full").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_FALSE(DeleteFileW(W("full").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(RemoveDirectoryW(W("file").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
  if (geteuid() != 0) {
    EXPECT_EQ(
        CreateFileW(W("locked/new").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr),
        INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  }
  EXPECT_FALSE(DeviceIoControl(nullptr, 0, nullptr, 0, nullptr, 0, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
}

TEST_F(WinFileTest, ReadWriteSeekSizeTruncateAndTimes) {
  HANDLE h = CreateFileW(W("data").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_FLAG_WRITE_THROUGH, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD n = 0;
  ASSERT_TRUE(WriteFile(h, "hello world", 11, &n, nullptr));
  EXPECT_EQ(n, 11u);
  LARGE_INTEGER size{}, pos{}, to{};
  ASSERT_TRUE(GetFileSizeEx(h, &size));
  EXPECT_EQ(size.QuadPart, 11);
  to.QuadPart = -5;
  ASSERT_TRUE(SetFilePointerEx(h, to, &pos, FILE_END));
  EXPECT_EQ(pos.QuadPart, 6);
  char buf[16] = {};
  ASSERT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr));
  EXPECT_EQ(std::string(buf, n), "world");
  ASSERT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr));  // at the end
  EXPECT_EQ(n, 0u);
  to.QuadPart = 5;
  ASSERT_TRUE(SetFilePointerEx(h, to, nullptr, FILE_BEGIN));
  ASSERT_TRUE(SetEndOfFile(h));
  ASSERT_TRUE(FlushFileBuffers(h));
  to.QuadPart = -1;
  EXPECT_FALSE(SetFilePointerEx(h, to, nullptr, FILE_BEGIN));

  const FILETIME when = plat::FileTimeFromUnix(1'000'000'000, 500);
  ASSERT_TRUE(SetFileTime(h, nullptr, nullptr, &when));
  FILETIME write{};
  ASSERT_TRUE(GetFileTime(h, nullptr, nullptr, &write));
  EXPECT_EQ(plat::FileTimeToUint64(write), plat::FileTimeToUint64(when));
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_EQ(Read("data"), "hello");
  EXPECT_FALSE(CloseHandle(h));
  EXPECT_FALSE(ReadFile(h, buf, 1, &n, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

  // A handle opened for reading refuses writes.
  h = CreateFileW(W("data").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_FALSE(WriteFile(h, "x", 1, &n, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  CloseHandle(h);
}

std::vector<std::string> Walk(const std::u16string& pattern) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW d;
  HANDLE h = FindFirstFileW(pattern.c_str(), &d);
  if (h == INVALID_HANDLE_VALUE) return {"error " + std::to_string(GetLastError())};
  do {
    std::string name = plat::Utf16ToUtf8(d.cFileName);
    if (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) name += "/";
    if (d.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) name += " hidden";
    names.push_back(name);
  } while (FindNextFileW(h, &d));
  EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
  EXPECT_TRUE(FindClose(h));
  return names;
}

TEST_F(WinFileTest, WildcardsMatchWithoutCaseAndListDotsFirst) {
  Write("a.xml", "12345");
  Write("B.XML", "");
  Write("notes", "");
  Write(".hidden", "");
  Write("ab.txt", "");
  ASSERT_EQ(mkdir((root_ + "/sub").c_str(), 0700), 0);
  using V = std::vector<std::string>;
  EXPECT_EQ(Walk(W("*.XML")), (V{"B.XML", "a.xml"}));
  EXPECT_EQ(Walk(Backslashed("*.*")),
            (V{"./", "../", ".hidden hidden", "B.XML", "a.xml", "ab.txt", "notes", "sub/"}));
  EXPECT_EQ(Walk(W("a?.TXT")), (V{"ab.txt"}));
  EXPECT_EQ(Walk(W("notes")), (V{"notes"}));
  EXPECT_EQ(Walk(W("*.pdf")), (V{"error 2"}));
  EXPECT_EQ(Walk(W("missing/*")), (V{"error 3"}));
  WIN32_FIND_DATAW d;
  HANDLE h = FindFirstFileW(W("a.xml").c_str(), &d);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(d.nFileSizeLow, 5u);
  EXPECT_EQ(d.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
  FindClose(h);
}

TEST_F(WinFileTest, AttributesReadOnlyRoundTripAndHiddenDotFiles) {
  Write("doc.pdf", "x");
  Write(".config", "x");
  ASSERT_EQ(mkdir((root_ + "/.folder").c_str(), 0700), 0);
  EXPECT_EQ(GetFileAttributesW(W("doc.pdf").c_str()), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(GetFileAttributesW(W(".config").c_str()), FILE_ATTRIBUTE_HIDDEN);
  EXPECT_EQ(GetFileAttributesW(W(".folder/").c_str()),
            FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN);
  EXPECT_EQ(GetFileAttributesW(W("missing").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

  ASSERT_TRUE(SetFileAttributesW(W("doc.pdf").c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(GetFileAttributesW(W("doc.pdf").c_str()), FILE_ATTRIBUTE_READONLY);
  if (geteuid() != 0) {
    EXPECT_EQ(
        CreateFileW(W("doc.pdf").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr),
        INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  }
  ASSERT_TRUE(
      SetFileAttributesW(W("doc.pdf").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_EQ(GetFileAttributesW(W("doc.pdf").c_str()), FILE_ATTRIBUTE_NORMAL);

  WIN32_FILE_ATTRIBUTE_DATA info{};
  ASSERT_TRUE(GetFileAttributesExW(W("doc.pdf").c_str(), GetFileExInfoStandard, &info));
  EXPECT_EQ(info.nFileSizeLow, 1u);
  EXPECT_EQ(info.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
}

TEST_F(WinFileTest, MovesReplaceOnlyWhenAskedAndCopyAcrossFileSystems) {
  Write("a", "first");
  Write("b", "second");
  EXPECT_FALSE(MoveFileW(W("a").c_str(), W("b").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(Read("b"), "second");
  ASSERT_TRUE(MoveFileExW(W("a").c_str(), W("b").c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(Read("b"), "first");
  EXPECT_FALSE(Exists("a"));

  // Across file systems, only with MOVEFILE_COPY_ALLOWED; the copy keeps
  // the last-write time and leaves no temporary file.
  struct timespec times[2] = {{0, UTIME_OMIT}, {1'200'000'000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, (root_ + "/b").c_str(), times, 0), 0);
  plat::SetFakeCrossDeviceMove(true);
  EXPECT_FALSE(MoveFileExW(W("b").c_str(), W("c").c_str(), 0));
  EXPECT_EQ(GetLastError(), ERROR_NOT_SAME_DEVICE);
  plat::SetFakeCrossDeviceMove(true);
  ASSERT_TRUE(MoveFileExW(W("b").c_str(), Backslashed("c").c_str(), MOVEFILE_COPY_ALLOWED));
  EXPECT_FALSE(Exists("b"));
  EXPECT_EQ(Read("c"), "first");
  struct stat st {};
  ASSERT_EQ(stat((root_ + "/c").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtim.tv_sec, 1'200'000'000);
  EXPECT_EQ(Walk(W("*")), (std::vector<std::string>{"./", "../", "c"}));
}

// Names from the system are bytes: a folder and a file named in bytes that
// are not UTF-8 come back from the full path, the working folder and a
// listing in a wide form that names them again (not their replacement-
// character spelling, which names another file).
TEST_F(WinFileTest, NamesInBytesThatAreNotUtf8ComeBackAsTheSameNames) {
  const std::string folder = root_ + "/caf\xe9";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  std::ofstream(folder + "/d\xe9.pdf") << "x";
  char16_t old[4096];
  ASSERT_GT(GetCurrentDirectoryW(4096, old), 0u);
  ASSERT_TRUE(SetCurrentDirectoryW(plat::FileNameToUtf16(folder).c_str()));
  char16_t buf[4096];
  DWORD n = GetCurrentDirectoryW(4096, buf);
  EXPECT_EQ(plat::PosixPath(std::u16string(buf, n).c_str()), folder);
  n = GetFullPathNameW(plat::FileNameToUtf16("d\xe9.pdf").c_str(), 4096, buf, nullptr);
  const std::u16string full(buf, n);
  EXPECT_EQ(plat::PosixPath(full.c_str()), folder + "/d\xe9.pdf");
  ASSERT_TRUE(SetCurrentDirectoryW(old));
  EXPECT_NE(GetFileAttributesW(full.c_str()), INVALID_FILE_ATTRIBUTES);
  for (const char* pattern : {"/*.pdf", "/d\xe9.pdf"}) {
    SCOPED_TRACE(pattern);
    WIN32_FIND_DATAW d;
    HANDLE h = FindFirstFileW(plat::FileNameToUtf16(folder + pattern).c_str(), &d);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(plat::PosixPath(d.cFileName), "d\xe9.pdf");
    FindClose(h);
  }
}

TEST_F(WinFileTest, FullPathsAndTheWorkingFolder) {
  ASSERT_EQ(mkdir((root_ + "/sub").c_str(), 0700), 0);
  char16_t old[4096];
  ASSERT_GT(GetCurrentDirectoryW(4096, old), 0u);
  ASSERT_TRUE(SetCurrentDirectoryW(Backslashed("sub").c_str()));
  char16_t buf[4096];
  LPWSTR part = nullptr;
  const DWORD n = GetFullPathNameW(u"..\\x\\.\\y.pdf", 4096, buf, &part);
  EXPECT_EQ(plat::Utf16ToUtf8(std::u16string(buf, n)), root_ + "/x/y.pdf");
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(std::u16string(part), u"y.pdf");
  // Too small: the size needed with the terminator, nothing written past.
  char16_t small[5] = {u'#', u'#', u'#', u'#', u'#'};
  EXPECT_EQ(GetFullPathNameW(u"/a/b", 4, small, nullptr), 5u);
  EXPECT_EQ(small[0], u'#');
  EXPECT_EQ(GetFullPathNameW(u"/a/b", 5, small, nullptr), 4u);
  EXPECT_EQ(std::u16string(small), u"/a/b");
  const DWORD cwd_size = GetCurrentDirectoryW(0, nullptr);
  EXPECT_EQ(cwd_size, root_.size() + 4 + 1);
  EXPECT_FALSE(SetCurrentDirectoryW(W("missing").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  ASSERT_TRUE(SetCurrentDirectoryW(old));
}

TEST(CoTaskMem, AllocatesReallocatesAndFreesNull) {
  auto* p = static_cast<char*>(CoTaskMemAlloc(4));
  ASSERT_NE(p, nullptr);
  std::memcpy(p, "abc", 4);
  p = static_cast<char*>(CoTaskMemRealloc(p, 64));
  EXPECT_STREQ(p, "abc");
  CoTaskMemFree(p);
  CoTaskMemFree(nullptr);
}

}  // namespace
