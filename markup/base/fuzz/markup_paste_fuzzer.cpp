// libFuzzer target over the paste of markup annotations: the input is
// clipboard XML, pasted with the markup handler base onto the page of a new
// one-page document, with the fake comments and panel modules and the undo
// module.
// Seeds: markup/base/tests/data/paste_seeds (the suite replays them, and a
// 300-deep "Reply" nesting, through Reader_MarkupPasteFuzzOne).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "annot/annots/creader_annotcapture.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/ireader_docowner.h"
#include "app/objects/tools/creader_tool.h"
#include "base/ckl_xmlelement.h"
#include "markup/base/tests/markup_fakes.h"
#include "markup/base/tests/markup_test_handler.h"
#include "pdf/document/cpdf_parser.h"

namespace markup_paste_fuzz {

// A one-page file with a correct cross-reference table.
constexpr char kBlankPdf[] = R"PDF(%PDF-1.7
1 0 obj
<</Type/Catalog/Pages 2 0 R>>
endobj
2 0 obj
<</Type/Pages/Kids[3 0 R]/Count 1>>
endobj
3 0 obj
<</Type/Page/Parent 2 0 R/MediaBox[0 0 612 792]>>
endobj
xref
0 4
0000000000 65535 f 
0000000009 00000 n 
0000000054 00000 n 
0000000105 00000 n 
trailer
<</Size 4/Root 1 0 R>>
startxref
170
%%EOF
)PDF";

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

}  // namespace markup_paste_fuzz

// One input; the seed-corpus test calls it directly. Answers 1 when an
// annotation was pasted.
int Reader_MarkupPasteFuzzOne(const uint8_t* data, size_t size) {
  using namespace markup_paste_fuzz;
  std::unique_ptr<CKL_XMLElement> element(CKL_XMLElement::Parse(data, size));
  if (!element) return 0;
  CPDF_Parser parser;
  if (parser.OpenMemory(reinterpret_cast<const KL_BYTE*>(kBlankPdf),
                        static_cast<KL_UINT32>(sizeof(kBlankPdf) - 1),
                        false) != CPDF_Parser::kSuccess)
    return 0;
  CReader_App app;
  Reader_SetApp(&app);
  CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
  table[2] = Reader_CreateUndoModule;
  table[3] = markup_test::MakeFakePanelModule;
  table[4] = markup_test::MakeFakeCommentsModule;
  app.SetModuleFactoryTable(table);
  app.InitModules();
  CReader_AnnotCapture router(&app, nullptr);
  app.SetAnnotEventRouter(static_cast<IReader_AnnotCapture*>(&router));
  markup_test::BaseTestHandler text(&app, "Text");
  markup_test::BaseTestHandler square(&app, "Square");
  markup_test::BaseTestHandler circle(&app, "Circle");
  markup_test::MarkupHandler free_text("FreeText", true);
  markup_test::MarkupHandler popup("Popup", false);
  for (CReader_AnnotHandler* handler :
       std::initializer_list<CReader_AnnotHandler*>{&text, &square, &circle, &free_text, &popup})
    router.RegisterHandler(handler);
  int pasted = 0;
  {
    Owner owner;
    CReader_Document document(&owner);
    document.Initialize(parser.GetDocument());
    CReader_Page* page = document.GetPage(0);
    if (page && page->GetCorePage()) {
      page->LoadAnnots();
      pasted = text.PasteFromXML(element.get(), page, CKL_FloatRect(100, 200, 100, 200)) ? 1 : 0;
    }
    // The pasted annotations go before the document, as a close does.
    if (CReader_UndoManager* undo = Reader_GetUndoManager(&app)) undo->Clear(&document);
  }
  app.SetAnnotEventRouter(nullptr);
  app.ReleaseModulesAndPlugins();
  Reader_SetApp(nullptr);
  Reader_SetCurrentToolPointer(nullptr);
  return pasted;
}

// The test suite, which has its own entry point, replays the seeds through
// Reader_MarkupPasteFuzzOne instead.
#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader_MarkupPasteFuzzOne(data, size);
  return 0;
}
#endif
