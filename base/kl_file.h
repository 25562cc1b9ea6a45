// File-system functions: existence, delete, copy, move and folder listing,
// each with a byte path (handed to the system as it is) and a wide path
// (converted by KL_SystemFileName). A path holding a zero unit or, in the
// wide form, an unpaired surrogate other than a carried byte is refused.
#ifndef BASE_KL_FILE_H_
#define BASE_KL_FILE_H_

#include "base/ckl_stringview.h"
#include "base/fwd.h"
#include "base/kl_types.h"

// A Linux file name is bytes, not text. Its wide form decodes valid UTF-8
// and carries every other byte (0x80..0xFF) as the lone surrogate
// U+DC80..U+DCFF, so that the wide form goes back to the very same bytes;
// valid names are plain UTF-16. The wide path forms below take such names.
//
// The wide form of a file name from the system. Never fails.
CKL_WideString KL_WideFileName(CKL_ByteStringView name);
// The system's bytes of a wide file name: UTF-8, with U+DC80..U+DCFF back to
// their bytes. False (and *bytes empty) when it holds another unpaired
// surrogate, which names no file.
bool KL_SystemFileName(CKL_WideStringView name, CKL_ByteString* bytes);
// A wide file name to show: every carried byte becomes U+FFFD, the
// replacement character, instead of a surrogate no font draws. Never fails.
CKL_WideString KL_DisplayFileName(CKL_WideStringView name);

// True when the path names something that is not a folder.
bool KL_FileExists(CKL_ByteStringView path);
bool KL_FileExists(CKL_WideStringView path);

// Deletes a file (not a folder). False when it cannot be deleted.
bool KL_DeleteFile(CKL_ByteStringView path);
bool KL_DeleteFile(CKL_WideStringView path);

// Copies a file's data and permission bits, replacing an existing target.
// The copy is made beside the target and then put in its place, so a copy
// that fails leaves an existing target as it was. False when the source
// cannot be read, names the same file as the target, the target exists but
// may not be written, or the copy cannot be made.
bool KL_CopyFile(CKL_ByteStringView from, CKL_ByteStringView to);
bool KL_CopyFile(CKL_WideStringView from, CKL_WideStringView to);

// Moves or renames a file or folder. An existing target is never replaced:
// the move fails instead. A file moved to another file system is copied and
// then deleted; a folder cannot move there.
bool KL_MoveFile(CKL_ByteStringView from, CKL_ByteStringView to);
bool KL_MoveFile(CKL_WideStringView from, CKL_WideStringView to);

// A folder listing in progress.
struct KL_FolderHandle;

// Returns an owned listing of the entries of the folder path, or null when
// the folder cannot be listed. Release with KL_CloseFolder.
KL_FolderHandle* KL_OpenFolder(CKL_ByteStringView path);
KL_FolderHandle* KL_OpenFolder(CKL_WideStringView path);

// Stores the next entry's name and whether it is a folder (a link to a
// folder counts as one) and moves on. False for a null or finished listing.
// Every entry, "." and ".." included, comes once, in the system's order.
// The wide form reads names as UTF-8; a byte that is not valid UTF-8 comes
// out as U+FFFD, so such a name cannot be opened through the wide forms.
bool KL_GetNextFile(KL_FolderHandle* handle, CKL_ByteString* name, bool* is_folder);
bool KL_GetNextFile(KL_FolderHandle* handle, CKL_WideString* name, bool* is_folder);

// Ends a listing and frees the handle. A null handle is ignored.
void KL_CloseFolder(KL_FolderHandle* handle);

// Opens a byte path as open(2) does, retrying when a signal interrupts
// it, except that a FIFO opens at once whether or not its other side is
// there (a read with no writer then finds the end; a write with no reader
// fails with ENXIO): otherwise the open waits for a peer that may never
// come, and its caller hangs for good. Reads and writes of the descriptor
// then wait for data as on any other file. -1 with errno on failure.
int KL_OpenWithoutWaiting(const char* path, int flags, unsigned int mode);

// Makes the folder of a byte path, private to the user (mode 0700), and
// the missing folders on the way to it with the same mode; the folder
// itself is tried first, and the ones on the way only when it could not be
// made for want of them (a start asks for folders that are nearly always
// there). True when the path is a folder afterwards, made now or before.
bool KL_MakeFolders(const char* path);

// The file that a save through a byte path replaces when it renames a new
// file over it: the path itself, or, when it is a symbolic link, the name
// its chain of links ends at (a relative link read against the link's
// folder), so that the links stay and their last target gets the content.
// A chain ending at a missing name gives that name: the save makes the file
// the link names. False with errno ELOOP for a chain of more than 40 links
// (a loop), else with the errno of lstat or readlink.
bool KL_FileBehindLinks(const char* path, CKL_ByteString* target);

// The separator this system puts between folder names: '/'.
char KL_GetFolderSeparator();

// True for both separators of the paths the system meets, '/' and '\\'.
inline bool KL_IsFolderSeparator(char16_t ch) { return ch == u'/' || ch == u'\\'; }

#endif  // BASE_KL_FILE_H_
