#include "markup/types/textmarkup/creader_textmarkupproperties.h"

#include <vector>

#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/tools/creader_tool.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/base/panels/creader_annotlistpanel.h"
#include "markup/types/textmarkup/creader_textmarkupmodule.h"
#include "markup/types/textmarkup/creader_textmarkuptool.h"
#include "markup/types/textmarkup/creader_textmarkupundoitem.h"
#include "pdf/document/cpdf_dictionary.h"

namespace textmarkup_properties {

bool IsMarkupSubtype(const CKL_ByteString& subtype) {
  for (const char* name : {"Underline", "Highlight", "Squiggly", "StrikeOut", "Caret"})
    if (subtype == name) return true;
  return false;
}

// The document's selected text markups, in selection order.
std::vector<CReader_MarkupAnnot*> SelectedMarkups(IReader_Document* document) {
  std::vector<CReader_MarkupAnnot*> out;
  if (!document) return out;
  for (int32_t i = 0; i < document->GetSelectedAnnotCount(); ++i) {
    CReader_Annot* annot = document->GetSelectedAnnot(i);
    auto* markup = dynamic_cast<CReader_MarkupAnnot*>(annot);
    if (markup && Reader_IsTextMarkupAnnot(annot)) out.push_back(markup);
  }
  return out;
}

int32_t OpacityOf(CReader_MarkupAnnot* annot) {
  int32_t opacity = 100;
  return annot->GetOpacity(opacity) ? opacity : 100;
}

void UpdateListEntry(IReader_App* app, CReader_Annot* annot) {
  if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app)) panel->UpdateAnnot(annot, 1);
}

void RegenerateChanged(CReader_MarkupAnnot* annot) {
  annot->ClearCachedAppearance();
  annot->ResetAppearance();
  annot->NotifyChanged();
}

}  // namespace textmarkup_properties

using namespace textmarkup_properties;

bool Reader_IsTextMarkupAnnot(CReader_Annot* annot) {
  return annot && IsMarkupSubtype(annot->GetSubtype());
}

bool Reader_IsTextMarkupTool(CReader_Tool* tool) {
  if (!tool) return false;
  const CKL_ByteString name = tool->GetName();
  return IsMarkupSubtype(name) || name == "Replace";
}

void CReader_TextMarkupPropertySink::ColorChanged(uint32_t color) {
  CReader_App* app = module_->GetApp();
  IReader_Document* document = app ? app->GetActiveDocument() : nullptr;
  CReader_UndoManager* undo = app ? Reader_GetUndoManager(app) : nullptr;
  int32_t changed = 0;
  if (document && undo) {
    undo->BeginGroup(document, Reader_MakeTextMarkupCaption(app, kTextMarkupUndoColor, nullptr), 1);
    for (CReader_MarkupAnnot* annot : SelectedMarkups(document)) {
      CKL_DateTime old_date;
      const bool had_date = annot->GetModifiedDate(old_date);
      const CKL_DateTime now;
      annot->SetModifiedDate(now);
      uint32_t old_color = 0;
      if (!annot->GetColor(old_color)) old_color = 0;
      annot->SetColor(color, 0);
      RegenerateChanged(annot);
      if (CReader_MarkupPopup* popup = annot->GetPopup(false))
        popup->SetWndColor(color, 0, nullptr);
      UpdateListEntry(app, annot);
      auto* item = new CReader_TextMarkupUndoItem(app, annot);
      item->SetColors(old_color, color);
      item->SetDates(old_date, now, had_date);
      undo->AddItem(document, item, 0);
      UpdateListEntry(app, annot);
      ++changed;
    }
    undo->EndGroup(document);
  }
  CReader_Tool* tool = app ? app->GetCurrentTool() : nullptr;
  if (changed == 0 && Reader_IsTextMarkupTool(tool)) {
    module_->WriteToolColor(tool->GetName(), color);
    module_->RefreshProperties();
  }
}

void CReader_TextMarkupPropertySink::OpacityChanged(int32_t percent) {
  CReader_App* app = module_->GetApp();
  IReader_Document* document = app ? app->GetActiveDocument() : nullptr;
  CReader_UndoManager* undo = app ? Reader_GetUndoManager(app) : nullptr;
  int32_t changed = 0;
  if (document && undo) {
    const std::vector<CReader_MarkupAnnot*> selected = SelectedMarkups(document);
    const bool grouped = !dragging_ && document->GetSelectedAnnotCount() > 1;
    if (grouped)
      undo->BeginGroup(document, Reader_MakeTextMarkupCaption(app, kTextMarkupUndoOpacity, nullptr),
                       1);
    for (CReader_MarkupAnnot* annot : selected) {
      CKL_DateTime old_date;
      const bool had_date = annot->GetModifiedDate(old_date);
      const CKL_DateTime now;
      annot->SetModifiedDate(now);
      const int32_t old_opacity = OpacityOf(annot);
      annot->SetOpacity(percent);
      RegenerateChanged(annot);
      UpdateListEntry(app, annot);
      // A drag records its items once, at its end.
      if (!dragging_) {
        auto* item = new CReader_TextMarkupUndoItem(app, annot);
        item->SetOpacities(old_opacity, percent);
        item->SetDates(old_date, now, had_date);
        undo->AddItem(document, item, 0);
      }
      UpdateListEntry(app, annot);
      ++changed;
    }
    if (grouped) undo->EndGroup(document);
  }
  CReader_Tool* tool = app ? app->GetCurrentTool() : nullptr;
  if (changed == 0 && Reader_IsTextMarkupTool(tool)) {
    module_->WriteToolOpacity(tool->GetName(), percent);
    module_->RefreshProperties();
  }
}

int32_t CReader_TextMarkupPropertySink::DragBegin() {
  snapshot_.clear();
  CReader_App* app = module_->GetApp();
  IReader_Document* document = app ? app->GetActiveDocument() : nullptr;
  for (CReader_MarkupAnnot* annot : SelectedMarkups(document)) {
    Snapshot entry;
    entry.opacity = OpacityOf(annot);
    entry.had_date = annot->GetModifiedDate(entry.date);
    snapshot_[annot->GetAnnotDict()] = entry;
  }
  drag_document_ = document;
  dragging_ = true;
  return document ? document->GetSelectedAnnotCount() : 0;
}

void CReader_TextMarkupPropertySink::DragEnd() {
  CReader_App* app = module_->GetApp();
  CReader_UndoManager* undo = app ? Reader_GetUndoManager(app) : nullptr;
  IReader_Document* document = drag_document_;
  if (undo && document) {
    const bool grouped = snapshot_.size() > 1;
    if (grouped)
      undo->BeginGroup(document, Reader_MakeTextMarkupCaption(app, kTextMarkupUndoOpacity, nullptr),
                       1);
    for (CReader_MarkupAnnot* annot : SelectedMarkups(document)) {
      auto it = snapshot_.find(annot->GetAnnotDict());
      if (it == snapshot_.end()) continue;
      const int32_t opacity = OpacityOf(annot);
      CKL_DateTime date;
      const bool has_date = annot->GetModifiedDate(date);
      const Snapshot& before = it->second;
      if (opacity == before.opacity && has_date == before.had_date &&
          (!has_date || date == before.date))
        continue;
      auto* item = new CReader_TextMarkupUndoItem(app, annot);
      item->SetOpacities(before.opacity, opacity);
      item->SetDates(before.date, date, before.had_date);
      undo->AddItem(document, item, 0);
    }
    if (grouped) undo->EndGroup(document);
  }
  snapshot_.clear();
  dragging_ = false;
  drag_document_ = nullptr;
}

void CReader_TextMarkupAppEvents::OnUILanguageChanged() { module_->Relabel(); }

void CReader_TextMarkupAppEvents::OnResetToolbars() { module_->Relabel(); }

void CReader_TextMarkupAppEvents::OnCurrentToolChanged(CReader_Tool* previous,
                                                       CReader_Tool* current) {
  if (!previous || !current) return;
  const bool was = Reader_IsTextMarkupTool(previous);
  const bool is = Reader_IsTextMarkupTool(current);
  if (was == is) return;
  CReader_CommentPropertyState* state = module_->GetPropertyState();
  if (!state) return;
  if (is) {
    saved_enabled_ = state->IsActive();
    saved_visible_ = state->IsPropertyBarVisible();
    state->ShowPropertyBar(1);
    state->SetActive(1);
    return;
  }
  CReader_App* app = module_->GetApp();
  if (app && app->IsTabbedToolbarMode() && state->IsPropertyBarVisible())
    state->ShowPropertyBar(saved_visible_);
  state->SetActive(saved_enabled_);
}

void CReader_TextMarkupDocEvents::OnDocumentWillClose(IReader_Document* /*document*/) {
  if (CReader_CommentPropertyState* state = module_->GetPropertyState()) state->SetActive(0);
}

void CReader_TextMarkupDocEvents::OnDocumentActivated(IReader_Document* /*document*/) {
  CReader_App* app = module_->GetApp();
  CReader_Tool* tool = app ? app->GetCurrentTool() : nullptr;
  if (!Reader_IsTextMarkupTool(tool)) return;
  auto* markup_tool = dynamic_cast<CReader_TextMarkupTool*>(tool);
  if (CReader_CommentPropertyState* state = module_->GetPropertyState())
    state->SetActive(markup_tool && markup_tool->IsEnabled() ? 1 : 0);
}

void CReader_TextMarkupDocEvents::OnDocumentDeactivated(IReader_Document* /*document*/) {
  if (CReader_CommentPropertyState* state = module_->GetPropertyState()) state->SetActive(0);
}
