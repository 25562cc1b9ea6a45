#include "tools/text/tests/select_tool_test_util.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "pdf/page/tests/page_test_util.h"
#include "tools/text/creader_pagetext.h"

namespace select_tool_test {

namespace util_detail {

std::string Line(double y, const std::string& text) {
  char head[64];
  std::snprintf(head, sizeof head, "BT /F1 12 Tf 72 %g Td (", y);
  return head + text + ") Tj ET\n";
}

std::string PageContent(int page, bool blank_fourth, bool vertical_fifth) {
  const std::string n = std::to_string(page);
  if (page == 4 && blank_fourth) return "0 0 m 10 10 l S\n";
  // U+3042 U+3044 U+3046 U+3048 written down one column.
  if (page == 5 && vertical_fifth) return "BT /F2 20 Tf 300 600 Td (0B0D0F0H) Tj ET\n";
  if (page == 2)
    return Line(720, "Left column first line") +
           "BT /F1 12 Tf 320 720 Td (Right column first line) Tj ET\n";
  std::string content = Line(720, "Page " + n + " says the quick brown fox jumps.") +
                        Line(700, "A second sentence on page " + n + " is here.");
  if (page == 3)
    content += Line(680, "This line ends with a hyph-") + Line(660, "enated word and goes on.");
  return content;
}

CReader_UIManager* MakeProgressUI(CReader_App* app) { return new ProgressUI(app); }
void DestroyUI(CReader_UIManager* ui) { delete ui; }

CReader_DocService* MakeTool(IReader_Document* document) {
  auto* owner = dynamic_cast<CReader_Document*>(document);
  return owner ? Reader_CreateTextSelectTool(owner, 1) : nullptr;
}

}  // namespace util_detail

using namespace util_detail;

std::string FivePagePdf(bool blank_fourth, bool vertical_fifth) {
  std::vector<std::pair<int, std::string>> pieces = {
      {1, "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"},
      {2,
       "2 0 obj\n<< /Type /Pages /Kids [10 0 R 12 0 R 14 0 R 16 0 R 18 0 R] /Count 5 >>\n"
       "endobj\n"},
      {3,
       "3 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding "
       "/WinAnsiEncoding >>\nendobj\n"},
      {4,
       "4 0 obj\n<< /Type /Font /Subtype /Type0 /BaseFont /Gothic /Encoding /UniJIS-UCS2-V "
       "/DescendantFonts [5 0 R] >>\nendobj\n"},
      {5,
       "5 0 obj\n<< /Type /Font /Subtype /CIDFontType0 /BaseFont /Gothic /CIDSystemInfo "
       "<< /Registry (Adobe) /Ordering (Japan1) /Supplement 2 >> >>\nendobj\n"},
  };
  for (int page = 1; page <= 5; ++page) {
    const int object = 8 + 2 * page;
    const std::string content = PageContent(page, blank_fourth, vertical_fifth);
    pieces.push_back({object, std::to_string(object) +
                                  " 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] "
                                  "/Resources << /Font << /F1 3 0 R /F2 4 0 R >> >> /Contents " +
                                  std::to_string(object + 1) + " 0 R >>\nendobj\n"});
    pieces.push_back({object + 1, std::to_string(object + 1) + " 0 obj\n<< /Length " +
                                      std::to_string(content.size()) + " >>\nstream\n" + content +
                                      "\nendstream\nendobj\n"});
  }
  return page_test::PdfWithXref(std::move(pieces));
}

UiHooksInstalled::UiHooksInstalled() {
  Reader_UIManagerHooks hooks;
  hooks.create = MakeProgressUI;
  hooks.destroy = DestroyUI;
  Reader_SetUIManagerHooks(hooks);
  Reader_InstallPageText();
  Reader_SetTextSelectionFactory(MakeTool);
}

UiHooksInstalled::~UiHooksInstalled() {
  Reader_SetTextSelectionFactory(nullptr);
  Reader_SetUIManagerHooks({});
}

Pages::Pages(bool blank_fourth, const WindowMaker& make_window, bool vertical_fifth)
    : file_(FivePagePdf(blank_fourth, vertical_fifth)) {
  program.SetRegistryKey(u"Tanvik");
  ok_ = parser_.OpenMemory(reinterpret_cast<const KL_BYTE*>(file_.data()),
                           static_cast<KL_UINT32>(file_.size()), false) == CPDF_Parser::kSuccess;
  if (!ok_) return;
  document.Initialize(parser_.GetDocument());
  window =
      make_window ? make_window(&document) : std::make_unique<view_test::FakePageWindow>(&document);
  window->client = KL_RECT{0, 0, 700, 4000};
  window->doc_view = &doc_view;
  host.window = window.get();
  doc_view.SetViewHost(&host);
  document.AddView(&doc_view);
  document.SetCurrentView(&doc_view);
  for (int32_t page = 0; page < 5; ++page) {
    views_[page] = window->Place(page, 0, page * 800, 1.0, &doc_view);
    document.GetPage(page)->AddPageView(views_[page]);
  }
  handler = std::make_unique<CReader_TextSelectionHandler>(&f.app);
  f.app.RegisterSelectionHandler(handler.get());
}

Pages::~Pages() {
  if (handler) f.app.UnregisterSelectionHandler(handler.get());
  if (!ok_) return;
  document.ClearSelection(0);
  for (int32_t page = 0; page < 5; ++page) document.GetPage(page)->RemovePageView(views_[page]);
  document.RemoveView(&doc_view);
}

CKL_FloatRect Pages::CharBox(int32_t page, int32_t index) {
  CKL_RectArray rects;
  IReader_PageText* model = text(page);
  if (!model || model->GetCharRects(index, 1, rects) < 1) return CKL_FloatRect();
  return rects[0];
}

POINT Pages::At(int32_t page, int32_t index, bool leading) {
  const CKL_FloatRect box = CharBox(page, index);
  const float x = box.left + (box.right - box.left) * (leading ? 0.3f : 0.7f);
  const float y = (box.bottom + box.top) / 2;
  int32_t device_x = 0, device_y = 0;
  views_[page]->PageToDevice(x, y, &device_x, &device_y);
  return POINT{device_x, device_y};
}

CReader_TextCaretPos Pages::Caret(int32_t page, int32_t index, bool leading) {
  CReader_TextCaretPos caret;
  if (IReader_PageText* model = text(page)) model->GetCaretAtChar(index, caret, leading);
  return caret;
}

std::string Narrow(const CKL_WideString& text) {
  return static_cast<const char*>(text.UTF8Encode());
}

}  // namespace select_tool_test
