#include "media/links/creader_linkannot.h"

#include <algorithm>
#include <set>

#include "base/ckl_binarybuf.h"
#include "media/links/link_geometry.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/pdf_textstring.h"
#include "pdf/interactive/cpdf_annotation.h"

namespace link_annot {

constexpr const char* kHighlightNames[] = {"N", "I", "O", "P"};

// The smallest width and height, in screen pixels, of a quadrilateral
// link's Rect: a link drawn along a line must stay clickable.
constexpr float kMinQuadPixels = 16.0f;

CKL_ByteString ToString(const CKL_ByteTextBuf& buf) {
  return CKL_ByteString(buf.GetBuffer(), buf.GetSize());
}

void Point(CKL_ByteTextBuf& buf, double x, double y, const char* op) {
  buf << x << " " << y << " " << op << "\n";
}

// One name-tree walk: the nodes seen, so that a "Kids" cycle or a very deep
// chain ends the walk instead of the stack.
class TreeWalk {
 public:
  bool Enter(const CPDF_Dictionary* node, int depth) {
    if (!node || depth > CReader_LinkAnnot::kMaxNameTreeDepth) return false;
    return seen_.insert(node).second;
  }

 private:
  std::set<const CPDF_Dictionary*> seen_;
};

CPDF_Object* SearchNode(CPDF_Dictionary* node, const CKL_ByteString& name,
                        CPDF_Dictionary** out_node, TreeWalk& walk, int depth) {
  if (!walk.Enter(node, depth)) return nullptr;
  if (CPDF_Array* limits = node->GetArray("Limits")) {
    // The root spans the whole tree whatever its own Limits say (a tree
    // grown by qpdf keeps stale ones): only a kid's Limits prune.
    const CKL_ByteString low = limits->GetString(0);
    const CKL_ByteString high = limits->GetString(1);
    if (depth > 0 && (name.Compare(low) < 0 || name.Compare(high) > 0)) return nullptr;
    if (out_node) *out_node = node;
  }
  if (CPDF_Array* names = node->GetArray("Names")) {
    for (KL_INT32 i = 0; i + 1 < names->GetCount(); i += 2) {
      if (names->GetString(i) != name) continue;
      if (out_node) *out_node = node;
      return names->GetValue(i + 1);
    }
    return nullptr;
  }
  if (CPDF_Array* kids = node->GetArray("Kids")) {
    for (KL_INT32 i = 0; i < kids->GetCount(); ++i) {
      if (CPDF_Object* found = SearchNode(kids->GetDict(i), name, out_node, walk, depth + 1))
        return found;
    }
    return nullptr;
  }
  CPDF_Object* value = node->GetValue(name);
  if (value && value->IsArray()) return value;
  if (value && value->IsDictionary()) return value->AsDictionary()->GetArray("D");
  if (out_node) *out_node = node;
  return nullptr;
}

void CollectNode(CPDF_Dictionary* node, std::vector<CKL_WideString>& names,
                 std::vector<CKL_ByteString>* keys, TreeWalk& walk, int depth) {
  if (!walk.Enter(node, depth)) return;
  if (CPDF_Array* pairs = node->GetArray("Names")) {
    for (KL_INT32 i = 0; i + 1 < pairs->GetCount(); i += 2) {
      const CKL_ByteString bytes = pairs->GetString(i);
      CKL_WideString key;
      PDF_TextStringToWide(key, bytes);
      if (key.IsEmpty()) continue;
      names.push_back(key);
      if (keys) keys->push_back(bytes);
    }
  }
  if (CPDF_Array* kids = node->GetArray("Kids")) {
    for (KL_INT32 i = 0; i < kids->GetCount(); ++i)
      CollectNode(kids->GetDict(i), names, keys, walk, depth + 1);
  }
}

}  // namespace link_annot

int32_t CReader_LinkAnnot::GetHighlightMode() const {
  CPDF_Dictionary* dict = GetAnnotDict();
  const CKL_ByteString name = dict ? dict->GetStringDefault("H", "N") : CKL_ByteString("N");
  if (name.IsEmpty()) return kLinkHighlightNone;
  switch (name[0]) {
    case 'I':
      return kLinkHighlightInvert;
    case 'O':
      return kLinkHighlightOutline;
    case 'P':
      return kLinkHighlightPush;
    default:
      return kLinkHighlightNone;
  }
}

void CReader_LinkAnnot::SetHighlightMode(int32_t mode) {
  CPDF_Dictionary* dict = GetAnnotDict();
  if (!dict || mode < kLinkHighlightNone || mode > kLinkHighlightPush) return;
  dict->PutName("H", link_annot::kHighlightNames[mode]);
}

int32_t CReader_LinkAnnot::GetRotation() const {
  CPDF_Dictionary* dict = GetAnnotDict();
  return dict ? dict->GetInteger("Rotate") % 360 : 0;
}

void CReader_LinkAnnot::SetRotation(int32_t degrees) {
  if (CPDF_Dictionary* dict = GetAnnotDict()) dict->PutInteger("Rotate", degrees);
}

bool CReader_LinkAnnot::IsQuadLink() const {
  CPDF_Dictionary* dict = GetAnnotDict();
  CPDF_Array* quad = dict ? dict->GetArray("QuadPoints") : nullptr;
  if (!quad || quad->GetCount() != 8) return false;
  for (KL_INT32 i = 0; i < 8; ++i) {
    CPDF_Object* value = quad->GetValue(i);
    if (!value || !value->IsNumber()) return false;
  }
  return true;
}

void CReader_LinkAnnot::GetQuadPoints(std::vector<CKL_PointF>& points) const {
  CPDF_Dictionary* dict = GetAnnotDict();
  CPDF_Array* quad = dict ? dict->GetArray("QuadPoints") : nullptr;
  for (KL_INT32 i = 0; quad && i + 1 < quad->GetCount(); i += 2)
    points.push_back(CKL_PointF{quad->GetNumber(i), quad->GetNumber(i + 1)});
}

void CReader_LinkAnnot::SetQuadPoints(const std::vector<CKL_PointF>& points) {
  CPDF_Dictionary* dict = GetAnnotDict();
  if (!dict || points.size() < 4) return;
  CPDF_Array* quad = CPDF_Array::Create();
  if (!quad) return;
  CKL_FloatRect box(points[0].x, points[0].x, points[0].y, points[0].y);
  for (size_t i = 0; i < 4; ++i) {
    quad->AppendNumber(points[i].x);
    quad->AppendNumber(points[i].y);
    box.left = std::min(box.left, points[i].x);
    box.right = std::max(box.right, points[i].x);
    box.bottom = std::min(box.bottom, points[i].y);
    box.top = std::max(box.top, points[i].y);
  }
  SetRect(box);
  dict->Put("QuadPoints", quad);
}

void CReader_LinkAnnot::SetAction(CPDF_Dictionary* action) {
  if (action)
    CReader_BaseAnnot::SetAction(action);
  else
    RemoveAction();
}

CPDF_Array* CReader_LinkAnnot::GetDest() const {
  CPDF_Dictionary* dict = GetAnnotDict();
  CPDF_Object* value = dict ? dict->GetValue("Dest") : nullptr;
  if (!value) return nullptr;
  if (value->IsString() || value->IsName()) {
    value = LookupNamedDest(GetPDFDocument(), "Dests", value->GetString());
    if (!value) return nullptr;
  }
  if (value->IsDictionary()) return value->AsDictionary()->GetArray("D");
  return value->AsArray();
}

CPDF_Object* CReader_LinkAnnot::LookupNamedDest(CPDF_Document* document,
                                                const CKL_ByteString& category,
                                                const CKL_ByteString& name,
                                                CPDF_Dictionary** out_node) {
  if (!document || category.IsEmpty() || name.IsEmpty()) return nullptr;
  CPDF_Dictionary* root = document->GetRoot();
  if (!root) return nullptr;
  link_annot::TreeWalk walk;
  CPDF_Dictionary* names = root->GetDict("Names");
  if (CPDF_Dictionary* tree = names ? names->GetDict(category) : nullptr)
    return link_annot::SearchNode(tree, name, out_node, walk, 0);
  if (category == "Dests") {
    if (CPDF_Dictionary* dests = root->GetDict("Dests"))
      return link_annot::SearchNode(dests, name, out_node, walk, 0);
  }
  return nullptr;
}

bool CReader_LinkAnnot::CollectNamedDests(CPDF_Document* document, const CKL_ByteString& category,
                                          std::vector<CKL_WideString>& names,
                                          std::vector<CKL_ByteString>* keys) {
  if (!document || category.IsEmpty()) return false;
  CPDF_Dictionary* root = document->GetRoot();
  if (!root) return false;
  CPDF_Dictionary* tree = nullptr;
  if (CPDF_Dictionary* categories = root->GetDict("Names"))
    tree = categories->GetDict(category);
  else if (category == "Dests")
    tree = root->GetDict("Dests");
  if (!tree) return false;
  link_annot::TreeWalk walk;
  link_annot::CollectNode(tree, names, keys, walk, 0);
  return true;
}

CKL_ByteString CReader_LinkAnnot::QuadOutline(int32_t style, int32_t width) {
  std::vector<CKL_PointF> p;
  GetQuadPoints(p);
  float grow_x = 0, grow_y = 0;
  Link_PixelsToPoints(static_cast<float>(width), static_cast<float>(width), 1.0f / 72.0f, &grow_x,
                      &grow_y);
  CKL_FloatRect box(p[0].x, p[0].x, p[0].y, p[0].y);
  for (size_t i = 1; i < 4; ++i) {
    box.left = std::min(box.left, p[i].x);
    box.right = std::max(box.right, p[i].x);
    box.bottom = std::min(box.bottom, p[i].y);
    box.top = std::max(box.top, p[i].y);
  }
  box = Link_DeflateRect(box, -grow_x, -grow_y);
  float min_x = 0, min_y = 0;
  Link_PixelsToPoints(link_annot::kMinQuadPixels, link_annot::kMinQuadPixels, 1.0f / 72.0f, &min_x,
                      &min_y);
  if (box.right - box.left < min_x) {
    const float cx = (box.left + box.right) / 2;
    box.left = cx - min_x / 2;
    box.right = cx + min_x / 2;
  }
  if (box.top - box.bottom < min_y) {
    const float cy = (box.bottom + box.top) / 2;
    box.bottom = cy - min_y / 2;
    box.top = cy + min_y / 2;
  }
  SetRect(box);

  CKL_ByteTextBuf buf;
  buf << "0 J\n0 j\n";
  if (style == kBorderUnderline) {
    link_annot::Point(buf, p[0].x, p[0].y, "m");
    link_annot::Point(buf, p[1].x, p[1].y, "l");
    buf << "S\n";
    return link_annot::ToString(buf);
  }
  if (style == kBorderDashed) {
    std::vector<int32_t> raw;
    GetDashPattern(raw);
    const int32_t a = raw.size() > 0 ? raw[0] : 3;
    const int32_t b = raw.size() > 1 ? raw[1] : 3;
    const int32_t c = raw.size() > 2 ? raw[2] : 0;
    buf << "[" << a << " " << b << "] " << c << " d\n";
  }
  link_annot::Point(buf, p[0].x, p[0].y, "m");
  for (size_t i = 1; i < 4; ++i) link_annot::Point(buf, p[i].x, p[i].y, "l");
  buf << "h\nS\n";
  return link_annot::ToString(buf);
}

CKL_ByteString CReader_LinkAnnot::RectOutline(int32_t style) const {
  CKL_FloatRect rect = GetRect();
  rect.Normalize();
  const double left = rect.left, bottom = rect.bottom, right = rect.right, top = rect.top;
  CKL_ByteTextBuf buf;
  buf << "0 J\n0 j\n";
  if (style == kBorderUnderline) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    switch (GetRotation()) {
      case 0:
        x1 = left, y1 = bottom, x2 = right, y2 = bottom;
        break;
      case 90:
        x1 = right, y1 = bottom, x2 = right, y2 = top;
        break;
      case 180:
        x1 = right, y1 = top, x2 = left, y2 = top;
        break;
      case 270:
        x1 = left, y1 = top, x2 = left, y2 = bottom;
        break;
      default:
        break;
    }
    link_annot::Point(buf, x1, y1, "m");
    link_annot::Point(buf, x2, y2, "l");
    buf << "S\n";
    return link_annot::ToString(buf);
  }
  if (style == kBorderDashed) {
    std::vector<int32_t> raw;
    GetDashPattern(raw);
    // The first dash is always 3, whatever the pattern holds.
    const int32_t b = raw.size() > 1 ? raw[1] : 3;
    const int32_t c = raw.size() > 2 ? raw[2] : 0;
    buf << "[" << 3 << " " << b << "] " << c << " d\n";
  }
  buf << left << " " << bottom << " " << (right - left) << " " << (top - bottom) << " re S\n";
  return link_annot::ToString(buf);
}

void CReader_LinkAnnot::ResetAppearance() {
  if (!GetAnnotDict()) return;
  const int32_t style = GetBorderStyle();
  const int32_t width = GetBorderWidth();
  CKL_ByteString content;
  if (width > 0) {
    uint32_t color = 0;
    GetColor(color);
    CKL_ByteTextBuf buf;
    buf << "q\n";
    buf << static_cast<double>((color & 0xFF) * (1.0f / 255)) << " "
        << static_cast<double>(((color >> 8) & 0xFF) * (1.0f / 255)) << " "
        << static_cast<double>(((color >> 16) & 0xFF) * (1.0f / 255)) << " RG\n";
    buf << width << " w\n";
    content = link_annot::ToString(buf);
    content += IsQuadLink() ? QuadOutline(style, width) : RectOutline(style);
    content += "Q\n";
  }
  CKL_FloatRect rect = GetRect();
  rect.Normalize();
  const CKL_FloatRect bbox(rect.left - 1, rect.right + 1, rect.bottom - 1, rect.top + 1);
  const CKL_Matrix matrix(1, 0, 0, 1, -(rect.left - 1), -(rect.bottom - 1));
  WriteAppearance(kAppearanceNormal, bbox, matrix, content, CKL_ByteString(), true);
  ClearCachedAppearance();
}
