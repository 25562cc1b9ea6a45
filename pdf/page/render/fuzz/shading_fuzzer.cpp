// libFuzzer target over the shading painters: the first 8 input bytes
// choose the shading dictionary's fields, the rest is the stream data of a
// mesh shading (types 4 to 7) or, for types 1 to 3, the coordinates. The
// shading is painted into a 256 x 256 ARGB buffer and its mesh bounds
// computed. Header bytes:
//   0: ShadingType (low 3 bits)
//   1: colour space: DeviceGray, DeviceRGB, DeviceCMYK, DeviceRGB
//   2: BitsPerCoordinate by index: 8 8 16 32 1 2 4 12 24 0 33 64
//   3: BitsPerComponent by index: 8 8 16 1 2 4 12 0 33
//   4: BitsPerFlag by index: 8 8 2 4 0 40
//   5: bits 0-1 Extend; VerticesPerRow 2 + the rest
//   6: functions: the type's own, sampled, stitching, none
//   7: shading-to-buffer matrix: scale, rotation, huge, tiny
// The seed corpus is pdf/page/render/tests/data/shading_seeds (written by
// make_shading_seeds.py); the render tests replay it through
// PDF_ShadingFuzzOne.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/fuzz/pdf_from_objects.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/page/cpdf_pagedatamodule.h"
#include "pdf/page/render/cpdf_pagerendermodule.h"
#include "pdf/page/render/cpdf_pattern.h"
#include "pdf/page/render/pdf_shadingpainters.h"

namespace shading_fuzzer_detail {

constexpr size_t kHeader = 8;

void EnsureRegistry() {
  if (CPDF_ModuleRegistry::Instance()) return;
  CPDF_ModuleRegistry::CreateInstance();
  CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
  registry->SetCodecModules(CKL_CodecModules::New());
  registry->InitPageModule(new CPDF_PageDataModule);
  registry->InitRenderModule(new CPDF_PageRenderModule);
}

// The Function entry: the type's own (a calculator function of x and y for
// type 1, an exponential one otherwise), a sampled function, a stitching
// function, or none.
std::string Function(int type, int choice, int outputs) {
  static const char* const kC1[] = {"", "[1]", "[1 0.5]", "[1 0.5 0]", "[1 0.5 0 0.2]"};
  const std::string c1 = kC1[outputs];
  switch (choice & 3) {
    case 0:
      if (type == 1) return "6 0 R";
      return "<< /FunctionType 2 /Domain [0 1] /C1 " + c1 + " /N 1.5 >>";
    case 1:
      return "7 0 R";
    case 2:
      return "<< /FunctionType 3 /Domain [0 1] /Bounds [0.5] /Encode [0 1 1 0] /Functions [<< "
             "/FunctionType 2 /Domain [0 1] /C1 " +
             c1 + " /N 1 >> << /FunctionType 2 /Domain [0 1] /C1 " + c1 + " /N 2 >>] >>";
    default:
      return "";
  }
}

}  // namespace shading_fuzzer_detail

int PDF_ShadingFuzzOne(const uint8_t* data, size_t size) {
  using namespace shading_fuzzer_detail;
  // The header bytes choose the dictionary's fields; a shorter input reads
  // zeros for the rest.
  std::vector<uint8_t> padded;
  if (size < kHeader) {
    padded.assign(data, data + size);
    padded.resize(kHeader, 0);
    data = padded.data();
    size = padded.size();
  }
  EnsureRegistry();
  static const int kCoordinateBits[] = {8, 8, 16, 32, 1, 2, 4, 12, 24, 0, 33, 64};
  static const int kComponentBits[] = {8, 8, 16, 1, 2, 4, 12, 0, 33};
  static const int kFlagBits[] = {8, 8, 2, 4, 0, 40};
  static const char* const kSpaces[] = {"/DeviceGray", "/DeviceRGB", "/DeviceCMYK", "/DeviceRGB"};
  static const int kComponents[] = {1, 3, 4, 3};
  static const char* const kMatrices[] = {"1 0 0 1 0 0", "0.7 0.7 -0.7 0.7 128 0",
                                          "100000 0 0 100000 -50000 -50000", "0.001 0 0 0.001 1 1"};
  const int type = data[0] & 7;
  const int space = data[1] & 3;
  const int components = kComponents[space];
  const int function_choice = data[6] & 3;
  const bool mesh = type >= 4;
  const int outputs = components;
  std::string dict = "/ShadingType " + std::to_string(type) + " /ColorSpace " + kSpaces[space];
  std::string function =
      (mesh && function_choice == 0) ? "" : Function(type, function_choice, outputs);
  if (!function.empty()) dict += " /Function " + function;
  const std::string body(reinterpret_cast<const char*>(data) + kHeader, size - kHeader);
  std::string shading;
  if (mesh) {
    dict += " /BitsPerCoordinate " + std::to_string(kCoordinateBits[data[2] % 12]);
    dict += " /BitsPerComponent " + std::to_string(kComponentBits[data[3] % 9]);
    dict += " /BitsPerFlag " + std::to_string(kFlagBits[data[4] % 6]);
    dict += " /VerticesPerRow " + std::to_string(2 + (data[5] >> 2));
    dict += " /Decode [0 256 0 256";
    const int decoded = function.empty() ? components : 1;
    for (int i = 0; i < decoded; ++i) dict += " 0 1";
    dict += "]";
    shading = "<< " + dict + " /Length " + std::to_string(body.size()) + " >>\nstream\n" + body +
              "\nendstream";
  } else {
    // Coordinates from the data bytes (signed, doubled) over a default.
    static const int kDefault[] = {20, 30, 230, 200, 100, 80};
    std::string coords;
    for (int i = 0; i < 6; ++i) {
      const int value = i < static_cast<int>(body.size())
                            ? static_cast<int8_t>(body[static_cast<size_t>(i)]) * 2
                            : kDefault[i];
      coords += std::to_string(value) + " ";
    }
    dict += " /Coords [" + coords + "] /Extend [" + ((data[5] & 1) ? "true" : "false") + " " +
            ((data[5] & 2) ? "true" : "false") + "] /Domain [0 1 0 1] /Matrix [256 0 0 256 0 0]";
    shading = "<< " + dict + " >>";
  }
  std::vector<std::string> bodies = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>",
      "<< >>",
      shading,
      "<< /FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1] /Length 23 >>\nstream\n"
      "{ 2 copy mul 3 1 roll }\nendstream",
      "<< /FunctionType 0 /Domain [0 1] /Range [0 1 0 1 0 1 0 1] /Size [2] /BitsPerSample 8 "
      "/Length 8 >>\nstream\n\x10\x80\xf0\x20\x90\x30\x01\xff\nendstream"};
  std::string file = pdf_fuzz::PdfFromObjects(bodies, "%PDF-1.4\n");
  CPDF_Parser parser;
  if (parser.OpenMemory(reinterpret_cast<const KL_BYTE*>(file.data()),
                        static_cast<KL_UINT32>(file.size()), false) != CPDF_Parser::kSuccess)
    return 0;
  CPDF_Document* document = parser.GetDocument();
  CPDF_Object* object = document->GetObjectTable()->GetObject(5);
  CPDF_Pattern* pattern = object ? document->GetPattern(object, true) : nullptr;
  if (!pattern || pattern->GetPatternType() != CPDF_Pattern::kShading) return 0;
  auto* shading_pattern = static_cast<CPDF_ShadingPattern*>(pattern);
  if (!shading_pattern->Load()) return 0;
  const CPDF_Function* functions[CPDF_ShadingPattern::kMaxFunctions] = {};
  const KL_INT32 count = shading_pattern->CountFunctions();
  for (KL_INT32 i = 0; i < count && i < CPDF_ShadingPattern::kMaxFunctions; ++i)
    functions[i] = shading_pattern->GetFunction(i);
  CKL_Bitmap bitmap;
  if (!bitmap.Create(256, 256, KL_DIB_Argb)) return 0;
  bitmap.Clear(0);
  CKL_Matrix matrix;
  std::sscanf(kMatrices[data[7] & 3], "%f %f %f %f %f %f", &matrix.a, &matrix.b, &matrix.c,
              &matrix.d, &matrix.e, &matrix.f);
  const CPDF_Object* shading_object = shading_pattern->GetShadingObject();
  const CPDF_Dictionary* shading_dict = shading_object ? shading_object->GetDict() : nullptr;
  const CPDF_ColorSpace* color_space = shading_pattern->GetColorSpace();
  switch (shading_pattern->GetShadingType()) {
    case 1:
      PDF_DrawFunctionShading(&bitmap, matrix, shading_dict, functions, count, color_space, 255);
      break;
    case 2:
      PDF_DrawAxialShading(&bitmap, matrix, shading_dict, functions, count, color_space, 200);
      break;
    case 3:
      PDF_DrawRadialShading(&bitmap, matrix, shading_dict, functions, count, color_space, 255);
      break;
    case 4:
      PDF_DrawFreeFormMesh(&bitmap, matrix, shading_object, functions, count, color_space, 255);
      break;
    case 5:
      PDF_DrawLatticeMesh(&bitmap, matrix, shading_object, functions, count, color_space, 255);
      break;
    case 6:
    case 7:
      PDF_DrawPatchMesh(shading_pattern->GetShadingType() == 7, &bitmap, matrix, shading_object,
                        functions, count, color_space, 128);
      break;
    default:
      break;
  }
  PDF_GetMeshBBox(shading_object, shading_pattern->GetShadingType(), matrix, functions, count,
                  color_space);
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PDF_ShadingFuzzOne(data, size);
}
#endif
