#include "bench/pdfprobe_fonts.h"

#include <cstdio>
#include <set>
#include <string>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/cpdf_pagedatamodule.h"

namespace pdfprobe_fonts_detail {

bool started_engine = false;

struct Walk {
  CPDF_Document* document;
  std::set<const void*> seen_resources;
  std::set<KL_UINT32> seen_fonts;
  std::set<const void*> seen_direct_fonts;
};

std::string TypeOf(const CPDF_Dictionary* dict, const CPDF_Font* font) {
  const CKL_ByteString subtype = dict->GetString("Subtype");
  const CPDF_Dictionary* descriptor = dict->GetDict("FontDescriptor");
  if (subtype == "Type0") {
    const CPDF_Array* descendants = dict->GetArray("DescendantFonts");
    const CPDF_Dictionary* cid = descendants ? descendants->GetDict(0) : nullptr;
    if (cid && cid->GetString("Subtype") == "CIDFontType2") return "CID TrueType";
    const CPDF_Dictionary* cid_descriptor = cid ? cid->GetDict("FontDescriptor") : nullptr;
    const CPDF_Dictionary* file3 = cid_descriptor ? cid_descriptor->GetDict("FontFile3") : nullptr;
    if (!file3) return "CID Type 0";
    return file3->GetString("Subtype") == "OpenType" ? "CID Type 0C (OT)" : "CID Type 0C";
  }
  if (subtype == "Type3") return "Type 3";
  const KL_INT32 kind = font ? font->GetFontType() : (subtype == "TrueType" ? 2 : 1);
  if (kind == CPDF_Font::kTrueType) return "TrueType";
  if (const CPDF_Dictionary* file3 = descriptor ? descriptor->GetDict("FontFile3") : nullptr) {
    // A Type 1 font whose program is a CFF inside an OpenType wrapper.
    return file3->GetString("Subtype") == "OpenType" ? "Type 1C (OT)" : "Type 1C";
  }
  return "Type 1";
}

std::string EncodingOf(const CPDF_Dictionary* dict, const CPDF_Font* font) {
  const CPDF_Object* encoding = dict->GetValue("Encoding");
  if (dict->GetString("Subtype") == "Type0") {
    return encoding && encoding->IsName() ? std::string(encoding->GetString()) : "Custom";
  }
  if (dict->GetString("Subtype") == "Type3") return "Custom";
  CKL_ByteString name;
  if (encoding && encoding->IsName()) {
    name = encoding->GetString();
  } else if (const CPDF_Dictionary* encoding_dict = encoding ? encoding->AsDictionary() : nullptr) {
    if (encoding_dict->HasKey("Differences")) return "Custom";
    name = encoding_dict->GetString("BaseEncoding");
  }
  if (name == "WinAnsiEncoding") return "WinAnsi";
  if (name == "MacRomanEncoding") return "MacRoman";
  if (name == "MacExpertEncoding") return "MacExpert";
  if (name == "StandardEncoding") return "Standard";
  const bool embedded = font && font->GetFontFile();
  const bool symbolic = font && (font->GetFlags() & CPDF_Font::kFlagSymbolic);
  if (!embedded && !symbolic && font && font->GetFontType() == CPDF_Font::kType1) {
    return "Standard";
  }
  return "Builtin";
}

bool IsSubset(const CKL_ByteString& name) {
  if (name.GetLength() < 7 || name[6] != '+') return false;
  for (int i = 0; i < 6; ++i) {
    if (name[i] < 'A' || name[i] > 'Z') return false;
  }
  return true;
}

void ListFont(Walk& walk, CPDF_Dictionary* dict) {
  if (dict->GetObjNum()) {
    if (!walk.seen_fonts.insert(dict->GetObjNum()).second) return;
  } else if (!walk.seen_direct_fonts.insert(dict).second) {
    return;
  }
  CPDF_Font* font = walk.document->GetFontForDict(dict);
  const CKL_ByteString base_font = dict->GetString("BaseFont");
  const CPDF_Dictionary* descriptor = dict->GetDict("FontDescriptor");
  if (const CPDF_Array* descendants = dict->GetArray("DescendantFonts")) {
    if (const CPDF_Dictionary* cid = descendants->GetDict(0))
      descriptor = cid->GetDict("FontDescriptor");
  }
  // A Type 3 font's glyphs are its own content streams, always in the file.
  const bool embedded =
      dict->GetString("Subtype") == "Type3" ||
      (descriptor && (descriptor->HasKey("FontFile") || descriptor->HasKey("FontFile2") ||
                      descriptor->HasKey("FontFile3")));
  std::printf("font %s\t%s\t%s\t%s\t%s\t%s\t%u%s\n",
              base_font.IsEmpty() ? "[none]" : static_cast<const char*>(base_font),
              TypeOf(dict, font).c_str(), EncodingOf(dict, font).c_str(), embedded ? "yes" : "no",
              IsSubset(base_font) ? "yes" : "no", dict->HasKey("ToUnicode") ? "yes" : "no",
              dict->GetObjNum(), font ? "" : " (not loaded)");
}

void WalkResources(Walk& walk, const CPDF_Dictionary* resources, int depth) {
  if (!resources || depth > 32 || !walk.seen_resources.insert(resources).second) return;
  if (const CPDF_Dictionary* fonts = resources->GetDict("Font")) {
    KL_POSITION position = fonts->FirstPosition();
    while (position) {
      CKL_ByteString key;
      CPDF_Object* value = fonts->NextEntry(position, key);
      CPDF_Dictionary* dict = value ? value->GetDict() : nullptr;
      if (dict) ListFont(walk, dict);
    }
  }
  if (const CPDF_Dictionary* xobjects = resources->GetDict("XObject")) {
    KL_POSITION position = xobjects->FirstPosition();
    while (position) {
      CKL_ByteString key;
      CPDF_Object* value = xobjects->NextEntry(position, key);
      const CPDF_Dictionary* dict = value ? value->GetDict() : nullptr;
      if (dict && dict->GetString("Subtype") == "Form") {
        WalkResources(walk, dict->GetDict("Resources"), depth + 1);
      }
    }
  }
}

// The resources of each appearance stream of the page's annotations, for
// every appearance (N, R, D) and every state of it.
void WalkAnnotations(Walk& walk, const CPDF_Dictionary* page) {
  const CPDF_Array* annots = page->GetArray("Annots");
  for (KL_INT32 i = 0; annots && i < annots->GetCount(); ++i) {
    const CPDF_Dictionary* annot = annots->GetDict(i);
    const CPDF_Dictionary* appearances = annot ? annot->GetDict("AP") : nullptr;
    if (!appearances) continue;
    for (const char* which : {"N", "R", "D"}) {
      const CPDF_Object* value = appearances->GetValue(which);
      if (!value) continue;
      if (const CPDF_Stream* stream = value->AsStream()) {
        WalkResources(walk, stream->GetDict()->GetDict("Resources"), 1);
        continue;
      }
      const CPDF_Dictionary* states = value->AsDictionary();
      KL_POSITION position = states ? states->FirstPosition() : nullptr;
      while (position) {
        CKL_ByteString key;
        const CPDF_Object* state = states->NextEntry(position, key);
        const CPDF_Object* resolved = state ? state->Resolve() : nullptr;
        if (const CPDF_Stream* stream = resolved ? resolved->AsStream() : nullptr) {
          WalkResources(walk, stream->GetDict()->GetDict("Resources"), 1);
        }
      }
    }
  }
}

}  // namespace pdfprobe_fonts_detail

bool PDFProbe_StartFonts() {
  CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
  if (!registry) return false;
  registry->InitPageModule(new CPDF_PageDataModule);
  // As the application does at start-up: the built-in Chinese CMaps.
  registry->GetFontGlobals();
  pdfprobe_fonts_detail::started_engine = !KL_GetGraphicsModule() && KL_InitGraphicsEngine();
  return KL_GetGraphicsModule() != nullptr;
}

void PDFProbe_EndFonts() {
  // Stock fonts hold faces of the engine: the module goes first.
  if (CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance()) {
    registry->InitPageModule(new CPDF_PageModule);
  }
  if (pdfprobe_fonts_detail::started_engine) KL_DestroyGraphicsEngine();
}

int PDFProbe_Fonts(CPDF_Document* document) {
  pdfprobe_fonts_detail::Walk walk{document, {}, {}, {}};
  const KL_INT32 count = document->PageCount();
  for (KL_INT32 i = 0; i < count; ++i) {
    const CPDF_Dictionary* page = document->PageDictAt(i);
    if (!page) continue;
    const CPDF_Object* resources = PDF_LookupInherited(page, "Resources");
    pdfprobe_fonts_detail::WalkResources(walk, resources ? resources->GetDict() : nullptr, 0);
    pdfprobe_fonts_detail::WalkAnnotations(walk, page);
  }
  // The form's default resources: the fonts of generated appearances.
  const CPDF_Dictionary* catalog = document->GetRoot();
  const CPDF_Dictionary* form = catalog ? catalog->GetDict("AcroForm") : nullptr;
  if (form) pdfprobe_fonts_detail::WalkResources(walk, form->GetDict("DR"), 0);
  return 0;
}
