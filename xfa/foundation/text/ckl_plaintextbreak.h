// CKL_PlainTextBreak: lays plain text (one set of text settings at a time)
// out into lines and pieces. The caller sets the line width, font, size,
// tabs, alignment and styles, appends UTF-16 characters one by one and,
// whenever a call returns a line, paragraph or page break, reads the ready
// line's pieces and clears them. Positions and widths are integers in break
// units of 1/20000 point; font sizes in 1/20 point; font widths in 1/1000
// em. It also turns laid-out runs into glyph positions and character boxes.
#ifndef XFA_FOUNDATION_TEXT_CKL_PLAINTEXTBREAK_H_
#define XFA_FOUNDATION_TEXT_CKL_PLAINTEXTBREAK_H_

#include <memory>
#include <vector>

#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "base/kl_types.h"

class CKL_ArabicShaper;
class CKL_TextFont;
struct CKL_TextCharPos;

// Break statuses.
constexpr KL_INT32 KL_BREAK_STATUS_NONE = 0;
constexpr KL_INT32 KL_BREAK_STATUS_PIECE = 1;
constexpr KL_INT32 KL_BREAK_STATUS_LINE = 2;
constexpr KL_INT32 KL_BREAK_STATUS_PARAGRAPH = 3;
constexpr KL_INT32 KL_BREAK_STATUS_PAGE = 4;

// Creation policies.
constexpr KL_UINT32 KL_PLAINBREAK_PAGINATION = 0x1;   // one piece per line, no bidi
constexpr KL_UINT32 KL_PLAINBREAK_SPACEBREAK = 0x2;   // a space may end an over-long line
constexpr KL_UINT32 KL_PLAINBREAK_NUMBERBREAK = 0x4;  // digits may break apart

// Layout styles.
constexpr KL_UINT32 KL_PLAINLAYOUT_MULTIFORMATS = 0x001;
constexpr KL_UINT32 KL_PLAINLAYOUT_TOPTOBOTTOM = 0x002;
constexpr KL_UINT32 KL_PLAINLAYOUT_VERTICALCHARS = 0x004;
constexpr KL_UINT32 KL_PLAINLAYOUT_ARABICCONTEXT = 0x010;
constexpr KL_UINT32 KL_PLAINLAYOUT_ARABICSHAPES = 0x020;
constexpr KL_UINT32 KL_PLAINLAYOUT_RTLREADING = 0x040;
constexpr KL_UINT32 KL_PLAINLAYOUT_EXPANDTAB = 0x100;
constexpr KL_UINT32 KL_PLAINLAYOUT_SINGLELINE = 0x200;
constexpr KL_UINT32 KL_PLAINLAYOUT_COMBTEXT = 0x400;

// Alignment: bits 0-1 left, centre, right; bit 2 justified; bit 3
// distributed.
constexpr KL_INT32 KL_PLAINALIGN_LEFT = 0;
constexpr KL_INT32 KL_PLAINALIGN_CENTER = 1;
constexpr KL_INT32 KL_PLAINALIGN_RIGHT = 2;
constexpr KL_INT32 KL_PLAINALIGN_JUSTIFIED = 4;
constexpr KL_INT32 KL_PLAINALIGN_DISTRIBUTED = 8;

// Context character styles.
constexpr KL_UINT32 KL_CHARSTYLE_ARABICNUMBER = 0x10;
constexpr KL_UINT32 KL_CHARSTYLE_ODDBIDILEVEL = 0x40;
constexpr KL_UINT32 KL_CHARSTYLE_RTLREADING = 0x80;
constexpr KL_UINT32 KL_CHARSTYLE_ARABICINDIC = 0x400;
constexpr KL_UINT32 KL_CHARSTYLE_ARABICCOMMA = 0x800;

struct CKL_PlainBreakChar {
  char16_t char_code = 0;
  KL_UINT8 break_type = 0;
  // The character rotation in force when it was appended.
  KL_UINT8 rotation = 0;
  KL_UINT32 char_props = 0;
  KL_UINT32 char_styles = 0;
  // Negative for combining marks, which draw over what precedes them.
  KL_INT32 char_width = 0;
  KL_INT32 horizontal_scale = 100;
  KL_INT32 vertical_scale = 100;
  // Not kept in pagination mode.
  KL_INT32 status = 0;
  KL_INT16 bidi_class = 0;
  KL_INT16 bidi_level = 0;
  KL_INT16 bidi_pos = 0;
  KL_INT16 bidi_order = 0;
  void* user_data = nullptr;

  KL_UINT32 CharType() const;
};

struct CKL_PlainBreakPiece {
  KL_INT32 status = KL_BREAK_STATUS_PIECE;
  // Absolute x of its visual place, break units.
  KL_INT32 start = 0;
  KL_INT32 width = 0;
  KL_INT32 start_char = 0;
  KL_INT32 char_count = 0;
  KL_INT32 bidi_level = 0;
  KL_INT32 bidi_order = 0;
  KL_INT32 horizontal_scale = 100;
  KL_INT32 vertical_scale = 100;
  KL_UINT32 char_styles = 0;
  // Borrowed: the owning line's characters.
  std::vector<CKL_PlainBreakChar>* chars = nullptr;
  void* user_data = nullptr;

  KL_INT32 GetEndPos() const { return width < 0 ? start : start + width; }
  // Borrowed: the piece's index-th character.
  CKL_PlainBreakChar* GetChar(KL_INT32 index) const { return &(*chars)[start_char + index]; }
  char16_t GetCharCode(KL_INT32 index) const { return GetChar(index)->char_code; }
  KL_INT32 GetCharWidth(KL_INT32 index) const { return GetChar(index)->char_width; }
  // The piece's characters (a copy).
  CKL_WideString GetString() const;
};

struct CKL_PlainBreakLine {
  std::vector<CKL_PlainBreakChar> chars;
  std::vector<CKL_PlainBreakPiece> pieces;
  KL_INT32 start = 0;
  KL_INT32 end = 0;
  KL_INT32 arabic_count = 0;

  void Clear();
};

// Supplies the characters of a run when the caller keeps them elsewhere.
class IKL_PlainBreakAccessor {
 public:
  virtual char16_t GetChar(void* identity, KL_INT32 index) = 0;
  virtual KL_INT32 GetWidth(void* identity, KL_INT32 index) = 0;

 protected:
  ~IKL_PlainBreakAccessor() = default;
};

// A run of laid-out characters to turn into glyphs or boxes.
struct CKL_PlainBreakRun {
  IKL_PlainBreakAccessor* accessor = nullptr;
  void* identity = nullptr;
  const char16_t* text = nullptr;    // without an accessor
  const KL_INT32* widths = nullptr;  // break units, without an accessor
  KL_INT32 count = 0;
  CKL_TextFont* font = nullptr;
  KL_FLOAT font_size = 12;
  KL_UINT32 layout_styles = 0;
  KL_INT32 horizontal_scale = 100;
  KL_INT32 vertical_scale = 100;
  KL_INT32 char_rotation = 0;
  KL_UINT32 char_styles = 0;
  const CKL_RectF* box = nullptr;  // points
  char16_t paragraph_char = 0xFEFF;
};

class CKL_PlainTextBreak {
 public:
  explicit CKL_PlainTextBreak(KL_UINT32 policies);
  // False when the engine's shaper could not be made.
  bool IsValid() const { return shaper_ != nullptr; }
  ~CKL_PlainTextBreak();
  CKL_PlainTextBreak(const CKL_PlainTextBreak&) = delete;
  CKL_PlainTextBreak& operator=(const CKL_PlainTextBreak&) = delete;

  void Release() { delete this; }
  void SetLineWidth(KL_FLOAT points);
  void SetLinePos(KL_FLOAT points);
  KL_UINT32 GetLayoutStyles() const { return layout_styles_; }
  void SetLayoutStyles(KL_UINT32 styles);
  // Borrowed: the font must outlive its use here.
  void SetFont(CKL_TextFont* font);
  void SetFontSize(KL_FLOAT points);
  // At least 8 points.
  void SetTabWidth(KL_FLOAT points, bool equidistant);
  void SetDefaultChar(char16_t code);
  // Only U+000D and U+000A are taken.
  void SetParagraphBreakChar(char16_t code);
  void SetLineBreakTolerance(KL_FLOAT points);
  void SetHorizontalScale(KL_INT32 percent);
  void SetVerticalScale(KL_INT32 percent);
  void SetCharRotation(KL_INT32 quarter_turns);
  void SetCharSpace(KL_FLOAT points);
  void SetAlignment(KL_INT32 alignment);
  KL_UINT32 GetContextCharStyles() const { return context_styles_; }
  void SetContextCharStyles(KL_UINT32 styles);
  void SetCombWidth(KL_FLOAT points);
  void SetUserData(void* user_data);
  // A break status: above 1 when a line is ready to be read.
  KL_INT32 AppendChar(char16_t code);
  KL_INT32 EndBreak(KL_INT32 status);
  KL_INT32 CountBreakChars() const;
  KL_INT32 CountBreakPieces() const;
  // Borrowed until ClearBreakPieces; null when none is ready or out of
  // range.
  const CKL_PlainBreakPiece* GetBreakPiece(KL_INT32 index) const;
  void ClearBreakPieces();
  void Reset();
  // Glyph records of a run (only counted when positions is null); with
  // codes_are_glyphs the characters are the glyph indexes. The drawn codes
  // are appended to drawn when given. Returns the number of glyphs.
  KL_INT32 GetDisplayPos(const CKL_PlainBreakRun* run, CKL_TextCharPos* positions,
                         bool codes_are_glyphs = false, CKL_WideString* drawn = nullptr) const;
  // One box per character, points; glyph_boxes fits each box to its glyph.
  KL_INT32 GetCharRects(const CKL_PlainBreakRun* run, std::vector<CKL_RectF>& rects,
                        bool glyph_boxes = false) const;

 private:
  // Each handler measures ch, the last character of line.
  using Handler = KL_INT32 (CKL_PlainTextBreak::*)(CKL_PlainBreakLine& line, CKL_PlainBreakChar& ch,
                                                   KL_INT32 rotation);

  void MarkPieceBreak();
  void UpdateDerived();
  void UpdateContextStyles();
  KL_INT32 FontWidth(char16_t code, bool& measured) const;
  KL_INT32 DefaultCharWidth() const;
  // The width rule of ordinary characters, break units.
  KL_INT32 CharWidth(char16_t drawn, KL_INT32 rotation) const;
  // CharWidth of a shaped form.
  KL_INT32 FormWidth(char16_t form, KL_INT32 rotation) const;
  bool Overflows() const;

  KL_INT32 AppendTab(CKL_PlainBreakLine& line, CKL_PlainBreakChar& ch, KL_INT32 rotation);
  KL_INT32 AppendControl(CKL_PlainBreakLine& line, CKL_PlainBreakChar& ch, KL_INT32 rotation);
  KL_INT32 AppendCombination(CKL_PlainBreakLine& line, CKL_PlainBreakChar& ch, KL_INT32 rotation);
  KL_INT32 AppendArabic(CKL_PlainBreakLine& line, CKL_PlainBreakChar& ch, KL_INT32 rotation);
  KL_INT32 AppendOrdinary(CKL_PlainBreakLine& line, CKL_PlainBreakChar& ch, KL_INT32 rotation);
  static const Handler* Handlers();

  struct OrderEntry {
    KL_INT32 index;
    KL_INT32 order;
  };
  KL_INT32 GetBreakPos(std::vector<CKL_PlainBreakChar>& chars, KL_INT32& position, bool allocate,
                       bool allocate_only);
  void SplitLine(CKL_PlainBreakLine& line, CKL_PlainBreakLine& next, bool allocate);
  void BuildPieces(std::vector<OrderEntry>& order, KL_INT32 status);
  void AlignLine(std::vector<OrderEntry>& order, bool justify, KL_INT32 status);
  void FixArabicSeparators();
  CKL_PlainBreakPiece WholeLinePiece(KL_INT32 status);
  const CKL_PlainBreakLine* ReadyLine() const;

  KL_UINT32 policies_;
  bool pagination_;
  std::unique_ptr<CKL_ArabicShaper, void (*)(CKL_ArabicShaper*)> shaper_;
  KL_INT32 line_width_ = 2000000;
  KL_UINT32 layout_styles_ = 0;
  bool vertical_chars_ = false;
  bool arabic_context_on_ = false;
  bool arabic_shapes_ = false;
  bool rtl_reading_ = false;
  bool single_line_ = false;
  bool comb_text_ = false;
  KL_INT32 arabic_context_ = 1;
  KL_INT32 cur_arabic_context_ = 1;
  CKL_TextFont* font_ = nullptr;
  KL_INT32 font_size_ = 240;
  bool equidistant_tabs_ = true;
  KL_INT32 tab_width_ = 720000;
  char16_t default_char_ = 0xFEFF;
  char16_t paragraph_char_ = 0x000A;
  KL_INT32 default_char_width_ = 0;
  KL_INT32 line_rotation_ = 0;
  KL_INT32 char_rotation_ = 0;
  KL_INT32 rotation_ = 0;
  KL_INT32 alignment_ = 0;
  KL_UINT32 context_styles_ = 0;
  KL_INT32 comb_width_ = 360000;
  void* user_data_ = nullptr;
  KL_UINT32 last_char_type_ = 0;
  bool rtl_char_style_ = false;
  KL_INT32 align_style_ = 0;
  bool arabic_number_ = false;
  bool arabic_comma_ = false;
  CKL_PlainBreakLine lines_[2];
  KL_INT32 cur_line_ = 0;
  // 0 none, else 1 + the index of the ready line.
  KL_INT32 ready_line_ = 0;
  KL_INT32 tolerance_ = 0;
  KL_INT32 horizontal_scale_ = 100;
  KL_INT32 vertical_scale_ = 100;
  KL_INT32 char_space_ = 0;
};

// Null when memory fails.
CKL_PlainTextBreak* KL_CreatePlainTextBreak(KL_UINT32 policies);

// The line rotation of a set of layout styles.
KL_INT32 KL_PlainLineRotation(KL_UINT32 layout_styles);

#endif  // XFA_FOUNDATION_TEXT_CKL_PLAINTEXTBREAK_H_
