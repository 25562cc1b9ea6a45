// The tool's carets: the Insert Text click, the shared caret creation and
// the replace mark (a strike-out with a caret grouped under it).
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "markup/base/comments/creader_commentservices.h"
#include "markup/base/comments/ireader_markupannotmodule.h"
#include "markup/base/panels/creader_annotlistpanel.h"
#include "markup/types/textmarkup/creader_textmarkupannot.h"
#include "markup/types/textmarkup/creader_textmarkupmodule.h"
#include "markup/types/textmarkup/creader_textmarkuptool.h"
#include "markup/types/textmarkup/creader_textmarkupundoitem.h"
#include "markup/types/textmarkup/reader_textmarkupcreate.h"
#include "markup/types/textmarkup/reader_textmarkupgeometry.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/cpdf_textobject.h"
#include "pdf/page/cpdf_textstate.h"
#include "platform/system/win_kernel.h"
#include "tools/text/select/creader_textselecttool.h"

namespace textmarkup_caret {

constexpr int32_t kCIDFontType = 4;

CKL_WideString CaretLoginName() {
  char16_t buffer[257] = {};
  DWORD size = 257;
  if (!GetUserNameW(reinterpret_cast<LPWSTR>(buffer), &size) || size == 0) return {};
  return CKL_WideString(buffer, static_cast<int>(size - 1));
}

int32_t InheritedRotate(CReader_Page* page) {
  CPDF_Dictionary* dict = page ? page->GetPageDict() : nullptr;
  CPDF_Object* value = dict ? PDF_LookupInherited(dict, "Rotate") : nullptr;
  return value ? value->GetInteger() : 0;
}

CPDF_Dictionary* AsDictOf(CPDF_Object* object) { return object ? object->AsDictionary() : nullptr; }

}  // namespace textmarkup_caret

using namespace textmarkup_caret;

CKL_Matrix CReader_TextMarkupTool::OrientationFromRecord(
    const CReader_TextMarkupCaretRecord& record) {
  CPDF_TextObject* text = record.text_object;
  if (!text) return CKL_Matrix();
  CKL_Matrix matrix;
  text->BuildTextMatrix(matrix);
  const CPDF_TextStateParams* state = text->text_state_.GetObject();
  const float size = state ? state->font_size_ : 1.0f;
  CPDF_Font* font = state ? state->font_ : nullptr;
  const bool vertical = font && font->GetFontType() == kCIDFontType && font->IsVertical();
  return Reader_CaretOrientationFromText(matrix, size, vertical);
}

bool CReader_TextMarkupTool::ReadCaretRecord(CReader_TextSelectToolBase* selection) {
  caret_ = CReader_TextMarkupCaretRecord();
  int32_t page_index = -1;
  CReader_TextCaretPos pos;
  if (!selection || !selection->GetCaret(page_index, pos)) return false;
  caret_.box = pos.box;
  caret_.text_object = pos.text_object;
  caret_.char_index = pos.char_index;
  return true;
}

int32_t CReader_TextMarkupTool::CreateCaret(CReader_PageView* page_view, const CKL_FloatRect& box,
                                            uint32_t color, int32_t opacity,
                                            const CKL_Matrix& orientation, uint32_t* out_objnum) {
  CReader_DocView* view = page_view ? page_view->GetDocView() : nullptr;
  return MakeCaret(page_view ? page_view->GetPage() : nullptr, view ? view->GetRotation() : 0, box,
                   color, opacity, orientation, out_objnum);
}

int32_t CReader_TextMarkupTool::MakeCaret(CReader_Page* page, int32_t view_step,
                                          const CKL_FloatRect& box, uint32_t color, int32_t opacity,
                                          const CKL_Matrix& orientation, uint32_t* out_objnum) {
  if (out_objnum) *out_objnum = 0;
  if (!page) return 0;
  const CaretTurn turn = Reader_CaretTurn(orientation, InheritedRotate(page), view_step);
  CReader_Annot* made = page->CreateAnnot("Caret", CKL_FloatRect());
  auto* annot = dynamic_cast<CReader_TextMarkupAnnot*>(made);
  if (!annot) {
    if (made) page->DeleteAnnot(made);
    return 0;
  }
  CReader_TextMarkupStyle style;
  style.color = color;
  style.opacity = opacity;
  style.subject = GetTypeTitle();
  style.author = CaretLoginName();
  Reader_FillCaret(annot, box, orientation, turn, style);
  if (out_objnum && annot->GetAnnotDict()) *out_objnum = annot->GetAnnotDict()->GetObjNum();
  IReader_Document* document = page->GetDocument();
  if (document) document->SetSelection("Annotation", nullptr);
  annot->ShowPopup(true, nullptr, true);
  annot->ClearCachedAppearance();
  annot->NotifyChanged();
  if (CReader_CommentServices* services = Reader_GetMarkupAnnotModule(app_))
    services->ExemptFromHideAll(annot);
  if (CReader_UndoManager* undo = Reader_GetUndoManager(app_)) {
    auto* item = new CReader_TextMarkupUndoItem(app_, annot);
    item->MarkCreated();
    undo->AddItem(document, item, 0);
  }
  return 1;
}

int32_t CReader_TextMarkupTool::CaretAtClick(CReader_PageView* page_view, uint32_t /*flags*/,
                                             const POINT& /*point*/) {
  last_result_ = 1;
  CReader_Page* page = page_view ? page_view->GetPage() : nullptr;
  IReader_Document* document = page ? page->GetDocument() : nullptr;
  CReader_TextSelectToolBase* selection = Reader_GetTextMarkupSelection(document);
  int32_t page_index = -1;
  CReader_TextCaretPos pos;
  if (!selection || !selection->GetCaret(page_index, pos)) return 0;
  caret_.box = pos.box;
  caret_.text_object = pos.text_object;
  caret_.char_index = pos.char_index;
  if (caret_.char_index == -1) return 0;
  CReader_DocView* view = page_view->GetDocView();
  CReader_PageView* target = view ? view->GetPageView(page_index) : nullptr;
  if (!target) target = page_view;
  const CKL_Matrix orientation = OrientationFromRecord(caret_);
  uint32_t objnum = 0;
  if (!CreateCaret(target, caret_.box, module_ ? module_->GetCurrentColor() : 0,
                   module_ ? module_->GetCurrentOpacity() : 100, orientation, &objnum))
    return 0;
  CReader_Page* target_page = target->GetPage();
  CPDF_Document* core = document->GetPDFDocument();
  auto* dict = core ? AsDictOf(core->GetObjectTable()->GetObject(objnum)) : nullptr;
  if (CReader_Annot* annot = dict && target_page ? target_page->FindAnnotByDict(dict) : nullptr) {
    if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app_)) {
      panel->AddAnnot(annot, 1, 1);
      panel->SelectAnnot(annot);
    }
  }
  OnAfterCreate();
  return 1;
}

int32_t CReader_TextMarkupTool::CreateReplace(CReader_PageView* page_view, CReader_Annot** out,
                                              const std::vector<CReader_TextMarkupQuad>& quads) {
  CReader_DocView* view = page_view ? page_view->GetDocView() : nullptr;
  return MakeReplace(page_view ? page_view->GetPage() : nullptr, view ? view->GetRotation() : 0,
                     out, quads);
}

int32_t CReader_TextMarkupTool::MakeReplace(CReader_Page* page, int32_t view_step,
                                            CReader_Annot** out,
                                            const std::vector<CReader_TextMarkupQuad>& quads) {
  if (out) *out = nullptr;
  IReader_Document* document = page ? page->GetDocument() : nullptr;
  CReader_TextSelectToolBase* selection = Reader_GetTextMarkupSelection(document);
  if (!selection || quads.empty()) return 0;
  const CKL_FloatRect box = Reader_ReplaceCaretBox(quads.front().points);
  const CKL_ByteString own_name = name_;
  name_ = "StrikeOut";
  CReader_Annot* strike = nullptr;
  const int32_t made = MakeMarkup(page, &strike, quads);
  name_ = own_name;
  auto* strike_out = dynamic_cast<CReader_TextMarkupAnnot*>(strike);
  if (!made || !strike_out) return 0;
  strike_out->SetSubject(GetTypeTitle());
  strike_out->SetIntent("StrikeOutTextEdit");
  strike_out->ResetAppearance();
  ReadCaretRecord(selection);
  const CKL_Matrix orientation = caret_.text_object
                                     ? OrientationFromRecord(caret_)
                                     : Reader_CaretOrientationFromQuad(quads.front().points);
  uint32_t objnum = 0;
  MakeCaret(page, view_step, box, module_ ? module_->GetCurrentColor() : 0,
            module_ ? module_->GetCurrentOpacity() : 100, orientation, &objnum);
  CPDF_Document* core = document->GetPDFDocument();
  auto* dict = core && objnum ? AsDictOf(core->GetObjectTable()->GetObject(objnum)) : nullptr;
  auto* caret =
      dynamic_cast<CReader_TextMarkupAnnot*>(dict ? page->FindAnnotByDict(dict) : nullptr);
  if (!caret) {
    if (out) *out = strike_out;
    return 1;
  }
  caret->SetIntent("Replace");
  Reader_JoinReplaceGroup(strike_out, caret);
  if (out) *out = caret;
  if (CReader_UndoManager* undo = Reader_GetUndoManager(app_)) {
    auto* item = new CReader_ReplaceUndoItem(caret);
    item->SetStrikeOut(strike_out);
    undo->AddItem(document, item, 0);
  }
  return 1;
}
