// CKL_TextBreak: lays rich text out into lines and pieces. Unlike the
// plain-text engine, settings may change between any two characters: every
// effective change starts a new identity, and pieces never span two
// identities. The caller sets fonts, sizes, bounds, tab stops and styles,
// appends UTF-16 characters one by one and, whenever a call returns a line,
// paragraph or page break, reads the ready line's pieces and clears them.
// Positions and widths are integers in break units of 1/20000 point, font
// sizes in 1/20 point, font widths in 1/1000 em. The engine also turns
// laid-out runs into glyph positions and character boxes.
#ifndef XFA_FOUNDATION_TEXT_CKL_TEXTBREAK_H_
#define XFA_FOUNDATION_TEXT_CKL_TEXTBREAK_H_

#include <vector>

#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "base/kl_types.h"
#include "xfa/foundation/base/ckl_fixedarray.h"
#include "xfa/foundation/text/ckl_plaintextbreak.h"

class CKL_ArabicShaper;
class CKL_TextFont;
struct CKL_TextCharPos;

// Creation policies.
constexpr KL_UINT32 KL_TEXTBREAK_SPACEBREAK = 0x01;   // two spaces may part; a space ends a line
constexpr KL_UINT32 KL_TEXTBREAK_NUMBERBREAK = 0x02;  // two digits may part
constexpr KL_UINT32 KL_TEXTBREAK_INFIXBREAK = 0x04;   // two infix separators may part
constexpr KL_UINT32 KL_TEXTBREAK_TABBREAK = 0x08;     // two tabs may part; a tab ends a line
constexpr KL_UINT32 KL_TEXTBREAK_TABSTOPEND = 0x10;   // stops at the line end stop width breaks

// Layout styles.
constexpr KL_UINT32 KL_TEXTLAYOUT_SIMPLEPIECES = 0x001;
constexpr KL_UINT32 KL_TEXTLAYOUT_TOPTOBOTTOM = 0x002;
constexpr KL_UINT32 KL_TEXTLAYOUT_VERTICALCHARS = 0x004;
constexpr KL_UINT32 KL_TEXTLAYOUT_EXPANDTAB = 0x010;
constexpr KL_UINT32 KL_TEXTLAYOUT_ARABICDIGITS = 0x020;
constexpr KL_UINT32 KL_TEXTLAYOUT_SINGLELINE = 0x040;
constexpr KL_UINT32 KL_TEXTLAYOUT_RAWCODES = 0x080;
constexpr KL_UINT32 KL_TEXTLAYOUT_CENTERGLYPHS = 0x400;

// Alignment: bits 0-1 left, centre, right; bit 2 justified; bit 3
// distributed.
constexpr KL_INT32 KL_TEXTALIGN_LEFT = 0;
constexpr KL_INT32 KL_TEXTALIGN_CENTER = 1;
constexpr KL_INT32 KL_TEXTALIGN_RIGHT = 2;
constexpr KL_INT32 KL_TEXTALIGN_JUSTIFIED = 4;
constexpr KL_INT32 KL_TEXTALIGN_DISTRIBUTED = 8;

// What the caller attaches to the characters appended under one set of
// settings (the XFA text layout passes its run record). Every character and
// piece holds a reference.
class IKL_BreakUserData {
 public:
  virtual void Retain() = 0;
  virtual void Release() = 0;

 protected:
  ~IKL_BreakUserData() = default;
};

struct CKL_BreakChar {
  char16_t char_code;
  KL_UINT8 break_type;
  KL_UINT8 rotation;
  // 0 for raw codes.
  KL_UINT32 char_props;
  KL_INT32 reserved;
  // Negative for a combining mark drawn over its base.
  KL_INT32 char_width;
  KL_INT32 horizontal_scale;
  KL_INT32 vertical_scale;
  KL_INT32 status;
  KL_INT32 font_size;
  KL_INT32 line_height;
  KL_INT16 bidi_class;
  KL_INT16 bidi_level;
  KL_INT16 bidi_pos;
  KL_INT16 bidi_order;
  // Set for raw codes only.
  KL_UINT32 layout_styles;
  KL_INT32 identity;
  // A reference held by the character.
  IKL_BreakUserData* user_data;

  KL_UINT32 CharType() const { return char_props & 0x7800; }
};

struct CKL_BreakPiece {
  KL_INT32 status;
  // Absolute x of its visual place, break units.
  KL_INT32 start;
  KL_INT32 width;
  KL_INT32 start_char;
  KL_INT32 char_count;
  KL_INT32 bidi_level;
  KL_INT32 bidi_order;
  KL_INT32 font_size;
  KL_INT32 line_height;
  KL_INT32 horizontal_scale;
  KL_INT32 vertical_scale;
  KL_UINT32 char_styles;
  KL_INT32 identity;
  // Borrowed: the owning line's characters.
  CKL_FixedArray* chars;
  // A reference held by the piece.
  IKL_BreakUserData* user_data;

  KL_INT32 GetEndPos() const { return width < 0 ? start : start + width; }
  // Borrowed: the piece's index-th character.
  CKL_BreakChar* GetChar(KL_INT32 index) const {
    return static_cast<CKL_BreakChar*>(chars->GetAt(start_char + index));
  }
  char16_t GetCharCode(KL_INT32 index) const { return GetChar(index)->char_code; }
  KL_INT32 GetCharWidth(KL_INT32 index) const { return GetChar(index)->char_width; }
  CKL_WideString GetString() const;
};

struct CKL_BreakLine {
  CKL_FixedArray chars{128, sizeof(CKL_BreakChar)};
  CKL_FixedArray pieces{16, sizeof(CKL_BreakPiece)};
  KL_INT32 start = 0;
  // Running width from start.
  KL_INT32 width = 0;
  KL_INT32 arabic_count = 0;
  KL_INT32 raw_count = 0;

  KL_INT32 CountChars() const { return chars.GetSize(); }
  CKL_BreakChar* GetChar(KL_INT32 index) const {
    return static_cast<CKL_BreakChar*>(chars.GetAt(index));
  }
  CKL_BreakChar* LastChar() const {
    return chars.GetSize() > 0 ? GetChar(chars.GetSize() - 1) : nullptr;
  }
  KL_INT32 CountPieces() const { return pieces.GetSize(); }
  CKL_BreakPiece* GetPiece(KL_INT32 index) const {
    return static_cast<CKL_BreakPiece*>(pieces.GetAt(index));
  }
  // Drops the pieces, releasing their user data.
  void ClearPieces();
  // Drops characters and pieces, releasing their user data; the start stays.
  void Clear();
};

// A run of laid-out characters to turn into glyphs or boxes.
struct CKL_BreakRun {
  const char16_t* text = nullptr;
  // Break units; negative for marks drawn over their base.
  const KL_INT32* widths = nullptr;
  KL_INT32 count = 0;
  CKL_TextFont* font = nullptr;
  KL_FLOAT font_size = 12;
  KL_UINT32 layout_styles = 0;
  KL_INT32 char_rotation = 0;
  // Odd: right to left.
  KL_INT32 bidi_level = 0;
  // Points: the area the run occupies.
  const CKL_RectF* box = nullptr;
  char16_t paragraph_char = 0xFEFF;
  KL_INT32 horizontal_scale = 100;
  KL_INT32 vertical_scale = 100;
};

class CKL_TextBreak {
 public:
  explicit CKL_TextBreak(KL_UINT32 policies);
  // False when the engine's shaper could not be made.
  bool IsValid() const { return shaper_ != nullptr; }
  ~CKL_TextBreak();
  CKL_TextBreak(const CKL_TextBreak&) = delete;
  CKL_TextBreak& operator=(const CKL_TextBreak&) = delete;

  void Release() { delete this; }
  void SetLineBounds(KL_FLOAT start, KL_FLOAT end);
  // First-line indent of the current line.
  void SetLineStart(KL_FLOAT x);
  KL_UINT32 GetPolicies() const { return policies_; }
  void SetLayoutStyles(KL_UINT32 styles);
  // Borrowed: the font must outlive its use here.
  void SetFont(CKL_TextFont* font);
  void SetFontSize(KL_FLOAT points);
  void SetTabWidth(KL_FLOAT points);
  void AddTabStop(KL_FLOAT x);
  // Kept in the given order.
  void SetTabStops(const std::vector<KL_FLOAT>& stops);
  void ClearTabStops();
  void SetDefaultChar(char16_t code);
  // Only U+000D and U+000A are taken.
  void SetParagraphChar(char16_t code);
  void SetBreakTolerance(KL_FLOAT points);
  void SetHorizontalScale(KL_INT32 percent);
  void SetVerticalScale(KL_INT32 percent);
  void SetCharRotation(KL_INT32 quarter_turns);
  void SetCharSpacing(KL_FLOAT points);
  void SetWordSpacing(bool use_default, KL_FLOAT points);
  void SetRightToLeft(KL_UINT32 value);
  void SetAlignment(KL_INT32 alignment);
  // Retained; null detaches.
  void SetUserData(IKL_BreakUserData* user_data);
  // A break status: above 1 when a line is ready to be read.
  KL_INT32 AppendChar(char16_t code);
  KL_INT32 MarkBreak(KL_INT32 status);
  KL_INT32 CountPieces() const;
  // Borrowed until ClearPieces; null when none is ready or out of range.
  const CKL_BreakPiece* GetPiece(KL_INT32 index) const;
  // Points.
  void GetLineRect(CKL_RectF& rect) const;
  void ClearPieces();
  void Reset();
  // Glyph records of a run's visible characters (only counted when
  // positions is null); with codes_are_glyphs the characters are the glyph
  // indexes. The drawn codes are appended to drawn when given.
  KL_INT32 GetGlyphPositions(const CKL_BreakRun* run, CKL_TextCharPos* positions,
                             bool codes_are_glyphs = false, CKL_WideString* drawn = nullptr) const;
  // One box per character, points; glyph_boxes fits each box to its glyph.
  KL_INT32 GetCharRects(const CKL_BreakRun* run, std::vector<CKL_RectF>& rects,
                        bool glyph_boxes = false) const;

 private:
  struct OrderEntry {
    KL_INT32 index;
    KL_INT32 order;
  };
  using Handler = KL_INT32 (CKL_TextBreak::*)(CKL_BreakLine& line, CKL_BreakChar* ch,
                                              KL_INT32 rotation);

  CKL_BreakLine& CurLine() { return lines_[cur_line_]; }
  const CKL_BreakLine* ReadyLine() const;
  void ChangeIdentity();
  void UpdateLineHeight();
  KL_INT32 MeasureDefaultChar() const;
  KL_INT32 TabStopClamp() const;
  void UpdateTabStopsBeyondEnd();
  bool Overflows(const CKL_BreakLine& line) const;
  CKL_BreakChar* NewChar(char16_t code, KL_UINT32 props);
  // Font width in 1/1000 em by the measuring rule; measured tells whether
  // the font knew the character.
  KL_INT32 FontWidth(char16_t code, KL_INT32 rotation, bool& measured) const;
  KL_INT32 Scaled(KL_INT32 font_width) const;
  KL_INT32 AppendRaw(char16_t code);
  KL_INT32 AppendTab(CKL_BreakLine& line, CKL_BreakChar* ch, KL_INT32 rotation);
  KL_INT32 AppendControl(CKL_BreakLine& line, CKL_BreakChar* ch, KL_INT32 rotation);
  KL_INT32 AppendCombination(CKL_BreakLine& line, CKL_BreakChar* ch, KL_INT32 rotation);
  KL_INT32 AppendArabic(CKL_BreakLine& line, CKL_BreakChar* ch, KL_INT32 rotation);
  KL_INT32 AppendOrdinary(CKL_BreakLine& line, CKL_BreakChar* ch, KL_INT32 rotation);

  KL_INT32 FindBreakPos(CKL_BreakLine& line, KL_INT32& position, bool allocate, bool allocate_only);
  void SplitLine(CKL_BreakLine& line, CKL_BreakLine& next, bool allocate);
  void BuildSimplePieces(CKL_BreakLine& line, KL_INT32 status);
  void BuildBidiPieces(CKL_BreakLine& line, std::vector<OrderEntry>& order, KL_INT32 status);
  void AlignLine(CKL_BreakLine& line, std::vector<OrderEntry>& order, bool justify,
                 KL_INT32 status);
  // Null when memory fails.
  CKL_BreakPiece* AddPiece(CKL_BreakLine& line, const CKL_BreakChar& first, KL_INT32 start_char);

  KL_UINT32 policies_;
  CKL_ArabicShaper* shaper_;
  KL_INT32 line_start_ = 0;
  KL_INT32 line_end_ = 2000000;
  KL_UINT32 layout_styles_ = 0;
  bool simple_pieces_ = false;
  bool vertical_chars_ = false;
  bool expand_tab_ = false;
  bool arabic_digits_ = false;
  bool single_line_ = false;
  bool raw_codes_ = false;
  CKL_TextFont* font_ = nullptr;
  KL_INT32 line_height_ = 240;
  KL_INT32 font_size_ = 240;
  KL_INT32 tab_width_ = 720000;
  std::vector<KL_INT32> tab_stops_;
  bool tab_stops_beyond_end_ = false;
  char16_t default_char_ = 0xFEFF;
  KL_INT32 default_char_width_ = 0;
  char16_t paragraph_char_ = 0x000A;
  KL_INT32 horizontal_scale_ = 100;
  KL_INT32 vertical_scale_ = 100;
  KL_INT32 style_rotation_ = 0;
  KL_INT32 char_rotation_ = 0;
  KL_INT32 rotation_ = 0;
  KL_INT32 char_spacing_ = 0;
  bool word_spacing_on_ = false;
  KL_INT32 word_spacing_ = 0;
  KL_UINT32 right_to_left_ = 0;
  KL_INT32 alignment_ = 0;
  IKL_BreakUserData* user_data_ = nullptr;
  KL_UINT32 last_char_type_ = 0;
  KL_INT32 identity_ = 0;
  CKL_BreakLine lines_[2];
  KL_INT32 cur_line_ = 0;
  // 0 none, else 1 + the index of the ready line.
  KL_INT32 ready_line_ = 0;
  KL_INT32 tolerance_ = 0;
};

// Null when memory fails.
CKL_TextBreak* KL_CreateTextBreak(KL_UINT32 policies);

#endif  // XFA_FOUNDATION_TEXT_CKL_TEXTBREAK_H_
