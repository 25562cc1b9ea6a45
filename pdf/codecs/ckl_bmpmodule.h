// The BMP member of the codec module set: incremental decoding of Windows
// bitmap files for the progressive image-file decoder. The client installs
// its callbacks, starts a context, feeds blocks and reads the header, then
// loads the image; rows arrive through the row callback.
#ifndef PDF_CODECS_CKL_BMPMODULE_H_
#define PDF_CODECS_CKL_BMPMODULE_H_

#include "base/kl_memory.h"
#include "base/kl_types.h"

class CKL_ImageAttributes;
struct KL_BmpContext;

// Asks the client to deliver the input from file offset position on (by
// calling Input before it returns). False when it cannot.
using KL_BmpInputWantedFunc = bool (*)(void* client, KL_UINT32 position);
// A decoded row (0 = top): one palette index byte per pixel for 1, 4 and 8
// bits, blue, green, red for 16 and 24 bits, the stored 4 bytes per pixel
// for 32 bits. Borrowed for the call.
using KL_BmpRowFunc = void (*)(void* client, KL_INT32 row, const KL_BYTE* bytes);

class CKL_BmpModule : public CKL_Object {
 public:
  virtual ~CKL_BmpModule() = default;

  // Callbacks of the one decoding at a time this module serves; installed by
  // the client before Start.
  KL_BmpInputWantedFunc input_wanted_callback = nullptr;
  KL_BmpRowFunc row_callback = nullptr;

  // Borrowed: the text of the last fatal error (at most 255 characters),
  // valid while the module lives.
  virtual const char* GetLastError() { return last_error_; }
  // Returns an owned context whose callbacks receive client; release with
  // Finish. Null when memory runs out.
  virtual KL_BmpContext* Start(void* client);
  // Destroys the context. A null context is ignored.
  virtual void Finish(KL_BmpContext* context);
  // Bytes of the last block not yet consumed; *avail (when given) receives
  // their start, or null when there are none.
  virtual KL_UINT32 GetAvailInput(KL_BmpContext* context, const KL_BYTE** avail);
  // Gives the next block (borrowed until the next Input or Finish).
  virtual void Input(KL_BmpContext* context, const KL_BYTE* data, KL_UINT32 size);
  // 1 when the header was read: the outputs are set (palette: borrowed, 4-
  // byte entries 0x??RRGGBB, valid until Finish; null when there is none)
  // and attrs, when given, receive resolution unit 3, the pixels per metre
  // and the compression. 2 when more input is needed, 0 on an error (text in
  // GetLastError; the context may then only be finished).
  virtual KL_INT32 ReadHeader(KL_BmpContext* context, KL_INT32* width, KL_INT32* height,
                              bool* top_down, KL_INT32* components, KL_INT32* palette_count,
                              const KL_UINT32** palette, CKL_ImageAttributes* attrs);
  // Asks to be repositioned at the pixel data, then decodes rows. 1 when the
  // image is finished, 2 when more input is needed, 0 on an error.
  virtual KL_INT32 LoadImage(KL_BmpContext* context);

 private:
  char last_error_[256] = {};
};

#endif  // PDF_CODECS_CKL_BMPMODULE_H_
