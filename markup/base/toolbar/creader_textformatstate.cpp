#include "markup/base/toolbar/creader_textformatstate.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "markup/base/toolbar/creader_toolbarmodule.h"
#include "platform/kit/kit_toolbar_combo_box_button.h"

namespace textformatstate_detail {

KitToolbarComboBoxButton* FormatBoxOf(CReader_Toolbar* bar, int32_t id) {
  CReader_ToolButton* button = bar ? bar->FindButtonById(id) : nullptr;
  return button ? dynamic_cast<KitToolbarComboBoxButton*>(button->GetKitButton()) : nullptr;
}

// The whole-number value of a box's text (its leading integer, 0 without).
long WholeNumberOf(const std::u16string& text) {
  std::string ascii;
  for (char16_t c : text) ascii.push_back(c < 0x80 ? static_cast<char>(c) : ' ');
  return std::strtol(ascii.c_str(), nullptr, 10);
}

}  // namespace textformatstate_detail

using namespace textformatstate_detail;

CReader_TextFormatState::CReader_TextFormatState(CReader_App* app) : app_(app) {}

CReader_Toolbar* CReader_TextFormatState::FormatBar() const {
  CReader_ToolbarModule* module = Reader_GetToolbarModule(app_);
  return module ? module->GetFormatBar() : nullptr;
}

void CReader_TextFormatState::SetSink(CReader_TextFormatSink* sink) { sink_ = sink; }

void CReader_TextFormatState::SetFontName(const CKL_WideString& name) {
  font_name_ = name;
  KitToolbarComboBoxButton* box = FormatBoxOf(FormatBar(), kFormatFontName);
  if (!box) return;
  for (int i = 0; i < box->GetCount(); ++i) {
    if (CKL_WideString(box->GetItem(i)).CompareNoCase(static_cast<const char16_t*>(name)) == 0) {
      box->SelectItem(i);
      return;
    }
  }
  box->SelectItem(-1);
}

void CReader_TextFormatState::SetFontNameChanged(int32_t flag) { font_name_changed_ = flag; }

void CReader_TextFormatState::SetFontSize(float size) {
  font_size_ = size;
  CReader_Toolbar* bar = FormatBar();
  CReader_ToolButton* button = bar ? bar->FindButtonById(kFormatFontSize) : nullptr;
  KitToolbarComboBoxButton* box = FormatBoxOf(bar, kFormatFontSize);
  if (!box) return;
  const long truncated = static_cast<long>(std::trunc(size));
  if (WholeNumberOf(box->GetText()) == truncated) return;
  CKL_WideString text;
  text.Format(u"%ld", truncated);
  button->SetEditText(text);
}

void CReader_TextFormatState::SetFontSizeChanged(int32_t flag) { font_size_changed_ = flag; }

void CReader_TextFormatState::Recolor(uint32_t command, uint32_t classic_image,
                                      uint32_t tabbed_image, uint32_t placeholder, uint32_t color) {
  CReader_Toolbar* bar = FormatBar();
  CReader_ToolButton* button = bar ? bar->FindButtonById(static_cast<int32_t>(command)) : nullptr;
  if (!button || !app_) return;
  Reader_RecolorToolbarImage(app_, button,
                             app_->IsTabbedToolbarMode() ? tabbed_image : classic_image, 0,
                             placeholder, color);
}

void CReader_TextFormatState::SetTextColor(uint32_t color) {
  text_color_ = color;
  Recolor(kFormatTextColor, kTextColorImage, kTextColorImageTabbed, kTextPlaceholder, color);
}

void CReader_TextFormatState::SetBorderColor(uint32_t color, int32_t none) {
  border_color_ = color;
  border_none_ = none;
  Recolor(kFormatBorderColor, kBorderColorImage, kBorderColorImageTabbed, kTextPlaceholder, color);
}

void CReader_TextFormatState::SetFillColor(uint32_t color, int32_t none) {
  fill_color_ = color;
  fill_none_ = none;
  Recolor(kFormatFillColor, kFillColorImage, kFillColorImageTabbed, kFillPlaceholder, color);
}

void CReader_TextFormatState::SetBold(int32_t bold, int32_t known) {
  bold_ = bold;
  bold_known_ = known;
}

void CReader_TextFormatState::SetItalic(int32_t italic, int32_t known) {
  italic_ = italic;
  italic_known_ = known;
}

void CReader_TextFormatState::SetAlignment(int32_t alignment) { alignment_ = alignment; }
void CReader_TextFormatState::SetCharSpacing(float spacing) { char_spacing_ = spacing; }
void CReader_TextFormatState::SetHorzScale(int32_t percent) { horz_scale_ = percent; }
void CReader_TextFormatState::SetLineLeading(float leading) { line_leading_ = leading; }
void CReader_TextFormatState::GetFontName(CKL_WideString& name) { name = font_name_; }
int32_t CReader_TextFormatState::GetBold() { return bold_known_ ? bold_ : 0; }
int32_t CReader_TextFormatState::GetItalic() { return italic_known_ ? italic_ : 0; }

int32_t CReader_TextFormatState::IsFormatBarVisible() {
  CReader_Toolbar* bar = FormatBar();
  return bar ? bar->IsVisible() : 0;
}

void CReader_TextFormatState::ShowFormatBar(int32_t show) {
  CReader_Toolbar* bar = FormatBar();
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (!bar || !ui) return;
  if ((bar->IsVisible() != 0) == (show != 0)) return;
  ui->ShowToolbar(bar, show);
  if (show && app_->IsTabbedToolbarMode()) ui->ActivateToolbarTab(bar);
}

void CReader_TextFormatState::EnableButton(int32_t kind, int32_t enable) {
  if (kind < 4 || kind > 13) return;
  if (CReader_Toolbar* bar = FormatBar()) bar->EnableButtonById(26001 + kind, enable ? 1 : 0);
}

int32_t CReader_TextFormatState::GetEnableFlag(int32_t kind) {
  return kind >= 4 && kind <= 7 ? enable_flags_[kind - 4] : 1;
}

void CReader_TextFormatState::SetEnableFlag(int32_t kind, int32_t value) {
  if (kind >= 4 && kind <= 7) enable_flags_[kind - 4] = value;
}

// ---- the comment property state ----

CReader_Toolbar* CReader_CommentPropertyState::PropertyBar() const {
  CReader_ToolbarModule* module = Reader_GetToolbarModule(app_);
  return module ? module->GetPropertyBar() : nullptr;
}

int32_t CReader_CommentPropertyState::IsPropertyBarVisible() {
  CReader_Toolbar* bar = PropertyBar();
  return bar ? bar->IsVisible() : 0;
}

void CReader_CommentPropertyState::ShowPropertyBar(int32_t show) {
  CReader_Toolbar* bar = PropertyBar();
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (!bar || !ui) return;
  ui->ShowToolbar(bar, show);
  if (show) ui->ActivateToolbarTab(bar);
  ui->ActivateToolbarTab(bar);
}
