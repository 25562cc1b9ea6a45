// libFuzzer target over the page window: the input describes a PDF (page
// count, each page's box and Rotate; every page has text, two links, a
// square, two form fields and a highlight, handled by the reader's
// annotation framework, form filler and text markup handlers) and a script
// of operations (navigation to pages, positions and destinations, zoom
// modes and factors, scroll-bar messages, wheel deltas, keys, window sizes,
// display modes, rotations, page edits, mouse buttons and moves, the middle
// button's panning, ruler guides, link and word look-ups, a tool, focus on
// annotations, moved highlight quads, Select All and the text selection
// tool) run to idle in one headless session per
// process. The application, its modules and the top-level window are made
// once; an input makes its document and page window and frees them. The
// windows are tiny, so that a paint is quick. Before the input's end only
// steps on the annotations or the clock, and steps that scroll (the page
// window paints each scroll at once), paint.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "annot/annots/creader_annotcapture.h"
#include "annot/modules/creader_baseannotmodule.h"
#include "annot/modules/creader_systemhandle.h"
#include "annot/undo/creader_undomodule.h"
#include "app/core/config/creader_preferences.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_viewhost.h"
#include "app/objects/tools/creader_tool.h"
#include "base/ckl_bytestring.h"
#include "base/fuzz/fuzz_flags.h"
#include "forms/creader_baseformmodule.h"
#include "forms/creader_formfillermodule.h"
#include "forms/creader_widgetannothandler.h"
#include "markup/comments/module/creader_markupannotmodule.h"
#include "markup/types/textmarkup/creader_textmarkupannot.h"
#include "markup/types/textmarkup/creader_textmarkupmodule.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/devices/ckl_gdiplusext.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/fuzz/pdf_from_objects.h"
#include "pdf/page/cpdf_pagedatamodule.h"
#include "platform/controls/controls_api.h"
#include "platform/framework/fw_wnd.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_window.h"
#include "shell/desktop/reader_utilities.h"
#include "shell/view/cpdf_tvpreview.h"
#include "shell/view/cpdf_tvpreviewowner.h"
#include "tools/text/select/creader_selecttextapptool.h"
#include "tools/text/select/creader_selecttextmodule.h"

void* KL_PageViewFuzzStart(plat::test::UiSession& ui);
void KL_PageViewFuzzEnd(void* program);
int KL_PageViewFuzzRun(void* program, const uint8_t* data, size_t size);

namespace pageview_fuzzer {

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Done() const { return at_ >= size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  int32_t Int() {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = value << 8 | Byte();
    return static_cast<int32_t>(value);
  }
  // Mostly small, now and then extreme.
  int32_t Small() { return Byte() % 8 == 0 ? Int() : static_cast<int8_t>(Byte()) * 8; }
  float Float() {
    switch (Byte() % 5) {
      case 0:
        return static_cast<float>(Int());
      case 1:
        return -1.0f;
      case 2:
        return 1e30f;
      default:
        return static_cast<float>(Byte()) / 16.0f;
    }
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// Objects every page shares: a font and a line of text with words, a web
// address and a mail address, for the word and link look-ups.
void AddPageText(std::vector<std::string>& objects, std::string* entries) {
  const std::string content = "BT /F1 14 Tf 10 20 Td (Go www.example.com or a@b.org now) Tj ET";
  objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  const size_t font = objects.size();
  objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                    "\nendstream");
  *entries = " /Resources << /Font << /F1 " + std::to_string(font) + " 0 R >> >> /Contents " +
             std::to_string(font + 1) + " 0 R";
}

// Each page: its box and Rotate from the input, the shared text, and
// annotations on it: a link to the next page, a link to a web address, a
// square with its own appearance, a text field and a check box of the
// document's form, and a highlight over the text.
std::string MakePdf(Reader& in, int pages) {
  std::vector<std::string> objects{"", ""};
  std::string kids;
  std::string text;
  AddPageText(objects, &text);
  const std::string square = "0 0 1 rg 0 0 20 20 re f";
  objects.push_back("<< /Type /XObject /Subtype /Form /BBox [0 0 20 20] /Length " +
                    std::to_string(square.size()) + " >>\nstream\n" + square + "\nendstream");
  const size_t square_ap = objects.size();
  std::string fields;
  std::vector<int> page_numbers;
  for (int i = 0; i < pages; ++i)
    page_numbers.push_back(static_cast<int>(objects.size()) + 1 + i * 7);
  for (int i = 0; i < pages; ++i) {
    const int number = static_cast<int>(objects.size()) + 1;
    const std::string width = std::to_string(in.Byte() % 4 == 0 ? in.Int() : in.Byte() + 1);
    const std::string height = std::to_string(in.Byte() + 1);
    const std::string page = std::to_string(number);
    std::string annots;
    for (int a = 1; a <= 6; ++a) annots += std::to_string(number + a) + " 0 R ";
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + width + " " + height +
                      "] /Rotate " + std::to_string(in.Byte() % 5 * 90) + text + " /Annots [" +
                      annots + "] >>");
    const std::string next = std::to_string(page_numbers[(i + 1) % pages]);
    objects.push_back("<< /Type /Annot /Subtype /Link /Rect [5 5 60 25] /Border [0 0 1] /Dest [" +
                      next + " 0 R /XYZ 0 " + height + " 0] >>");
    objects.push_back(
        "<< /Type /Annot /Subtype /Link /Rect [60 5 120 25] /A << /S /URI /URI "
        "(https://example.com/) >> >>");
    objects.push_back("<< /Type /Annot /Subtype /Square /Rect [10 30 30 50] /C [1 0 0] /P " + page +
                      " 0 R /AP << /N " + std::to_string(square_ap) + " 0 R >> >>");
    objects.push_back(
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (text" + std::to_string(i) +
        ") /V (Fill me) /DA (/Helv 9 Tf 0 g) /Rect [10 55 110 75] /MK << /BC [0 0 1] >> /P " +
        page + " 0 R >>");
    objects.push_back("<< /Type /Annot /Subtype /Widget /FT /Btn /T (check" + std::to_string(i) +
                      ") /V /Off /AS /Off /Rect [115 55 130 70] /MK << /CA (4) >> /P " + page +
                      " 0 R >>");
    // Over the line of text; a run may move its quads anywhere.
    objects.push_back(
        "<< /Type /Annot /Subtype /Highlight /Rect [8 18 200 36] /C [1 1 0] /T (Fuzz) /P " + page +
        " 0 R /QuadPoints [8 36 200 36 8 18 200 18] >>");
    kids += page + " 0 R ";
    fields += std::to_string(number + 4) + " 0 R " + std::to_string(number + 5) + " 0 R ";
  }
  objects[0] = "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [" + fields +
               "] /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv 3 0 R >> >> >> >>";
  objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>";
  return pdf_fuzz::PdfFromObjects(objects);
}

class Owner : public CPDF_TVPreviewOwner {
 public:
  HWND GetOwnerWindow() override { return window; }
  CReader_Document* GetAppDocument() override { return document; }
  CReader_DocView* GetReaderDocView() override { return doc_view; }
  int32_t IsFullScreen() override { return full_screen; }
  int32_t AreRulersShown() override { return rulers; }
  int32_t AreGuidesShown() override { return guides; }
  void SetGuidesShown(int32_t shown) override { guides = shown; }
  HWND window = nullptr;
  CReader_Document* document = nullptr;
  CReader_DocView* doc_view = nullptr;
  int32_t full_screen = 0;
  int32_t rulers = 0;
  int32_t guides = 0;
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

// A tool whose answers, all-input flag and capture request come from the
// input.
class FuzzTool : public CReader_Tool {
 public:
  CKL_ByteString GetName() override { return "Fuzz"; }
  void Activate(intptr_t) override {}
  int32_t IsCapturing() override { return capturing; }
  int32_t OnKeyDown(uint32_t, uint32_t) override { return answer & 1; }
  int32_t OnKeyUp(uint32_t, uint32_t) override { return answer & 1; }
  int32_t OnChar(uint32_t, uint32_t) override { return answer & 1; }
  int32_t OnLButtonDown(CReader_PageView*, uint32_t, const POINT*) override { return answer & 2; }
  int32_t OnLButtonUp(CReader_PageView*, uint32_t, const POINT*) override { return answer & 2; }
  int32_t OnLButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return answer & 2; }
  int32_t OnMouseMove(CReader_PageView* pv, uint32_t, const POINT*) override {
    // A page view of the event must be alive: touch it.
    if (pv) pv->GetPageIndex();
    return answer & 4;
  }
  int32_t OnRButtonDown(CReader_PageView*, uint32_t, const POINT*) override { return answer & 2; }
  int32_t OnRButtonUp(CReader_PageView*, uint32_t, const POINT*) override { return answer & 8; }
  int32_t OnRButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return answer & 2; }
  int32_t OnMouseWheel(CReader_PageView*, uint32_t, int32_t, const POINT*) override {
    return answer & 16;
  }
  int32_t OnHover(CReader_PageView* pv, const POINT*) override {
    if (pv) pv->GetPageIndex();
    return 0;
  }
  int32_t OnDraw(CReader_DocView*, HDC, CKL_RenderDevice*, intptr_t) override { return 0; }
  int32_t KeepsCapture() override { return answer & 32 ? 1 : 0; }
  int32_t capturing = 0;
  int32_t answer = 0;
};

// Mouse, wheel, middle-button and key input, through the session's input
// path (capture and button state included) or sent to the window, and the
// page window's guide and link services.
void RunInputOperation(Reader& in, CPDF_TVPreview& window, plat::test::UiSession& ui, Owner& owner,
                       FuzzTool& tool) {
  HWND hwnd = window.GetSafeHwnd();
  // Each read in its own statement: the order of arguments is unspecified.
  const int32_t x = in.Small();
  const int32_t y = in.Small();
  const POINT point{x, y};
  POINT screen = point;
  ClientToScreen(hwnd, &screen);
  const LPARAM at = MAKELPARAM(point.x & 0xFFFF, point.y & 0xFFFF);
  static const UINT kKeys[] = {VK_SPACE, VK_PRIOR, VK_NEXT, VK_UP,     VK_DOWN,   VK_LEFT,
                               VK_RIGHT, VK_HOME,  VK_END,  VK_DELETE, VK_ESCAPE, 'A'};
  switch (in.Byte() % 12) {
    case 0:
      ui.InjectPointer(screen, in.Byte() & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_SHIFT));
      break;
    case 1: {
      static const UINT kButtons[] = {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK,
                                      WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK,
                                      WM_MBUTTONDOWN, WM_MOUSEMOVE, WM_MOUSELEAVE};
      const UINT message = kButtons[in.Byte() % 9];
      const WPARAM buttons = in.Byte() & 0x1F;
      SendMessageW(hwnd, message, buttons, at);
      break;
    }
    case 2: {
      const WORD keys = in.Byte() & MK_CONTROL;
      const WORD delta = static_cast<WORD>(in.Small() & 0xFFFF);
      SendMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(keys, delta),
                   MAKELPARAM(screen.x & 0xFFFF, screen.y & 0xFFFF));
      break;
    }
    case 3: {
      const UINT key = kKeys[in.Byte() % 12];
      const bool down = in.Byte() & 1;
      ui.InjectKey(key, down);
      break;
    }
    case 4: {
      static const UINT kKeyMessages[] = {WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN};
      const UINT message = kKeyMessages[in.Byte() % 4];
      const WPARAM key = kKeys[in.Byte() % 12];
      const LPARAM repeat = in.Byte() % 4;
      SendMessageW(hwnd, message, key, repeat);
      break;
    }
    case 5:
      // Middle-button panning: the marker, then time for the scroller.
      SendMessageW(hwnd, WM_MBUTTONDOWN, MK_MBUTTON, at);
      ui.Advance(in.Byte());
      break;
    case 6:
      owner.rulers = in.Byte() & 1;
      owner.guides = in.Byte() & 1;
      break;
    case 7:
      if (in.Byte() & 1) {
        window.DropVerticalGuide(point.x);
      } else {
        window.DropHorizontalGuide(point.y);
      }
      break;
    case 8:
      switch (in.Byte() % 4) {
        case 0:
          window.BeginGuideDrag(point.x, point.y);
          break;
        case 1:
          window.DragGuide(point.x, point.y);
          break;
        case 2:
          window.DropGuide(point.x, point.y);
          break;
        default:
          window.DeleteSelectedGuide();
          break;
      }
      break;
    case 9:
      Reader_GetPreferences().bIsCheckTextLink = in.Byte() & 1;
      Reader_GetPreferences().nGetWord = in.Byte() & 1;
      Reader_GetPreferences().bHandToolSelect = in.Byte() & 1;
      window.HitTestLink(point.x, point.y);
      break;
    case 10:
      tool.capturing = in.Byte() & 1;
      tool.answer = in.Byte();
      Reader_SetCurrentTool(in.Byte() & 1 ? &tool : nullptr, 0);
      break;
    default:
      if (CReader_PageView* pv = window.GetPageView(in.Byte() % 8)) {
        const int32_t width = in.Small();
        const int32_t height = in.Small();
        auto plus = [](int32_t a, int32_t b) {
          return static_cast<int32_t>(static_cast<int64_t>(a) + b);
        };
        pv->SetCaptureRect(KL_RECT{point.x, point.y, plus(point.x, width), plus(point.y, height)});
      }
      break;
  }
}

// The annotations through their handlers and the text selection: an
// annotation selected (drawn with its mark) and the focus killed, the highlight's quads
// moved (to huge and singular places too), Select All, and the text
// selection tool made current for the mouse steps that follow.
void RunAnnotOperation(Reader& in, CPDF_TVPreview& window, CReader_Document& document) {
  // Each read in its own statement, whatever is found.
  CReader_PageView* pv = window.GetPageView(in.Byte() % 8);
  const uint8_t pick = in.Byte();
  CReader_Page* page = pv ? pv->GetPage() : nullptr;
  const int32_t count = page ? page->CountAnnots() : 0;
  CReader_Annot* annot = count > 0 ? page->GetAnnot(pick % count) : nullptr;
  switch (in.Byte() % 5) {
    case 0:
      // Selected as a click would select it: the router focuses it too.
      if (auto* framework =
              dynamic_cast<CReader_BaseAnnotModule*>(Reader_GetApp()->GetModuleByName("BaseAnnot"));
          framework && framework->GetRouter() && annot) {
        framework->GetRouter()->SelectAnnot(&document, annot);
      }
      break;
    case 1:
      document.KillFocusAnnot(0);
      break;
    case 2:
      if (auto* markup = dynamic_cast<CReader_TextMarkupAnnot*>(annot)) {
        CPDF_Array* quads = CPDF_Array::Create();
        for (int i = 0; quads && i < 8; ++i) quads->AppendNumber(in.Float());
        pv->InvalidateAnnotRect(markup);
        markup->SetQuadPoints(quads);
        pv->InvalidateAnnotRect(markup);
      }
      break;
    case 3:
      if (document.CanSelectAll()) document.SelectAll();
      break;
    default:
      if (CReader_SelectTextModule* select = Reader_GetSelectTextModule())
        Reader_SetCurrentTool(select->GetTool(), 0);
      break;
  }
}

// Runs one step; answers whether the window is to be painted after it:
// after a step on the annotations or one that lets time pass. The others
// (navigation, sizes, input) are painted with the input's last step; one
// that scrolls has painted already, as the page window paints each scroll
// at once.
bool RunOperation(Reader& in, CPDF_TVPreview& window, CReader_Document& document,
                  plat::test::UiSession& ui, Owner& owner, FuzzTool& tool) {
  HWND hwnd = window.GetSafeHwnd();
  const uint8_t op = in.Byte() % 22;
  switch (op) {
    case 0:
      window.SetPageAndScroll(in.Small(), in.Byte() & 1);
      break;
    case 1:
      window.GoToPosition(in.Small(), in.Float(), in.Float());
      break;
    case 2: {
      std::unique_ptr<CPDF_Array, CPDF_ObjectReleaser> dest(CPDF_Array::Create());
      static const char* const kKinds[] = {"XYZ", "Fit", "FitH", "FitV", "FitR", "FitB", "Bogus"};
      dest->AppendInteger(in.Small());
      dest->AppendName(kKinds[in.Byte() % 7]);
      for (int i = in.Byte() % 5; i > 0; --i) dest->AppendNumber(in.Float());
      window.GoToDest(dest.get());
      break;
    }
    case 3:
      window.SetZoom(in.Byte() % 9, static_cast<double>(in.Float()));
      break;
    case 4:
      if (in.Byte() & 1) {
        window.ZoomIn();
      } else {
        window.ZoomOut();
      }
      break;
    case 5:
      if (in.Byte() & 1) {
        window.RotateClockwise();
      } else {
        window.RotateCounterClockwise();
      }
      break;
    case 6:
      SendMessageW(hwnd, (in.Byte() & 1) ? WM_VSCROLL : WM_HSCROLL,
                   MAKEWPARAM(in.Byte() % 9, in.Small() & 0xFFFF), 0);
      break;
    case 7:
      window.OnWheelDefault(in.Byte() & MK_CONTROL, static_cast<short>(in.Small()), in.Small(),
                            in.Small());
      break;
    case 8:
      window.HandleScrollKey(33 + in.Byte() % 8);
      break;
    case 9:
      // Small sizes: every step paints the whole client.
      SetWindowPos(hwnd, nullptr, 0, 0, in.Byte() % 32 * 3, in.Byte() % 32 * 3, SWP_NOZORDER);
      break;
    case 10:
      window.SetDisplayMode(in.Byte() % 6);
      break;
    case 11:
      window.SetDisplayModeKeepPosition(in.Byte() % 5);
      break;
    case 12:
      if (in.Byte() & 1) {
        window.GoBack();
      } else {
        window.GoForward();
      }
      break;
    case 13:
      window.CenterPagePoint(in.Small(), in.Float(), in.Float());
      break;
    case 14:
      document.DeletePages(in.Byte() % 8, 1 + in.Byte() % 2);
      break;
    case 15:
      document.ExchangePages(in.Byte() % 8, in.Byte() % 8);
      break;
    case 16:
      document.SetPageRotation(in.Byte() % 8, in.Byte() % 4);
      break;
    case 17:
      owner.full_screen = in.Byte() & 1;
      if (owner.full_screen) window.OnEnterFullScreen();
      window.ApplyDisplayPreferences();
      break;
    case 18:
      window.ScrollByDelta(in.Small(), in.Small(), in.Byte() & 1);
      break;
    case 19:
      RunInputOperation(in, window, ui, owner, tool);
      break;
    case 21:
      RunAnnotOperation(in, window, document);
      break;
    default:
      ui.Advance(in.Byte() * 4);
      break;
  }
  return op == 20 || op == 21;
}

// The core modules pages are parsed, drawn and given fonts with; started
// once, before the first file is parsed.
void EnsureCore() {
  if (CPDF_ModuleRegistry::CreateInstance()) {
    CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
    if (!registry->GetCodecModules()) registry->SetCodecModules(CKL_CodecModules::New());
  }
  static bool page_module = false;
  if (!page_module) {
    page_module = true;
    CPDF_ModuleRegistry::Instance()->InitPageModule(new CPDF_PageDataModule);
  }
}

// What every input runs in, made once: the application with the reader's
// annotation modules (the framework's router and handlers, the forms
// module's widget handler and the form filler behind it, the comments and
// text markup modules) and the text selection, the tool and a tiny
// top-level window.
// An input makes only its document, its view and its page window.
class Program {
 public:
  explicit Program(plat::test::UiSession& ui) : ui_(ui) {
    EnsureCore();
    Reader_SetApp(&app_);
    table_[0] = Reader_CreateSystemHandleModule;
    table_[2] = Reader_CreateUndoModule;
    table_[4] = Reader_CreateBaseAnnotModule;
    table_[8] = Reader_CreateSelectTextModule;
    table_[13] = Reader_CreateBaseFormModule;
    table_[16] = Reader_CreateFormFillerModule;
    table_[21] = Reader_CreateMarkupAnnotModule;
    table_[26] = Reader_CreateTextMarkupModule;
    app_.SetModuleFactoryTable(table_);
    app_.InitModules();
    // Registered with the application, whose module release shuts it down.
    app_.RegisterTool(&tool_);
    top_ = MakeTop();
  }
  ~Program() {
    if (top_) DestroyWindow(top_);
    app_.ReleaseModulesAndPlugins();
    Reader_SetApp(nullptr);
    ui_.RunUntilIdle();
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Runs one input; answers the number of steps run in a page window.
  int Run(const uint8_t* data, size_t size);

 private:
  // Frameless: a press anywhere off the page window lands in this window's
  // client. A caption would start its move loop, which waits for a mouse
  // the session never moves; the session then closes the window, and every
  // later input would find no window to make its page window in.
  HWND MakeTop() {
    HWND top = CreateWindowExW(0, FwDefaultWindowClass(), u"Fuzz", WS_POPUP | WS_VISIBLE, 0, 0, 48,
                               40, nullptr, nullptr, nullptr, nullptr);
    if (top) SetWindowLongPtrW(top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OwnerProc));
    ui_.RunUntilIdle();
    return top;
  }

  plat::test::UiSession& ui_;
  FuzzTool tool_;
  CReader_App app_;
  CReader_ModuleFactory table_[CReader_App::kModuleTableSize] = {};
  HWND top_ = nullptr;
};

constexpr int kMaxSteps = 40;

int Program::Run(const uint8_t* data, size_t size) {
  Reader in(data, size);
  std::string pdf = MakePdf(in, 1 + in.Byte() % 8);
  CPDF_Parser parser;
  if (parser.OpenMemory(reinterpret_cast<const uint8_t*>(pdf.data()),
                        static_cast<KL_UINT32>(pdf.size()), false) != CPDF_Parser::kSuccess)
    return 0;
  if (!IsWindow(top_)) top_ = MakeTop();
  tool_.capturing = 0;
  tool_.answer = 0;
  int steps = 0;
  // The run may switch these on; later runs and tests start from the same.
  CReader_Preferences& prefs = Reader_GetPreferences();
  const int32_t saved[] = {prefs.bIsCheckTextLink, prefs.nGetWord, prefs.bHandToolSelect};
  {
    CReader_Document document(nullptr);
    document.Initialize(parser.GetDocument());
    Host host;
    CReader_DocView doc_view(&host);
    document.AddView(&doc_view);
    document.SetCurrentView(&doc_view);
    app_.AddDocument(&document);
    app_.FireDocumentOpened(&document);
    Owner owner;
    owner.window = top_;
    owner.document = &document;
    owner.doc_view = &doc_view;
    auto window = std::make_unique<CPDF_TVPreview>();
    host.window = window.get();
    window->AttachView(&owner);
    if (window->CreatePageWindow(FwWnd::FromHandle(top_), RECT{0, 0, 40, 32}, 1012)) {
      window->SetPageAndScroll(0, 1);
      // Painting is most of a step's time: a step that asks for no paint
      // has what it invalidated dropped, and the input's end paints the
      // whole window once in the state the steps left.
      HWND hwnd = window->GetSafeHwnd();
      for (; !in.Done() && steps < kMaxSteps; ++steps) {
        if (!RunOperation(in, *window, document, ui_, owner, tool_)) ValidateRect(hwnd, nullptr);
        ui_.RunUntilIdle();
      }
      InvalidateRect(hwnd, nullptr, FALSE);
      ui_.RunUntilIdle();
      // The middle button's scroller gets a quarter of a second, then stops
      // as a click would stop it: left to the settling below, it scrolls to
      // the document's end one tick and one paint at a time, most of such
      // an input's time. Buttons and keys the input left down go up before
      // the window goes.
      if (window->IsAutoScrollerRunning()) ui_.Settle(250);
      window->HideMarker();
      ui_.InjectPointer(POINT{0, 0}, 0);
      for (UINT key : {VK_SPACE, VK_SHIFT, VK_CONTROL}) ui_.InjectKey(key, false);
      Reader_SetCurrentTool(nullptr, 0);
      ui_.Settle(2000);
      window->DestroyWindow();
    }
    window.reset();
    host.window = nullptr;
    document.KillFocusAnnot(0);
    app_.FireDocumentWillClose(&document);
    app_.FireDocumentClosed(&document);
    app_.RemoveDocument(&document);
    document.RemoveView(&doc_view);
  }
  prefs.bIsCheckTextLink = saved[0];
  prefs.nGetWord = saved[1];
  prefs.bHandToolSelect = saved[2];
  ui_.RunUntilIdle();
  return steps;
}

}  // namespace pageview_fuzzer

// The program inputs run in, made in a running session (with the system
// controls and the window devices) and ended before it.
void* KL_PageViewFuzzStart(plat::test::UiSession& ui) { return new pageview_fuzzer::Program(ui); }
void KL_PageViewFuzzEnd(void* program) { delete static_cast<pageview_fuzzer::Program*>(program); }

int KL_PageViewFuzzRun(void* program, const uint8_t* data, size_t size) {
  return static_cast<pageview_fuzzer::Program*>(program)->Run(data, size);
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  kl_fuzz::AddDefaultFlags(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Nothing reads the kept session's message trace, which would otherwise
  // keep every message of the run.
  static plat::test::UiSession* session = [] {
    auto* made = new plat::test::UiSession;
    made->SetTraceRecording(false);
    plat::RegisterSystemControls();
    KL_InitWindowsDevices(false);
    return made;
  }();
  static plat::test::TestApp* app = new plat::test::TestApp;
  (void)app;
  static void* program = KL_PageViewFuzzStart(*session);
  KL_PageViewFuzzRun(program, data, size);
  return 0;
}
#endif
