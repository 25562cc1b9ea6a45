// commentfdfrun IN.pdf COMMENTS.fdf OUT.pdf: imports the comments of the
// FDF file into the document (markup objects made for every comment, reply
// threads relinked) and writes the whole document to OUT.pdf, as one
// process; prints the number of annotations the pages then hold.
// comment_fdf_bench.sh times it against a pikepdf script that copies the
// same dictionaries into the same pages and saves.
#include <cstdio>
#include <memory>
#include <vector>

#include "annot/annots/creader_annotcapture.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "markup/base/tests/markup_fakes.h"
#include "markup/comments/fdf/creader_commentfdf.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_filewriter.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/page/cpdf_pagedatamodule.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: commentfdfrun IN.pdf COMMENTS.fdf OUT.pdf\n");
    return 2;
  }
  CPDF_ModuleRegistry::CreateInstance();
  CPDF_ModuleRegistry::Instance()->InitPageModule(new CPDF_PageDataModule);
  CPDF_ModuleRegistry::Instance()->SetCodecModules(CKL_CodecModules::New());
  KL_InitGraphicsEngine();
  CPDF_Parser parser;
  if (parser.OpenFile(CKL_ByteStringView(argv[1]), false) != CPDF_Parser::kSuccess) {
    std::fprintf(stderr, "commentfdfrun: cannot open %s\n", argv[1]);
    return 1;
  }
  int annotations = 0;
  {
    CReader_App app;
    Reader_SetApp(&app);
    CReader_AnnotCapture router(&app, nullptr);
    app.SetAnnotEventRouter(static_cast<IReader_AnnotCapture*>(&router));
    std::vector<std::unique_ptr<markup_test::MarkupHandler>> handlers;
    for (const char* type : {"Text", "FreeText", "Square", "Circle", "Ink"})
      handlers.push_back(std::make_unique<markup_test::MarkupHandler>(type, true));
    handlers.push_back(std::make_unique<markup_test::MarkupHandler>("Popup", false));
    for (auto& handler : handlers) router.RegisterHandler(handler.get());
    {
      CReader_Document document(nullptr);
      document.Initialize(parser.GetDocument());
      for (int32_t p = 0; p < document.GetPageCount(); ++p) {
        CReader_Page* page = document.GetPage(p);
        if (page && page->GetCorePage()) page->LoadAnnots();
      }
      CReader_CommentFdf fdf(&app);
      if (!fdf.Import(&document, CKL_WideString::FromUTF8(argv[2]), true)) {
        std::fprintf(stderr, "commentfdfrun: cannot import %s\n", argv[2]);
        return 1;
      }
      for (int32_t p = 0; p < document.GetPageCount(); ++p) {
        CPDF_Array* annots = document.GetPage(p)->GetPageDict()->GetArray("Annots");
        annotations += annots ? annots->GetCount() : 0;
      }
    }
    app.SetAnnotEventRouter(nullptr);
    Reader_SetApp(nullptr);
  }
  CPDF_FileWriter writer(parser.GetDocument());
  if (!writer.BeginFileA(CKL_ByteStringView(argv[3]), 0)) return 1;
  std::printf("%d\n", annotations);
  return 0;
}
