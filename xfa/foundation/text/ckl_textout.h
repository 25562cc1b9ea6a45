// CKL_TextOut: measures and draws plain text in a rectangle. It breaks the
// text into lines with the plain-text break engine, aligns them, cuts what
// does not fit (optionally ending a cut line with an ellipsis), underlines
// mnemonic characters marked with '&', draws underline and strikeout, and
// renders the glyphs through a device adapter under a matrix and a clip.
#ifndef XFA_FOUNDATION_TEXT_CKL_TEXTOUT_H_
#define XFA_FOUNDATION_TEXT_CKL_TEXTOUT_H_

#include <memory>
#include <vector>

#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "base/kl_types.h"

class CKL_Bitmap;
class CKL_DeviceAdapter;
class CKL_GraphicsPen;
class CKL_PlainTextBreak;
class CKL_RenderDevice;
class CKL_TextFont;
struct CKL_TextCharPos;

// Styles.
constexpr KL_UINT32 KL_TEXTOUT_UNDERLINE = 0x001;
constexpr KL_UINT32 KL_TEXTOUT_STRIKEOUT = 0x002;
constexpr KL_UINT32 KL_TEXTOUT_VERTICAL = 0x004;  // lines run right to left, each downwards
constexpr KL_UINT32 KL_TEXTOUT_SINGLELINE = 0x010;
constexpr KL_UINT32 KL_TEXTOUT_EXPANDTAB = 0x020;
constexpr KL_UINT32 KL_TEXTOUT_MNEMONICS = 0x040;
constexpr KL_UINT32 KL_TEXTOUT_ELLIPSIS = 0x080;
constexpr KL_UINT32 KL_TEXTOUT_LINEWRAP = 0x100;
constexpr KL_UINT32 KL_TEXTOUT_ARABICSHAPES = 0x200;
constexpr KL_UINT32 KL_TEXTOUT_RTLREADING = 0x400;
constexpr KL_UINT32 KL_TEXTOUT_ARABICCONTEXT = 0x800;

struct CKL_SizeF {
  KL_FLOAT width = 0;
  KL_FLOAT height = 0;
};
struct CKL_Size {
  KL_INT32 width = 0;
  KL_INT32 height = 0;
};

struct CKL_TextOutPiece {
  KL_INT32 start_char = 0;  // index into the laid-out text
  KL_INT32 char_count = 0;
  KL_UINT32 char_styles = 0;  // bit 6: the piece runs right to left
  CKL_RectF box;              // points, text space
};

struct CKL_TextOutLine {
  bool truncated = false;
  std::vector<CKL_TextOutPiece> pieces;
};

class CKL_TextOut {
 public:
  CKL_TextOut();
  ~CKL_TextOut();
  CKL_TextOut(const CKL_TextOut&) = delete;
  CKL_TextOut& operator=(const CKL_TextOut&) = delete;

  void Release() { delete this; }
  // Borrowed: the font must outlive its use here.
  void SetFont(CKL_TextFont* font);
  void SetFontSize(KL_FLOAT points);
  void SetTextColor(KL_UINT32 argb) { text_color_ = argb; }
  void SetStyles(KL_UINT32 styles);
  void SetTabWidth(KL_FLOAT points);
  void SetEllipsisString(const CKL_WideString& ellipsis);
  void SetParagraphChar(char16_t code);
  void SetAlignment(KL_INT32 alignment);
  void SetLineSpace(KL_FLOAT points) { line_space_ = points; }
  // Draw into bitmap (borrowed) from now on; false when no adapter can be
  // made over it.
  bool SetBitmap(CKL_Bitmap* bitmap);
  bool SetRenderDevice(CKL_RenderDevice* device);
  void SetClipRect(const CKL_RectF& rect) { clip_rect_ = rect; }
  void SetClipRect(const CKL_Rect& rect);
  void SetMatrix(const CKL_Matrix& matrix) { matrix_ = matrix; }
  void SetBreakTolerance(KL_FLOAT points);
  // Device-space measuring: rect enters as the box to lay out in and leaves
  // as the box the text takes.
  void CalcTextSize(const char16_t* text, KL_INT32 length, CKL_RectF& rect);
  void CalcTextSize(const char16_t* text, KL_INT32 length, CKL_Rect& rect);
  void CalcTextSize(const char16_t* text, KL_INT32 length, CKL_SizeF& size);
  void CalcTextSize(const char16_t* text, KL_INT32 length, CKL_Size& size);
  void DrawText(const char16_t* text, KL_INT32 length, const CKL_RectF& rect);
  void DrawText(const char16_t* text, KL_INT32 length, const CKL_Rect& rect);
  void DrawText(const char16_t* text, KL_INT32 length, KL_FLOAT x, KL_FLOAT y);
  void DrawText(const char16_t* text, KL_INT32 length, KL_INT32 x, KL_INT32 y);
  void SetLocalClipRect(const CKL_RectF& rect) { local_clip_rect_ = rect; }
  // Text-space measuring.
  void CalcLocalSize(const char16_t* text, KL_INT32 length, CKL_RectF& rect);
  void CalcLocalSize(const char16_t* text, KL_INT32 length, CKL_SizeF& size);
  void DrawLocalText(const char16_t* text, KL_INT32 length, const CKL_RectF& rect);
  void DrawLocalText(const char16_t* text, KL_INT32 length, KL_FLOAT x, KL_FLOAT y);

  // What the last drawing laid out, for callers that place carets or test.
  const std::vector<CKL_TextOutLine>& GetLines() const { return lines_; }
  const CKL_WideString& GetLaidOutText() const { return text_; }
  CKL_PlainTextBreak* GetBreakEngine() const { return engine_.get(); }

 private:
  struct EngineDeleter {
    void operator()(CKL_PlainTextBreak* engine) const;
  };
  struct AdapterDeleter {
    void operator()(CKL_DeviceAdapter* adapter) const;
  };

  bool IsVertical() const { return styles_ & KL_TEXTOUT_VERTICAL; }
  KL_FLOAT LineHeight() const { return line_space_ > font_size_ ? line_space_ : font_size_; }
  void CloseMeasuredLine(KL_INT32 status, KL_FLOAT& max_width, KL_FLOAT& total_height,
                         KL_FLOAT& min_start);
  void DrawWithClip(const char16_t* text, KL_INT32 length, const CKL_RectF& rect,
                    const CKL_RectF& clip);
  bool CollectPieces(KL_INT32 status, KL_INT32 start_index, KL_INT32& used_width, bool relayout,
                     const CKL_RectF& rect);
  void MeasureEllipsis();
  void ApplyEllipsis(const CKL_RectF& rect);
  void AlignVertically(const CKL_RectF& rect);
  void Render(const CKL_RectF& clip);
  void DrawDecorations(const CKL_TextOutPiece& piece, CKL_GraphicsPen*& pen);

  std::unique_ptr<CKL_PlainTextBreak, EngineDeleter> engine_;
  CKL_TextFont* font_ = nullptr;
  KL_FLOAT font_size_ = 12;
  KL_FLOAT line_space_ = 12;
  // Where the line being laid out starts: y, or x in vertical text.
  KL_FLOAT line_pos_ = 0;
  KL_FLOAT tolerance_ = 0;
  KL_INT32 alignment_ = 0;
  char16_t paragraph_char_ = 0x000A;
  KL_UINT32 text_color_ = 0xFF000000;
  KL_UINT32 styles_ = 0;
  KL_UINT32 break_styles_ = 0;
  CKL_WideString ellipsis_;
  bool ellipsis_changed_ = false;
  CKL_WideString text_;
  CKL_RectF clip_rect_;
  CKL_RectF local_clip_rect_;
  CKL_Matrix matrix_;
  std::vector<CKL_TextOutLine> lines_;
  KL_INT32 cur_line_ = 0;
  KL_INT32 cur_piece_ = 0;
  // After a cut without line wrap, the rest of the line's paragraph is
  // dropped.
  bool line_cut_ = false;
  std::vector<KL_INT32> widths_;
  std::vector<KL_INT32> ellipsis_widths_;
  KL_INT32 ellipsis_width_ = 0;
  std::vector<CKL_TextCharPos> glyphs_;
  std::unique_ptr<CKL_DeviceAdapter, AdapterDeleter> adapter_;
  std::vector<KL_INT32> mnemonics_;
  std::vector<CKL_RectF> char_boxes_;
};

// Null when memory fails.
CKL_TextOut* KL_CreateTextOut();

#endif  // XFA_FOUNDATION_TEXT_CKL_TEXTOUT_H_
