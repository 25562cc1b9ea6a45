#include "media/pages/creader_soundsettingpage.h"

#include <algorithm>
#include <cstdio>

#include "annot/actions/creader_dialogservice.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "media/core/media_strings.h"
#include "media/screen/creader_mediaundoitem.h"
#include "media/screen/creader_soundannot.h"
#include "pdf/document/cpdf_dictionary.h"
#include "platform/win/win.h"

namespace sound_setting_page {

// The list entries and the names written for them.
struct Icon {
  const char16_t* label;
  const char* name;
};
constexpr Icon kIcons[] = {{u"Ear", "Ear"}, {u"Microphone", "Mic"}, {u"Sound", "Sound"}};

std::vector<CReader_SoundAnnot*> Sounds(const std::vector<CReader_Annot*>& annots) {
  std::vector<CReader_SoundAnnot*> out;
  for (CReader_Annot* annot : annots)
    if (CReader_SoundAnnot* sound = Media_AsSoundAnnot(annot)) out.push_back(sound);
  return out;
}

}  // namespace sound_setting_page

namespace ssp = sound_setting_page;

CReader_SoundSettingPage::CReader_SoundSettingPage(CReader_App* app)
    : CReader_MediaPage(app, kTemplateId), icons_(app) {}

CKL_WideString CReader_SoundSettingPage::GetTitle() { return Text(kMediaStringAppearance); }

int32_t CReader_SoundSettingPage::AppliesTo(int32_t kind, CReader_PropertySource* source) {
  if (kind != 0 || !source) return 0;
  std::vector<CKL_WideString> kinds;
  source->GetKinds(&kinds);
  return std::all_of(kinds.begin(), kinds.end(),
                     [](const CKL_WideString& name) { return name == u"Sound"; })
             ? 1
             : 0;
}

int32_t CReader_SoundSettingPage::IconOfName(const CPDF_Dictionary* annot_dict) {
  if (!annot_dict) return -1;
  const CKL_ByteString name = annot_dict->GetString("Name");
  if (name == "Ear") return 0;
  if (name == "Microphone" || name == "Mic") return 1;
  return 2;
}

BOOL CReader_SoundSettingPage::OnInitDialog() {
  CReader_MediaPage::OnInitDialog();
  icons_.SubclassDlgItem(kIconList, this);
  opacity_edit_.SubclassDlgItem(kOpacityEdit, this);
  opacity_edit_.SetIntegerMode(true);
  slider_.SubclassDlgItem(kOpacitySlider, this);
  slider_.SetApp(app_);
  slider_.SetRange(0, 100);
  slider_.SetPos(100);
  opacity_ = 100;
  ::SendMessageW(opacity_edit_.m_hWnd, EM_LIMITTEXT, 5, 0);
  react_ = true;
  for (int32_t i = 0; i < 3; ++i) {
    icons_.AddItem(CKL_WideString(ssp::kIcons[i].label), i);
    ::SendMessageW(icons_.m_hWnd, LB_SETITEMHEIGHT, static_cast<WPARAM>(i),
                   CMA_SoundIconListBox::kItemHeight);
  }
  Media_SizeColorSwatch(::GetDlgItem(m_hWnd, kColorButton));
  return TRUE;
}

void CReader_SoundSettingPage::ShowOpacity() {
  char text[16];
  std::snprintf(text, sizeof(text), "%d", static_cast<int>(opacity_));
  ::SetWindowTextW(opacity_edit_.m_hWnd, CKL_WideString::FromLocal(text));
}

void CReader_SoundSettingPage::Update() {
  CReader_Document* document = ActiveDocument();
  CReader_SoundAnnot* focus = document ? Media_AsSoundAnnot(document->GetFocusAnnot()) : nullptr;
  // Another kind of focus keeps what the page showed.
  if (!focus) return;
  document_ = document;
  opacity_ = focus->GetOpacity();
  uint32_t color = 0;
  color_ = focus->GetColor(color) ? color : 0;
  if (m_hWnd) {
    icons_.SetIconColor(color_);
    ::SendMessageW(icons_.m_hWnd, LB_SETCURSEL,
                   static_cast<WPARAM>(IconOfName(focus->GetAnnotDict())), 0);
    // Loading the controls is no edit.
    react_ = false;
    ShowOpacity();
    react_ = true;
    slider_.SetPos(opacity_);
    ::InvalidateRect(::GetDlgItem(m_hWnd, kColorButton), nullptr, TRUE);
    ::InvalidateRect(icons_.m_hWnd, nullptr, TRUE);
  }
  collected_.clear();
  snapshot_.clear();
  const int32_t count = document->GetSelectedAnnotCount();
  for (int32_t i = 0; i < count; ++i) {
    CReader_Annot* annot = document->GetSelectedAnnot(i);
    if (CReader_SoundAnnot* sound = Media_AsSoundAnnot(annot)) {
      collected_.push_back(annot);
      snapshot_.push_back(sound->GetOpacity());
    }
  }
}

BOOL CReader_SoundSettingPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (id == kIconList && code == LBN_SELCHANGE) {
    OnIconChanged();
    return TRUE;
  }
  if (id == kColorButton && code == BN_CLICKED) {
    OnColorClicked();
    return TRUE;
  }
  if (id == kOpacityEdit && code == EN_CHANGE) {
    if (react_) OnOpacityEdited();
    return TRUE;
  }
  if (id == kOpacityEdit && code == EN_KILLFOCUS) {
    CommitOpacity();
    return TRUE;
  }
  if (id == IDOK || id == IDCANCEL) return TRUE;
  return CReader_MediaPage::OnCommand(wParam, lParam);
}

BOOL CReader_SoundSettingPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->idFrom == kOpacitySlider && header->code == NM_RELEASEDCAPTURE) {
    *result = 0;
    return TRUE;
  }
  return CReader_MediaPage::OnNotify(wParam, lParam, result);
}

BOOL CReader_SoundSettingPage::OnMessage(UINT message, WPARAM wParam, LPARAM lParam,
                                         LRESULT* result) {
  if (message == CReader_FocusSlider::kLostFocus) {
    CommitOpacity();
    *result = 0;
    return TRUE;
  }
  if (message == CReader_FocusSlider::kGainedFocus) {
    *result = 0;
    return TRUE;
  }
  return CReader_MediaPage::OnMessage(message, wParam, lParam, result);
}

void CReader_SoundSettingPage::OnIconChanged() {
  const LRESULT entry = ::SendMessageW(icons_.m_hWnd, LB_GETCURSEL, 0, 0);
  if (entry < 0 || entry > 2 || !document_) return;
  const int32_t icon =
      static_cast<int32_t>(::SendMessageW(icons_.m_hWnd, LB_GETITEMDATA, entry, 0));
  for (CReader_SoundAnnot* sound : ssp::Sounds(collected_)) {
    PushItem(new CReader_SoundIconUndoItem(sound, Text(kMediaStringChangeSoundIcon),
                                           sound->GetAnnotDict()->GetString("Name")));
    sound->SetIconName(icon);
    Refresh(sound);
  }
  if (!collected_.empty()) document_->SetChangeMark();
}

void CReader_SoundSettingPage::OnColorClicked() {
  HWND button = ::GetDlgItem(m_hWnd, kColorButton);
  CReader_DialogService* dialogs = CReader_GlobalWnd::FromApp(app_);
  if (!button || !dialogs) return;
  RECT anchor{};
  ::GetWindowRect(button, &anchor);
  uint32_t chosen = color_;
  if (!dialogs->PickColor(m_hWnd, anchor, color_, &chosen)) return;
  color_ = chosen;
  icons_.SetIconColor(color_);
  ::InvalidateRect(button, nullptr, TRUE);
  ::InvalidateRect(icons_.m_hWnd, nullptr, TRUE);
  for (CReader_SoundAnnot* sound : ssp::Sounds(collected_)) {
    uint32_t old = 0;
    sound->GetColor(old);
    if (old == chosen) continue;
    sound->SetColor(chosen);
    Refresh(sound);
    if (document_) document_->SetChangeMark();
    auto* item = new CReader_MediaColorUndoItem(sound, Text(kMediaStringChangeSoundColor));
    item->Set(old, chosen);
    PushItem(item);
  }
}

void CReader_SoundSettingPage::ApplyOpacity() {
  bool changed = false;
  for (CReader_SoundAnnot* sound : ssp::Sounds(collected_)) {
    if (sound->GetOpacity() == opacity_) continue;
    sound->SetOpacity(opacity_);
    Refresh(sound);
    changed = true;
  }
  if (changed && document_) document_->SetChangeMark();
}

void CReader_SoundSettingPage::OnOpacityEdited() {
  // Not a number reads as 0; the value is held to 0-100.
  opacity_ = std::clamp<int32_t>(opacity_edit_.GetIntValue(), 0, 100);
  slider_.SetPos(opacity_);
  ApplyOpacity();
}

void CReader_SoundSettingPage::OnHScroll(UINT code, UINT pos, FwWnd* scroll_bar) {
  if (!scroll_bar || scroll_bar->m_hWnd != slider_.m_hWnd) {
    CReader_MediaPage::OnHScroll(code, pos, scroll_bar);
    return;
  }
  opacity_ = slider_.GetPos();
  ShowOpacity();  // the edit's reaction runs
  ApplyOpacity();
}

void CReader_SoundSettingPage::CommitOpacity() {
  const std::vector<CReader_SoundAnnot*> sounds = ssp::Sounds(collected_);
  for (size_t i = 0; i < sounds.size() && i < snapshot_.size(); ++i) {
    if (snapshot_[i] == opacity_) continue;
    auto* item = new CReader_MediaNumberUndoItem(sounds[i], Text(kMediaStringChangeSoundOpacity));
    item->Set(sounds[i]->GetAnnotDict(), "CA", snapshot_[i] / 100.0f, opacity_ / 100.0f, true);
    PushItem(item);
  }
}

void CReader_SoundSettingPage::OnDrawItem(int id, DRAWITEMSTRUCT* item) {
  if (id != static_cast<int>(kColorButton) || !item) {
    CReader_MediaPage::OnDrawItem(id, item);
    return;
  }
  // Black (or no colour) shows the frame alone.
  const COLORREF color = color_;
  Media_DrawColorSwatch(*item, color_ ? &color : nullptr);
}
