// A stream over a growing block of bytes in the slot order and with the
// HRESULTs of a COM IStream: the memory source image data is decoded from.
// Writes append without moving the read position, so a caller writes the
// whole image and the decoder then reads it from the start.
#ifndef PDF_DEVICES_CKL_GDIPLUSMEMSTREAM_H_
#define PDF_DEVICES_CKL_GDIPLUSMEMSTREAM_H_

#include <atomic>

#include "base/ckl_binarybuf.h"
#include "base/kl_types.h"
#include "platform/system/win_types.h"

// An interface id in COM's layout.
struct KL_GdipIID {
  DWORD data1;
  WORD data2;
  WORD data3;
  BYTE data4[8];
};
bool operator==(const KL_GdipIID& a, const KL_GdipIID& b);

inline constexpr KL_GdipIID KL_IID_IUnknown = {
    0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr KL_GdipIID KL_IID_ISequentialStream = {
    0x0C733A30, 0x2A1C, 0x11CE, {0xAD, 0xE5, 0x00, 0xAA, 0x00, 0x44, 0x77, 0x3D}};
inline constexpr KL_GdipIID KL_IID_IStream = {
    0x0000000C, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// Storage HRESULTs the stream answers.
inline constexpr HRESULT KL_STG_E_INVALIDFUNCTION = static_cast<HRESULT>(0x80030001);
inline constexpr HRESULT KL_STG_E_SEEKERROR = static_cast<HRESULT>(0x80030019);

// The description Stat fills, in STATSTG's field order.
struct KL_GdipStreamStat {
  char16_t* name;
  DWORD type;
  ULARGE_INTEGER size;
  FILETIME mtime;
  FILETIME ctime;
  FILETIME atime;
  DWORD mode;
  DWORD locks_supported;
  KL_GdipIID clsid;
  DWORD state_bits;
  DWORD reserved;
};

class CKL_GdiplusMemStream {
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
  HRESULT QueryInterface(const KL_GdipIID& iid, void** object);
  ULONG AddRef();
  // The last reference frees the data and the object.
  ULONG Release();
  // At the end (even for 0 bytes) the end-of-media HRESULT and 0 bytes;
  // otherwise min(size, remaining) bytes, moving the position.
  HRESULT Read(void* buffer, ULONG size, ULONG* read);
  // Appends at the end; the position stays. E_OUTOFMEMORY when the data
  // cannot grow.
  HRESULT Write(const void* data, ULONG size, ULONG* written);
  // origin kSeekSet, kSeekCur or kSeekEnd (only the offset's low 32 bits
  // count); STG_E_INVALIDFUNCTION for another origin, STG_E_SEEKERROR for a
  // place before the start or beyond the end.
  HRESULT Seek(LARGE_INTEGER offset, DWORD origin, ULARGE_INTEGER* position);
  HRESULT SetSize(ULARGE_INTEGER size);
  HRESULT CopyTo(CKL_GdiplusMemStream* dest, ULARGE_INTEGER size, ULARGE_INTEGER* read,
                 ULARGE_INTEGER* written);
  HRESULT Commit(DWORD flags);
  HRESULT Revert();
  HRESULT LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER size, DWORD type);
  HRESULT UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER size, DWORD type);
  // A zeroed description with the size; STG_E_INVALIDFUNCTION without out.
  HRESULT Stat(KL_GdipStreamStat* out, DWORD flags);
  HRESULT Clone(CKL_GdiplusMemStream** out);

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
