// Packages: metadata, spine, the table of contents of the nav and the NCX,
// and the actions of its entries.
#include <gtest/gtest.h>

#include "platform/ebook/lx_package.h"
#include "platform/ebook/lx_zip.h"
#include "platform/ebook/tests/ebook_test_util.h"

namespace {

using namespace ebook_test;

BookSpec ThreeChapters(int version) {
  BookSpec spec;
  spec.version = version;
  spec.title = "The Harbour Letters";
  for (int i = 0; i < 3; ++i) {
    Chapter c;
    c.id = "c" + std::to_string(i + 1);
    c.title = "Chapter " + std::to_string(i + 1);
    const auto words = Prose(i, 600);
    for (int k = 0; k < 6; ++k) c.paragraphs.push_back(Join(words, k * 100, 100));
    if (i == 1) {
      for (int s = 0; s < 2; ++s) {
        Chapter sub;
        sub.id = "c2s" + std::to_string(s + 1);
        sub.title = "Part " + std::to_string(s + 1);
        const auto more = Prose(10 + s, 400);
        for (int k = 0; k < 4; ++k) sub.paragraphs.push_back(Join(more, k * 100, 100));
        c.sub.push_back(sub);
      }
    }
    spec.chapters.push_back(c);
  }
  return spec;
}

std::string Title(YDP_HDOC doc, YDP_HBOOKMARK bm) {
  YS_WStr t;
  YS_WStr_Init(&t);
  EXPECT_EQ(YDP_Bookmark_GetTitle(doc, bm, &t), 0);
  const uint32_t n = t.length;
  EXPECT_EQ(YS_WStr_SetSize(&t, n), 0);
  EXPECT_EQ(YDP_Bookmark_GetTitle(doc, bm, &t), 0);
  std::string s(t.data, t.data + n);
  YS_WStr_Release(&t);
  return s;
}

struct Entry {
  std::string title;
  int depth, type, section, page;
};

void Collect(YDP_HDOC doc, YDP_HBOOKMARK parent, int depth, std::vector<Entry>* out) {
  int32_t n = 0;
  ASSERT_EQ(YDP_Bookmark_CountChildren(doc, parent, &n), 0);
  for (int32_t i = 0; i < n; ++i) {
    YDP_HBOOKMARK bm = nullptr;
    ASSERT_EQ(YDP_Bookmark_GetChild(doc, parent, i, &bm), 0);
    YDP_HACTION act = nullptr;
    ASSERT_EQ(YDP_Bookmark_GetAction(doc, bm, &act), 0);
    Entry e{Title(doc, bm), depth, -1, -1, -1};
    ASSERT_EQ(YDP_Action_GetType(doc, act, &e.type), 0);
    if (e.type == 2) {
      YDP_HSECTION sec = nullptr;
      ASSERT_EQ(YDP_Action_GetSection(doc, act, &sec), 0);
      ASSERT_EQ(YDP_Section_GetIndex(doc, sec, &e.section), 0);
      ASSERT_EQ(YDP_Action_GetPageIndex(doc, act, sec, &e.page), 0);
    }
    YDP_Action_Release(act);
    out->push_back(e);
    Collect(doc, bm, depth + 1, out);
  }
}

class PackageTest : public ::testing::TestWithParam<int> {
 protected:
  Pool pool_;
};

TEST_P(PackageTest, BookmarksFollowTheTableOfContentsToTheirSections) {
  Book book;
  ASSERT_EQ(book.OpenEpub(MakeEpub(ThreeChapters(GetParam()))), 0);
  std::vector<Entry> entries;
  Collect(book.doc, nullptr, 0, &entries);
  ASSERT_EQ(entries.size(), 5u);
  const char* titles[] = {"Chapter 1", "Chapter 2", "Part 1", "Part 2", "Chapter 3"};
  const int depths[] = {0, 0, 1, 1, 0};
  const int sections[] = {0, 1, 1, 1, 2};
  for (size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].title, titles[i]);
    EXPECT_EQ(entries[i].depth, depths[i]);
    EXPECT_EQ(entries[i].type, 2);
    EXPECT_EQ(entries[i].section, sections[i]);
  }
  // The parts lie later in chapter 2 than its start, the second after the first.
  EXPECT_EQ(entries[1].page, 0);
  EXPECT_GT(entries[2].page, 0);
  EXPECT_GT(entries[3].page, entries[2].page);
  EXPECT_LT(entries[3].page, book.pages[1]);
  // The page an action names holds the heading it leads to.
  EXPECT_NE(book.PageText(book.pages[0] + entries[3].page).find("Part 2"), std::string::npos);
}

TEST_P(PackageTest, DocInfoGivesTheMetadataWithinTheBuffer) {
  Book book;
  ASSERT_EQ(book.OpenEpub(MakeEpub(ThreeChapters(GetParam()))), 0);
  char16_t buffer[260] = {};
  YS_WStr text{260, buffer};
  ASSERT_EQ(YEPUB_DocInfo_GetString(book.doc, "Title", &text), 0);
  EXPECT_EQ(std::u16string(buffer), u"The Harbour Letters");
  ASSERT_EQ(YEPUB_DocInfo_GetString(book.doc, "Creator", &text), 0);
  EXPECT_EQ(std::u16string(buffer), u"Test Writer");
  ASSERT_EQ(YEPUB_DocInfo_GetString(book.doc, "Language", &text), 0);
  EXPECT_EQ(std::u16string(buffer), u"en");
  EXPECT_EQ(YEPUB_DocInfo_GetString(book.doc, "Publisher", &text), 5);
  char16_t small[6] = {u'x', u'x', u'x', u'x', u'x', u'x'};
  YS_WStr five{5, small};
  ASSERT_EQ(YEPUB_DocInfo_GetString(book.doc, "Title", &five), 0);
  EXPECT_EQ(std::u16string(small), u"The ");
  EXPECT_EQ(small[5], u'x');
}

INSTANTIATE_TEST_SUITE_P(Versions, PackageTest, ::testing::Values(2, 3));

TEST(PackagePaths, HrefsResolveInsideTheArchiveOnly) {
  struct Case {
    const char* from;
    const char* href;
    const char* path;
    const char* fragment;
  } cases[] = {
      {"OEBPS/content.opf", "text/c1.xhtml", "OEBPS/text/c1.xhtml", ""},
      {"OEBPS/text/c1.xhtml", "../images/a%20b.jpg", "OEBPS/images/a b.jpg", ""},
      {"OEBPS/nav.xhtml", "text/c1.xhtml#sec%31", "OEBPS/text/c1.xhtml", "sec1"},
      {"OEBPS/nav.xhtml", "./text/../text/c2.xhtml", "OEBPS/text/c2.xhtml", ""},
      {"OEBPS/content.opf", "../../x", "", ""},
      {"content.opf", "../x", "", ""},
      {"OEBPS/nav.xhtml", "http://example.com/a", "", ""},
      {"OEBPS/text/c1.xhtml", "#note", "OEBPS/text/c1.xhtml", "note"},
  };
  for (const Case& c : cases) {
    std::string fragment;
    EXPECT_EQ(lx::ResolveHref(c.from, c.href, &fragment), c.path) << c.href;
    EXPECT_EQ(fragment, c.fragment) << c.href;
  }
  EXPECT_TRUE(lx::IsOutsideAddress("mailto:someone@example.com"));
  EXPECT_FALSE(lx::IsOutsideAddress("text/c1.xhtml"));
}

TEST(PackageToc, OutsideAddressesAndTargetsOutsideTheSpineHaveTheirTypes) {
  Pool pool;
  BookSpec spec = ThreeChapters(3);
  std::string epub = MakeEpub(spec);
  // Rebuild the nav with an outside link and a target that is no spine item.
  std::vector<ZipEntry> entries;
  entries.push_back({"mimetype", "application/epub+zip", true});
  entries.push_back({"META-INF/container.xml",
                     "<container xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">"
                     "<rootfiles><rootfile full-path=\"content.opf\" "
                     "media-type=\"application/oebps-package+xml\"/></rootfiles></container>"});
  entries.push_back({"content.opf",
                     "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\"><metadata "
                     "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>  Two\n  Words "
                     "</dc:title></metadata><manifest><item id=\"a\" href=\"a.xhtml\" "
                     "media-type=\"application/xhtml+xml\"/><item id=\"nav\" href=\"nav.xhtml\" "
                     "media-type=\"application/xhtml+xml\" properties=\"nav\"/></manifest><spine>"
                     "<itemref idref=\"a\"/></spine></package>"});
  entries.push_back({"a.xhtml",
                     "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body><p>Only "
                     "text.</p></body></html>"});
  entries.push_back(
      {"nav.xhtml",
       "<html xmlns=\"http://www.w3.org/1999/xhtml\" "
       "xmlns:epub=\"http://www.idpf.org/2007/ops\"><body><nav epub:type=\"landmarks\">"
       "<ol><li><a href=\"a.xhtml\">Wrong list</a></li></ol></nav>"
       "<nav epub:type=\"toc\"><ol><li><a href=\"a.xhtml\">  The\n   start </a></li>"
       "<li><a href=\"https://example.com/\">Web</a></li>"
       "<li><a href=\"nav.xhtml\">Contents</a></li>"
       "<li><span>Heading only</span></li></ol></nav></body></html>"});
  Book book;
  ASSERT_EQ(book.OpenEpub(MakeZip(entries)), 0);
  std::vector<Entry> got;
  Collect(book.doc, nullptr, 0, &got);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].title, "The start");
  EXPECT_EQ(got[0].type, 2);
  EXPECT_EQ(got[1].type, 1);
  EXPECT_EQ(got[2].type, 0);
  EXPECT_EQ(got[3].type, 0);
  char16_t buffer[260] = {};
  YS_WStr text{260, buffer};
  ASSERT_EQ(YEPUB_DocInfo_GetString(book.doc, "Title", &text), 0);
  EXPECT_EQ(std::u16string(buffer), u"Two Words");
}

TEST(PackageToc, TargetsAreTheirPathsSpineItemElseTheFirstWithCaseIgnored) {
  Pool pool;
  const char* const files[] = {"a.xhtml", "B.xhtml", "b.xhtml"};
  std::string manifest, spine;
  std::vector<ZipEntry> entries = {
      {"mimetype", "application/epub+zip", true},
      {"META-INF/container.xml",
       "<container xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\"><rootfiles>"
       "<rootfile full-path=\"p.opf\" media-type=\"application/oebps-package+xml\"/>"
       "</rootfiles></container>"}};
  for (int i = 0; i < 3; ++i) {
    const std::string id = "i" + std::to_string(i);
    manifest +=
        "<item id=\"" + id + "\" href=\"" + files[i] + "\" media-type=\"application/xhtml+xml\"/>";
    spine += "<itemref idref=\"" + id + "\"/>";
    entries.push_back({files[i], "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body><p>" + id +
                                     "</p></body></html>"});
  }
  struct Case {
    const char* href;
    int type, section;
  } cases[] = {
      {"a.xhtml", 2, 0}, {"A.XHTML", 2, 0},  {"b.xhtml", 2, 2},
      {"B.XHTML", 2, 1}, {"c.xhtml", 0, -1}, {"http://x.example/b.xhtml", 1, -1},
  };
  std::string nav;
  for (const Case& c : cases) nav += std::string("<li><a href=\"") + c.href + "\">t</a></li>";
  entries.push_back(
      {"n.xhtml",
       "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\">"
       "<body><nav epub:type=\"toc\"><ol>" +
           nav + "</ol></nav></body></html>"});
  entries.push_back(
      {"p.opf", "<package xmlns=\"http://www.idpf.org/2007/opf\"><manifest>" + manifest +
                    "<item id=\"n\" href=\"n.xhtml\" media-type=\"application/xhtml+xml\" "
                    "properties=\"nav\"/></manifest><spine>" +
                    spine + "</spine></package>"});
  Book book;
  ASSERT_EQ(book.OpenEpub(MakeZip(entries)), 0);
  std::vector<Entry> got;
  Collect(book.doc, nullptr, 0, &got);
  ASSERT_EQ(got.size(), std::size(cases));
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].type, cases[i].type) << cases[i].href;
    EXPECT_EQ(got[i].section, cases[i].section) << cases[i].href;
  }
}

TEST(PackageArchive, NamesAreFoundExactlyElseTheFirstWithCaseIgnored) {
  Pool pool;
  MemFile file(MakeZip({{"Text/One.xhtml", "one"},
                        {"x.css", "first"},
                        {"X.css", "second"},
                        {"Caf\xC3\xA9.css", "accent"}}));
  lx::Archive archive;
  ASSERT_EQ(archive.Open(&file.record), 0);
  struct Case {
    const char* name;
    int32_t result;
    const char* bytes;
  } cases[] = {
      {"Text/One.xhtml", 0, "one"}, {"TEXT/one.XHTML", 0, "one"},     {"X.css", 0, "second"},
      {"x.CSS", 0, "first"},        {"CAF\xC3\xA9.css", 0, "accent"}, {"caf\xC3\x89.css", 1, ""},
      {"Text/One.xhtm", 1, ""},
  };
  for (const Case& c : cases) {
    lx::Vector<uint8_t> bytes;
    EXPECT_EQ(archive.Read(lx::String(c.name), &bytes), c.result) << c.name;
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.bytes) << c.name;
  }
}

}  // namespace
