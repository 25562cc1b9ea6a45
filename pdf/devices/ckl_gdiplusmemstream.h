// A stream over a growing block of bytes in the slot order and with the
// HRESULTs of a COM IStream: the memory source image data is decoded from.
// Writes append without moving the read position, so a caller writes the
// whole image and the decoder then reads it from the start.
#ifndef PDF_DEVICES_CKL_GDIPLUSMEMSTREAM_H_
#define PDF_DEVICES_CKL_GDIPLUSMEMSTREAM_H_

#include <atomic>

#include "base/ckl_binarybuf.h"
#include "base/kl_types.h"
#include "platform/com/com_base.h"

// The interface ids and records of the layer's object basics, under the
// names this stream's callers use.
using KL_GdipIID = IID;
inline constexpr const IID& KL_IID_IUnknown = IID_IUnknown;
inline constexpr const IID& KL_IID_ISequentialStream = IID_ISequentialStream;
inline constexpr const IID& KL_IID_IStream = IID_IStream;
using KL_GdipStreamStat = STATSTG;

// Storage HRESULTs the stream answers.
inline constexpr HRESULT KL_STG_E_INVALIDFUNCTION = STG_E_INVALIDFUNCTION;
inline constexpr HRESULT KL_STG_E_SEEKERROR = STG_E_SEEKERROR;

class CKL_GdiplusMemStream final : public IStream {
 public:
  // Seek origins.
  static constexpr DWORD kSeekSet = 0;
  static constexpr DWORD kSeekCur = 1;
  static constexpr DWORD kSeekEnd = 2;

  // An empty stream with one reference held by the creator; release with
  // Release().
  CKL_GdiplusMemStream() = default;
  CKL_GdiplusMemStream(const CKL_GdiplusMemStream&) = delete;
  CKL_GdiplusMemStream& operator=(const CKL_GdiplusMemStream&) = delete;

  // IUnknown, IStream and ISequentialStream give this object with a
  // reference added and S_OK; others null and E_NOINTERFACE.
  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override;
  // The last reference frees the data and the object.
  ULONG Release() override;
  // At the end (even for 0 bytes) the end-of-media HRESULT and 0 bytes;
  // otherwise min(size, remaining) bytes, moving the position.
  HRESULT Read(void* buffer, ULONG size, ULONG* read) override;
  // Appends at the end; the position stays. E_OUTOFMEMORY when the data
  // cannot grow.
  HRESULT Write(const void* data, ULONG size, ULONG* written) override;
  // origin kSeekSet, kSeekCur or kSeekEnd (only the offset's low 32 bits
  // count); STG_E_INVALIDFUNCTION for another origin, STG_E_SEEKERROR for a
  // place before the start or beyond the end.
  HRESULT Seek(LARGE_INTEGER offset, DWORD origin, ULARGE_INTEGER* position) override;
  HRESULT SetSize(ULARGE_INTEGER size) override;
  HRESULT CopyTo(IStream* dest, ULARGE_INTEGER size, ULARGE_INTEGER* read,
                 ULARGE_INTEGER* written) override;
  HRESULT Commit(DWORD flags) override;
  HRESULT Revert() override;
  HRESULT LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER size, DWORD type) override;
  HRESULT UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER size, DWORD type) override;
  // A zeroed description with the size; STG_E_INVALIDFUNCTION without out.
  HRESULT Stat(STATSTG* out, DWORD flags) override;
  HRESULT Clone(IStream** out) override;

  // Borrowed: the data, valid until the next Write.
  const KL_BYTE* GetData() const { return data_.GetBuffer(); }
  KL_INT32 GetSize() const { return data_.GetSize(); }

 private:
  ~CKL_GdiplusMemStream() = default;

  std::atomic<ULONG> refs_{1};
  KL_UINT32 position_ = 0;
  CKL_BinaryBuf data_;
};

#endif  // PDF_DEVICES_CKL_GDIPLUSMEMSTREAM_H_
