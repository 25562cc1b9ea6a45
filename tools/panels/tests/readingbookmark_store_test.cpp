// The reading-bookmark file through the store: what Python's XML reader
// finds in the written file, the file of another program read and written
// back, and the account folders, failed writes, damaged files and far-apart
// pages that must not lose or mix bookmarks.
#include "tools/panels/readingbookmarks/creader_readingbookmarkstore.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/objects/application/ireader_app.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/tests/pdf_test_util.h"
#include "base/kl_file.h"
#include "base/kl_stream.h"

namespace readingbookmark_store_test {

namespace fs = std::filesystem;

class FakeDocument : public IReader_Document {
 public:
  CKL_WideString& GetFilePath(CKL_WideString& out, int32_t) override {
    out = path;
    return out;
  }
  CKL_WideString path;
};

// The application as the store sees it: one document and the account.
class FakeApp : public IReader_App {
 public:
  IReader_Document* FindDocumentByCoreDocument(CPDF_Document* doc) override {
    return doc == Core() ? &document : nullptr;
  }
  int32_t GetLoginNames(CKL_WideString& first, CKL_WideString& second) override {
    second.Empty();
    if (!signed_in) {
      first.Empty();
      return 0;
    }
    first = CKL_WideString::FromUTF8(account.c_str(), static_cast<int>(account.size()));
    return 1;
  }
  // The store only hands the core document back to the application.
  CPDF_Document* Core() { return reinterpret_cast<CPDF_Document*>(&core_tag_); }

  FakeDocument document;
  bool signed_in = false;
  std::string account;

 private:
  int core_tag_ = 0;
};

int64_t FixedClock() { return 1700000000123LL; }  // 2023/11/14 22:13:20.123 UTC

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ReadingBookmarkStore : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    saved_tz_ = tz ? tz : "";
    had_tz_ = tz != nullptr;
    setenv("TZ", "UTC0", 1);
    tzset();
    const char* data = std::getenv("XDG_DATA_HOME");
    had_data_ = data != nullptr;
    saved_data_ = data ? data : "";
    setenv("XDG_DATA_HOME", dir_.Path("data").c_str(), 1);
    Reader_SetBookmarkClockForTesting(&FixedClock);
    app_.document.path = u"/books/My Book.pdf";
  }
  void TearDown() override {
    Reader_SetBookmarkClockForTesting(nullptr);
    CReader_ReadingBookmarkStore::SetFileWriterForTesting(nullptr);
    if (had_tz_)
      setenv("TZ", saved_tz_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
    if (had_data_)
      setenv("XDG_DATA_HOME", saved_data_.c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
  }
  std::string File(const std::string& account = "LocalAccount") const {
    return dir_.Path("data") + "/kelstreader/ebook/" + account + "/bookmark.xml";
  }
  // The file as Python's XML reader sees it: one line per element, its
  // depth, tag and attributes in file order.
  std::string Outline(const std::string& path) const {
    const std::string script =
        "import sys, xml.etree.ElementTree as E\n"
        "def walk(e, d):\n"
        "    print(d, e.tag, ' '.join('%s=%s' % kv for kv in e.attrib.items()))\n"
        "    for c in e: walk(c, d + 1)\n"
        "walk(E.parse(sys.argv[1]).getroot(), 0)\n";
    const std::string script_path = dir_.Path("outline.py");
    std::ofstream(script_path) << script;
    return pdftest::Shell(PAGORY_PYTHON " " + pdftest::Quote(script_path) + " " +
                          pdftest::Quote(path));
  }

  pdftest::TempDir dir_;
  FakeApp app_;

 private:
  std::string saved_tz_, saved_data_;
  bool had_tz_ = false, had_data_ = false;
};

TEST_F(ReadingBookmarkStore, FirstAddCreatesTheFoldersAndTheFile) {
  CReader_ReadingBookmarkStore store(&app_, app_.Core());
  store.Load();
  ASSERT_NE(store.AddBookmark(u"第三页 & <more>", 2), nullptr);
  EXPECT_FALSE(store.IsModified());
  EXPECT_EQ(Outline(File()),
            "0 Books \n"
            "1 Book productId=My Book\n"
            "2 Bookmark LOCATION=2 CONTENT=第三页 & <more> CREATE_TIME=2023/11/14 "
            "22:13:20.123 IsEnable=1\n"
            "3 Record Type=1 Time=2023/11/14 22:13:20.123\n");
  const std::string bytes = ReadAll(File());
  // Start tags run on; every element ends with CR LF.
  EXPECT_EQ(bytes.substr(0, 23), "<Books><Book productId=");
  EXPECT_EQ(bytes.substr(bytes.size() - 19), "</Book>\r\n</Books>\r\n");
  EXPECT_NE(bytes.find("/>\r\n</Bookmark>\r\n"), std::string::npos);
  // A page is marked once.
  EXPECT_EQ(store.AddBookmark(u"again", 2), nullptr);
  EXPECT_TRUE(store.IsMarked(2));
  EXPECT_FALSE(store.IsMarked(3));
}

TEST_F(ReadingBookmarkStore, RemoveThenAddKeepsOneBookmarkWithItsHistory) {
  {
    CReader_ReadingBookmarkStore store(&app_, app_.Core());
    store.Load();
    store.AddBookmark(u"first", 4);
    store.AddBookmark(u"other", 1);
    store.RemoveBookmark(store.Find(4));
    EXPECT_FALSE(store.IsMarked(4));
    ASSERT_NE(store.Find(4), nullptr);
    store.AddBookmark(u"second", 4);
    store.RemoveBookmark(store.Find(1));
  }
  CReader_ReadingBookmarkStore store(&app_, app_.Core());
  store.Load();
  ASSERT_EQ(store.GetShown().size(), 1u);
  const CReader_ReadingBookmark* record = store.GetShown()[0];
  EXPECT_EQ(record->GetLocation(), 4);
  EXPECT_EQ(record->GetContent(), u"second");
  ASSERT_EQ(record->GetHistory().size(), 3u);
  EXPECT_EQ(record->GetHistory()[0].type, 1);
  EXPECT_EQ(record->GetHistory()[1].type, 0);
  EXPECT_EQ(record->GetHistory()[2].type, 1);
  // Removed bookmarks stay in the file after the shown ones.
  const std::string outline = Outline(File());
  EXPECT_NE(outline.find("LOCATION=4 CONTENT=second"), std::string::npos);
  EXPECT_LT(outline.find("LOCATION=4"), outline.find("LOCATION=1 CONTENT=other"));
  EXPECT_NE(outline.find("LOCATION=1 CONTENT=other CREATE_TIME=2023/11/14 22:13:20.123 "
                         "IsEnable=0"),
            std::string::npos);
}

TEST_F(ReadingBookmarkStore, ReadsAnotherProgramsFileAndWritesOtherBooksBack) {
  app_.document.path = u"C:\\shelf\\REPORT.pdf";
  fs::create_directories(fs::path(File()).parent_path());
  std::ofstream(File()) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<Shelf>\n"
                           "  <Book productId=\"other\">\n"
                           "    <Bookmark IsEnable=\"1\" CONTENT=\"x &amp; y\" LOCATION=\"7\" "
                           "CREATE_TIME=\"2020/01/02 03:04:05.006\">\n"
                           "      <Record Time=\"2020/01/02 03:04:05.006\" Type=\"1\"/>\n"
                           "    </Bookmark>\n"
                           "  </Book>\n"
                           "  <Book productId=\"report\">\n"
                           "    <Bookmark CONTENT=\"kept\" LOCATION=\"3\" IsEnable=\"1\"/>\n"
                           "    <Bookmark CONTENT=\"hidden\" LOCATION=\"5\" IsEnable=\"2\"/>\n"
                           "  </Book>\n"
                           "  <Book productId=\"REPORT\">\n"
                           "    <Bookmark CONTENT=\"second match\" LOCATION=\"9\" "
                           "IsEnable=\"1\"/>\n"
                           "  </Book>\n"
                           "</Shelf>\n";
  const std::string before = Outline(File());
  CReader_ReadingBookmarkStore store(&app_, app_.Core());
  store.Load();
  EXPECT_TRUE(store.IsMarked(3));
  EXPECT_FALSE(store.IsMarked(5));  // only "1" shows
  EXPECT_FALSE(store.IsMarked(9));  // the first matching book wins
  ASSERT_NE(store.Find(5), nullptr);
  store.AddBookmark(u"new", 0);
  const std::string after = Outline(File());
  // The other book comes back with the same elements and attributes.
  const auto other_part = [](const std::string& outline) {
    return outline.substr(0, outline.find("1 Book productId=report"));
  };
  EXPECT_EQ(other_part(after), other_part(before));
  EXPECT_NE(other_part(after).find("CONTENT=x & y"), std::string::npos);
  EXPECT_NE(after.find("1 Book productId=REPORT\n2 Bookmark CONTENT=second match LOCATION=9"),
            std::string::npos);
  EXPECT_NE(after.find("LOCATION=0 CONTENT=new"), std::string::npos);
}

TEST_F(ReadingBookmarkStore, AccountNamesStayInsideTheEbookFolder) {
  const struct {
    const char* name;
    const char* folder;
  } cases[] = {{"../x", "..%2Fx"}, {"a/b", "a%2Fb"},     {"a\\b", "a%5Cb"}, {"..", "%2E%2E"},
               {".", "%2E"},       {"", "LocalAccount"}, {"100%", "100%25"}};
  for (const auto& c : cases) {
    app_.signed_in = true;
    app_.account = c.name;
    CReader_ReadingBookmarkStore store(&app_, app_.Core());
    store.Load();
    ASSERT_NE(store.AddBookmark(u"t", 1), nullptr) << c.name;
    EXPECT_TRUE(fs::exists(File(c.folder))) << c.name;
  }
  // Every file written lies in an account folder right below ebook/.
  const fs::path ebook = fs::path(dir_.Path("data")) / "kelstreader" / "ebook";
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(dir_.Path("data"))) {
    if (!entry.is_regular_file()) continue;
    ++files;
    EXPECT_EQ(entry.path().parent_path().parent_path(), ebook) << entry.path();
    EXPECT_EQ(entry.path().filename(), "bookmark.xml");
  }
  EXPECT_EQ(files, 7);
}

// A writer that stops after its first block, as a full disk would.
IKL_FileWrite* FailingWriter(CKL_WideStringView path) {
  class Failing final : public IKL_FileWrite {
   public:
    explicit Failing(IKL_FileWrite* inner) : inner_(inner) {}
    void Release() override {
      inner_->Release();
      delete this;
    }
    KL_FILESIZE GetSize() override { return inner_->GetSize(); }
    KL_BOOL Flush() override { return inner_->Flush(); }
    KL_BOOL WriteBlock(const void* data, KL_FILESIZE offset, size_t size) override {
      if (blocks_++ > 0) return 0;
      return inner_->WriteBlock(data, offset, size / 2 + 1);
    }

   private:
    IKL_FileWrite* inner_;
    int blocks_ = 0;
  };
  IKL_FileWrite* inner = KL_CreateFileWrite(path);
  return inner ? new Failing(inner) : nullptr;
}

TEST_F(ReadingBookmarkStore, AFailedWriteLeavesTheEarlierFile) {
  CReader_ReadingBookmarkStore store(&app_, app_.Core());
  store.Load();
  store.AddBookmark(u"one", 1);
  store.AddBookmark(u"two", 2);
  const std::string before = ReadAll(File());
  CReader_ReadingBookmarkStore::SetFileWriterForTesting(&FailingWriter);
  store.AddBookmark(u"three", 3);
  EXPECT_TRUE(store.IsModified());
  EXPECT_EQ(store.Save(), 0);
  EXPECT_EQ(ReadAll(File()), before);
  // No half-written temporary file is left beside it.
  int entries = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(File()).parent_path())) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
  CReader_ReadingBookmarkStore::SetFileWriterForTesting(nullptr);
  EXPECT_EQ(store.Save(), 1);
  EXPECT_NE(Outline(File()).find("CONTENT=three"), std::string::npos);
}

TEST_F(ReadingBookmarkStore, ADamagedFileIsKeptAside) {
  fs::create_directories(fs::path(File()).parent_path());
  const std::string damaged = "</Books><Book productId=\"other\"";
  std::ofstream(File()) << damaged;
  CReader_ReadingBookmarkStore store(&app_, app_.Core());
  store.Load();
  EXPECT_TRUE(store.GetShown().empty());
  store.AddBookmark(u"now", 6);
  EXPECT_EQ(ReadAll(File() + ".bad"), damaged);
  EXPECT_EQ(Outline(File()),
            "0 Books \n1 Book productId=My Book\n2 Bookmark LOCATION=6 CONTENT=now "
            "CREATE_TIME=2023/11/14 22:13:20.123 IsEnable=1\n3 Record Type=1 "
            "Time=2023/11/14 22:13:20.123\n");
}

// Damaged twice: the second file set aside goes beside the first, which
// holds what the other books had before.
TEST_F(ReadingBookmarkStore, EveryDamagedFileIsKeptAside) {
  fs::create_directories(fs::path(File()).parent_path());
  const std::string first = "</Books><Book productId=\"other\"";
  const std::string second = "</Books><Book productId=\"My Book\"";
  std::ofstream(File()) << first;
  {
    CReader_ReadingBookmarkStore store(&app_, app_.Core());
    store.Load();
    ASSERT_NE(store.AddBookmark(u"one", 1), nullptr);
  }
  std::ofstream(File()) << second;
  CReader_ReadingBookmarkStore store(&app_, app_.Core());
  store.Load();
  ASSERT_NE(store.AddBookmark(u"two", 2), nullptr);
  EXPECT_FALSE(store.IsModified());
  EXPECT_EQ(ReadAll(File() + ".bad"), first);
  EXPECT_EQ(ReadAll(File() + ".bad1"), second);
  EXPECT_NE(Outline(File()).find("CONTENT=two"), std::string::npos);
}

// A bookmark file that is a symbolic link (a dotfile set-up) stays one: the
// save replaces the link's target, and a link to a name not there yet makes
// that file. A loop of links is not saved over.
TEST_F(ReadingBookmarkStore, AFileThatIsALinkStaysOneAndItsTargetIsSaved) {
  struct Case {
    const char* name;
    const char* link;    // beside bookmark.xml
    const char* target;  // where the content must go; empty: nowhere
    bool existing;       // the target holds another book's bookmark first
    bool damaged;        // the target is damaged, and kept aside beside itself
  };
  const Case cases[] = {
      {"to a file", "../../../../real/bookmark.xml", "real/bookmark.xml", true, false},
      {"to a damaged file", "../../../../real/bookmark.xml", "real/bookmark.xml", false, true},
      {"dangling", "../../../../real/new.xml", "real/new.xml", false, false},
      {"loop", "bookmark.xml", "", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_.Path("data"));
    fs::remove_all(dir_.Path("real"));
    fs::create_directories(fs::path(File()).parent_path());
    fs::create_directories(dir_.Path("real"));
    if (c.existing) {
      std::ofstream(dir_.Path(c.target))
          << "<Books><Book productId=\"Other\"><Bookmark LOCATION=\"4\" CONTENT=\"kept\" "
             "IsEnable=\"1\"/></Book></Books>";
    }
    if (c.damaged) std::ofstream(dir_.Path(c.target)) << "</Books>";
    ASSERT_EQ(symlink(c.link, File().c_str()), 0);
    CReader_ReadingBookmarkStore store(&app_, app_.Core());
    store.Load();
    ASSERT_NE(store.AddBookmark(u"marked", 3), nullptr);
    EXPECT_TRUE(fs::is_symlink(File()));
    EXPECT_EQ(store.IsModified(), !*c.target);
    if (*c.target) {
      const std::string outline = Outline(dir_.Path(c.target));
      EXPECT_NE(outline.find("CONTENT=marked"), std::string::npos) << outline;
      EXPECT_EQ(outline.find("CONTENT=kept") != std::string::npos, c.existing) << outline;
    }
    if (c.damaged) EXPECT_EQ(ReadAll(dir_.Path(c.target) + ".bad"), "</Books>");
    // No temporary file is left in either folder.
    for (const std::string& folder : {fs::path(File()).parent_path().string(), dir_.Path("real")}) {
      for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name.find(".xml.") == std::string::npos || name.ends_with(".xml.bad"))
            << entry.path();
      }
    }
  }
}

// A file another program wrote in a declared single-byte encoding keeps its
// letters: they are read as declared, and the save writes them as UTF-8,
// this book's and the other books' alike.
TEST_F(ReadingBookmarkStore, AFileDeclaredInASingleByteEncodingKeepsItsLetters) {
  struct Case {
    const char* declaration;
    const char* content;  // the file's bytes for the same text
    const char* text;     // what it reads as
  };
  const Case cases[] = {
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "caf\xE9 \xBD", "café ½"},
      {"<?xml version='1.0' encoding='windows-1252' ?>\r\n", "caf\xE9 \x80\x96", "café €–"},
      {"<?xml version=\"1.0\" encoding = \"latin1\"?>", "\xC0 la", "À la"},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "caf\xC3\xA9", "café"},
      {"", "caf\xC3\xA9", "café"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.declaration);
    fs::remove_all(dir_.Path("data"));
    fs::create_directories(fs::path(File()).parent_path());
    std::ofstream(File(), std::ios::binary)
        << c.declaration << "<Books><Book productId=\"My Book\"><Bookmark LOCATION=\"1\" CONTENT=\""
        << c.content << "\" IsEnable=\"1\"/></Book><Book productId=\"Other\"><Bookmark "
        << "LOCATION=\"2\" CONTENT=\"" << c.content << "\" IsEnable=\"1\"/></Book></Books>";
    CReader_ReadingBookmarkStore store(&app_, app_.Core());
    store.Load();
    ASSERT_EQ(store.GetShown().size(), 1u);
    EXPECT_EQ(store.GetShown()[0]->GetContent(), CKL_WideString::FromUTF8(c.text));
    ASSERT_NE(store.AddBookmark(u"new", 5), nullptr);
    const std::string outline = Outline(File());
    const std::string kept = std::string("CONTENT=") + c.text + " ";
    EXPECT_NE(outline.find("1 Book productId=My Book\n2 Bookmark LOCATION=1 " + kept),
              std::string::npos)
        << outline;
    EXPECT_NE(outline.find("1 Book productId=Other\n2 Bookmark LOCATION=2 " + kept),
              std::string::npos)
        << outline;
    EXPECT_EQ(ReadAll(File()).substr(0, 7), "<Books>");
  }
}

// A name holding an unpaired surrogate keeps its place: the half becomes
// U+FFFD in the name at once and in the file, whichever half it is, and the
// file stays one every XML reader takes. Pairs stay as they are.
TEST_F(ReadingBookmarkStore, UnpairedSurrogatesInANameBecomeReplacementCharacters) {
  struct Case {
    std::u16string name;
    std::u16string kept;
  };
  const Case cases[] = {
      {u"a\xD800"
       u"z",
       u"a\uFFFDz"},
      {u"a\xDC00"
       u"z",
       u"a\uFFFDz"},
      {u"end\xDBFF", u"end\uFFFD"},
      {u"\xDC00\xD800", u"\uFFFD\uFFFD"},
      {u"pair \xD83D\xDE00", u"pair \xD83D\xDE00"},
  };
  {
    CReader_ReadingBookmarkStore store(&app_, app_.Core());
    store.Load();
    for (size_t i = 0; i < std::size(cases); ++i) {
      CReader_ReadingBookmark* record =
          store.AddBookmark(CKL_WideString(cases[i].name.c_str()), static_cast<int32_t>(i));
      ASSERT_NE(record, nullptr);
      EXPECT_EQ(record->GetContent(), CKL_WideString(cases[i].kept.c_str())) << i;
    }
  }
  EXPECT_NE(Outline(File()).find("CONTENT=a\uFFFDz"), std::string::npos);
  CReader_ReadingBookmarkStore store(&app_, app_.Core());
  store.Load();
  ASSERT_EQ(store.GetShown().size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(store.GetShown()[i]->GetContent(), CKL_WideString(cases[i].kept.c_str())) << i;
}

TEST_F(ReadingBookmarkStore, PagesFarApartKeepTheirOwnBookmarks) {
  {
    CReader_ReadingBookmarkStore store(&app_, app_.Core());
    store.Load();
    ASSERT_NE(store.AddBookmark(u"first", 1), nullptr);
    EXPECT_FALSE(store.IsMarked(65537));
    ASSERT_NE(store.AddBookmark(u"far", 65537), nullptr);
    store.RemoveBookmark(store.Find(65537));
    EXPECT_TRUE(store.IsMarked(1));
    EXPECT_FALSE(store.IsMarked(65537));
    store.AddBookmark(u"far again", 65537);
  }
  CReader_ReadingBookmarkStore store(&app_, app_.Core());
  store.Load();
  ASSERT_EQ(store.GetShown().size(), 2u);
  EXPECT_EQ(store.Find(1)->GetContent(), u"first");
  EXPECT_EQ(store.Find(65537)->GetContent(), u"far again");
  EXPECT_NE(Outline(File()).find("LOCATION=65537"), std::string::npos);
}

// Several readers, each with its own book open, add bookmarks at the same
// moment: every save reads the file, puts its book in and replaces it, and
// none may write back a file from before another's change.
TEST_F(ReadingBookmarkStore, ReadersSavingAtOnceKeepEachOthersBookmarks) {
  constexpr int kReaders = 6;
  constexpr int kMarks = 40;
  {
    CReader_ReadingBookmarkStore store(&app_, app_.Core());
    store.Load();
    ASSERT_NE(store.AddBookmark(u"made first", 1), nullptr);  // the folders and the file
  }
  std::vector<pid_t> children;
  for (int reader = 0; reader < kReaders; ++reader) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      app_.document.path =
          CKL_WideString::FromUTF8(("/books/reader" + std::to_string(reader) + ".pdf").c_str());
      CReader_ReadingBookmarkStore store(&app_, app_.Core());
      store.Load();
      bool all = true;
      for (int page = 0; page < kMarks; ++page)
        all = store.AddBookmark(u"mark", page) != nullptr && !store.IsModified() && all;
      _exit(all ? 0 : 1);
    }
    children.push_back(child);
  }
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  for (int reader = 0; reader < kReaders; ++reader) {
    app_.document.path =
        CKL_WideString::FromUTF8(("/books/reader" + std::to_string(reader) + ".pdf").c_str());
    CReader_ReadingBookmarkStore store(&app_, app_.Core());
    store.Load();
    EXPECT_EQ(store.GetShown().size(), static_cast<size_t>(kMarks)) << "reader " << reader;
  }
  app_.document.path = u"/books/My Book.pdf";
  CReader_ReadingBookmarkStore store(&app_, app_.Core());
  store.Load();
  EXPECT_TRUE(store.IsMarked(1));
}

TEST_F(ReadingBookmarkStore, ChangesAreSavedOnceAndOnDeletion) {
  {
    CReader_ReadingBookmarkStore store(&app_, app_.Core());
    store.Load();
    CReader_ReadingBookmark* record = store.AddBookmark(u"same", 2);
    const std::string before = ReadAll(File());
    store.ChangeText(record, u"same");  // the same text writes nothing
    EXPECT_FALSE(store.IsModified());
    EXPECT_EQ(ReadAll(File()), before);
    record->SetText(u"changed", Reader_FormatBookmarkTime());
    EXPECT_TRUE(store.IsModified());
  }
  CReader_ReadingBookmarkStore store(&app_, app_.Core());
  store.Load();
  EXPECT_EQ(store.Find(2)->GetContent(), u"changed");
}

// A data home is bytes: one whose name is not UTF-8 takes the file itself,
// not a folder of the replacement character's spelling beside it.
TEST_F(ReadingBookmarkStore, ADataHomeNamedInBytesThatAreNotUtf8TakesTheFile) {
  const std::string home = dir_.Path("d\xE9");
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  const std::string file = home + "/kelstreader/ebook/LocalAccount/bookmark.xml";
  EXPECT_EQ(Reader_GetReadingBookmarkPath(&app_),
            KL_WideFileName(CKL_ByteStringView(file.data(), static_cast<int>(file.size()))));
  {
    CReader_ReadingBookmarkStore store(&app_, app_.Core());
    store.Load();
    ASSERT_NE(store.AddBookmark(u"kept", 4), nullptr);
    EXPECT_FALSE(store.IsModified());
  }
  EXPECT_TRUE(fs::is_regular_file(file));
  // No folder of another spelling beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(home).parent_path()), {}), 1) << home;
  EXPECT_NE(Outline(file).find("CONTENT=kept"), std::string::npos);
  CReader_ReadingBookmarkStore again(&app_, app_.Core());
  again.Load();
  ASSERT_NE(again.Find(4), nullptr);
  EXPECT_EQ(again.Find(4)->GetContent(), u"kept");
}

// A book whose file name is not UTF-8 (Latin-1 "\xE9") is keyed by its shown
// name, the one form XML can hold: the file stays well-formed for every
// reader, and the bookmarks are found again after a restart.
TEST_F(ReadingBookmarkStore, ABookNamedInBytesThatAreNotUtf8KeepsItsBookmarksAcrossARestart) {
  app_.document.path = KL_WideFileName("/books/caf\xE9.pdf");
  EXPECT_EQ(Reader_GetBookKey(&app_, app_.Core()), u"caf\uFFFD");
  {
    CReader_ReadingBookmarkStore store(&app_, app_.Core());
    store.Load();
    ASSERT_NE(store.AddBookmark(u"kept", 4), nullptr);
  }
  EXPECT_EQ(ReadAll(File()).find("\xED"), std::string::npos) << "no encoded surrogate";
  EXPECT_NE(Outline(File()).find("1 Book productId=caf\xEF\xBF\xBD\n2 Bookmark LOCATION=4"),
            std::string::npos);
  CReader_ReadingBookmarkStore again(&app_, app_.Core());
  again.Load();
  ASSERT_TRUE(again.IsMarked(4));
  EXPECT_EQ(again.Find(4)->GetContent(), u"kept");
}

// Earlier builds wrote such a key as an encoded surrogate; its book is still
// found, and the next save writes the file well-formed with the one book.
TEST_F(ReadingBookmarkStore, AKeyAnEarlierBuildWroteForSuchABookIsFoundAndMended) {
  app_.document.path = KL_WideFileName("/books/caf\xE9.pdf");
  fs::create_directories(fs::path(File()).parent_path());
  std::ofstream(File(), std::ios::binary)
      << "<Books><Book productId=\"caf\xED\xB3\xA9\"><Bookmark LOCATION=\"7\" CONTENT=\"old\" "
         "IsEnable=\"1\"/>\r\n</Book>\r\n</Books>\r\n";
  CReader_ReadingBookmarkStore store(&app_, app_.Core());
  store.Load();
  ASSERT_TRUE(store.IsMarked(7));
  ASSERT_NE(store.AddBookmark(u"new", 8), nullptr);
  const std::string outline = Outline(File());
  EXPECT_EQ(outline.find("1 Book"), outline.rfind("1 Book")) << outline;
  EXPECT_NE(outline.find("1 Book productId=caf\xEF\xBF\xBD\n2 Bookmark LOCATION=7 CONTENT=old"),
            std::string::npos)
      << outline;
  EXPECT_NE(outline.find("LOCATION=8 CONTENT=new"), std::string::npos);
}

TEST(ReadingBookmarkPaths, FoldersOfPathsAndBookKeys) {
  EXPECT_EQ(Reader_GetFolderOfPath(u"/a/b/c.xml"), u"/a/b/");
  EXPECT_EQ(Reader_GetFolderOfPath(u"C:\\a\\b.xml"), u"C:\\a\\");
  EXPECT_EQ(Reader_GetFolderOfPath(u"a\\b/c"), u"a\\b/");
  EXPECT_EQ(Reader_GetFolderOfPath(u"plain"), u"plain");

  FakeApp app;
  app.document.path = u"/x.y/archive.tar.pdf";
  EXPECT_EQ(Reader_GetBookKey(&app, app.Core()), u"archive.tar");
  app.document.path = u"/x.y/noext";
  EXPECT_EQ(Reader_GetBookKey(&app, app.Core()), u"noext");
  EXPECT_TRUE(Reader_GetBookKey(&app, nullptr).IsEmpty());
  EXPECT_TRUE(Reader_GetBookKey(nullptr, app.Core()).IsEmpty());
}

}  // namespace readingbookmark_store_test
