// Document editing of fonts: standard Type 1 fonts by name and font
// dictionaries built from installed faces.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/ckl_widestring.h"
#include "base/kl_encoding.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/graphics/ckl_facemeasures.h"
#include "pdf/graphics/ckl_fontmapper.h"
#include "pdf/graphics/kl_logfont.h"
#include "pdf/graphics/kl_systemfaces.h"
#include "pdf/page/cpdf_docpagedata.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/fonttables/pdf_fontencoding.h"
#include "pdf/page/pdf_encodingobject.h"
#include "pdf/page/pdf_gdicharsets.h"

namespace document_fonts_detail {

// A CJK charset's CMaps, ordering and width rows.
struct CjkRow {
  KL_INT32 first_cid;
  KL_INT32 first_code;
  KL_INT32 last_code;
};
struct CjkCharset {
  KL_INT32 charset;
  KL_INT32 code_page;
  const char* horizontal;
  const char* vertical;
  const char* ordering;
  KL_INT32 supplement;
  CjkRow rows[4];
  int row_count;
};

constexpr CjkCharset kCjkCharsets[] = {
    {128,
     932,
     "90ms-RKSJ-H",
     "90ms-RKSJ-V",
     "Japan1",
     5,
     {{231, 32, 125}, {326, 160, 160}, {327, 161, 223}, {631, 126, 126}},
     4},
    {129, 949, "KSCms-UHC-H", "KSCms-UHC-V", "Korea1", 2, {{1, 32, 126}}, 1},
    {134, 936, "GBK-EUC-H", "GBK-EUC-V", "GB1", 2, {{7716, 32, 32}, {814, 33, 126}}, 2},
    {136, 950, "ETenms-B5-H", "ETenms-B5-V", "CNS1", 4, {{1, 32, 126}}, 1},
};

struct SingleByteCharset {
  KL_INT32 charset;
  KL_INT32 code_page;
};
constexpr SingleByteCharset kSingleByteCharsets[] = {
    {222, 874},  {238, 1250}, {204, 1251}, {161, 1253},
    {162, 1254}, {177, 1255}, {178, 1256}, {186, 1257},
};

constexpr KL_DWORD kFlagFixedPitch = 1;
constexpr KL_DWORD kFlagSerif = 2;
constexpr KL_DWORD kFlagSymbolic = 4;
constexpr KL_DWORD kFlagScript = 8;
constexpr KL_DWORD kFlagNonSymbolic = 32;
constexpr KL_DWORD kFlagItalic = 64;

// The face the record describes: the family (ignoring case; any face for
// an empty name) covering the charset, nearest in italic and then weight.
const KL_SystemFace* MatchFace(const KL_LOGFONT& log_font) {
  const CKL_ByteString family = KL_SystemFamilyForWindowsFace(CKL_ByteString(log_font.face_name));
  const KL_INT32 weight = log_font.weight > 0 ? log_font.weight : 400;
  const KL_SystemFace* best = nullptr;
  int best_score = 0;
  for (const KL_SystemFace& face : KL_GetSystemFaces()) {
    if (!family.IsEmpty() && !face.family.EqualNoCase(family)) continue;
    if (!KL_SystemFaceCoversCharset(face, log_font.charset)) continue;
    const int score = (face.italic != log_font.italic ? 10000 : 0) + std::abs(face.weight - weight);
    if (!best || score < best_score) {
      best = &face;
      best_score = score;
    }
    // Without a name the first face in order that covers the charset wins.
    if (family.IsEmpty()) break;
  }
  return best;
}

// MatchFace's answer, remembered: the installed faces are listed once per
// process, and every field given a native font asks for the same record.
// Requests with names of a document's making are many, so at most
// kRememberedFaces answers are kept.
constexpr size_t kRememberedFaces = 256;

const KL_SystemFace* FindFace(const KL_LOGFONT& log_font) {
  using Key = std::tuple<std::string, KL_INT32, KL_BYTE, KL_BYTE>;
  static std::mutex lock;
  static auto* answers = new std::map<Key, const KL_SystemFace*>;
  Key key(log_font.face_name, log_font.weight > 0 ? log_font.weight : 400, log_font.italic,
          log_font.charset);
  std::lock_guard<std::mutex> guard(lock);
  if (const auto found = answers->find(key); found != answers->end()) return found->second;
  const KL_SystemFace* face = MatchFace(log_font);
  if (answers->size() >= kRememberedFaces) answers->clear();
  answers->emplace(std::move(key), face);
  return face;
}

// A FreeType face over a system face, freed with its library.
class FaceHolder {
 public:
  explicit FaceHolder(const KL_SystemFace& face) {
    if (FT_Init_FreeType(&library_) != 0) {
      library_ = nullptr;
      return;
    }
    if (FT_New_Face(library_, face.file.c_str(), face.face_index, &face_) != 0) face_ = nullptr;
  }
  ~FaceHolder() {
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
  }
  FaceHolder(const FaceHolder&) = delete;
  FaceHolder& operator=(const FaceHolder&) = delete;
  FT_Face get() const { return face_; }

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

KL_INT32 Scale(FT_Face face, long value) {
  const long units = face->units_per_EM ? face->units_per_EM : 1000;
  return static_cast<KL_INT32>(value >= 0 ? (value * 1000 + units / 2) / units
                                          : -((-value * 1000 + units / 2) / units));
}

// The advance at a 1000-unit em of the glyph of the Unicode value (the
// .notdef glyph's when the face has none).
KL_INT32 AdvanceOf(FT_Face face, KL_UINT32 unicode, bool symbol) {
  FT_UInt glyph = 0;
  if (symbol) {
    glyph = FT_Get_Char_Index(face, 0xF000 + (unicode & 0xFF));
    if (!glyph) glyph = FT_Get_Char_Index(face, unicode & 0xFF);
  } else if (unicode) {
    glyph = FT_Get_Char_Index(face, unicode);
  }
  if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) != 0) return 0;
  return Scale(face, face->glyph->metrics.horiAdvance);
}

// The Unicode value of one byte code (or a one-byte code of a multi-byte
// code page) in the code page; 0 when it has none.
KL_UINT32 UnicodeOfCode(KL_INT32 code_page, KL_INT32 code) {
  const char byte = static_cast<char>(code);
  char16_t unit = 0;
  if (KL_MultiByteToWide(code_page, CKL_ByteStringView(&byte, 1), &unit, 1) != 1) return 0;
  return unit == 0xFFFD ? 0 : unit;
}

CKL_ByteString WithoutSpaces(const CKL_ByteString& name) {
  CKL_ByteString out;
  for (int i = 0; i < name.GetLength(); ++i)
    if (name[i] != ' ') out += name[i];
  return out;
}

// What the widths are measured for: a CJK charset's width rows, or the
// codes 32-255 of a single-byte code page (a symbol font's through its
// symbol cmap).
struct WidthPlan {
  const CjkCharset* cjk = nullptr;
  KL_INT32 code_page = 1252;
  bool symbol = false;
};

WidthPlan PlanFor(KL_INT32 charset) {
  WidthPlan plan;
  for (const CjkCharset& row : kCjkCharsets)
    if (row.charset == charset) plan.cjk = &row;
  if (plan.cjk) return plan;
  if (charset == 2) {
    plan.symbol = true;
  } else if (charset != 0 && charset != 1) {
    for (const SingleByteCharset& row : kSingleByteCharsets)
      if (row.charset == charset) plan.code_page = row.code_page;
  }
  return plan;
}

// Everything the measures depend on: the face (file and index) and the
// codes measured. The requested weight, italic and writing direction pick
// the face or change only what is written around the measures.
std::string MeasureKey(const KL_SystemFace& face, const WidthPlan& plan) {
  std::string key = face.file;
  key += '\0';
  key += std::to_string(face.face_index);
  if (plan.cjk)
    key += ":cjk" + std::to_string(plan.cjk->charset);
  else
    key += ":cp" + std::to_string(plan.code_page) + (plan.symbol ? "s" : "");
  return key;
}

// Opens the face and measures it; null when it does not open or does not
// scale.
std::shared_ptr<const KL_FaceMeasures> Measure(const KL_SystemFace& system_face,
                                               const WidthPlan& plan) {
  FaceHolder holder(system_face);
  FT_Face face = holder.get();
  if (!face || !FT_IS_SCALABLE(face)) return nullptr;
  auto measures = std::make_shared<KL_FaceMeasures>();
  const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  const TT_Postscript* post =
      static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
  measures->fixed_width = FT_IS_FIXED_WIDTH(face);
  measures->family_class = os2 ? (os2->sFamilyClass >> 8) & 0xFF : 0;
  if (const char* ps_name = FT_Get_Postscript_Name(face)) measures->postscript_name = ps_name;
  measures->bbox[0] = Scale(face, face->bbox.xMin);
  measures->bbox[1] = Scale(face, face->bbox.yMin);
  measures->bbox[2] = Scale(face, face->bbox.xMax);
  measures->bbox[3] = Scale(face, face->bbox.yMax);
  measures->italic_angle = post ? static_cast<KL_INT32>(post->italicAngle >> 16) : 0;
  measures->cap_height = os2 && os2->version >= 2 && os2->sCapHeight ? Scale(face, os2->sCapHeight)
                                                                     : measures->bbox[3];
  if (plan.cjk) {
    for (int r = 0; r < plan.cjk->row_count; ++r) {
      const CjkRow& row = plan.cjk->rows[r];
      for (KL_INT32 code = row.first_code; code <= row.last_code; ++code)
        measures->advances.push_back(
            AdvanceOf(face, UnicodeOfCode(plan.cjk->code_page, code), false));
    }
  } else {
    for (KL_INT32 code = 32; code < 256; ++code) {
      const KL_UINT32 unicode =
          plan.symbol ? static_cast<KL_UINT32>(code) : UnicodeOfCode(plan.code_page, code);
      measures->advances.push_back(AdvanceOf(face, unicode, plan.symbol));
    }
  }
  return measures;
}

// The face's measures for the plan, measured once per process.
std::shared_ptr<const KL_FaceMeasures> MeasuresOf(const KL_SystemFace& system_face,
                                                  const WidthPlan& plan) {
  CKL_FaceMeasureCache& cache = KL_GetFaceMeasureCache();
  const std::string key = MeasureKey(system_face, plan);
  if (std::shared_ptr<const KL_FaceMeasures> known = cache.Find(key)) return known;
  std::shared_ptr<const KL_FaceMeasures> measured = Measure(system_face, plan);
  if (!measured) return nullptr;
  return cache.Store(key, std::move(measured));
}

}  // namespace document_fonts_detail

CPDF_Font* CPDF_Document::AddBuiltinType1Font(const CKL_ByteString& name,
                                              const KL_UINT16* encoding_table) {
  CPDF_DocPageData* data = GetPageData();
  if (!data) return nullptr;
  CKL_ByteString standard = name;
  if (KL_GetStandardFontIndex(standard) < 0) return nullptr;
  // A table that is a predefined encoding is written as its name; a font
  // loaded from that name leaves the codes the encoding does not define
  // without Unicode, so such fonts match by the name.
  CKL_ByteString encoding_name;
  if (encoding_table) {
    if (CPDF_Object* encoding = PDF_CreateEncodingObject(encoding_table)) {
      if (encoding->IsName()) encoding_name = encoding->GetString();
      encoding->Release();
    }
  }
  CPDF_Font* cached = data->FindFontIf([&](CPDF_Font* font) {
    if (font->GetFontType() != CPDF_Font::kType1 || font->GetFontFile()) return false;
    if (font->GetBaseFont() != standard) return false;
    const CPDF_Dictionary* dict = font->GetFontDict();
    if (dict && dict->HasKey("Widths")) return false;
    if (!encoding_table) return true;
    if (!encoding_name.IsEmpty()) {
      const CPDF_Object* encoding = dict ? dict->GetValue("Encoding") : nullptr;
      return encoding && encoding->IsName() && encoding->GetString() == encoding_name;
    }
    KL_UINT16 table[256];
    for (KL_DWORD code = 0; code < 256; ++code) table[code] = font->CodeToUnicode(code);
    return PDF_IsSameEncodingTable(table, encoding_table);
  });
  if (cached) {
    CPDF_DocPageData::PinFont(cached);
    return cached;
  }
  CPDF_Dictionary* dict = CPDF_Dictionary::Create();
  if (!dict) return nullptr;
  dict->PutName("Type", "Font");
  dict->PutName("Subtype", "Type1");
  dict->PutName("BaseFont", standard);
  if (encoding_table) {
    if (CPDF_Object* encoding = PDF_CreateEncodingObject(encoding_table))
      dict->Put("Encoding", encoding, GetObjectTable());
  }
  if (!GetObjectTable()->AddObject(dict)) {
    dict->Release();
    return nullptr;
  }
  return GetFontForDict(dict);
}

CPDF_Font* CPDF_Document::AddGdiFont(const KL_LOGFONT& log_font, bool vertical,
                                     bool use_postscript_name) {
  using namespace document_fonts_detail;
  const KL_SystemFace* system_face = FindFace(log_font);
  if (!system_face) return nullptr;
  const WidthPlan plan = PlanFor(log_font.charset);
  const std::shared_ptr<const KL_FaceMeasures> measures = MeasuresOf(*system_face, plan);
  if (!measures) return nullptr;
  const std::vector<KL_INT32>& advances = measures->advances;
  CPDF_IndirectObjectTable* table = GetObjectTable();

  KL_DWORD flags = 0;
  if (log_font.italic || system_face->italic) flags |= kFlagItalic;
  if (measures->fixed_width || system_face->fixed_pitch) flags |= kFlagFixedPitch;
  const int family_class = measures->family_class;
  if ((family_class >= 1 && family_class <= 5) || family_class == 7 || system_face->serif)
    flags |= kFlagSerif;
  if (family_class == 10) flags |= kFlagScript;

  const CjkCharset* cjk = plan.cjk;

  CKL_ByteString base_name;
  if (cjk && use_postscript_name) {
    const std::string& ps_name = measures->postscript_name;
    base_name = CKL_ByteString(ps_name.data(), static_cast<int>(ps_name.size()));
  }
  if (base_name.IsEmpty())
    base_name = log_font.face_name[0] ? log_font.face_name : system_face->family;
  base_name = WithoutSpaces(base_name);

  const KL_INT32* bbox = measures->bbox;
  const KL_INT32 italic_angle = measures->italic_angle;
  const KL_INT32 cap_height = measures->cap_height;
  const KL_INT32 weight = log_font.weight > 0 ? log_font.weight : system_face->weight;

  CPDF_Dictionary* font_dict = CPDF_Dictionary::Create();
  if (!font_dict) return nullptr;
  font_dict->PutName("Type", "Font");
  CPDF_Dictionary* descriptor_owner = font_dict;
  if (cjk) {
    flags |= kFlagNonSymbolic;
    font_dict->PutName("Subtype", "Type0");
    font_dict->PutName("BaseFont", base_name);
    font_dict->PutName("Encoding", vertical ? cjk->vertical : cjk->horizontal);
    CPDF_Dictionary* descendant = CPDF_Dictionary::Create();
    if (!descendant) {
      font_dict->Release();
      return nullptr;
    }
    descendant->PutName("Type", "Font");
    descendant->PutName("Subtype", "CIDFontType2");
    descendant->PutName("BaseFont", base_name);
    CPDF_Dictionary* info = CPDF_Dictionary::Create();
    if (info) {
      info->PutString("Registry", "Adobe");
      info->PutString("Ordering", cjk->ordering);
      info->PutInteger("Supplement", cjk->supplement);
      descendant->Put("CIDSystemInfo", info);
    }
    CPDF_Array* widths = CPDF_Array::Create();
    if (widths) {
      size_t next = 0;
      for (int r = 0; r < cjk->row_count; ++r) {
        const CjkRow& row = cjk->rows[r];
        const size_t count = static_cast<size_t>(row.last_code - row.first_code + 1);
        const KL_INT32* row_advances = advances.data() + next;
        next += count;
        widths->AppendInteger(row.first_cid);
        bool all_equal = true;
        for (size_t i = 0; i < count; ++i)
          all_equal = all_equal && row_advances[i] == row_advances[0];
        if (all_equal) {
          widths->AppendInteger(row.first_cid + static_cast<KL_INT32>(count) - 1);
          widths->AppendInteger(row_advances[0]);
        } else if (CPDF_Array* list = CPDF_Array::Create()) {
          for (size_t i = 0; i < count; ++i) list->AppendInteger(row_advances[i]);
          widths->Append(list);
        }
      }
      descendant->Put("W", widths);
    }
    table->AddObject(descendant);
    CPDF_Array* descendants = CPDF_Array::Create();
    if (descendants) {
      descendants->Append(descendant, table);
      font_dict->Put("DescendantFonts", descendants);
    }
    descriptor_owner = descendant;
  } else {
    const KL_INT32 code_page = plan.code_page;
    if (log_font.charset == 0 || log_font.charset == 1) {
      flags |= kFlagNonSymbolic;
      font_dict->PutName("Encoding", "WinAnsiEncoding");
    } else if (log_font.charset == 2) {
      flags |= kFlagSymbolic;
      font_dict->PutName("Encoding", "WinAnsiEncoding");
    } else {
      flags |= kFlagNonSymbolic;
      const SingleByteCharset* single = nullptr;
      for (const SingleByteCharset& row : kSingleByteCharsets)
        if (row.charset == log_font.charset) single = &row;
      if (single) {
        CPDF_Dictionary* encoding = CPDF_Dictionary::Create();
        CPDF_Array* differences = CPDF_Array::Create();
        if (encoding && differences) {
          encoding->PutName("BaseEncoding", "WinAnsiEncoding");
          differences->AppendInteger(128);
          // The names come from the committed tables, so the encoding does
          // not depend on the code pages the system's converter has.
          const PDF_GdiCharsetTable* names = PDF_FindGdiCharsetTable(log_font.charset);
          for (KL_INT32 code = 128; code < 256; ++code) {
            const KL_UINT32 unicode =
                names ? names->unicodes[code - 128] : UnicodeOfCode(code_page, code);
            CKL_ByteString glyph = unicode ? PDF_GlyphNameFromUnicode(unicode) : CKL_ByteString();
            differences->AppendName(glyph.IsEmpty() ? CKL_ByteString(".notdef") : glyph);
          }
          encoding->Put("Differences", differences);
          differences = nullptr;
          table->AddObject(encoding);
          font_dict->Put("Encoding", encoding, table);
        } else {
          if (encoding) encoding->Release();
          if (differences) differences->Release();
        }
      }
    }
    if (weight > 500)
      base_name += log_font.italic ? ",BoldItalic" : ",Bold";
    else if (log_font.italic)
      base_name += ",Italic";
    font_dict->PutName("Subtype", "TrueType");
    font_dict->PutName("BaseFont", base_name);
    font_dict->PutInteger("FirstChar", 32);
    font_dict->PutInteger("LastChar", 255);
    if (CPDF_Array* widths = CPDF_Array::Create()) {
      for (KL_INT32 advance : advances) widths->AppendInteger(advance);
      font_dict->Put("Widths", widths);
    }
  }
  if (!table->AddObject(font_dict)) {
    font_dict->Release();
    return nullptr;
  }
  CPDF_Dictionary* descriptor = CPDF_Dictionary::Create();
  if (descriptor) {
    descriptor->PutName("Type", "FontDescriptor");
    descriptor->PutName("FontName", base_name);
    descriptor->PutInteger("Flags", static_cast<KL_INT32>(flags));
    if (CPDF_Array* box = CPDF_Array::Create()) {
      for (int i = 0; i < 4; ++i) box->AppendInteger(bbox[i]);
      descriptor->Put("FontBBox", box);
    }
    descriptor->PutInteger("ItalicAngle", italic_angle);
    descriptor->PutInteger("Ascent", bbox[3]);
    descriptor->PutInteger("Descent", bbox[1]);
    descriptor->PutInteger("CapHeight", cap_height);
    descriptor->PutInteger("StemV", weight / 5);
    table->AddObject(descriptor);
    descriptor_owner->Put("FontDescriptor", descriptor, table);
  }
  return GetFontForDict(font_dict);
}
