#include "dialogs/cpdf_dlgpreffullscreen.h"

#include "app/core/config/creader_preferences.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_transitioneffect.h"
#include "dialogs/reader_choosecolor.h"
#include "platform/win/win.h"

namespace preffullscreen {

constexpr CPDF_PrefCheckRow kChecks[] = {
    {1336, &CReader_Preferences::bFulScreenShowScrollbar},
    {1379, &CReader_Preferences::bFulScreenShowStatusBar},
    {1341, &CReader_Preferences::bFulScreenShowTabBar},
    {1340, &CReader_Preferences::bFulScreenShowBookmark},
    {1342, &CReader_Preferences::bFulScreenShowMenuBar},
    {1343, &CReader_Preferences::bFulScreenShowExitBtn},
    {1344, &CReader_Preferences::bFulScreenSinglePageMode},
    {1345, &CReader_Preferences::bFulScreenShowHandDown},
    {CPDF_DlgPrefFullScreen::kIgnoreTransitions, &CReader_Preferences::bFulScreenIgnoreTrans},
    {CPDF_DlgPrefFullScreen::kNavigationDirection, &CReader_Preferences::bFulScreenNavCtrlDi},
};

CKL_WideString ComboText(HWND combo, LRESULT index) {
  const LRESULT length = ::SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length <= 0) return CKL_WideString();
  std::u16string buffer(static_cast<size_t>(length) + 1, u'\0');
  ::SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(buffer.data()));
  return CKL_WideString(buffer.c_str());
}

LRESULT AddText(HWND combo, const CKL_WideString& text) {
  return ::SendMessageW(combo, CB_ADDSTRING, 0,
                        reinterpret_cast<LPARAM>(static_cast<const char16_t*>(text)));
}

}  // namespace preffullscreen

CPDF_DlgPrefFullScreen::CPDF_DlgPrefFullScreen(CReader_Preferences* preferences)
    : CPDF_DlgPrefPage(kTemplateId, preferences),
      transition_(preferences->TransType),
      direction_(preferences->TransDi),
      opposite_(preferences->TransDiOpp) {}

std::span<const CPDF_PrefCheckRow> CPDF_DlgPrefFullScreen::CheckRows() const {
  return preffullscreen::kChecks;
}

void CPDF_DlgPrefFullScreen::Fill() {
  background_.Attach(m_hWnd, kBackground);
  background_.SetColor(preferences_->clrFulScreenBackColor, false);
  background_.Enable(true);
  FillTransitions();
}

void CPDF_DlgPrefFullScreen::FillTransitions() {
  HWND effects = ::GetDlgItem(m_hWnd, kTransitionCombo);
  HWND directions = ::GetDlgItem(m_hWnd, kDirectionCombo);
  ::SendMessageW(effects, CB_RESETCONTENT, 0, 0);
  ::SendMessageW(directions, CB_RESETCONTENT, 0, 0);
  const bool enabled = !IsChecked(kIgnoreTransitions);
  EnableItem(kTransitionCombo, enabled);
  EnableItem(kDirectionCombo, enabled);
  EnableItem(kNavigationDirection, enabled);
  CReader_App* app = Reader_GetApp();
  const int32_t count = app ? app->GetTransitionCount() : 0;
  LRESULT selected = 0;
  for (int32_t i = 0; i < count; ++i) {
    CReader_TransitionEffect* effect = app->GetTransition(i);
    if (!effect) continue;
    CKL_WideString name;
    effect->GetName(name);
    if (name.IsEmpty()) continue;
    const LRESULT index = preffullscreen::AddText(effects, name);
    ::SendMessageW(effects, CB_SETITEMDATA, static_cast<WPARAM>(index),
                   reinterpret_cast<LPARAM>(effect));
    if (name == transition_) selected = index;
  }
  if (::SendMessageW(effects, CB_GETCOUNT, 0, 0) <= 0) return;
  ::SendMessageW(effects, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
  auto* effect = reinterpret_cast<CReader_TransitionEffect*>(
      ::SendMessageW(effects, CB_GETITEMDATA, static_cast<WPARAM>(selected), 0));
  if (!effect || !effect->HasDirections()) {
    EnableItem(kDirectionCombo, false);
    EnableItem(kNavigationDirection, false);
    return;
  }
  LRESULT match = -1;
  const int32_t direction_count = effect->CountDirections();
  for (int32_t i = 0; i < direction_count; ++i) {
    CKL_WideString name;
    effect->GetDirectionName(name, i);
    const LRESULT index = preffullscreen::AddText(directions, name);
    if (match < 0 && name == direction_) match = index;
  }
  const LRESULT items = ::SendMessageW(directions, CB_GETCOUNT, 0, 0);
  if (match <= 0 && items > 0) {
    match = 0;
    direction_ = preffullscreen::ComboText(directions, 0);
    opposite_ = preffullscreen::ComboText(directions, items - 1);
  }
  ::SendMessageW(directions, CB_SETCURSEL, static_cast<WPARAM>(match), 0);
}

void CPDF_DlgPrefFullScreen::ChooseDirection() {
  HWND directions = ::GetDlgItem(m_hWnd, kDirectionCombo);
  const LRESULT index = ::SendMessageW(directions, CB_GETCURSEL, 0, 0);
  const LRESULT count = ::SendMessageW(directions, CB_GETCOUNT, 0, 0);
  if (index < 0 || index >= count) return;
  direction_ = preffullscreen::ComboText(directions, index);
  opposite_ = preffullscreen::ComboText(directions, count - 1 - index);
}

BOOL CPDF_DlgPrefFullScreen::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (id == kIgnoreTransitions && code == BN_CLICKED) {
    FillTransitions();
  } else if (id == kTransitionCombo && code == CBN_SELCHANGE) {
    HWND effects = ::GetDlgItem(m_hWnd, kTransitionCombo);
    transition_ = preffullscreen::ComboText(effects, ::SendMessageW(effects, CB_GETCURSEL, 0, 0));
    FillTransitions();
  } else if (id == kDirectionCombo && code == CBN_SELCHANGE) {
    ChooseDirection();
  } else if (id == kBackground && code == BN_CLICKED) {
    Reader_ChooseButtonColor(m_hWnd, background_);
  }
  return CPDF_DlgPrefPage::OnCommand(wParam, lParam);
}

bool CPDF_DlgPrefFullScreen::Save() {
  if (!m_hWnd) return true;
  CPDF_DlgPrefPage::Save();
  preferences_->clrFulScreenBackColor = background_.GetColor();
  preferences_->TransType = transition_;
  preferences_->TransDi = direction_;
  preferences_->TransDiOpp = opposite_;
  return true;
}
