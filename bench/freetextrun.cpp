// freetextrun IN.pdf OUT.pdf: regenerates the normal appearance of every
// free text ("FreeText") annotation of the document from its stored
// geometry and writes the whole document to OUT.pdf, as one process.
// freetext_bench.sh times it against a `mutool run` script that updates
// the same annotations' appearances.
#include <cstdio>

#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "markup/types/freetext/creader_freetextannot.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_filewriter.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/interactive/cpdf_annotlist.h"
#include "pdf/page/cpdf_pagedatamodule.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: freetextrun IN.pdf OUT.pdf\n");
    return 2;
  }
  // Fonts come from the page-data module and the graphics engine.
  CPDF_ModuleRegistry::CreateInstance();
  CPDF_ModuleRegistry::Instance()->InitPageModule(new CPDF_PageDataModule);
  CPDF_ModuleRegistry::Instance()->SetCodecModules(CKL_CodecModules::New());
  KL_InitGraphicsEngine();
  CPDF_Parser parser;
  if (parser.OpenFile(CKL_ByteStringView(argv[1]), false) != CPDF_Parser::kSuccess) {
    std::fprintf(stderr, "freetextrun: cannot open %s\n", argv[1]);
    return 1;
  }
  int regenerated = 0;
  {
    CReader_Document document(nullptr);
    document.Initialize(parser.GetDocument());
    for (int32_t p = 0; p < document.GetPageCount(); ++p) {
      CReader_Page* page = document.GetPage(p);
      if (!page || !page->GetCorePage()) continue;
      CPDF_AnnotList* list = page->GetAnnotList();
      for (KL_INT32 i = 0; list && i < list->Count(); ++i) {
        CPDF_Annotation* core = list->GetAt(i);
        CPDF_Dictionary* dict = core ? core->GetAnnotDict() : nullptr;
        if (!dict || dict->GetString("Subtype") != "FreeText") continue;
        CReader_FreeTextAnnot annot(core, page);
        regenerated += annot.RegenerateAppearance(0) ? 1 : 0;
      }
    }
  }
  CPDF_FileWriter writer(parser.GetDocument());
  if (!writer.BeginFileA(CKL_ByteStringView(argv[2]), 0)) return 1;
  std::printf("%d\n", regenerated);
  return 0;
}
