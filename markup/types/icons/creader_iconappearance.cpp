#include "markup/types/icons/creader_iconappearance.h"

#include <bit>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>

#include "markup/base/creader_markupannot.h"
#include "markup/types/icons/creader_apwriter.h"
#include "markup/types/icons/reader_iconoutlines.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_indirectobjecttable.h"

namespace iconappearance_detail {

constexpr float kByteToUnit = 0.003921569f;  // 1/255

// |rotate mod 360|: -90 is drawn as 90.
int32_t QuarterTurn(int32_t rotate) { return std::abs(rotate % 360); }

// "%.3f", whatever the process locale.
void AppendFixed(CKL_ByteString& text, float value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                              std::chars_format::fixed, 3);
  text += CKL_ByteStringView(buffer, static_cast<int>(result.ptr - buffer));
}

void AppendColorLine(CKL_ByteString& text, uint32_t color, const char* op) {
  for (int shift = 0; shift <= 16; shift += 8) {
    AppendFixed(text, static_cast<float>((color >> shift) & 0xFF) * kByteToUnit);
    text += ' ';
  }
  text += op;
  text += '\n';
}

CReader_ColorF ToColorF(uint32_t color) {
  CReader_ColorF out;
  out.kind = 2;
  for (int i = 0; i < 3; ++i)
    out.components[i] = static_cast<float>((color >> (8 * i)) & 0xFF) * kByteToUnit;
  return out;
}

uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

uint32_t Darker(uint32_t color) {
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    int value = static_cast<int>((color >> shift) & 0xFF) - 30;
    out |= static_cast<uint32_t>(value < 0 ? 0 : value) << shift;
  }
  return out;
}

constexpr uint32_t kYellow = 0x0000FFFF;
constexpr uint32_t kBlack = 0;

// The content of the last few appearances written. A page of notes made
// alike (one icon, size and colour) asks for the same two contents, normal
// and down, for every note; spelling the outline's numbers out again for
// each one was most of the time a crowded page took to open. Each note
// still gets a stream of its own holding these bytes.
class ContentMemo {
 public:
  const CKL_ByteString& Get(const CReader_IconAppearanceParams& params, bool note) {
    for (Entry& entry : entries_)
      if (entry.used && Same(entry, params, note)) return entry.content;
    Entry& entry = entries_[next_];
    next_ = (next_ + 1) % kEntries;
    entry.used = true;
    entry.note = note;
    entry.params = params;
    entry.content = BuildAppearanceContent(params, note);
    return entry.content;
  }

 private:
  struct Entry {
    bool used = false;
    bool note = false;
    CReader_IconAppearanceParams params;
    CKL_ByteString content;
  };
  static constexpr size_t kEntries = 8;

  // Numbers by their bits: -0 and 0 are written differently.
  static bool Bits(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
  }
  // Every field the content is made of (the matrix is the form's, not the
  // content's).
  static bool Same(const Entry& entry, const CReader_IconAppearanceParams& params, bool note) {
    const CReader_IconAppearanceParams& held = entry.params;
    return entry.note == note && Bits(held.box.left, params.box.left) &&
           Bits(held.box.right, params.box.right) && Bits(held.box.bottom, params.box.bottom) &&
           Bits(held.box.top, params.box.top) && Bits(held.line_width, params.line_width) &&
           held.stroke_color == params.stroke_color && held.fill_color == params.fill_color &&
           Bits(held.opacity, params.opacity) && held.gs_name == params.gs_name &&
           held.icon_name == params.icon_name;
  }

  Entry entries_[kEntries];
  size_t next_ = 0;
};

const CKL_ByteString& MemoContent(const CReader_IconAppearanceParams& params, bool note) {
  thread_local ContentMemo memo;
  return memo.Get(params, note);
}

constexpr char kOpacityStateName[] = "KELST_RT";

// What the form of an icon appearance is made of, but for the colours.
void SetFormParams(CReader_FormXObjectParams& form, const CReader_IconAppearanceParams& params) {
  form.opacity = params.opacity;
  form.gs_name = params.gs_name;
  form.icon_name = params.icon_name;
  form.proc_sets.push_back("PDF");
  form.box = params.box;
  form.matrix = params.matrix;
  form.use_matrix = 1;
}

// An appearance stream made when something first reads it. The page draws
// a twin in its place (notes made alike share one), so the streams of a page
// of notes opened, drawn and closed are never made: they were most of each
// note's objects. A save makes them. It holds plain values only, as it may
// be made on whichever thread reads the document; the stream it makes is the
// one the note's update would have written.
class DeferredIconForm : public IPDF_DeferredObject {
 public:
  DeferredIconForm(const CReader_IconAppearanceParams& params, bool note)
      : box_(params.box),
        matrix_(params.matrix),
        line_width_(params.line_width),
        opacity_(params.opacity),
        stroke_color_(params.stroke_color),
        fill_color_(params.fill_color),
        note_(note),
        icon_name_(static_cast<const char*>(params.icon_name), params.icon_name.GetLength()) {}

  // Every value the stream is made of, by its bits.
  bool GetTwinKey(CKL_ByteString& key) const override {
    const float values[] = {box_.left, box_.right, box_.bottom, box_.top,  matrix_.a,   matrix_.b,
                            matrix_.c, matrix_.d,  matrix_.e,   matrix_.f, line_width_, opacity_};
    const uint32_t colors[] = {stroke_color_, fill_color_};
    char bytes[sizeof values + sizeof colors + 1];
    memcpy(bytes, values, sizeof values);
    memcpy(bytes + sizeof values, colors, sizeof colors);
    bytes[sizeof bytes - 1] = note_ ? 'n' : 'a';
    key = CKL_ByteString(bytes, static_cast<int>(sizeof bytes));
    if (!icon_name_.empty())
      key += CKL_ByteStringView(icon_name_.data(), static_cast<int>(icon_name_.size()));
    return true;
  }

  // The fill of a translucent icon lets what lies below show through, and
  // "Unknown" draws no icon.
  bool GetOpaqueBox(CKL_FloatRect& box) const override {
    if (!note_ || opacity_ != 1.0f || icon_name_ == "Unknown") return false;
    return Reader_GetNoteIconOpaqueBox(
        CKL_ByteString(icon_name_.data(), static_cast<int>(icon_name_.size())), box_, &box);
  }

  CPDF_Object* Make() override {
    CReader_IconAppearanceParams params;
    params.box = box_;
    params.matrix = matrix_;
    params.line_width = line_width_;
    params.opacity = opacity_;
    params.gs_name = kOpacityStateName;
    params.icon_name = CKL_ByteString(icon_name_.data(), static_cast<int>(icon_name_.size()));
    params.stroke_color = stroke_color_;
    params.fill_color = fill_color_;
    CReader_FormXObjectParams form;
    SetFormParams(form, params);
    return CReader_APWriter::MakeFormXObject(MemoContent(params, note_), form,
                                             CReader_APWriterNames());
  }

 private:
  CKL_FloatRect box_;
  CKL_Matrix matrix_;
  float line_width_;
  float opacity_;
  uint32_t stroke_color_;
  uint32_t fill_color_;
  bool note_;
  std::string icon_name_;
};

}  // namespace iconappearance_detail

using namespace iconappearance_detail;

CKL_FloatRect GetAppearanceBBox(const CKL_FloatRect& rect, int32_t rotate) {
  CKL_FloatRect r = rect;
  r.Normalize();
  const float w = r.right - r.left, h = r.top - r.bottom;
  const int32_t turn = QuarterTurn(rotate);
  if (turn == 90 || turn == 270) return CKL_FloatRect(0, h, 0, w);
  return CKL_FloatRect(0, w, 0, h);
}

CKL_Matrix GetAppearanceMatrix(const CKL_FloatRect& rect, int32_t rotate) {
  CKL_FloatRect r = rect;
  r.Normalize();
  const float w = r.right - r.left, h = r.top - r.bottom;
  switch (QuarterTurn(rotate)) {
    case 90:
      return CKL_Matrix(0, 1, -1, 0, w, 0);
    case 180:
      return CKL_Matrix(-1, 0, 0, -1, w, h);
    case 270:
      return CKL_Matrix(0, -1, 1, 0, 0, h);
    default:
      return CKL_Matrix();
  }
}

CKL_ByteString BuildAppearanceContent(const CReader_IconAppearanceParams& params, bool note) {
  CKL_ByteString text;
  AppendColorLine(text, params.fill_color, "rg");
  AppendColorLine(text, params.stroke_color, "RG");
  AppendFixed(text, params.line_width);
  text += " w\n";
  if (params.opacity != 1.0f) {
    text += '/';
    text += params.gs_name;
    text += " gs\n";
  }
  const CReader_ColorF fill = ToColorF(params.fill_color);
  const CReader_ColorF stroke = ToColorF(params.stroke_color);
  if (note) {
    if (params.icon_name != "Unknown")
      text += Reader_DrawNoteIcon(params.icon_name, params.box, fill, stroke);
  } else {
    text += Reader_DrawAttachmentIcon(params.icon_name, params.box, fill, stroke);
  }
  return text;
}

void Reader_WriteIconAppearanceStreams(CPDF_Dictionary* dict, CPDF_Document* document, bool note,
                                       const uint32_t* color, float opacity) {
  if (!dict || !document) return;
  const CKL_FloatRect rect = dict->GetRect("Rect");
  const int32_t rotate = dict->GetInteger("Rotate");

  // The makers keep these values only; the opacity state's name is theirs.
  CReader_IconAppearanceParams params;
  params.box = GetAppearanceBBox(rect, rotate);
  params.matrix = GetAppearanceMatrix(rect, rotate);
  params.line_width = 0.6f;
  params.opacity = opacity;
  params.icon_name = dict->GetString("Name");
  params.fill_color = color ? *color : kYellow;
  params.stroke_color = color ? (*color ^ Rgb(0xA0, 0xA0, 0xA0)) : kBlack;

  CReader_APWriter writer(dict, document);
  writer.WriteDeferredFormXObject(new DeferredIconForm(params, note), CReader_APWriter::kNormal);

  params.stroke_color = color ? *color : kYellow;
  params.fill_color = color ? Darker(*color) : kBlack;
  writer.WriteDeferredFormXObject(new DeferredIconForm(params, note), CReader_APWriter::kDown);
}

void Reader_GenerateIconAppearance(CReader_MarkupAnnot* annot, CPDF_Document* document, bool note) {
  CPDF_Dictionary* dict = annot ? annot->GetAnnotDict() : nullptr;
  if (!dict || !document) return;
  int32_t percent = 100;
  const float opacity = annot->GetOpacity(percent) ? static_cast<float>(percent) * 0.01f : 1.0f;
  uint32_t color = 0;
  const bool has_color = annot->GetColor(color);
  Reader_WriteIconAppearanceStreams(dict, document, note, has_color ? &color : nullptr, opacity);
  annot->ClearCachedAppearance();
}
