// iconrun IN.pdf OUT.pdf: writes new normal and down appearance streams
// for every note ("Text") annotation of the document, from its "C" and
// "CA", and writes the whole document to OUT.pdf, as one process.
// icon_bench.sh times it against a `mutool run` script that updates the
// same notes' appearances.
#include <cstdio>

#include "markup/types/icons/creader_iconappearance.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_filewriter.h"
#include "pdf/document/cpdf_parser.h"

namespace {

bool ReadColor(CPDF_Dictionary* annot, uint32_t& color) {
  CPDF_Array* c = annot->GetArray("C");
  if (!c || c->GetCount() != 3) return false;
  color = 0;
  for (int i = 0; i < 3; ++i) {
    float v = c->GetNumber(i);
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    color |= static_cast<uint32_t>(v * 255 + 0.5f) << (8 * i);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: iconrun IN.pdf OUT.pdf\n");
    return 2;
  }
  CPDF_Parser parser;
  if (parser.OpenFile(CKL_ByteStringView(argv[1]), false) != CPDF_Parser::kSuccess) {
    std::fprintf(stderr, "iconrun: cannot open %s\n", argv[1]);
    return 1;
  }
  CPDF_Document* document = parser.GetDocument();
  int notes = 0;
  for (KL_INT32 p = 0; p < document->PageCount(); ++p) {
    CPDF_Dictionary* page = document->PageDictAt(p);
    CPDF_Array* annots = page ? page->GetArray("Annots") : nullptr;
    for (KL_INT32 i = 0; annots && i < annots->GetCount(); ++i) {
      CPDF_Dictionary* annot = annots->GetDict(i);
      if (!annot || annot->GetString("Subtype") != "Text") continue;
      uint32_t color = 0;
      const bool has_color = ReadColor(annot, color);
      const float opacity = annot->HasKey("CA") ? annot->GetNumber("CA") : 1.0f;
      Reader_WriteIconAppearanceStreams(annot, document, true, has_color ? &color : nullptr,
                                        opacity);
      ++notes;
    }
  }
  CPDF_FileWriter writer(document);
  if (!writer.BeginFileA(CKL_ByteStringView(argv[2]), 0)) return 1;
  std::printf("%d\n", notes);
  return 0;
}
