// Books: the kinds by extension, the load and close sequences and the
// values they pass (over the scripted engine), and real books through the
// engine module: covers, titles, code pages and files that go away.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "epub/cepub_document.h"
#include "epub/cepub_engine.h"
#include "epub/tests/epub_fake_engine.h"
#include "platform/testing/ui_session.h"

namespace {

std::string Tmp(const std::string& name) {
  const char* dir = std::getenv("TEST_TMPDIR");
  std::string d = dir && *dir ? dir : "/tmp/";
  if (d.back() != '/') d += '/';
  return d + name;
}

void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

CKL_WideString Wide(const std::string& s) { return CKL_WideString::FromUTF8(s.c_str()); }

class FakeDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    epub_fake::Reset();
    EPUB_InstallEngine(&epub_fake::Resolve);
    Write(Tmp("font.ttf"), "not really a font");
    EPUB_SetSharedFontPath(Wide(Tmp("font.ttf")));
  }
  void TearDown() override {
    EPUB_CloseSharedFont();
    EPUB_InstallEngine(nullptr);
  }
};

TEST_F(FakeDocumentTest, TheExtensionChoosesTextOrEpubAndTheLayoutValuesPass) {
  EXPECT_EQ(CEPUB_Document::KindOf(u"a/b.Epub"), 1);
  EXPECT_EQ(CEPUB_Document::KindOf(u"C:\\books\\b.TXT"), 2);
  EXPECT_EQ(CEPUB_Document::KindOf(u"b.dat"), 0);
  EXPECT_EQ(CEPUB_Document::KindOf(u"dir.txt/book"), 0);
  for (const char* name : {"book.TXT", "book.Epub", "book.dat"}) {
    Write(Tmp(name), "bytes");
    epub_fake::Get().log.clear();
    CEPUB_Document doc;
    ASSERT_EQ(doc.Load(Wide(Tmp(name)), false), 1) << name;
    EXPECT_EQ(doc.GetPageCount(), 7);
    const bool text = std::string(name) == "book.TXT";
    // The fake answers 936 for 65001: the first candidate answering itself.
    EXPECT_EQ(epub_fake::Logged("load txt 524288 1200"), text) << name;
    EXPECT_EQ(epub_fake::Logged("load epub"), !text) << name;
    if (text) {
      EXPECT_TRUE(epub_fake::Logged("layout txt 4278190080 0"));
    } else {
      EXPECT_TRUE(
          epub_fake::Logged("layout epub 12.000000 398.250000 499.500000 16.000000 1.000000 0"));
    }
  }
  EXPECT_EQ(epub_fake::Get().open_docs, 0);
  EXPECT_EQ(epub_fake::Get().open_packages, 0);
  EXPECT_EQ(epub_fake::Get().open_sections, 0);
}

TEST_F(FakeDocumentTest, ASecondLoadClosesTheFirstBook) {
  Write(Tmp("one.epub"), "1");
  Write(Tmp("two.txt"), "2");
  CEPUB_Document doc;
  ASSERT_EQ(doc.Load(Wide(Tmp("one.epub")), false), 1);
  epub_fake::Get().log.clear();
  ASSERT_EQ(doc.Load(Wide(Tmp("two.txt")), false), 1);
  EXPECT_EQ(epub_fake::Get().log.front(), "close 0");
  EXPECT_TRUE(epub_fake::Logged("close epub"));
  EXPECT_EQ(epub_fake::Get().open_docs, 1);
  EXPECT_EQ(epub_fake::Get().open_packages, 0);
  doc.Close();
  EXPECT_EQ(epub_fake::Get().open_docs, 0);
  EXPECT_EQ(doc.GetPageCount(), 0);
  EXPECT_EQ(doc.ActionToPageIndex(nullptr), -1);
}

TEST_F(FakeDocumentTest, DetectCodePageFollowsItsCandidates) {
  Write(Tmp("c.txt"), "text");
  CEPUB_Document doc;
  ASSERT_EQ(doc.Load(Wide(Tmp("c.txt")), false), 1);
  epub_fake::Get().log.clear();
  // The fake answers 936 for 65001 and every other code page itself.
  EXPECT_EQ(doc.DetectCodePage(), 1200);
  EXPECT_EQ(epub_fake::Get().log,
            (std::vector<std::string>{"check 65001", "check 65001", "check 1200"}));
  CEPUB_Document epub;
  EXPECT_EQ(epub.DetectCodePage(), -1);
}

TEST_F(FakeDocumentTest, CoversFitThePageIntoTheirRectangle) {
  Write(Tmp("cover.epub"), "c");
  struct Case {
    float w, h;
    YS_Rect rect;
  } cases[] = {{200, 200, {-19, 0, 129, 150}},
               {300, 150, {0, 48, 110, 102}},
               {398.25f, 499.5f, {-4, 0, 114, 150}}};
  for (const Case& c : cases) {
    epub_fake::Get().page_width = c.w;
    epub_fake::Get().page_height = c.h;
    epub_fake::Get().rects.clear();
    CEPUB_Document doc;
    ASSERT_EQ(doc.Load(Wide(Tmp("cover.epub")), false), 1);
    EXPECT_EQ(doc.MakeCover(Wide(Tmp("cover.jpg"))), 1);
    ASSERT_EQ(epub_fake::Get().rects.size(), 1u);
    const YS_Rect& r = epub_fake::Get().rects[0];
    EXPECT_EQ(r.left, c.rect.left);
    EXPECT_EQ(r.top, c.rect.top);
    EXPECT_EQ(r.right, c.rect.right);
    EXPECT_EQ(r.bottom, c.rect.bottom);
    EXPECT_TRUE(epub_fake::Logged("bitmap 110x150"));
    EXPECT_TRUE(epub_fake::Logged("bitmap destroy"));
    EXPECT_EQ(Read(Tmp("cover.jpg")).substr(0, 2), "\xFF\xD8");
    EXPECT_EQ(doc.MakeCover(u""), 0);
  }
  epub_fake::Get().page_width = 0;
  CEPUB_Document doc;
  ASSERT_EQ(doc.Load(Wide(Tmp("cover.epub")), false), 1);
  EXPECT_EQ(doc.MakeCover(Wide(Tmp("zero.jpg"))), 0) << "a page without width";
  epub_fake::Get().page_width = 100;
  EXPECT_EQ(doc.MakeCover(Wide(Tmp("no/such/folder/c.jpg"))), 0);
}

TEST_F(FakeDocumentTest, AMissingFontOrBookFailsEveryLoad) {
  Write(Tmp("b.epub"), "b");
  EPUB_SetSharedFontPath(Wide(Tmp("missing-msyh.ttf")));
  CEPUB_Document doc;
  EXPECT_EQ(doc.Load(Wide(Tmp("b.epub")), false), 0);
  EXPECT_EQ(doc.Load(Wide(Tmp("b.epub")), false), 0);
  EXPECT_FALSE(epub_fake::Logged("load epub"));
  EPUB_SetSharedFontPath(Wide(Tmp("font.ttf")));
  EXPECT_EQ(doc.Load(Wide(Tmp("nothing-here.epub")), false), 0);
  EXPECT_EQ(doc.GetPath().GetLength(), 0);
  EPUB_InstallEngine(nullptr);
  EXPECT_EQ(doc.Load(Wide(Tmp("b.epub")), false), 0);
}

TEST(SharedFont, ThePathIsTheFontsFolderWithMsyh) {
  EPUB_SetSharedFontPath(CKL_WideString());
  const CKL_WideString& path = EPUB_GetSharedFontPath();
  const std::string utf8(static_cast<const char*>(path.UTF8Encode()));
  EXPECT_GT(utf8.size(), 9u);
  EXPECT_EQ(utf8.substr(utf8.size() - 9), "/msyh.ttf");
}

TEST(FileAccess, ReadsFailWhenTheFileWentShort) {
  const std::string path = Tmp("short.bin");
  Write(path, std::string(1000, 'x'));
  EPUB_FileAccess file;
  EXPECT_EQ(file.GetSize, nullptr);
  ASSERT_EQ(file.Open(Wide(path)), 1);
  EXPECT_EQ(file.size, sizeof(YS_FileAccess));
  EXPECT_EQ(file.client, &file);
  EXPECT_EQ(file.GetSize(&file), 1000u);
  char buffer[100];
  EXPECT_EQ(file.ReadBlock(&file, buffer, 900, 100), 0);
  EXPECT_EQ(file.ReadBlock(&file, nullptr, 0, 10), 6);
  EXPECT_EQ(file.GetSize(nullptr), 0u);
  EXPECT_EQ(file.ReadBlock(nullptr, buffer, 0, 10), 6);
  ASSERT_EQ(truncate(path.c_str(), 500), 0);
  EXPECT_EQ(file.ReadBlock(&file, buffer, 900, 100), 6) << "a short read is no read";
  EXPECT_EQ(file.Close(), 0);
  EXPECT_EQ(file.ReadBlock(&file, buffer, 0, 10), 6);
}

// The real engine module.
class RealEngine : public ::testing::Test {
 protected:
  static void* Resolve(const char* name) { return dlsym(module_, name); }
  void SetUp() override {
    if (!module_) module_ = dlopen(LECTRIX_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module_, nullptr) << dlerror();
    EPUB_InstallEngine(
        [](const char* name) { return reinterpret_cast<void (*)()>(dlsym(module_, name)); });
    ASSERT_NE(EPUB_GetEngine(), nullptr);
    pool_.reset(new char[size_t{128} << 20]);
    ASSERT_EQ(EPUB_GetEngine()->YS_Memory_InitFixed(pool_.get(), 128u << 20, nullptr), 0);
    EPUB_SetSharedFontPath(u"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  }
  void TearDown() override {
    EPUB_CloseSharedFont();
    EPUB_GetEngine()->YS_Memory_Destroy();
    EPUB_InstallEngine(nullptr);
  }
  // A minimal EPUB made by zip from files written here.
  std::string MakeBook(const std::string& name, const std::string& title, int paragraphs) {
    const std::string dir = Tmp("book_" + name);
    std::string body;
    for (int i = 0; i < paragraphs; ++i)
      body += "<p>Paragraph " + std::to_string(i) + " with a few words to fill the line.</p>";
    Run("rm -rf " + dir + " && mkdir -p " + dir + "/META-INF");
    Write(dir + "/mimetype", "application/epub+zip");
    Write(dir + "/META-INF/container.xml",
          "<container xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\"><rootfiles>"
          "<rootfile full-path=\"p.opf\" media-type=\"application/oebps-package+xml\"/>"
          "</rootfiles></container>");
    Write(dir + "/p.opf",
          "<package xmlns=\"http://www.idpf.org/2007/opf\"><metadata "
          "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>" +
              title +
              "</dc:title></metadata><manifest><item id=\"a\" href=\"a.xhtml\" "
              "media-type=\"application/xhtml+xml\"/></manifest><spine><itemref idref=\"a\"/>"
              "</spine></package>");
    Write(dir + "/a.xhtml", "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body><h1>" + title +
                                "</h1>" + body + "</body></html>");
    const std::string out = Tmp(name);
    Run("rm -f " + out + " && cd " + dir + " && zip -q -X0 " + out + " mimetype && zip -q -Xr " +
        out + " META-INF p.opf a.xhtml");
    return out;
  }
  static int Run(const std::string& c) { return std::system(c.c_str()); }

  static void* module_;
  std::unique_ptr<char[]> pool_;
};
void* RealEngine::module_ = nullptr;

TEST_F(RealEngine, BooksOfEveryExtensionLoadAndASecondLoadReplacesTheFirst) {
  if (Run("command -v zip >/dev/null")) GTEST_SKIP() << "zip missing";
  const std::string small = MakeBook("small.Epub", "Small", 2);
  const std::string big = MakeBook("big.dat", "Big", 200);
  Write(Tmp("words.TXT"), "one line\nanother line\n");
  CEPUB_Document doc;
  ASSERT_EQ(doc.Load(Wide(small), false), 1);
  EXPECT_EQ(doc.GetPageCount(), 1);
  ASSERT_EQ(doc.Load(Wide(big), false), 1) << "an unknown extension is tried as EPUB";
  EXPECT_GT(doc.GetPageCount(), 5);
  ASSERT_EQ(doc.Load(Wide(Tmp("words.TXT")), false), 1);
  EXPECT_EQ(doc.GetPageCount(), 1);
  EXPECT_EQ(doc.DetectCodePage(), 65001);
  ASSERT_EQ(doc.Load(Wide(big), true), 1);
  EXPECT_GT(doc.GetPageCount(), 5);
  Write(Tmp("not-a-book.epub"), "plain words");
  EXPECT_EQ(doc.Load(Wide(Tmp("not-a-book.epub")), false), 0);
}

TEST_F(RealEngine, TheCoverIsA110By150JpegOfQuality75) {
  if (Run("command -v zip >/dev/null")) GTEST_SKIP() << "zip missing";
  CEPUB_Document doc;
  ASSERT_EQ(doc.Load(Wide(MakeBook("cover.epub", "Cover", 30)), false), 1);
  const std::string jpg = Tmp("real_cover.jpg");
  ASSERT_EQ(doc.MakeCover(Wide(jpg)), 1);
  if (Run("command -v identify >/dev/null")) GTEST_SKIP() << "identify missing";
  const std::string out = Tmp("identify.txt");
  ASSERT_EQ(Run("identify -format '%w %h %Q' " + jpg + " > " + out), 0);
  EXPECT_EQ(Read(out), "110 150 75");
}

TEST_F(RealEngine, TitlesAreCutAt259UnitsAndOthersAreEmpty) {
  if (Run("command -v zip >/dev/null")) GTEST_SKIP() << "zip missing";
  std::string title;
  for (int i = 0; i < 30; ++i) title += "Title" + std::to_string(i % 10) + "abcd";
  ASSERT_EQ(title.size(), 300u);
  const CKL_WideString got = EPUB_GetBookTitle(Wide(MakeBook("long.epub", title, 1)));
  EXPECT_EQ(std::string(static_cast<const char*>(got.UTF8Encode())), title.substr(0, 259));
  Write(Tmp("t.txt"), "text");
  EXPECT_TRUE(EPUB_GetBookTitle(Wide(Tmp("t.txt"))).IsEmpty());
  EXPECT_TRUE(EPUB_GetBookTitle(Wide(Tmp("missing.epub"))).IsEmpty());
  EXPECT_TRUE(EPUB_GetBookTitle(u"").IsEmpty());
}

TEST_F(RealEngine, ABookCutShortAfterItOpenedFailsWithReadError) {
  if (Run("command -v zip >/dev/null")) GTEST_SKIP() << "zip missing";
  const std::string path = MakeBook("cut.epub", "Cut", 20);
  const CEPUB_Engine* e = EPUB_GetEngine();
  EPUB_FileAccess font_file;
  ASSERT_EQ(font_file.Open(u"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), 1);
  YDP_HFONT font = nullptr;
  ASSERT_EQ(e->YDP_Font_OpenFile(&font_file, &font), 0);
  EPUB_FileAccess file;
  ASSERT_EQ(file.Open(Wide(path)), 1);
  YEPUB_HPACKAGE package = nullptr;
  ASSERT_EQ(e->YEPUB_Package_CreateStd(&package), 0);
  ASSERT_EQ(e->YEPUB_Package_LoadEpub(package, &file), 0);
  YDP_HDOC book = nullptr;
  ASSERT_EQ(e->YEPUB_Doc_StartLoad(package, &book), 0);
  ASSERT_EQ(e->YEPUB_Doc_SetLayoutParams(book, font, 12, 398.25f, 499.5f, 16, 1, 0), 0);
  // The chapter's bytes are gone when the section is laid out.
  ASSERT_EQ(truncate(path.c_str(), 100), 0);
  YDP_HSECTION section = nullptr;
  ASSERT_EQ(e->YDP_Section_Get(book, 0, &section), 0);
  EXPECT_EQ(e->YDP_Section_StartLoad(book, section, 0), 6);
  e->YEPUB_Doc_Close(book);
  e->YEPUB_Package_UnloadEpub(package);
  e->YEPUB_Package_Release(package);
  e->YDP_Font_Close(font);
  CEPUB_Document doc;
  EXPECT_EQ(doc.Load(Wide(path), false), 0);
}

TEST_F(RealEngine, AMissingFontFailsEveryLoad) {
  if (Run("command -v zip >/dev/null")) GTEST_SKIP() << "zip missing";
  const std::string book = MakeBook("f.epub", "F", 1);
  EPUB_SetSharedFontPath(Wide(Tmp("no-msyh.ttf")));
  CEPUB_Document doc;
  EXPECT_EQ(doc.Load(Wide(book), false), 0);
  EXPECT_EQ(doc.Load(Wide(book), false), 0);
  EPUB_SetSharedFontPath(u"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  EXPECT_EQ(doc.Load(Wide(book), false), 1);
}

// Regression: UTF-32's marks answered no candidate (the little-endian one
// even read as UTF-16's), so the file was shown in the system's code page.
TEST_F(RealEngine, AUtf32FileWithItsMarkIsReadAsUtf32) {
  Write(Tmp("utf8.txt"), "Sunday morning \xC3\xA9t\xC3\xA9 \xE6\xB8\xA1\xE8\x88\xB9\n");
  struct Case {
    const char* encoding;
    const char* mark;  // as printf writes it
    int32_t cp;
  } cases[] = {{"UTF-32LE", "\\377\\376\\0\\0", 12000}, {"UTF-32BE", "\\0\\0\\376\\377", 12001}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.encoding);
    const std::string path = Tmp(std::string(c.encoding) + ".txt");
    ASSERT_EQ(Run("{ printf '" + std::string(c.mark) + "'; iconv -f UTF-8 -t " + c.encoding + " " +
                  Tmp("utf8.txt") + "; } > " + path),
              0);
    CEPUB_Document doc;
    ASSERT_EQ(doc.Load(Wide(path), false), 1);
    EXPECT_EQ(doc.DetectCodePage(), c.cp);
    EXPECT_EQ(doc.GetPageCount(), 1);
  }
}

TEST_F(RealEngine, AGbkFileKeepsTheSessionsCodePage) {
  const std::string path = Tmp("gbk.txt");
  Write(Tmp("utf8.txt"),
        "清晨的渡船六点刚过就离开了港口。大多数乘客是农民，他们提着装满苹果和梨的篮子，要到对岸的集"
        "市上去卖；还有几个学生，靠着窗户睡着了。\n");
  ASSERT_EQ(Run("iconv -f UTF-8 -t GBK " + Tmp("utf8.txt") + " > " + path), 0);
  {
    CEPUB_Document doc;
    ASSERT_EQ(doc.Load(Wide(path), false), 1);
    EXPECT_EQ(doc.DetectCodePage(), 936) << "the check's guess among the candidates";
  }
  plat::test::UiSession session;
  ASSERT_TRUE(session.SetAnsiCodePage(936));
  CEPUB_Document doc;
  ASSERT_EQ(doc.Load(Wide(path), false), 1);
  EXPECT_EQ(doc.DetectCodePage(), 936);
  ASSERT_TRUE(session.SetAnsiCodePage(1252));
  EXPECT_EQ(doc.DetectCodePage(), 936);
}

}  // namespace
