#include "markup/drawing/tests/ink_test_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "annot/modules/creader_baseannotmodule.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "gtest/gtest.h"
#include "markup/base/comments/creader_commentservices.h"
#include "markup/base/comments/ireader_markupannotmodule.h"
#include "markup/comments/module/creader_markupannotmodule.h"
#include "markup/drawing/annots/creader_inkannot.h"
#include "markup/drawing/annots/reader_drawingdefaults.h"
#include "markup/drawing/handlers/creader_inkannothandler.h"
#include "markup/drawing/measure/creader_measuremodule.h"
#include "markup/drawing/module/creader_drawingmodule.h"
#include "markup/drawing/tools/creader_erasertool.h"
#include "markup/drawing/tools/creader_penciltool.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/tests/pdf_test_util.h"
#include "platform/system/clock.h"

namespace ink_test {

void WriteBlankPdf(const std::string& path, int pages) {
  std::vector<std::string> objects;
  std::string kids;
  for (int i = 0; i < pages; ++i) kids += std::to_string(3 + i) + " 0 R ";
  objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
  for (int i = 0; i < pages; ++i)
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << >> >>");
  std::ofstream(path, std::ios::binary) << pdf_test::PdfFromObjects(objects);
}

InkSetup::InkSetup(double zoom_in, bool with_document) : zoom(zoom_in) {
  Reader_GetPencilSeries() = Reader_PencilSeries();
  program.SetRegistryKey(u"Tanvik");
  // Page views find annotations under a point through the program's app.
  Reader_SetApp(&f.app);
  // The pencil's settings start from their defaults in every test.
  f.app.GetSettingsStore()->WriteString(kReaderInkSection, u"TimeOut", u"2");
  f.app.GetSettingsStore()->WriteString(kReaderInkSection, u"AllowCreate", u"No");
  for (int i = 0; i < 6; ++i) {
    CReader_CommandDesc desc;
    desc.name = ("bar" + std::to_string(i)).c_str();
    desc.caption = CKL_WideString::FromUTF8(("bar" + std::to_string(i)).c_str());
    host.bar.AddItem(f.ui().NewMenuItem(desc, nullptr, 1), -1, 1);
  }
  f.app.SetFrameHost(&host);
  CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
  table[2] = Reader_CreateUndoModule;
  table[4] = Reader_CreateBaseAnnotModule;
  table[21] = Reader_CreateMarkupAnnotModule;
  table[24] = Reader_CreateDrawingModule;
  table[25] = Reader_CreateMeasureModule;
  f.app.SetModuleFactoryTable(table);
  f.app.InitModules();
  module = Reader_GetDrawingModule(&f.app);
  EXPECT_NE(module, nullptr);
  if (!with_document) return;
  const std::string path = temp.Path("blank.pdf");
  WriteBlankPdf(path, 2);
  parser = pdftest::Open(path);
  EXPECT_TRUE(parser);
  if (!parser) return;
  const int width = static_cast<int>(612 * zoom) + 40;
  const int height = static_cast<int>(792 * 2 * zoom) + 60;
  hwnd = ui.CreateTopLevel(u"pages", nullptr, RECT{0, 0, width, height});
  document = std::make_unique<CReader_Document>(&owner);
  document->Initialize(parser->GetDocument());
  view = std::make_unique<router_test::TestView>(document.get());
  other_view = std::make_unique<router_test::TestView>(document.get());
  view->window.hwnd = hwnd;
  view->window.zoom = zoom;
  other_view->window.zoom = zoom;
  document->AddView(&view->view);
  document->AddView(&other_view->view);
  document->SetCurrentView(&view->view);
  for (int32_t i = 0; i < 2; ++i) {
    CReader_Page* page = document->GetPage(i);
    page->GetCorePage();
    page->LoadAnnots();
  }
  page_view = view->window.Place(0, 10, 10, zoom, &view->view);
  next_page_view =
      view->window.Place(1, 10, 30 + static_cast<int32_t>(792 * zoom), zoom, &view->view);
  other_page_view = other_view->window.Place(0, 10, 10, zoom, &other_view->view);
  document->GetPage(0)->AddPageView(page_view);
  document->GetPage(0)->AddPageView(other_page_view);
  document->GetPage(1)->AddPageView(next_page_view);
  f.app.AddDocument(document.get());
  f.app.FireDocumentOpened(document.get());
  f.app.SetActiveDocument(document.get());
  ui.RunUntilIdle();
}

InkSetup::~InkSetup() {
  f.app.SetCurrentTool(nullptr, 0, 0);
  if (document) {
    f.app.SetActiveDocument(nullptr);
    f.app.FireDocumentWillClose(document.get());
    f.app.FireDocumentClosed(document.get());
    f.app.RemoveDocument(document.get());
  }
  other_view.reset();
  view.reset();
  document.reset();
  f.app.ReleaseModulesAndPlugins();
  f.app.SetFrameHost(&f.frame);
  Reader_SetApp(nullptr);
  if (hwnd) DestroyWindow(hwnd);
  ui.RunUntilIdle();
}

POINT InkSetup::At(float x, float y, int32_t page_index) {
  CReader_PageView* target = page_index ? next_page_view : page_view;
  int32_t px = 0, py = 0;
  if (target) target->PageToDevice(x, y, &px, &py);
  return POINT{px, py};
}

void InkSetup::Drag(CReader_Tool* tool, POINT from, POINT to, uint32_t flags,
                    CReader_PageView* target) {
  if (!tool) return;
  CReader_PageView* pv = target ? target : page_view;
  tool->OnLButtonDown(pv, flags | MK_LBUTTON, &from);
  const int steps = std::max(1L, std::max(std::labs(to.x - from.x), std::labs(to.y - from.y)) / 10);
  for (int i = 1; i <= steps; ++i) {
    const POINT p{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps};
    tool->OnMouseMove(pv, flags | MK_LBUTTON, &p);
  }
  tool->OnLButtonUp(pv, flags, &to);
}

void InkSetup::Click(CReader_Tool* tool, POINT at, uint32_t flags) {
  tool->OnLButtonDown(page_view, flags | MK_LBUTTON, &at);
  tool->OnLButtonUp(page_view, flags, &at);
}

void InkSetup::Advance(int seconds) { ui.Clock().Advance(static_cast<uint64_t>(seconds) * 1000); }

std::vector<CReader_InkAnnot*> InkSetup::Inks(int32_t page_index) {
  std::vector<CReader_InkAnnot*> out;
  CReader_Page* page = document ? document->GetPage(page_index) : nullptr;
  if (!page) return out;
  for (CReader_Annot* annot : page->GetAnnotObjects())
    if (auto* ink = dynamic_cast<CReader_InkAnnot*>(annot)) out.push_back(ink);
  return out;
}

std::vector<std::vector<CKL_PointF>> InkSetup::Paths(CReader_InkAnnot* ink) {
  std::vector<std::vector<CKL_PointF>> out;
  Reader_InkList* list = ink ? ink->GetInkList() : nullptr;
  if (!list) return out;
  for (KL_INT32 s = 0; s < list->GetSize(); ++s) {
    std::vector<CKL_PointF> path;
    for (KL_INT32 i = 0; i < (*list)[s]->GetSize(); ++i) path.push_back((*(*list)[s])[i]);
    out.push_back(path);
  }
  ink->FreeInkList(&list);
  return out;
}

CReader_InkAnnot* InkSetup::AddInk(const std::vector<std::vector<CKL_PointF>>& paths,
                                   int32_t page_index) {
  CReader_Page* page = document ? document->GetPage(page_index) : nullptr;
  auto* ink =
      page ? dynamic_cast<CReader_InkAnnot*>(page->CreateAnnot("Ink", CKL_FloatRect())) : nullptr;
  if (!ink) return nullptr;
  ink->SetBorderWidth(2);
  ink->SetColor(0x0000FF, 0);
  ink->SetSubject(u"Pencil");
  for (const auto& path : paths) {
    Reader_InkStroke stroke;
    for (const CKL_PointF& p : path) stroke.Add(p);
    ink->AddStroke(stroke);
  }
  ink->ResetAppearance();
  // Shown as a comment, as the comments module does for what it loads or
  // the tools make.
  if (CReader_CommentServices* comments = Reader_GetMarkupAnnotModule(&f.app))
    comments->ExemptFromHideAll(ink);
  return ink;
}

CReader_PencilTool* InkSetup::Pencil() { return module ? module->GetPencilTool() : nullptr; }
CReader_EraserTool* InkSetup::Rubber() { return module ? module->GetEraserTool() : nullptr; }
CReader_InkAnnotHandler* InkSetup::Handler() { return module ? module->GetInkHandler() : nullptr; }
CReader_UndoManager* InkSetup::Undo() { return Reader_GetUndoManager(&f.app); }

void InkSetup::MakeCurrent(CReader_Tool* tool) {
  // Switches posted before (the start-up tool's) run first.
  host.RunPosted();
  f.app.SetCurrentTool(tool, 0, 0);
}

}  // namespace ink_test
