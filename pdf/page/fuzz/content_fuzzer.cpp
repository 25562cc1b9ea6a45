// libFuzzer target over the content interpreter.
//
// The first input byte chooses the parse flags (bit 0 text only, 1 keep
// marked content, 2 forms as objects, 3 decode inline images); the rest is
// content parsed over a small fixed resource dictionary with fonts (one of
// Type 3), a colour space, an ExtGState, a pattern, a shading, forms (one
// drawing itself), an image and marked-content properties. The parse must return and stay
// inside its span.
// The seed corpus is pdf/page/content/tests/data/content_seeds; the content
// test suite replays it on every build through PDF_ContentFuzzOne.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/page/content/cpdf_contentinterpreter.h"
#include "pdf/page/cpdf_docpagedata.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/cpdf_pagedatamodule.h"
#include "pdf/page/cpdf_pageobjectlist.h"

namespace content_fuzzer_detail {

// A font of fixed metrics, as the fonts of a real page would answer.
class FuzzFont final : public CPDF_Font {
 public:
  FuzzFont() { font_type_ = kType1; }
  KL_INT32 CodeToGlyph(KL_DWORD code, bool*) override { return static_cast<KL_INT32>(code); }
  KL_INT32 CodeAdvance(KL_DWORD code, KL_INT32) override { return 250 + (code & 0xFF); }
  void CodeBox(KL_DWORD, PDF_FontRect& rect, KL_INT32) override {
    rect = PDF_FontRect{0, 700, 500, -200};
  }
  bool LoadFontDict() override { return true; }
  char16_t CodeToUnicode(KL_DWORD code) const override { return static_cast<char16_t>(code); }
  KL_INT32 UnicodeToCode(KL_DWORD unicode) const override { return static_cast<KL_INT32>(unicode); }
};

constexpr const char* kObjects[] = {
    "1 0 obj\n<< /Font << /F1 2 0 R >> /ColorSpace << /CS0 [/Indexed /DeviceRGB 1 "
    "<000000FFFFFF>] /DefaultRGB /DeviceGray >> /ExtGState << /GS0 << /LW 2 /CA 0.5 /BM "
    "/Multiply /D [[3 1] 0] /Font [2 0 R 9] >> >> /Pattern << /P0 3 0 R >> /Shading << /Sh0 4 0 "
    "R >> /XObject << /Fm0 5 0 R /Self 6 0 R /Im0 7 0 R >> /Properties << /MC0 << /MCID 1 >> >> "
    "/Font << /F1 2 0 R /T3 8 0 R >> >>\nendobj\n",
    "2 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>\nendobj\n",
    "3 0 obj\n<< /PatternType 2 /Shading 4 0 R >>\nendobj\n",
    "4 0 obj\n<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 0] /Function << "
    "/FunctionType 2 /Domain [0 1] /C0 [0 0 0] /C1 [1 1 1] /N 1 >> >>\nendobj\n",
    // A form drawing a square, the image and Type 3 text under its BBox.
    "5 0 obj\n<< /Subtype /Form /BBox [0 0 50 50] /Matrix [1 0 0 1 5 5] /Length 52 >>\nstream\n"
    "0 0 m 9 0 l 9 9 l h f /Im0 Do BT /T3 9 Tf (ab) Tj ET\nendstream\nendobj\n",
    // A form drawing itself.
    "6 0 obj\n<< /Subtype /Form /Resources << /XObject << /Self 6 0 R >> >> /Length 31 >>\n"
    "stream\n0 0 m 1 1 l S /Self Do /Self Do\nendstream\nendobj\n",
    "7 0 obj\n<< /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8 "
    "/Length 4 >>\nstream\nabcd\nendstream\nendobj\n",
    // A Type 3 font whose glyph "b" shows itself.
    "8 0 obj\n<< /Type /Font /Subtype /Type3 /FontMatrix [0.001 0 0 0.001 0 0] /FontBBox [0 0 "
    "1000 1000] /FirstChar 97 /LastChar 97 /Widths [600] /Encoding << /Differences [97 /a /b] >> "
    "/CharProcs << /a 9 0 R /b 10 0 R >> /Resources << /Font << /T3 8 0 R >> >> >>\nendobj\n",
    "9 0 obj\n<< /Length 37 >>\nstream\n600 0 0 0 500 700 d1 0 0 500 700 re f\nendstream\n"
    "endobj\n",
    "10 0 obj\n<< /Length 35 >>\nstream\n500 0 d0 BT /T3 1 Tf (ba) Tj ET 5 w\nendstream\n"
    "endobj\n",
};

// The registry the target needs; a test that replays the seeds has set it
// up already.
void EnsureRegistry() {
  if (CPDF_ModuleRegistry::Instance()) return;
  CPDF_ModuleRegistry::CreateInstance();
  CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
  registry->SetCodecModules(CKL_CodecModules::New());
  registry->InitPageModule(new CPDF_PageDataModule);
}

// A document holding the resources, made for each input so that nothing
// carries over from one input to the next.
struct Fixture {
  Fixture() : document(CPDF_Document::ConstructNew()) {
    if (!document) return;
    for (const char* text : kObjects) {
      const std::string piece(text);
      document->GetObjectTable()->ParseObjectFromBuffer(
          reinterpret_cast<const KL_BYTE*>(piece.data()), static_cast<KL_UINT32>(piece.size()));
    }
    CPDF_Object* object = document->GetObjectTable()->GetObject(1);
    resources = object ? object->AsDictionary() : nullptr;
    CPDF_Object* font_dict = document->GetObjectTable()->GetObject(2);
    CPDF_DocPageData* data = document->GetPageData();
    if (font_dict && data) {
      auto* font = new FuzzFont;
      if (!data->AddFont(font_dict, font)) delete font;
    }
  }
  std::unique_ptr<CPDF_Document> document;
  CPDF_Dictionary* resources = nullptr;
};

}  // namespace content_fuzzer_detail

int PDF_ContentFuzzOne(const uint8_t* data, size_t size) {
  content_fuzzer_detail::EnsureRegistry();
  if (size < 1 || size > 0x100000) return 0;
  content_fuzzer_detail::Fixture setup;
  if (!setup.resources) return 0;
  CPDF_ContentParseFlags flags;
  flags.text_only = data[0] & 1;
  flags.keep_marked_content = (data[0] >> 1) & 1;
  flags.forms_as_objects = (data[0] >> 2) & 1;
  flags.decode_inline_images = (data[0] >> 3) & 1;
  CPDF_PageObjectList list;
  list.document_ = setup.document.get();
  list.resources_ = list.page_resources_ = setup.resources;
  CPDF_ContentInterpreter interpreter;
  interpreter.Initialize(setup.document.get(), setup.resources, nullptr, &list, nullptr, nullptr,
                         &flags, nullptr, 0);
  const KL_UINT32 content_size = static_cast<KL_UINT32>(size - 1);
  KL_UINT32 done = 0;
  // In slices of 100 objects, as the loader parses.
  while (done < content_size) {
    const KL_UINT32 used = interpreter.Parse(data + 1 + done, content_size - done, 100);
    if (used > content_size - done) __builtin_trap();
    if (used == 0 || interpreter.IsAborted()) break;
    done += used;
  }
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PDF_ContentFuzzOne(data, size);
}
#endif
