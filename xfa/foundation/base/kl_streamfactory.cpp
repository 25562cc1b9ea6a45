// The factories of ckl_stream.h.
#include "xfa/foundation/base/ckl_bytestream.h"
#include "xfa/foundation/base/ckl_stream.h"
#include "xfa/foundation/base/ckl_streamfileread.h"
#include "xfa/foundation/base/ckl_streamsource.h"
#include "xfa/foundation/base/ckl_textstream.h"

namespace stream_factory_detail {

// Takes over source; wraps the byte stream when the text bit is set.
CKL_Stream* MakeStream(CKL_StreamSource* source, KL_DWORD access) {
  auto* stream = new CKL_ByteStream(source, access);
  if (!stream) {
    source->Release();
    return nullptr;
  }
  if (!(access & KL_STREAM_TEXT)) return stream;
  return KL_CreateTextStream(stream, true);
}

}  // namespace stream_factory_detail

CKL_Stream* KL_CreateStreamFromPath(const char16_t* path, KL_DWORD access) {
  auto* source = new CKL_StdioStreamSource(access);
  if (!source) return nullptr;
  if (!source->Open(path)) {
    source->Release();
    return nullptr;
  }
  return stream_factory_detail::MakeStream(source, access);
}

CKL_Stream* KL_CreateStreamFromFileRead(IKL_FileRead* file, KL_DWORD access) {
  if (!file || (access & KL_STREAM_WRITE)) return nullptr;
  auto* source = new CKL_FileReadStreamSource(file, access);
  if (!source) return nullptr;
  return stream_factory_detail::MakeStream(source, access);
}

CKL_Stream* KL_CreateStreamFromFileWrite(IKL_FileWrite* file, KL_DWORD access) {
  if (!file || (access & KL_STREAM_READ)) return nullptr;
  auto* source = new CKL_FileWriteStreamSource(file, access);
  if (!source) return nullptr;
  return stream_factory_detail::MakeStream(source, access);
}

CKL_Stream* KL_CreateTextStream(CKL_Stream* stream, bool owns) {
  if (!stream) return nullptr;
  auto* text = new CKL_TextStream(stream, owns);
  if (!text && owns) stream->Release();
  return text;
}

IKL_FileRead* KL_CreateFileReadFromStream(CKL_Stream* stream, bool owns) {
  if (!stream) return nullptr;
  auto* file = new CKL_StreamFileRead(stream, owns);
  if (!file && owns) stream->Release();
  return file;
}
