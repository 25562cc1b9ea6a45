// The GIF member of the codec module set: incremental decoding of GIF files
// (87a and 89a) for the progressive image-file decoder. The client installs
// its callbacks, starts a context, reads the header, scans the frames, then
// decodes frames on demand; rows arrive through the row callback.
#ifndef PDF_CODECS_CKL_GIFMODULE_H_
#define PDF_CODECS_CKL_GIFMODULE_H_

#include "base/kl_memory.h"
#include "base/kl_types.h"

struct KL_RECT;
class CKL_ImageAttributes;
struct KL_GifContext;

// The file offset of the first byte the module has not consumed.
using KL_GifInputPositionFunc = void (*)(void* client, KL_UINT32* position);
// Returns a buffer of size bytes from KL_Alloc for the local colour table of
// frame (the module then owns it), or null to do without it.
using KL_GifPaletteBufferFunc = KL_BYTE* (*)(void* client, KL_INT32 frame, KL_INT32 size);
// A frame starts decoding: the client delivers the input from position on
// (calling Input before it returns; false when it cannot). rect is the
// frame's place in the logical screen; palette (3 bytes per entry, borrowed
// for the call) is the local colour table, or null with a count of 0.
// transparent_index is -1 when the frame has none.
using KL_GifFrameRecordFunc = bool (*)(void* client, KL_UINT32 position, const KL_RECT& rect,
                                       KL_INT32 palette_count, const KL_BYTE* palette,
                                       KL_INT32 delay, KL_INT32 user_input,
                                       KL_INT32 transparent_index, KL_INT32 disposal,
                                       KL_INT32 interlace);
// A decoded frame row (0 = the frame's top) of frame-width palette indexes,
// borrowed for the call.
using KL_GifRowFunc = void (*)(void* client, KL_INT32 row, const KL_BYTE* bytes);

class CKL_GifModule : public CKL_Object {
 public:
  virtual ~CKL_GifModule() = default;

  // Callbacks of the one decoding at a time this module serves; installed by
  // the client before Start.
  KL_GifInputPositionFunc input_position_callback = nullptr;
  KL_GifPaletteBufferFunc palette_buffer_callback = nullptr;
  KL_GifFrameRecordFunc frame_record_callback = nullptr;
  KL_GifRowFunc row_callback = nullptr;

  // Borrowed: the text of the last fatal error (at most 255 characters).
  virtual const char* GetLastError() { return last_error_; }
  // Returns an owned context whose callbacks receive client; release with
  // Finish. Null when memory runs out.
  virtual KL_GifContext* Start(void* client);
  // Destroys the context. A null context is ignored.
  virtual void Finish(KL_GifContext* context);
  // Bytes of the last block not yet consumed; *avail (when given) receives
  // their start, or null when there are none.
  virtual KL_UINT32 GetAvailInput(KL_GifContext* context, const KL_BYTE** avail);
  // Gives the next block (borrowed until the next Input or Finish).
  virtual void Input(KL_GifContext* context, const KL_BYTE* data, KL_UINT32 size);
  // 1 when the header was read: logical screen size, global colour table
  // (borrowed, 3 bytes per entry, valid until Finish; null with a count of 0
  // when there is none) and background index are set. 2 when more input is
  // needed, 0 on an error (text in GetLastError; the context may then only
  // be finished).
  virtual KL_INT32 ReadHeader(KL_GifContext* context, KL_INT32* width, KL_INT32* height,
                              KL_INT32* palette_count, const KL_BYTE** palette,
                              KL_INT32* background_index);
  // Scans the blocks up to the trailer. 1 with *frame_count set, 2, or 0.
  virtual KL_INT32 LoadFrameInfo(KL_GifContext* context, KL_INT32* frame_count);
  // Decodes frame `frame`. 1 when finished (attrs, when given, receive the
  // frame's position, the aspect byte, and the author and time of the last
  // comment when it holds them), 2, or 0.
  virtual KL_INT32 LoadFrame(KL_GifContext* context, KL_INT32 frame, CKL_ImageAttributes* attrs);

 private:
  char last_error_[256] = {};
};

#endif  // PDF_CODECS_CKL_GIFMODULE_H_
