// A stream over an archive, for readers that take a stream (pictures): it
// reads and writes through the archive's buffer and seeks through its file.
#ifndef PLATFORM_FRAMEWORK_FW_ARCHIVE_STREAM_H_
#define PLATFORM_FRAMEWORK_FW_ARCHIVE_STREAM_H_

#include "platform/com/com_base.h"

class FwArchive;

// Lives as a member or on the stack: its count never deletes it, so a
// reader must keep no reference after it returns. The archive is borrowed.
class FwArchiveStream final : public IStream {
 public:
  explicit FwArchiveStream(FwArchive* archive) : archive_(archive) {}
  FwArchiveStream(const FwArchiveStream&) = delete;
  FwArchiveStream& operator=(const FwArchiveStream&) = delete;

  HRESULT QueryInterface(REFIID riid, void** out) override;
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override { return --refs_; }
  // The references others hold now.
  ULONG Refs() const { return refs_; }

  HRESULT Read(void* buffer, ULONG size, ULONG* read) override;
  HRESULT Write(const void* data, ULONG size, ULONG* written) override;
  // Gives the archive's buffer back to its file first.
  HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override;
  // The file's length as cbSize; no name.
  HRESULT Stat(STATSTG* stat, DWORD flags) override;
  HRESULT SetSize(ULARGE_INTEGER) override { return E_NOTIMPL; }
  HRESULT CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override {
    return E_NOTIMPL;
  }
  HRESULT Commit(DWORD) override { return E_NOTIMPL; }
  HRESULT Revert() override { return E_NOTIMPL; }
  HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
  HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
  HRESULT Clone(IStream**) override { return E_NOTIMPL; }

 private:
  FwArchive* archive_;
  ULONG refs_ = 0;
};

#endif  // PLATFORM_FRAMEWORK_FW_ARCHIVE_STREAM_H_
