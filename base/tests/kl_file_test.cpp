#include "base/kl_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"

namespace {

namespace fs = std::filesystem;

class FileFunctionsTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = MakeTemporaryFolder(fs::temp_directory_path()); }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  static fs::path MakeTemporaryFolder(const fs::path& parent) {
    std::string pattern = (parent / "kl_file_XXXXXX").string();
    return mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
  }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  // The folder's path (ASCII) followed by a wide name.
  std::u16string WidePath(std::u16string_view name) const {
    std::string folder = dir_.string() + "/";
    return std::u16string(folder.begin(), folder.end()) + std::u16string(name);
  }
  void Write(const char* name, const std::string& text) { WriteAt(Path(name), text); }
  static void WriteAt(const std::string& path, const std::string& text) {
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
  }
  std::string Read(const char* name) const { return ReadAt(Path(name)); }
  static std::string ReadAt(const std::string& path) {
    std::string text;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return "<missing>";
    int c;
    while ((c = fgetc(f)) != EOF) text.push_back(static_cast<char>(c));
    fclose(f);
    return text;
  }
  // Entries of the test folder.
  size_t CountEntries() const {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), {}));
  }

  fs::path dir_;
};

TEST_F(FileFunctionsTest, FileExistsOnlyForThingsThatAreNotFolders) {
  Write("file", "x");
  fs::create_directory(Path("folder"));
  fs::create_symlink(Path("file"), Path("link"));
  struct Case {
    const char* name;
    bool exists;
  } cases[] = {{"file", true}, {"folder", false}, {"missing", false}, {"link", true}};
  for (const Case& c : cases) EXPECT_EQ(KL_FileExists(Path(c.name).c_str()), c.exists) << c.name;
  EXPECT_FALSE(KL_FileExists(""));
}

// Folders are made private, with every missing one on the way; a folder
// that is there already answers true and keeps its mode; a file in the way
// or nothing to make answers false.
TEST_F(FileFunctionsTest, MakeFoldersMakesTheWholePathPrivate) {
  const std::string deep = Path("a/b/c");
  EXPECT_TRUE(KL_MakeFolders(deep.c_str()));
  for (const char* made : {"a", "a/b", "a/b/c"}) {
    struct stat info {};
    ASSERT_EQ(stat(Path(made).c_str(), &info), 0) << made;
    EXPECT_TRUE(S_ISDIR(info.st_mode)) << made;
    EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
  }
  ASSERT_EQ(chmod(deep.c_str(), 0755), 0);
  EXPECT_TRUE(KL_MakeFolders(deep.c_str()));
  struct stat kept {};
  ASSERT_EQ(stat(deep.c_str(), &kept), 0);
  EXPECT_EQ(kept.st_mode & 0777, 0755u);
  Write("file", "x");
  EXPECT_FALSE(KL_MakeFolders(Path("file").c_str()));
  EXPECT_FALSE(KL_MakeFolders(Path("file/below").c_str()));
  EXPECT_FALSE(KL_MakeFolders(""));
  EXPECT_FALSE(KL_MakeFolders(nullptr));
}

TEST_F(FileFunctionsTest, DeleteRemovesFilesOnly) {
  Write("file", "x");
  fs::create_directory(Path("folder"));
  EXPECT_TRUE(KL_DeleteFile(Path("file").c_str()));
  EXPECT_FALSE(fs::exists(Path("file")));
  EXPECT_FALSE(KL_DeleteFile(Path("file").c_str()));
  EXPECT_FALSE(KL_DeleteFile(Path("folder").c_str()));
  EXPECT_TRUE(fs::is_directory(Path("folder")));
}

TEST_F(FileFunctionsTest, CopyReplacesTheTargetWithDataAndPermissions) {
  Write("from", "new contents");
  Write("to", "old, longer contents of the target");
  ASSERT_EQ(chmod(Path("from").c_str(), 0640), 0);
  EXPECT_TRUE(KL_CopyFile(Path("from").c_str(), Path("to").c_str()));
  EXPECT_EQ(Read("to"), "new contents");
  EXPECT_EQ(Read("from"), "new contents");
  struct stat info;
  ASSERT_EQ(stat(Path("to").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_TRUE(KL_CopyFile(Path("from").c_str(), Path("fresh").c_str()));
  EXPECT_EQ(Read("fresh"), "new contents");
  EXPECT_EQ(CountEntries(), 3u);  // no temporary file left behind
}

TEST_F(FileFunctionsTest, FailedCopyLeavesTheTargetAsItWas) {
  Write("file", "precious");
  fs::create_directory(Path("folder"));
  fs::create_symlink(Path("file"), Path("link"));
  fs::create_hard_link(Path("file"), Path("hard"));
  struct Case {
    const char* what;
    const char* from;
    const char* to;
  } cases[] = {
      {"missing source", "missing", "file"},
      {"folder source", "folder", "file"},
      // Copying a file onto itself would empty it.
      {"same path", "file", "file"},
      {"through a link", "link", "file"},
      {"onto a hard link", "file", "hard"},
      {"onto a folder", "file", "folder"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(KL_CopyFile(Path(c.from).c_str(), Path(c.to).c_str())) << c.what;
    EXPECT_EQ(Read("file"), "precious") << c.what;
  }
  EXPECT_TRUE(fs::is_directory(Path("folder")));
  EXPECT_EQ(CountEntries(), 4u);
}

TEST_F(FileFunctionsTest, CopyKeepsATargetThatMayNotBeWritten) {
  if (geteuid() == 0) GTEST_SKIP() << "running as root: permission bits do not stop writes";
  Write("file", "precious");
  Write("source", "new");
  ASSERT_EQ(chmod(Path("file").c_str(), 0444), 0);
  EXPECT_FALSE(KL_CopyFile(Path("source").c_str(), Path("file").c_str()));
  EXPECT_EQ(Read("file"), "precious");
}

TEST_F(FileFunctionsTest, CopyToALongNameInTheCurrentFolder) {
  // A maximal file name leaves no room for a suffix: the temporary copy
  // must not be named after the target.
  const std::string name(255, 'n');
  Write("from", "data");
  const fs::path previous = fs::current_path();
  fs::current_path(dir_);
  EXPECT_TRUE(KL_CopyFile("from", name.c_str()));
  EXPECT_TRUE(KL_CopyFile("from", name.c_str()));  // and over it
  fs::current_path(previous);
  EXPECT_EQ(Read(name.c_str()), "data");
  EXPECT_EQ(CountEntries(), 2u);
}

TEST_F(FileFunctionsTest, MoveNeverReplacesAnExistingTarget) {
  Write("a", "A");
  Write("b", "B");
  EXPECT_FALSE(KL_MoveFile(Path("a").c_str(), Path("b").c_str()));
  EXPECT_EQ(Read("a"), "A");
  EXPECT_EQ(Read("b"), "B");

  EXPECT_TRUE(KL_MoveFile(Path("a").c_str(), Path("c").c_str()));
  EXPECT_FALSE(fs::exists(Path("a")));
  EXPECT_EQ(Read("c"), "A");
  EXPECT_FALSE(KL_MoveFile(Path("a").c_str(), Path("d").c_str()));

  fs::create_directory(Path("folder"));
  Write("folder/inner", "I");
  EXPECT_TRUE(KL_MoveFile(Path("folder").c_str(), Path("renamed").c_str()));
  EXPECT_EQ(Read("renamed/inner"), "I");
}

TEST_F(FileFunctionsTest, MoveToAnotherFileSystemCopiesAndDeletes) {
  fs::path shm = "/dev/shm";
  struct stat here, there;
  if (stat(dir_.c_str(), &here) != 0 || stat(shm.c_str(), &there) != 0 ||
      here.st_dev == there.st_dev || access(shm.c_str(), W_OK) != 0) {
    GTEST_SKIP() << "no second writable file system at /dev/shm";
  }
  fs::path other = MakeTemporaryFolder(shm);
  ASSERT_FALSE(other.empty());
  Write("a", "travelling");
  const std::string target = (other / "a").string();
  WriteAt((other / "taken").string(), "T");
  EXPECT_FALSE(KL_MoveFile(Path("a").c_str(), (other / "taken").c_str()));
  EXPECT_EQ(ReadAt((other / "taken").string()), "T");
  EXPECT_TRUE(KL_MoveFile(Path("a").c_str(), target.c_str()));
  EXPECT_EQ(ReadAt(target), "travelling");
  EXPECT_FALSE(fs::exists(Path("a")));
  fs::remove_all(other);
}

TEST_F(FileFunctionsTest, FolderListingGivesEveryEntryOnce) {
  Write("a.txt", "1");
  Write("b.bin", "22");
  fs::create_directory(Path("sub"));
  Write("sub/hidden", "not listed: one level only");
  fs::create_directory_symlink(Path("sub"), Path("to_sub"));
  fs::create_symlink(Path("a.txt"), Path("to_a"));
  fs::create_symlink(Path("nowhere"), Path("dangling"));

  KL_FolderHandle* handle = KL_OpenFolder(dir_.c_str());
  ASSERT_TRUE(handle);
  std::map<std::string, bool> seen;
  CKL_ByteString name;
  bool is_folder = false;
  while (KL_GetNextFile(handle, &name, &is_folder)) {
    EXPECT_TRUE(seen.emplace(std::string(name), is_folder).second) << "twice: " << name;
  }
  EXPECT_FALSE(KL_GetNextFile(handle, &name, &is_folder));  // stays ended
  KL_CloseFolder(handle);

  const std::map<std::string, bool> expected = {
      {".", true},   {"..", true},     {"a.txt", false}, {"b.bin", false},
      {"sub", true}, {"to_sub", true}, {"to_a", false},  {"dangling", false},
  };
  EXPECT_EQ(seen, expected);
}

TEST_F(FileFunctionsTest, FolderListingFailures) {
  Write("file", "x");
  EXPECT_EQ(KL_OpenFolder(Path("missing").c_str()), nullptr);
  EXPECT_EQ(KL_OpenFolder(Path("file").c_str()), nullptr);
  EXPECT_EQ(KL_OpenFolder(""), nullptr);
  CKL_ByteString name;
  bool is_folder;
  EXPECT_FALSE(KL_GetNextFile(nullptr, &name, &is_folder));
  KL_CloseFolder(nullptr);
}

TEST_F(FileFunctionsTest, WidePathsAreUtf8OnDisk) {
  // "r\u00e9sum\u00e9 \u65e5\u672c \U0001F600" in UTF-16 and in UTF-8.
  const std::u16string wide_name = u"r\u00e9sum\u00e9 \u65e5\u672c \U0001F600";
  const char* utf8_name = "r\xc3\xa9sum\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80";
  Write(utf8_name, "data");
  const std::u16string path = WidePath(wide_name);
  EXPECT_TRUE(KL_FileExists(path.c_str()));
  EXPECT_TRUE(KL_CopyFile(path.c_str(), WidePath(u"copy \u00e9").c_str()));
  EXPECT_EQ(Read("copy \xc3\xa9"), "data");
  EXPECT_TRUE(KL_MoveFile(WidePath(u"copy \u00e9").c_str(), WidePath(u"moved").c_str()));
  EXPECT_EQ(Read("moved"), "data");
  EXPECT_TRUE(KL_DeleteFile(WidePath(u"moved").c_str()));
  EXPECT_FALSE(KL_FileExists(WidePath(u"moved").c_str()));

  // An unpaired surrogate has no UTF-8 form; the encoder would drop it and
  // name "ab" instead.
  Write("ab", "other");
  const char16_t lone_high[] = {u'a', 0xD800, u'b', 0};
  const char16_t lone_low[] = {u'a', 0xDC00, u'b', 0};
  EXPECT_FALSE(KL_FileExists(WidePath(lone_high).c_str()));
  EXPECT_FALSE(KL_DeleteFile(WidePath(lone_high).c_str()));
  EXPECT_FALSE(KL_FileExists(WidePath(lone_low).c_str()));
  EXPECT_EQ(Read("ab"), "other");
  // A zero unit would end the path early.
  const std::u16string with_zero = WidePath(std::u16string(u"ab\0c", 4));
  EXPECT_FALSE(
      KL_FileExists(CKL_WideStringView(with_zero.data(), static_cast<int>(with_zero.size()))));
}

// A Linux name is bytes: the wide form carries the bytes that are not
// UTF-8 as U+DC80..U+DCFF and gives them back, while a valid name is its
// plain text. Sequences that only look like UTF-8 (overlong, an encoded
// surrogate, past U+10FFFF, cut short) are bytes too, or they would come
// back as other bytes.
TEST(FileNames, BytesThatAreNotUtf8GoBackAsTheSameBytes) {
  const struct {
    const char* name;
    std::string bytes;
    std::u16string wide;
  } cases[] = {
      {"ascii", "a.pdf", u"a.pdf"},
      {"valid UTF-8", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80.pdf",
       u"caf\u00e9 \u20ac \U0001F600.pdf"},
      {"Latin-1 byte", "caf\xe9.pdf", u"caf\xdce9.pdf"},
      {"cut sequence", "a\xe2\x82", u"a\xdce2\xdc82"},
      {"overlong slash", "\xc0\xaf", u"\xdcc0\xdcaf"},
      {"encoded surrogate", "\xed\xb2\x80", u"\xdced\xdcb2\xdc80"},
      {"past the last code point", "\xf4\x90\x80\x80", u"\xdcf4\xdc90\xdc80\xdc80"},
      {"stray continuation then text", "\x80\xc3\xa9", u"\xdc80\u00e9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CKL_WideString wide =
        KL_WideFileName(CKL_ByteStringView(c.bytes.data(), static_cast<int>(c.bytes.size())));
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(wide), wide.GetLength()), c.wide);
    CKL_ByteString back;
    ASSERT_TRUE(KL_SystemFileName(CKL_WideStringView(wide), &back));
    EXPECT_EQ(std::string(static_cast<const char*>(back), back.GetLength()), c.bytes);
  }
  // Shown, a carried byte is the replacement character; text stays text.
  EXPECT_EQ(CKL_WideString(KL_DisplayFileName(CKL_WideStringView(u"caf\xdce9 \U0001F600.pdf"))),
            CKL_WideString(u"caf\ufffd \U0001F600.pdf"));
  // Other unpaired surrogates name no file.
  CKL_ByteString back("x");
  for (const std::u16string& wide :
       {std::u16string(u"a\xd800"
                       u"b"),
        std::u16string(u"a\xdc00"), std::u16string(u"\xdc7f"), std::u16string(u"\xdd00")}) {
    EXPECT_FALSE(
        KL_SystemFileName(CKL_WideStringView(wide.data(), static_cast<int>(wide.size())), &back));
    EXPECT_TRUE(back.IsEmpty());
  }
}

TEST_F(FileFunctionsTest, ANameThatIsNotUtf8IsReachedThroughItsWideForm) {
  Write("caf\xe9.pdf", "latin");
  Write("caf\xef\xbf\xbd.pdf", "replaced");  // what a U+FFFD reading would name
  const CKL_WideString name = KL_WideFileName(CKL_ByteStringView(Path("caf\xe9.pdf").c_str()));
  EXPECT_TRUE(KL_FileExists(CKL_WideStringView(name)));
  EXPECT_TRUE(KL_CopyFile(CKL_WideStringView(name), WidePath(u"copy").c_str()));
  EXPECT_EQ(Read("copy"), "latin");
}

TEST_F(FileFunctionsTest, WideFolderListingReadsNamesAsUtf8) {
  fs::create_directory(Path("sub"));
  Write("sub/\xc3\xa9t\xc3\xa9", "1");  // valid UTF-8
  Write("sub/bad\xff\xfename", "2");    // not UTF-8
  Write("sub/badname", "3");            // what dropping the bad bytes would give
  KL_FolderHandle* handle = KL_OpenFolder(WidePath(u"sub").c_str());
  ASSERT_TRUE(handle);
  std::map<std::u16string, bool> seen;
  CKL_WideString name;
  bool is_folder = false;
  while (KL_GetNextFile(handle, &name, &is_folder)) {
    seen.emplace(std::u16string(static_cast<const char16_t*>(name), name.GetLength()), is_folder);
  }
  KL_CloseFolder(handle);
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_TRUE(seen.count(u"\u00e9t\u00e9"));
  EXPECT_TRUE(seen.count(u"badname"));
  EXPECT_TRUE(seen.count(u".."));
  EXPECT_TRUE(seen[u"."]);
  // The invalid name is a distinct entry, marked by U+FFFD.
  int replaced = 0;
  for (const auto& [n, folder] : seen) replaced += n.find(u'\uFFFD') != std::u16string::npos;
  EXPECT_EQ(replaced, 1);
}

// A save through a link replaces the file the links end at, not the link.
TEST_F(FileFunctionsTest, TheFileBehindLinksIsWhereTheChainEnds) {
  ASSERT_EQ(mkdir(Path("real").c_str(), 0700), 0);
  Write("real/file", "x");
  struct Link {
    const char* name;
    const char* to;
  };
  const Link links[] = {{"relative", "real/file"},
                        {"absolute", ""},
                        {"chain", "relative"},
                        {"real/up", "../relative"},
                        {"dangling", "real/missing"},
                        {"loop1", "loop2"},
                        {"loop2", "loop1"}};
  for (const Link& link : links) {
    const std::string to = *link.to ? link.to : Path("real/file");
    ASSERT_EQ(symlink(to.c_str(), Path(link.name).c_str()), 0) << link.name;
  }
  struct Case {
    const char* name;
    std::string target;  // empty: no target
  };
  const Case cases[] = {
      {"real/file", Path("real/file")},   {"missing", Path("missing")},
      {"relative", Path("real/file")},    {"absolute", Path("real/file")},
      {"chain", Path("real/file")},       {"real/up", Path("real/../real/file")},
      {"dangling", Path("real/missing")}, {"loop1", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CKL_ByteString target;
    errno = 0;
    const bool found = KL_FileBehindLinks(Path(c.name).c_str(), &target);
    EXPECT_EQ(found, !c.target.empty());
    if (found) {
      EXPECT_EQ(std::string(static_cast<const char*>(target), target.GetLength()), c.target);
    } else {
      EXPECT_EQ(errno, ELOOP);
    }
  }
}

TEST(FolderSeparatorTest, SlashIsProducedAndBothAreAccepted) {
  EXPECT_EQ(KL_GetFolderSeparator(), '/');
  EXPECT_TRUE(KL_IsFolderSeparator(u'/'));
  EXPECT_TRUE(KL_IsFolderSeparator(u'\\'));
  EXPECT_FALSE(KL_IsFolderSeparator(u':'));
}

}  // namespace
