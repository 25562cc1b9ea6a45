// Categories 10, 12 to 16 and 125: the PDF encodings and codecs, byte
// buffers, the adapters that turn a plug-in's callback records into the
// host's pause, read and write interfaces, files opened by path, and
// character maps.
#include <atomic>
#include <cstring>

#include "app/hft/hft_table_streams.h"
#include "app/hft/internal/hft_objects.h"
#include "app/hft/internal/hft_records.h"
#include "base/ckl_binarybuf.h"
#include "base/ckl_charmap.h"
#include "base/ikl_pausecheck.h"
#include "base/kl_stream.h"
#include "pdf/document/pdf_decodefilterchain.h"
#include "pdf/document/pdf_objecttext.h"
#include "pdf/document/pdf_textfilters.h"
#include "pdf/document/pdf_textstring.h"

using hft_objects::Bytes;
using hft_objects::BytesOut;
using hft_objects::Host;
using hft_objects::ToHandle;

namespace hft_streams {

// 13/0: asks the plug-in whether to pause; without a callback, never.
class PauseAdapter final : public IKL_PauseCheck {
 public:
  explicit PauseAdapter(const HFT_PauseHandlerRecord* record)
      : record_(hft_records::CopyRecord(record)) {
    hft_records::KeepWhole(record_, &HFT_PauseHandlerRecord::NeedToPauseNow);
  }
  KL_BOOL ShouldPause() override { return record_.NeedToPauseNow ? record_.NeedToPauseNow() : 0; }

 private:
  HFT_PauseHandlerRecord record_;
};

// 14/0: the plug-in's random-access reader. Its callbacks are called
// without a test: a record must set them all.
class ReadAdapter final : public IKL_FileRead {
 public:
  explicit ReadAdapter(const HFT_FileReadRecord* record)
      : record_(hft_records::CopyRecord(record)) {
    hft_records::KeepWhole(record_, &HFT_FileReadRecord::clientData, &HFT_FileReadRecord::ReadBlock,
                           &HFT_FileReadRecord::GetSize, &HFT_FileReadRecord::Release);
  }
  void Release() override {
    record_.Release(record_.clientData);
    hft_objects::Delete(this);
  }
  KL_FILESIZE GetSize() override {
    const uint32_t size = record_.GetSize(record_.clientData);
    return size > static_cast<uint32_t>(KL_MAX_FILESIZE) ? KL_MAX_FILESIZE
                                                         : static_cast<KL_FILESIZE>(size);
  }
  using IKL_FileRead::ReadBlock;
  KL_BOOL ReadBlock(void* buffer, KL_FILESIZE offset, size_t size) override {
    if (offset < 0 || size > UINT32_MAX) return 0;
    return record_.ReadBlock(record_.clientData, buffer, static_cast<uint32_t>(offset),
                             static_cast<uint32_t>(size));
  }

 private:
  HFT_FileReadRecord record_;
};

// 15/0: the plug-in's sequential writer. Release ends the plug-in's side
// only; 15/1 frees the adapter after it.
class StreamWriteAdapter final : public IKL_StreamWrite {
 public:
  explicit StreamWriteAdapter(const HFT_StreamWriteRecord* record)
      : record_(hft_records::CopyRecord(record)) {
    hft_records::KeepWhole(record_, &HFT_StreamWriteRecord::clientData,
                           &HFT_StreamWriteRecord::WriteBlock, &HFT_StreamWriteRecord::Release);
  }
  void Release() override { record_.Release(record_.clientData); }
  KL_BOOL WriteBlock(const void* data, size_t size) override {
    if (size > UINT32_MAX) return 0;
    return record_.WriteBlock(record_.clientData, data, static_cast<uint32_t>(size));
  }

 private:
  HFT_StreamWriteRecord record_;
};

// 125/0: the plug-in's file writer; every callback may be missing (0).
class FileWriteAdapter final : public IKL_FileWrite {
 public:
  explicit FileWriteAdapter(const HFT_FileWriteRecord* record)
      : record_(hft_records::CopyRecord(record)) {
    hft_records::KeepWhole(record_, &HFT_FileWriteRecord::clientData, &HFT_FileWriteRecord::GetSize,
                           &HFT_FileWriteRecord::Flush, &HFT_FileWriteRecord::WriteBlock,
                           &HFT_FileWriteRecord::Release);
  }
  void Release() override {
    if (record_.Release) record_.Release(record_.clientData);
    hft_objects::Delete(this);
  }
  KL_FILESIZE GetSize() override {
    const uint32_t size = record_.GetSize ? record_.GetSize(record_.clientData) : 0;
    return size > static_cast<uint32_t>(KL_MAX_FILESIZE) ? KL_MAX_FILESIZE
                                                         : static_cast<KL_FILESIZE>(size);
  }
  KL_BOOL Flush() override { return record_.Flush ? record_.Flush(record_.clientData) : 0; }
  using IKL_FileWrite::WriteBlock;
  KL_BOOL WriteBlock(const void* data, KL_FILESIZE offset, size_t size) override {
    if (!record_.WriteBlock || offset < 0 || size > UINT32_MAX) return 0;
    return record_.WriteBlock(record_.clientData, data, static_cast<uint32_t>(offset),
                              static_cast<uint32_t>(size));
  }

 private:
  HFT_FileWriteRecord record_;
};

// The conversions of every map 16/0 made: the callbacks of its latest call.
std::atomic<HFT_CharMapByteToWideProc> g_byte_to_wide{nullptr};
std::atomic<HFT_CharMapWideToByteProc> g_wide_to_byte{nullptr};

HFT_CharMap MapHandle(const CKL_CharMap* map) {
  return ToHandle<HFT_CharMap>(const_cast<CKL_CharMap*>(map));
}

CKL_WideString PluginWideString(const CKL_CharMap* map, const CKL_ByteStringView& bytes) {
  CKL_WideString result;
  const HFT_CharMapByteToWideProc convert = g_byte_to_wide.load();
  if (!convert) return result;
  CKL_ByteString source(bytes);
  HFT_WideString out = ToHandle<HFT_WideString>(&result);
  convert(MapHandle(map), ToHandle<HFT_ByteString>(&source), &out);
  return result;
}

CKL_ByteString PluginByteString(const CKL_CharMap* map, const CKL_WideStringView& text) {
  CKL_ByteString result;
  const HFT_CharMapWideToByteProc convert = g_wide_to_byte.load();
  if (!convert) return result;
  CKL_WideString source(text);
  HFT_ByteString out = ToHandle<HFT_ByteString>(&result);
  convert(MapHandle(map), ToHandle<HFT_WideString>(&source), &out);
  return result;
}

const CKL_CharMap* Map(HFT_CharMap map) { return Host<const CKL_CharMap>(map); }

// The codecs' blocks reach the plug-in only when the codec made one.
void Deliver(uint8_t* block, uint32_t size, uint8_t** out_data, uint32_t* out_size) {
  if (!block) return;
  if (out_data) *out_data = block;
  if (out_size) *out_size = size;
}

CKL_BinaryBuf& Buffer(HFT_BinaryBuf buffer) { return *Host<CKL_BinaryBuf>(buffer); }

}  // namespace hft_streams

namespace hs = hft_streams;

// Category 10.
void HFT_PDFEncoding_UnescapeName(const char* name, HFT_ByteString* out) {
  BytesOut(out) = PDF_UnescapeName(CKL_ByteStringView(name));
}
void HFT_PDFEncoding_UnescapeNameString(HFT_ByteString name, HFT_ByteString* out) {
  BytesOut(out) = PDF_UnescapeNameString(Bytes(name));
}
void HFT_PDFEncoding_EscapeName(HFT_ByteString name, HFT_ByteString* out) {
  BytesOut(out) = PDF_EscapeName(Bytes(name));
}
void HFT_PDFEncoding_QuoteString(HFT_ByteString bytes, KL_BOOL hex, HFT_ByteString* out) {
  CKL_ByteString quoted;
  PDF_QuoteString(quoted, Bytes(bytes), hex != 0);
  BytesOut(out) = quoted;
}
void HFT_PDFEncoding_TextStringToWide(HFT_ByteString bytes, HFT_CharMap map, HFT_WideString* out) {
  CKL_WideString text;
  PDF_TextStringToWide(text, Bytes(bytes), hs::Map(map));
  hft_objects::WideOut(out) = text;
}
void HFT_PDFEncoding_TextBytesToWide(const uint8_t* data, int32_t length, HFT_CharMap map,
                                     HFT_WideString* out) {
  CKL_WideString text;
  if (data && length > 0)
    PDF_TextBytesToWide(text, data, static_cast<KL_UINT32>(length), hs::Map(map));
  hft_objects::WideOut(out) = text;
}
void HFT_PDFEncoding_WideToTextString(const char16_t* text, int32_t length, HFT_CharMap map,
                                      HFT_ByteString* out) {
  CKL_ByteString encoded;
  if (const CKL_CharMap* char_map = hs::Map(map))
    encoded = char_map->get_byte_string(char_map, CKL_WideStringView(text, length));
  else if (text)
    PDF_WideToTextString(encoded, text, length);
  BytesOut(out) = encoded;
}
void HFT_PDFEncoding_Deflate(const uint8_t* data, uint32_t size, uint8_t** outData,
                             uint32_t* outSize) {
  KL_BYTE* block = nullptr;
  KL_UINT32 block_size = 0;
  if (PDF_Deflate(data, size, &block, &block_size))
    hs::Deliver(block, block_size, outData, outSize);
}
int32_t HFT_PDFEncoding_Inflate(const uint8_t* data, uint32_t size, uint8_t** outData,
                                uint32_t* outSize) {
  KL_BYTE* block = nullptr;
  KL_UINT32 block_size = 0;
  const KL_INT32 used = PDF_Inflate(data, size, &block, &block_size);
  hs::Deliver(block, block_size, outData, outSize);
  return used;
}
int32_t HFT_PDFEncoding_DecodeRunLength(const uint8_t* data, uint32_t size, uint8_t** outData,
                                        uint32_t* outSize) {
  KL_BYTE* block = nullptr;
  KL_UINT32 block_size = 0;
  const KL_INT32 used = PDF_DecodeRunLength(data, size, &block, &block_size);
  hs::Deliver(block, block_size, outData, outSize);
  return used;
}
void HFT_PDFEncoding_Reserved(void) {}
void HFT_PDFEncoding_FreeBuffer(void* buffer) { KL_Free(buffer); }

// Category 12.
HFT_BinaryBuf HFT_BinaryBuf_New(void) {
  return ToHandle<HFT_BinaryBuf>(hft_objects::New<CKL_BinaryBuf>());
}
void HFT_BinaryBuf_Release(HFT_BinaryBuf buffer) {
  hft_objects::Delete(Host<CKL_BinaryBuf>(buffer));
}
void HFT_BinaryBuf_Clear(HFT_BinaryBuf buffer) { hs::Buffer(buffer).Clear(); }
void HFT_BinaryBuf_EstimateSize(HFT_BinaryBuf buffer, int32_t size, int32_t step) {
  (void)hs::Buffer(buffer).EstimateSize(size, step);
}
int32_t HFT_BinaryBuf_AppendBlock(HFT_BinaryBuf buffer, const void* data, int32_t size) {
  return hs::Buffer(buffer).AppendBlock(data, size);
}
int32_t HFT_BinaryBuf_AppendFill(HFT_BinaryBuf buffer, uint8_t value, int32_t count) {
  return hs::Buffer(buffer).AppendFill(value, count);
}
void HFT_BinaryBuf_AppendText(HFT_BinaryBuf buffer, const char* text) {
  if (text) hs::Buffer(buffer).AppendBlock(text, static_cast<int>(std::strlen(text)));
}
int32_t HFT_BinaryBuf_AppendByte(HFT_BinaryBuf buffer, uint8_t value) {
  return hs::Buffer(buffer).AppendBlock(&value, 1);
}
int32_t HFT_BinaryBuf_InsertBlock(HFT_BinaryBuf buffer, int32_t position, const void* data,
                                  int32_t size) {
  return hs::Buffer(buffer).InsertBlock(position, data, size);
}
void HFT_BinaryBuf_AttachData(HFT_BinaryBuf buffer, void* data, int32_t size) {
  hs::Buffer(buffer).AttachData(data, size);
}
void HFT_BinaryBuf_CopyData(HFT_BinaryBuf buffer, const void* data, int32_t size) {
  (void)hs::Buffer(buffer).CopyData(data, size);
}
void HFT_BinaryBuf_TakeOver(HFT_BinaryBuf buffer, HFT_BinaryBuf other) {
  if (buffer != other) hs::Buffer(buffer).TakeOver(hs::Buffer(other));
}
void HFT_BinaryBuf_Delete(HFT_BinaryBuf buffer, int32_t start, int32_t count) {
  hs::Buffer(buffer).Delete(start, count);
}
uint8_t* HFT_BinaryBuf_GetBuffer(HFT_BinaryBuf buffer) { return hs::Buffer(buffer).GetBuffer(); }
int32_t HFT_BinaryBuf_GetSize(HFT_BinaryBuf buffer) { return hs::Buffer(buffer).GetSize(); }
void HFT_BinaryBuf_GetByteString(HFT_BinaryBuf buffer, HFT_ByteString* out) {
  BytesOut(out) = hs::Buffer(buffer).GetByteString();
}
void HFT_BinaryBuf_DetachBuffer(HFT_BinaryBuf buffer) { hs::Buffer(buffer).DetachBuffer(); }

// Category 13.
HFT_PauseHandler HFT_PauseHandler_New(const HFT_PauseHandlerRecord* record) {
  IKL_PauseCheck* pause = hft_objects::New<hs::PauseAdapter>(record);
  return ToHandle<HFT_PauseHandler>(pause);
}
void HFT_PauseHandler_Release(HFT_PauseHandler handler) {
  hft_objects::Delete(static_cast<hs::PauseAdapter*>(Host<IKL_PauseCheck>(handler)));
}

// Category 14.
HFT_FileRead HFT_FileRead_New(const HFT_FileReadRecord* record) {
  IKL_FileRead* file = hft_objects::New<hs::ReadAdapter>(record);
  return ToHandle<HFT_FileRead>(file);
}
void HFT_FileRead_Release(HFT_FileRead file) {
  if (IKL_FileRead* host = Host<IKL_FileRead>(file)) host->Release();
}
uint32_t HFT_FileRead_GetSize(HFT_FileRead file) {
  return static_cast<uint32_t>(Host<IKL_FileRead>(file)->GetSize());
}
KL_BOOL HFT_FileRead_ReadBlock(HFT_FileRead file, void* buffer, uint32_t offset, uint32_t size) {
  if (offset > static_cast<uint32_t>(KL_MAX_FILESIZE)) return 0;
  return Host<IKL_FileRead>(file)->ReadBlock(buffer, static_cast<KL_FILESIZE>(offset), size);
}
HFT_FileRead HFT_FileRead_OpenFile(const char* path) {
  return path ? ToHandle<HFT_FileRead>(KL_CreateFileRead(CKL_ByteStringView(path))) : nullptr;
}
HFT_FileRead HFT_FileRead_OpenFileW(const char16_t* path) {
  return path ? ToHandle<HFT_FileRead>(KL_CreateFileRead(CKL_WideStringView(path))) : nullptr;
}

// Category 15.
HFT_StreamWrite HFT_StreamWrite_New(const HFT_StreamWriteRecord* record) {
  IKL_StreamWrite* stream = hft_objects::New<hs::StreamWriteAdapter>(record);
  return ToHandle<HFT_StreamWrite>(stream);
}
void HFT_StreamWrite_Release(HFT_StreamWrite stream) {
  IKL_StreamWrite* host = Host<IKL_StreamWrite>(stream);
  if (!host) return;
  host->Release();
  hft_objects::Delete(static_cast<hs::StreamWriteAdapter*>(host));
}
KL_BOOL HFT_StreamWrite_WriteBlock(HFT_StreamWrite stream, const void* data, uint32_t size) {
  return Host<IKL_StreamWrite>(stream)->WriteBlock(data, size);
}

// Category 16.
HFT_CharMap HFT_CharMap_New(HFT_CharMapByteToWideProc byteToWide,
                            HFT_CharMapWideToByteProc wideToByte) {
  hs::g_byte_to_wide = byteToWide;
  hs::g_wide_to_byte = wideToByte;
  auto* map = static_cast<CKL_CharMap*>(KL_Alloc(sizeof(CKL_CharMap)));
  if (!map) return nullptr;
  *map = CKL_CharMap{hs::PluginWideString, hs::PluginByteString, nullptr};
  return hs::MapHandle(map);
}
void HFT_CharMap_Release(HFT_CharMap map) {
  // The default map is static and stays.
  if (hs::Map(map) == CKL_CharMap::GetDefaultMapper(0)) return;
  KL_Free(map);
}
HFT_CharMap HFT_CharMap_GetDefault(void) { return hs::MapHandle(CKL_CharMap::GetDefaultMapper(0)); }

// Category 125.
HFT_FileWrite HFT_FileWrite_New(const HFT_FileWriteRecord* record) {
  IKL_FileWrite* file = hft_objects::New<hs::FileWriteAdapter>(record);
  return ToHandle<HFT_FileWrite>(file);
}
void HFT_FileWrite_Release(HFT_FileWrite file) {
  if (IKL_FileWrite* host = Host<IKL_FileWrite>(file)) host->Release();
}
