// The PNG member of the codec module set, over libpng: readers over a
// stream, memory or a file, encoding of bitmaps, and a progressive decoder
// fed block by block that hands rows to the client's callbacks.
#ifndef PDF_CODECS_CKL_PNGMODULE_H_
#define PDF_CODECS_CKL_PNGMODULE_H_

#include <memory>

#include "base/ckl_stringview.h"
#include "base/kl_memory.h"
#include "base/kl_types.h"
#include "pdf/codecs/ckl_pngreader.h"

class CKL_DIBSource;
class CKL_ImageAttributes;
class IKL_FileRead;
class IKL_FileWrite;
struct KL_PngContext;

// The header is known: the client may change *color_type to the PNG colour
// type it wants (0 gray, 2 RGB, 4 gray-alpha, 6 RGBA; rows come in blue-
// green-red order for the colour types) and *gamma to its screen gamma.
// bits_per_component is always 8. False stops decoding.
using KL_PngHeaderFunc = bool (*)(void* client, KL_INT32 width, KL_INT32 height,
                                  KL_INT32 bits_per_component, KL_INT32 passes,
                                  KL_INT32* color_type, double* gamma);
// Asks for the buffer of row `row`; *buffer may be left null to skip the
// row. False stops decoding.
using KL_PngRowBufferFunc = bool (*)(void* client, KL_INT32 row, KL_BYTE** buffer);
// Row `row` of interlace pass `pass` was combined into its buffer.
using KL_PngRowDoneFunc = void (*)(void* client, KL_INT32 pass, KL_INT32 row);

class CKL_PngModule : public CKL_Object {
 public:
  virtual ~CKL_PngModule() = default;

  // Callbacks of the one progressive decoding at a time this module serves;
  // installed by the client before Start.
  KL_PngHeaderFunc header_callback = nullptr;
  KL_PngRowBufferFunc row_buffer_callback = nullptr;
  KL_PngRowDoneFunc row_done_callback = nullptr;

  // Return an owned reader with its header read (attrs, when given, filled
  // from it); release with delete. Null, with the text in GetLastError, for
  // a file that cannot be opened or read or is no PNG, and for one whose
  // image data is too short to decode to every row its header declares,
  // whatever that data holds (when the stream tells its size). The stream
  // is borrowed, or released with the reader (also on failure) when owned.
  virtual std::unique_ptr<IKL_PngReader> CreateReader(IKL_FileRead* stream, bool owned,
                                                      CKL_ImageAttributes* attrs);
  // The buffer is borrowed and must outlive the reader.
  virtual std::unique_ptr<IKL_PngReader> CreateReaderFromMemory(const KL_BYTE* buffer,
                                                                KL_UINT32 size,
                                                                CKL_ImageAttributes* attrs);
  virtual std::unique_ptr<IKL_PngReader> CreateReaderFromFile(CKL_WideStringView path,
                                                              CKL_ImageAttributes* attrs);
  virtual std::unique_ptr<IKL_PngReader> CreateReaderFromFile(CKL_ByteStringView path,
                                                              CKL_ImageAttributes* attrs);

  // False only when stream (borrowed) holds a PNG header whose image data
  // is too short to decode to every row it declares, the check the readers
  // make; true for everything else, bytes that are no PNG and streams that
  // cannot tell their size included. Reads the header and chunk headers,
  // no row, so it can come before a bitmap of the declared size is made for
  // the progressive decoder.
  virtual bool ImageDataCanFill(IKL_FileRead* stream);

  // Encode a bitmap of format 0x001, 0x008 (palette images when they have a
  // palette, else gray), 0x101, 0x108 (gray), 0x018, 0x020 (RGB) or 0x220
  // (RGBA), Adam7-interlaced on request, with pHYs and "Time" and "Author"
  // texts from attrs. False, with the text in GetLastError, on any error;
  // an owned stream is released either way.
  virtual bool EncodeToStream(const CKL_DIBSource* bitmap, IKL_FileWrite* stream, bool interlace,
                              bool owned, const CKL_ImageAttributes* attrs);
  // On success *buffer is owned by the caller (release with KL_Free).
  virtual bool EncodeToMemory(const CKL_DIBSource* bitmap, KL_BYTE** buffer, KL_UINT32* size,
                              bool interlace, const CKL_ImageAttributes* attrs);
  virtual bool EncodeToFile(const CKL_DIBSource* bitmap, CKL_WideStringView path, bool interlace,
                            const CKL_ImageAttributes* attrs);
  virtual bool EncodeToFile(const CKL_DIBSource* bitmap, CKL_ByteStringView path, bool interlace,
                            const CKL_ImageAttributes* attrs);

  // Borrowed: the text of the last error (at most 255 characters).
  virtual const char* GetLastError() { return last_error_; }

  // Returns an owned progressive context; release with Finish. Null when
  // memory runs out.
  virtual KL_PngContext* Start(void* client);
  // Destroys the context. A null context is ignored.
  virtual void Finish(KL_PngContext* context);
  // Consumes a block. False on an error or when a callback stopped
  // decoding; when the header callback declined, attrs (when given) are
  // still filled from the header.
  virtual bool Input(KL_PngContext* context, const KL_BYTE* data, KL_UINT32 size,
                     CKL_ImageAttributes* attrs);

 private:
  char last_error_[256] = {};
};

#endif  // PDF_CODECS_CKL_PNGMODULE_H_
