#include "pdf/page/cpdf_pageobjectdump.h"

#include <cstdarg>
#include <cstdio>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/page/cpdf_clippath.h"
#include "pdf/page/cpdf_color.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/cpdf_formobject.h"
#include "pdf/page/cpdf_formxobject.h"
#include "pdf/page/cpdf_image.h"
#include "pdf/page/cpdf_imageobject.h"
#include "pdf/page/cpdf_pageobjectlist.h"
#include "pdf/page/cpdf_pathobject.h"
#include "pdf/page/cpdf_shadingobject.h"
#include "pdf/page/cpdf_textobject.h"
#include "pdf/page/render/cpdf_pattern.h"

namespace page_object_dump {

// Appends the formatted fixed part of a description. Text that comes from
// the document (names, characters) is appended as it is, never used as a
// format.
void Append(std::string& out, const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (length > 0) {
    const size_t at = out.size();
    out.resize(at + static_cast<size_t>(length) + 1);
    std::vsnprintf(&out[at], static_cast<size_t>(length) + 1, format, again);
    out.resize(at + static_cast<size_t>(length));
  }
  va_end(again);
}

void AppendBytes(std::string& out, const CKL_ByteString& bytes) {
  out.append(static_cast<const char*>(bytes), static_cast<size_t>(bytes.GetLength()));
}

std::string Marks(const CPDF_PageObject& object) {
  std::string marks;
  PDF_DescribeMarkedContent(marks, object);
  return marks;
}

void AppendBox(std::string& out, const CPDF_PageObject& object) {
  Append(out, "{%f, %f} - {%f, %f}", object.left_, object.bottom_, object.right_, object.top_);
}

const char* FontTypeName(const CPDF_Font* font) {
  switch (font->GetFontType()) {
    case CPDF_Font::kType1:
      return "Type1";
    case CPDF_Font::kTrueType:
      return "TrueType";
    case CPDF_Font::kType3:
      return "Type3";
    case CPDF_Font::kCIDFont:
      return "Type0";
    default:
      return "";
  }
}

void DescribeText(KL_INT32 index, std::string& out, const CPDF_TextObject& text) {
  KL_INT32 markers = 0;
  for (KL_INT32 i = 0; i < text.CountItems(); ++i) {
    KL_DWORD code;
    KL_FLOAT x, y;
    text.CharAt(i, code, x, y);
    if (code == CPDF_TextObject::kMarker) ++markers;
  }
  const CPDF_TextStateParams* state = text.text_state_.GetObject();
  const CPDF_TextStateParams defaults;
  if (!state) state = &defaults;
  const CPDF_Font* font = state->font_;
  Append(out, "Text object #%d (", index);
  out += Marks(text);
  Append(out,
         "): \nNumber of chars: %d (%d segments); Char space: %f; Word space: %f\nFont: Obj#%d, ",
         text.CountItems() - markers, markers + 1, state->char_space_, state->word_space_,
         font && font->GetFontDict() ? static_cast<int>(font->GetFontDict()->GetObjNum()) : 0);
  if (font) AppendBytes(out, font->GetBaseFont());
  const bool embedded =
      font && (font->GetFontType() == CPDF_Font::kType3 || font->GetFontFile() != nullptr);
  Append(out,
         " (%s, %s), mode: %d, size: %f\nOrigin: {%f, %f}, Box: ", font ? FontTypeName(font) : "",
         embedded ? "Embedded" : "Not embedded", state->render_mode_, state->font_size_,
         text.GetPosX(), text.GetPosY());
  AppendBox(out, text);
  out += "\nColor: ";
  if (const CPDF_ColorParams* colors = text.color_state_.GetObject()) {
    PDF_DescribeColor(out, colors->fill_color_);
  } else {
    out += "No color";
  }
  Append(out, "\nMatrix: [%f %f %f %f]\nText: ", state->matrix_[0], state->matrix_[1],
         state->matrix_[2], state->matrix_[3]);
  CKL_WideString unicode;
  for (KL_INT32 i = 0; font && i < text.CountItems(); ++i) {
    KL_DWORD code;
    KL_FLOAT x, y;
    text.CharAt(i, code, x, y);
    if (code != CPDF_TextObject::kMarker) unicode += font->GetUnicodeForCode(code);
  }
  AppendBytes(out, unicode.UTF8Encode());
  out += "\n";
}

const char* PointKind(KL_INT32 flag) {
  const bool close = (flag & KL_PT_CLOSEFIGURE) != 0;
  switch (flag & KL_PT_TYPE) {
    case KL_PT_MOVETO:
      return "Move To";
    case KL_PT_LINETO:
      return close ? "Line To and Close" : "Line To";
    case KL_PT_BEZIERTO:
      return close ? "Bezier To and Close" : "Bezier To";
    default:
      return "";
  }
}

// Paths with more points are described without their points.
constexpr KL_INT32 kMaxListedPoints = 800;

void DescribePath(KL_INT32 index, std::string& out, const CPDF_PathObject& path) {
  const CKL_PathData* data = path.path_.GetObject();
  const KL_INT32 points = data ? data->GetPointCount() : 0;
  const CKL_Matrix& m = path.matrix_;
  Append(out, "Path object #%d (", index);
  out += Marks(path);
  Append(out, "):\nNumber of points: %d.\nMatrix: [%f, %f, %f, %f, %f, %f]\nBox:  ", points, m.a,
         m.b, m.c, m.d, m.e, m.f);
  AppendBox(out, path);
  const CPDF_GraphStateParams* graph = path.graph_state_.GetObject();
  Append(out, "; Line Width: %f\nFill color (%s): ", graph ? graph->line_width_ : 1.0f,
         path.fill_type_ ? "YES" : "NO");
  const CPDF_ColorParams* colors = path.color_state_.GetObject();
  if (colors) {
    PDF_DescribeColor(out, colors->fill_color_);
  } else {
    out += "No color";
  }
  Append(out, "; Stroke color (%s): ", path.stroke_ ? "YES" : "NO");
  if (colors) {
    PDF_DescribeColor(out, colors->stroke_color_);
  } else {
    out += "No color";
  }
  out += ".\n";
  if (points > kMaxListedPoints) return;
  for (KL_INT32 i = 0; i < points; ++i) {
    const KL_PATHPOINT& point = data->GetPoints()[i];
    Append(out, "    %s: {%g, %g}\n", PointKind(point.flag), point.x, point.y);
  }
}

void DescribeImage(KL_INT32 index, std::string& out, const CPDF_ImageObject& image) {
  Append(out, "Image object #%d (", index);
  out += Marks(image);
  out += "):\nBox: ";
  AppendBox(out, image);
  const CKL_Matrix& m = image.matrix_;
  const CPDF_Stream* stream = image.image_ ? image.image_->GetStream() : nullptr;
  const CPDF_Dictionary* dict = stream ? stream->GetDict() : nullptr;
  Append(out, "\nMatrix: {%f, %f} - {%f, %f}.\nObject Number: %d. Pixels: %d x %d\n", m.a, m.b, m.c,
         m.d, stream ? static_cast<int>(stream->GetObjNum()) : 0,
         dict ? dict->GetInteger("Width") : 0, dict ? dict->GetInteger("Height") : 0);
}

void DescribeShading(KL_INT32 index, std::string& out, const CPDF_ShadingObject& shading) {
  Append(out, "Shading object #%d (", index);
  out += Marks(shading);
  out += "):\nBox: ";
  AppendBox(out, shading);
  const CKL_Matrix& m = shading.matrix_;
  Append(out, "\nMatrix: {%f, %f} - {%f, %f}.\n", m.a, m.b, m.c, m.d);
}

void DescribeForm(KL_INT32 index, std::string& out, const CPDF_FormObject& form) {
  Append(out, "Form Object #%d (", index);
  out += Marks(form);
  out += "):\nBox: ";
  const CPDF_FormXObject* list = form.form_.get();
  const CKL_FloatRect box = list ? list->bbox_ : CKL_FloatRect();
  const KL_DWORD flags = list ? list->transparency_ : 0;
  Append(out,
         "{%f, %f} - {%f, %f}\n%d objects inside.\nTransparency: %s, Isolated: %s, Knockout: %s\n",
         box.left, box.bottom, box.right, box.top, list ? list->CountObjects() : 0,
         (flags & 0x100) ? "Yes" : "No", (flags & 0x200) ? "Yes" : "No",
         (flags & 0x400) ? "Yes" : "No");
  out.append(63, '{');
  out += "\n";
  if (list) PDF_DescribePageObjects(out, *list);
  out.append(63, '}');
  out += "\n";
}

void DescribeStates(std::string& out, const CPDF_PageObject& object) {
  if (object.clip_path_.GetObject()) {
    const CKL_FloatRect clip = object.clip_path_.GetClipBox();
    Append(out, "Clipped. {%f, %f} - {%f, %f} \n", clip.left, clip.bottom, clip.right, clip.top);
  }
  const CPDF_ExtGStateParams* general = object.general_state_.GetObject();
  if (!general) return;
  std::string line;
  if (general->soft_mask_) line += "Soft masked. ";
  const CKL_ByteStringView blend(general->blend_mode_);
  if (blend != "Normal") {
    line += "Blend Mode: ";
    line.append(blend.GetPtr(), static_cast<size_t>(blend.GetLength()));
    line += " ";
  }
  if (general->fill_alpha_ != 1) {
    line += "Fill Alpha: ";
    AppendBytes(line, CKL_ByteString::FormatFloat(general->fill_alpha_));
    line += " ";
  }
  if (general->stroke_alpha_ != 1) {
    line += "Stroke Alpha: ";
    AppendBytes(line, CKL_ByteString::FormatFloat(general->stroke_alpha_));
    line += " ";
  }
  if (!line.empty()) out += line + "\n";
}

}  // namespace page_object_dump

void PDF_DescribeColor(std::string& out, const CPDF_Color& color) {
  using page_object_dump::Append;
  if (color.IsNull()) {
    out += "No color";
    return;
  }
  if (color.IsPattern()) {
    const CPDF_Pattern* pattern = color.GetPattern();
    const CPDF_Object* object = pattern ? pattern->GetPatternObject() : nullptr;
    if (!pattern) {
      out += "Invalid pattern";
      return;
    }
    Append(out, "Pattern: #%d, type = %d", object ? static_cast<int>(object->GetObjNum()) : 0,
           pattern->GetPatternType());
    return;
  }
  KL_INT32 r = 0, g = 0, b = 0;
  color.GetRGB(r, g, b);
  Append(out, "%d, %d, %d", r, g, b);
}

void PDF_DescribeMarkedContent(std::string& out, const CPDF_PageObject& object) {
  const CPDF_ContentMarkData* marks = object.content_mark_.GetObject();
  if (!marks) {
    out += "Not marked";
    return;
  }
  page_object_dump::Append(out, "Marked (MCID: %d): ", marks->GetMCID());
  for (KL_INT32 i = 0; i < marks->CountItems(); ++i) {
    page_object_dump::AppendBytes(out, marks->GetItem(i).name_);
    out += "; ";
  }
}

void PDF_DescribePageObject(KL_INT32 index, std::string& out, const CPDF_PageObject& object) {
  using namespace page_object_dump;
  switch (object.GetType()) {
    case CPDF_PageObject::kText:
      DescribeText(index, out, static_cast<const CPDF_TextObject&>(object));
      break;
    case CPDF_PageObject::kPath:
      DescribePath(index, out, static_cast<const CPDF_PathObject&>(object));
      break;
    case CPDF_PageObject::kImage:
      DescribeImage(index, out, static_cast<const CPDF_ImageObject&>(object));
      break;
    case CPDF_PageObject::kShading:
      DescribeShading(index, out, static_cast<const CPDF_ShadingObject&>(object));
      break;
    case CPDF_PageObject::kForm:
      DescribeForm(index, out, static_cast<const CPDF_FormObject&>(object));
      break;
    default:
      Append(out, "Other Object #%d\n", index);
      break;
  }
  DescribeStates(out, object);
}

void PDF_DescribePageObjects(std::string& out, const CPDF_PageObjectList& list) {
  KL_INT32 index = 0;
  KL_POSITION position = list.GetFirstObjectPosition();
  while (position) {
    const CPDF_PageObject* object = list.GetNextObject(position);
    if (object) PDF_DescribePageObject(index++, out, *object);
  }
}

bool CPDF_PageObjectList::DumpToFile(const char* path) const {
  FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  std::string text;
  PDF_DescribePageObjects(text, *this);
  bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  ok = std::fclose(file) == 0 && ok;
  return ok;
}
