// The common base of the row-by-row image decoders (flate, fax, JPEG): random
// access by row number over a strictly sequential decoder, pausable skipping
// and an optional cache of every decoded row.
#ifndef PDF_CODECS_CKL_SCANLINEREADER_H_
#define PDF_CODECS_CKL_SCANLINEREADER_H_

#include <memory>

#include "base/fwd.h"
#include "base/kl_memory.h"
#include "base/kl_types.h"

class CKL_ScanlineReader : public CKL_Object {
 public:
  CKL_ScanlineReader();
  virtual ~CKL_ScanlineReader();

  CKL_ScanlineReader(const CKL_ScanlineReader&) = delete;
  CKL_ScanlineReader& operator=(const CKL_ScanlineReader&) = delete;

  // Source bytes consumed so far; -1 when the decoder does not tell.
  virtual KL_INT32 SourceBytesUsed();

  // Asks for rows of about width x height (signs ignored); the decoder may
  // choose a smaller output size. Keeps the line cache when the resulting
  // output size is unchanged, otherwise replaces it by an empty one (or none,
  // when it cannot be allocated: rows are then decoded again on every pass).
  virtual void SetOutputSize(KL_INT32 width, KL_INT32 height);

  // Row `line` (0 = top) of the output image, Pitch() bytes. Borrowed: owned
  // by the reader and valid until the next call that decodes. Null when the
  // row is outside [0, Height()), when the decoder cannot restart, or when it
  // has no data for the row.
  virtual const KL_BYTE* Line(KL_INT32 line);

  // Decodes forward until row `line` is the next to decode (a row past the
  // image counts as the end of the image). Returns 1 when it stopped because
  // pause asked it to (call again with the same row to go on), else 0. Pause
  // may be null.
  virtual KL_BOOL SkipTo(KL_INT32 line, IKL_PauseCheck* pause);

  virtual KL_INT32 Width();
  virtual KL_INT32 Height();
  virtual KL_INT32 Components();
  virtual KL_INT32 BitsPerComponent();
  virtual KL_BOOL ColorsTransformed();

  // Frees the line cache; later requests decode again.
  virtual void DropCache();

  KL_INT32 Pitch() const { return pitch_; }

 protected:
  // Rewinds the concrete decoder to row 0; false when it cannot start again.
  virtual bool Restart() = 0;
  // The next decoded row, or null on error or at the end of the data.
  // Borrowed: valid until the next call of DecodeNextLine or Restart.
  virtual const KL_BYTE* DecodeNextLine() = 0;
  // Reacts to a requested output size (both non-negative); may change
  // output_width_, output_height_ and pitch_.
  virtual void OnOutputSize(KL_INT32 width, KL_INT32 height) = 0;

  KL_INT32 orig_width_ = 0;
  KL_INT32 orig_height_ = 0;
  KL_INT32 down_scale_ = 1;
  KL_INT32 output_width_ = 0;
  KL_INT32 output_height_ = 0;
  KL_INT32 components_ = 0;
  KL_INT32 bits_per_component_ = 0;
  KL_INT32 pitch_ = 0;
  KL_BOOL colors_transformed_ = 0;
  KL_INT32 next_line_ = -1;
  const KL_BYTE* last_scanline_ = nullptr;

 private:
  // One allocation: this header followed by height x pitch bytes of rows.
  struct LineCache {
    KL_INT32 width;
    KL_INT32 height;
    KL_INT32 rows_stored;
    KL_BYTE* Row(KL_INT32 row, KL_INT32 pitch) {
      return reinterpret_cast<KL_BYTE*>(this + 1) + static_cast<size_t>(row) * pitch;
    }
  };

  // Decodes the next row and appends it to the cache when it is the next row
  // the cache lacks. The caller advances next_line_.
  const KL_BYTE* DecodeRow();

  std::unique_ptr<LineCache, KL_FreeDeleter> line_cache_;
};

#endif  // PDF_CODECS_CKL_SCANLINEREADER_H_
