// libFuzzer target over the relations of markup annotations: the input is a
// PDF; every annotation of its first two pages becomes a markup object, the
// relations are rebuilt, every walk over them runs, the first annotation
// moves to the second page and its popup items are filled into a recording
// window.
// Seeds: markup/base/tests/data/relations_seeds (the suite replays them and
// a reply chain 10,000 deep through Reader_MarkupRelationsFuzzOne).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "annot/annots/creader_annotcapture.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/ireader_docowner.h"
#include "app/objects/tools/creader_tool.h"
#include "base/ckl_datetime.h"
#include "markup/base/creader_dashpattern.h"
#include "markup/base/creader_defaultappearance.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/base/tests/markup_fakes.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/interactive/cpdf_annotlist.h"

namespace markup_relations_fuzz {

class Owner : public IReader_DocOwner {
 public:
  int32_t GetXFAKind() override { return 0; }
  void SetXFAKind(int32_t) override {}
  CKL_WideString GetPath(int32_t) override { return CKL_WideString(); }
  uint32_t GetPermissions() override { return 0xFFFFFFFF; }
  void SetPermissions(uint32_t) override {}
  uint32_t CheckPermission(uint32_t mask) override { return mask; }
  void SetChangeFlag(ChangeFlag) override {}
  void ClearChangeFlags() override {}
};

// Loading rebuilds every object's relations over the whole page, so pages
// with more annotations load without it (the walks still run on the first
// ones).
constexpr int32_t kMaxLoadedRelations = 400;
// Each walk costs a pass over the page: few on crowded pages.
constexpr size_t kMaxWalked = 400;
constexpr size_t kMaxWalkedCrowded = 16;

void Walk(CReader_MarkupAnnot* annot) {
  annot->RebuildRelations();
  annot->CountStateChain("Review");
  annot->GetCurrentState("Review");
  annot->GetStateAt("Marked", 1);
  annot->FindLatestState("MigrationStatus", "Accepted");
  annot->IsGroupHead();
  annot->GetGroupHead();
  annot->GetReplyParent();
  annot->GetReplyTarget();
  annot->UpdateReviewDisplay();
  int32_t value = 0;
  int32_t other = 0;
  uint32_t color = 0;
  CReader_DashPattern pattern;
  CReader_DefaultAppearance appearance;
  CKL_DateTime date;
  CKL_WideString text;
  annot->GetOpacity(value);
  annot->GetBorderWidth(value);
  annot->GetBorderStyle(value);
  annot->GetBorderEffect(value);
  annot->GetDashPattern(pattern);
  annot->GetLineEndings(value, other);
  annot->GetColor(color);
  annot->GetInteriorColor(color, value);
  annot->GetDefaultAppearance(appearance);
  annot->GetModifiedDate(date);
  annot->GetTitle(text);
  annot->GetAnchorPoint();
  if (CReader_MarkupPopup* popup = annot->GetPopup(true)) {
    markup_test::FakeController window(nullptr, nullptr);
    popup->FillItem(&window, &window.own, annot);
    popup->GetDefaultRect();
  }
}

}  // namespace markup_relations_fuzz

// One input; the seed-corpus test calls it directly. Answers the number of
// markup objects walked.
int Reader_MarkupRelationsFuzzOne(const uint8_t* data, size_t size) {
  using namespace markup_relations_fuzz;
  CPDF_Parser parser;
  if (parser.OpenMemory(data, static_cast<KL_UINT32>(size), false) != CPDF_Parser::kSuccess)
    return 0;
  CReader_App app;
  Reader_SetApp(&app);
  CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
  table[4] = markup_test::MakeFakeCommentsModule;
  app.SetModuleFactoryTable(table);
  app.InitModules();
  CReader_AnnotCapture router(&app, nullptr);
  app.SetAnnotEventRouter(static_cast<IReader_AnnotCapture*>(&router));
  std::vector<std::unique_ptr<markup_test::MarkupHandler>> handlers;
  for (const char* type :
       {"Text", "FreeText", "Line", "Square", "Circle", "Polygon", "PolyLine", "Ink", "Highlight",
        "Underline", "StrikeOut", "Squiggly", "Stamp", "Caret", "FileAttachment", "Sound"}) {
    handlers.push_back(std::make_unique<markup_test::MarkupHandler>(type, true));
  }
  handlers.push_back(std::make_unique<markup_test::MarkupHandler>("Popup", false));
  for (auto& handler : handlers) router.RegisterHandler(handler.get());
  int walked = 0;
  {
    Owner owner;
    CReader_Document document(&owner);
    document.Initialize(parser.GetDocument());
    std::vector<CReader_Page*> pages;
    for (int32_t i = 0; i < document.GetPageCount() && i < 2; ++i) {
      CReader_Page* page = document.GetPage(i);
      CPDF_Dictionary* page_dict = page ? page->GetPageDict() : nullptr;
      CPDF_Array* annots = page_dict ? page_dict->GetArray("Annots") : nullptr;
      // The page loads its annotations with its core page.
      const bool rebuild = !annots || annots->GetCount() <= kMaxLoadedRelations;
      for (auto& handler : handlers) handler->load_popups = rebuild;
      if (!page || !page->GetCorePage() || !page->GetAnnotList()) continue;
      page->LoadAnnots();
      pages.push_back(page);
    }
    for (CReader_Page* page : pages) {
      std::vector<CReader_MarkupAnnot*> markups;
      const size_t limit =
          page->CountAnnots() <= kMaxLoadedRelations ? kMaxWalked : kMaxWalkedCrowded;
      for (CReader_Annot* annot : page->GetAnnotObjects()) {
        if (auto* markup = dynamic_cast<CReader_MarkupAnnot*>(annot)) markups.push_back(markup);
        if (markups.size() >= limit) break;
      }
      for (CReader_MarkupAnnot* markup : markups) {
        Walk(markup);
        ++walked;
      }
    }
    if (pages.size() == 2 && !pages[0]->GetAnnotObjects().empty()) {
      auto* first = dynamic_cast<CReader_MarkupAnnot*>(pages[0]->GetAnnotObjects().front());
      if (first && pages[0]->MoveAnnotToPage(pages[1], first)) {
        first->MoveToPage(pages[0], pages[1]);
        first->RebuildRelations();
      }
    }
  }
  app.SetAnnotEventRouter(nullptr);
  app.ReleaseModulesAndPlugins();
  Reader_SetApp(nullptr);
  Reader_SetCurrentToolPointer(nullptr);
  return walked;
}

// The test suite, which has its own entry point, replays the seeds through
// Reader_MarkupRelationsFuzzOne instead.
#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader_MarkupRelationsFuzzOne(data, size);
  return 0;
}
#endif
