#include "media/pages/creader_screensettingpage.h"

#include <algorithm>

#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "base/ckl_objectarray.h"
#include "media/core/media_document.h"
#include "media/core/media_renditions.h"
#include "media/core/media_strings.h"
#include "media/pages/cma_addrenditionmenu.h"
#include "media/screen/creader_mediaundoitem.h"
#include "media/screen/creader_renditionundoitem.h"
#include "media/screen/creader_screenannot.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_aaction.h"
#include "pdf/interactive/cpdf_action.h"
#include "platform/win/win.h"

namespace screen_setting_page {

// The trigger of each event list position: Mouse Up, Page Visible, Page
// Invisible, Page Enter, Page Exit, Mouse Down, Mouse Enter, Mouse Exit,
// On Receive Focus, On Lose Focus.
constexpr int32_t kTriggerOfPosition[] = {3, 8, 9, 6, 7, 2, 0, 1, 4, 5};

CKL_WideString WindowText(HWND window) {
  const int length = ::GetWindowTextLengthW(window);
  std::vector<char16_t> text(static_cast<size_t>(std::max(length, 0)) + 1, u'\0');
  ::GetWindowTextW(window, text.data(), length + 1);
  return CKL_WideString(text.data());
}

void AddEntry(HWND list, const CKL_WideString& name, CPDF_Dictionary* rendition, int at = -1) {
  const LRESULT index =
      ::SendMessageW(list, at < 0 ? LB_ADDSTRING : LB_INSERTSTRING, static_cast<WPARAM>(at),
                     reinterpret_cast<LPARAM>(static_cast<const char16_t*>(name)));
  if (index >= 0)
    ::SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(index),
                   reinterpret_cast<LPARAM>(rendition));
}

}  // namespace screen_setting_page

namespace ssp2 = screen_setting_page;

CReader_ScreenSettingPage::CReader_ScreenSettingPage(CReader_App* app)
    : CReader_MediaPage(app, kTemplateId) {}

CKL_WideString CReader_ScreenSettingPage::GetTitle() { return Text(kMediaStringSettings); }

int32_t CReader_ScreenSettingPage::AppliesTo(int32_t kind, CReader_PropertySource* source) {
  if (kind != 0 || !source || source->CountSelected() <= 0) return 0;
  std::vector<CKL_WideString> kinds;
  source->GetKinds(&kinds);
  return !kinds.empty() &&
                 std::all_of(kinds.begin(), kinds.end(),
                             [](const CKL_WideString& name) { return name == u"Screen Movie"; })
             ? 1
             : 0;
}

int32_t CReader_ScreenSettingPage::TriggerOfPosition(int32_t position) {
  return position >= 0 && position < kEventCount ? ssp2::kTriggerOfPosition[position]
                                                 : kTriggerMouseUp;
}

int32_t CReader_ScreenSettingPage::TriggerOfEventText(const CKL_WideString& text) const {
  const std::vector<CKL_WideString> names = Media_SplitLines(Text(kMediaStringTriggerEvents), 12);
  for (size_t i = 0; i < names.size() && i < static_cast<size_t>(kEventCount); ++i)
    if (names[i] == text) return ssp2::kTriggerOfPosition[i];
  return kTriggerMouseUp;
}

CPDF_Dictionary* CReader_ScreenSettingPage::EventAction(CReader_ScreenAnnot* screen,
                                                        int32_t trigger) {
  if (!screen) return nullptr;
  if (trigger == kTriggerMouseUp) return screen->GetPlayAction();
  return CPDF_AAction(screen->GetAdditionalActions()).GetAction(trigger).GetDict();
}

BOOL CReader_ScreenSettingPage::OnInitDialog() {
  CReader_MediaPage::OnInitDialog();
  FillList(kEventList, kMediaStringTriggerEvents, 12);
  return TRUE;
}

int32_t CReader_ScreenSettingPage::CurrentTrigger() const {
  HWND list = ::GetDlgItem(m_hWnd, kEventList);
  if (::SendMessageW(list, CB_GETCURSEL, 0, 0) < 0) return -1;
  return TriggerOfEventText(ssp2::WindowText(list));
}

void CReader_ScreenSettingPage::Update() {
  document_ = ActiveDocument();
  Media_CollectSelectedScreens(document_, kMediaKindMultimedia, collected_);
  if (!m_hWnd) return;
  CReader_ScreenAnnot* screen =
      collected_.size() == 1 ? Media_AsScreenAnnot(collected_[0]) : nullptr;
  if (screen) {
    ::SetDlgItemTextW(m_hWnd, kTitleEdit, screen->GetTitle());
    ::SetDlgItemTextW(m_hWnd, kAltTextEdit, screen->GetContents());
    ::SendDlgItemMessageW(m_hWnd, kEventList, CB_SETCURSEL, static_cast<WPARAM>(event_), 0);
    FillRenditions();
  } else {
    for (int id : {kEventList, kRenditionList, kUpButton, kDownButton, kAddButton, kEditButton,
                   kDeleteButton})
      ::EnableWindow(::GetDlgItem(m_hWnd, id), FALSE);
    ::SetDlgItemTextW(m_hWnd, kTitleEdit, u"");
    ::SetDlgItemTextW(m_hWnd, kAltTextEdit, u"");
  }
  for (int id : {kTitleEdit, kAltTextEdit})
    ::SendDlgItemMessageW(m_hWnd, id, EM_SETMODIFY, FALSE, 0);
}

void CReader_ScreenSettingPage::FillRenditions() {
  HWND list = ::GetDlgItem(m_hWnd, kRenditionList);
  ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
  CReader_ScreenAnnot* screen = collected_.empty() ? nullptr : Media_AsScreenAnnot(collected_[0]);
  const int32_t trigger = CurrentTrigger();
  if (screen && trigger >= 0) {
    CKL_WideStringArray names;
    std::vector<CPDF_Dictionary*> renditions;
    screen->GetRenditionNames(trigger, names, renditions);
    for (size_t i = 0; i < renditions.size() && i < static_cast<size_t>(names.GetSize()); ++i)
      ssp2::AddEntry(list, names[static_cast<int>(i)], renditions[i]);
  }
  if (::SendMessageW(list, LB_GETCOUNT, 0, 0) > 0) ::SendMessageW(list, LB_SETCURSEL, 0, 0);
  UpdateButtons();
}

void CReader_ScreenSettingPage::UpdateButtons() {
  HWND list = ::GetDlgItem(m_hWnd, kRenditionList);
  const LRESULT count = ::SendMessageW(list, LB_GETCOUNT, 0, 0);
  const LRESULT selected = ::SendMessageW(list, LB_GETCURSEL, 0, 0);
  const bool several = selected >= 0 && count > 1;
  ::EnableWindow(::GetDlgItem(m_hWnd, kUpButton), several && selected > 0);
  ::EnableWindow(::GetDlgItem(m_hWnd, kDownButton), several && selected < count - 1);
  ::EnableWindow(::GetDlgItem(m_hWnd, kEditButton), selected >= 0);
  ::EnableWindow(::GetDlgItem(m_hWnd, kDeleteButton), selected >= 0);
}

BOOL CReader_ScreenSettingPage::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
    const HWND focus = ::GetFocus();
    for (int id : {kAddButton, kEditButton, kDeleteButton, kUpButton, kDownButton}) {
      if (focus && focus == ::GetDlgItem(m_hWnd, id)) {
        ::SendMessageW(m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                       reinterpret_cast<LPARAM>(focus));
        return TRUE;
      }
    }
  }
  return CReader_MediaPage::PreTranslateMessage(msg);
}

BOOL CReader_ScreenSettingPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (id == kEventList && code == CBN_SELCHANGE) {
    const LRESULT position = SendDlgItemMessage(kEventList, CB_GETCURSEL);
    if (position >= 0) event_ = static_cast<int32_t>(position);
    FillRenditions();
    return TRUE;
  }
  if (id == kRenditionList && code == LBN_SELCHANGE) {
    UpdateButtons();
    return TRUE;
  }
  if ((id == kTitleEdit || id == kAltTextEdit) && code == EN_KILLFOCUS) {
    OnTextLeft(id);
    return TRUE;
  }
  if (code == BN_CLICKED) {
    switch (id) {
      case kAddButton:
        OnAdd();
        return TRUE;
      case kEditButton:
        OnEdit();
        return TRUE;
      case kDeleteButton:
        OnDelete();
        return TRUE;
      case kUpButton:
        OnMove(-1);
        return TRUE;
      case kDownButton:
        OnMove(1);
        return TRUE;
      default:
        break;
    }
  }
  if (id == IDOK || id == IDCANCEL) return TRUE;
  return CReader_MediaPage::OnCommand(wParam, lParam);
}

void CReader_ScreenSettingPage::OnTextLeft(int id) {
  if (!::IsWindowVisible(m_hWnd)) return;
  if (!::SendDlgItemMessageW(m_hWnd, id, EM_GETMODIFY, 0, 0)) return;
  ::SendDlgItemMessageW(m_hWnd, id, EM_SETMODIFY, FALSE, 0);
  const bool title = id == kTitleEdit;
  const CKL_WideString text = ssp2::WindowText(::GetDlgItem(m_hWnd, id));
  const CKL_WideString caption = Text(title ? kMediaStringChangeTitle : kMediaStringChangeAltText);
  if (!document_ || collected_.empty()) return;
  CReader_UndoManager* undo = Reader_GetUndoManager(app_);
  const bool group = undo && collected_.size() > 1;
  if (group) undo->BeginGroup(document_, caption, 1);
  for (CReader_Annot* annot : collected_) {
    CReader_ScreenAnnot* screen = Media_AsScreenAnnot(annot);
    if (!screen) continue;
    const CKL_WideString old = title ? screen->GetTitle() : screen->GetContents();
    if (!title && old == text) continue;
    if (title)
      screen->SetTitle(text);
    else
      screen->SetContents(text);
    Refresh(screen);
    auto* item = new CReader_MediaTextUndoItem(screen, caption);
    item->Set(screen->GetAnnotDict(), title ? "T" : "Contents", old, text, false);
    PushItem(item);
  }
  if (group) undo->EndGroup(document_);
  document_->SetChangeMark();
}

void CReader_ScreenSettingPage::OnAdd() {
  const int32_t trigger = CurrentTrigger();
  if (trigger < 0) return;
  RECT anchor{};
  ::GetWindowRect(::GetDlgItem(m_hWnd, kAddButton), &anchor);
  CMA_AddRenditionMenu menu(app_, anchor.left, anchor.top, anchor.right, anchor.bottom, this);
  menu.SetTrigger(trigger);
  if (menu.DoModal() != IDOK) return;
  HWND list = ::GetDlgItem(m_hWnd, kRenditionList);
  if (menu.GetRendition()) ssp2::AddEntry(list, menu.GetName(), menu.GetRendition());
  if (::SendMessageW(list, LB_GETCOUNT, 0, 0) > 0) ::SendMessageW(list, LB_SETCURSEL, 0, 0);
  UpdateButtons();
}

void CReader_ScreenSettingPage::OnEdit() {
  HWND list = ::GetDlgItem(m_hWnd, kRenditionList);
  const LRESULT entry = ::SendMessageW(list, LB_GETCURSEL, 0, 0);
  if (!document_ || !document_->GetPDFDocument() || entry < 0 || CurrentTrigger() < 0) return;
  auto* rendition = reinterpret_cast<CPDF_Dictionary*>(
      ::SendMessageW(list, LB_GETITEMDATA, static_cast<WPARAM>(entry), 0));
  if (!rendition || reinterpret_cast<LRESULT>(rendition) == LB_ERR) return;
  EditRendition(rendition, static_cast<int32_t>(entry));
}

void CReader_ScreenSettingPage::OnDelete() {
  HWND list = ::GetDlgItem(m_hWnd, kRenditionList);
  const LRESULT entry = ::SendMessageW(list, LB_GETCURSEL, 0, 0);
  if (!document_ || entry < 0) return;
  auto* rendition = reinterpret_cast<CPDF_Dictionary*>(
      ::SendMessageW(list, LB_GETITEMDATA, static_cast<WPARAM>(entry), 0));
  ::SendMessageW(list, LB_DELETESTRING, static_cast<WPARAM>(entry), 0);
  const int32_t trigger = CurrentTrigger();
  CReader_ScreenAnnot* screen = collected_.empty() ? nullptr : Media_AsScreenAnnot(collected_[0]);
  CPDF_Dictionary* action = trigger >= 0 ? EventAction(screen, trigger) : nullptr;
  if (action && rendition) {
    auto* item = new CReader_RenditionListUndoItem(screen->GetOwnerPage(), action,
                                                   static_cast<int32_t>(entry),
                                                   Text(kMediaStringRemoveRendition));
    item->MarkRemoved();
    PushItem(item);
    CPDF_Action play(action);
    play.RemoveRendition(rendition);
    if (play.CountRenditions() == 0) Media_DetachRenditionAction(action);
    document_->SetChangeMark();
  }
  const LRESULT count = ::SendMessageW(list, LB_GETCOUNT, 0, 0);
  if (count > 0)
    ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(std::min<LRESULT>(entry, count - 1)), 0);
  UpdateButtons();
}

void CReader_ScreenSettingPage::OnMove(int32_t step) {
  HWND list = ::GetDlgItem(m_hWnd, kRenditionList);
  const LRESULT entry = ::SendMessageW(list, LB_GETCURSEL, 0, 0);
  const LRESULT count = ::SendMessageW(list, LB_GETCOUNT, 0, 0);
  const LRESULT target = entry + step;
  if (entry < 0 || target < 0 || target >= count) return;
  auto* rendition = reinterpret_cast<CPDF_Dictionary*>(
      ::SendMessageW(list, LB_GETITEMDATA, static_cast<WPARAM>(entry), 0));
  const CPDF_Dictionary* original_entry = rendition;
  const int length = static_cast<int>(::SendMessageW(list, LB_GETTEXTLEN, entry, 0));
  std::vector<char16_t> name(static_cast<size_t>(std::max(length, 0)) + 1, u'\0');
  ::SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(entry),
                 reinterpret_cast<LPARAM>(name.data()));
  ::SendMessageW(list, LB_DELETESTRING, static_cast<WPARAM>(entry), 0);
  ssp2::AddEntry(list, CKL_WideString(name.data()), rendition, static_cast<int>(target));
  ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(target), 0);
  const int32_t trigger = CurrentTrigger();
  CPDF_Document* pdf = document_ ? document_->GetPDFDocument() : nullptr;
  if (pdf && rendition && trigger >= 0 && !rendition->GetObjNum()) {
    // A direct rendition goes with its entry; its copy takes its place.
    CPDF_Object* copy = rendition->Clone(false);
    rendition = copy ? copy->AsDictionary() : nullptr;
    if (!rendition && copy) copy->Release();
    ::SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(target),
                   reinterpret_cast<LPARAM>(rendition));
  }
  if (pdf && rendition && trigger >= 0) {
    for (CReader_Annot* annot : collected_) {
      CReader_ScreenAnnot* screen = Media_AsScreenAnnot(annot);
      CPDF_Dictionary* action = EventAction(screen, trigger);
      if (!action) continue;
      CPDF_Action play(action);
      play.RemoveRendition(original_entry);
      play.InsertRendition(pdf, rendition, static_cast<int>(target));
      auto* item = new CReader_RenditionListUndoItem(screen->GetOwnerPage(), action,
                                                     static_cast<int32_t>(target),
                                                     Text(kMediaStringMoveRendition));
      if (entry < target)
        item->MarkMovedDown();
      else
        item->MarkMovedUp();
      PushItem(item);
      document_->SetChangeMark();
    }
  }
  UpdateButtons();
}
