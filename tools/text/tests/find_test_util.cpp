#include "tools/text/tests/find_test_util.h"

#include <chrono>
#include <cstdio>
#include <utility>

#include "app/chrome/creader_resourcepack.h"
#include "find_ids.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/page/cpdf_pagedatamodule.h"
#include "pdf/page/render/cpdf_pagerendermodule.h"
#include "pdf/page/tests/page_test_util.h"
#include "tools/text/creader_pagetext.h"
#include "tools/text/select/creader_textselecttool.h"

namespace find_test {

namespace find_util_detail {

std::string Line(double y, const std::string& text) {
  char head[64];
  std::snprintf(head, sizeof head, "BT /F1 12 Tf 72 %g Td (", y);
  return head + text + ") Tj ET\n";
}

CReader_UIManager* MakeRecordingUI(CReader_App* app) { return new RecordingUI(app); }
void DestroyRecordingUI(CReader_UIManager* ui) { delete ui; }

CReader_DocService* MakeSelectTool(IReader_Document* document) {
  auto* owner = dynamic_cast<CReader_Document*>(document);
  return owner ? Reader_CreateTextSelectTool(owner, 1) : nullptr;
}

}  // namespace find_util_detail

std::string FindPdf(int pages, bool plain_text, const std::set<int>& comment_pages) {
  using find_util_detail::Line;
  // Objects: 1 catalog, 2 pages, 3 font, 4 outline root, 5-7 outline
  // items, then per page its page, content and (maybe) annotation.
  std::string kids;
  for (int page = 1; page <= pages; ++page) kids += std::to_string(10 + 3 * page) + " 0 R ";
  std::vector<std::pair<int, std::string>> pieces = {
      {1, "1 0 obj\n<< /Type /Catalog /Pages 2 0 R /Outlines 4 0 R >>\nendobj\n"},
      {2, "2 0 obj\n<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) +
              " >>\nendobj\n"},
      {3,
       "3 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding "
       "/WinAnsiEncoding >>\nendobj\n"},
      {4, "4 0 obj\n<< /Type /Outlines /First 5 0 R /Last 7 0 R /Count 3 >>\nendobj\n"},
      {5,
       "5 0 obj\n<< /Title (Intro alpha chapter) /Parent 4 0 R /Next 6 0 R /Dest [13 0 R /Fit] "
       ">>\nendobj\n"},
      {6,
       "6 0 obj\n<< /Title (Other) /Parent 4 0 R /Prev 5 0 R /Next 7 0 R /Dest [13 0 R /Fit] "
       ">>\nendobj\n"},
      {7,
       "7 0 obj\n<< /Title (Alpha again) /Parent 4 0 R /Prev 6 0 R /Dest [13 0 R /Fit] "
       ">>\nendobj\n"},
  };
  for (int page = 1; page <= pages; ++page) {
    const int object = 10 + 3 * page;
    const std::string n = std::to_string(page);
    const std::string content = plain_text ? Line(720, "Nothing to see on page " + n + ".")
                                           : Line(720, "Page " + n + " has alpha and beta.") +
                                                 Line(700, "Another alpha line on page " + n + ".");
    std::string annots;
    if (comment_pages.count(page)) {
      annots = " /Annots [" + std::to_string(object + 2) + " 0 R]";
      pieces.push_back({object + 2, std::to_string(object + 2) +
                                        " 0 obj\n<< /Type /Annot /Subtype /Square /Rect [300 300 "
                                        "400 400] /Contents (a comment with alpha) /C [1 0 0] "
                                        ">>\nendobj\n"});
    }
    pieces.push_back({object, std::to_string(object) +
                                  " 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] "
                                  "/Resources << /Font << /F1 3 0 R >> >> /Contents " +
                                  std::to_string(object + 1) + " 0 R" + annots + " >>\nendobj\n"});
    pieces.push_back({object + 1, std::to_string(object + 1) + " 0 obj\n<< /Length " +
                                      std::to_string(content.size()) + " >>\nstream\n" + content +
                                      "\nendstream\nendobj\n"});
  }
  return page_test::PdfWithXref(std::move(pieces));
}

int32_t RecordingUI::MessageBox(const CKL_WideString& text, uint32_t style,
                                const CKL_WideString& caption, Reader_MessageBoxCheck*, int32_t,
                                HWND) {
  boxes.push_back(Narrow(text));
  styles.push_back(style);
  captions.push_back(Narrow(caption));
  return 1;
}

FindHooks::FindHooks() {
  // The core's page and render modules, which a program sets up at start.
  if (!CPDF_ModuleRegistry::Instance()) {
    CPDF_ModuleRegistry::CreateInstance();
    CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
    registry->InitPageModule(new CPDF_PageDataModule);
    registry->InitRenderModule(new CPDF_PageRenderModule);
    codecs_ = CKL_CodecModules::New();
    registry->SetCodecModules(codecs_);
    registry->GetFontGlobals();
  }
  // Fonts come through the graphics engine.
  started_engine_ = !KL_GetGraphicsModule() && KL_InitGraphicsEngine();
  Reader_UIManagerHooks hooks;
  hooks.create = find_util_detail::MakeRecordingUI;
  hooks.destroy = find_util_detail::DestroyRecordingUI;
  Reader_SetUIManagerHooks(hooks);
  Reader_InstallPageText();
  Reader_SetTextSelectionFactory(find_util_detail::MakeSelectTool);
}

FindHooks::~FindHooks() {
  Reader_SetTextSelectionFactory(nullptr);
  Reader_SetUIManagerHooks({});
  if (codecs_) {
    // Stock fonts hold faces of the engine: the module goes first.
    CPDF_ModuleRegistry::DestroyInstance();
    CKL_CodecModules::Delete(codecs_);
  }
  if (started_engine_) KL_DestroyGraphicsEngine();
}

FindDoc::FindDoc(int pages, bool plain_text, std::set<int> comment_pages)
    : page_count(pages), file_(FindPdf(pages, plain_text, comment_pages)) {
  program.SetRegistryKey(u"Tanvik");
  ok_ = parser_.OpenMemory(reinterpret_cast<const KL_BYTE*>(file_.data()),
                           static_cast<KL_UINT32>(file_.size()), false) == CPDF_Parser::kSuccess;
  if (!ok_) return;
  document = std::make_unique<CReader_Document>(&owner);
  document->Initialize(parser_.GetDocument());
  window = std::make_unique<view_test::FakePageWindow>(document.get());
  window->client = KL_RECT{0, 0, 700, 900};
  window->doc_view = &doc_view;
  host.window = window.get();
  doc_view.SetViewHost(&host);
  document->AddView(&doc_view);
  document->SetCurrentView(&doc_view);
  for (int32_t page = 0; page < pages; ++page) {
    views_.push_back(window->Place(page, 0, page * 800, 1.0, &doc_view));
    document->GetPage(page)->AddPageView(views_.back());
  }
  f.app.AddDocument(document.get());
  f.app.SetActiveDocument(document.get());
  res_data = std::make_unique<CReader_CompiledResData>(find_pack());
  pack = CReader_ResourcePack::Create(res_data.get());
  controller = std::make_unique<CReader_FindController>(&f.app, pack);
  ok_ = controller->CreateMessageWindow(nullptr);
}

FindDoc::~FindDoc() {
  controller.reset();
  CloseDocument();
  if (pack) pack->Release();
}

void FindDoc::CloseDocument() {
  if (!document) return;
  if (controller) controller->OnDocumentClosing(document.get());
  document->ClearSelection(0);
  for (size_t page = 0; page < views_.size(); ++page)
    document->GetPage(static_cast<int32_t>(page))->RemovePageView(views_[page]);
  views_.clear();
  document->RemoveView(&doc_view);
  host.window = nullptr;
  window.reset();
  f.app.RemoveDocument(document.get());
  if (controller) controller->OnDocumentDestroyed(document.get());
  document.reset();
}

bool FindDoc::RunToEnd() {
  const bool ended =
      session.RunUntil([&] { return !controller->IsWorkerRunning(); }, std::chrono::seconds(20));
  session.RunUntilIdle();
  return ended;
}

bool FindDoc::Next() {
  controller->FindNext();
  return RunToEnd();
}

bool FindDoc::Previous() {
  controller->FindPrevious();
  return RunToEnd();
}

std::string FindDoc::Selected() {
  CReader_TextSelectTool* tool = Reader_GetDocTextSelectTool(document.get());
  return tool ? Narrow(tool->GetSelectedText()) : std::string();
}

std::string Narrow(const CKL_WideString& text) {
  return static_cast<const char*>(text.UTF8Encode());
}

}  // namespace find_test
