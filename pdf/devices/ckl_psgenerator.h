// Turns the drawing operations of one render pass into PostScript text
// (language level 2 or 3) for an output sink: a short prolog binding one-
// and two-letter names, paths as text, images as ASCII85 data behind
// optional compression filters, text as Type 3 fonts whose glyph procedures
// are the glyph outlines. Only opaque paint is drawn; whatever needs
// transparency or blending is refused (false) for the render device to draw
// another way. Settings already sent are not repeated.
#ifndef PDF_DEVICES_CKL_PSGENERATOR_H_
#define PDF_DEVICES_CKL_PSGENERATOR_H_

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/ckl_rect.h"
#include "base/kl_memory.h"
#include "base/kl_types.h"
#include "pdf/graphics/ckl_graphstatedata.h"

class CKL_DIBSource;
class CKL_Font;
class CKL_FontCache;
class CKL_GlyphCache;
class CKL_Matrix;
class CKL_PathData;
struct CKL_IccTransform;
struct CKL_TextCharPos;

// Where the text goes. The generator never passes a negative length and
// never learns whether the text arrived.
class IKL_PSOutput {
 public:
  virtual void OutputPS(const char* data, KL_INT32 length) = 0;

 protected:
  ~IKL_PSOutput() = default;
};

// One glyph of a Type 3 font: its font face (by serial number, which a
// later font cannot reuse), glyph index and adjustment.
struct CKL_PSGlyph {
  // Borrowed: the font the glyph was defined from; not used after the call
  // that defined it.
  CKL_Font* font = nullptr;
  KL_UINTPTR face_serial = 0;
  KL_UINT32 glyph_index = 0;
  KL_INT32 adjusted = 0;
  KL_FLOAT adjust_matrix[4] = {1, 0, 0, 1};
};

// A Type 3 font of up to 256 glyphs; slot k holds the glyph whose name and
// code are both k.
struct CKL_PSFont {
  CKL_PSGlyph glyphs[256];
  KL_INT32 glyph_count = 0;
};

// Compresses size bytes of colour image data for level. Below 1024 bytes
// or without the codec module set the data stays (false). Otherwise
// RunLength below level 3, Flate from level 3; the result is used only when
// strictly smaller: then out receives it, filter its filter text and the
// answer is true.
bool KL_PSCompressData(KL_INT32 ps_level, const KL_BYTE* data, KL_UINT32 size,
                       std::vector<KL_BYTE>* out, std::string* filter);
// Encodes a 1-bit block of height rows of (width + 7) / 8 bytes as CCITT
// Group 4 when width x height exceeds 128 and the codec module set is there.
// True with out filled on success; false leaves the data to go out raw.
bool KL_PSFaxCompress(const KL_BYTE* data, KL_INT32 width, KL_INT32 height,
                      std::vector<KL_BYTE>* out);

class CKL_PSGenerator {
 public:
  CKL_PSGenerator();
  ~CKL_PSGenerator();
  CKL_PSGenerator(const CKL_PSGenerator&) = delete;
  CKL_PSGenerator& operator=(const CKL_PSGenerator&) = delete;

  // output: borrowed, must outlive the generator's use. Sets the clip box to
  // the page; writes nothing.
  void Init(IKL_PSOutput* output, KL_INT32 ps_level, KL_INT32 width, KL_INT32 height,
            bool cmyk_output);

  // Writes the prolog once; later calls do nothing until EndRendering.
  bool StartRendering();
  // Closes the prolog's save with restore. The fonts defined since are gone
  // with it, so the font list is emptied and the next pass defines what it
  // uses again.
  void EndRendering();

  void SaveState();
  // Without a matching SaveState: writes nothing, changes nothing.
  void RestoreState(bool keep_saved);

  // A path holding a coordinate that is not finite after the matrix clips
  // everything away (an empty clip box, and a clip of nothing).
  bool SetClipPathFill(const CKL_PathData* path, const CKL_Matrix* matrix, KL_INT32 fill_mode);
  bool SetClipPathStroke(const CKL_PathData* path, const CKL_Matrix* matrix,
                         const CKL_GraphStateData* graph_state);

  // False, with nothing written, for a partial fill or stroke alpha, nothing
  // to paint, or a coordinate that is not finite after the matrix.
  bool DrawPath(const CKL_PathData* path, const CKL_Matrix* matrix,
                const CKL_GraphStateData* graph_state, KL_UINT32 fill_color, KL_UINT32 stroke_color,
                KL_INT32 fill_mode, KL_INT32 alpha_flag, CKL_IccTransform* icc_transform);

  // The images: false for bitmaps with an alpha channel, masks that are not
  // 1-bit or not opaque, a matrix that is not finite, and when no ASCII85
  // text can be made (nothing of the image is written then).
  bool SetDIBits(const CKL_DIBSource* bitmap, KL_UINT32 color, KL_INT32 left, KL_INT32 top,
                 KL_INT32 alpha_flag, CKL_IccTransform* icc_transform);
  bool StretchDIBits(const CKL_DIBSource* bitmap, KL_UINT32 color, KL_INT32 dest_left,
                     KL_INT32 dest_top, KL_INT32 dest_width, KL_INT32 dest_height, KL_INT32 flags,
                     KL_INT32 alpha_flag, CKL_IccTransform* icc_transform);
  bool DrawDIBits(const CKL_DIBSource* bitmap, KL_UINT32 color, const CKL_Matrix* matrix,
                  KL_INT32 flags, KL_INT32 alpha_flag, CKL_IccTransform* icc_transform);

  // Text as Type 3 glyphs; false for a colour that is not opaque. cache
  // null: the graphics module's font cache.
  bool DrawText(KL_INT32 char_count, const CKL_TextCharPos* char_pos, CKL_Font* font,
                CKL_FontCache* cache, const CKL_Matrix* matrix, KL_FLOAT font_size, KL_UINT32 color,
                KL_INT32 alpha_flag, CKL_IccTransform* icc_transform);

  KL_RECT GetClipBox() const { return clip_box_; }
  // Number of Type 3 fonts defined (for tests).
  size_t GetFontCount() const { return fonts_.size(); }

 private:
  void Output(const std::string& text);
  void OutputPath(const CKL_PathData* path, const CKL_Matrix* matrix);
  void SetGraphState(const CKL_GraphStateData* graph_state);
  void SetColor(KL_UINT32 color, KL_INT32 alpha_flag, CKL_IccTransform* icc_transform);
  // The Type 3 font number and slot of one character, defining what is new.
  std::pair<KL_INT32, KL_INT32> FindPSFontGlyph(CKL_GlyphCache* glyph_cache, CKL_Font* font,
                                                const CKL_TextCharPos& char_pos);
  // ASCII85 text of the data; false when none can be made.
  bool EncodeA85(const KL_BYTE* data, KL_UINT32 size, std::string* text) const;
  void IntersectClipBox(const KL_RECT& rect);

  IKL_PSOutput* output_ = nullptr;
  KL_INT32 ps_level_ = 2;
  CKL_GraphStateData current_graph_state_;
  bool graph_state_sent_ = false;
  bool cmyk_output_ = false;
  bool color_sent_ = false;
  KL_UINT32 last_color_ = 0;
  KL_RECT clip_box_;
  std::vector<std::unique_ptr<CKL_PSFont>> fonts_;
  // (face serial, glyph index) -> (font, slot) of each glyph defined, in
  // list order: the first whose adjustment matches is the answer.
  std::map<std::pair<KL_UINTPTR, KL_UINT32>, std::vector<std::pair<KL_INT32, KL_INT32>>>
      glyph_index_;
  std::vector<KL_RECT> clip_box_stack_;
  bool prolog_sent_ = false;
};

#endif  // PDF_DEVICES_CKL_PSGENERATOR_H_
