// The cost of the page window's mouse-move services: 1,000 moves across a
// page full of text with web addresses, with the Hand tool current, once
// with the word under the cursor and the web-link look-ups on and once with
// both off; prints both times and their ratio.
//
//   bench_page_input [ROUNDS] [plain]
//                                 ROUNDS runs of each (default 5), the
//                                 fastest of each counted; "plain": the
//                                 same page without web addresses, whose
//                                 text is searched for them at every move
//
// Each move comes 12 ms after the previous one on the session's clock, so
// that every move is due for a word look-up.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/core/config/creader_preferences.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/ireader_viewhost.h"
#include "base/ckl_bytestring.h"
#include "bench/bench_util.h"
#include "pdf/devices/ckl_gdiplusext.h"
#include "pdf/document/cpdf_parser.h"
#include "platform/controls/controls_api.h"
#include "platform/framework/fw_wnd.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_window.h"
#include "shell/desktop/reader_utilities.h"
#include "shell/startup/reader_coremodules.h"
#include "shell/view/cpdf_tvpreview.h"
#include "shell/view/cpdf_tvpreviewowner.h"
#include "tools/text/creader_pagetext.h"

namespace page_input_bench {

// A letter page of 45 lines of 12-point Helvetica, each with words and,
// unless plain, one web address.
std::string TextPage(bool plain) {
  std::string content = "BT /F1 12 Tf 14 TL 40 760 Td\n";
  for (int line = 0; line < 45; ++line) {
    content += "(Line " + std::to_string(line) + " reads " +
               (plain ? "wwwexample" : "www.example") + std::to_string(line) +
               ".com and then some more plain words to the end) '\n";
  }
  content += "ET";
  bench_util::GeneratedPdf pdf;
  pdf.Add("<< /Type /Catalog /Pages 2 0 R >>");
  pdf.Add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  pdf.Add(
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 4 0 R >> "
      ">> /Contents 5 0 R >>");
  pdf.Add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  pdf.Add("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
          "\nendstream");
  return pdf.Finish();
}

class Owner : public CPDF_TVPreviewOwner {
 public:
  HWND GetOwnerWindow() override { return window; }
  CReader_Document* GetAppDocument() override { return document; }
  CReader_DocView* GetReaderDocView() override { return doc_view; }
  HWND window = nullptr;
  CReader_Document* document = nullptr;
  CReader_DocView* doc_view = nullptr;
};

class Host : public IReader_ViewHost {
 public:
  void GoToPage(int32_t page, CPDF_Array* dest) override {
    if (window) window->GoToDestination(page, dest);
  }
  IReader_PageWindow* GetPageWindow() override { return window; }
  void NotifyFrame() override {}
  int32_t GoesToPageBeforeCentring() override { return 0; }
  HWND GetWindowHandle() override { return window ? window->GetSafeHwnd() : nullptr; }
  CPDF_TVPreview* window = nullptr;
};

LRESULT OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Seconds for 1,000 moves on a zig-zag across the page's text.
double Moves(plat::test::UiSession& ui, HWND hwnd, const KL_RECT& page) {
  const auto start = std::chrono::steady_clock::now();
  const int width = page.right - page.left;
  const int height = page.bottom - page.top;
  for (int i = 0; i < 1000; ++i) {
    const int x = page.left + width / 10 + (i * 37) % (width * 8 / 10);
    const int y = page.top + height / 20 + (i * 13) % (height * 3 / 4);
    ui.Advance(12);
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
  }
  return bench_util::SecondsSince(start);
}

}  // namespace page_input_bench

int main(int argc, char** argv) {
  using namespace page_input_bench;
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const bool plain = argc > 2 && std::string(argv[2]) == "plain";
  plat::test::UiSession ui;
  plat::RegisterSystemControls();
  KL_InitWindowsDevices(false);
  plat::test::TestApp fw_app;
  CReader_CoreModules modules;
  if (!modules.Start()) return 1;
  Reader_InstallPageText();
  const std::string path = ui.SessionFolder() + "/text.pdf";
  if (FILE* file = std::fopen(path.c_str(), "wb")) {
    const std::string pdf = TextPage(plain);
    std::fwrite(pdf.data(), 1, pdf.size(), file);
    std::fclose(file);
  }
  CPDF_Parser parser;
  if (parser.OpenFile(CKL_ByteStringView(path.c_str()), false) != CPDF_Parser::kSuccess) return 1;
  double with = 1e9, without = 1e9;
  {
    CReader_App app;
    Reader_SetApp(&app);
    app.RegisterBuiltinTools();
    CReader_Document document(nullptr);
    document.Initialize(parser.GetDocument());
    Host host;
    CReader_DocView doc_view(&host);
    document.AddView(&doc_view);
    document.SetCurrentView(&doc_view);
    HWND top = ui.CreateTopLevel(u"Bench", OwnerProc, RECT{0, 0, 900, 1100});
    Owner owner;
    owner.window = top;
    owner.document = &document;
    owner.doc_view = &doc_view;
    auto window = std::make_unique<CPDF_TVPreview>();
    host.window = window.get();
    window->AttachView(&owner);
    if (!window->CreatePageWindow(FwWnd::FromHandle(top), RECT{0, 0, 850, 1080}, 1012)) return 1;
    window->SetPageAndScroll(0, 1);
    window->SetZoom(1, 1.0);
    ui.Settle(2000);
    Reader_SetCurrentTool(app.GetHandTool(), 0);
    const KL_RECT page = window->GetPageRect(0);
    HWND hwnd = window->GetSafeHwnd();
    CReader_Preferences& prefs = Reader_GetPreferences();
    for (int round = 0; round < rounds; ++round) {
      prefs.nGetWord = 1;
      prefs.bIsCheckTextLink = 1;
      with = std::min(with, Moves(ui, hwnd, page));
      prefs.nGetWord = 0;
      prefs.bIsCheckTextLink = 0;
      without = std::min(without, Moves(ui, hwnd, page));
    }
    Reader_SetCurrentTool(nullptr, 0);
    window->DestroyWindow();
    window.reset();
    DestroyWindow(top);
    document.RemoveView(&doc_view);
    Reader_SetApp(nullptr);
  }
  Reader_SetPageTextModelFactory(nullptr);
  modules.Stop();
  std::printf("1000 moves, word and link look-ups on:  %.3f ms\n", with * 1000);
  std::printf("1000 moves, word and link look-ups off: %.3f ms\n", without * 1000);
  std::printf("ratio on / off: %.2f\n", with / without);
  return 0;
}
