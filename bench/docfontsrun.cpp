// The Document Properties fonts page's work over a whole document as one
// process: every page's fonts collected (form XObjects included), merged by
// their name, type and encoding texts, and each survivor's texts made, as
// the page does before it fills its tree. Prints one line per font so the
// work cannot be skipped.
//
//   docfontsrun FILE.pdf
//
// bench/docfonts_bench.sh compares it with `pdffonts` of the same file.
#include <cstdio>

#include "dialogs/cpdf_dlgdocfonts.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/page/cpdf_pagedatamodule.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: docfontsrun FILE.pdf\n", stderr);
    return 2;
  }
  if (!CPDF_ModuleRegistry::CreateInstance()) return 1;
  CKL_CodecModules* codecs = CKL_CodecModules::New();
  CPDF_ModuleRegistry::Instance()->SetCodecModules(codecs);
  CPDF_ModuleRegistry::Instance()->InitPageModule(new CPDF_PageDataModule);
  if (!KL_GetGraphicsModule() && !KL_InitGraphicsEngine()) return 1;
  int status = 0;
  {
    CPDF_Parser parser;
    if (parser.OpenFile(CKL_ByteStringView(argv[1]), false) != CPDF_Parser::kSuccess) {
      std::fprintf(stderr, "docfontsrun: cannot open %s\n", argv[1]);
      return 1;
    }
    CPDF_Document* document = parser.GetDocument();
    int listed = 0;
    for (CPDF_Dictionary* font : CPDF_DlgDocFonts::CollectFonts(document)) {
      CPDF_DocFontTexts texts;
      if (!CPDF_DlgDocFonts::GetFontTexts(document, font, texts)) continue;
      std::printf("%s|%s|%s\n", static_cast<const char*>(texts.name.UTF8Encode()),
                  static_cast<const char*>(texts.type.UTF8Encode()),
                  static_cast<const char*>(texts.encoding.UTF8Encode()));
      ++listed;
    }
    if (listed == 0) status = 1;
  }
  // Stock fonts hold faces of the engine's font manager: they go first.
  CPDF_ModuleRegistry::Instance()->InitPageModule(new CPDF_PageModule);
  KL_DestroyGraphicsEngine();
  CPDF_ModuleRegistry::DestroyInstance();
  CKL_CodecModules::Delete(codecs);
  return status;
}
