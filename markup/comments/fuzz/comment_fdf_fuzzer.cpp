// libFuzzer target over comment FDF files: the input is an FDF file
// imported into a fixed two-page document that holds a Link, a Widget and a
// note with "NM"; then the document's comments are exported to memory.
// Seeds: markup/comments/tests/data/comment_fdf_seeds (the suite replays
// them through Reader_CommentFdfFuzzOne).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "annot/annots/creader_annotcapture.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/ireader_docowner.h"
#include "app/objects/tools/creader_tool.h"
#include "base/ckl_binarybuf.h"
#include "markup/base/tests/markup_fakes.h"
#include "markup/comments/fdf/creader_commentfdf.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/fuzz/pdf_from_objects.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/page/cpdf_pagedatamodule.h"

namespace comment_fdf_fuzz {

class Owner : public IReader_DocOwner {
 public:
  int32_t GetXFAKind() override { return 0; }
  void SetXFAKind(int32_t) override {}
  CKL_WideString GetPath(int32_t) override { return CKL_WideString(u"/fuzz/fixed.pdf"); }
  uint32_t GetPermissions() override { return 0xFFFFFFFF; }
  void SetPermissions(uint32_t) override {}
  uint32_t CheckPermission(uint32_t mask) override { return mask; }
  void SetChangeFlag(ChangeFlag) override {}
  void ClearChangeFlags() override {}
};

// The fixed document: page 1 with a Link, a Widget of the form and a note
// named "fixed-note", page 2 empty; the form's "Helv" in its resources.
const std::string& FixedDocument() {
  static const std::string file = [] {
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [6 0 R] /DA (/Helv 0 Tf 0 g) "
        "/DR << /Font << /Helv 8 0 R >> >> >> >>",
        "<< /Type /Pages /Count 2 /Kids [3 0 R 4 0 R] >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [5 0 R 6 0 R 7 0 R] "
        "/Resources << /Font << /F1 8 0 R >> >> >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>",
        "<< /Type /Annot /Subtype /Link /Rect [10 10 60 30] /A << /S /URI /URI (http://x/) >> >>",
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (f) /Rect [10 40 60 60] /DA (/Helv 0 Tf) "
        ">>",
        "<< /Type /Annot /Subtype /Text /NM (fixed-note) /Rect [100 100 120 120] /Contents (n) "
        ">>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
    };
    return pdf_fuzz::PdfFromObjects(objects);
  }();
  return file;
}

// The core modules fonts need, made once for the process.
void EnsureCoreModules() {
  if (!KL_GetGraphicsModule()) KL_InitGraphicsEngine();
  if (CPDF_ModuleRegistry::Instance()) return;
  CPDF_ModuleRegistry::CreateInstance();
  CPDF_ModuleRegistry::Instance()->InitPageModule(new CPDF_PageDataModule);
}

}  // namespace comment_fdf_fuzz

// One input; the seed-corpus test calls it directly. Answers the size of
// the exported FDF text (0 when the export failed).
int Reader_CommentFdfFuzzOne(const uint8_t* data, size_t size) {
  using namespace comment_fdf_fuzz;
  // The importer reads 32-bit lengths.
  if (size > UINT32_MAX) return 0;
  EnsureCoreModules();
  const std::string& fixed = FixedDocument();
  CPDF_Parser parser;
  if (parser.OpenMemory(reinterpret_cast<const KL_BYTE*>(fixed.data()),
                        static_cast<KL_UINT32>(fixed.size()), false) != CPDF_Parser::kSuccess)
    return 0;
  CReader_App app;
  Reader_SetApp(&app);
  CReader_AnnotCapture router(&app, nullptr);
  app.SetAnnotEventRouter(static_cast<IReader_AnnotCapture*>(&router));
  std::vector<std::unique_ptr<markup_test::MarkupHandler>> handlers;
  for (const char* type :
       {"Text", "FreeText", "Line", "Square", "Circle", "Polygon", "PolyLine", "Highlight",
        "Underline", "Squiggly", "StrikeOut", "Caret", "Ink", "FileAttachment", "Link", "Widget"})
    handlers.push_back(std::make_unique<markup_test::MarkupHandler>(type, true));
  handlers.push_back(std::make_unique<markup_test::MarkupHandler>("Popup", false));
  for (auto& handler : handlers) router.RegisterHandler(handler.get());
  int exported = 0;
  {
    Owner owner;
    CReader_Document document(&owner);
    document.Initialize(parser.GetDocument());
    for (int32_t i = 0; i < document.GetPageCount(); ++i) {
      CReader_Page* page = document.GetPage(i);
      if (page && page->GetCorePage()) page->LoadAnnots();
    }
    CReader_CommentFdf fdf(&app);
    fdf.ImportMemory(&document, data, static_cast<uint32_t>(size), true);
    CKL_ByteTextBuf text;
    if (fdf.ExportTo(&document, text)) exported = text.GetLength();
  }
  app.SetAnnotEventRouter(nullptr);
  Reader_SetApp(nullptr);
  Reader_SetCurrentToolPointer(nullptr);
  return exported;
}

// The test suite, which has its own entry point, replays the seeds through
// Reader_CommentFdfFuzzOne instead.
#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader_CommentFdfFuzzOne(data, size);
  return 0;
}
#endif
