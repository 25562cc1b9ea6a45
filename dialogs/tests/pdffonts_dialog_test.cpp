// The text viewer's PDF fonts dialog: one row per FontName with its pages,
// the columns and grey rows, the check-box rules that run the glyph viewer,
// and OK marking the pages of the checked fonts for extraction.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "dialogs/cmyframe.h"
#include "dialogs/creader_dlgpdffonts.h"
#include "dialogs/creader_glyphset.h"
#include "dialogs/tests/docfixture.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_stream.h"
#include "platform/controls/controls_api.h"
#include "platform/system/win_constants.h"
#include "platform/testing/controls_session.h"
#include "platform/win/win.h"

namespace pdffonts_dialog_test {
namespace {

using dialogs_docfixture::CommandOutput;
using dialogs_docfixture::kDejaVu;
using dialogs_docfixture::kLiberation;
using dialogs_docfixture::ReadFile;
using dialogs_docfixture::Stream;
using dialogs_docfixture::TempPath;
using dialogs_docfixture::Utf8;
using dialogs_docfixture::WritePdf;
using plat::test::FromTemplate;
using plat::test::UiSession;
using Dlg = CReader_DlgPDFFonts;

// Five pages: embedded DejaVu on pages 1 and 2 under two names, and a Type
// 1 font with another Subtype but the same FontName on page 3; a Type 1
// font with FontFile; Liberation as FontFile3 (descriptor Subtype TrueType)
// on pages 1, 2 and 5; Helvetica without a descriptor; on page 4 a missing
// object ends the scan before Courier, which page 5 lists again.
std::string WriteFontsPdf(const std::string& name, const std::string& dejavu,
                          const std::string& liberation) {
  std::vector<std::string> objects(22, "null");
  objects[0] = "<< /Type /Catalog /Pages 2 0 R >>";
  objects[1] = "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R 6 0 R 7 0 R] /Count 5 >>";
  const std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] ";
  objects[2] = page + "/Resources << /Font << /F1 10 0 R /T 12 0 R /L 16 0 R >> >> >>";
  objects[3] = page + "/Resources << /Font << /Lib 16 0 R /Other 10 0 R >> >> >>";
  objects[4] = page + "/Resources << /Font << /S 14 0 R /H 18 0 R >> >> >>";
  objects[5] = page + "/Resources << /Font << /Gone 99 0 R /C 19 0 R >> >> >>";
  objects[6] = page + "/Resources << /Font << /L 16 0 R /C 19 0 R >> >> >>";
  const std::string descriptor =
      "/Type /FontDescriptor /Flags 32 /FontBBox [0 0 1000 1000] /ItalicAngle 0 /Ascent 900 "
      "/Descent -200 /CapHeight 700 /StemV 80 ";
  objects[9] =
      "<< /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+DejaVuSans /FirstChar 32 /LastChar 32 "
      "/Widths [500] /Encoding /WinAnsiEncoding /FontDescriptor 11 0 R >>";
  objects[10] = "<< " + descriptor + "/FontName /ABCDEF+DejaVuSans /FontFile2 20 0 R >>";
  objects[11] =
      "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding << /Differences [65 /B] "
      ">> /FontDescriptor 13 0 R >>";
  objects[12] = "<< " + descriptor + "/FontName /Times-Roman /FontFile 21 0 R >>";
  objects[13] =
      "<< /Type /Font /Subtype /Type1 /BaseFont /Other /Encoding /MacRomanEncoding "
      "/FontDescriptor 15 0 R >>";
  objects[14] = "<< " + descriptor + "/FontName /ABCDEF+DejaVuSans >>";
  objects[15] =
      "<< /Type /Font /Subtype /TrueType /BaseFont /LiberationSerif /FirstChar 32 /LastChar 32 "
      "/Widths [500] /FontDescriptor 17 0 R >>";
  objects[16] =
      "<< " + descriptor + "/FontName /LiberationSerif /Subtype /TrueType /FontFile3 22 0 R >>";
  objects[17] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
  objects[18] = "<< /Type /Font /Subtype /Type1 /BaseFont /Courier /FontDescriptor << " +
                descriptor + "/FontName /Courier >> >>";
  objects[19] = Stream("", dejavu);
  objects[20] = Stream("/Length1 4", "junk");
  objects[21] = Stream("/Subtype /OpenType", liberation);
  return WritePdf(name, objects);
}

// Records what the dialog asks of the text view.
class FakeTarget : public CReader_PDFFontsTarget {
 public:
  void MarkPageForExtraction(int32_t page) override { marked.push_back(page); }
  int32_t GetCurrentPage() const override { return current; }
  void Refresh() override { ++refreshes; }
  std::vector<int32_t> marked;
  int32_t current = 0;
  int refreshes = 0;
};

std::string Row(HWND list, int row) {
  std::string out;
  for (int column = 0; column < 5; ++column) {
    char16_t buffer[128] = {};
    LVITEMW item = {};
    item.iSubItem = column;
    item.pszText = buffer;
    item.cchTextMax = 128;
    ::SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                   reinterpret_cast<LPARAM>(&item));
    if (column) out += "|";
    out += Utf8(CKL_WideString(buffer));
  }
  return out;
}

UINT CheckState(HWND list, int row) {
  return static_cast<UINT>(::SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row),
                                          LVIS_STATEIMAGEMASK)) >>
         12;
}

// A click on the row's check box.
void ClickCheck(UiSession& s, HWND list, int row) {
  RECT r = {};
  r.left = LVIR_BOUNDS;
  ::SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
  s.Click(list, {r.left + 8, (r.top + r.bottom) / 2});
}

class PDFFontsDialogTest : public dialogs_docfixture::DocFixtureTest {
 protected:
  void SetUp() override {
    DocFixtureTest::SetUp();
    dejavu = ReadFile(kDejaVu);
    liberation = ReadFile(kLiberation);
    if (dejavu.empty() || liberation.empty()) GTEST_SKIP() << "DejaVu or Liberation is missing";
    doc = OpenDoc(WriteFontsPdf("pdffonts.pdf", dejavu, liberation));
    ASSERT_TRUE(doc);
  }
  void TearDown() override {
    doc.reset();
    DocFixtureTest::TearDown();
  }
  CPDF_Document* Core() { return doc->GetPDFDocument(); }

  std::string dejavu;
  std::string liberation;
  std::unique_ptr<CReader_PDFDoc> doc;
};

TEST_F(PDFFontsDialogTest, OneEntryPerFontNameWithItsPages) {
  const auto entries = Dlg::CollectFonts(Core());
  std::vector<std::string> lines;
  for (const auto& e : entries)
    lines.push_back(
        std::string(static_cast<const char*>(e->name)) + "|" +
        static_cast<const char*>(e->subtype) + "|" + static_cast<const char*>(e->base_font) + "|" +
        static_cast<const char*>(e->encoding) + "|" + static_cast<const char*>(e->pages) + "|" +
        (e->IsEmbedded() ? "E" : "-") + (e->IsPreviewable() ? "P" : "-"));
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "ABCDEF+DejaVuSans|TrueType|ABCDEF+DejaVuSans|WinAnsiEncoding|1,2,3|EP",
                       "Times-Roman|Type1|Times-Roman||1|E-",
                       "LiberationSerif|TrueType|LiberationSerif||1,2,5|EP",
                       "Courier|Type1|Courier||5|--",
                   }));
  EXPECT_TRUE(Dlg::CollectFonts(nullptr).empty());
  // The programs the viewer gets: decoded, and none for a font that
  // cannot be previewed.
  ASSERT_EQ(entries.size(), 4u);
  const std::vector<uint8_t> program = Dlg::FontProgram(Core(), *entries[0]);
  EXPECT_EQ(std::string(program.begin(), program.end()), dejavu);
  EXPECT_TRUE(Dlg::FontProgram(Core(), *entries[1]).empty());
  EXPECT_EQ(Dlg::FontProgram(Core(), *entries[2]).size(), liberation.size());
}

// A thread freeing the last font of a program hands the program's memory
// body back to the file under the document's table lock; a preview asked for
// meanwhile waits for the lock and reads the program from the file.
TEST_F(PDFFontsDialogTest, PreviewOfAProgramHandedBackToTheFileReadsItFromThere) {
  const auto entries = Dlg::CollectFonts(Core());
  ASSERT_FALSE(entries.empty());
  const CReader_FontEntry& entry = *entries[0];
  auto* stream = const_cast<CPDF_Stream*>(entry.descriptor->GetStream("FontFile2"));
  ASSERT_NE(stream, nullptr);
  ASSERT_TRUE(stream->IsMemoryBased());
  CPDF_IndirectObjectTable* table = Core()->GetObjectTable();
  std::vector<uint8_t> program;
  table->GetLock()->Enter();
  std::thread preview([&] { program = Dlg::FontProgram(Core(), entry); });
  EXPECT_TRUE(table->ReleaseStreamBody(stream));
  EXPECT_FALSE(stream->IsMemoryBased());
  table->GetLock()->Leave();
  preview.join();
  EXPECT_EQ(std::string(program.begin(), program.end()), dejavu);
}

TEST_F(PDFFontsDialogTest, ListShowsColumnsRowsAndGreyText) {
  std::vector<std::string> rows;
  std::vector<std::string> headings;
  std::vector<UINT> states;
  std::vector<COLORREF> colours;
  ui.OnModal(FromTemplate(Dlg::kTemplateId), [&](UiSession& s, HWND dialog) {
    const HWND list = ::GetDlgItem(dialog, Dlg::kList);
    for (int column = 0; column < 5; ++column) {
      char16_t buffer[64] = {};
      LVCOLUMNW info = {};
      info.mask = LVCF_TEXT | LVCF_WIDTH;
      info.pszText = buffer;
      info.cchTextMax = 64;
      ::SendMessageW(list, LVM_GETCOLUMNW, static_cast<WPARAM>(column),
                     reinterpret_cast<LPARAM>(&info));
      headings.push_back(Utf8(CKL_WideString(buffer)) + ":" + std::to_string(info.cx));
    }
    const int count = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      rows.push_back(Row(list, i));
      states.push_back(CheckState(list, i));
      // The colour the dialog gives each row's text when it is drawn.
      NMLVCUSTOMDRAW draw = {};
      draw.nmcd.hdr.hwndFrom = list;
      draw.nmcd.hdr.idFrom = Dlg::kList;
      draw.nmcd.hdr.code = static_cast<UINT>(NM_CUSTOMDRAW);
      draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
      draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(i);
      draw.clrText = RGB(0, 0, 0);
      ::SendMessageW(dialog, WM_NOTIFY, Dlg::kList, reinterpret_cast<LPARAM>(&draw));
      colours.push_back(draw.clrText);
    }
    plat::test::PressButton(IDCANCEL)(s, dialog);
  });
  FakeTarget target;
  Dlg dialog(Core(), &target);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(headings, (std::vector<std::string>{"Name:120", "Subtype:120", "Encoding:120",
                                                "BaseFont:120", "Embedded:120"}));
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "ABCDEF+DejaVuSans|TrueType|WinAnsiEncoding|ABCDEF+DejaVuSans|TRUE",
                      "Times-Roman|Type1||Times-Roman|TRUE",
                      "LiberationSerif|TrueType||LiberationSerif|TRUE",
                      "Courier|Type1||Courier|FALSE",
                  }));
  EXPECT_EQ(states, (std::vector<UINT>{3, 3, 3, 3}));
  const COLORREF grey = Dlg::kGreyText;
  EXPECT_EQ(colours, (std::vector<COLORREF>{RGB(0, 0, 0), grey, RGB(0, 0, 0), grey}));
  EXPECT_TRUE(target.marked.empty());
}

TEST_F(PDFFontsDialogTest, CheckingRunsTheViewerAndOkMarksThePages) {
  const struct {
    const char* label;
    int row;
    bool viewer_ok;      // the viewer's answer, when it opens
    UINT state_after;    // 1 unchecked, 2 checked
    bool preview_after;  // the Preview button enabled
    const char* target;  // edit 1050
    std::vector<int32_t> marked;
    int32_t current;
    int refreshes;
  } cases[] = {
      {"viewer confirmed", 0, true, 2, true, "1,2,3", {0, 1, 2}, 1, 1},
      {"viewer cancelled", 0, false, 1, true, "1,2,3", {}, 1, 0},
      {"current page not marked", 2, true, 2, true, "1,2,5", {0, 1, 4}, 2, 0},
      {"a font with FontFile cannot be checked", 1, true, 1, false, "1", {}, 0, 0},
      {"a font not embedded cannot be checked", 3, true, 1, false, "5", {}, 4, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    int viewers = 0;
    uint32_t glyphs_shown = 0;
    const bool previewable = c.row == 0 || c.row == 2;
    if (previewable)
      ui.OnModal({.caption = CMyFrame::kTitle}, [&](UiSession& s, HWND frame) {
        ++viewers;
        auto* view = static_cast<CReader_GlyphView*>(
            FwWnd::FromHandlePermanent(::GetDlgItem(frame, CMyFrame::kViewId)));
        if (view) glyphs_shown = view->Glyphs().GlyphCount();
        HWND button = ::FindWindowExW(frame, nullptr, u"Button", c.viewer_ok ? u"OK" : u"Cancel");
        RECT r = {};
        ::GetClientRect(button, &r);
        s.Click(button, {r.right / 2, r.bottom / 2});
        s.RunUntilIdle();
      });
    UINT state = 0;
    bool preview = false;
    std::string target_text;
    ui.OnModal(FromTemplate(Dlg::kTemplateId), [&](UiSession& s, HWND dialog) {
      const HWND list = ::GetDlgItem(dialog, Dlg::kList);
      ClickCheck(s, list, c.row);
      s.RunUntilIdle();
      state = CheckState(list, c.row);
      preview = ::IsWindowEnabled(::GetDlgItem(dialog, Dlg::kPreview));
      char16_t buffer[64] = {};
      ::GetDlgItemTextW(dialog, Dlg::kTarget, buffer, 64);
      target_text = Utf8(CKL_WideString(buffer));
      plat::test::PressButton(IDOK)(s, dialog);
    });
    FakeTarget target;
    target.current = c.current;
    Dlg dialog(Core(), &target);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(state, c.state_after);
    EXPECT_EQ(preview, c.preview_after);
    EXPECT_EQ(target_text, c.target);
    EXPECT_EQ(target.marked, c.marked);
    EXPECT_EQ(target.refreshes, c.refreshes);
    EXPECT_EQ(viewers, previewable ? 1 : 0);
    if (previewable) {
      EXPECT_GT(glyphs_shown, 100u);
      EXPECT_EQ(dialog.Entries()[static_cast<size_t>(c.row)]->label_count,
                c.viewer_ok ? static_cast<int32_t>(
                                  dialog.Entries()[static_cast<size_t>(c.row)]->labels.size() / 4)
                            : 0);
    }
  }
}

TEST_F(PDFFontsDialogTest, ViewerGlyphCountsEqualFontToolsMaxp) {
  if (CommandOutput(PAGORY_PYTHON " -c 'import fontTools, pikepdf' 2>/dev/null && echo yes")
          .empty())
    GTEST_SKIP() << "python3-fonttools or python3-pikepdf is not installed";
  // A document as another tool writes it: reportlab embeds subsets of the
  // two TrueType fonts.
  const std::string path = TempPath("reportlab.pdf");
  written.push_back(path);
  const std::string make =
      PAGORY_PYTHON
      " -c \"\n"
      "from reportlab.pdfgen import canvas\n"
      "from reportlab.pdfbase import pdfmetrics\n"
      "from reportlab.pdfbase.ttfonts import TTFont\n"
      "pdfmetrics.registerFont(TTFont('DejaVu', '" +
      std::string(kDejaVu) +
      "'))\n"
      "pdfmetrics.registerFont(TTFont('Liberation', '" +
      std::string(kLiberation) +
      "'))\n"
      "c = canvas.Canvas('" +
      path +
      "')\n"
      "for n in range(3):\n"
      "    c.setFont('DejaVu', 12); c.drawString(50, 700, 'Glyphs %d abc' % n)\n"
      "    c.setFont('Liberation', 12); c.drawString(50, 600, 'Serif xyz')\n"
      "    c.showPage()\n"
      "c.save()\n\" 2>/dev/null";
  if (std::system(make.c_str()) != 0) GTEST_SKIP() << "python3-reportlab could not write the file";
  // Per embedded program, fontTools' glyph count, in page order.
  const std::string count = PAGORY_PYTHON
                            " -c \"\n"
                            "import io, pikepdf\n"
                            "from fontTools.ttLib import TTFont\n"
                            "pdf = pikepdf.open('" +
                            path +
                            "')\n"
                            "seen = set()\n"
                            "for page in pdf.pages:\n"
                            "    for name, font in page.Resources.Font.items():\n"
                            "        d = font.get('/FontDescriptor')\n"
                            "        if d is None or '/FontFile2' not in d: continue\n"
                            "        fn = str(d.FontName)\n"
                            "        if fn in seen: continue\n"
                            "        seen.add(fn)\n"
                            "        t = TTFont(io.BytesIO(d.FontFile2.read_bytes()))\n"
                            "        print(fn.lstrip('/'), t['maxp'].numGlyphs)\n"
                            "\"";
  std::istringstream expected(CommandOutput(count));
  auto opened = OpenDoc(path);
  ASSERT_TRUE(opened);
  const auto entries = Dlg::CollectFonts(opened->GetPDFDocument());
  std::string name;
  uint32_t glyphs = 0;
  int checked = 0;
  while (expected >> name >> glyphs) {
    SCOPED_TRACE(name);
    const CReader_FontEntry* entry = nullptr;
    for (const auto& e : entries)
      if (name == static_cast<const char*>(e->name)) entry = e.get();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->pages, "1,2,3");
    const std::vector<uint8_t> program = Dlg::FontProgram(opened->GetPDFDocument(), *entry);
    CReader_GlyphSet set;
    ASSERT_EQ(set.Load(program.data(), program.size()), CReader_GlyphSet::LoadResult::kOk);
    EXPECT_EQ(set.GlyphCount(), glyphs);
    ++checked;
  }
  EXPECT_EQ(checked, 2);
}

}  // namespace
}  // namespace pdffonts_dialog_test
