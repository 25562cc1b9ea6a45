#include "widgets/cpwl_label.h"

#include "widgets/pwl_drawing.h"
#include "widgets/pwl_editstyles.h"
#include "widgets/pwl_edittext.h"

CPWL_Label::CPWL_Label() : engine_(PWL_NewEditEngine()) {}

CPWL_Label::~CPWL_Label() { PWL_DeleteEditEngine(engine_); }

KL_FLOAT CPWL_Label::GetFontSize() const { return engine_ ? engine_->GetFontSize() : 0; }

void CPWL_Label::SetFontSize(KL_FLOAT size) {
  if (engine_) engine_->SetFontSize(size, true);
}

void CPWL_Label::OnCreated() {
  if (!engine_) return;
  // A label is never edited, so it keeps no undo history.
  engine_->EnableUndo(false);
  ApplyStyleBits();
  SetFontSize(GetCreateParam().font_size);
  engine_->SetFontProvider(GetFontProvider());
  engine_->Initialize();
  if (HasFlag(PWL_EDIT_OVERFLOW)) {
    SetClipRect(CKL_FloatRect());
    engine_->EnableOverflow(true, true);
  }
}

void CPWL_Label::ApplyStyleBits() {
  // Left wins over centre over right, and top over centre over bottom.
  KL_INT32 horizontal = 0;
  if (HasFlag(PWL_EDIT_LEFT))
    horizontal = 0;
  else if (HasFlag(PWL_EDIT_HCENTER))
    horizontal = 1;
  else if (HasFlag(PWL_EDIT_RIGHT))
    horizontal = 2;
  KL_INT32 vertical = 0;
  if (HasFlag(PWL_EDIT_TOP))
    vertical = 0;
  else if (HasFlag(PWL_EDIT_VCENTER))
    vertical = 1;
  else if (HasFlag(PWL_EDIT_BOTTOM))
    vertical = 2;
  engine_->SetAlignment(horizontal, true);
  engine_->SetVerticalAlignment(vertical, true);
  if (HasFlag(PWL_EDIT_PASSWORD)) engine_->SetPasswordChar('*', true);
  engine_->SetMultiLine(HasFlag(PWL_EDIT_MULTILINE), true);
  engine_->SetAutoWrap(HasFlag(PWL_EDIT_AUTOWRAP), true);
  engine_->SetAutoFontSize(HasFlag(PWL_STYLE_AUTOFONTSIZE), true);
  engine_->EnableScroll(HasFlag(PWL_EDIT_AUTOSCROLL), true);
}

void CPWL_Label::LayoutChildren() {
  if (engine_) engine_->SetLayoutRect(GetClientRect(), true);
}

void CPWL_Label::DrawOwn(CKL_RenderDevice* device, const CKL_Matrix* user_to_device) {
  CPWL_Wnd::DrawOwn(device, user_to_device);
  if (!engine_) return;
  const CPWL_TextRange visible = engine_->GetVisibleRange();
  const bool overflow = HasFlag(PWL_EDIT_OVERFLOW);
  const CKL_FloatRect clip = overflow ? CKL_FloatRect() : GetClientRect();
  const CKL_PointF offset{0, 0};
  PWL_DrawEditText(device, user_to_device, engine_,
                   PWL_ColorToARGB(GetTextColor(), GetTransparency()),
                   PWL_ColorToARGB(GetTextStrokeColor(), GetTransparency()), &clip, &offset,
                   overflow ? nullptr : &visible);
}

void CPWL_Label::SetText(const CKL_WideString& text) {
  if (engine_) engine_->SetText(text, 1, nullptr, nullptr);
}

CKL_WideString CPWL_Label::GetText() { return engine_ ? engine_->GetText() : CKL_WideString(); }

void CPWL_Label::SetMaxLength(KL_INT32 count) {
  if (engine_) engine_->SetMaxLength(count, true);
}

KL_INT32 CPWL_Label::GetWordCount() const { return engine_ ? engine_->GetWordCount() : 0; }

CKL_FloatRect CPWL_Label::GetContentRect() const {
  return engine_ ? engine_->GetContentRect() : CKL_FloatRect();
}
