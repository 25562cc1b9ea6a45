#include "pdf/devices/ckl_gdiplusmemstream.h"

#include <algorithm>
#include <cstring>

#include "platform/system/win_constants.h"

HRESULT CKL_GdiplusMemStream::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (iid == KL_IID_IUnknown || iid == KL_IID_IStream || iid == KL_IID_ISequentialStream) {
    AddRef();
    *object = static_cast<IStream*>(this);
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG CKL_GdiplusMemStream::AddRef() { return ++refs_; }

ULONG CKL_GdiplusMemStream::Release() {
  const ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

HRESULT CKL_GdiplusMemStream::Read(void* buffer, ULONG size, ULONG* read) {
  const KL_UINT32 total = static_cast<KL_UINT32>(data_.GetSize());
  if (position_ >= total) {
    if (read) *read = 0;
    return HRESULT_FROM_WIN32(ERROR_END_OF_MEDIA);
  }
  const KL_UINT32 count = std::min<KL_UINT32>(size, total - position_);
  if (count && !buffer) return E_POINTER;
  if (count) std::memcpy(buffer, data_.GetBuffer() + position_, count);
  position_ += count;
  if (read) *read = count;
  return S_OK;
}

HRESULT CKL_GdiplusMemStream::Write(const void* data, ULONG size, ULONG* written) {
  if (size && !data) return E_POINTER;
  if (size > static_cast<ULONG>(0x7fffffff - data_.GetSize())) return E_OUTOFMEMORY;
  if (size && data_.AppendBlock(data, static_cast<int>(size)) == 0) return E_OUTOFMEMORY;
  if (written) *written = size;
  return S_OK;
}

HRESULT CKL_GdiplusMemStream::Seek(LARGE_INTEGER offset, DWORD origin, ULARGE_INTEGER* position) {
  // Only the low half of the offset counts, as a signed 32-bit move.
  const KL_INT64 move = static_cast<KL_INT32>(offset.u.LowPart);
  KL_INT64 base;
  switch (origin) {
    case kSeekSet:
      base = 0;
      break;
    case kSeekCur:
      base = position_;
      break;
    case kSeekEnd:
      base = data_.GetSize();
      break;
    default:
      return KL_STG_E_INVALIDFUNCTION;
  }
  const KL_INT64 target = base + move;
  if (target < 0 || target > data_.GetSize()) return KL_STG_E_SEEKERROR;
  position_ = static_cast<KL_UINT32>(target);
  if (position) position->QuadPart = position_;
  return S_OK;
}

HRESULT CKL_GdiplusMemStream::SetSize(ULARGE_INTEGER) { return E_NOTIMPL; }

HRESULT CKL_GdiplusMemStream::CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) {
  return E_NOTIMPL;
}

HRESULT CKL_GdiplusMemStream::Commit(DWORD) { return E_NOTIMPL; }

HRESULT CKL_GdiplusMemStream::Revert() { return E_NOTIMPL; }

HRESULT CKL_GdiplusMemStream::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) {
  return E_NOTIMPL;
}

HRESULT CKL_GdiplusMemStream::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) {
  return E_NOTIMPL;
}

HRESULT CKL_GdiplusMemStream::Stat(STATSTG* out, DWORD) {
  if (!out) return KL_STG_E_INVALIDFUNCTION;
  std::memset(out, 0, sizeof(*out));
  out->cbSize.QuadPart = static_cast<ULONGLONG>(data_.GetSize());
  return S_OK;
}

HRESULT CKL_GdiplusMemStream::Clone(IStream**) { return E_NOTIMPL; }
