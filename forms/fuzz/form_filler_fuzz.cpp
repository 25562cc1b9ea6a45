#include "forms/fuzz/form_filler_fuzz.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "annot/actions/creader_actionhandler.h"
#include "annot/annots/creader_annotcapture.h"
#include "annot/modules/creader_systemhandle.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/tests/app_test_fakes.h"
#include "app/objects/tests/view_test_fakes.h"
#include "forms/creader_baseformmodule.h"
#include "forms/creader_formfiller.h"
#include "forms/creader_formfillermodule.h"
#include "forms/creader_widget.h"
#include "forms/creader_widgetannothandler.h"
#include "forms/tests/running_filler_app.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/page/cpdf_pagedatamodule.h"
#include "platform/win/win_message.h"

int PDF_FormFuzzDocument(CPDF_Document* document);

namespace form_filler_fuzz_detail {

// Bounds the work one input may cause.
constexpr int32_t kMaxPages = 3;
constexpr size_t kMaxWidgets = 24;
constexpr uint32_t kBackspace = 0x08;
constexpr uint32_t kDown = 0x28;

// What a user types into each field: digits and letters, a CJK character
// (the native-face lookups), a deletion and a list arrow.
constexpr uint32_t kTyped[] = {'7', 'x', 0x4E2D, 0x65E5, kBackspace, kDown, ' '};

// The core modules documents make fonts and appearances with; started once.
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
  if (!KL_GetGraphicsModule()) KL_InitGraphicsEngine();
}

void SetLastInput(UINT message, WPARAM key) {
  MSG last{};
  last.message = message;
  last.wParam = key;
  Reader_SetLastInputMessage(last);
}

// The input opened as a document with one view in the running filler's
// application, and closed as the reader closes a document (focus killed,
// the will-close and closed events, the document and its view removed), so
// that the application can open the next one.
// The parser stays with the caller, whose document outlives the run.
struct RunningForm {
  RunningForm(forms_test::RunningFillerApp& running, CPDF_Document* opened)
      : app(running), filler(running.filler) {
    if (!running.module || !filler || !opened) return;
    document = std::make_unique<CReader_Document>(&running.owner);
    document->Initialize(opened);
    window = std::make_unique<view_test::FakePageWindow>(document.get());
    view_host.window = window.get();
    view.SetViewHost(&view_host);
    window->doc_view = &view;
    document->AddView(&view);
    document->SetCurrentView(&view);
    app.app.AddDocument(document.get());
    app.app.FireDocumentOpened(document.get());
  }
  ~RunningForm() {
    if (document) {
      document->KillFocusAnnot(0);
      app.app.FireDocumentWillClose(document.get());
      app.app.FireDocumentClosed(document.get());
      app.app.RemoveDocument(document.get());
      document->RemoveView(&view);
    }
    window.reset();
    document.reset();
    // The next document starts from no input, as a fresh application does.
    Reader_SetLastInputMessage(MSG{});
  }
  RunningForm(const RunningForm&) = delete;
  RunningForm& operator=(const RunningForm&) = delete;

  forms_test::RunningFillerApp& app;
  CReader_FormFiller* filler;
  std::unique_ptr<CReader_Document> document;
  view_test::FakeViewHost view_host;
  CReader_DocView view;
  std::unique_ptr<view_test::FakePageWindow> window;
};

// Draws the widget through the filler onto a small bitmap.
void Draw(CReader_FormFiller* filler, CReader_PageView* page_view, CReader_Widget* widget) {
  CKL_BitmapDevice device;
  if (!device.Create(160, 120, KL_DIB_Rgb32, 0, nullptr)) return;
  KL_RECT box = filler->GetViewBBox(page_view, widget);
  // The widget's box lands on the bitmap, whatever its place on the page.
  const CKL_Matrix matrix(1, 0, 0, 1, -static_cast<KL_FLOAT>(box.left),
                          -static_cast<KL_FLOAT>(box.top));
  filler->OnDraw(page_view, nullptr, widget, &device, matrix, KL_RECT{0, 0, 160, 120}, 0);
}

// A press and release in the middle of the widget, then the typed keys,
// each drawn, then the commit.
void Fill(RunningForm& run, CReader_PageView* page_view, CReader_Widget* widget) {
  CReader_FormFiller* filler = run.filler;
  CReader_Document* document = run.document.get();
  const KL_RECT box = filler->GetViewBBox(page_view, widget);
  const POINT middle{static_cast<LONG>((int64_t{box.left} + box.right) / 2),
                     static_cast<LONG>((int64_t{box.top} + box.bottom) / 2)};
  filler->OnMouseEnter(page_view, widget);
  filler->OnMouseMove(page_view, widget, 0, middle);
  SetLastInput(WM_LBUTTONUP, 0);
  filler->OnLButtonDown(page_view, widget, 0, middle);
  filler->OnLButtonUp(page_view, widget, 0, middle);
  // A script of the click may have closed the field or moved the focus.
  if (document->GetFocusAnnot() != widget) document->SetFocusAnnot(widget);
  for (const uint32_t key : kTyped) {
    CReader_Annot* focus = document->GetFocusAnnot();
    if (!focus) break;
    SetLastInput(WM_KEYDOWN, key);
    filler->KeyDown(document, focus, key, 0);
    if (document->GetFocusAnnot() == focus && key != kDown) filler->Char(document, focus, key, 0);
  }
  if (document->GetFocusAnnot() == widget) Draw(filler, page_view, widget);
  document->KillFocusAnnot(0);
  filler->OnMouseExit(page_view, widget);
  Draw(filler, page_view, widget);
}

}  // namespace form_filler_fuzz_detail

namespace form_filler_fuzz_detail {

// The filler's part on a document parsed after EnsureCore, in the
// application.
void FillDocument(forms_test::RunningFillerApp& app, CPDF_Document* opened) {
  RunningForm run(app, opened);
  if (!run.document) return;
  const int32_t pages = std::min(run.document->GetPageCount(), kMaxPages);
  for (int32_t p = 0; p < pages; ++p) {
    CReader_Page* page = run.document->GetPage(p);
    if (!page || !page->GetCorePage()) continue;
    CReader_PageView* page_view = run.window->Place(p, 0, 0, 1.0, &run.view);
    if (!page_view) continue;
    // The page's annotation list is read again for each widget: filling
    // one may rebuild it.
    for (size_t i = 0, filled = 0; filled < kMaxWidgets; ++i) {
      const std::vector<CReader_Annot*> annots = page->GetAnnotObjects();
      if (i >= annots.size()) break;
      auto* widget = dynamic_cast<CReader_Widget*>(annots[i]);
      if (!widget) continue;
      Fill(run, page_view, widget);
      ++filled;
    }
  }
}

// Parses the input once and runs the filler's part on it in the
// application, then, with core_form, the core form's part on the document
// the filler left.
int ParseAndRun(forms_test::RunningFillerApp& app, const uint8_t* data, size_t size,
                bool core_form) {
  // The parser takes sizes in 32 bits; it refuses empty and damaged files
  // itself.
  if (size > UINT32_MAX) return 0;
  EnsureCore();
  CPDF_Parser parser;
  if (parser.OpenMemory(data, static_cast<KL_UINT32>(size), false) != CPDF_Parser::kSuccess)
    return 0;
  FillDocument(app, parser.GetDocument());
  if (core_form) PDF_FormFuzzDocument(parser.GetDocument());
  return 0;
}

}  // namespace form_filler_fuzz_detail

struct Reader_FormFillerFuzzApp : forms_test::RunningFillerApp {};

void Reader_FormFillerFuzzAppDeleter::operator()(Reader_FormFillerFuzzApp* app) const {
  delete app;
}

Reader_FormFillerFuzzAppPtr Reader_FormFillerFuzzMakeApp() {
  form_filler_fuzz_detail::EnsureCore();
  Reader_FormFillerFuzzAppPtr app(new Reader_FormFillerFuzzApp);
  if (!app->module || !app->filler) return nullptr;
  return app;
}

int32_t Reader_FormFillerFuzzAppHeld(Reader_FormFillerFuzzApp* app) {
  return app->app.GetDocumentCount() + (app->filler ? app->filler->CountFillers() : 0);
}

int Reader_FormFuzzOneIn(Reader_FormFillerFuzzApp* app, const uint8_t* data, size_t size) {
  if (!app) return 0;
  return form_filler_fuzz_detail::ParseAndRun(*app, data, size, true);
}

int Reader_FormFillerFuzzOne(const uint8_t* data, size_t size) {
  form_filler_fuzz_detail::EnsureCore();
  forms_test::RunningFillerApp app;
  return form_filler_fuzz_detail::ParseAndRun(app, data, size, false);
}

int Reader_FormFuzzOne(const uint8_t* data, size_t size) {
  Reader_FormFillerFuzzAppPtr app = Reader_FormFillerFuzzMakeApp();
  return Reader_FormFuzzOneIn(app.get(), data, size);
}
