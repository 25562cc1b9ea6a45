// Decodes an image file from a file reader into a rectangle of a caller's
// bitmap, scaled and converted on the way, in resumable steps: read the
// header, count the frames, begin, then resume until the status is no
// longer 3. The file is fed to the format's module in blocks of at most
// 4096 bytes. Made by CKL_CodecModules::NewImageFileDecoder; one decoding
// at a time per module set (the modules hold the callbacks).
#ifndef PDF_CODECS_CKL_IMAGEFILEDECODER_H_
#define PDF_CODECS_CKL_IMAGEFILEDECODER_H_

#include <memory>

#include "base/kl_memory.h"
#include "base/kl_types.h"
#include "pdf/codecs/ckl_imagerowresampler.h"

class CKL_Bitmap;
class CKL_CodecModules;
class CKL_ImageAttributes;
class IKL_FileRead;
class IKL_PauseCheck;
struct KL_BmpContext;
struct KL_JpegContext;
struct KL_PngContext;
struct KL_TiffContext;
struct KL_GifContext;

class CKL_ImageFileDecoder : public CKL_Object {
 public:
  // Image types.
  static constexpr KL_INT32 kTypeUnknown = 0;
  static constexpr KL_INT32 kTypeBmp = 1;
  static constexpr KL_INT32 kTypeJpeg = 2;
  static constexpr KL_INT32 kTypePng = 3;
  static constexpr KL_INT32 kTypeGif = 4;
  static constexpr KL_INT32 kTypeTiff = 5;

  // Statuses, the result of every step.
  static constexpr KL_INT32 kError = -1;
  static constexpr KL_INT32 kHeaderRead = 0;
  static constexpr KL_INT32 kCountPaused = 1;
  static constexpr KL_INT32 kFramesCounted = 2;
  static constexpr KL_INT32 kDecoding = 3;
  static constexpr KL_INT32 kFinished = 4;
  static constexpr KL_INT32 kNoMemory = 5;
  static constexpr KL_INT32 kReadFailed = 6;
  static constexpr KL_INT32 kNotReadable = 9;
  static constexpr KL_INT32 kBadParameters = 10;

  // modules: borrowed, must outlive the decoder.
  explicit CKL_ImageFileDecoder(CKL_CodecModules* modules);
  virtual ~CKL_ImageFileDecoder();
  CKL_ImageFileDecoder(const CKL_ImageFileDecoder&) = delete;
  CKL_ImageFileDecoder& operator=(const CKL_ImageFileDecoder&) = delete;

  // Reads the header of file (borrowed until decoding ends) as type, or
  // tries BMP, JPEG, PNG, GIF and TIFF in turn when type is 0 or fails.
  // attrs (optional) receives the header's attributes. -1 (nothing
  // changed) while a decoding is under way.
  virtual KL_INT32 ReadImageInfo(IKL_FileRead* file, KL_INT32 type, CKL_ImageAttributes* attrs);
  virtual KL_INT32 ImageType() const { return type_; }
  virtual KL_INT32 Width() const { return src_width_; }
  virtual KL_INT32 Height() const { return src_height_; }
  virtual KL_INT32 Components() const { return components_; }
  virtual KL_INT32 BitsPerComponent() const { return bits_per_component_; }
  // Only after the header was read: the part of the image to draw, cut to
  // the image; an empty or inverted rectangle empties the clip.
  virtual void SetSourceClip(KL_INT32 left, KL_INT32 top, KL_INT32 right, KL_INT32 bottom);
  virtual KL_INT32 CountFrames(KL_INT32* frame_count, IKL_PauseCheck* pause);
  // bitmap: borrowed until decoding ends.
  virtual KL_INT32 BeginDecode(CKL_Bitmap* bitmap, KL_INT32 start_x, KL_INT32 start_y,
                               KL_INT32 width, KL_INT32 height, KL_INT32 frame, bool interpolate);
  virtual KL_INT32 ResumeDecode(IKL_PauseCheck* pause);

  KL_INT32 status() const { return status_; }
  // After a decoding that finished: true when the file ended before the
  // image was whole (the rows that arrived are drawn, the status still says
  // finished), so callers that need a whole image can refuse it.
  bool InputEndedEarly() const { return input_ended_early_; }
  // The clip box in source pixels (after BeginDecode: as cut to the part
  // of the destination inside the bitmap).
  const KL_RECT& clip() const { return rows_.clip; }

 private:
  // FeedInput's answer when the file has no more bytes.
  static constexpr KL_INT32 kNoMoreData = -100;

  bool TryType(KL_INT32 type, CKL_ImageAttributes* attrs);
  bool ReadBmpHeader(CKL_ImageAttributes* attrs);
  bool ReadJpegHeader(CKL_ImageAttributes* attrs);
  bool ReadPngHeader(CKL_ImageAttributes* attrs);
  bool ReadTiffHeader(CKL_ImageAttributes* attrs);
  bool ReadGifHeader(CKL_ImageAttributes* attrs);
  KL_INT32 ResumeGif(IKL_PauseCheck* pause);
  KL_INT32 ResumeTiff();
  // Feeds the next block with the module's unread bytes carried over:
  // 0, kNoMoreData, 5 or 6.
  KL_INT32 FeedInput();
  // Reads count bytes at the read offset after the first keep bytes of the
  // source buffer, growing it to at least size bytes: 0, 5 or 6.
  KL_INT32 ReadInto(KL_UINT32 keep, KL_UINT32 count, KL_UINT32 size);
  KL_INT32 BeginBmp();
  KL_INT32 ResumeBmp(IKL_PauseCheck* pause);
  KL_INT32 BeginJpeg();
  KL_INT32 BeginPng();
  KL_INT32 ResumePng(IKL_PauseCheck* pause);
  // Reads the next PNG block of at most 4096 bytes: 0, 5 or 6.
  KL_INT32 ReadPngBlock(KL_UINT32* count);
  // The destination row of source row, or -1 when the row is not drawn.
  KL_INT32 DestRow(KL_INT32 row) const;
  KL_INT32 ResumeJpeg(IKL_PauseCheck* pause);
  // The module being fed: its unread bytes and its input.
  KL_UINT32 AvailInput(const KL_BYTE** avail);
  void Input(const KL_BYTE* data, KL_UINT32 size);
  void DrawRow(KL_INT32 row, bool bottom_up);
  // Ends a decoding with status.
  KL_INT32 Stop(KL_INT32 status);
  // Stop(kFinished) for input that ran out before the image was whole.
  KL_INT32 StopEarly();
  void FinishContexts();

  static bool BmpInputWanted(void* client, KL_UINT32 position);
  static void BmpRow(void* client, KL_INT32 row, const KL_BYTE* bytes);
  static bool PngHeader(void* client, KL_INT32 width, KL_INT32 height, KL_INT32 bits_per_component,
                        KL_INT32 passes, KL_INT32* color_type, double* gamma);
  static bool PngRowBuffer(void* client, KL_INT32 row, KL_BYTE** buffer);
  static void PngRowDone(void* client, KL_INT32 pass, KL_INT32 row);
  static void GifInputPosition(void* client, KL_UINT32* position);
  static KL_BYTE* GifPaletteBuffer(void* client, KL_INT32 frame, KL_INT32 size);
  static bool GifFrameRecord(void* client, KL_UINT32 position, const KL_RECT& rect,
                             KL_INT32 palette_count, const KL_BYTE* palette, KL_INT32 delay,
                             KL_INT32 user_input, KL_INT32 transparent_index, KL_INT32 disposal,
                             KL_INT32 interlace);
  static void GifRow(void* client, KL_INT32 row, const KL_BYTE* bytes);

  CKL_CodecModules* modules_;
  KL_BmpContext* bmp_context_ = nullptr;
  KL_JpegContext* jpeg_context_ = nullptr;
  KL_PngContext* png_context_ = nullptr;
  KL_TiffContext* tiff_context_ = nullptr;
  KL_GifContext* gif_context_ = nullptr;
  // GIF: current frame, background and transparent indexes, the global
  // colour table (borrowed from the module) and the frame's rectangle.
  KL_INT32 frame_ = 0;
  KL_INT32 gif_background_ = 0;
  KL_INT32 gif_transparent_ = -1;
  KL_INT32 gif_fill_ = 0;
  const KL_BYTE* gif_global_palette_ = nullptr;
  KL_INT32 gif_global_count_ = 0;
  KL_RECT gif_frame_;
  // PNG: interlace passes (set by the header callback).
  KL_INT32 pass_count_ = 0;
  // PNG: rows of the last pass delivered so far.
  KL_INT32 png_final_rows_ = 0;
  bool input_ended_early_ = false;
  // The type whose module FeedInput serves.
  KL_INT32 feed_type_ = kTypeUnknown;
  // JPEG: the next row of the (down-scaled) image.
  KL_INT32 jpeg_row_ = 0;
  IKL_FileRead* file_ = nullptr;
  KL_INT32 type_ = kTypeUnknown;
  KL_UINT64 read_offset_ = 0;
  std::unique_ptr<KL_BYTE, KL_FreeDeleter> src_buf_;
  KL_UINT32 src_size_ = 0;
  std::unique_ptr<KL_BYTE, KL_FreeDeleter> row_buf_;
  KL_UINT32 row_size_ = 0;
  CKL_Bitmap* bitmap_ = nullptr;
  KL_INT32 src_width_ = 0;
  KL_INT32 src_height_ = 0;
  KL_INT32 components_ = 0;
  KL_INT32 bits_per_component_ = 0;
  KL_INT32 src_format_ = 0;
  std::unique_ptr<KL_UINT32, KL_FreeDeleter> palette_;
  KL_INT32 frame_count_ = 0;
  bool top_down_ = false;
  // Destination rectangle, clip box, tables, palette view and method.
  CKL_ImageRowResampler rows_;
  KL_INT32 status_ = kFinished;
};

#endif  // PDF_CODECS_CKL_IMAGEFILEDECODER_H_
