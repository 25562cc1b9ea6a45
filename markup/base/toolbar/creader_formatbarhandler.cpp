#include <cmath>
#include <string>

#include "app/chrome/creader_resourcepack.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_toolbars.h"
#include "dialogs/creader_colorpickerpopup.h"
#include "markup/base/toolbar/creader_formatdialogs.h"
#include "markup/base/toolbar/creader_opacitypopup.h"
#include "markup/base/toolbar/creader_textformatstate.h"
#include "markup/base/toolbar/creader_toolbarmodule.h"
#include "markup/base/toolbar/reader_toolbarpack.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/kit/kit_toolbar_combo_box_button.h"
#include "platform/system/win_constants.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_window.h"

namespace formatbarhandler_detail {

constexpr uint32_t kScaleMenu = 26031;
constexpr uint32_t kScaleMore = 26038;

// The scale menu's items and their values.
struct ScaleItem {
  uint32_t command;
  int32_t percent;
};
constexpr ScaleItem kScaleItems[] = {{26032, 200}, {26033, 150}, {26034, 125},
                                     {26035, 100}, {26036, 75},  {26037, 50}};

KitToolbarComboBoxButton* HandlerBoxOf(CReader_Toolbar* bar, int32_t id) {
  CReader_ToolButton* button = bar ? bar->FindButtonById(id) : nullptr;
  return button ? dynamic_cast<KitToolbarComboBoxButton*>(button->GetKitButton()) : nullptr;
}

}  // namespace formatbarhandler_detail

using namespace formatbarhandler_detail;

CReader_FormatBarHandler::CReader_FormatBarHandler(CReader_App* app) : app_(app) {}
CReader_FormatBarHandler::~CReader_FormatBarHandler() = default;

void CReader_FormatBarHandler::OnAttach(CReader_Toolbar* toolbar) {
  toolbar_ = toolbar;
  if (!state_) state_ = std::make_unique<CReader_TextFormatState>(app_);
}

RECT CReader_FormatBarHandler::ButtonRect(int32_t id) {
  CReader_ToolButton* button = toolbar_ ? toolbar_->FindButtonById(id) : nullptr;
  return button ? button->GetRect() : RECT{};
}

int32_t CReader_FormatBarHandler::OnClick(int32_t button_id) {
  // A box hands its chosen or typed text to its callback, which runs the
  // command; other buttons run theirs.
  if (button_id == kFormatFontName || button_id == kFormatFontSize) {
    CReader_ToolButton* button = toolbar_ ? toolbar_->FindButtonById(button_id) : nullptr;
    auto* box = HandlerBoxOf(toolbar_, button_id);
    auto proc = button ? reinterpret_cast<Reader_ToolbarBoxProc>(button->GetComboValue()) : nullptr;
    if (!box || !proc) return 0;
    proc(button->GetClientData(), CKL_WideString(box->GetText().c_str()));
    return 1;
  }
  return OnCommand(button_id);
}

int32_t CReader_FormatBarHandler::OnCommand(int32_t id) {
  CReader_TextFormatState* s = state_.get();
  if (!s) return 0;
  CReader_TextFormatSink* k = s->GetSink();
  switch (id) {
    case kFormatFontName:
      if (k) k->FontName(s->FontName(), CKL_WideString());
      return 1;
    case kFormatFontSize:
      if (k) k->FontSize(s->GetFontSize());
      return 1;
    case kFormatTextColor:
    case kFormatBorderColor:
    case kFormatFillColor: {
      const bool fill = id == kFormatFillColor;
      CReader_ColorPickerPopup picker(app_, ButtonRect(id), nullptr, fill ? 1 : 0,
                                      Reader_ToolbarResData(), kToolbarPickerTemplate,
                                      kToolbarPickerNoColorText, kToolbarPickerOtherColorText);
      picker.SetColor(id == kFormatTextColor     ? s->GetTextColor()
                      : id == kFormatBorderColor ? s->GetBorderColor()
                                                 : s->GetFillColor());
      if (picker.DoModal() != IDOK) return 1;
      const uint32_t color = picker.GetColor();
      const int32_t none = picker.IsNone();
      if (id == kFormatTextColor) {
        s->SetTextColor(color);
        if (k) k->TextColor(color);
      } else if (id == kFormatBorderColor) {
        s->SetBorderColor(color, none);
        if (k) k->BorderColor(color, none);
      } else {
        s->SetFillColor(color, none);
        if (k) k->FillColor(color, none);
      }
      return 1;
    }
    case kFormatBold: {
      const int32_t bold = s->GetBoldValue() ? 0 : 1, known = s->IsBoldKnown();
      s->SetBold(bold, known);
      if (k) k->Bold(bold, known);
      return 1;
    }
    case kFormatItalic: {
      const int32_t italic = s->GetItalicValue() ? 0 : 1, known = s->IsItalicKnown();
      s->SetItalic(italic, known);
      if (k) k->Italic(italic, known);
      return 1;
    }
    case kFormatAlignLeft:
    case kFormatAlignCenter:
    case kFormatAlignRight: {
      const int32_t alignment = id - kFormatAlignLeft;
      if (s->GetAlignment() == alignment) return 1;
      s->SetAlignment(alignment);
      if (k) k->Alignment(alignment);
      return 1;
    }
    case kFormatCharSpacing: {
      CReader_CharSpacingDialog dialog(app_, nullptr);
      dialog.SetValue(s->GetCharSpacing());
      if (dialog.DoModal() == IDCANCEL) return 1;
      s->SetCharSpacing(dialog.GetValue());
      if (k) k->CharSpacing(dialog.GetValue());
      return 1;
    }
    case kFormatHorzScale: {
      const int32_t current = s->GetHorzScale();
      const int32_t chosen = ChooseHorzScale(current);
      if (chosen == current) return 1;
      s->SetHorzScale(chosen);
      if (k) k->HorzScale(chosen);
      return 1;
    }
    case kFormatLineLeading: {
      CReader_LineLeadingDialog dialog(app_, nullptr);
      dialog.SetValue(s->GetLineLeading());
      if (dialog.DoModal() == IDCANCEL) return 1;
      s->SetLineLeading(dialog.GetValue());
      if (k) k->LineLeading(dialog.GetValue());
      return 1;
    }
    default:
      return 0;
  }
}

int32_t CReader_FormatBarHandler::ChooseHorzScale(int32_t current) {
  CReader_ToolbarPackScope scope;
  if (!scope.pack() || !app_) return current;
  HMENU menu = scope.pack()->LoadMenu(kScaleMenu);
  if (!menu) return current;
  app_->TranslateMenu(scope.pack(), menu, kScaleMenu);
  uint32_t marked = 0;
  for (const ScaleItem& item : kScaleItems) {
    if (item.percent == current) marked = item.command;
  }
  if (marked) CheckMenuItem(menu, marked, MF_BYCOMMAND | MF_CHECKED);
  const RECT button = ButtonRect(kFormatHorzScale);
  HMENU popup = GetSubMenu(menu, 0);
  const uint32_t chosen =
      popup ? app_->TrackPopupMenu(popup, button.left, button.bottom, 1, nullptr, 0) : 0;
  if (marked) CheckMenuItem(menu, marked, MF_BYCOMMAND | MF_UNCHECKED);
  DestroyMenu(menu);
  for (const ScaleItem& item : kScaleItems) {
    if (item.command == chosen) return item.percent;
  }
  if (chosen != kScaleMore) return current;
  CReader_HorzScaleDialog dialog(app_, nullptr);
  dialog.SetValue(current);
  if (dialog.DoModal() == IDCANCEL) return current;
  return dialog.GetValue();
}

void CReader_FormatBarHandler::OnUpdate(int32_t button_id, FwCmdUI* state) {
  Update(button_id, state);
}

int32_t CReader_FormatBarHandler::Update(int32_t id, FwCmdUI* u) {
  CReader_TextFormatState* s = state_.get();
  if (!s || !u) return 0;
  if (!s->IsActive()) {
    u->SetCheck(0);
    u->Enable(FALSE);
    return 0;
  }
  if (!fonts_requested_) {
    fonts_requested_ = 1;
    if (CReader_ToolbarModule* module = Reader_GetToolbarModule(app_))
      module->LoadInstalledFonts(1);
  }
  switch (id) {
    case kFormatFontName: {
      if (!s->IsFontNameChanged()) break;
      s->SetFontNameChanged(0);
      CReader_ToolButton* button = toolbar_ ? toolbar_->FindButtonById(id) : nullptr;
      KitToolbarComboBoxButton* box = HandlerBoxOf(toolbar_, id);
      if (!button || !box) break;
      const CKL_WideString& name = s->FontName();
      int found = -1;
      for (int i = 0; i < box->GetCount() && found < 0; ++i) {
        if (CKL_WideString(box->GetItem(i)) == name) found = i;
      }
      if (found >= 0) {
        box->SelectItem(found);
        button->SetEditText(CKL_WideString(box->GetItem(found)));
      } else {
        button->SetEditText(name);
      }
      break;
    }
    case kFormatFontSize: {
      if (!s->IsFontSizeChanged()) break;
      s->SetFontSizeChanged(0);
      CReader_ToolButton* button = toolbar_ ? toolbar_->FindButtonById(id) : nullptr;
      KitToolbarComboBoxButton* box = HandlerBoxOf(toolbar_, id);
      if (!button || !box) break;
      const float size = s->GetFontSize();
      int found = -1;
      for (int i = 0; i < box->GetCount() && found < 0; ++i) {
        if (std::fabs(static_cast<double>(box->GetItemData(i)) - size) < 0.0001) found = i;
      }
      CKL_WideString text;
      if (found >= 0) {
        box->SelectItem(found);
        text.Format(u"%d", static_cast<int>(size));
      } else {
        text.Format(u"%.3f", static_cast<double>(size));
      }
      button->SetEditText(text);
      break;
    }
    case kFormatTextColor:
      u->SetCheck(0);
      break;
    case kFormatBorderColor:
    case kFormatFillColor:
      u->SetCheck(0);
      u->Enable(s->GetEnableFlag(id == kFormatBorderColor ? 4 : 5) ? TRUE : FALSE);
      break;
    case kFormatBold:
    case kFormatItalic: {
      const bool bold = id == kFormatBold;
      if (!s->GetEnableFlag(bold ? 6 : 7)) {
        u->SetCheck(0);
        u->Enable(FALSE);
      } else if (bold ? s->IsBoldKnown() : s->IsItalicKnown()) {
        u->SetCheck(bold ? s->GetBoldValue() : s->GetItalicValue());
      }
      break;
    }
    case kFormatAlignLeft:
    case kFormatAlignCenter:
    case kFormatAlignRight:
      u->SetCheck(s->GetAlignment() == id - kFormatAlignLeft ? 1 : 0);
      break;
    case kFormatCharSpacing:
    case kFormatHorzScale:
    case kFormatLineLeading:
      u->SetCheck(0);
      break;
    default:
      return 0;
  }
  return 1;
}

void CReader_FormatBarHandler::OnDropDown(int32_t button_id, int32_t /*same_id*/, int32_t /*left*/,
                                          int32_t /*top*/, int32_t /*right*/, int32_t /*bottom*/) {
  OnDropDown(button_id);
}

int32_t CReader_FormatBarHandler::OnDropDown(int32_t id) {
  if (id == kFormatHorzScale || id == kFormatLineLeading) OnCommand(id);
  return 1;
}

// ---- the Property bar ----

CReader_PropertyBarHandler::CReader_PropertyBarHandler(CReader_App* app) : app_(app) {}

CReader_PropertyBarHandler::~CReader_PropertyBarHandler() {
  if (popup_ && popup_->m_hWnd) popup_->DestroyWindow();
}

void CReader_PropertyBarHandler::OnAttach(CReader_Toolbar* toolbar) {
  toolbar_ = toolbar;
  if (!state_) state_ = std::make_unique<CReader_CommentPropertyState>(app_);
}

int32_t CReader_PropertyBarHandler::OnClick(int32_t button_id) { return OnCommand(button_id); }

int32_t CReader_PropertyBarHandler::OnCommand(int32_t id) {
  CReader_CommentPropertyState* s = state_.get();
  if (!s) return 1;
  if (id == kPropertyColor) {
    CReader_ToolButton* button = toolbar_ ? toolbar_->FindButtonById(id) : nullptr;
    CReader_ColorPickerPopup picker(app_, button ? button->GetRect() : RECT{}, nullptr, 0,
                                    Reader_ToolbarResData(), kToolbarPickerTemplate,
                                    kToolbarPickerNoColorText, kToolbarPickerOtherColorText);
    picker.SetColor(s->GetColor());
    if (picker.DoModal() == IDOK) {
      s->SetColor(picker.GetColor());
      if (CReader_CommentPropertySink* k = s->GetSink()) k->Color(picker.GetColor());
    }
  } else if (id == kPropertyOpacity) {
    ToggleOpacityPopup();
  }
  return 1;
}

void CReader_PropertyBarHandler::OnUpdate(int32_t button_id, FwCmdUI* state) {
  Update(button_id, state);
}

int32_t CReader_PropertyBarHandler::Update(int32_t /*id*/, FwCmdUI* u) {
  if (!u) return 0;
  u->SetCheck(0);
  if (state_ && state_->IsActive()) return 1;
  u->Enable(FALSE);
  return 0;
}

void CReader_PropertyBarHandler::OnDropDown(int32_t button_id, int32_t /*same_id*/,
                                            int32_t /*left*/, int32_t /*top*/, int32_t /*right*/,
                                            int32_t /*bottom*/) {
  OnDropDown(button_id);
}

int32_t CReader_PropertyBarHandler::OnDropDown(int32_t id) {
  if (id == kPropertyOpacity) ToggleOpacityPopup();
  return 1;
}

int32_t CReader_PropertyBarHandler::PreTranslate(HWND window) {
  if (popup_ && popup_->m_hWnd && IsWindowVisible(popup_->m_hWnd))
    return popup_->ClickCheck(window);
  return 0;
}

CReader_Tool* CReader_PropertyBarHandler::GetCurrentTool() {
  return app_ ? app_->GetCurrentTool() : nullptr;
}

void CReader_PropertyBarHandler::OnOpacityChanged(int32_t value) {
  if (!state_) return;
  state_->SetOpacity(value);
  if (CReader_CommentPropertySink* k = state_->GetSink()) k->Opacity(value);
}

void CReader_PropertyBarHandler::OnOpacityEditBegin() {
  if (CReader_CommentPropertySink* k = state_ ? state_->GetSink() : nullptr) k->OpacityEditBegin();
}

void CReader_PropertyBarHandler::OnOpacityEditEnd() {
  if (CReader_CommentPropertySink* k = state_ ? state_->GetSink() : nullptr) k->OpacityEditEnd();
}

void CReader_PropertyBarHandler::ToggleOpacityPopup() {
  if (popup_ && popup_->m_hWnd && !popup_->IsDismissedByButton()) {
    // The click on the button that just closed the popup does not reopen
    // it.
    popup_->SetDismissed(1);
    return;
  }
  const int32_t opacity = state_ ? state_->GetOpacity() : 100;
  CReader_ToolButton* button = toolbar_ ? toolbar_->FindButtonById(kPropertyOpacity) : nullptr;
  const RECT rect = button ? button->GetRect() : RECT{};
  if (!popup_) {
    popup_ = std::make_unique<CReader_OpacityPopup>(app_, rect.left, rect.bottom, opacity);
    popup_->SetOwner(this);
    if (!popup_->Create()) return;
  }
  if (!popup_->m_hWnd) return;
  if (IsWindowVisible(popup_->m_hWnd)) {
    popup_->Show(SW_HIDE);
    return;
  }
  popup_->SetButtonRect(rect);
  popup_->MoveTo(rect.left, rect.bottom);
  popup_->SetValue(opacity);
  popup_->Show(SW_SHOW);
  if (!Reader_IsOpacityLoopRunning()) popup_->RunLoop();
}
