#include "bench/pdfprobe_image.h"

#include <memory>

#include "base/kl_memory.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/codecs/ckl_faxmodule.h"
#include "pdf/codecs/ckl_jbig2module.h"
#include "pdf/codecs/ckl_jpegmodule.h"
#include "pdf/codecs/ckl_jpxmodule.h"
#include "pdf/codecs/ckl_scanlinereader.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/document/pdf_decodefilterchain.h"

namespace pdfprobe_image_detail {

// The bytes the filters before the image filter leave.
struct Encoded {
  const KL_BYTE* data = nullptr;
  KL_UINT32 size = 0;
};

// A parameter of the image filter (absent parameters, or no parameters at
// all, give the default).
KL_INT32 Param(const CPDF_Dictionary* params, const char* key, KL_INT32 default_value) {
  return params && params->HasKey(key) ? params->GetInteger(key) : default_value;
}

bool Fail(std::string* error, const char* text) {
  *error = text;
  return false;
}

// Every row of a scanline decoder, bytes_per_row bytes each.
bool AllRows(CKL_ScanlineReader* reader, KL_INT32 bytes_per_row, std::vector<KL_BYTE>* samples,
             std::string* error) {
  if (bytes_per_row <= 0 || bytes_per_row > reader->Pitch()) return Fail(error, "bad row size");
  samples->reserve(static_cast<size_t>(bytes_per_row) * static_cast<size_t>(reader->Height()));
  for (KL_INT32 row = 0; row < reader->Height(); ++row) {
    const KL_BYTE* line = reader->Line(row);
    if (!line) return Fail(error, "image data ends early");
    samples->insert(samples->end(), line, line + bytes_per_row);
  }
  return true;
}

bool DecodeDct(CKL_CodecModules* modules, const Encoded& encoded, const CPDF_Dictionary* params,
               std::vector<KL_BYTE>* samples, std::string* error) {
  std::unique_ptr<CKL_ScanlineReader> reader = modules->GetJpegModule()->CreateDecoder(
      encoded.data, encoded.size, 0, 0, 0, Param(params, "ColorTransform", 1) != 0);
  if (!reader) return Fail(error, "the JPEG data cannot be read");
  return AllRows(reader.get(), reader->Width() * reader->Components(), samples, error);
}

bool DecodeFax(CKL_CodecModules* modules, const Encoded& encoded, const CPDF_Dictionary* dict,
               const CPDF_Dictionary* params, std::vector<KL_BYTE>* samples, std::string* error) {
  const KL_INT32 columns = Param(params, "Columns", 1728);
  const KL_INT32 rows = Param(params, "Rows", 0);
  if (!PDF_FaxParamsAcceptable(columns, rows)) return Fail(error, "bad CCITTFaxDecode parameters");
  std::unique_ptr<CKL_ScanlineReader> reader = modules->GetFaxModule()->CreateDecoder(
      encoded.data, encoded.size, dict->GetInteger("Width"), dict->GetInteger("Height"),
      Param(params, "K", 0), Param(params, "EndOfLine", 0) != 0,
      Param(params, "EncodedByteAlign", 0) != 0, Param(params, "BlackIs1", 0) != 0, columns, rows,
      Param(params, "EndOfBlock", 1) != 0);
  if (!reader) return Fail(error, "the fax data cannot be read");
  return AllRows(reader.get(), (reader->Width() + 7) / 8, samples, error);
}

bool DecodeJbig2(CKL_CodecModules* modules, const Encoded& encoded, const CPDF_Dictionary* dict,
                 const CPDF_Dictionary* params, std::vector<KL_BYTE>* samples, std::string* error) {
  const KL_INT32 width = dict->GetInteger("Width");
  const KL_INT32 height = dict->GetInteger("Height");
  if (width <= 0 || height <= 0 || width > 0x7FFFFFE0) return Fail(error, "bad image size");
  CPDF_StreamAccessor globals;
  if (const CPDF_Stream* globals_stream = params ? params->GetStream("JBIG2Globals") : nullptr) {
    if (!globals.Load(globals_stream)) return Fail(error, "the JBIG2Globals cannot be read");
  }
  // The module's rows are whole 32-bit words; the output's whole bytes.
  const KL_INT32 pitch = (width + 31) / 32 * 4;
  const size_t row_bytes = static_cast<size_t>(width + 7) / 8;
  const size_t size = static_cast<size_t>(pitch) * static_cast<size_t>(height);
  std::unique_ptr<KL_BYTE, KL_FreeDeleter> page(KL_AllocN<KL_BYTE>(size));
  if (!page) return Fail(error, "out of memory");
  if (!modules->GetJBig2Module()->Decode(width, height, encoded.data, encoded.size,
                                         globals.GetData(), globals.GetSize(), page.get(), pitch,
                                         nullptr)) {
    return Fail(error, "the JBIG2 data cannot be decoded");
  }
  samples->reserve(row_bytes * static_cast<size_t>(height));
  for (KL_INT32 row = 0; row < height; ++row) {
    const KL_BYTE* line = page.get() + static_cast<size_t>(row) * pitch;
    samples->insert(samples->end(), line, line + row_bytes);
  }
  return true;
}

bool DecodeJpx(CKL_CodecModules* modules, const Encoded& encoded, const CPDF_Dictionary* dict,
               std::vector<KL_BYTE>* samples, std::string* error) {
  CKL_JpxModule* jpx = modules->GetJpxModule();
  struct ContextCloser {
    CKL_JpxModule* module;
    void operator()(KL_JpxContext* context) const { module->DestroyDecoder(context); }
  };
  std::unique_ptr<KL_JpxContext, ContextCloser> context(
      jpx->CreateDecoder(encoded.data, encoded.size), ContextCloser{jpx});
  if (!context) return Fail(error, "the JPEG 2000 data cannot be read");
  KL_UINT32 width = 0, height = 0, components = 0, colors = 0;
  jpx->GetImageInfo(context.get(), &width, &height, &components, &colors, nullptr);
  // With an opacity channel, every component in codestream order (the
  // opacity last); otherwise the file's colour channels (a palette
  // applied), or the components of a raw codestream.
  const KL_INT32 smask_in_data = dict->GetInteger("SMaskInData");
  const bool opacity = smask_in_data == 1 || smask_in_data == 2 || (colors && components > colors);
  const bool file_channels = !opacity && colors != 0;
  const KL_UINT32 channels = file_channels ? colors : components;
  if (!width || !height || !channels || channels > 64) return Fail(error, "bad image size");
  const KL_UINT64 row = KL_UINT64{width} * channels;
  if (row > 0x7FFFFFFF || row * height > (KL_UINT64{1} << 32))
    return Fail(error, "image too large");
  std::vector<KL_INT32> offsets(channels);
  for (KL_UINT32 i = 0; i < channels; ++i) offsets[i] = static_cast<KL_INT32>(i);
  samples->assign(static_cast<size_t>(row * height), 0);
  if (!jpx->Decode(context.get(), samples->data(), static_cast<KL_INT32>(row), file_channels,
                   offsets.data())) {
    samples->clear();
    return Fail(error, "the JPEG 2000 data cannot be decoded");
  }
  return true;
}

}  // namespace pdfprobe_image_detail

bool PDFProbe_DecodeImage(CKL_CodecModules* modules, const CPDF_Stream* stream, bool* is_image,
                          std::vector<KL_BYTE>* samples, std::string* error) {
  using namespace pdfprobe_image_detail;
  *is_image = false;
  samples->clear();
  const CPDF_Dictionary* dict = stream->GetDict();
  if (!modules || !dict) return true;
  CPDF_StreamAccessor raw;
  if (!raw.Load(stream, true)) return Fail(error, "the stream cannot be read");
  KL_BYTE* decoded = nullptr;
  KL_UINT32 decoded_size = 0;
  CKL_ByteString filter;
  const CPDF_Dictionary* params = nullptr;
  // Without a Filter there is no image filter either; a failing chain is
  // told by the caller's ordinary decoding.
  if (!PDF_DecodeFilterChain(raw.GetData(), raw.GetSize(), dict, &decoded, &decoded_size, &filter,
                             &params, 0, false)) {
    return true;
  }
  std::unique_ptr<KL_BYTE, KL_FreeDeleter> owned(decoded != raw.GetData() ? decoded : nullptr);
  const Encoded encoded = {decoded, decoded_size};
  if (filter == "DCTDecode") {
    *is_image = true;
    return DecodeDct(modules, encoded, params, samples, error);
  }
  if (filter == "CCITTFaxDecode") {
    *is_image = true;
    return DecodeFax(modules, encoded, dict, params, samples, error);
  }
  if (filter == "JBIG2Decode") {
    *is_image = true;
    return DecodeJbig2(modules, encoded, dict, params, samples, error);
  }
  if (filter == "JPXDecode") {
    *is_image = true;
    return DecodeJpx(modules, encoded, dict, samples, error);
  }
  return true;
}
