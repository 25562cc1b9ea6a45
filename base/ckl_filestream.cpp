#include "base/ckl_filestream.h"

#include "base/ikl_fileaccess.h"

CKL_FileStream::~CKL_FileStream() { file_->Release(); }

void CKL_FileStream::Release() {
  if (--ref_count_ == 0) delete this;
}

IKL_FileStream* CKL_FileStream::Retain() {
  ++ref_count_;
  return this;
}

KL_FILESIZE CKL_FileStream::GetSize() { return file_->GetSize(); }

KL_BOOL CKL_FileStream::IsEOF() { return file_->GetPosition() >= file_->GetSize(); }

KL_FILESIZE CKL_FileStream::GetPosition() { return file_->GetPosition(); }

size_t CKL_FileStream::ReadBlock(void* buffer, size_t size) { return file_->Read(buffer, size); }

KL_BOOL CKL_FileStream::ReadBlock(void* buffer, KL_FILESIZE offset, size_t size) {
  // A short read is a failure: callers take the buffer as filled.
  return buffer && size != 0 && file_->ReadPos(buffer, size, offset) == size;
}

KL_BOOL CKL_FileStream::Flush() { return file_->Flush(); }

KL_BOOL CKL_FileStream::WriteBlock(const void* data, KL_FILESIZE offset, size_t size) {
  return data && size != 0 && file_->WritePos(data, size, offset) == size;
}

namespace filestream_detail {

template <typename View>
IKL_FileStream* CreateFileStream(View path, KL_DWORD mode) {
  IKL_FileAccess* file = KL_OpenFileAccess(path, mode);
  if (!file) return nullptr;
  auto* stream = new CKL_FileStream(file);
  if (!stream) file->Release();
  return stream;
}

}  // namespace filestream_detail

IKL_FileStream* KL_CreateFileStream(CKL_ByteStringView path, KL_DWORD mode) {
  return filestream_detail::CreateFileStream(path, mode);
}

IKL_FileStream* KL_CreateFileStream(CKL_WideStringView path, KL_DWORD mode) {
  return filestream_detail::CreateFileStream(path, mode);
}

IKL_FileRead* KL_CreateFileRead(CKL_ByteStringView path) {
  return KL_CreateFileStream(path, KL_FILEMODE_READ);
}

IKL_FileRead* KL_CreateFileRead(CKL_WideStringView path) {
  return KL_CreateFileStream(path, KL_FILEMODE_READ);
}

IKL_FileWrite* KL_CreateFileWrite(CKL_ByteStringView path) {
  return KL_CreateFileStream(path, KL_FILEMODE_TRUNCATE);
}

IKL_FileWrite* KL_CreateFileWrite(CKL_WideStringView path) {
  return KL_CreateFileStream(path, KL_FILEMODE_TRUNCATE);
}
