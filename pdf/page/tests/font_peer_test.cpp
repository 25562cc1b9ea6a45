// Simple fonts against independent readers: pdffonts for the font list,
// mutool trace for each shown code's Unicode text, glyph and advance,
// pdftotext for the page text, and fontTools for the glyph ids of embedded
// programs. The PDFs are made by the test (reportlab, pycairo, ps2pdf and
// hand-written files).
#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/kl_made_folder.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/document/cpdf_wordscanner.h"
#include "pdf/document/tests/pdf_test_util.h"
#include "pdf/page/cpdf_cidfont.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/cpdf_simplefont.h"
#include "pdf/page/tests/font_test_util.h"

namespace font_peer_test {

namespace {

using font_test::Obj;
using font_test::Stream;

std::string RunOutput(const std::string& command) {
  int status = 0;
  std::string output = pdf_test::RunTool(command, &status);
  return status == 0 ? output : std::string();
}

bool Have(const std::string& command) {
  return system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// One shown glyph as mutool trace reports it.
struct TracedGlyph {
  std::u16string unicode;
  std::string glyph;
  double advance = 0;
};

std::string Attribute(const std::string& line, const std::string& name) {
  const std::string key = " " + name + "=\"";
  const size_t start = line.find(key);
  if (start == std::string::npos) return {};
  const size_t end = line.find('"', start + key.size());
  return line.substr(start + key.size(), end - start - key.size());
}

// XML text (entities and UTF-8) as UTF-16.
std::u16string XmlText(const std::string& text) {
  std::u16string out;
  for (size_t i = 0; i < text.size();) {
    KL_UINT32 c = static_cast<KL_BYTE>(text[i]);
    if (c == '&') {
      const size_t end = text.find(';', i);
      const std::string entity = text.substr(i + 1, end - i - 1);
      i = end + 1;
      if (entity[0] == '#') {
        c = entity[1] == 'x' ? std::stoul(entity.substr(2), nullptr, 16)
                             : std::stoul(entity.substr(1));
      } else {
        c = entity == "lt"     ? '<'
            : entity == "gt"   ? '>'
            : entity == "quot" ? '"'
            : entity == "apos" ? '\''
                               : '&';
      }
    } else {
      int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
      c &= extra == 3 ? 0x07 : extra == 2 ? 0x0F : extra == 1 ? 0x1F : 0x7F;
      ++i;
      while (extra-- > 0 && i < text.size())
        c = (c << 6) | (static_cast<KL_BYTE>(text[i++]) & 0x3F);
    }
    if (c > 0xFFFF) {
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

// The glyphs of every page, in the order mutool draws them.
std::vector<std::vector<TracedGlyph>> Trace(const std::string& pdf) {
  std::vector<std::vector<TracedGlyph>> pages;
  std::istringstream lines(RunOutput("mutool trace '" + pdf + "'"));
  std::string line;
  while (std::getline(lines, line)) {
    if (line.find("<page ") != std::string::npos) pages.emplace_back();
    if (line.find("<g ") == std::string::npos || pages.empty()) continue;
    TracedGlyph glyph;
    glyph.unicode = XmlText(Attribute(line, "unicode"));
    glyph.glyph = Attribute(line, "glyph");
    glyph.advance = std::atof(Attribute(line, "adv").c_str());
    pages.back().push_back(glyph);
  }
  return pages;
}

// A literal or hexadecimal string word as bytes.
std::string StringBytes(const CKL_ByteStringView& word) {
  std::string in(reinterpret_cast<const char*>(word.GetRawPtr()), word.GetLength());
  std::string out;
  if (in[0] == '<') {
    std::string digits;
    for (char c : in) {
      if (isxdigit(static_cast<unsigned char>(c))) digits += c;
    }
    if (digits.size() % 2) digits += '0';
    for (size_t i = 0; i < digits.size(); i += 2) {
      out += static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16));
    }
    return out;
  }
  for (size_t i = 1; i + 1 < in.size(); ++i) {
    if (in[i] != '\\') {
      out += in[i];
      continue;
    }
    const char c = in[++i];
    if (c >= '0' && c <= '7') {
      int value = 0;
      for (int n = 0; n < 3 && i < in.size() - 1 && in[i] >= '0' && in[i] <= '7'; ++n, ++i) {
        value = value * 8 + (in[i] - '0');
      }
      --i;
      out += static_cast<char>(value);
    } else if (c == 'n') {
      out += '\n';
    } else if (c == 'r') {
      out += '\r';
    } else if (c == 't') {
      out += '\t';
    } else if (c == 'b') {
      out += '\b';
    } else if (c == 'f') {
      out += '\f';
    } else if (c == '\r' || c == '\n') {
      if (c == '\r' && in[i + 1] == '\n') ++i;
    } else {
      out += c;
    }
  }
  return out;
}

// A string a page shows, with the font it is shown in.
struct Shown {
  CPDF_Font* font;
  std::string bytes;
};

std::string ContentBytes(const CPDF_Object* contents) {
  std::string data;
  auto add = [&](const CPDF_Stream* stream) {
    if (!stream) return;
    CPDF_StreamAccessor accessor;
    accessor.Load(stream);
    data.append(reinterpret_cast<const char*>(accessor.GetData()), accessor.GetSize());
    data += '\n';
  };
  if (!contents) return data;
  if (const CPDF_Array* array = contents->AsArray()) {
    for (int i = 0; i < array->GetCount(); ++i) add(array->GetStream(i));
  } else if (const CPDF_Object* target = contents->Resolve()) {
    add(target->AsStream());
  }
  return data;
}

// The strings of Tj, TJ, ' and " with their fonts, through forms drawn with
// Do, in content order.
void CollectShown(CPDF_Document* document, const std::string& content,
                  const CPDF_Dictionary* resources, std::vector<Shown>& shown, int depth = 0) {
  CPDF_WordScanner scanner(CKL_ByteStringView(content.data(), static_cast<int>(content.size())));
  std::vector<CKL_ByteStringView> operands;
  CPDF_Font* font = nullptr;
  while (true) {
    const CKL_ByteStringView word = scanner.NextWord();
    if (word.IsEmpty()) break;
    const char first = static_cast<char>(word[0]);
    const bool is_operator =
        isalpha(static_cast<unsigned char>(first)) || first == '\'' || first == '"';
    if (!is_operator) {
      operands.push_back(word);
      continue;
    }
    const std::string op(reinterpret_cast<const char*>(word.GetRawPtr()), word.GetLength());
    const CPDF_Dictionary* fonts = resources ? resources->GetDict("Font") : nullptr;
    if (op == "Tf" && operands.size() >= 2 && fonts) {
      const CKL_ByteStringView name = operands[operands.size() - 2];
      CPDF_Object* value =
          fonts->GetValue(CKL_ByteStringView(name.GetRawPtr() + 1, name.GetLength() - 1));
      font = value && value->GetDict() ? document->GetFontForDict(value->GetDict()) : nullptr;
    } else if (op == "Tj" || op == "'" || op == "\"" || op == "TJ") {
      for (const CKL_ByteStringView& operand : operands) {
        if (operand[0] == '(' ||
            (operand[0] == '<' && operand.GetLength() > 1 && operand[1] != '<')) {
          shown.push_back({font, StringBytes(operand)});
        }
      }
    } else if (op == "Do" && !operands.empty() && resources && depth < 8) {
      const CPDF_Dictionary* xobjects = resources->GetDict("XObject");
      const CKL_ByteStringView name = operands.back();
      CPDF_Object* value =
          xobjects
              ? xobjects->GetValue(CKL_ByteStringView(name.GetRawPtr() + 1, name.GetLength() - 1))
              : nullptr;
      const CPDF_Stream* form = value ? value->AsStream() : nullptr;
      if (form && form->GetDict()->GetString("Subtype") == "Form") {
        const CPDF_Dictionary* form_resources = form->GetDict()->GetDict("Resources");
        CollectShown(document, ContentBytes(form), form_resources ? form_resources : resources,
                     shown, depth + 1);
      }
    }
    operands.clear();
  }
}

// fontTools' glyph order of a font program (TrueType, bare CFF or Type 1).
std::vector<std::string> GlyphOrder(const std::string& path, const std::string& kind) {
  std::string program =
      "import sys\n"
      "path, kind = sys.argv[1], sys.argv[2]\n"
      "if kind == 'cff':\n"
      "    from fontTools.cffLib import CFFFontSet\n"
      "    cff = CFFFontSet(); cff.decompile(open(path, 'rb'), None)\n"
      "    names = cff[cff.fontNames[0]].charset\n"
      "elif kind == 't1':\n"
      "    from fontTools.t1Lib import T1Font\n"
      "    font = T1Font(path); font.parse()\n"
      "    names = list(font.font['CharStrings'].keys())\n"
      "else:\n"
      "    from fontTools.ttLib import TTFont\n"
      "    names = TTFont(path).getGlyphOrder()\n"
      "print('\\n'.join(names))\n";
  const std::string script = path + ".py";
  std::ofstream(script) << program;
  std::istringstream lines(RunOutput(PAGORY_PYTHON " '" + script + "' '" + path + "' " + kind));
  std::vector<std::string> names;
  std::string line;
  while (std::getline(lines, line)) names.push_back(line);
  return names;
}

using font_test::Text;

// Text without white space, ligatures spelt out (as pdftotext does).
std::u16string Squeeze(const std::u16string& text) {
  static const char16_t* const kLigatures[] = {u"ff", u"fi", u"fl", u"ffi", u"ffl"};
  std::u16string out;
  for (char16_t c : text) {
    if (c >= 0xFB00 && c <= 0xFB04) {
      out += kLigatures[c - 0xFB00];
    } else if (c != ' ' && c != '\n' && c != '\r' && c != '\t' && c != '\f' && c != 0xA0) {
      out += c;
    }
  }
  return out;
}

// Type 1 programs of URW base 35, re-encoded, embedded as FontFile by
// ps2pdf, and a Type 3 font whose glyphs are procedures in the file.
constexpr const char* kType1Program =
    "%!PS\n"
    "/reenc { findfont dup length dict begin { 1 index /FID ne { def } { pop pop } "
    "ifelse } forall /Encoding ISOLatin1Encoding def currentdict end definefont pop } def\n"
    "/R-L1 /NimbusRoman-Regular reenc /B-L1 /NimbusSans-Bold reenc\n"
    "/R-L1 findfont 14 scalefont setfont 72 700 moveto (Hello caf\\351 na\\357ve) show\n"
    "/B-L1 findfont 12 scalefont setfont 72 680 moveto (Gr\\374\\337e \\(x\\) fin) show\n"
    "8 dict begin /FontType 3 def /FontMatrix [0.001 0 0 0.001 0 0] def\n"
    "/FontBBox [0 0 800 800] def /Encoding 256 array def\n"
    "0 1 255 { Encoding exch /.notdef put } for Encoding 97 /a put\n"
    "/BuildChar { pop pop 1000 0 0 0 800 800 setcachedevice 0 0 800 800 rectfill } def\n"
    "currentdict end /Boxes exch definefont 20 scalefont setfont 72 650 moveto (aa) show\n"
    "showpage\n";

class FontPeerTest : public font_test::FontSuite {
 protected:
  void SetUp() override {
    if (!Have("pdffonts -v") || !Have("mutool -v") || !Have("pdftotext -v") ||
        !Have(PAGORY_PYTHON " -c 'import reportlab, cairo, fontTools'") ||
        !Have("command -v ps2pdf")) {
      GTEST_SKIP()
          << "pdffonts, mutool, pdftotext, ps2pdf, reportlab, pycairo or fontTools missing";
    }
    ASSERT_FALSE(dir_.path().empty());
  }

  std::string Path(const std::string& name) const { return (dir_.path() / name).string(); }

  // The PDFs of the test, made in the temporary folder.
  std::vector<std::string> MakeFiles() {
    std::vector<std::string> files;
    // The peers' files (reportlab, pycairo, ps2pdf) are made once per
    // program (see kl_test::MadeFolder) and copied into the test's folder.
    static kl_test::MadeFolder made(
        {{"t1.ps", kType1Program}},
        PAGORY_PYTHON " '" + std::string(PAGORY_TEST_DATA) +
            "/fonts/make_font_peer_pdfs.py' . && ps2pdf -dCompatibilityLevel=1.1 t1.ps t1.pdf");
    EXPECT_TRUE(made.CopyInto(dir_.path()));
    files.push_back(Path("std14.pdf"));
    files.push_back(Path("cairo.pdf"));
    files.push_back(Path("t1.pdf"));
    // Hand-written: an embedded TrueType font without Widths, a symbolic
    // TrueType font named Symbol, and ToUnicode maps over a standard font.
    const std::string dejavu = font_test::ReadFileBytes(font_test::kDejaVuSans);
    std::string widths;
    for (int i = 0; i < 26; ++i) widths += " 610";
    std::ofstream(Path("hand.pdf"), std::ios::binary) << page_test::OnePagePdf(
        300, 200, "<< /Font << /F1 5 0 R /F2 7 0 R /F3 8 0 R >> >>",
        "BT /F1 12 Tf 10 150 Td (Hello World AV) Tj /F2 12 Tf 0 -20 Td (abcdefg) Tj "
        "/F3 12 Tf 0 -20 Td (\\001\\002ABC) Tj ET",
        {Obj(5,
             "<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans /Encoding /WinAnsiEncoding "
             "/FontDescriptor 6 0 R >>"),
         Obj(6, "<< /Type /FontDescriptor /FontName /DejaVuSans /Flags 32 /FontFile2 9 0 R >>"),
         Obj(7,
             "<< /Type /Font /Subtype /TrueType /BaseFont /Symbol /FirstChar 97 /LastChar 122 "
             "/Widths [" +
                 widths + "] /FontDescriptor << /Flags 4 /FontName /Symbol >> >>"),
         Obj(8, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /ToUnicode 10 0 R >>"),
         Stream(9, "", dejavu),
         Stream(10, "",
                "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
                "1 begincodespacerange <00> <FF> endcodespacerange\n"
                "2 beginbfchar <01> <00660066> <02> <D835DC00> endbfchar\n"
                "1 beginbfrange <41> <43> <0061> endbfrange\n"
                "endcmap CMapName currentdict /CMap defineresource pop end end")});
    files.push_back(Path("hand.pdf"));
    return files;
  }

  // The CID-keyed PDFs: reportlab's CID fonts, an embedded WenQuanYi
  // subset, and hand-written files over GB-EUC-H, 90ms-RKSJ-H and an
  // embedded CMap.
  std::vector<std::string> MakeCJKFiles() {
    const std::string script = std::string(PAGORY_TEST_DATA) + "/fonts/make_cjk_peer_pdfs.py";
    EXPECT_EQ(system((PAGORY_PYTHON " '" + script + "' '" + dir_.path().string() + "'").c_str()),
              0);
    auto cid_font = [](int objnum, const std::string& encoding, const std::string& ordering,
                       const std::string& descendant) {
      return Obj(objnum, "<< /Type /Font /Subtype /Type0 /BaseFont /Mincho /Encoding " + encoding +
                             " /DescendantFonts [<< /Type /Font /Subtype /CIDFontType0 /BaseFont "
                             "/Mincho /CIDSystemInfo << /Registry (Adobe) /Ordering (" +
                             ordering +
                             ") /Supplement 2 >> /FontDescriptor << /Flags 4 "
                             "/FontName /Mincho /FontBBox [0 -120 1000 880] >> " +
                             descendant + " >>] >>");
    };
    std::ofstream(Path("cjk_hand.pdf"), std::ios::binary) << page_test::OnePagePdf(
        400, 200, "<< /Font << /F1 5 0 R /F2 6 0 R /F3 7 0 R >> >>",
        "BT /F1 12 Tf 10 150 Td (\xD6\xD0\xCE\xC4"
        "AB) Tj "
        "/F2 12 Tf 0 -30 Td (\x82\xA0\x82\xA2\x93\xfa\x96{) Tj "
        "/F3 12 Tf 0 -30 Td <0041 0042 8140 0043> Tj ET",
        {cid_font(5, "/GB-EUC-H", "GB1", "/DW 1000 /W [814 [500 500 500]]"),
         cid_font(6, "/90ms-RKSJ-H", "Japan1", "/W [231 389 500]"),
         cid_font(7, "8 0 R /ToUnicode 9 0 R", "Japan1", "/W [1 [400]]"),
         Stream(9, "",
                "4 beginbfchar <0041> <0041> <0042> <0042> <0043> <0043> <8140> <4E00> "
                "endbfchar"),
         Stream(8, "/Type /CMap /UseCMap /UniJIS-UCS2-H",
                "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
                "/CIDSystemInfo << /Registry (Adobe) /Ordering (Japan1) /Supplement 6 >> def\n"
                "/CMapName /Test-H def\n"
                "1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
                "1 begincidchar <8140> 1 endcidchar\n"
                "endcmap CMapName currentdict /CMap defineresource pop end end")});
    // A CID-keyed CFF program bare and inside an OpenType wrapper (listed,
    // not traced: mutool's trace names such glyphs by CID).
    const std::string data = std::string(PAGORY_TEST_DATA) + "/fonts/";
    auto cff_font = [](int objnum, int descriptor) {
      return Obj(objnum,
                 "<< /Type /Font /Subtype /Type0 /BaseFont /ABCDEF+Kanji /Encoding /Identity-H "
                 "/ToUnicode 9 0 R /DescendantFonts [<< /Type /Font /Subtype /CIDFontType0 "
                 "/BaseFont /ABCDEF+Kanji /CIDSystemInfo << /Registry (Adobe) /Ordering (Japan1) "
                 "/Supplement 6 >> /DW 1000 /FontDescriptor " +
                     std::to_string(descriptor) + " 0 R >>] >>");
    };
    auto cff_descriptor = [](int objnum, int file) {
      return Obj(objnum,
                 "<< /Type /FontDescriptor /FontName /ABCDEF+Kanji /Flags 4 /FontBBox [0 -120 1000 "
                 "880] /ItalicAngle 0 /Ascent 880 /Descent -120 /CapHeight 700 /StemV 80 "
                 "/FontFile3 " +
                     std::to_string(file) + " 0 R >>");
    };
    std::ofstream(Path("cjk_cff.pdf"), std::ios::binary) << page_test::OnePagePdf(
        300, 200, "<< /Font << /F1 5 0 R /F2 6 0 R >> >>",
        "BT /F1 24 Tf 10 150 Td <3C045EA3> Tj /F2 24 Tf 0 -40 Td <5EA33C04> Tj ET",
        {cff_font(5, 7), cff_font(6, 8), cff_descriptor(7, 10), cff_descriptor(8, 11),
         Stream(9, "",
                "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
                "1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
                "2 beginbfchar <3C04> <5B57> <5EA3> <6F22> endbfchar\n"
                "endcmap CMapName currentdict /CMap defineresource pop end end"),
         Stream(10, "/Subtype /CIDFontType0C",
                font_test::ReadFileBytes(data + "cid_keyed_cff.cff")),
         Stream(11, "/Subtype /OpenType", font_test::ReadFileBytes(data + "cid_keyed_cff.otf"))});
    return {Path("cjk_rl.pdf"), Path("cjk_cairo.pdf"), Path("cjk_hand.pdf")};
  }

  void CheckFontLists(const std::vector<std::string>& files);
  void CheckShownCodes(const std::vector<std::string>& files);

  pdf_test::TempDir dir_{"pagory-fonts"};
};

void FontPeerTest::CheckFontLists(const std::vector<std::string>& files) {
  for (const std::string& pdf : files) {
    // object number -> name, type, emb, uni.
    std::map<std::string, std::vector<std::string>> ours, theirs;
    // Only the listing: a sanitiser build reports on the standard error (a
    // leak it finds still fails the run through its exit status).
    std::istringstream probe(RunOutput("{ " + std::string(PAGORY_BIN_DIR) + "/pdfprobe fonts '" +
                                       pdf + "' 2>/dev/null; }"));
    std::string line;
    while (std::getline(probe, line)) {
      std::vector<std::string> fields;
      std::istringstream split(line.substr(5));
      std::string field;
      while (std::getline(split, field, '\t')) fields.push_back(field);
      ASSERT_EQ(fields.size(), 7u) << line;
      EXPECT_EQ(fields[6].find("not loaded"), std::string::npos) << pdf << ": " << line;
      ours[fields[6].substr(0, fields[6].find(' '))] = {fields[0], fields[1], fields[3], fields[5]};
    }
    std::istringstream listed(RunOutput("pdffonts '" + pdf + "'"));
    std::getline(listed, line);
    std::getline(listed, line);
    while (std::getline(listed, line)) {
      // The name runs to column 37, the type to 55, the encoding to 72.
      auto trim = [](std::string text) {
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
      };
      std::istringstream rest(line.substr(72));
      std::string emb, sub, uni, objnum;
      rest >> emb >> sub >> uni >> objnum;
      theirs[objnum] = {trim(line.substr(0, 36)), trim(line.substr(37, 17)), emb, uni};
    }
    EXPECT_FALSE(theirs.empty()) << pdf;
    EXPECT_EQ(ours, theirs) << pdf;
  }
}

void FontPeerTest::CheckShownCodes(const std::vector<std::string>& files) {
  for (const std::string& pdf : files) {
    CPDF_Parser parser;
    ASSERT_EQ(parser.OpenFile(CKL_ByteStringView(pdf.c_str()), false), CPDF_Parser::kSuccess);
    CPDF_Document* document = parser.GetDocument();
    const std::vector<std::vector<TracedGlyph>> traced = Trace(pdf);
    ASSERT_EQ(static_cast<int>(traced.size()), document->PageCount()) << pdf;
    std::map<CPDF_Font*, std::vector<std::string>> glyph_orders;
    for (int page_index = 0; page_index < document->PageCount(); ++page_index) {
      CPDF_Dictionary* page = document->PageDictAt(page_index);
      const CPDF_Object* resources = PDF_LookupInherited(page, "Resources");
      std::vector<Shown> shown;
      CollectShown(document, ContentBytes(page->GetValue("Contents")),
                   resources ? resources->GetDict() : nullptr, shown);
      size_t next = 0;
      std::u16string text;
      // Dingbats have no Unicode values of their own: pdftotext's page text
      // is not compared on their pages.
      bool dingbats = false;
      for (const Shown& item : shown) {
        ASSERT_NE(item.font, nullptr) << pdf;
        CPDF_Font* font = item.font;
        dingbats = dingbats || (font->GetFontType() == CPDF_Font::kType1 &&
                                static_cast<CPDF_SimpleFont*>(font)->GetBaseEncoding() == 6);
        const CKL_ByteStringView bytes(item.bytes.data(), static_cast<int>(item.bytes.size()));
        text += Text(font->DecodeString(bytes));
        // The embedded program's glyph names, once per font.
        if (font->GetFontFile() && !glyph_orders.count(font)) {
          const std::string program = Path("program.bin");
          std::ofstream(program, std::ios::binary)
              .write(reinterpret_cast<const char*>(font->GetFontFile()->GetData()),
                     font->GetFontFile()->GetSize());
          const CPDF_Dictionary* dict = font->GetFontDict();
          if (const CPDF_Array* descendants = dict->GetArray("DescendantFonts")) {
            dict = descendants->GetDict(0);
          }
          const CPDF_Dictionary* descriptor = dict->GetDict("FontDescriptor");
          const std::string kind = descriptor->HasKey("FontFile3")  ? "cff"
                                   : descriptor->HasKey("FontFile") ? "t1"
                                                                    : "tt";
          glyph_orders[font] = GlyphOrder(program, kind);
        }
        KL_INT32 position = 0;
        while (position < bytes.GetLength()) {
          const KL_DWORD code = font->NextCode(bytes, position);
          ASSERT_LT(next, traced[page_index].size()) << pdf << " page " << page_index;
          TracedGlyph glyph = traced[page_index][next++];
          // Further characters of one code come as glyphless entries.
          while (next < traced[page_index].size() && traced[page_index][next].glyph.empty()) {
            glyph.unicode += traced[page_index][next++].unicode;
          }
          const std::string where = pdf + " page " + std::to_string(page_index) + " code " +
                                    std::to_string(code) + " glyph " + glyph.glyph;
          // Substitutes of other fonts than the standard 14 differ between
          // readers; their widths and glyphs are not compared.
          const bool comparable = font->GetFontFile() || font->IsUnembeddedStandard();
          const CPDF_CIDFont* vertical =
              font->GetFontType() == CPDF_Font::kCIDFont && font->IsVertical()
                  ? static_cast<const CPDF_CIDFont*>(font)
                  : nullptr;
          const double advance = vertical
                                     ? -vertical->GetVertWidth(vertical->CIDFromCode(code)) / 1000.0
                                     : font->CodeAdvance(code, 0) / 1000.0;
          // mutool measures CID fonts without program by its substitute
          // face, but follows their vertical advances.
          if (comparable || vertical) {
            EXPECT_NEAR(advance, glyph.advance, 0.0015) << where;
          }
          // Symbol and Dingbats have no Unicode values of their own; mutool
          // guesses, and U+FFFD is its "none". mutool's GB-EUC-H differs
          // from the published one for ASCII (pdftotext checks those fonts).
          const bool cid_without_program =
              font->GetFontType() == CPDF_Font::kCIDFont && !font->GetFontFile();
          if ((font->HasUnicodeMapping() || font->GetToUnicodeMap()) &&
              !(cid_without_program && !font->GetToUnicodeMap())) {
            if (glyph.unicode != u"\uFFFD") {
              EXPECT_EQ(Text(font->GetUnicodeForCode(code)), glyph.unicode) << where;
            }
          }
          const KL_INT32 ours = font->CodeToGlyph(code, nullptr);
          if (!comparable) {
            // Substitute faces differ between readers.
          } else if (!glyph.glyph.empty() && isdigit(static_cast<unsigned char>(glyph.glyph[0]))) {
            EXPECT_EQ(ours, std::atoi(glyph.glyph.c_str())) << where;
          } else if (font->GetFontFile()) {
            const std::vector<std::string>& order = glyph_orders[font];
            if (order.empty()) continue;
            ASSERT_GE(ours, 0) << where;
            ASSERT_LT(static_cast<size_t>(ours), order.size()) << where;
            EXPECT_EQ(order[ours], glyph.glyph) << where;
          } else if (FT_Face face = font->GetFont()->GetFace();
                     face && FT_HAS_GLYPH_NAMES(face) && ours >= 0) {
            char name[64] = {0};
            FT_Get_Glyph_Name(face, static_cast<FT_UInt>(ours), name, sizeof(name));
            EXPECT_EQ(std::string(name), glyph.glyph) << where;
          }
        }
      }
      EXPECT_EQ(next, traced[page_index].size()) << pdf << " page " << page_index;
      const std::string page_text =
          RunOutput("pdftotext -raw -enc UTF-8 -f " + std::to_string(page_index + 1) + " -l " +
                    std::to_string(page_index + 1) + " '" + pdf + "' -");
      if (!dingbats) {
        EXPECT_EQ(Squeeze(text), Squeeze(XmlText(page_text))) << pdf;
      }
    }
  }
}

TEST_F(FontPeerTest, SimpleFontListsAgreeWithPdffonts) { CheckFontLists(MakeFiles()); }

TEST_F(FontPeerTest, SimpleFontCodesAgreeWithMutoolAndPdftotext) { CheckShownCodes(MakeFiles()); }

// Fonts outside the page content: a widget's normal appearance drawing
// with the form's default resources (as generated appearances do), and a
// Type 1 font whose program is wrapped as OpenType. pdffonts lists them.
// pdffonts reads only the current normal appearance; the probe also lists
// the fonts of the other states and appearances and the default resources'
// fonts no appearance uses yet.
TEST_F(FontPeerTest, FontsOutsidePageContentAgreeWithPdffonts) {
  const std::string otf =
      font_test::ReadFileBytes("/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf");
  if (otf.empty()) GTEST_SKIP() << "fonts-urw-base35's OpenType faces are not installed";
  auto obj = [](int objnum, const std::string& body) {
    return std::pair<int, std::string>(objnum, Obj(objnum, body));
  };
  auto stream = [](int objnum, const std::string& dict, const std::string& data) {
    return std::pair<int, std::string>(objnum, Stream(objnum, dict, data));
  };
  auto write = [&](const std::string& name, const std::string& extra_dr, const std::string& down) {
    const std::string path = Path(name);
    std::ofstream(path, std::ios::binary) << page_test::PdfWithXref({
        obj(1,
            "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [8 0 R] /DR << /Font 18 0 R "
            ">> >> >>"),
        obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"),
        obj(3,
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Contents 4 0 R "
            "/Resources << /Font << /F1 5 0 R /F3 15 0 R >> >> /Annots [8 0 R] >>"),
        stream(4, "", "BT /F1 12 Tf 10 150 Td (Page) Tj /F3 12 Tf 0 -20 Td (Wrapped) Tj ET"),
        obj(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"),
        obj(8,
            "<< /Type /Annot /Subtype /Widget /FT /Btn /T (box) /Rect [10 10 30 30] "
            "/P 3 0 R /AS /On /AP << /N << /On 9 0 R >> " +
                down + " >> >>"),
        stream(9, "/Type /XObject /Subtype /Form /BBox [0 0 20 20] /Resources << /Font 18 0 R >>",
               "BT /TiRo 9 Tf 2 5 Td (N) Tj /ZaDb 9 Tf (4) Tj ET"),
        obj(10, "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >>"),
        stream(12,
               "/Type /XObject /Subtype /Form /BBox [0 0 20 20] /Resources << /Font << /F4 "
               "13 0 R >> >>",
               "BT /F4 9 Tf 2 5 Td (D) Tj ET"),
        obj(13, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>"),
        obj(14, "<< /Type /Font /Subtype /Type1 /BaseFont /ZapfDingbats >>"),
        obj(15,
            "<< /Type /Font /Subtype /Type1 /BaseFont /NimbusSans-Regular /FirstChar 32 "
            "/LastChar 126 /FontDescriptor 16 0 R >>"),
        obj(16,
            "<< /Type /FontDescriptor /FontName /NimbusSans-Regular /Flags 32 /FontBBox [0 "
            "-200 1000 900] /ItalicAngle 0 /Ascent 800 /Descent -200 /CapHeight 700 /StemV "
            "80 /FontFile3 17 0 R >>"),
        stream(17, "/Subtype /OpenType", otf),
        obj(18, "<< /TiRo 10 0 R /ZaDb 14 0 R " + extra_dr + ">>"),
        obj(19, "<< /Type /Font /Subtype /Type1 /BaseFont /Symbol >>"),
    });
    return path;
  };
  CheckFontLists({write("outside.pdf", "", "")});
  // The down appearance's font and a default-resources font that no
  // appearance uses are listed too, after the page's.
  const std::string more = write("outside_more.pdf", "/Symb 19 0 R ", "/D << /Off 12 0 R >>");
  int status = -1;
  const std::string listed = pdf_test::RunTool(
      std::string(PAGORY_BIN_DIR) + "/pdfprobe fonts '" + more + "' | cut -f 2,7 | sort", &status);
  EXPECT_EQ(listed,
            "Type 1\t10\nType 1\t13\nType 1\t14\nType 1\t19\nType 1\t5\nType 1C (OT)\t15\n");
}

TEST_F(FontPeerTest, CIDFontListsAgreeWithPdffonts) {
  std::vector<std::string> files = MakeCJKFiles();
  files.push_back(Path("cjk_cff.pdf"));
  CheckFontLists(files);
}

TEST_F(FontPeerTest, CIDFontCodesAgreeWithMutoolAndPdftotext) { CheckShownCodes(MakeCJKFiles()); }

TEST_F(FontPeerTest, FaceWidthsAgreeWithFontTools) {
  std::vector<std::string> files = MakeFiles();
  const std::string output =
      RunOutput(PAGORY_PYTHON " -c \"from fontTools.ttLib import TTFont; f = TTFont('" +
                std::string(font_test::kDejaVuSans) +
                "'); cmap = f.getBestCmap(); print(f['head'].unitsPerEm); "
                "[print(c, f['hmtx'][cmap[c]][0]) for c in range(32, 127)]\"");
  ASSERT_FALSE(output.empty());
  CPDF_Parser parser;
  ASSERT_EQ(parser.OpenFile(CKL_ByteStringView(files.back().c_str()), false),
            CPDF_Parser::kSuccess);
  CPDF_Document* document = parser.GetDocument();
  CPDF_Font* font =
      document->GetFontForDict(document->GetObjectTable()->GetObject(5)->AsDictionary());
  ASSERT_NE(font, nullptr);
  ASSERT_TRUE(static_cast<CPDF_SimpleFont*>(font)->WidthsFromFace());
  std::istringstream lines(output);
  long upem = 0;
  lines >> upem;
  int code = 0;
  long advance = 0;
  int checked = 0;
  while (lines >> code >> advance) {
    EXPECT_EQ(font->CodeAdvance(code, 0), (advance * 1000 + upem / 2) / upem) << code;
    ++checked;
  }
  EXPECT_EQ(checked, 95);
}

}  // namespace

}  // namespace font_peer_test
