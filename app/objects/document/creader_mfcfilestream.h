// CReader_MFCFileStream: one file on disk seen as the parser's reader and
// the writer's output. The document operations object owns it; Release
// does nothing. It keeps its path and open mode so that the document can
// close the file while another program writes it and open it again later.
//
// Only regular files open: a FIFO or device would block the first read, so
// the file is opened non-blocking, checked and only then made blocking.
#ifndef APP_OBJECTS_DOCUMENT_CREADER_MFCFILESTREAM_H_
#define APP_OBJECTS_DOCUMENT_CREADER_MFCFILESTREAM_H_

#include <cstdint>

#include "base/ckl_widestring.h"
#include "base/kl_stream.h"

class CReader_MFCFileStream final : public IKL_FileRead, public IKL_FileWrite {
 public:
  // Open modes, combined by OR. Share modes are accepted and ignored: saves
  // replace the file through a new file and a rename, so an open stream
  // goes on reading the old bytes.
  static constexpr uint32_t kModeRead = 0x0000;
  static constexpr uint32_t kModeWrite = 0x0001;
  static constexpr uint32_t kModeReadWrite = 0x0002;
  static constexpr uint32_t kShareDenyWrite = 0x0020;
  static constexpr uint32_t kModeCreate = 0x1000;
  static constexpr uint32_t kTypeBinary = 0x8000;

  CReader_MFCFileStream() = default;
  ~CReader_MFCFileStream();
  CReader_MFCFileStream(const CReader_MFCFileStream&) = delete;
  CReader_MFCFileStream& operator=(const CReader_MFCFileStream&) = delete;

  // False when already open, when the path is not a regular file or the
  // system refuses; nothing is open then. Path and mode are kept either
  // way for Reopen.
  bool Open(const CKL_WideString& path, uint32_t mode);
  void Close();
  // Opens the kept path with the kept mode (without kModeCreate's
  // truncation). False when already open or the open fails.
  bool Reopen();
  bool IsOpen() const { return fd_ >= 0; }
  uint32_t GetMode() const { return mode_; }
  const CKL_WideString& GetPath() const { return path_; }

  // Both sides.
  void Release() override {}
  // The file length; 0 when closed or when the length cannot be read.
  KL_FILESIZE GetSize() override;

  // IKL_FileRead: 1 only when every byte was read.
  KL_BOOL ReadBlock(void* buffer, KL_FILESIZE offset, size_t size) override;
  using IKL_FileRead::ReadBlock;

  // IKL_FileWrite: 1 only when every byte was written; Flush 1 when the
  // data reached the storage device.
  KL_BOOL Flush() override;
  KL_BOOL WriteBlock(const void* data, KL_FILESIZE offset, size_t size) override;
  using IKL_FileWrite::WriteBlock;

 private:
  bool OpenWithFlags(int flags);

  int fd_ = -1;
  uint32_t mode_ = 0;
  CKL_WideString path_;
};

#endif  // APP_OBJECTS_DOCUMENT_CREADER_MFCFILESTREAM_H_
