// A JBIG2Decode image as a PDF holds it: the page's embedded stream in the
// image stream and its symbol dictionary in a separate JBIG2Globals stream
// named by the image's DecodeParms. The stream accessor must leave the
// JBIG2 data undecoded and name the filter and its parameters, so that the
// image's data and the globals' data reach the JBIG2 module together.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "base/kl_memory.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/codecs/ckl_jbig2module.h"
#include "pdf/codecs/tests/flate_test_streams.h"
#include "pdf/codecs/tests/jbig2_test_encoder.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/document/tests/pdf_test_util.h"

namespace jbig2_stream_handoff_test {
namespace {

using jbig2_test::Bitmap;
using jbig2_test::Bytes;

constexpr int kWidth = 120;
constexpr int kHeight = 40;

// Three glyphs of two heights, placed on two lines of text.
struct TextPage {
  Bytes globals;  // the symbol dictionary segment
  Bytes page;     // page information, the text region, end of page
  Bitmap expected;
};

TextPage MakeTextPage() {
  std::vector<Bitmap> glyphs = {jbig2_test::MakeTextLikeBitmap(9, 12, 1),
                                jbig2_test::MakeTextLikeBitmap(11, 12, 2),
                                jbig2_test::MakeTextLikeBitmap(7, 15, 3)};
  std::vector<jbig2_test::NewSymbol> symbols;
  for (const Bitmap& glyph : glyphs) symbols.push_back({glyph, -1, 0, 0, {}});
  TextPage result;
  result.globals = jbig2_test::SequentialSegments(
      {{0,
        0,
        {},
        0,
        jbig2_test::SymbolDictData(jbig2_test::SymbolDictParams(), {}, symbols,
                                   std::vector<bool>(glyphs.size(), true))}});

  jbig2_test::TextParams text;
  text.width = kWidth;
  text.height = kHeight;
  text.refcorner = 0;  // BOTTOMLEFT: T is the baseline
  std::vector<jbig2_test::TextInstance> instances;
  for (int64_t baseline : {16, 35}) {
    int64_t s = 3;
    for (uint32_t id : {0u, 2u, 1u, 1u, 0u, 2u, 0u}) {
      jbig2_test::TextInstance instance;
      instance.id = id;
      instance.s = s;
      instance.t = baseline;
      instances.push_back(instance);
      s += glyphs[id].width + 2 + (id == 1 ? 5 : 0);
    }
  }
  result.page = jbig2_test::SequentialSegments(
      {{1, 48, {}, 1, jbig2_test::PageInfoData(kWidth, kHeight)},
       {2, 6, {0}, 1, jbig2_test::TextRegionData(0, 0, 0, text, glyphs, instances)},
       {3, 49, {}, 1, {}}});
  result.expected = jbig2_test::RenderTextRegion(text, glyphs, instances);
  return result;
}

KL_BYTE* OwnedCopy(const Bytes& bytes) {
  auto* buffer = static_cast<KL_BYTE*>(KL_Alloc(bytes.empty() ? 1 : bytes.size()));
  if (!bytes.empty()) memcpy(buffer, bytes.data(), bytes.size());
  return buffer;
}

CPDF_Stream* MemoryStream(const Bytes& bytes, CPDF_Dictionary* dict) {
  return CPDF_Stream::Create(OwnedCopy(bytes), static_cast<KL_UINT32>(bytes.size()), dict);
}

struct HandoffCase {
  const char* name;
  // Filter [/FlateDecode /JBIG2Decode] instead of /JBIG2Decode alone, with
  // a flate-compressed globals stream.
  bool flate_first;
};

// Printed by name: gtest would otherwise dump the struct's bytes, padding
// included, which memory checkers report as reads of uninitialised memory.
void PrintTo(const HandoffCase& c, std::ostream* os) { *os << c.name; }

// The process-wide registry with a codec module set, as the reader runs:
// the filter chain inflates through it and images find the JBIG2 module in
// it.
class JBig2StreamHandoffTest
    : public pdf_test::CodecRegistrySuite<JBig2StreamHandoffTest,
                                          testing::TestWithParam<HandoffCase>> {};

TEST_P(JBig2StreamHandoffTest, AccessorHandsTheImageDataAndGlobalsToTheModule) {
  const HandoffCase& c = GetParam();
  const TextPage page = MakeTextPage();
  ASSERT_NE(std::count(page.expected.pixels.begin(), page.expected.pixels.end(), 1), 0);
  CPDF_IndirectObjectTable table(nullptr);

  CPDF_Dictionary* globals_dict = CPDF_Dictionary::Create();
  if (c.flate_first) globals_dict->PutName("Filter", "FlateDecode");
  const KL_UINT32 globals_objnum = table.AddObject(
      MemoryStream(c.flate_first ? flate_test::Zlib(page.globals) : page.globals, globals_dict));
  ASSERT_NE(globals_objnum, 0u);

  CPDF_Dictionary* jbig2_params = CPDF_Dictionary::Create();
  jbig2_params->PutReference("JBIG2Globals", &table, globals_objnum);
  CPDF_Dictionary* image_dict = CPDF_Dictionary::Create();
  image_dict->PutName("Type", "XObject");
  image_dict->PutName("Subtype", "Image");
  image_dict->PutInteger("Width", kWidth);
  image_dict->PutInteger("Height", kHeight);
  image_dict->PutInteger("BitsPerComponent", 1);
  image_dict->PutName("ColorSpace", "DeviceGray");
  if (c.flate_first) {
    CPDF_Array* filters = CPDF_Array::Create();
    filters->AppendName("FlateDecode");
    filters->AppendName("JBIG2Decode");
    image_dict->Put("Filter", filters);
    CPDF_Array* parms = CPDF_Array::Create();
    parms->Append(CPDF_Dictionary::Create());
    parms->Append(jbig2_params);
    image_dict->Put("DecodeParms", parms);
  } else {
    image_dict->PutName("Filter", "JBIG2Decode");
    image_dict->Put("DecodeParms", jbig2_params);
  }
  CPDF_ObjectPtr<CPDF_Stream> image(
      MemoryStream(c.flate_first ? flate_test::Zlib(page.page) : page.page, image_dict));

  CPDF_StreamAccessor image_data;
  ASSERT_TRUE(image_data.Load(image.get()));
  EXPECT_EQ(image_data.GetImageDecoder(), "JBIG2Decode");
  ASSERT_EQ(image_data.GetImageParams(), jbig2_params);
  ASSERT_EQ(image_data.GetSize(), page.page.size());
  EXPECT_EQ(memcmp(image_data.GetData(), page.page.data(), page.page.size()), 0)
      << "the JBIG2 data must be handed over undecoded";

  const CPDF_Stream* globals_stream = image_data.GetImageParams()->GetStream("JBIG2Globals");
  ASSERT_NE(globals_stream, nullptr);
  CPDF_StreamAccessor globals;
  ASSERT_TRUE(globals.Load(globals_stream));
  EXPECT_TRUE(globals.GetImageDecoder().IsEmpty());
  ASSERT_EQ(globals.GetSize(), page.globals.size());

  CKL_JBig2Module* module = CPDF_ModuleRegistry::Instance()->GetCodecModules()->GetJBig2Module();
  ASSERT_NE(module, nullptr);
  const int pitch = (kWidth + 31) / 32 * 4;
  Bytes pixels(static_cast<size_t>(pitch) * kHeight);
  ASSERT_TRUE(module->Decode(kWidth, kHeight, image_data.GetData(), image_data.GetSize(),
                             globals.GetData(), globals.GetSize(), pixels.data(), pitch, nullptr));
  for (KL_BYTE& byte : pixels) byte = static_cast<KL_BYTE>(~byte);  // the module gives 0 for black
  EXPECT_TRUE(jbig2_test::UnpackRows(pixels.data(), kWidth, kHeight, pitch) == page.expected);

  // Without its globals the page refers to a dictionary it cannot find.
  EXPECT_FALSE(module->Decode(kWidth, kHeight, image_data.GetData(), image_data.GetSize(), nullptr,
                              0, pixels.data(), pitch, nullptr));
}

INSTANTIATE_TEST_SUITE_P(Filters, JBig2StreamHandoffTest,
                         testing::Values(HandoffCase{"jbig2_alone", false},
                                         HandoffCase{"after_flate", true}),
                         [](const testing::TestParamInfo<HandoffCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace jbig2_stream_handoff_test
