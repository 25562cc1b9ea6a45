// Page labels and the XMP metadata reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_numbertree.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/interactive/cpdf_metadata.h"
#include "pdf/interactive/cpdf_pagelabel.h"
#include "pdf/interactive/tests/interactive_test_util.h"

namespace docinfo_test {
namespace {

using interactive_test::OpenedPdf;

std::string U8(const CKL_WideString& text) {
  CKL_ByteString bytes = text.UTF8Encode();
  return std::string(static_cast<const char*>(bytes), bytes.GetLength());
}

std::string Labels(const std::string& page_labels, int pages) {
  OpenedPdf pdf({"<< /Type /Catalog " + page_labels + " >>"});
  CPDF_PageLabel labels(pdf.document());
  std::string out;
  for (int i = 0; i < pages; ++i) out += U8(labels.GetLabel(i)) + " ";
  return out;
}

TEST(PageLabel, Ranges) {
  struct Case {
    const char* labels;
    int pages;
    const char* expected;
  } cases[] = {
      {"", 3, "1 2 3 "},
      {"/PageLabels << /Nums [0 << /S /r >> 4 << /S /D /St 1 >>] >>", 7, "i ii iii iv 1 2 3 "},
      {"/PageLabels << /Nums [0 << /P (A-) >>] >>", 2, "A- A- "},
      {"/PageLabels << /Nums [0 << /S /A /St 27 >>] >>", 2, "AA BB "},
      {"/PageLabels << /Nums [0 << /S /R /St 1994 /P (x) >>] >>", 1, "xMCMXCIV "},
      {"/PageLabels << /Nums [0 << /S /a >> 2 (no) ] >>", 4, "a b 3 4 "},
      {"/PageLabels << /Nums [2 << /S /D >>] >>", 4, "1 2 1 2 "},
      {"/PageLabels << /Nums [0 << /S /D /St 2147483647 >>] >>", 2, "2147483647 -2147483648 "},
      {"/PageLabels << /Nums [0 << /S /Q >>] >>", 1, " "},
      {"/PageLabels << /Nums [0 << /S /a /St -2 >>] >>", 4, "   a "},
  };
  for (const Case& c : cases) EXPECT_EQ(Labels(c.labels, c.pages), c.expected) << c.labels;
  OpenedPdf pdf({"<< /Type /Catalog >>"});
  EXPECT_EQ(U8(CPDF_PageLabel(pdf.document()).GetLabel(-1)), "0");
  EXPECT_EQ(U8(CPDF_PageLabel(nullptr).GetLabel(0)), "");
}

TEST(PageLabel, RomanAndLetterTables) {
  struct Case {
    int number;
    const char* roman;
    const char* letters;
  } cases[] = {{1, "i", "a"},           {4, "iv", "d"},        {26, "xxvi", "z"},
               {27, "xxvii", "aa"},     {28, "xxviii", "bb"},  {52, "lii", "zz"},
               {53, "liii", "aaa"},     {0, "", ""},           {-3, "", ""},
               {4000, "mmmm", nullptr}, {1000000, "", nullptr}};
  for (const Case& c : cases) {
    EXPECT_EQ(U8(PDF_MakeRoman(c.number)), c.roman) << c.number;
    if (c.letters) {
      EXPECT_EQ(U8(PDF_MakeLetters(c.number)), c.letters) << c.number;
    }
  }
  EXPECT_EQ(U8(PDF_MakeRoman(999999)), std::string(999, 'm') + "cmxcix");
  EXPECT_EQ(U8(PDF_MakeRoman(1001994)), "mcmxciv");
  EXPECT_EQ(U8(PDF_MakeLetters(26001)), "a");
  EXPECT_EQ(U8(PDF_MakeLetters(25974)), std::string(999, 'z'));
  EXPECT_EQ(U8(PDF_MakeLetters(26000)), "");  // a count of 1000 is 0
  EXPECT_EQ(U8(PDF_FormatPageNumber(1994, "R")), "MCMXCIV");
  EXPECT_EQ(U8(PDF_FormatPageNumber(28, "A")), "BB");
  EXPECT_EQ(U8(PDF_FormatPageNumber(7, "D")), "7");
  EXPECT_EQ(U8(PDF_FormatPageNumber(7, "")), "");
}

// The one-descent search gives the answer of the key-by-key search.
TEST(PageLabel, DescentAgreesWithKeyByKeySearch) {
  const char* trees[] = {
      // Kids with Limits.
      "<< /Kids [3 0 R 4 0 R] >>",
      // A leaf out of order.
      "<< /Nums [5 << /S /r >> 0 << /S /D >> 9 << /S /A >>] >>",
      // Kids whose Limits are out of order.
      "<< /Kids [4 0 R 3 0 R] >>",
      // Limits that exclude a key the leaf holds.
      "<< /Kids [5 0 R] >>",
  };
  for (const char* tree : trees) {
    OpenedPdf pdf({"<< /Type /Catalog /PageLabels 2 0 R >>", tree,
                   "<< /Limits [0 4] /Nums [0 << /S /r >> 3 << /S /D /P (c) >>] >>",
                   "<< /Limits [6 20] /Nums [6 << /S /A >> 12 << /S /R /St 4 >>] >>",
                   "<< /Limits [2 8] /Nums [0 << /S /a >> 4 << /S /D >> 9 << /S /r >>] >>"});
    CPDF_Document* document = pdf.document();
    const CPDF_Dictionary* root = document->GetRoot()->GetDict("PageLabels");
    CPDF_PageLabel labels(document);
    for (int index = 0; index < 25; ++index) {
      std::string expected = std::to_string(index + 1);
      for (int n = index; n >= 0; --n) {
        const CPDF_Object* value = PDF_NumberTreeLookup(root, n);
        if (!value) continue;
        const CPDF_Dictionary* range = value->AsDictionary();
        if (range) {
          expected = U8(range->GetWideText("P")) +
                     U8(PDF_FormatPageNumber(range->GetIntegerDefault("St", 1) + index - n,
                                             range->GetString("S")));
        }
        break;
      }
      EXPECT_EQ(U8(labels.GetLabel(index)), expected) << tree << " " << index;
    }
  }
}

std::string MetadataPdf(const std::string& xmp) {
  return "<< /Type /Metadata /Subtype /XML /Length " + std::to_string(xmp.size()) +
         " >>\nstream\n" + xmp + "\nendstream";
}

const char kXmp[] =
    "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
    "<x:xmpmeta xmlns:x='adobe:ns:meta/'>\n"
    "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
    "<rdf:Description rdf:about='' xmlns:pdf='http://ns.adobe.com/pdf/1.3/' "
    "pdf:Producer='attribute form'>\n"
    "<pdf:Keywords>one, two</pdf:Keywords>\n"
    "</rdf:Description>\n"
    "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/' "
    "xmlns:xmp='http://ns.adobe.com/xap/1.0/'>\n"
    "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>Titles</rdf:li></rdf:Alt></dc:title>\n"
    "<dc:creator><rdf:Seq><rdf:li>An Author</rdf:li></rdf:Seq></dc:creator>\n"
    "<dc:description><rdf:Alt><rdf:li>About &amp; more</rdf:li></rdf:Alt></dc:description>\n"
    "<xmp:CreateDate>2024-01-02T03:04:05Z</xmp:CreateDate>\n"
    "<xmp:CreatorTool>Tool</xmp:CreatorTool>\n"
    "<pdf:Keywords>later</pdf:Keywords>\n"
    "</rdf:Description>\n"
    "</rdf:RDF>\n"
    "</x:xmpmeta>\n"
    "<?xpacket end='w'?>";

std::string Meta(const std::string& xmp) {
  std::vector<std::string> objects = {"<< /Type /Catalog /Metadata 2 0 R >>", MetadataPdf(xmp)};
  if (xmp.empty()) objects = {"<< /Type /Catalog >>"};
  OpenedPdf pdf(objects);
  CPDF_Metadata metadata;
  metadata.LoadDoc(pdf.document());
  std::string out;
  for (const char* key : CPDF_Metadata::kInfoKeys) {
    CKL_WideString text = u"unchanged";
    const KL_INT32 length = metadata.GetString(key, text);
    out += std::string(key) + "=" + (length < 0 ? "-" : U8(text) + "/" + std::to_string(length)) +
           "\n";
  }
  CKL_WideString text = u"unchanged";
  EXPECT_EQ(metadata.GetString("Unknown", text), -1);
  EXPECT_EQ(U8(text), "unchanged");
  return out;
}

TEST(Metadata, PropertiesByInfoKey) {
  const std::string expected =
      "Title=Titles/6\nSubject=About & more/12\nAuthor=An Author/9\nKeywords=one, two/8\n"
      "Producer=attribute form/14\nCreator=Tool/4\nCreationDate=2024-01-02T03:04:05Z/20\n"
      "ModDate=-\nMetadataDate=-\n";
  EXPECT_EQ(Meta(kXmp), expected);
  // The RDF element as the root.
  std::string bare = kXmp;
  bare = bare.substr(bare.find("<rdf:RDF"));
  bare = bare.substr(0, bare.find("</rdf:RDF>") + 10);
  EXPECT_EQ(Meta(bare), expected);
  EXPECT_EQ(Meta(""),
            "Title=-\nSubject=-\nAuthor=-\nKeywords=-\nProducer=-\nCreator=-\nCreationDate=-\n"
            "ModDate=-\nMetadataDate=-\n");
  EXPECT_EQ(Meta("<x:xmpmeta xmlns:x='adobe:ns:meta/'><other/></x:xmpmeta>"),
            "Title=-\nSubject=-\nAuthor=-\nKeywords=-\nProducer=-\nCreator=-\nCreationDate=-\n"
            "ModDate=-\nMetadataDate=-\n");
}

// Properties written as attributes of their Description, as many writers
// do; an element of the same Description comes first. Lists (title,
// description, creator) flattened to an attribute are read too.
TEST(Metadata, PropertiesInAttributeForm) {
  const std::string xmp =
      "<x:xmpmeta xmlns:x='adobe:ns:meta/'>"
      "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
      "<rdf:Description rdf:about='' xmlns:pdf='http://ns.adobe.com/pdf/1.3/' "
      "xmlns:xmp='http://ns.adobe.com/xap/1.0/' xmlns:dc='http://purl.org/dc/elements/1.1/' "
      "pdf:Keywords='k1, k2' pdf:Producer='' xmp:CreatorTool='attr tool' "
      "xmp:ModifyDate='2025-05-06T07:08:09Z' xmp:MetadataDate='2025-05-06' dc:title='flat' "
      "dc:creator='A. Writer'>"
      "<xmp:CreatorTool>element tool</xmp:CreatorTool>"
      "<dc:description><rdf:Alt><rdf:li>as element</rdf:li></rdf:Alt></dc:description>"
      "</rdf:Description>"
      "<rdf:Description rdf:about='' xmlns:pdf='http://ns.adobe.com/pdf/1.3/' "
      "pdf:Producer='second'/>"
      "</rdf:RDF></x:xmpmeta>";
  EXPECT_EQ(Meta(xmp),
            "Title=flat/4\nSubject=as element/10\nAuthor=A. Writer/9\nKeywords=k1, k2/6\n"
            "Producer=second/6\n"
            "Creator=element tool/12\nCreationDate=-\nModDate=2025-05-06T07:08:09Z/20\n"
            "MetadataDate=2025-05-06/10\n");
}

}  // namespace
}  // namespace docinfo_test
