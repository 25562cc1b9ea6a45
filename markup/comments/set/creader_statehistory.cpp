#include "markup/comments/set/creader_statehistory.h"

#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/ireader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "markup/base/creader_dashpattern.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/base/panels/creader_annotlistpanel.h"
#include "markup/comments/services/reader_commentservices.h"
#include "markup/comments/undo/creader_markuppropundoitem.h"

namespace state_history_set {

// The common value rule: the first annotation's value as its getter leaves
// it, then every further one must report the property with the same value.
template <typename T, typename Get>
bool CommonValue(const std::vector<CReader_MarkupAnnot*>& annots, T initial, T fail, T& out,
                 Get get) {
  if (annots.empty()) {
    out = fail;
    return false;
  }
  T first = initial;
  get(annots[0], first);
  for (size_t i = 1; i < annots.size(); ++i) {
    T value = initial;
    if (!get(annots[i], value) || !(value == first)) {
      out = fail;
      return false;
    }
  }
  out = first;
  return true;
}

// Dates: all the same date with the same success; the earliest is kept.
template <typename Get>
bool CommonDate(const std::vector<CReader_MarkupAnnot*>& annots, CKL_DateTime& out, Get get) {
  if (annots.empty()) return false;
  bool same = true;
  CKL_DateTime first;
  const bool first_has = get(annots[0], first);
  out = first;
  for (size_t i = 1; i < annots.size(); ++i) {
    CKL_DateTime date;
    const bool has = get(annots[i], date);
    if (has != first_has || date != first) same = false;
    if (date < out) out = date;
  }
  return same;
}

}  // namespace state_history_set

CReader_StateHistory::CReader_StateHistory(CReader_Document* document)
    : app_(document ? document->GetApp() : nullptr), document_(document) {}

void CReader_StateHistory::Fill() {
  if (!dirty_) return;
  annots_.clear();
  const int32_t count = document_ ? document_->GetSelectedAnnotCount() : 0;
  for (int32_t i = 0; i < count; ++i) {
    if (auto* markup = dynamic_cast<CReader_MarkupAnnot*>(document_->GetSelectedAnnot(i)))
      annots_.push_back(markup);
  }
  dirty_ = 0;
}

int32_t CReader_StateHistory::Count() {
  Fill();
  return static_cast<int32_t>(annots_.size());
}

CReader_MarkupAnnot* CReader_StateHistory::At(int32_t i) {
  if (i < 0 || i >= Count()) return nullptr;
  return annots_[i];
}

int32_t CReader_StateHistory::CountPages() {
  Fill();
  for (CReader_MarkupAnnot* annot : annots_) {
    CReader_Page* page = annot->GetOwnerPage();
    bool known = false;
    for (CReader_Page* each : pages_) known |= each == page;
    if (!known) pages_.push_back(page);
  }
  return static_cast<int32_t>(pages_.size());
}

void CReader_StateHistory::NotifyChanged(CReader_MarkupAnnot* annot, int32_t i, int32_t n) {
  if (!annot) return;
  if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app_))
    panel->UpdateAnnot(annot, i >= n - 1 ? 1 : 0);
}

bool CReader_StateHistory::GetCommonAuthor(CKL_WideString& out) {
  Fill();
  return state_history_set::CommonValue<CKL_WideString>(
      annots_, {}, {}, out,
      [](CReader_MarkupAnnot* a, CKL_WideString& v) { return a->GetTitle(v); });
}

bool CReader_StateHistory::GetCommonSubject(CKL_WideString& out) {
  Fill();
  return state_history_set::CommonValue<CKL_WideString>(
      annots_, {}, {}, out,
      [](CReader_MarkupAnnot* a, CKL_WideString& v) { return a->GetSubject(v); });
}

bool CReader_StateHistory::GetCommonCreationDate(CKL_DateTime& out) {
  Fill();
  return state_history_set::CommonDate(annots_, out, [](CReader_MarkupAnnot* a, CKL_DateTime& v) {
    return a->GetCreationDate(v) || a->GetModifiedDate(v);
  });
}

bool CReader_StateHistory::GetCommonModifiedDate(CKL_DateTime& out) {
  Fill();
  return state_history_set::CommonDate(
      annots_, out, [](CReader_MarkupAnnot* a, CKL_DateTime& v) { return a->GetModifiedDate(v); });
}

bool CReader_StateHistory::GetCommonColor(uint32_t& out) {
  Fill();
  return state_history_set::CommonValue<uint32_t>(
      annots_, 0, 0, out, [](CReader_MarkupAnnot* a, uint32_t& v) { return a->GetColor(v); });
}

bool CReader_StateHistory::GetCommonFillColor(uint32_t& out, int32_t& no_fill) {
  Fill();
  std::pair<uint32_t, int32_t> value;
  const bool same = state_history_set::CommonValue<std::pair<uint32_t, int32_t>>(
      annots_, {0, 0}, {0, 0}, value, [](CReader_MarkupAnnot* a, std::pair<uint32_t, int32_t>& v) {
        return a->GetInteriorColor(v.first, v.second);
      });
  out = value.first;
  no_fill = value.second;
  return same;
}

bool CReader_StateHistory::GetCommonOpacity(int32_t& out) {
  Fill();
  if (annots_.empty()) {
    out = 0;
    return false;
  }
  // Annotations without "CA" are passed over until the first that has it;
  // from there on every one must have the same.
  int32_t value = 100;
  bool seen = false;
  for (CReader_MarkupAnnot* annot : annots_) {
    int32_t each = 100;
    const bool has = annot->GetOpacity(each);
    if (!seen) {
      if (has) {
        value = each;
        seen = true;
      }
      continue;
    }
    if (!has || each != value) {
      out = 0;
      return false;
    }
  }
  out = value;
  return true;
}

namespace state_history_set {

template <typename Get>
bool CommonInt(const std::vector<CReader_MarkupAnnot*>& annots, int32_t initial, int32_t& out,
               Get get) {
  return state_history_set::CommonValue<int32_t>(annots, initial, 0, out, get);
}

}  // namespace state_history_set

bool CReader_StateHistory::GetCommonBorderWidth(int32_t& out) {
  Fill();
  return state_history_set::CommonInt(
      annots_, 1, out, [](CReader_MarkupAnnot* a, int32_t& v) { return a->GetBorderWidth(v); });
}

bool CReader_StateHistory::GetCommonBorderStyle(int32_t& out) {
  Fill();
  return state_history_set::CommonInt(
      annots_, 0, out, [](CReader_MarkupAnnot* a, int32_t& v) { return a->GetBorderStyle(v); });
}

bool CReader_StateHistory::GetCommonCloudyStyle(int32_t& out) {
  Fill();
  return state_history_set::CommonInt(
      annots_, 0, out, [](CReader_MarkupAnnot* a, int32_t& v) { return a->GetBorderEffect(v); });
}

bool CReader_StateHistory::GetCommonDashPattern(CReader_DashPattern& out) {
  Fill();
  struct Pattern {
    CReader_DashPattern value;
    bool operator==(const Pattern& other) const { return value.Equals(other.value); }
  };
  Pattern result;
  const bool same = state_history_set::CommonValue<Pattern>(
      annots_, {}, {}, result,
      [](CReader_MarkupAnnot* a, Pattern& v) { return a->GetDashPattern(v.value); });
  out = result.value;
  return same;
}

bool CReader_StateHistory::GetCommonCloudIntensity(int32_t& out) {
  Fill();
  return state_history_set::CommonInt(annots_, 0, out, [](CReader_MarkupAnnot* a, int32_t& v) {
    return a->GetBorderEffectIntensity(v);
  });
}

bool CReader_StateHistory::GetCommonLineStart(int32_t& out) {
  Fill();
  return state_history_set::CommonInt(
      annots_, 0, out, [](CReader_MarkupAnnot* a, int32_t& v) { return a->GetLineStart(v); });
}

bool CReader_StateHistory::GetCommonLineEnd(int32_t& out) {
  Fill();
  return state_history_set::CommonInt(
      annots_, 0, out, [](CReader_MarkupAnnot* a, int32_t& v) { return a->GetLineEnd(v); });
}

bool CReader_StateHistory::GetCommonShowTextInLine(int32_t& out) {
  Fill();
  return state_history_set::CommonInt(annots_, 0, out, [](CReader_MarkupAnnot* a, int32_t& v) {
    v = a->QueryLineType(0);
    return true;
  });
}

bool CReader_StateHistory::GetCommonLocked(int32_t& out) {
  Fill();
  return state_history_set::CommonInt(annots_, 0, out, [](CReader_MarkupAnnot* a, int32_t& v) {
    v = a->IsLocked() ? 1 : 0;
    return true;
  });
}

bool CReader_StateHistory::GetCommonGroupable(int32_t& out) {
  Fill();
  return state_history_set::CommonInt(annots_, 0, out, [](CReader_MarkupAnnot* a, int32_t& v) {
    v = a->CanRotate() ? 1 : 0;
    return true;
  });
}

bool CReader_StateHistory::AllSupportDefaults() {
  Fill();
  for (CReader_MarkupAnnot* annot : annots_)
    if (!annot->CanEditText()) return false;
  return true;
}

int32_t CReader_StateHistory::GetUnsupportedMask() {
  Fill();
  int32_t mask = 0;
  for (CReader_MarkupAnnot* annot : annots_) mask |= 0x3FFF & ~annot->GetPropertyMask();
  return mask;
}

int32_t CReader_StateHistory::GetUnsupportedMask2() {
  Fill();
  int32_t mask = 0;
  for (CReader_MarkupAnnot* annot : annots_) mask |= 0x77 & ~annot->GetPropertyMask2();
  return mask;
}

int32_t CReader_StateHistory::GetUnsupportedMask3() {
  Fill();
  int32_t mask = 0;
  for (CReader_MarkupAnnot* annot : annots_) mask |= 1 & ~annot->IsCommentType();
  return mask;
}

bool CReader_StateHistory::SaveAsDefaults() {
  CReader_SettingsStore* store = app_ ? app_->GetSettingsStore() : nullptr;
  if (!store) return false;
  Fill();
  for (CReader_MarkupAnnot* annot : annots_) annot->SaveDefaults(store, CKL_WideString());
  return true;
}

void CReader_StateHistory::ChangeEach(bool views_before, bool appearance, bool record,
                                      const Change& change, const CReader_OpacityMap* remembered) {
  Fill();
  CReader_UndoManager* undo = record ? Reader_GetUndoManager(app_) : nullptr;
  const int32_t n = static_cast<int32_t>(annots_.size());
  for (int32_t i = 0; i < n; ++i) {
    CReader_MarkupAnnot* annot = annots_[i];
    CKL_DateTime old_date;
    annot->GetModifiedDate(old_date);
    if (remembered) {
      auto found = remembered->find(annot);
      if (found != remembered->end()) old_date = found->second.modified;
    }
    if (views_before) annot->NotifyChanged();
    CReader_MarkupPropUndoItem* item = undo ? new CReader_MarkupPropUndoItem(annot) : nullptr;
    change(annot, item);
    if (appearance) {
      annot->ResetAppearance();
      annot->NotifyChanged();
    }
    const CKL_DateTime now;
    annot->SetModifiedDate(now);
    if (item) {
      item->SetDates(old_date, now);
      undo->AddItem(document_, item, 0);
    }
    NotifyChanged(annot, i, n);
  }
}

bool CReader_StateHistory::SetAuthor(const CKL_WideString& text) {
  ChangeEach(false, false, true, [&](CReader_MarkupAnnot* a, CReader_MarkupPropUndoItem* item) {
    CKL_WideString old;
    a->GetTitle(old);
    a->SetTitle(text);
    if (CReader_MarkupPopup* popup = a->GetPopup(true)) {
      popup->SetWndAuthor(text, nullptr);
      popup->RepaintVisibleWnd(nullptr);
    }
    if (item) item->SetAuthor(old, text);
  });
  return true;
}

bool CReader_StateHistory::SetSubject(const CKL_WideString& text) {
  ChangeEach(false, false, true, [&](CReader_MarkupAnnot* a, CReader_MarkupPropUndoItem* item) {
    CKL_WideString old;
    a->GetSubject(old);
    a->SetSubject(text);
    if (CReader_MarkupPopup* popup = a->GetPopup(true)) {
      popup->SetWndSubject(text, nullptr);
      popup->RepaintVisibleWnd(nullptr);
    }
    if (item) item->SetSubject(old, text);
  });
  return true;
}

bool CReader_StateHistory::SetColor(uint32_t color, bool has_color) {
  ChangeEach(false, true, true, [&](CReader_MarkupAnnot* a, CReader_MarkupPropUndoItem* item) {
    uint32_t old = 0;
    const bool old_has = a->GetColor(old);
    a->SetColor(color, has_color ? 0 : 1);
    int32_t width = 1;
    a->GetBorderWidth(width);
    if (CReader_Page* page = a->GetOwnerPage()) {
      CKL_FloatRect rect = a->GetRect();
      rect.Normalize();
      const float by = static_cast<float>(width) + 5.0f;
      page->InvalidateRects(nullptr, {CKL_FloatRect(rect.left - by, rect.right + by,
                                                    rect.bottom - by, rect.top + by)});
    }
    if (CReader_MarkupPopup* popup = a->GetPopup(true)) {
      popup->SetWndColor(color, has_color ? 0 : 1, nullptr);
      popup->RepaintVisibleWnd(nullptr);
    }
    if (item) item->SetColor(old, old_has, color, has_color);
  });
  return true;
}

bool CReader_StateHistory::SetFillColor(uint32_t color, bool no_fill) {
  ChangeEach(false, true, true, [&](CReader_MarkupAnnot* a, CReader_MarkupPropUndoItem* item) {
    uint32_t old = 0;
    int32_t old_none = 0;
    a->GetInteriorColor(old, old_none);
    a->SetInteriorColor(color, no_fill ? 1 : 0);
    if (item) item->SetFillColor(old, old_none != 0, color, no_fill);
  });
  return true;
}

bool CReader_StateHistory::SetOpacity(int32_t percent, bool record_undo,
                                      const CReader_OpacityMap* remembered) {
  ChangeEach(
      false, true, record_undo,
      [&](CReader_MarkupAnnot* a, CReader_MarkupPropUndoItem* item) {
        int32_t old = 100;
        a->GetOpacity(old);
        if (remembered) {
          auto found = remembered->find(a);
          if (found != remembered->end()) old = found->second.opacity;
        }
        a->SetOpacity(percent);
        if (item) item->SetOpacity(old, percent);
      },
      remembered);
  return true;
}

void CReader_StateHistory::RememberOpacities(CReader_OpacityMap& map) {
  Fill();
  for (CReader_MarkupAnnot* annot : annots_) {
    CReader_OpacityRecord record;
    if (!annot->GetOpacity(record.opacity)) record.opacity = 100;
    annot->GetModifiedDate(record.modified);
    map[annot] = record;
  }
}

bool CReader_StateHistory::SetBorderWidth(int32_t width) {
  ChangeEach(true, true, true, [&](CReader_MarkupAnnot* a, CReader_MarkupPropUndoItem* item) {
    int32_t old = 1;
    a->GetBorderWidth(old);
    a->SetBorderWidth(width);
    if (item) item->SetBorderWidth(old, width);
  });
  return true;
}

bool CReader_StateHistory::SetBorderStyle(int32_t code) {
  ChangeEach(true, true, true, [&](CReader_MarkupAnnot* a, CReader_MarkupPropUndoItem* item) {
    int32_t old = 0;
    a->GetBorderStyle(old);
    a->SetBorderStyle(code);
    if (item) item->SetBorderStyle(old, code);
  });
  return true;
}

bool CReader_StateHistory::SetCloudyStyle(int32_t style, bool refresh) {
  ChangeEach(true, refresh, true, [&](CReader_MarkupAnnot* a, CReader_MarkupPropUndoItem* item) {
    int32_t old = 0;
    a->GetBorderEffect(old);
    a->SetBorderEffect(style);
    if (item) item->SetCloudyStyle(old, style);
  });
  return true;
}

bool CReader_StateHistory::SetDashPattern(CReader_DashPattern pattern) {
  const int32_t new_style = Reader_DashPatternToStyle(pattern);
  ChangeEach(false, true, true, [&](CReader_MarkupAnnot* a, CReader_MarkupPropUndoItem* item) {
    CReader_DashPattern old;
    a->GetDashPattern(old);
    a->SetDashPattern(pattern);
    if (item) item->SetDashStyle(Reader_DashPatternToStyle(old), new_style);
  });
  return true;
}

bool CReader_StateHistory::SetCloudIntensity(int32_t value, bool refresh) {
  ChangeEach(true, refresh, true, [&](CReader_MarkupAnnot* a, CReader_MarkupPropUndoItem* item) {
    int32_t old = 0;
    a->GetBorderEffectIntensity(old);
    a->SetBorderEffectIntensity(value);
    if (item) item->SetCloudIntensity(old, value);
  });
  return true;
}

bool CReader_StateHistory::SetLineStart(int32_t code) {
  ChangeEach(true, true, true, [&](CReader_MarkupAnnot* a, CReader_MarkupPropUndoItem* item) {
    int32_t old = 0;
    a->GetLineStart(old);
    a->SetLineStart(code);
    if (item) item->SetLineStart(old, code);
  });
  return true;
}

bool CReader_StateHistory::SetLineEnd(int32_t code) {
  ChangeEach(true, true, true, [&](CReader_MarkupAnnot* a, CReader_MarkupPropUndoItem* item) {
    int32_t old = 0;
    a->GetLineEnd(old);
    a->SetLineEnd(code);
    if (item) item->SetLineEnd(old, code);
  });
  return true;
}

bool CReader_StateHistory::SetShowTextInLine(int32_t flag) {
  ChangeEach(true, true, true, [&](CReader_MarkupAnnot* a, CReader_MarkupPropUndoItem* item) {
    a->SetLineType(flag);
    if (item) item->SetShowTextInLine(flag);
  });
  return true;
}

bool CReader_StateHistory::ResetPopupLocations() {
  Fill();
  CReader_DocView* view = document_ ? document_->GetCurrentView() : nullptr;
  for (CReader_MarkupAnnot* annot : annots_) {
    CReader_MarkupPopup* popup = annot->GetPopup(true);
    if (!popup) continue;
    popup->PlaceWndDefault(nullptr);
    CReader_Page* page = annot->GetOwnerPage();
    CReader_PageView* page_view = page && view ? page->GetPageViewOfDocView(view) : nullptr;
    if (!page_view) continue;
    KL_RECT page_rect{};
    page_view->GetPageRect(&page_rect);
    CKL_FloatRect rect = annot->GetRect();
    rect.Normalize();
    KL_RECT window{};
    Reader_PopupRectToWindow(page_view, rect.left, rect.right, rect.bottom, rect.top, &window,
                             1.0f / 72);
    const KL_RECT placed{page_rect.right - kPopupDefaultWidth, window.top, page_rect.right,
                         window.top + kPopupDefaultHeight};
    CKL_FloatRect back;
    Reader_WindowRectToPopup(page_view, placed.left, placed.top, placed.right, placed.bottom, &back,
                             1.0f / 72);
    popup->SetRect(back);
  }
  return true;
}
