// The normal appearance of a Screen annotation: its border and its icon
// fitted inside it, under the annotation's opacity, turned by "MK" "R".
// Every rebuild reuses the appearance stream, its resource dictionaries and
// the opacity state, so repeated rebuilds do not grow the file.
#include "media/screen/creader_screenannot.h"

#include "base/ckl_matrix.h"
#include "media/core/media_files.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/interactive/cpdf_iconfit.h"
#include "widgets/cpwl_color.h"
#include "widgets/cpwl_imagewnd.h"
#include "widgets/pwl_appstream.h"

namespace screen_appearance {

// The name an icon is listed under in the resources when it has none.
constexpr char kDefaultIconName[] = "VQM_Image";
constexpr char kOpacityState[] = "ImageOpacity";
// An image drawn in its unit square fills a converted icon form of this
// size.
constexpr int32_t kIconFormSize = 256;

// The dictionary under key, made as a direct one when missing.
CPDF_Dictionary* EnsureDirectDict(CPDF_Dictionary* parent, const char* key) {
  if (CPDF_Dictionary* dict = parent->GetDict(key)) return dict;
  CPDF_Dictionary* dict = CPDF_Dictionary::Create();
  if (!dict) return nullptr;
  parent->Put(key, dict);
  return parent->GetDict(key) == dict ? dict : nullptr;
}

// The dictionary under key, made as a new indirect object when missing.
CPDF_Dictionary* EnsureIndirectDict(CPDF_Dictionary* parent, const char* key,
                                    CPDF_IndirectObjectTable* table) {
  if (CPDF_Dictionary* dict = parent->GetDict(key)) return dict;
  CPDF_Dictionary* dict = CPDF_Dictionary::Create();
  if (!dict) return nullptr;
  const KL_UINT32 objnum = table->AddObject(dict);
  if (!objnum) {
    dict->Release();
    return nullptr;
  }
  parent->PutReference(key, table, objnum);
  return dict;
}

CPWL_Color ToPWLColor(const CReader_MediaColor& color) {
  const float* c = color.components;
  switch (color.kind) {
    case CReader_MediaColor::kGray:
      return CPWL_Color(PWL_COLORTYPE_GRAY, c[0]);
    case CReader_MediaColor::kRGB:
      return CPWL_Color(PWL_COLORTYPE_RGB, c[0], c[1], c[2]);
    case CReader_MediaColor::kCMYK:
      return CPWL_Color(PWL_COLORTYPE_CMYK, c[0], c[1], c[2], c[3]);
    default:
      return CPWL_Color();
  }
}

struct Border {
  float width = 1.0f;
  CPWL_Color color{PWL_COLORTYPE_RGB, 0, 0, 0};
  CPWL_Dash dash{3, 1, 0};
  int32_t style = PWL_BORDER_SOLID;
};

Border ReadBorder(const CPDF_Dictionary* dict) {
  Border border;
  const CPDF_Dictionary* bs = dict->GetDict("BS");
  if (bs && bs->HasKey("W")) border.width = bs->GetNumber("W");
  if (const CPDF_Array* color = dict->GetArray("C"))
    border.color = ToPWLColor(Media_ParseColor(color));
  if (const CPDF_Array* d = bs ? bs->GetArray("D") : nullptr) {
    const int32_t on = d->GetInteger(0);
    border.dash = CPWL_Dash(on, d->GetCount() == 1 ? on : d->GetInteger(1), d->GetInteger(2));
  }
  // Beveled, inset and underlined borders are drawn solid.
  const CKL_ByteString style = bs ? bs->GetString("S") : CKL_ByteString();
  if (!style.IsEmpty() && style[0] == 'D') border.style = PWL_BORDER_DASH;
  return border;
}

// The rotation table: the Matrix turns the BBox onto the page-aligned Rect.
void RotationBox(int32_t rotation, float w, float h, CKL_Matrix& matrix, CKL_FloatRect& bbox) {
  switch (rotation) {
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
      bbox = CKL_FloatRect(0, w, 0, h);
      break;
  }
}

// An icon that is the appearance stream itself draws the image its first
// XObject names: that image moves into a 256 x 256 form of its own, which
// becomes the icon. Null when there is no such image (the icon would then
// draw itself).
CPDF_Stream* ConvertSelfIcon(CPDF_Dictionary* xobjects, CPDF_Dictionary* mk,
                             CPDF_IndirectObjectTable* table) {
  KL_POSITION position = xobjects->FirstPosition();
  if (!position) return nullptr;
  CKL_ByteString key;
  CPDF_Object* first = xobjects->NextEntry(position, key);
  CPDF_Object* image = first ? first->Resolve() : nullptr;
  const KL_UINT32 image_num = image && image->IsStream() ? image->GetObjNum() : 0;
  if (!image_num) return nullptr;
  xobjects->Remove(key);

  CPDF_Dictionary* dict = CPDF_Dictionary::Create();
  CPDF_Dictionary* resources = CPDF_Dictionary::Create();
  CPDF_Dictionary* images = CPDF_Dictionary::Create();
  CPDF_Stream* form = CPDF_Stream::Create(nullptr, 0, nullptr);
  if (!dict || !resources || !images || !form) {
    for (CPDF_Object* object :
         {static_cast<CPDF_Object*>(dict), static_cast<CPDF_Object*>(resources),
          static_cast<CPDF_Object*>(images), static_cast<CPDF_Object*>(form)})
      if (object) object->Release();
    return nullptr;
  }
  dict->PutName("Subtype", "Form");
  const float half = kIconFormSize / 2;
  dict->PutMatrix("Matrix", CKL_Matrix(1, 0, 0, 1, -half, -half));
  dict->PutRect("BBox", CKL_FloatRect(0, kIconFormSize, 0, kIconFormSize));
  images->PutReference("Img", table, image_num);
  resources->Put("XObject", images);
  dict->Put("Resources", resources);
  static constexpr char kContent[] = "q 256 0 0 256 0 0 cm /Img Do Q";
  if (!form->ResetWithData(reinterpret_cast<const KL_BYTE*>(kContent), sizeof(kContent) - 1,
                           dict)) {
    form->Release();
    return nullptr;
  }
  const KL_UINT32 form_num = table->AddObject(form);
  if (!form_num) {
    form->Release();
    return nullptr;
  }
  mk->PutReference("I", table, form_num);
  return form;
}

CPDF_Dictionary* NewDefaultIconFit() {
  CPDF_Dictionary* fit = CPDF_Dictionary::Create();
  CPDF_Array* position = CPDF_Array::Create();
  if (!fit || !position) {
    if (fit) fit->Release();
    if (position) position->Release();
    return nullptr;
  }
  fit->PutName("SW", "A");
  fit->PutName("S", "A");
  fit->PutBoolean("FB", false);
  position->AppendNumber(0.5f);
  position->AppendNumber(0.5f);
  fit->Put("A", position);
  return fit;
}

}  // namespace screen_appearance

using namespace screen_appearance;

void CReader_ScreenAnnot::ResetAppearance() {
  CPDF_Dictionary* dict = GetAnnotDict();
  CPDF_Document* document = GetPDFDocument();
  if (!dict || !document) return;
  CPDF_IndirectObjectTable* table = document->GetObjectTable();

  CKL_FloatRect rect = dict->GetRect("Rect");
  rect.Normalize();
  const float w = rect.right - rect.left;
  const float h = rect.top - rect.bottom;
  CKL_Matrix matrix;
  CKL_FloatRect bbox;
  RotationBox(Media_NormalizeRotation(GetRotation()), w, h, matrix, bbox);

  const Border border = ReadBorder(dict);
  const CKL_ByteString border_content = PWL_GetBorderAppStream(
      bbox, border.width, border.color, CPWL_Color(), CPWL_Color(), border.style, border.dash);

  CPDF_Dictionary* ap = EnsureDirectDict(dict, "AP");
  if (!ap) return;
  CPDF_Stream* stream = ap->GetStream("N");
  if (!stream) {
    stream = CPDF_Stream::Create(nullptr, 0, CPDF_Dictionary::Create());
    if (!stream) return;
    const KL_UINT32 objnum = table->AddObject(stream);
    if (!objnum) {
      stream->Release();
      return;
    }
    ap->PutReference("N", table, objnum);
  }

  CPDF_Dictionary* mk = GetMK(false);
  CPDF_Stream* icon = mk ? mk->GetStream("I") : nullptr;
  CKL_ByteString icon_name = icon && icon->GetDict() ? icon->GetDict()->GetString("Name") : "";
  if (icon_name.IsEmpty()) icon_name = kDefaultIconName;
  // As stored: a reader may give CA outside 0..1 its own meaning.
  const float opacity = dict->HasKey("CA") ? dict->GetNumber("CA") : 1.0f;

  if (CPDF_Dictionary* stream_dict = stream->GetDict()) {
    stream_dict->PutMatrix("Matrix", matrix);
    stream_dict->PutRect("BBox", bbox);
    CPDF_Dictionary* resources = EnsureDirectDict(stream_dict, "Resources");
    CPDF_Dictionary* states = resources ? EnsureDirectDict(resources, "ExtGState") : nullptr;
    if (CPDF_Dictionary* state =
            states ? EnsureIndirectDict(states, kOpacityState, table) : nullptr) {
      state->PutName("Type", "ExtGState");
      state->PutNumber("CA", opacity);
      state->PutNumber("ca", opacity);
      state->PutBoolean("AIS", false);
    }
    CPDF_Dictionary* xobjects = resources ? resources->GetDict("XObject") : nullptr;
    if (icon && icon == stream) icon = xobjects ? ConvertSelfIcon(xobjects, mk, table) : nullptr;
    if (icon && resources) {
      if (!xobjects) xobjects = EnsureDirectDict(resources, "XObject");
      if (xobjects) xobjects->PutReference(icon_name, table, icon->GetObjNum());
    }
  }

  CKL_FloatRect inner(bbox.left + border.width, bbox.right - border.width,
                      bbox.bottom + border.width, bbox.top - border.width);
  inner.Normalize();
  if (!GetIconFit()) SetIconFit(NewDefaultIconFit());
  CKL_ByteString icon_content;
  if (icon) {
    CPWL_IconWnd icon_wnd;
    CPWL_CreateParam param;
    param.rect = inner;
    param.style = PWL_STYLE_VISIBLE;
    icon_wnd.Create(param);
    icon_wnd.SetAlias(icon_name);
    icon_wnd.SetXObject(icon);
    icon_wnd.SetIconFit(GetIconFit());
    icon_content = icon_wnd.GetImageStreamText();
    icon_wnd.Destroy();
  }

  CKL_ByteString content = "q\n";
  if (opacity != 1.0f) content += "/ImageOpacity gs\n";
  content += border_content;
  content += icon_content;
  content += "Q\n";
  const char* bytes = content;
  stream->ReplaceData(reinterpret_cast<KL_BYTE*>(const_cast<char*>(bytes)), content.GetLength(),
                      false, false);
}
