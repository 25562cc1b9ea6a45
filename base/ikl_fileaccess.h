// The platform file layer under the file streams: one open file with a current
// position, and the plain function wrappers over it.
//
// Files hold at most KL_MAX_FILESIZE bytes: a larger file does not open, and
// positions and writes stop at that limit. None of these operations throws.
#ifndef BASE_IKL_FILEACCESS_H_
#define BASE_IKL_FILEACCESS_H_

#include <cstddef>

#include "base/ckl_stringview.h"
#include "base/kl_stream.h"
#include "base/kl_types.h"

class IKL_FileAccess {
 public:
  // Closes the file if open and destroys the object.
  virtual void Release() = 0;
  // Opens path with a KL_FILEMODE_* mode (kl_stream.h). Wide paths are
  // converted to UTF-8, byte paths used as they are. False when already
  // open, when the path holds a zero unit or an unpaired surrogate, names
  // anything but a regular file (a folder, FIFO, socket or device) or a file
  // larger than KL_MAX_FILESIZE, or the system refuses; nothing is open
  // then.
  virtual KL_BOOL Open(CKL_WideStringView path, KL_DWORD mode) = 0;
  virtual KL_BOOL Open(CKL_ByteStringView path, KL_DWORD mode) = 0;
  // Closes the file if open.
  virtual void Close() = 0;
  // File size; 0 when closed or on failure.
  virtual KL_FILESIZE GetSize() = 0;
  // Current position; -1 when closed.
  virtual KL_FILESIZE GetPosition() = 0;
  // Moves to an absolute position (past the end is allowed). Returns the new
  // position; -1 when closed or position is negative.
  virtual KL_FILESIZE SetPosition(KL_FILESIZE position) = 0;
  // Transfer at the current position, which moves past the bytes
  // transferred. Return the number of bytes; 0 when closed or on failure.
  // Read stops at the end of the file; Write writes nothing when the end
  // would pass KL_MAX_FILESIZE.
  virtual size_t Read(void* buffer, size_t size) = 0;
  virtual size_t Write(const void* buffer, size_t size) = 0;
  // Read at a position: 0 unless open and 0 <= position < GetSize(); then
  // SetPosition and Read.
  virtual size_t ReadPos(void* buffer, size_t size, KL_FILESIZE position) = 0;
  // Write at a position: 0 unless open and SetPosition succeeds; then Write,
  // which may extend the file.
  virtual size_t WritePos(const void* buffer, size_t size, KL_FILESIZE position) = 0;
  // Commits the file's data to the storage device. False when closed or on
  // failure.
  virtual KL_BOOL Flush() = 0;
  // Moves to position and ends the file there. False when positioning or
  // resizing fails.
  virtual KL_BOOL Truncate(KL_FILESIZE position) = 0;

 protected:
  ~IKL_FileAccess() = default;
};

// Returns an owned, closed file access object, or null when memory runs out.
// Release with Release() or KL_File_Close.
IKL_FileAccess* KL_CreateFileAccess();
// Returns an owned file access object open on path with mode, or null when
// opening fails. Release with Release() or KL_File_Close.
IKL_FileAccess* KL_OpenFileAccess(CKL_ByteStringView path, KL_DWORD mode);
IKL_FileAccess* KL_OpenFileAccess(CKL_WideStringView path, KL_DWORD mode);

// Forward to the operation of the same name.
KL_FILESIZE KL_File_GetSize(IKL_FileAccess* file);
KL_FILESIZE KL_File_GetPosition(IKL_FileAccess* file);
KL_FILESIZE KL_File_SetPosition(IKL_FileAccess* file, KL_FILESIZE position);
size_t KL_File_Read(IKL_FileAccess* file, void* buffer, size_t size);
size_t KL_File_Write(IKL_FileAccess* file, const void* buffer, size_t size);
size_t KL_File_ReadPos(IKL_FileAccess* file, void* buffer, size_t size, KL_FILESIZE position);
size_t KL_File_WritePos(IKL_FileAccess* file, const void* buffer, size_t size,
                        KL_FILESIZE position);
KL_BOOL KL_File_Flush(IKL_FileAccess* file);
KL_BOOL KL_File_Truncate(IKL_FileAccess* file, KL_FILESIZE position);
// Closes the file and destroys the object. A null file is ignored.
void KL_File_Close(IKL_FileAccess* file);

#endif  // BASE_IKL_FILEACCESS_H_
