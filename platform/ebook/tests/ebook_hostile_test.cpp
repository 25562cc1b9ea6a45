// Hostile books: archives that lie or explode, names that climb out of the
// archive, protected books, huge counts and depths, and documents that ask
// for files outside the book. Each fails with its code or loads without
// showing anything from outside.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "platform/ebook/lx_flow.h"
#include "platform/ebook/tests/ebook_test_util.h"

namespace {

using namespace ebook_test;

constexpr const char* kContainer =
    "<container xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\"><rootfiles>"
    "<rootfile full-path=\"OEBPS/p.opf\" media-type=\"application/oebps-package+xml\"/>"
    "</rootfiles></container>";

std::string Opf(const std::string& href) {
  return "<package xmlns=\"http://www.idpf.org/2007/opf\"><manifest><item id=\"a\" href=\"" + href +
         "\" media-type=\"application/xhtml+xml\"/></manifest><spine><itemref idref=\"a\"/></spine>"
         "</package>";
}

std::vector<ZipEntry> Minimal(const std::string& chapter) {
  return {{"mimetype", "application/epub+zip", true},
          {"META-INF/container.xml", kContainer},
          {"OEBPS/p.opf", Opf("a.xhtml")},
          {"OEBPS/a.xhtml", chapter}};
}

const std::string kChapter =
    "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body><p>harmless words</p></body></html>";

// A zip made by Python's zipfile: the script gets z (open for writing).
std::string PyZip(const std::string& body) {
  const std::string path = TempPath("py.zip"), script = TempPath("py_zip.py");
  WriteFile(script,
            "import sys, zipfile, warnings\nwarnings.simplefilter('ignore')\n"
            "z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n"
            "z.writestr(zipfile.ZipInfo('mimetype'), 'application/epub+zip')\n"
            "z.writestr('META-INF/container.xml', '''" +
                std::string(kContainer) + "''')\n" + body + "\nz.close()\n");
  if (Run("python3 " + script + " " + path)) return {};
  return ReadFile(path);
}

int32_t Load(const std::string& bytes, std::string* text = nullptr) {
  Book book;
  const int32_t r = book.OpenEpub(bytes);
  if (r == 0 && text) *text = book.AllText();
  return r;
}

TEST(Hostile, ArchivesThatLieOrExplodeAreRefused) {
  if (!HaveTool("python3")) GTEST_SKIP() << "python3 missing";
  Pool pool;
  // 1 GiB of zeros in about a megabyte: over the per-entry and book limits.
  const std::string bomb =
      PyZip("z.writestr('OEBPS/p.opf', '''" + Opf("a.xhtml") +
            "''')\n"
            "with z.open(zipfile.ZipInfo('OEBPS/a.xhtml'), 'w', force_zip64=True) as f:\n"
            "    f._compressor = __import__('zlib').compressobj(1, 8, -15)\n"
            "    block = bytes(1 << 20)\n"
            "    for i in range(1024): f.write(block)\n");
  ASSERT_FALSE(bomb.empty());
  EXPECT_LT(bomb.size(), size_t{8} << 20);
  EXPECT_EQ(Load(bomb), 5);
  // Under the entry limit but inflating more than 100 times its size.
  const std::string ratio = PyZip("z.writestr('OEBPS/p.opf', '''" + Opf("a.xhtml") +
                                  "''')\nz.writestr('OEBPS/a.xhtml', bytes(20 << 20))\n");
  EXPECT_EQ(Load(ratio), 5);
  // Entries each under the floor of that check, 20 MB of them together.
  const std::string many_small =
      PyZip("z.writestr('OEBPS/p.opf', '''" + Opf("a.xhtml") +
            "''')\nfor i in range(20): z.writestr('OEBPS/f%d.xhtml' % i, bytes(1000000))\n"
            "z.writestr('OEBPS/a.xhtml', '<html><body><p>words</p></body></html>')\n");
  EXPECT_EQ(Load(many_small), 5);
  // Two entries of one name.
  const std::string twice = PyZip("z.writestr('OEBPS/p.opf', '''" + Opf("a.xhtml") +
                                  "''')\nz.writestr('OEBPS/a.xhtml', 'one')\n"
                                  "z.writestr('OEBPS/a.xhtml', 'two')\n");
  EXPECT_EQ(Load(twice), 4);
  // 10,001 entries.
  const std::string many = PyZip("z.writestr('OEBPS/p.opf', '''" + Opf("a.xhtml") +
                                 "''')\nfor i in range(9998): z.writestr('f%d' % i, '')\n");
  EXPECT_EQ(Load(many), 5);
  // Cut short.
  const std::string good = MakeZip(Minimal(kChapter));
  for (size_t keep : {good.size() / 2, good.size() - 10, size_t{30}})
    EXPECT_EQ(Load(good.substr(0, keep)), 4) << keep;
  EXPECT_EQ(Load(std::string(2000, 'x')), 4);
}

TEST(Hostile, NamesClimbingOutOfTheArchiveLeadNowhere) {
  if (!HaveTool("python3")) GTEST_SKIP() << "python3 missing";
  Pool pool;
  const std::string marker = "MARKER_OUTSIDE_TEXT";
  const std::string dots = PyZip("z.writestr('OEBPS/p.opf', '''" + Opf("../../x") +
                                 "''')\n"
                                 "z.writestr('../x', '<html><body><p>" +
                                 marker +
                                 "</p></body></html>')\n"
                                 "z.writestr('x', '<html><body><p>" +
                                 marker + "</p></body></html>')\n");
  std::string text;
  const int32_t r = Load(dots, &text);
  EXPECT_TRUE(r == 0 || r == 4) << r;
  EXPECT_EQ(text.find(marker), std::string::npos);
}

TEST(Hostile, ProtectedBooksAndEncryptedEntriesFail) {
  Pool pool;
  auto with_encryption = [](const char* algorithm) {
    std::vector<ZipEntry> e = Minimal(kChapter);
    e.push_back(
        {"META-INF/encryption.xml",
         std::string("<encryption xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\" "
                     "xmlns:enc=\"http://www.w3.org/2001/04/xmlenc#\"><enc:EncryptedData>"
                     "<enc:EncryptionMethod Algorithm=\"") +
             algorithm + "\"/></enc:EncryptedData></encryption>"});
    return MakeZip(e);
  };
  EXPECT_EQ(Load(with_encryption("http://www.w3.org/2001/04/xmlenc#aes128-cbc")), 4);
  EXPECT_EQ(Load(with_encryption("http://www.idpf.org/2008/embedding")), 0)
      << "font obfuscation alone is no protection of the text";
  // The chapter's entry marked as encrypted (traditional zip encryption).
  std::string bytes = MakeZip(Minimal(kChapter));
  const std::string name = "OEBPS/a.xhtml";
  for (size_t at = 0; (at = bytes.find(name, at)) != std::string::npos; at += name.size()) {
    if (at >= 30 && bytes.compare(at - 30, 4, "PK\x03\x04") == 0) bytes[at - 30 + 6] |= 1;
    if (at >= 46 && bytes.compare(at - 46, 4, "PK\x01\x02") == 0) bytes[at - 46 + 8] |= 1;
  }
  Book book;
  EXPECT_EQ(book.OpenEpub(bytes), 4);
}

TEST(Hostile, DeepNestingAndOutsideEntitiesShowNothingFromOutside) {
  Pool pool;
  std::string deep = "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body>";
  for (int i = 0; i < 10000; ++i) deep += "<div>";
  deep += "deep words";
  for (int i = 0; i < 10000; ++i) deep += "</div>";
  deep += "<p>after</p></body></html>";
  std::string text;
  // libxml2's depth limit ends both parsers' reading there; what was read shows.
  EXPECT_EQ(Load(MakeZip(Minimal(deep)), &text), 0);

  const std::string marker_path = TempPath("marker.txt");
  const std::string dtd_path = TempPath("marker.dtd");
  WriteFile(marker_path, "MARKER_FROM_DISK");
  WriteFile(dtd_path, "<!ENTITY inner \"MARKER_FROM_DTD\">");
  const std::string doc =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE html SYSTEM \"file://" + dtd_path +
      "\" [\n<!ENTITY ext SYSTEM \"file://" + marker_path + "\">\n<!ENTITY % pe SYSTEM \"file://" +
      dtd_path +
      "\">\n%pe;\n<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
      "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>\n<html "
      "xmlns=\"http://www.w3.org/1999/xhtml\"><body><p>start &ext; &inner; &c; end</p>"
      "<p>&nbsp;named</p></body></html>";
  text.clear();
  EXPECT_EQ(Load(MakeZip(Minimal(doc)), &text), 0);
  EXPECT_EQ(text.find("MARKER"), std::string::npos) << text;
  EXPECT_EQ(text.find(std::string(100, 'a')), std::string::npos) << "entities stay unexpanded";
  EXPECT_NE(text.find("start"), std::string::npos);
}

TEST(Hostile, ASpineThatNamesItsDocumentsAgainLaysEachOutOnce) {
  Pool pool;
  // A 300 KB chapter that a spine of 1,000 entries names through one item
  // and through other items of the same file, and entries of files the
  // book lacks: the pool holds the chapter's layout once.
  std::string chapter = "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body><p>";
  for (int i = 0; i < 50000; ++i) chapter += "words ";
  chapter += "</p></body></html>";
  std::string manifest = "<item id=\"a\" href=\"a.xhtml\" media-type=\"application/xhtml+xml\"/>";
  std::string spine;
  for (int i = 0; i < 1000; ++i) {
    const std::string id = "b" + std::to_string(i);
    manifest += "<item id=\"" + id + "\" href=\"" + (i % 2 ? "a.xhtml" : "./a.xhtml") +
                "\" media-type=\"application/xhtml+xml\"/>";
    spine += "<itemref idref=\"a\"/><itemref idref=\"" + id + "\"/>";
  }
  for (int i = 0; i < 12000; ++i) {
    const std::string id = "m" + std::to_string(i);
    manifest +=
        "<item id=\"" + id + "\" href=\"" + id + ".xhtml\" media-type=\"application/xhtml+xml\"/>";
    spine += "<itemref idref=\"" + id + "\"/>";
  }
  std::vector<ZipEntry> entries = Minimal(chapter);
  entries[2].data = "<package xmlns=\"http://www.idpf.org/2007/opf\"><manifest>" + manifest +
                    "</manifest><spine>" + spine + "</spine></package>";
  Book book;
  ASSERT_EQ(book.OpenEpub(MakeZip(entries)), 0);
  int32_t count = 0;
  ASSERT_EQ(YDP_Doc_GetSectionCount(book.doc, &count), 0);
  EXPECT_LE(count, 10000) << "no more sections than the archive may hold entries";
  const std::vector<std::string> words = Words(book.AllText());
  EXPECT_EQ(words.size(), 50000u);
}

TEST(Hostile, APictureShownManyTimesIsReadOnceToLayOutAndToDrawAPage) {
  Pool pool;
  // Its bytes after the picture's end make every whole read of it cost.
  const std::string picture = MakeJpeg(16, 12) + std::string(256 << 10, '\x5A');
  struct Reads {
    int layout, page;
  };
  auto reads_for = [&](int shown) {
    std::string chapter = "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body>";
    for (int i = 0; i < shown; ++i)
      chapter += "<img src=\"p.jpg\" alt=\"\"/><img src=\"./p.jpg\"/>";
    chapter += "</body></html>";
    std::vector<ZipEntry> entries = Minimal(chapter);
    entries.push_back({"OEBPS/p.jpg", picture, true});
    Book book;
    EXPECT_EQ(book.OpenEpub(MakeZip(entries)), 0);
    Reads reads{book.file.reads, 0};
    book.file.reads = 0;
    book.PageText(0);
    reads.page = book.file.reads;
    return reads;
  };
  const Reads once = reads_for(1), many = reads_for(400);
  EXPECT_LE(many.layout, 2 * once.layout);
  EXPECT_LE(many.page, 2 * once.page);
}

TEST(Hostile, StylesThatWouldCostMinutesAreCutAfterTheirShare) {
  Pool pool;
  // 100,000 rules that every one of 100,000 elements matches: the first
  // elements get them, the later ones keep the built-in styles.
  std::string chapter = "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><style>";
  for (int i = 0; i < 100000; ++i) chapter += "q{font-weight:bold}";
  chapter += "</style></head><body>";
  for (int i = 0; i < 100000; ++i) chapter += "<p><q>x</q></p>";
  chapter += "</body></html>";
  lx::Flow flow;
  const lx::FlowContext context{nullptr, nullptr, "a.xhtml", 12, 366};
  ASSERT_EQ(lx::BuildFlow(reinterpret_cast<const uint8_t*>(chapter.data()), chapter.size(), context,
                          &flow),
            0);
  ASSERT_EQ(flow.blocks.size(), 100000u);
  EXPECT_TRUE(flow.blocks.front().runs.at(0).bold);
  EXPECT_FALSE(flow.blocks.back().runs.at(0).bold);
}

TEST(Hostile, ATagOfThousandsOfAttributesLeavesItsDocumentUnread) {
  Pool pool;
  auto tag = [](int attributes, const char* form) {
    std::string t = "<p";
    for (int i = 0; i < attributes; ++i) {
      char one[48];
      std::snprintf(one, sizeof one, form, i);
      t += one;
    }
    return t + ">";
  };
  struct Case {
    int attributes;
    const char* form;
    bool well_formed;
    bool shown;
  } cases[] = {
      {256, " a%d=\"x>y\"", true, true},
      {256, " a%d = 'x'", true, true},
      {257, " a%d=\"x\"", true, false},
      {257, "\ta%d='v'", true, false},
      // The HTML parser reads what the XML parser refuses.
      {256, " a%d", false, true},
      {20000, " a%d", false, false},
      {20000, " a%d=\"\"", true, false},
  };
  for (const Case& c : cases) {
    const std::string chapter = std::string("<html xmlns=\"http://www.w3.org/1999/xhtml\"><body>") +
                                tag(c.attributes, c.form) + "shown words" +
                                (c.well_formed ? "</p>" : "<br>") + "</body></html>";
    std::string text;
    ASSERT_EQ(Load(MakeZip(Minimal(chapter)), &text), 0) << c.attributes << c.form;
    EXPECT_EQ(text.find("shown words") != std::string::npos, c.shown) << c.attributes << c.form;
  }
  std::vector<ZipEntry> crowded = Minimal(kChapter);
  crowded[2].data.insert(crowded[2].data.find("<manifest>"), tag(1000, " a%d=\"\"") + "</p>");
  EXPECT_EQ(Load(MakeZip(crowded)), 4);
}

TEST(Hostile, ManyWordsAfterALessThanSignThatOpensNoTagAreNoAttributes) {
  Pool pool;
  std::string words;
  for (int i = 0; i < 2000; ++i) words += " word";
  const std::string head = "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body>";
  const std::string chapters[] = {
      // A script's comparison in a CDATA section, a comment quoting a tag.
      head + "<script><![CDATA[ if (a<b" + words + "; ]]></script><p>shown words</p></body></html>",
      head + "<!-- <p" + words + " --><p>shown words</p></body></html>",
  };
  for (const std::string& chapter : chapters) {
    std::string text;
    ASSERT_EQ(Load(MakeZip(Minimal(chapter)), &text), 0);
    EXPECT_NE(text.find("shown words"), std::string::npos) << chapter.substr(0, 80);
  }
}

TEST(Hostile, ListNumbersPastTheIntegerRangeCountOn) {
  Pool pool;
  const std::string chapter =
      "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body>"
      "<ol start=\"2147483647\"><li>a</li><li>b</li></ol>"
      "<ol start=\"-99999999999\"><li>c</li></ol>"
      "<ol start=\"99999999999\"><li>d</li></ol>"
      "<ol start=\"12abc\"><li>e</li></ol></body></html>";
  lx::Flow flow;
  const lx::FlowContext context{nullptr, nullptr, "a.xhtml", 12, 366};
  ASSERT_EQ(lx::BuildFlow(reinterpret_cast<const uint8_t*>(chapter.data()), chapter.size(), context,
                          &flow),
            0);
  std::vector<std::string> items;
  for (const lx::Block& b : flow.blocks) items.emplace_back(b.text.begin(), b.text.end());
  EXPECT_EQ(items, (std::vector<std::string>{"2147483647. a", "2147483648. b", "-2147483648. c",
                                             "2147483647. d", "12. e"}));
}

// Each rule took a block of about a hundred bytes: two million of them
// (10 MB of text) did not fit a pool of 128 MiB.
TEST(Hostile, MillionsOfRulesFitAPoolSmallerThanTheirBlocks) {
  Pool pool;
  std::string body;
  body.reserve(10u << 20);
  for (int i = 0; i < 2000000; ++i) body += "<hr/>";
  std::vector<ZipEntry> entries = Minimal("<html xmlns=\"http://www.w3.org/1999/xhtml\"><body>" +
                                          body + "<p>end</p></body></html>");
  entries.back().stored = true;  // within the inflation ratio
  Book book;
  ASSERT_EQ(book.OpenEpub(MakeZip(entries)), 0);
  ASSERT_GT(book.PageCount(), 20000);
  EXPECT_EQ(book.PageText(book.PageCount() - 1), "end\n");
}

// A paragraph that shows nothing once its spaces go passes its ids to the
// block after it; the others keep theirs. (Each such paragraph looked at
// every id of its document: 100,000 ids and 200,000 of them took 9 s.)
TEST(Hostile, IdsOfParagraphsThatShowNothingLeadToTheBlockAfterThem) {
  Pool pool;
  const std::string chapter =
      "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body><p id=\"a\">one</p>"
      "<p>two <span id=\"b\"></span>three</p><pre id=\"c\"> </pre>"
      "<pre> <a id=\"d\"></a> </pre><p id=\"e\">four <a id=\"f\"></a></p></body></html>";
  lx::Flow flow;
  const lx::FlowContext context{nullptr, nullptr, "a.xhtml", 12, 366};
  ASSERT_EQ(lx::BuildFlow(reinterpret_cast<const uint8_t*>(chapter.data()), chapter.size(), context,
                          &flow),
            0);
  ASSERT_EQ(flow.blocks.size(), 3u);
  std::vector<std::string> places;
  for (const lx::Anchor& a : flow.anchors)
    places.push_back(std::string(a.id.c_str()) + " " + std::to_string(a.block) + " " +
                     std::to_string(a.offset));
  EXPECT_EQ(places,
            (std::vector<std::string>{"a 0 0", "b 1 4", "c 2 0", "d 2 0", "e 2 0", "f 2 5"}));
}

TEST(Hostile, ABookThatCannotBeReadAfterOpeningFailsWithReadError) {
  Pool pool;
  Book book;
  book.font_file.bytes = ReadFile(kLatinFont);
  ASSERT_EQ(YDP_Font_OpenFile(&book.font_file.record, &book.font), 0);
  book.file.bytes = MakeZip(Minimal(kChapter));
  ASSERT_EQ(YEPUB_Package_CreateStd(&book.package), 0);
  ASSERT_EQ(YEPUB_Package_LoadEpub(book.package, &book.file.record), 0);
  ASSERT_EQ(YEPUB_Doc_StartLoad(book.package, &book.doc), 0);
  ASSERT_EQ(YEPUB_Doc_SetLayoutParams(book.doc, book.font, 12, 398.25f, 499.5f, 16, 1, 0), 0);
  book.file.fail_from = 0;  // the file went away
  EXPECT_EQ(book.LayOut(), 6);
  // Reads never go past the size the record gave.
  MemFile shrunk(MakeZip(Minimal(kChapter)));
  const size_t full = shrunk.bytes.size();
  shrunk.record.GetSize = [](YS_FileAccess* r) -> uint32_t {
    return static_cast<uint32_t>(static_cast<MemFile*>(r->client)->bytes.size() - 100);
  };
  YEPUB_HPACKAGE p = nullptr;
  ASSERT_EQ(YEPUB_Package_CreateStd(&p), 0);
  EXPECT_EQ(YEPUB_Package_LoadEpub(p, &shrunk.record), 4);
  EXPECT_EQ(shrunk.bytes.size(), full);
  YEPUB_Package_Release(p);
}

}  // namespace
