// The save-as dialog and its text export: the bytes of the exported file,
// ranges taken downwards, the permission that forbids it, and the dialog's
// range check and type change driven as a user drives them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/core/config/creader_preferences.h"
#include "app/core/config/reader_language.h"
#include "app/core/resources/reader_resources.h"
#include "app/objects/application/creader_app.h"
#include "base/ckl_objectarray.h"
#include "dialogs/cpdf_dlgfilesaveas.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/page/cpdf_layouttextextractor.h"
#include "pdf/page/cpdf_pagedatamodule.h"
#include "platform/commdlg/commdlg_api.h"
#include "platform/controls/win_dialog.h"
#include "platform/shell/shell_api.h"
#include "platform/system/win_constants.h"
#include "platform/testing/commdlg_session.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"

namespace filesaveas_dialog_test {
namespace {

namespace fs = std::filesystem;
using plat::test::UiSession;

void EnsurePageModule() {
  static const bool ready = [] {
    if (!CPDF_ModuleRegistry::Instance()) CPDF_ModuleRegistry::CreateInstance();
    CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
    registry->InitPageModule(new CPDF_PageDataModule);
    registry->GetFontGlobals();
    registry->SetCodecModules(CKL_CodecModules::New());
    if (!KL_GetGraphicsModule()) KL_InitGraphicsEngine();
    return true;
  }();
  (void)ready;
}

// `count` pages whose text is "Page N".
std::string TextPdf(int count) {
  std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", ""};
  std::string kids;
  for (int i = 0; i < count; ++i) {
    const int page = static_cast<int>(objects.size()) + 1;
    kids += std::to_string(page) + " 0 R ";
    const std::string content = "BT /F1 24 Tf 72 700 Td (Page " + std::to_string(i + 1) + ") Tj ET";
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " +
                      std::to_string(page + 1) +
                      " 0 R /Resources << /Font << /F1 << /Type /Font /Subtype /Type1 "
                      "/BaseFont /Helvetica >> >> >> >>");
    objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                      "\nendstream");
  }
  objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) + " >>";
  std::string out = "%PDF-1.7\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(out.size());
    out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const size_t xref = out.size();
  out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char line[32];
    std::snprintf(line, sizeof(line), "%010zu 00000 n \n", offset);
    out += line;
  }
  out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return out;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class SaveAsDialog : public testing::Test {
 protected:
  // The system image lists of the file dialog live as long as the process:
  // made before any session counts image lists.
  static void SetUpTestSuite() {
    for (UINT size : {SHGFI_SMALLICON, SHGFI_LARGEICON}) {
      SHFILEINFOW info{};
      SHGetFileInfoW(u"/", 0, &info, sizeof info,
                     SHGFI_SYSICONINDEX | size | SHGFI_USEFILEATTRIBUTES);
    }
  }
  void SetUp() override {
    EnsurePageModule();
    Reader_RegisterProgramResources();
    Reader_SetApp(&reader);
    dir =
        fs::temp_directory_path() / ("filesaveas_" + std::to_string(::getpid()) + "_" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    saved_mode = Reader_GetPreferences().nTextSaveMode;
  }
  void TearDown() override {
    Reader_GetPreferences().nTextSaveMode = saved_mode;
    Reader_SetApp(nullptr);
    fs::remove_all(dir);
  }

  // Opens the bytes with the parser; the document, or null.
  CPDF_Document* Load(const std::string& bytes, const char* password = "") {
    data = bytes;
    parser = std::make_unique<CPDF_Parser>();
    parser->SetPassword(password);
    if (parser->OpenMemory(reinterpret_cast<const KL_BYTE*>(data.data()),
                           static_cast<KL_UINT32>(data.size()), false) != CPDF_Parser::kSuccess)
      return nullptr;
    return parser->GetDocument();
  }

  // A dialog over document whose chosen file is path, as after OK.
  std::unique_ptr<CPDF_DlgFileSaveAs> Dialog(CPDF_Document* document, const fs::path& path,
                                             int32_t current = 0) {
    auto dialog = std::make_unique<CPDF_DlgFileSaveAs>(
        nullptr, nullptr, 0, document, document->PageCount(), current, u"pdf", u"", 0,
        u"PDF Files(*.pdf)|*.pdf|TXT Files(*.txt)|*.txt|", nullptr);
    const std::u16string wide = path.u16string();
    std::copy(wide.begin(), wide.end(), dialog->m_ofn.lpstrFile);
    dialog->m_ofn.lpstrFile[wide.size()] = 0;
    return dialog;
  }

  // The page's lines as the extractor gives them with the default layout.
  std::string PageLines(CPDF_Document* document, int index) {
    CKL_WideStringArray lines;
    PDF_ExtractPageText(lines, document, document->PageDictAt(index), 78, 8 + 2 + 1 + 4);
    std::string out;
    for (int32_t i = 0; i < lines.GetSize(); ++i)
      out += std::string(static_cast<const char*>(lines[i].UTF8Encode())) + "\r\n";
    return out;
  }

  std::vector<std::u16string> Boxes(size_t first) {
    std::vector<std::u16string> out;
    const auto boxes = plat::test::MessageBoxes(ui);
    for (size_t i = first; i < boxes.size(); ++i) out.push_back(boxes[i].text);
    return out;
  }

  UiSession ui;
  plat::test::TestApp app;
  CReader_App reader;
  fs::path dir;
  std::string data;
  std::unique_ptr<CPDF_Parser> parser;
  int32_t saved_mode = 0;
};

TEST_F(SaveAsDialog, TheWholeDocumentIsWrittenAsUTF8WithSeparatorsAndCRLF) {
  CPDF_Document* document = Load(TextPdf(2));
  ASSERT_NE(document, nullptr);
  Reader_GetPreferences().nTextSaveMode = 0;
  auto dialog = Dialog(document, dir / "out.txt");
  ASSERT_TRUE(dialog->SaveAsText());
  const std::string lines1 = PageLines(document, 0);
  const std::string lines2 = PageLines(document, 1);
  ASSERT_NE(lines1.find("Page 1"), std::string::npos)
      << "[" << lines1 << "] " << document->PageCount();
  EXPECT_EQ(ReadFile(dir / "out.txt"),
            "\xEF\xBB\xBF----------------------- Page 1-----------------------\r\n\r\n" + lines1 +
                "\r\n----------------------- Page 2-----------------------\r\n\r\n" + lines2);
  EXPECT_EQ(CPDF_DlgFileSaveAs::PageSeparator(0),
            CKL_WideString(u"----------------------- Page 1-----------------------\n\n"));
}

TEST_F(SaveAsDialog, RangesAndTheCurrentPageChooseThePages) {
  CPDF_Document* document = Load(TextPdf(5));
  ASSERT_NE(document, nullptr);
  auto dialog = Dialog(document, dir / "r.txt", 1);
  auto pages_of = [&] {
    const std::string text = static_cast<const char*>(dialog->GetRangeText().UTF8Encode());
    std::string pages;
    for (size_t at = text.find("- Page "); at != std::string::npos;
         at = text.find("- Page ", at + 1))
      pages += text.substr(at + 7, 1);
    return pages;
  };
  Reader_GetPreferences().nTextSaveMode = 2;
  dialog->SetPageRange(4, 2);
  EXPECT_EQ(pages_of(), "543");
  dialog->SetPageRange(1, 1);
  EXPECT_EQ(pages_of(), "2");
  dialog->SetPageRange(-1, 2000000000);  // typed far outside: the pages there
  EXPECT_EQ(pages_of(), "12345");
  Reader_GetPreferences().nTextSaveMode = 1;
  EXPECT_EQ(pages_of(), "2");
  Reader_GetPreferences().nTextSaveMode = 0;
  EXPECT_EQ(pages_of(), "12345");
  EXPECT_EQ(dialog->GetPageText(7), CKL_WideString());
}

TEST_F(SaveAsDialog, ADocumentThatForbidsExtractionWritesNothing) {
  const fs::path plain = dir / "plain.pdf";
  std::ofstream(plain, std::ios::binary) << TextPdf(1);
  const fs::path locked = dir / "locked.pdf";
  const std::string command = "qpdf --encrypt '' owner 256 --extract=n -- '" + plain.string() +
                              "' '" + locked.string() + "' 2>/dev/null";
  if (std::system(command.c_str()) != 0) GTEST_SKIP() << "qpdf cannot encrypt";
  CPDF_Document* document = Load(ReadFile(locked));
  ASSERT_NE(document, nullptr);
  const size_t first = plat::test::MessageBoxes(ui).size();
  plat::test::AnswerMessageBox(ui, {u"#32770"}, IDOK);
  auto dialog = Dialog(document, dir / "no.txt");
  EXPECT_FALSE(dialog->SaveAsText());
  EXPECT_EQ(Boxes(first), std::vector<std::u16string>{
                              u"The document has insufficient permission for this operation"});
  EXPECT_FALSE(fs::exists(dir / "no.txt"));
}

// The template's child dialog inside the file dialog.
HWND ChildWith(HWND dialog, int id) {
  for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    if (::GetDlgItem(child, id)) return child;
  return nullptr;
}

std::u16string Text(HWND window) {
  char16_t buffer[512] = {};
  ::GetWindowTextW(window, buffer, 512);
  return buffer;
}

TEST_F(SaveAsDialog, TheRangeBoxesCheckTheirNumbersAndTheTypeSetsTheExtension) {
  CPDF_Document* document = Load(TextPdf(5));
  ASSERT_NE(document, nullptr);
  const size_t first = plat::test::MessageBoxes(ui).size();
  Reader_GetPreferences().nTextSaveMode = 2;
  std::u16string name_after_txt, name_after_pdf;
  BOOL range_enabled_for_pdf = TRUE;
  ui.OnModal({.predicate = [](HWND hwnd) { return plat::test::IsFileDialog(hwnd); }},
             [&](UiSession& s, HWND dialog) {
               HWND child = ChildWith(dialog, CPDF_DlgFileSaveAs::kFromCombo);
               ASSERT_NE(child, nullptr);
               range_enabled_for_pdf =
                   ::IsWindowEnabled(::GetDlgItem(child, CPDF_DlgFileSaveAs::kRangeRadio));
               HWND types = ::GetDlgItem(dialog, cmb1);
               ::SendMessageW(types, CB_SETCURSEL, 1, 0);
               ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELCHANGE),
                              reinterpret_cast<LPARAM>(types));
               s.RunUntilIdle();
               name_after_txt = Text(::GetDlgItem(dialog, cmb13));
               plat::test::AnswerMessageBox(s, {u"#32770"}, IDOK);
               HWND from = ::GetDlgItem(child, CPDF_DlgFileSaveAs::kFromCombo);
               ::SetWindowTextW(from, u"0");  // the combo reports the edit
               s.RunUntilIdle();
               ::SendMessageW(types, CB_SETCURSEL, 0, 0);
               ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELCHANGE),
                              reinterpret_cast<LPARAM>(types));
               s.RunUntilIdle();
               name_after_pdf = Text(::GetDlgItem(dialog, cmb13));
               plat::test::PressButton(IDCANCEL)(s, dialog);
             });
  CPDF_DlgFileSaveAs dialog(nullptr, nullptr, 0, document, 5, 0, u"pdf", u"report.pdf",
                            OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                            u"PDF Files(*.pdf)|*.pdf|TXT Files(*.txt)|*.txt|All Files(*.*)|*.*|",
                            nullptr);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_FALSE(range_enabled_for_pdf);
  EXPECT_EQ(name_after_txt, u"report.txt");
  EXPECT_EQ(name_after_pdf, u"report.pdf");
  EXPECT_EQ(Boxes(first), std::vector<std::u16string>{u"Please input the value between 1 and 5. "});
  EXPECT_EQ(Reader_GetPreferences().nFileSaveType, 0);
}

// Regression: a typed page past 32 bits wrapped ("4294967298" became page
// 2), so that the export took other pages than the ones asked for.
TEST_F(SaveAsDialog, RangeNumbersPastThirtyTwoBitsStayOutsideTheDocument) {
  CPDF_Document* document = Load(TextPdf(5));
  ASSERT_NE(document, nullptr);
  Reader_GetPreferences().nTextSaveMode = 2;
  ui.OnModal({.predicate = [](HWND hwnd) { return plat::test::IsFileDialog(hwnd); }},
             [&](UiSession& s, HWND dialog) {
               HWND child = ChildWith(dialog, CPDF_DlgFileSaveAs::kFromCombo);
               ASSERT_NE(child, nullptr);
               plat::test::AnswerMessageBox(s, {u"#32770"}, IDOK);
               ::SetWindowTextW(::GetDlgItem(child, CPDF_DlgFileSaveAs::kFromCombo),
                                u"-4294967295");
               s.RunUntilIdle();
               plat::test::AnswerMessageBox(s, {u"#32770"}, IDOK);
               ::SetWindowTextW(::GetDlgItem(child, CPDF_DlgFileSaveAs::kToCombo), u"4294967298");
               s.RunUntilIdle();
               ::SetWindowTextW(::GetDlgItem(dialog, cmb13), u"range.txt");
               plat::test::PressButton(IDOK)(s, dialog);
             });
  CPDF_DlgFileSaveAs dialog(
      nullptr, nullptr, 0, document, 5, 0, u"txt", (dir / "range.txt").u16string().c_str(),
      OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
      u"PDF Files(*.pdf)|*.pdf|TXT Files(*.txt)|*.txt|All Files(*.*)|*.*|", nullptr);
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_LT(dialog.GetFirstPage(), 0);
  EXPECT_GE(dialog.GetLastPage(), 5);
}

TEST_F(SaveAsDialog, ThePictureAreaIsAFlatFaceInTheDialogsColour) {
  CPDF_Document* document = Load(TextPdf(1));
  ASSERT_NE(document, nullptr);
  LONG type = -1;
  int face_pixels = 0, all_pixels = 0;
  ui.OnModal({.predicate = [](HWND hwnd) { return plat::test::IsFileDialog(hwnd); }},
             [&](UiSession& s, HWND dialog) {
               HWND child = ChildWith(dialog, CPDF_DlgFileSaveAs::kPictureButton);
               ASSERT_NE(child, nullptr);
               HWND picture = ::GetDlgItem(child, CPDF_DlgFileSaveAs::kPictureButton);
               type = ::GetWindowLongW(picture, GWL_STYLE) & 0x1F;
               ::InvalidateRect(picture, nullptr, TRUE);
               s.RunUntilIdle();
               RECT client{};
               ::GetClientRect(picture, &client);
               for (int y = 0; y < client.bottom; ++y)
                 for (int x = 0; x < client.right; ++x, ++all_pixels)
                   if (s.Pixel(picture, {x, y}) == ::GetSysColor(COLOR_BTNFACE)) ++face_pixels;
               plat::test::PressButton(IDCANCEL)(s, dialog);
             });
  CPDF_DlgFileSaveAs dialog(nullptr, nullptr, 0, document, 1, 0, u"pdf", u"report.pdf",
                            OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                            u"PDF Files(*.pdf)|*.pdf|TXT Files(*.txt)|*.txt|", nullptr);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(type, BS_OWNERDRAW);
  EXPECT_GT(all_pixels, 0);
  EXPECT_EQ(face_pixels, all_pixels);
}

}  // namespace
}  // namespace filesaveas_dialog_test
