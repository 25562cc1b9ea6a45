#include "platform/framework/fw_archive_stream.h"

#include "platform/framework/fw_archive.h"
#include "platform/framework/fw_file.h"

HRESULT FwArchiveStream::QueryInterface(REFIID riid, void** out) {
  if (!out) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_ISequentialStream) ||
      IsEqualIID(riid, IID_IStream)) {
    *out = static_cast<IStream*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

HRESULT FwArchiveStream::Read(void* buffer, ULONG size, ULONG* read) {
  if (read) *read = 0;
  if (!buffer && size) return STG_E_INVALIDPOINTER;
  if (!archive_ || !archive_->IsLoading()) return STG_E_INVALIDFUNCTION;
  const UINT n = archive_->Read(buffer, size);
  if (read) *read = n;
  return n == size ? S_OK : S_FALSE;
}

HRESULT FwArchiveStream::Write(const void* data, ULONG size, ULONG* written) {
  if (written) *written = 0;
  if (!data && size) return STG_E_INVALIDPOINTER;
  if (!archive_ || !archive_->IsStoring()) return STG_E_INVALIDFUNCTION;
  if (!archive_->Write(data, size)) return STG_E_MEDIUMFULL;
  if (written) *written = size;
  return S_OK;
}

HRESULT FwArchiveStream::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) {
  if (!archive_ || !archive_->GetFile()) return STG_E_INVALIDFUNCTION;
  if (origin > 2) return STG_E_INVALIDFUNCTION;
  if (!archive_->Flush()) return STG_E_SEEKERROR;
  const LONGLONG at = archive_->GetFile()->Seek(move.QuadPart, origin);
  if (at < 0) return STG_E_SEEKERROR;
  if (position) position->QuadPart = static_cast<ULONGLONG>(at);
  return S_OK;
}

HRESULT FwArchiveStream::Stat(STATSTG* stat, DWORD) {
  if (!stat) return STG_E_INVALIDPOINTER;
  if (!archive_ || !archive_->GetFile()) return STG_E_INVALIDFUNCTION;
  *stat = STATSTG{};
  stat->type = STGTY_STREAM;
  stat->cbSize.QuadPart = archive_->GetFile()->GetLength();
  return S_OK;
}
