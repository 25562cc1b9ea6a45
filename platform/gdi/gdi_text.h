// Text records and constants with Win32's layouts and values, and the font
// object calls. LOGFONT is LOGFONTW; the PDF core's own font record has a
// name of its own, so a source that sees both has one LOGFONT.
#ifndef PLATFORM_GDI_GDI_TEXT_H_
#define PLATFORM_GDI_GDI_TEXT_H_

#include "platform/gdi/gdi_types.h"

inline constexpr int LF_FACESIZE = 32;
inline constexpr int LF_FULLFACESIZE = 64;

struct LOGFONTW {
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  WCHAR lfFaceName[LF_FACESIZE];
};
typedef LOGFONTW LOGFONT;
typedef LOGFONTW* LPLOGFONTW;

struct LOGFONTA {
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  CHAR lfFaceName[LF_FACESIZE];
};

struct TEXTMETRICW {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  WCHAR tmFirstChar;
  WCHAR tmLastChar;
  WCHAR tmDefaultChar;
  WCHAR tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
};
typedef TEXTMETRICW TEXTMETRIC;

struct NEWTEXTMETRICW {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  WCHAR tmFirstChar;
  WCHAR tmLastChar;
  WCHAR tmDefaultChar;
  WCHAR tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
  DWORD ntmFlags;
  UINT ntmSizeEM;
  UINT ntmCellHeight;
  UINT ntmAvgWidth;
};

struct FONTSIGNATURE {
  DWORD fsUsb[4];
  DWORD fsCsb[2];
};

struct NEWTEXTMETRICEXW {
  NEWTEXTMETRICW ntmTm;
  FONTSIGNATURE ntmFontSig;
};

struct ENUMLOGFONTEXW {
  LOGFONTW elfLogFont;
  WCHAR elfFullName[LF_FULLFACESIZE];
  WCHAR elfStyle[LF_FACESIZE];
  WCHAR elfScript[LF_FACESIZE];
};

struct CHARSETINFO {
  UINT ciCharset;
  UINT ciACP;
  FONTSIGNATURE fs;
};

struct ABC {
  int abcA;
  UINT abcB;
  int abcC;
};

struct GLYPHMETRICS {
  UINT gmBlackBoxX;
  UINT gmBlackBoxY;
  POINT gmptGlyphOrigin;
  short gmCellIncX;
  short gmCellIncY;
};

struct FIXED {
  WORD fract;
  short value;
};

struct MAT2 {
  FIXED eM11;
  FIXED eM12;
  FIXED eM21;
  FIXED eM22;
};

struct POINTFX {
  FIXED x;
  FIXED y;
};

struct TTPOLYGONHEADER {
  DWORD cb;
  DWORD dwType;
  POINTFX pfxStart;
};

struct TTPOLYCURVE {
  WORD wType;
  WORD cpfx;
  POINTFX apfx[1];
};

struct DRAWTEXTPARAMS {
  UINT cbSize;
  int iTabLength;
  int iLeftMargin;
  int iRightMargin;
  UINT uiLengthDrawn;
};

static_assert(sizeof(LOGFONTW) == 92 && offsetof(LOGFONTW, lfItalic) == 20 &&
              offsetof(LOGFONTW, lfFaceName) == 28);
static_assert(sizeof(LOGFONTA) == 60 && offsetof(LOGFONTA, lfFaceName) == 28);
static_assert(sizeof(TEXTMETRICW) == 60 && offsetof(TEXTMETRICW, tmFirstChar) == 44 &&
              offsetof(TEXTMETRICW, tmCharSet) == 56);
static_assert(sizeof(NEWTEXTMETRICW) == 76 && offsetof(NEWTEXTMETRICW, ntmFlags) == 60);
static_assert(sizeof(FONTSIGNATURE) == 24 && sizeof(NEWTEXTMETRICEXW) == 100);
static_assert(sizeof(ENUMLOGFONTEXW) == 348 && offsetof(ENUMLOGFONTEXW, elfStyle) == 220);
static_assert(sizeof(CHARSETINFO) == 32 && sizeof(ABC) == 12 && sizeof(GLYPHMETRICS) == 20);
static_assert(sizeof(FIXED) == 4 && sizeof(MAT2) == 16 && sizeof(POINTFX) == 8);
static_assert(sizeof(TTPOLYGONHEADER) == 16 && sizeof(TTPOLYCURVE) == 12);
static_assert(sizeof(DRAWTEXTPARAMS) == 20);

// Weights.
inline constexpr LONG FW_DONTCARE = 0, FW_THIN = 100, FW_EXTRALIGHT = 200, FW_ULTRALIGHT = 200,
                      FW_LIGHT = 300, FW_NORMAL = 400, FW_REGULAR = 400, FW_MEDIUM = 500,
                      FW_SEMIBOLD = 600, FW_DEMIBOLD = 600, FW_BOLD = 700, FW_EXTRABOLD = 800,
                      FW_ULTRABOLD = 800, FW_HEAVY = 900, FW_BLACK = 900;

// Character sets.
inline constexpr BYTE ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SYMBOL_CHARSET = 2, MAC_CHARSET = 77,
                      SHIFTJIS_CHARSET = 128, HANGEUL_CHARSET = 129, HANGUL_CHARSET = 129,
                      JOHAB_CHARSET = 130, GB2312_CHARSET = 134, CHINESEBIG5_CHARSET = 136,
                      GREEK_CHARSET = 161, TURKISH_CHARSET = 162, VIETNAMESE_CHARSET = 163,
                      HEBREW_CHARSET = 177, ARABIC_CHARSET = 178, BALTIC_CHARSET = 186,
                      RUSSIAN_CHARSET = 204, THAI_CHARSET = 222, EASTEUROPE_CHARSET = 238,
                      OEM_CHARSET = 255;

// Precisions, qualities, pitches and families.
inline constexpr BYTE OUT_DEFAULT_PRECIS = 0, OUT_STRING_PRECIS = 1, OUT_CHARACTER_PRECIS = 2,
                      OUT_STROKE_PRECIS = 3, OUT_TT_PRECIS = 4, OUT_DEVICE_PRECIS = 5,
                      OUT_RASTER_PRECIS = 6, OUT_TT_ONLY_PRECIS = 7, OUT_OUTLINE_PRECIS = 8,
                      OUT_SCREEN_OUTLINE_PRECIS = 9, OUT_PS_ONLY_PRECIS = 10;
inline constexpr BYTE CLIP_DEFAULT_PRECIS = 0, CLIP_CHARACTER_PRECIS = 1, CLIP_STROKE_PRECIS = 2,
                      CLIP_MASK = 0x0F, CLIP_LH_ANGLES = 0x10, CLIP_TT_ALWAYS = 0x20,
                      CLIP_DFA_DISABLE = 0x40, CLIP_EMBEDDED = 0x80;
inline constexpr BYTE DEFAULT_QUALITY = 0, DRAFT_QUALITY = 1, PROOF_QUALITY = 2,
                      NONANTIALIASED_QUALITY = 3, ANTIALIASED_QUALITY = 4, CLEARTYPE_QUALITY = 5,
                      CLEARTYPE_NATURAL_QUALITY = 6;
inline constexpr BYTE DEFAULT_PITCH = 0, FIXED_PITCH = 1, VARIABLE_PITCH = 2, MONO_FONT = 8;
inline constexpr BYTE FF_DONTCARE = 0x00, FF_ROMAN = 0x10, FF_SWISS = 0x20, FF_MODERN = 0x30,
                      FF_SCRIPT = 0x40, FF_DECORATIVE = 0x50;
inline constexpr BYTE TMPF_FIXED_PITCH = 0x01, TMPF_VECTOR = 0x02, TMPF_DEVICE = 0x08,
                      TMPF_TRUETYPE = 0x04;

// Text alignment and ExtTextOut options.
inline constexpr UINT TA_NOUPDATECP = 0, TA_UPDATECP = 1, TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6,
                      TA_TOP = 0, TA_BOTTOM = 8, TA_BASELINE = 24, TA_RTLREADING = 256,
                      TA_MASK = TA_BASELINE + TA_CENTER + TA_UPDATECP + TA_RTLREADING;
inline constexpr UINT ETO_OPAQUE = 0x0002, ETO_CLIPPED = 0x0004, ETO_GLYPH_INDEX = 0x0010,
                      ETO_RTLREADING = 0x0080, ETO_NUMERICSLOCAL = 0x0400,
                      ETO_NUMERICSLATIN = 0x0800, ETO_IGNORELANGUAGE = 0x1000, ETO_PDY = 0x2000;

// DrawText flags.
inline constexpr UINT DT_TOP = 0x00000000, DT_LEFT = 0x00000000, DT_CENTER = 0x00000001,
                      DT_RIGHT = 0x00000002, DT_VCENTER = 0x00000004, DT_BOTTOM = 0x00000008,
                      DT_WORDBREAK = 0x00000010, DT_SINGLELINE = 0x00000020,
                      DT_EXPANDTABS = 0x00000040, DT_TABSTOP = 0x00000080, DT_NOCLIP = 0x00000100,
                      DT_EXTERNALLEADING = 0x00000200, DT_CALCRECT = 0x00000400,
                      DT_NOPREFIX = 0x00000800, DT_INTERNAL = 0x00001000,
                      DT_EDITCONTROL = 0x00002000, DT_PATH_ELLIPSIS = 0x00004000,
                      DT_END_ELLIPSIS = 0x00008000, DT_MODIFYSTRING = 0x00010000,
                      DT_RTLREADING = 0x00020000, DT_WORD_ELLIPSIS = 0x00040000,
                      DT_NOFULLWIDTHCHARBREAK = 0x00080000, DT_HIDEPREFIX = 0x00100000,
                      DT_PREFIXONLY = 0x00200000;

// Glyph outlines.
inline constexpr UINT GGO_METRICS = 0, GGO_BITMAP = 1, GGO_NATIVE = 2, GGO_BEZIER = 3,
                      GGO_GRAY2_BITMAP = 4, GGO_GRAY4_BITMAP = 5, GGO_GRAY8_BITMAP = 6,
                      GGO_GLYPH_INDEX = 0x0080, GGO_UNHINTED = 0x0100;
inline constexpr WORD TT_PRIM_LINE = 1, TT_PRIM_QSPLINE = 2, TT_PRIM_CSPLINE = 3;
inline constexpr DWORD TT_POLYGON_TYPE = 24;

// Enumeration and character-set translation.
inline constexpr DWORD RASTER_FONTTYPE = 0x0001, DEVICE_FONTTYPE = 0x0002,
                       TRUETYPE_FONTTYPE = 0x0004;
inline constexpr DWORD NTM_ITALIC = 0x00000001, NTM_BOLD = 0x00000020, NTM_REGULAR = 0x00000040,
                       NTM_NONNEGATIVE_AC = 0x00010000, NTM_PS_OPENTYPE = 0x00020000,
                       NTM_TT_OPENTYPE = 0x00040000, NTM_MULTIPLEMASTER = 0x00080000,
                       NTM_TYPE1 = 0x00100000, NTM_DSIG = 0x00200000;
inline constexpr DWORD TCI_SRCCHARSET = 1, TCI_SRCCODEPAGE = 2, TCI_SRCFONTSIG = 3,
                       TCI_SRCLOCALE = 0x1000;

extern "C" {

// Font objects. The record is kept exactly as given (GetObjectW answers
// it); the face is chosen when the font is used on a DC.
HFONT CreateFontIndirectW(const LOGFONTW* font);
HFONT CreateFontIndirectA(const LOGFONTA* font);
HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strike_out, DWORD charset, DWORD out_precision,
                  DWORD clip_precision, DWORD quality, DWORD pitch_and_family, LPCWSTR face);
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strike_out, DWORD charset, DWORD out_precision,
                  DWORD clip_precision, DWORD quality, DWORD pitch_and_family, LPCSTR face);
// TCI_SRCCHARSET (src is the charset value), TCI_SRCCODEPAGE (the code
// page value) or TCI_SRCFONTSIG (src points at the code-page bits).
BOOL TranslateCharsetInfo(DWORD* src, CHARSETINFO* out, DWORD flags);

UINT SetTextAlign(HDC dc, UINT align);
UINT GetTextAlign(HDC dc);
int SetTextCharacterExtra(HDC dc, int extra);
int GetTextCharacterExtra(HDC dc);
BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* tm);
// The alias-table name for alias faces, else the family actually used.
int GetTextFaceW(HDC dc, int count, LPWSTR face);
BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, LPSIZE size);
BOOL GetTextExtentExPointW(HDC dc, LPCWSTR text, int count, int max_extent, LPINT fit,
                           LPINT extents, LPSIZE size);
BOOL GetCharWidth32W(HDC dc, UINT first, UINT last, LPINT widths);
// A: left side bearing, B: ink width, C: the rest of the advance (A + B + C
// is the width GetCharWidth32W answers).
BOOL GetCharABCWidthsW(HDC dc, UINT first, UINT last, ABC* abc);
int GetTextCharset(HDC dc);
int GetTextCharsetInfo(HDC dc, FONTSIGNATURE* sig, DWORD flags);
// Pen positions are whole pixels from the rounded advances the measuring
// calls answer. Coverage blends the text colour (fourth byte 0); the ROP2
// mix does not apply.
BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                 const INT* dx);
BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int count);
// Text with tabs expanded to stops measured from `tab_origin` (logical x):
// no positions = every 8 average character widths, one = every that many
// units, more = those stops (absolute values; past the last one a tab is a
// space). Answers the width in the low word and the height in the high
// word, 0 on failure.
LONG TabbedTextOutW(HDC dc, int x, int y, LPCWSTR text, int count, int tab_count,
                    const INT* tab_stops, int tab_origin);
// A glyph's metrics and image or outline under `matrix` (required): the
// character, or a glyph index with GGO_GLYPH_INDEX; hinted unless
// GGO_UNHINTED, with the font's synthetic bold and italic. GGO_METRICS
// answers 1; the bitmaps (rows padded to 4 bytes; GGO_BITMAP 1 bit, GRAY2/4/8
// 5, 17 and 65 levels) and outlines (TTPOLYGONHEADER records; GGO_NATIVE
// keeps the face's quadratic or cubic arcs, GGO_BEZIER makes all arcs
// cubic; coordinates in pixels, y up from the origin) answer their size in
// bytes, which a null buffer or size 0 asks for. GDI_ERROR for a missing
// glyph, an unknown format or a buffer too small.
DWORD GetGlyphOutlineW(HDC dc, UINT ch, UINT format, GLYPHMETRICS* metrics, DWORD size,
                       LPVOID buffer, const MAT2* matrix);
// The selected face's data. `table` is the tag's four letters as a
// little-endian value (0: the whole font, for a collection member from its
// offset table to the end of the file; 'ttcf': the whole collection). A
// null buffer or size 0 answers the size from `offset`; otherwise the bytes
// copied. GDI_ERROR for a missing table, an offset beyond it, or 'ttcf' of
// a single font.
DWORD GetFontData(HDC dc, DWORD table, DWORD offset, LPVOID buffer, DWORD size);

// The callback receives ENUMLOGFONTEXW and NEWTEXTMETRICEXW records behind
// the base pointers; 0 stops the walk.
typedef int (*FONTENUMPROCW)(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD type,
                             LPARAM param);
// The SFNT families fontconfig lists (TrueType and CFF outlines, first
// family name, stable order), one callback per family and character set;
// a face name or character set restricts the walk. Names of the alias
// table are not installed families and list nothing. Answers the last
// callback's value (1 when none ran).
int EnumFontFamiliesExW(HDC dc, LPLOGFONTW font, FONTENUMPROCW proc, LPARAM param, DWORD flags);
int EnumFontFamiliesW(HDC dc, LPCWSTR family, FONTENUMPROCW proc, LPARAM param);
int EnumFontsW(HDC dc, LPCWSTR face, FONTENUMPROCW proc, LPARAM param);
// Formats text in a rectangle. Returns the text height (for DT_VCENTER and
// DT_BOTTOM the offset from the top to the text's bottom), 0 on failure.
// DT_MODIFYSTRING writes the ellipsised line back into `text` (DrawTextExW
// only, whose buffer must hold count + 4 characters).
int DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format);
int DrawTextExW(HDC dc, LPWSTR text, int count, LPRECT rect, UINT format, DRAWTEXTPARAMS* params);

}  // extern "C"

namespace plat {
// The characters this thread has measured with GetTextExtentExPointW and
// GetTextExtentPoint32W since it started, so that tests can bound the work
// of text layout. Never fails.
uint64_t GdiMeasuredCharacters();
// Drops the realised fonts and the fontconfig configuration, which is read
// again, from the environment as it is then, at fontconfig's next use (tests
// pin FONTCONFIG_FILE and start from it).
void ResetFontMapper();
}  // namespace plat

inline HFONT CreateFontIndirect(const LOGFONTW* font) { return CreateFontIndirectW(font); }

#endif  // PLATFORM_GDI_GDI_TEXT_H_
