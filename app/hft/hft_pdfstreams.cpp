// Categories 68 to 70: stream objects, their whole data through an
// accessor, and their data block by block through a block reader.
#include <memory>

#include "app/hft/hft_table_pdfstreams.h"
#include "app/hft/internal/hft_pdf.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/document/cpdf_streamblockreader.h"
#include "pdf/document/pdf_newobject.h"

using hft_pdf::Dict;
using hft_pdf::Strm;

namespace hft_pdfstreams {

CPDF_StreamAccessor* Acc(HFT_PDFStreamAccessor accessor) {
  return reinterpret_cast<CPDF_StreamAccessor*>(accessor);
}
CPDF_StreamBlockReader* Reader(HFT_PDFStreamFilter filter) {
  return reinterpret_cast<CPDF_StreamBlockReader*>(filter);
}

}  // namespace hft_pdfstreams

namespace hps = hft_pdfstreams;

// Category 68.
HFT_PDFStream HFT_PDFStream_New(void) { return hft_pdf::StrmOut(PDF_NewStream()); }
void HFT_PDFStream_Reset(HFT_PDFStream stream, const void* data, uint32_t size,
                         HFT_PDFDictionary dict) {
  (void)Strm(stream)->ResetWithData(static_cast<const KL_BYTE*>(data), size, Dict(dict));
}
HFT_PDFDictionary HFT_PDFStream_GetDict(HFT_PDFStream stream) {
  return hft_pdf::DictOut(Strm(stream)->GetDict());
}
void HFT_PDFStream_SetData(HFT_PDFStream stream, const void* data, uint32_t size,
                           KL_BOOL stillEncoded, KL_BOOL adopt) {
  (void)Strm(stream)->ReplaceData(static_cast<KL_BYTE*>(const_cast<void*>(data)), size,
                                  stillEncoded != 0, adopt != 0);
}
KL_BOOL HFT_PDFStream_IsEqual(HFT_PDFStream stream, HFT_PDFStream other) {
  return Strm(stream)->Equals(static_cast<const CPDF_Object*>(Strm(other))) ? 1 : 0;
}
HFT_PDFStreamFilter HFT_PDFStream_OpenFilter(HFT_PDFStream stream, KL_BOOL raw) {
  return reinterpret_cast<HFT_PDFStreamFilter>(Strm(stream)->OpenBlockReader(raw != 0).release());
}
uint32_t HFT_PDFStream_GetRawSize(HFT_PDFStream stream) { return Strm(stream)->GetRawSize(); }
KL_BOOL HFT_PDFStream_ReadRawData(HFT_PDFStream stream, uint32_t offset, void* buffer,
                                  uint32_t size) {
  return Strm(stream)->ReadRawBytes(offset, static_cast<KL_BYTE*>(buffer), size) ? 1 : 0;
}
KL_BOOL HFT_PDFStream_IsMemoryBased(HFT_PDFStream stream) {
  return Strm(stream)->GetGeneration() == CPDF_Stream::kMemoryGeneration ? 1 : 0;
}

// Category 69.
HFT_PDFStreamAccessor HFT_PDFStreamAccessor_New(void) {
  return reinterpret_cast<HFT_PDFStreamAccessor>(hft_objects::New<CPDF_StreamAccessor>());
}
void HFT_PDFStreamAccessor_Destroy(HFT_PDFStreamAccessor accessor) {
  hft_objects::Delete(hps::Acc(accessor));
}
void HFT_PDFStreamAccessor_LoadAllData(HFT_PDFStreamAccessor accessor, HFT_PDFStream stream,
                                       KL_BOOL raw, uint32_t estimatedSize, KL_BOOL image) {
  if (!stream || !Strm(stream)->IsStream()) return;
  (void)hps::Acc(accessor)->Load(Strm(stream), raw != 0, estimatedSize, image != 0);
}
HFT_PDFStream HFT_PDFStreamAccessor_GetStream(HFT_PDFStreamAccessor accessor) {
  return hft_pdf::StrmOut(hps::Acc(accessor)->GetStream());
}
HFT_PDFDictionary HFT_PDFStreamAccessor_GetDict(HFT_PDFStreamAccessor accessor) {
  const CPDF_Stream* stream = hps::Acc(accessor)->GetStream();
  return stream ? hft_pdf::DictOut(stream->GetDict()) : nullptr;
}
const uint8_t* HFT_PDFStreamAccessor_GetData(HFT_PDFStreamAccessor accessor) {
  return hps::Acc(accessor)->GetData();
}
uint32_t HFT_PDFStreamAccessor_GetSize(HFT_PDFStreamAccessor accessor) {
  return hps::Acc(accessor)->GetSize();
}
uint8_t* HFT_PDFStreamAccessor_DetachData(HFT_PDFStreamAccessor accessor) {
  return hps::Acc(accessor)->TakeData();
}
const char* HFT_PDFStreamAccessor_GetImageDecoder(HFT_PDFStreamAccessor accessor) {
  return static_cast<const char*>(hps::Acc(accessor)->GetImageDecoder());
}
HFT_PDFDictionary HFT_PDFStreamAccessor_GetImageParams(HFT_PDFStreamAccessor accessor) {
  return hft_pdf::DictOut(hps::Acc(accessor)->GetImageParams());
}

// Category 70.
void HFT_PDFStreamFilter_Destroy(HFT_PDFStreamFilter filter) { delete hps::Reader(filter); }
int32_t HFT_PDFStreamFilter_ReadBlock(HFT_PDFStreamFilter filter, void* buffer, int32_t size) {
  if (size <= 0) return 0;
  return static_cast<int32_t>(
      hps::Reader(filter)->Read(static_cast<KL_BYTE*>(buffer), static_cast<KL_UINT32>(size)));
}
int32_t HFT_PDFStreamFilter_GetSrcPos(HFT_PDFStreamFilter filter) {
  return static_cast<int32_t>(hps::Reader(filter)->GetRawPosition());
}
HFT_PDFStream HFT_PDFStreamFilter_GetStream(HFT_PDFStreamFilter filter) {
  return hft_pdf::StrmOut(hps::Reader(filter)->GetStream());
}
