#include "annot/types/textmarkup/creader_textmarkuphandler.h"

#include "annot/framework/annots/reader_annotgeometry.h"
#include "annot/types/textmarkup/creader_textmarkupannot.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/tools/creader_tool.h"
#include "base/ckl_basicarray.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_annotation.h"

namespace textmarkuphandler_detail {

constexpr int32_t kHiddenFlag = 2;
constexpr int32_t kTextMarkupViewMargin = 3;

bool IsTextMarkupSubtype(const CKL_ByteString& subtype) {
  for (const char* name : {"Underline", "Highlight", "Squiggly", "StrikeOut", "Caret", "Replace"})
    if (subtype == name) return true;
  return false;
}

CKL_ByteString HandlerName(const CKL_ByteString& subtype) {
  if (subtype == "StrikeOut") return "Strikeout tool";
  if (subtype == "Caret") return "Insert tool";
  return subtype + " tool";
}

}  // namespace textmarkuphandler_detail

using namespace textmarkuphandler_detail;

int32_t Reader_TextMarkupAnswers(const CKL_ByteString& handler_subtype,
                                 const CKL_ByteString& annot_subtype, int32_t flags, bool grouped,
                                 const CKL_ByteString* tool_name) {
  if (!IsTextMarkupSubtype(annot_subtype)) return 0;
  if (tool_name && *tool_name == "Hand" && !(flags & kHiddenFlag)) return 1;
  if (!tool_name) return 0;
  if (annot_subtype != handler_subtype && *tool_name != "Replace") return 0;
  if (*tool_name == "Annot") return 1;
  if (!grouped) return *tool_name == annot_subtype ? 1 : 0;
  return *tool_name == "Replace" && (annot_subtype == "StrikeOut" || annot_subtype == "Caret") ? 1
                                                                                               : 0;
}

bool Reader_TextMarkupHitQuads(CPDF_Array* quads, float x, float y) {
  if (!quads) return true;
  const KL_INT32 count = quads->GetCount() / 8;
  for (KL_INT32 i = 0; i < count; ++i) {
    CKL_ArrayTemplate<CKL_PointF> ring;
    // P1, P2, P4, P3: the stored corners walked round.
    for (int corner : {0, 1, 3, 2}) {
      ring.Add(CKL_PointF(quads->GetNumber(i * 8 + corner * 2),
                          quads->GetNumber(i * 8 + corner * 2 + 1)));
    }
    if (Reader_PointInPolygon(x, y, &ring)) return true;
  }
  return false;
}

CReader_TextMarkupHandler::CReader_TextMarkupHandler(CReader_App* app,
                                                     const CKL_ByteString& subtype)
    : CReader_MarkupHandler(app), subtype_(subtype), name_(HandlerName(subtype)) {}

CReader_TextMarkupHandler::~CReader_TextMarkupHandler() = default;

int32_t CReader_TextMarkupHandler::CanHandle(CReader_Annot* annot) {
  CPDF_Annotation* core = annot ? annot->GetCoreAnnot() : nullptr;
  CPDF_Dictionary* dict = core ? core->GetAnnotDict() : nullptr;
  if (!dict) return 0;
  auto* markup = dynamic_cast<CReader_MarkupAnnot*>(annot);
  const bool grouped = markup && markup->IsGroupMember();
  CReader_Tool* tool = GetApp() ? GetApp()->GetCurrentTool() : nullptr;
  CKL_ByteString tool_name;
  if (tool) tool_name = tool->GetName();
  return Reader_TextMarkupAnswers(subtype_, dict->GetString("Subtype"),
                                  dict->GetIntegerDefault("F", 0), grouped,
                                  tool ? &tool_name : nullptr);
}

CReader_Annot* CReader_TextMarkupHandler::NewAnnot(CPDF_Dictionary* annot_dict,
                                                   CReader_Page* page) {
  CPDF_Annotation* core = Reader_FindCoreAnnot(page, annot_dict);
  return core ? new CReader_TextMarkupAnnot(core, page) : nullptr;
}

void CReader_TextMarkupHandler::ReleaseAnnot(CReader_Annot* annot) { delete annot; }

KL_RECT CReader_TextMarkupHandler::GetViewBBox(CReader_PageView* page_view, CReader_Annot* annot) {
  KL_RECT box{};
  CPDF_Annotation* core = annot ? annot->GetCoreAnnot() : nullptr;
  if (!page_view || !core) return box;
  page_view->PageRectToDevice(core->GetRect(), &box);
  box.Normalize();
  box.left -= kTextMarkupViewMargin;
  box.top -= kTextMarkupViewMargin;
  box.right += kTextMarkupViewMargin;
  box.bottom += kTextMarkupViewMargin;
  return box;
}

int32_t CReader_TextMarkupHandler::HitTest(CReader_PageView* page_view, CReader_Annot* annot,
                                           const POINT& point) {
  CPDF_Annotation* core = annot ? annot->GetCoreAnnot() : nullptr;
  CPDF_Dictionary* dict = core ? core->GetAnnotDict() : nullptr;
  if (!page_view || !dict) return 0;
  float x = 0, y = 0;
  page_view->DeviceToPage(point.x, point.y, &x, &y);
  return Reader_TextMarkupHitQuads(dict->GetArray("QuadPoints"), x, y) ? 1 : 0;
}

int32_t CReader_TextMarkupHandler::SupportsMenuGroup(const CKL_ByteString& /*kind*/,
                                                     int32_t group) {
  return group == kAnnotMenuProperties || group == kAnnotMenuDelete ? 1 : 0;
}

CKL_WideString CReader_TextMarkupHandler::GetKindTitle(const CKL_ByteString& /*kind*/) {
  const char16_t* type = u"";
  if (subtype_ == "Underline")
    type = u"Underline";
  else if (subtype_ == "Highlight")
    type = u"Highlight";
  else if (subtype_ == "Squiggly")
    type = u"Squiggly";
  else if (subtype_ == "StrikeOut")
    type = u"Strikeout";
  else if (subtype_ == "Caret")
    type = u"Insert Text";
  else if (subtype_ == "Replace")
    type = u"Replace";
  CKL_WideString title(type);
  title += u" Properties";
  return title;
}
