// libFuzzer target over image bitmap sources: the input's first eight bytes
// choose the image dictionary and the rest is the stream's data.
//   byte 0: last filter (none, FlateDecode, DCTDecode, JPXDecode,
//           JBIG2Decode, CCITTFaxDecode; the value modulo 6)
//   byte 1: colour space (DeviceGray, DeviceRGB, DeviceCMYK, an Indexed RGB
//           space of 16 entries, an image mask, none, Lab; modulo 7)
//   byte 2: bits per component (1, 2, 4, 8, 16, then 0, 3 or 32 as bad
//           values; modulo 8)
//   byte 3: bit 0 an inverting Decode array, bit 1 a colour-key Mask array
//           (bit 5: a short one), bit 2 a soft mask with Matte, bit 3 a
//           stencil Mask stream, bit 4 declared sizes of 65535 and more
//   bytes 4-7: width and height (16 bits each, big-endian), taken modulo
//           512 plus 1 unless bit 4 asks for huge ones
// Every row and every downsampled row (plain and flipped) of the source
// and of its mask are read; of huge images the first, last and 7 rows
// between.
// The seed corpus is pdf/page/tests/data/image_seeds (written by
// make_image_seeds.py); the page test suite replays it on every build
// through PDF_ImageFuzzOne.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/page/cpdf_dibsource.h"
#include "pdf/page/cpdf_pagedatamodule.h"

namespace image_fuzzer_detail {

void EnsureRegistry() {
  if (CPDF_ModuleRegistry::Instance()) return;
  CPDF_ModuleRegistry::CreateInstance();
  CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
  registry->SetCodecModules(CKL_CodecModules::New());
  registry->InitPageModule(new CPDF_PageDataModule);
}

std::string Object(int number, const std::string& body) {
  return std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
}

std::string StreamBody(const std::string& dict, const std::string& data) {
  return "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
         "\nendstream";
}

// The image dictionary the header asks for.
std::string ImageDict(const uint8_t* header, int width, int height) {
  static const char* const kFilters[] = {"",           "/FlateDecode", "/DCTDecode",
                                         "/JPXDecode", "/JBIG2Decode", "/CCITTFaxDecode"};
  static const int kDepths[] = {1, 2, 4, 8, 16, 0, 3, 32};
  const int space = header[1] % 7;
  const int bpc = kDepths[header[2] % 8];
  const uint8_t flags = header[3];
  std::string dict = "/Type /XObject /Subtype /Image /Width " + std::to_string(width) +
                     " /Height " + std::to_string(height);
  const std::string filter = kFilters[header[0] % 6];
  if (!filter.empty()) dict += " /Filter " + filter;
  if (filter == "/CCITTFaxDecode")
    dict += " /DecodeParms << /K -1 /Columns " + std::to_string(width) + " >>";
  int comps = 1;
  switch (space) {
    case 0:
      dict += " /ColorSpace /DeviceGray";
      break;
    case 1:
      dict += " /ColorSpace /DeviceRGB";
      comps = 3;
      break;
    case 2:
      dict += " /ColorSpace /DeviceCMYK";
      comps = 4;
      break;
    case 3:
      dict += " /ColorSpace [/Indexed /DeviceRGB 15 <" + std::string(96, '7') + ">]";
      break;
    case 4:
      dict += " /ImageMask true";
      break;
    case 5:
      break;
    default:
      dict += " /ColorSpace [/Lab << /WhitePoint [0.95 1 1.09] >>]";
      comps = 3;
      break;
  }
  if (space != 4 && space != 5) dict += " /BitsPerComponent " + std::to_string(bpc);
  if (flags & 1) {
    dict += " /Decode [";
    for (int i = 0; i < comps; ++i) dict += space == 3 ? "15 0 " : "1 0 ";
    dict += "]";
  }
  if (flags & 2) {
    dict += " /Mask [";
    const int count = (flags & 0x20) ? 1 : comps;
    for (int i = 0; i < count; ++i) dict += "0 3 ";
    dict += "]";
  }
  if (flags & 4) dict += " /SMask 6 0 R";
  if (flags & 8) dict += " /Mask 7 0 R";
  return dict;
}

void ReadSource(const CPDF_DIBSource& source, bool huge) {
  const KL_INT32 width = source.GetWidth();
  const KL_INT32 height = source.GetHeight();
  std::vector<KL_INT32> rows;
  if (!huge) {
    for (KL_INT32 y = 0; y < height; ++y) rows.push_back(y);
  } else {
    for (KL_INT32 i = 0; i <= 8; ++i)
      rows.push_back(static_cast<KL_INT32>(static_cast<int64_t>(height - 1) * i / 8));
  }
  const KL_INT32 dest_width = std::max(1, width / 3 + 1);
  const KL_INT32 dest_bpp = source.GetBPP() > 8 ? source.GetBPP() : 8;
  std::vector<KL_BYTE> dest(static_cast<size_t>(dest_width) * 4 + 4);
  std::vector<KL_BYTE> wide(static_cast<size_t>(std::min(width, 2048)) * 8 + 8);
  volatile KL_BYTE sink = 0;
  for (KL_INT32 y : rows) {
    source.SkipToScanline(y, nullptr);
    if (const KL_BYTE* row = source.GetScanline(y)) {
      sink = sink ^ row[0] ^ row[source.GetPitch() - 1];
    }
    source.DownSampleScanline(y, dest.data(), dest_bpp, dest_width, false, 0, dest_width);
    source.DownSampleScanline(y, dest.data(), dest_bpp, dest_width, true, 0, dest_width);
    // Enlarging, from a column inside the row.
    const KL_INT32 enlarged = std::min(width, 2048) * 2;
    source.DownSampleScanline(y, wide.data(), dest_bpp, enlarged, y & 1, enlarged / 4,
                              std::min(enlarged / 2, static_cast<KL_INT32>(wide.size() / 4)));
  }
}

}  // namespace image_fuzzer_detail

int PDF_ImageFuzzOne(const uint8_t* data, size_t size) {
  using namespace image_fuzzer_detail;
  // The first eight bytes choose the image's parameters; a shorter input
  // reads zeros for the rest.
  std::vector<uint8_t> padded;
  if (size < 8) {
    padded.assign(data, data + size);
    padded.resize(8, 0);
    data = padded.data();
    size = padded.size();
  }
  EnsureRegistry();
  const bool huge = data[3] & 0x10;
  int width = (data[4] << 8) | data[5];
  int height = (data[6] << 8) | data[7];
  if (huge) {
    width = std::max(width, 60000) + (data[4] & 7);
    height = std::max(height, 60000) + (data[6] & 7);
  } else {
    width = width % 512 + 1;
    height = height % 512 + 1;
  }
  const std::string body(reinterpret_cast<const char*>(data + 8), size - 8);
  const std::string objects[] = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [] /Count 0 >>",
      "null",
      "null",
      StreamBody(ImageDict(data, width, height), body),
      StreamBody("/Type /XObject /Subtype /Image /Width 7 /Height 5 /ColorSpace /DeviceGray "
                 "/BitsPerComponent 8 /Matte [0.5 0.5 0.5]",
                 body.substr(0, 35)),
      StreamBody("/Type /XObject /Subtype /Image /Width 9 /Height 4 /ImageMask true",
                 body.substr(0, 8)),
  };
  std::string file = "%PDF-1.4\n";
  std::string xref = "xref\n0 8\n0000000000 65535 f \n";
  for (int i = 0; i < 7; ++i) {
    char entry[24];
    std::snprintf(entry, sizeof(entry), "%010zu 00000 n \n", file.size());
    xref += entry;
    file += Object(i + 1, objects[i]);
  }
  const size_t xref_offset = file.size();
  file += xref + "trailer\n<< /Size 8 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref_offset) +
          "\n%%EOF\n";
  CPDF_Parser parser;
  if (parser.OpenMemory(reinterpret_cast<const KL_BYTE*>(file.data()),
                        static_cast<KL_UINT32>(file.size()), false) != CPDF_Parser::kSuccess)
    return 0;
  CPDF_Document* document = parser.GetDocument();
  CPDF_Object* object = document ? document->GetObjectTable()->GetObject(5) : nullptr;
  CPDF_Stream* stream = object ? object->AsStream() : nullptr;
  if (!stream) return 0;
  for (const bool load_mask : {false, true}) {
    CPDF_DIBSource source;
    std::unique_ptr<CPDF_DIBSource> mask;
    KL_UINT32 matte = 0;
    if (!source.Load(document, stream, &mask, &matte, nullptr, load_mask, load_mask ? 3 : 0,
                     load_mask))
      return 0;
    ReadSource(source, huge);
    if (mask) ReadSource(*mask, false);
    if (huge) break;
  }
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PDF_ImageFuzzOne(data, size);
}
#endif
