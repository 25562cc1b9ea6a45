// Image and geometry helpers of the interface: PNG images decoded from
// files, module resources and the resource package into engine bitmaps,
// and two small geometry conversions.
#ifndef APP_CORE_IMAGES_READER_IMAGES_H_
#define APP_CORE_IMAGES_READER_IMAGES_H_

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "base/kl_types.h"
#include "platform/system/win_fwd.h"
#include "platform/system/win_types.h"

class CKL_Bitmap;
class CKL_CodecModules;
class IKL_PngReader;

// The program's resource package as these helpers read it: find an entry,
// its size, its bytes locked, and release them. The interface chrome's
// package implements it.
class IReader_ImagePackage {
 public:
  // The entries images are stored under.
  static constexpr KL_UINT32 kImageType = 10;

  virtual ~IReader_ImagePackage() = default;
  // An opaque entry handle; null when the package has no such entry.
  virtual void* FindEntry(KL_UINT32 id, KL_UINT32 type) = 0;
  virtual KL_UINT32 GetEntrySize(void* entry) = 0;
  // Borrowed until FreeEntry; null when it cannot be loaded.
  virtual const void* LoadEntry(void* entry) = 0;
  virtual void FreeEntry(void* entry) = 0;
  // True when every entry's loaded bytes stay where they are, unchanged,
  // as long as the program runs (data compiled into it): pictures decoded
  // from them may then be kept and copied instead of decoded again.
  virtual bool HasLastingEntries() { return false; }
};

// The process-wide codec module set, made on first use; released by the
// application's destruction (and by tests).
CKL_CodecModules* Reader_GetCodecModules();
void Reader_ReleaseCodecModules();

// A PNG as a bitmap of format 8 (grey), 24 (BGR) or 0x220 (BGRA); null when
// it cannot be read. 16-bit samples are reduced to 8 bits.
std::unique_ptr<CKL_Bitmap> Reader_LoadPngFile(const char16_t* path);
std::unique_ptr<CKL_Bitmap> Reader_LoadPngMemory(const KL_BYTE* data, KL_UINT32 size);
// The width, height and format Reader_LoadPngMemory gives the bytes, read
// from the header alone (no row is decoded); false where it would give null
// for the header's sake. Rows that turn out damaged are not seen here, and
// neither, for an RGBA picture, is a file cut off after its IHDR chunk.
bool Reader_ReadPngLayout(const KL_BYTE* data, KL_UINT32 size, KL_INT32* width, KL_INT32* height,
                          KL_INT32* format);
// Reader_LoadPngMemory of bytes that stay where they are, unchanged, as long
// as the program runs: the pictures last decoded from such bytes are kept,
// and one asked for again is copied instead of decoded.
std::unique_ptr<CKL_Bitmap> Reader_LoadLastingPng(const KL_BYTE* data, KL_UINT32 size);
// Decodes the given lasting bytes (as Reader_LoadLastingPng takes them) on a
// thread of the process's own, in order: a Reader_LoadLastingPng of them
// that comes later takes the picture made there instead of decoding it, and
// decodes one not yet made itself (it never waits for that thread). For the
// pictures a window's first paint will show, given while other work comes
// before that paint. The first call starts that thread, which then waits for
// the next call's pictures; Reader_ReleaseCodecModules stops it and waits
// for it.
void Reader_DecodeLastingPngsAhead(const std::vector<std::pair<const KL_BYTE*, KL_UINT32>>& pngs);
// The same without setting that thread to work: the pictures wait in its
// queue for the next Reader_DecodeLastingPngsAhead, or are decoded where
// they are asked for first. For pictures wanted long after the batches that
// come anyway.
void Reader_QueueLastingPngsAhead(const std::vector<std::pair<const KL_BYTE*, KL_UINT32>>& pngs);
// Reader_DecodeLastingPngsAhead of the package's pictures `ids`, when its
// entries last (HasLastingEntries); nothing for another package, and a
// missing entry is left out. For pictures a module hands out as bitmaps long
// after it is made (a panel's icons when a document opens).
void Reader_DecodePackPngsAhead(IReader_ImagePackage* package,
                                std::initializer_list<KL_UINT32> ids);
// Waits until that thread has nothing left to decode; the number of
// pictures it made that are not yet taken (for tests and measurements).
size_t Reader_WaitForPngsAhead();
// The resource of type RT_RCDATA.
std::unique_ptr<CKL_Bitmap> Reader_LoadPngResource(HMODULE module, LPCWSTR name);
std::unique_ptr<CKL_Bitmap> Reader_LoadPngPackage(IReader_ImagePackage* package, KL_UINT32 id);
// The same from a reader already made (the picture controls make theirs
// from their own codec modules).
std::unique_ptr<CKL_Bitmap> Reader_DecodePng(std::unique_ptr<IKL_PngReader> reader);

// The program's picture package, which the interface's bars and menus load
// their images from; null until the program installs one (borrowed: it
// must outlive its use, and is uninstalled with null).
void Reader_SetPictureResourcePackage(IReader_ImagePackage* package);
IReader_ImagePackage* Reader_GetPictureResourcePackage();
// Reader_LoadPngPackage over the program's picture package; null without
// one or without that image.
std::unique_ptr<CKL_Bitmap> Reader_LoadPackImage(KL_UINT32 id);

// The first page of a PDF kept as a resource (RT_RCDATA) or package entry,
// drawn with its display matrix over (0, 0, width, height) into a new 0x220
// bitmap (the package variant cleared to transparent first). Null when the
// resource or entry is missing or the size is not positive; a PDF that does
// not parse gives the empty bitmap. Needs the process's page and render
// modules.
std::unique_ptr<CKL_Bitmap> Reader_RenderPdfMemory(const KL_BYTE* data, KL_UINT32 size,
                                                   KL_INT32 width, KL_INT32 height, bool clear);
std::unique_ptr<CKL_Bitmap> Reader_RenderPdfResource(HMODULE module, LPCWSTR name, KL_INT32 width,
                                                     KL_INT32 height);
std::unique_ptr<CKL_Bitmap> Reader_RenderPdfPackage(IReader_ImagePackage* package, KL_UINT32 id,
                                                    KL_INT32 width, KL_INT32 height);

// (left, bottom, width, height) as the rectangle it spans.
CKL_FloatRect Reader_RectFromOriginSize(KL_FLOAT left, KL_FLOAT bottom, KL_FLOAT width,
                                        KL_FLOAT height);
CKL_Matrix Reader_CopyMatrix(const CKL_Matrix& matrix);

#endif  // APP_CORE_IMAGES_READER_IMAGES_H_
