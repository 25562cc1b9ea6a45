// The plug-in's utilities linked into the test: folders and file
// replacement, UTF-8 decoding, JSON texts, numbers at the start of a text,
// time stamps, the font cache, the account folder rule against the
// reader's own helper, and the open-book check through the fake host.
#include <gtest/gtest.h>
#include <json/json.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "app/core/config/reader_ebookfolder.h"
#include "platform/system/win_constants.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/ui_session.h"
#include "plugins/tanvikstore/entry/store_host.h"
#include "plugins/tanvikstore/entry/store_util.h"
#include "plugins/tanvikstore/tests/fake_host.h"
#include "plugins/tanvikstore/tests/store_test_support.h"

namespace store_util_test {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> out;
  for (int v : values) out.push_back(static_cast<uint8_t>(v));
  return out;
}

TEST(StoreUtf8, DecodesSequencesAndSurrogatePairs) {
  struct Case {
    std::vector<uint8_t> bytes;
    int used;
    std::u16string units;
  };
  const Case cases[] = {
      {Bytes({0x41}), 1, u"A"},
      {Bytes({0xE4, 0xB8, 0xAD}), 3, u"\u4E2D"},
      {Bytes({0xF0, 0xA0, 0x80, 0x80}), 4, u"\xD840\xDC00"},
      {Bytes({0xF0, 0x9F, 0x98, 0x80}), 4, u"\xD83D\xDE00"},
      {Bytes({0xF4, 0x8F, 0xBF, 0xBF}), 4, u"\xDBFF\xDFFF"},
      {Bytes({0xF7, 0xBF, 0xBF, 0xBF}), 4, u"\xFFFD"},  // beyond U+10FFFF
      {Bytes({0xED, 0xA0, 0x80}), 3, u"\xFFFD"},        // a lone surrogate
      {Bytes({0xF8, 0x88, 0x80, 0x80, 0x80}), 5, u"\xFFFD"},
      {Bytes({0xFC, 0x84, 0x80, 0x80, 0x80, 0x80}), 6, u"\xFFFD"},
      {Bytes({0x80}), -1, u""},
      {Bytes({0xBF}), -1, u""},
      {Bytes({0xFE}), -1, u""},
      {Bytes({0xFF}), -1, u""},
      {Bytes({0xE4, 0xB8}), -1, u""},  // cut short
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    Store_Utf16Char decoded;
    EXPECT_EQ(Store_DecodeUtf8Char(&decoded, c.bytes.data(), c.bytes.size()), c.used);
    if (c.used > 0) {
      EXPECT_EQ(std::u16string(decoded.units, static_cast<size_t>(decoded.count)), c.units);
    }
  }
  Store_Utf16Char decoded;
  EXPECT_EQ(Store_DecodeUtf8Char(&decoded, nullptr, 3), -1);
  EXPECT_EQ(Store_DecodeUtf8Char(&decoded, Bytes({0x41}).data(), 0), -1);
}

TEST(StoreUtf8, AppendingStopsAtTheFirstBadSequenceAndKeepsWhatCameBefore) {
  std::u16string text = u">";
  const std::string good = "a\xF0\xA0\x80\x80z";
  EXPECT_TRUE(Store_AppendUtf8(text, reinterpret_cast<const uint8_t*>(good.data()), good.size()));
  EXPECT_EQ(text, u">a\xD840\xDC00z");
  const std::string bad =
      "bc\x80"
      "d";
  EXPECT_FALSE(Store_AppendUtf8(text, reinterpret_cast<const uint8_t*>(bad.data()), bad.size()));
  EXPECT_EQ(text, u">a\xD840\xDC00zbc");
}

TEST(StoreJson, ReadsStringMembersAsUtf16) {
  Json::Value reply;
  Json::Reader().parse(R"({"title":"中文\ud840\udc00","count":12,"list":[1],"empty":""})", reply);
  std::u16string text = u"before";
  EXPECT_FALSE(Store_ReadJsonString(reply, "missing", text));
  EXPECT_EQ(text, u"before");
  EXPECT_TRUE(Store_ReadJsonString(reply, "title", text));
  EXPECT_EQ(text, u"中文\xD840\xDC00");
  EXPECT_TRUE(Store_ReadJsonString(reply, "count", text));
  EXPECT_EQ(text, u"12");
  EXPECT_TRUE(Store_ReadJsonString(reply, "empty", text));
  EXPECT_EQ(text, u"");
  EXPECT_FALSE(Store_ReadJsonString(reply, "list", text));
  EXPECT_FALSE(Store_ReadJsonString(Json::Value("text"), "title", text));
}

TEST(StoreText, NumbersAtTheStartOfATextAndFormatting) {
  EXPECT_DOUBLE_EQ(Store_LeadingNumber(u"37.9"), 37.9);
  EXPECT_DOUBLE_EQ(Store_LeadingNumber(u"  12abc"), 12);
  EXPECT_DOUBLE_EQ(Store_LeadingNumber(u"-3.5%"), -3.5);
  EXPECT_DOUBLE_EQ(Store_LeadingNumber(u"abc"), 0);
  EXPECT_DOUBLE_EQ(Store_LeadingNumber(u""), 0);
  EXPECT_EQ(Store_LeadingInteger(u"66.7"), 66);
  EXPECT_EQ(Store_LeadingInteger(u" +8x"), 8);
  EXPECT_EQ(Store_LeadingInteger(u"x8"), 0);
  std::u16string out = u"old";
  EXPECT_EQ(Store_FormatWide(out, u"%ld|%s", 1001L, u"书"), u"1001|书");
  EXPECT_EQ(Store_FormatWide(out, u""), u"");
}

TEST(StoreTime, StampsUseTheLocalTimeInBothForms) {
  plat::test::UiSession ui;
  std::u16string out;
  EXPECT_EQ(Store_FormatTimeStamp(out, false), u"2025/01/15 10:00:00.000");
  EXPECT_EQ(Store_FormatTimeStamp(out, true), u"2025_01_15 10_00_00");
}

TEST(StoreFolders, CreatesTheFoldersOfAPathButNeverItsLastPart) {
  plat::test::UiSession ui;
  store_test::DataHome home;
  const std::u16string root = Store_Utf8ToWide(home.Root().string());
  Store_CreateDirectoryPath(root + u"/a\\b/c.txt");
  EXPECT_TRUE(fs::is_directory(home.Root() / "a" / "b"));
  EXPECT_FALSE(fs::exists(home.Root() / "a" / "b" / "c.txt"));
  Store_CreateDirectoryPath(root + u"/d/");
  EXPECT_TRUE(fs::is_directory(home.Root() / "d"));
  // An existing file is left alone, and a folder below a file cannot be
  // made: the user is told.
  store_test::WriteFile(home.Root() / "file", "x");
  Store_CreateDirectoryPath(root + u"/file");
  EXPECT_EQ(store_test::ReadFile(home.Root() / "file"), "x");
  plat::test::AnswerMessageBox(ui, {.text = u"create directory path false!"}, IDOK);
  Store_CreateDirectoryPath(root + u"/file/sub/");
  EXPECT_FALSE(fs::exists(home.Root() / "file" / "sub"));
}

TEST(StoreFolders, TheDataFolderFollowsTheReadersRule) {
  store_test::DataHome home;
  EXPECT_EQ(Store_WideToUtf8(Store_GetDataFolder()),
            (home.Root() / "kelstreader" / "ebook").string() + "/");
  setenv("XDG_DATA_HOME", "relative", 1);
  EXPECT_EQ(Store_WideToUtf8(Store_GetDataFolder()),
            (home.Root() / ".local/share/kelstreader/ebook").string() + "/");
}

// A data home is bytes: one whose name is not UTF-8 (Latin-1 "\xE9") takes
// the shelf's folders itself, not a folder with the byte dropped beside it.
TEST(StoreFolders, ADataHomeNamedInBytesThatAreNotUtf8TakesTheFolders) {
  plat::test::UiSession ui;
  store_test::DataHome home;
  const fs::path data_home = home.Root() / "d\xE9";
  setenv("XDG_DATA_HOME", data_home.c_str(), 1);
  const std::u16string data = Store_GetDataFolder();
  EXPECT_EQ(Store_FilePath(data), (data_home / "kelstreader" / "ebook").string() + "/");
  Store_CreateDirectoryPath(data + u"LocalAccount/");
  EXPECT_TRUE(fs::is_directory(data_home / "kelstreader" / "ebook" / "LocalAccount"));
  EXPECT_FALSE(fs::exists(home.Root() / "d")) << "no folder with the byte dropped";
  // Every name comes back as its own bytes.
  for (const std::string bytes : {"/a/caf\xE9", "/a/\xED\xB3\xA9", "/\xFF\x80/\xC3\xA9"})
    EXPECT_EQ(Store_FilePath(Store_WideFileName(bytes)), bytes);
}

TEST(StoreFolders, AccountNamesGiveTheReadersFolderAndStayInsideTheDataFolder) {
  store_test::DataHome home;
  const std::string names[] = {
      "../x", "a/b", "a\\b", "..", ".", "", "alice", "张三", "50%", std::string("a\x01z"), "..a"};
  const std::string data = Store_WideToUtf8(Store_GetDataFolder());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string folder = Store_WideToUtf8(Store_AccountFolderName(Store_Utf8ToWide(name)));
    // The reader's helper names the same folder.
    EXPECT_EQ(data + folder + "/", Reader_GetEbookFolder(name));
    EXPECT_EQ(folder.find('/'), std::string::npos);
    EXPECT_NE(folder, "..");
    EXPECT_NE(folder, ".");
    const fs::path path = fs::weakly_canonical(fs::path(data) / folder / (folder + ".xml"));
    EXPECT_EQ(path.string().rfind(fs::weakly_canonical(data).string(), 0), 0u) << path;
  }
  EXPECT_EQ(Store_AccountFolderName(u"alice"), u"alice");
  EXPECT_EQ(Store_AccountFolderName(u""), u"LocalAccount");
}

TEST(StoreFiles, AReplacementThatFailsLeavesTheOldFile) {
  store_test::DataHome home;
  const fs::path file = home.Root() / "f.xml";
  const std::u16string path = Store_Utf8ToWide(file.string());
  ASSERT_TRUE(Store_ReplaceFile(path, "first version"));
  Store_SetWriteHook([](const std::string&, size_t size) { return size / 2; });
  EXPECT_FALSE(Store_ReplaceFile(path, "second version, longer"));
  Store_SetWriteHook(nullptr);
  EXPECT_EQ(store_test::ReadFile(file), "first version");
  for (const auto& entry : fs::directory_iterator(home.Root()))
    EXPECT_EQ(entry.path().filename(), "f.xml");  // no temporary file is left
  EXPECT_TRUE(Store_ReplaceFile(path, "third"));
  EXPECT_EQ(store_test::ReadFile(file), "third");
}

// A file that is a symbolic link stays one: the replacement goes to the
// link's target, beside which the temporary file is written.
TEST(StoreFiles, AReplacementThroughALinkReplacesItsTarget) {
  store_test::DataHome home;
  fs::create_directories(home.Root() / "real");
  const fs::path link = home.Root() / "bookmark.xml";
  fs::create_symlink("real/bookmark.xml", link);
  ASSERT_TRUE(Store_ReplaceFile(Store_Utf8ToWide(link.string()), "first"));
  ASSERT_TRUE(Store_ReplaceFile(Store_Utf8ToWide(link.string()), "second"));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(store_test::ReadFile(home.Root() / "real" / "bookmark.xml"), "second");
  EXPECT_EQ(std::distance(fs::directory_iterator(home.Root() / "real"), {}), 1);
  fs::remove(link);
  fs::create_symlink("bookmark.xml", link);
  EXPECT_FALSE(Store_ReplaceFile(Store_Utf8ToWide(link.string()), "loop"));
  EXPECT_TRUE(fs::is_symlink(link));
}

// Two writers replacing the same file at once (two running copies saving
// the shelf): each replacement is whole, so the file is always one of the
// two texts, and neither writer is told it failed.
TEST(StoreFiles, WritersAtTheSameMomentEachLeaveAWholeFile) {
  store_test::DataHome home;
  const fs::path file = home.Root() / "f.xml";
  const std::u16string path = Store_Utf8ToWide(file.string());
  const std::string texts[] = {std::string(3 << 20, 'a'), std::string(1 << 20, 'b')};
  ASSERT_TRUE(Store_ReplaceFile(path, texts[0]));
  std::atomic<int> failures{0}, writing{2};
  std::vector<std::thread> writers;
  for (const std::string& text : texts) {
    writers.emplace_back([&] {
      for (int i = 0; i < 20; ++i)
        if (!Store_ReplaceFile(path, text)) ++failures;
      --writing;
    });
  }
  int mixed = 0;
  while (writing > 0) {
    const std::string now = store_test::ReadFile(file);
    if (now != texts[0] && now != texts[1]) ++mixed;
  }
  for (std::thread& writer : writers) writer.join();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(mixed, 0);
  const std::string last = store_test::ReadFile(file);
  EXPECT_TRUE(last == texts[0] || last == texts[1]);
}

TEST(StoreCaches, TheSameFontKeyGivesTheSameFont) {
  plat::test::UiSession ui;
  HFONT a = Store_GetFont(20, false, false);
  EXPECT_NE(a, nullptr);
  EXPECT_EQ(Store_GetFont(20, false, false), a);
  EXPECT_NE(Store_GetFont(20, true, false), a);
  EXPECT_NE(Store_GetFont(21, false, true), a);
  store_test::RegisterStoreResources();
  EXPECT_NE(Store_GetItemCursor(), nullptr);
  EXPECT_EQ(Store_GetItemCursor(), Store_GetItemCursor());
  Store_ReleaseCaches();
}

TEST(StoreBooks, OpenBooksAreFoundWithoutLetterCaseAndClosedOnRequest) {
  plat::test::UiSession ui;
  store_test::FakeHost host(ui);
  // The utilities linked into the test reach the fake host's entries
  // directly.
  Store_HostBind(host.Server(), nullptr);
  host.documents = {{u"/Books/One.PDF"}, {u"/books/two.pdf"}};
  host.open_ebooks = {u"/books/novel.epub"};
  EXPECT_TRUE(Store_IsBookOpen(u"/books/one.pdf", false));
  EXPECT_FALSE(host.documents[0].closed);
  EXPECT_TRUE(Store_IsBookOpen(u"/books/ONE.pdf", true));
  EXPECT_TRUE(host.documents[0].closed);
  EXPECT_FALSE(host.documents[1].closed);
  EXPECT_FALSE(Store_IsBookOpen(u"/books/three.pdf", true));
  EXPECT_TRUE(Store_IsBookOpen(u"/books/novel.epub", true));
  EXPECT_FALSE(Store_IsBookOpen(u"/books/other.txt", false));
  EXPECT_FALSE(Store_IsBookOpen(u"/books/notes.doc", false));
  Store_HostBind(nullptr, nullptr);
}

}  // namespace
}  // namespace store_util_test
