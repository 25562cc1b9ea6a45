#include "pdf/interactive/pdf_widgetappearance.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/ckl_binarybuf.h"
#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_wordscanner.h"
#include "pdf/document/pdf_objecttext.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_variabletext.h"
#include "pdf/interactive/pdf_formfonts.h"
#include "pdf/page/cpdf_font.h"

namespace widget_appearance_detail {

constexpr KL_DWORD kFlagMultiLine = 0x1000;
constexpr KL_DWORD kFlagPassword = 0x2000;
constexpr KL_DWORD kFlagPushButton = 0x10000;
constexpr KL_DWORD kFlagCombo = 0x20000;
constexpr KL_DWORD kFlagRadio = 0x8000;
constexpr KL_DWORD kFlagComb = 0x1000000;

KL_FLOAT ToFloat(const CKL_ByteStringView& word) {
  const CKL_ByteString text(word);
  return std::strtof(static_cast<const char*>(text), nullptr);
}

CKL_ByteString InheritedString(const CPDF_Dictionary* widget, const char* key) {
  const CPDF_Object* value = PDF_GetFieldAttr(widget, key);
  return value ? value->GetString() : CKL_ByteString();
}

KL_INT32 InheritedInteger(const CPDF_Dictionary* widget, const char* key) {
  const CPDF_Object* value = PDF_GetFieldAttr(widget, key);
  return value ? value->GetInteger() : 0;
}

// Values and option labels are text strings; only a CID font's own
// multi-byte codes are read through the font, as older writers of such
// forms stored them. Read through a simple font, text-string codes would
// turn dashes, quotes and the euro sign (0x80-0xA0) into the font's other
// characters.
const CKL_CharMap* TextCharMap(CPDF_Font* font) {
  return font && font->GetFontType() == CPDF_Font::kCIDFont ? font->GetCharMap() : nullptr;
}

CKL_WideString InheritedText(const CPDF_Dictionary* widget, const char* key, CPDF_Font* font) {
  const CPDF_Object* value = PDF_GetFieldAttr(widget, key);
  return value ? value->GetWideText(TextCharMap(font)) : CKL_WideString();
}

void WriteRect(CKL_ByteTextBuf& buf, const CKL_FloatRect& rect, const char* op) {
  buf << rect.left << " " << rect.bottom << " " << (rect.right - rect.left) << " "
      << (rect.top - rect.bottom) << op;
}

CKL_FloatRect Normalized(CKL_FloatRect rect) {
  rect.Normalize();
  return rect;
}

// A size no font can be set at (about 0, negative, infinite or not a
// number) is sized automatically: written as given, the text would be left
// without a font.
bool IsAutomaticSize(KL_FLOAT value) { return !(value >= 0.0001f && std::isfinite(value)); }

// Everything the builders share once the DA, font and geometry are read.
struct BuildContext {
  CPDF_Document* document = nullptr;
  CPDF_Dictionary* widget = nullptr;
  CPDF_Font* font = nullptr;
  CKL_ByteString alias;  // without "/"
  KL_FLOAT font_size = 0;
  CPDF_AppearanceColor text_color;
  CKL_FloatRect body;
  CPDF_Dictionary* resources = nullptr;  // of the "N" stream, may be null
};

// One engine set up as the builders need it, with its own provider.
struct Layout {
  CPDF_VariableText engine;
  CKL_FloatRect content;
};

void RunLayout(Layout& layout, IPDF_VariableTextProvider* provider, const CKL_WideString& text) {
  layout.engine.SetProvider(provider);
  layout.engine.Initialize();
  layout.engine.SetText(text, 1, nullptr, nullptr);
  layout.engine.LayoutAll();
  layout.content = layout.engine.GetContentRect();
}

void SetSize(Layout& layout, KL_FLOAT size) {
  if (IsAutomaticSize(size))
    layout.engine.SetAutoFontSize(true);
  else
    layout.engine.SetFontSize(size);
}

void BuildText(const BuildContext& context, CPDF_WidgetFontMap& map,
               CPDF_WidgetTextProvider& provider, CKL_ByteTextBuf& out) {
  const CKL_WideString text = InheritedText(context.widget, "V", context.font);
  const KL_INT32 alignment = InheritedInteger(context.widget, "Q");
  const KL_DWORD flags = static_cast<KL_DWORD>(InheritedInteger(context.widget, "Ff"));
  const KL_INT32 max_len = InheritedInteger(context.widget, "MaxLen");
  const bool multi_line = (flags & kFlagMultiLine) != 0;
  const bool comb = (flags & kFlagComb) != 0;
  const KL_WORD mask = (flags & kFlagPassword) ? '*' : 0;

  Layout layout;
  layout.engine.SetLayoutRect(context.body);
  layout.engine.SetAlignment(alignment);
  SetSize(layout, context.font_size);
  if (multi_line) {
    layout.engine.SetMultiLine(true);
    layout.engine.SetWordWrap(true);
  }
  if (mask) layout.engine.SetMaskChar(mask);
  if (comb)
    layout.engine.SetCombCells(max_len);
  else
    layout.engine.SetMaxChars(max_len);
  RunLayout(layout, &provider, text);

  CKL_PointF offset;
  const KL_FLOAT content_height = layout.content.top - layout.content.bottom;
  const KL_FLOAT body_height = context.body.top - context.body.bottom;
  if (!multi_line) offset.y = (content_height - body_height) / 2;
  const CKL_ByteString run =
      PDF_WriteVariableTextStream(&map, layout.engine.GetIterator(), offset, !comb, mask, nullptr);
  if (run.IsEmpty()) return;
  out << "/Tx BMC\n"
      << "q\n";
  if (layout.content.right - layout.content.left > context.body.right - context.body.left ||
      content_height > body_height) {
    WriteRect(out, context.body, " re\nW\nn\n");
  }
  out << "BT\n"
      << PDF_WriteColorOperator(context.text_color, true) << run << "ET\n"
      << "Q\nEMC\n";
}

void BuildCombo(const BuildContext& context, CPDF_WidgetFontMap& map,
                CPDF_WidgetTextProvider& provider, CKL_ByteTextBuf& out) {
  const CKL_WideString text = InheritedText(context.widget, "V", context.font);
  CKL_FloatRect button = context.body;
  button.left = context.body.right - 13;
  button.Normalize();
  CKL_FloatRect edit = context.body;
  edit.right = button.left;
  edit.Normalize();

  Layout layout;
  layout.engine.SetLayoutRect(edit);
  SetSize(layout, context.font_size);
  RunLayout(layout, &provider, text);
  const CKL_PointF offset{
      0, ((layout.content.top - layout.content.bottom) - (edit.top - edit.bottom)) / 2};
  const CKL_ByteString run =
      PDF_WriteVariableTextStream(&map, layout.engine.GetIterator(), offset, true, 0, nullptr);
  if (!run.IsEmpty()) {
    out << "/Tx BMC\n"
        << "q\n";
    WriteRect(out, edit, " re\nW\nn\n");
    out << "BT\n"
        << PDF_WriteColorOperator(context.text_color, true) << run << "ET\n"
        << "Q\nEMC\n";
  }
  if (button.left < button.right && button.bottom < button.top) {
    const KL_FLOAT grey = 220.0f / 255.0f;
    out << "q\n" << PDF_WriteColorOperator(CPDF_AppearanceColor::RGB(grey, grey, grey), true);
    WriteRect(out, button, " re f\n");
    out << "Q\n";
    const CKL_ByteString border = PDF_WriteBorderStream(
        button, 2, CPDF_AppearanceColor::Gray(0), CPDF_AppearanceColor::Gray(1),
        CPDF_AppearanceColor::Gray(0.5f), PDF_BORDER_BEVELED, CPDF_AppearanceDash());
    if (!border.IsEmpty()) out << "q\n" << border << "Q\n";
    if (button.right - button.left > 6.0001f && button.top - button.bottom > 6.0001f) {
      const KL_FLOAT cx = (button.left + button.right) / 2;
      const KL_FLOAT cy = (button.bottom + button.top) / 2;
      out << "q\n"
          << " 0 g\n";
      out << (cx - 3) << " " << (cy + 1.5f) << " m\n";
      out << (cx + 3) << " " << (cy + 1.5f) << " l\n";
      out << cx << " " << (cy - 1.5f) << " l\n";
      out << (cx - 3) << " " << (cy + 1.5f) << " l f\n";
      out << "Q\n";
    }
  }
}

CKL_WideString OptionText(const CPDF_Object* element, CPDF_Font* font) {
  const CKL_CharMap* char_map = TextCharMap(font);
  if (!element) return CKL_WideString();
  if (element->GetType() == CPDF_Object::kString) return element->GetWideText(char_map);
  if (const CPDF_Array* pair = element->AsArray()) {
    const CPDF_Object* label = pair->GetValue(1);
    return label ? label->GetWideText(char_map) : CKL_WideString();
  }
  return CKL_WideString();
}

void BuildList(const BuildContext& context, CPDF_WidgetFontMap& map,
               CPDF_WidgetTextProvider& provider, CKL_ByteTextBuf& out) {
  const CPDF_Object* opt_object = PDF_GetFieldAttr(context.widget, "Opt");
  const CPDF_Array* options = opt_object ? opt_object->AsArray() : nullptr;
  if (!options) return;
  const CPDF_Object* selected_object = PDF_GetFieldAttr(context.widget, "I");
  const CPDF_Array* selected = selected_object ? selected_object->AsArray() : nullptr;
  // A negative top index would draw rows for options that do not exist.
  KL_INT32 top = InheritedInteger(context.widget, "TI");
  if (top < 0) top = 0;
  const KL_FLOAT size = IsAutomaticSize(context.font_size) ? 12.0f : context.font_size;

  CKL_ByteTextBuf items;
  KL_FLOAT y = context.body.top;
  for (KL_INT32 i = top; i < options->GetCount(); ++i) {
    if (y < context.body.bottom - 0.0001f) break;
    const CKL_WideString text = OptionText(options->GetValue(i), context.font);
    bool is_selected = false;
    for (KL_INT32 k = 0; selected && k < selected->GetCount() && !is_selected; ++k)
      is_selected = selected->GetInteger(k) == i;
    Layout layout;
    layout.engine.SetLayoutRect(CKL_FloatRect(context.body.left, context.body.right, 0, 0));
    layout.engine.SetFontSize(size);
    RunLayout(layout, &provider, text);
    const KL_FLOAT height = layout.content.top - layout.content.bottom;
    const CKL_ByteString run = PDF_WriteVariableTextStream(&map, layout.engine.GetIterator(),
                                                           CKL_PointF{0, y}, true, 0, nullptr);
    if (is_selected) {
      items << "q\n"
            << PDF_WriteColorOperator(CPDF_AppearanceColor::RGB(0, 51.0f / 255, 113.0f / 255),
                                      true);
      WriteRect(items, CKL_FloatRect(context.body.left, context.body.right, y - height, y),
                " re f\n");
      items << "Q\n"
            << "BT\n"
            << PDF_WriteColorOperator(CPDF_AppearanceColor::Gray(1), true) << run << "ET\n";
    } else {
      items << "BT\n" << PDF_WriteColorOperator(context.text_color, true) << run << "ET\n";
    }
    y -= height;
  }
  if (items.GetLength() == 0) return;
  out << "/Tx BMC\n"
      << "q\n";
  WriteRect(out, context.body, " re\nW\nn\n");
  out << items << "Q\nEMC\n";
}

// Matrix and bounding box for the rotation, reduced into 0..359 first so
// that -90 reads as 270.
void RotationGeometry(KL_INT32 rotation, KL_FLOAT w, KL_FLOAT h, CKL_Matrix& matrix,
                      CKL_FloatRect& bbox) {
  rotation %= 360;
  if (rotation < 0) rotation += 360;
  switch (rotation) {
    case 0:
      matrix = CKL_Matrix(1, 0, 0, 1, 0, 0);
      bbox = CKL_FloatRect(0, w, 0, h);
      break;
    case 90:
      matrix = CKL_Matrix(0, 1, -1, 0, w, 0);
      bbox = CKL_FloatRect(0, h, 0, w);
      break;
    case 180:
      matrix = CKL_Matrix(-1, 0, 0, -1, w, h);
      bbox = CKL_FloatRect(0, w, 0, h);
      break;
    case 270:
      matrix = CKL_Matrix(0, -1, 1, 0, 0, h);
      bbox = CKL_FloatRect(0, h, 0, w);
      break;
    default:
      matrix = CKL_Matrix(1, 0, 0, 1, 0, 0);
      bbox = CKL_FloatRect(0, 0, 0, 0);
      break;
  }
}

// "Matrix", "BBox" and the resources that name the DA font.
void UpdateStreamDict(CPDF_Dictionary* stream_dict, const CKL_Matrix& matrix,
                      const CKL_FloatRect& bbox, const CPDF_Dictionary* form_dict,
                      const CPDF_Dictionary* dr, const BuildContext& context) {
  stream_dict->PutMatrix("Matrix", matrix);
  stream_dict->PutRect("BBox", bbox);
  CPDF_Dictionary* resources = stream_dict->GetDict("Resources");
  if (!resources) {
    const CPDF_Dictionary* form_dr = form_dict->GetDict("DR");
    // A widget with its own DR and a form without one still gets resources
    // that name its font.
    const CPDF_Dictionary* source = form_dr ? form_dr : dr;
    CPDF_Object* copy = source ? source->Clone(false) : nullptr;
    if (!copy) return;
    stream_dict->Put("Resources", copy);
    resources = stream_dict->GetDict("Resources");
    if (!resources) return;
  }
  CPDF_Dictionary* fonts = resources->GetDict("Font");
  if (!fonts) {
    fonts = CPDF_Dictionary::Create();
    if (!fonts) return;
    resources->Put("Font", fonts);
  }
  // A direct font dictionary (a form's "DR" may hold one) is copied: no
  // reference reaches it.
  if (!fonts->HasKey(context.alias) && context.font->GetFontDict())
    fonts->Put(context.alias,
               context.font->GetFontDict()->CloneRef(context.document->GetObjectTable()));
}

}  // namespace widget_appearance_detail

CPDF_AppearanceColor PDF_ReadDAFillColor(const CKL_ByteString& da) {
  using widget_appearance_detail::ToFloat;
  CPDF_AppearanceColor color;
  {
    CPDF_WordScanner scanner(da);
    if (scanner.SeekOperands("g", 1)) {
      color.type = CPDF_AppearanceColor::kGray;
      color.components[0] = ToFloat(scanner.NextWord());
      return color;
    }
  }
  {
    CPDF_WordScanner scanner(da);
    if (scanner.SeekOperands("rg", 3)) {
      color.type = CPDF_AppearanceColor::kRGB;
      for (int i = 0; i < 3; ++i) color.components[i] = ToFloat(scanner.NextWord());
      return color;
    }
  }
  CPDF_WordScanner scanner(da);
  if (scanner.SeekOperands("k", 4)) {
    color.type = CPDF_AppearanceColor::kCMYK;
    for (int i = 0; i < 4; ++i) color.components[i] = ToFloat(scanner.NextWord());
  }
  return color;
}

CPDF_AppearanceColor PDF_ColorFromArray(const CPDF_Array* array) {
  CPDF_AppearanceColor color;
  if (!array) return color;
  const KL_INT32 count = array->GetCount();
  if (count != 1 && count != 3 && count != 4) return color;
  color.type = count == 1   ? CPDF_AppearanceColor::kGray
               : count == 3 ? CPDF_AppearanceColor::kRGB
                            : CPDF_AppearanceColor::kCMYK;
  for (KL_INT32 i = 0; i < count; ++i) color.components[i] = array->GetNumber(i);
  return color;
}

CPDF_Font* CPDF_WidgetFontMap::GetFont(KL_INT32 font_index) {
  if (font_index == 0) return font0_;
  if (font_index != 1) return nullptr;
  if (!font1_) MakeFont1();
  return font1_;
}

CKL_ByteString CPDF_WidgetFontMap::GetFontAlias(KL_INT32 font_index) {
  if (font_index == 0) return alias0_;
  if (font_index != 1) return CKL_ByteString();
  if (!font1_) MakeFont1();
  return alias1_;
}

void CPDF_WidgetFontMap::MakeFont1() {
  if (!add_fonts_ || !document_ || !resources_ || !document_->GetRoot()) return;
  CPDF_Dictionary* form_dict = document_->GetRoot()->GetDict("AcroForm");
  if (!form_dict) return;
  CKL_ByteString name;
  CPDF_Font* font = PDF_AddNativeFormFontResource(form_dict, document_, name);
  if (!font) return;
  font1_ = font;
  alias1_ = name;
  CPDF_Dictionary* fonts = resources_->GetDict("Font");
  CPDF_Dictionary* font_dict = font->GetFontDict();
  if (fonts && !name.IsEmpty() && !fonts->HasKey(name) && font_dict)
    fonts->Put(name, font_dict->CloneRef(document_->GetObjectTable()));
}

KL_INT32 CPDF_WidgetTextProvider::GetCharWidth(KL_INT32 font_index, KL_WORD character,
                                               KL_INT32 /*style*/) {
  CPDF_Font* font = font_map_ ? font_map_->GetFont(font_index) : nullptr;
  if (!font) return 0;
  const KL_INT32 code = font->GetCodeForUnicode(character);
  return code >= 0 ? font->CodeAdvance(static_cast<KL_DWORD>(code), 0) : 0;
}

KL_INT32 CPDF_WidgetTextProvider::GetTypeAscent(KL_INT32 font_index) {
  CPDF_Font* font = font_map_ ? font_map_->GetFont(font_index) : nullptr;
  return font ? font->GetAscent() : 0;
}

KL_INT32 CPDF_WidgetTextProvider::GetTypeDescent(KL_INT32 font_index) {
  CPDF_Font* font = font_map_ ? font_map_->GetFont(font_index) : nullptr;
  return font ? font->GetDescent() : 0;
}

KL_INT32 CPDF_WidgetTextProvider::GetCharFontIndex(KL_WORD character, KL_INT32 /*charset*/,
                                                   KL_INT32 /*preferred_index*/) {
  if (!font_map_) return -1;
  for (KL_INT32 index = 0; index < 2; ++index) {
    CPDF_Font* font = font_map_->GetFont(index);
    if (font && font->GetCodeForUnicode(character) >= 0) return index;
  }
  return -1;
}

KL_BOOL CPDF_WidgetTextProvider::IsLatinChar(KL_WORD character) {
  return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
         character == '-' || character == '\'';
}

KL_INT32 PDF_BuildWidgetAppearance(CPDF_Document* document, CPDF_Dictionary* widget) {
  using namespace widget_appearance_detail;
  if (!widget || widget->GetString("Subtype") != "Widget") return 0;
  const CKL_ByteString type = InheritedString(widget, "FT");
  const KL_DWORD flags = static_cast<KL_DWORD>(InheritedInteger(widget, "Ff"));
  if (type == "Tx") return PDF_BuildFieldAppearance(document, widget, PDF_APPEARANCE_TEXT);
  if (type == "Ch")
    return PDF_BuildFieldAppearance(
        document, widget, (flags & kFlagCombo) ? PDF_APPEARANCE_COMBO : PDF_APPEARANCE_LIST);
  if (type == "Btn" && !(flags & kFlagPushButton)) {
    const CPDF_Dictionary* parent = widget->GetDict("Parent");
    if (!widget->HasKey("AS") && parent && parent->HasKey("AS"))
      widget->PutName("AS", parent->GetString("AS"));
  }
  return 0;
}

namespace widget_appearance_detail {

// The geometry of a widget's appearance (rotated by "MK" "R") and the
// background and border that "MK" and "BS" give it, written into content;
// answers the body inside the border.
CKL_FloatRect WriteFrame(const CPDF_Dictionary* widget, CKL_Matrix& matrix, CKL_FloatRect& bbox,
                         CKL_ByteTextBuf& content) {
  const CKL_FloatRect rect = widget->GetRect("Rect");
  const CPDF_Dictionary* mk = widget->GetDict("MK");
  const KL_INT32 rotation = mk ? mk->GetInteger("R") : 0;
  RotationGeometry(rotation, rect.right - rect.left, rect.top - rect.bottom, matrix, bbox);

  KL_FLOAT border_width = 1;
  KL_INT32 style = PDF_BORDER_SOLID;
  CPDF_AppearanceDash dash;
  CPDF_AppearanceColor top_left;
  CPDF_AppearanceColor bottom_right;
  if (const CPDF_Dictionary* bs = widget->GetDict("BS")) {
    if (bs->HasKey("W")) border_width = bs->GetNumber("W");
    if (const CPDF_Array* d = bs->GetArray("D")) {
      dash.dash = d->GetInteger(0);
      dash.gap = d->GetInteger(1);
      dash.phase = d->GetInteger(2);
    }
    const CKL_ByteString s = bs->GetString("S");
    switch (s.IsEmpty() ? 0 : s[0]) {
      case 'B':
        style = PDF_BORDER_BEVELED;
        border_width *= 2;
        top_left = CPDF_AppearanceColor::Gray(1);
        bottom_right = CPDF_AppearanceColor::Gray(0.5f);
        break;
      case 'D':
        style = PDF_BORDER_DASHED;
        break;
      case 'I':
        style = PDF_BORDER_INSET;
        border_width *= 2;
        top_left = CPDF_AppearanceColor::Gray(0.5f);
        bottom_right = CPDF_AppearanceColor::Gray(0.75f);
        break;
      case 'U':
        style = PDF_BORDER_UNDERLINE;
        break;
      default:
        break;
    }
  }
  const CPDF_AppearanceColor border_color = PDF_ColorFromArray(mk ? mk->GetArray("BC") : nullptr);
  const CPDF_AppearanceColor background = PDF_ColorFromArray(mk ? mk->GetArray("BG") : nullptr);

  const CKL_ByteString fill = PDF_WriteColorOperator(background, true);
  if (!fill.IsEmpty()) {
    content << "q\n" << fill;
    WriteRect(content, bbox, " re f\n");
    content << "Q\n";
  }
  const CKL_ByteString border =
      PDF_WriteBorderStream(bbox, border_width, border_color, top_left, bottom_right, style, dash);
  if (!border.IsEmpty()) content << "q\n" << border << "Q\n";
  CKL_FloatRect body(bbox.left + border_width, bbox.right - border_width,
                     bbox.bottom + border_width, bbox.top - border_width);
  body.Normalize();
  return body;
}

// The first byte of a caption as the text of a literal string.
CKL_ByteString MarkText(const CKL_ByteString& caption) {
  const char mark = caption.IsEmpty() ? '4' : static_cast<char>(caption[0]);
  std::string text;
  if (mark == '(' || mark == ')' || mark == '\\') text += '\\';
  text += mark;
  return CKL_ByteString(text.c_str(), static_cast<KL_INT32>(text.size()));
}

// A check box or radio button without appearance: on unless its state
// ("AS", else the inherited "V") is "Off" or empty, when on its caption
// ("MK" "CA", else a check for check boxes and a circle for radio buttons)
// in ZapfDingbats, sized to the body and coloured by the DA.
CPDF_Stream* MakeCheckAppearance(CPDF_Document* document, const CPDF_Dictionary* widget,
                                 const CKL_ByteString& type, KL_DWORD flags) {
  if (type != "Btn" || (flags & kFlagPushButton)) return nullptr;
  const bool radio = (flags & kFlagRadio) != 0;
  CKL_ByteString state = widget->GetString("AS");
  if (state.IsEmpty()) state = InheritedString(widget, "V");
  const bool on = !state.IsEmpty() && state != "Off";

  CKL_Matrix matrix;
  CKL_FloatRect bbox;
  CKL_ByteTextBuf content;
  const CKL_FloatRect body = WriteFrame(widget, matrix, bbox, content);
  if (on) {
    const CPDF_Dictionary* mk = widget->GetDict("MK");
    CKL_ByteString caption = mk ? mk->GetString("CA") : CKL_ByteString();
    if (caption.IsEmpty()) caption = radio ? "l" : "4";
    CKL_ByteString da = InheritedString(widget, "DA");
    const CPDF_Dictionary* form_dict =
        document && document->GetRoot() ? document->GetRoot()->GetDict("AcroForm") : nullptr;
    if (da.IsEmpty() && form_dict) da = form_dict->GetString("DA");
    CPDF_AppearanceColor color = PDF_ReadDAFillColor(da);
    if (color.type == CPDF_AppearanceColor::kNone) color = CPDF_AppearanceColor::Gray(0);
    KL_FLOAT size = 0;
    {
      CPDF_WordScanner scanner(da);
      if (scanner.SeekOperands("Tf", 2)) {
        scanner.NextWord();
        size = ToFloat(scanner.NextWord());
      }
    }
    const KL_FLOAT w = body.right - body.left;
    const KL_FLOAT h = body.top - body.bottom;
    // ZapfDingbats marks are about as wide as their size and 0.7 of it
    // high; an automatic size fills the body.
    if (IsAutomaticSize(size)) size = std::min(w, h / 0.7f) * 0.9f;
    const KL_FLOAT x = body.left + (w - size * 0.8f) / 2;
    const KL_FLOAT y = body.bottom + (h - size * 0.7f) / 2;
    content << "q\nBT\n"
            << PDF_WriteColorOperator(color, true) << "/ZaDb " << size << " Tf\n"
            << x << " " << y << " Td\n(" << MarkText(caption) << ") Tj\nET\nQ\n";
  }
  CPDF_Dictionary* stream_dict = CPDF_Dictionary::Create();
  CPDF_Stream* stream = stream_dict ? CPDF_Stream::Create(nullptr, 0, stream_dict) : nullptr;
  if (!stream) return nullptr;
  stream_dict = stream->GetDict();
  stream_dict->PutMatrix("Matrix", matrix);
  stream_dict->PutRect("BBox", bbox);
  if (on) {
    CPDF_Dictionary* font = CPDF_Dictionary::Create();
    CPDF_Dictionary* fonts = CPDF_Dictionary::Create();
    CPDF_Dictionary* resources = CPDF_Dictionary::Create();
    if (!font || !fonts || !resources) {
      if (font) font->Release();
      if (fonts) fonts->Release();
      if (resources) resources->Release();
      stream->Release();
      return nullptr;
    }
    font->PutName("Type", "Font");
    font->PutName("Subtype", "Type1");
    font->PutName("BaseFont", "ZapfDingbats");
    fonts->Put("ZaDb", font);
    resources->Put("Font", fonts);
    stream_dict->Put("Resources", resources);
  }
  const CKL_ByteString data = content.GetByteString();
  stream->ReplaceData(
      const_cast<KL_BYTE*>(reinterpret_cast<const KL_BYTE*>(static_cast<const char*>(data))),
      static_cast<KL_UINT32>(data.GetLength()), false, false);
  return stream;
}

// Builds the field's normal appearance: into the widget's "AP" "N" (made
// and numbered when missing), or, with detached, into a new direct stream
// handed out there, the widget and the document left as they are.
KL_INT32 BuildFieldAppearance(CPDF_Document* document, CPDF_Dictionary* widget, KL_INT32 kind,
                              CPDF_Stream** detached) {
  if (!document || !widget || !document->GetRoot()) return 0;
  CPDF_Dictionary* form_dict = document->GetRoot()->GetDict("AcroForm");
  if (!form_dict) return 0;
  CKL_ByteString da = InheritedString(widget, "DA");
  if (da.IsEmpty()) da = form_dict->GetString("DA");
  if (da.IsEmpty()) return 0;

  BuildContext context;
  context.document = document;
  context.widget = widget;
  {
    CPDF_WordScanner scanner(da);
    if (scanner.SeekOperands("Tf", 2)) {
      context.alias = PDF_UnescapeName(scanner.NextWord());
      context.font_size = ToFloat(scanner.NextWord());
    }
  }
  if (!context.alias.IsEmpty() && context.alias[0] == '/') context.alias = context.alias.Mid(1);
  context.text_color = PDF_ReadDAFillColor(da);

  CPDF_Dictionary* dr = widget->GetDict("DR");
  if (!dr) dr = form_dict->GetDict("DR");
  const CPDF_Dictionary* fonts = dr ? dr->GetDict("Font") : nullptr;
  CPDF_Dictionary* font_dict =
      fonts && !context.alias.IsEmpty() ? fonts->GetDict(context.alias) : nullptr;
  context.font = font_dict ? document->GetFontForDict(font_dict) : nullptr;
  if (!context.font) return 0;

  CKL_Matrix matrix;
  CKL_FloatRect bbox;
  CKL_ByteTextBuf content;
  context.body = WriteFrame(widget, matrix, bbox, content);

  CPDF_Stream* stream = nullptr;
  if (detached) {
    CPDF_Dictionary* stream_dict = CPDF_Dictionary::Create();
    stream = stream_dict ? CPDF_Stream::Create(nullptr, 0, stream_dict) : nullptr;
    if (!stream) return 0;
    *detached = stream;
  } else {
    CPDF_Dictionary* ap = widget->GetDict("AP");
    if (!ap) {
      ap = CPDF_Dictionary::Create();
      if (!ap) return 0;
      widget->Put("AP", ap);
      ap = widget->GetDict("AP");
      if (!ap) return 0;
    }
    stream = ap->GetStream("N");
    if (!stream) {
      CPDF_Dictionary* stream_dict = CPDF_Dictionary::Create();
      stream = stream_dict ? CPDF_Stream::Create(nullptr, 0, stream_dict) : nullptr;
      if (!stream) return 0;
      if (!document->GetObjectTable()->AddObject(stream)) {
        stream->Release();
        return 0;
      }
      ap->Put("N", stream, document->GetObjectTable());
    }
  }
  if (CPDF_Dictionary* stream_dict = stream->GetDict())
    UpdateStreamDict(stream_dict, matrix, bbox, form_dict, dr, context);
  context.resources = stream->GetDict() ? stream->GetDict()->GetDict("Resources") : nullptr;

  // A look made for display only adds no font to the form's resources.
  CPDF_WidgetFontMap map(document, context.resources, context.font, context.alias, !detached);
  CPDF_WidgetTextProvider provider(&map);
  switch (kind) {
    case PDF_APPEARANCE_TEXT:
      BuildText(context, map, provider, content);
      break;
    case PDF_APPEARANCE_COMBO:
      BuildCombo(context, map, provider, content);
      break;
    default:
      BuildList(context, map, provider, content);
      break;
  }
  const CKL_ByteString data = content.GetByteString();
  stream->ReplaceData(
      const_cast<KL_BYTE*>(reinterpret_cast<const KL_BYTE*>(static_cast<const char*>(data))),
      static_cast<KL_UINT32>(data.GetLength()), false, false);
  if (CPDF_Dictionary* stream_dict = stream->GetDict())
    UpdateStreamDict(stream_dict, matrix, bbox, form_dict, dr, context);
  return 1;
}

}  // namespace widget_appearance_detail

KL_INT32 PDF_BuildFieldAppearance(CPDF_Document* document, CPDF_Dictionary* widget, KL_INT32 kind) {
  return widget_appearance_detail::BuildFieldAppearance(document, widget, kind, nullptr);
}

CPDF_Stream* PDF_MakeWidgetAppearance(CPDF_Document* document, CPDF_Dictionary* widget) {
  using namespace widget_appearance_detail;
  if (!widget || widget->GetString("Subtype") != "Widget") return nullptr;
  const CKL_ByteString type = InheritedString(widget, "FT");
  const KL_DWORD flags = static_cast<KL_DWORD>(InheritedInteger(widget, "Ff"));
  KL_INT32 kind = -1;
  if (type == "Tx") kind = PDF_APPEARANCE_TEXT;
  if (type == "Ch") kind = (flags & kFlagCombo) ? PDF_APPEARANCE_COMBO : PDF_APPEARANCE_LIST;
  if (kind < 0) return MakeCheckAppearance(document, widget, type, flags);
  CPDF_Stream* stream = nullptr;
  if (!BuildFieldAppearance(document, widget, kind, &stream) && stream) {
    stream->Release();
    stream = nullptr;
  }
  return stream;
}

KL_INT32 PDF_BuildTextFieldAppearance(CPDF_Document* document, CPDF_Dictionary* widget) {
  return PDF_BuildFieldAppearance(document, widget, PDF_APPEARANCE_TEXT);
}

KL_INT32 PDF_BuildComboBoxAppearance(CPDF_Document* document, CPDF_Dictionary* widget) {
  return PDF_BuildFieldAppearance(document, widget, PDF_APPEARANCE_COMBO);
}

KL_INT32 PDF_BuildListBoxAppearance(CPDF_Document* document, CPDF_Dictionary* widget) {
  return PDF_BuildFieldAppearance(document, widget, PDF_APPEARANCE_LIST);
}
