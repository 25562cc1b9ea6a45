// The text operators and the text objects they make.
#include <cmath>
#include <vector>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/page/content/cpdf_contentinterpreter.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/cpdf_pageobjectlist.h"
#include "pdf/page/cpdf_textobject.h"

void CPDF_ContentInterpreter::UpdateTextMatrix() {
  CPDF_TextStateParams* text = states_->text_state_.GetModify();
  if (!text) return;
  CKL_Matrix m(states_->horizontal_scale_, 0, 0, 1, 0, 0);
  m.Concat(states_->text_matrix_);
  m.Concat(states_->ctm_);
  m.Concat(content_to_user_);
  text->matrix_[0] = m.a;
  text->matrix_[1] = m.c;
  text->matrix_[2] = m.b;
  text->matrix_[3] = m.d;
}

void CPDF_ContentInterpreter::TextToUserSpace(KL_FLOAT& x, KL_FLOAT& y) const {
  states_->text_matrix_.TransformPoint(x, y);
  ObjectMatrix().TransformPoint(x, y);
}

void CPDF_ContentInterpreter::ApplyKerning(KL_FLOAT kerning) {
  const CPDF_TextStateParams* text = states_->text_state_.GetObject();
  if (!text || !text->font_) return;
  const KL_FLOAT move = kerning * text->font_size_ * 0.001f;
  if (text->font_->IsVertical()) {
    states_->text_y_ -= move;
  } else {
    states_->text_x_ -= move;
  }
}

void CPDF_ContentInterpreter::AddText(const CKL_ByteString* strings, KL_FLOAT initial_kerning,
                                      const KL_FLOAT* kernings, KL_INT32 count) {
  const CPDF_TextStateParams* text = states_->text_state_.GetObject();
  CPDF_Font* font = text ? text->font_ : nullptr;
  if (!font) return;
  if (initial_kerning != 0) ApplyKerning(initial_kerning);
  if (count == 0) return;
  const KL_INT32 mode = font->GetFontType() == CPDF_Font::kType3 ? 0 : text->render_mode_;
  auto* object = new (std::nothrow) CPDF_TextObject;
  if (!object) return;
  ApplyStates(object, true, true, true);
  if (mode == 1 || mode == 2 || mode == 5 || mode == 6) {
    if (CPDF_TextStateParams* own = object->text_state_.GetModify()) {
      const CKL_Matrix& ctm = states_->ctm_;
      own->ctm_[0] = ctm.a;
      own->ctm_[1] = ctm.c;
      own->ctm_[2] = ctm.b;
      own->ctm_[3] = ctm.d;
    }
  }
  // The positions and the box are computed once, below, at the origin.
  object->SetSegmentCodes(strings, kernings, count);
  KL_FLOAT x = states_->text_x_;
  KL_FLOAT y = states_->text_y_ + states_->rise_;
  TextToUserSpace(x, y);
  object->MoveTo(x, y);
  KL_FLOAT dx = 0;
  KL_FLOAT dy = 0;
  object->CalcPositions(&dx, &dy, states_->horizontal_scale_, level_);
  states_->text_x_ += dx;
  states_->text_y_ += dy;
  if (mode >= 4) {
    if (CPDF_PageObject* copy = object->Clone())
      clip_texts_.push_back(static_cast<CPDF_TextObject*>(copy));
  }
  AppendObject(object);
  if (kernings && kernings[count - 1] != 0) ApplyKerning(kernings[count - 1]);
}

void CPDF_ContentInterpreter::Handle_BeginText() {
  states_->text_matrix_ = CKL_Matrix();
  UpdateTextMatrix();
  states_->text_x_ = states_->text_y_ = 0;
  states_->line_x_ = states_->line_y_ = 0;
}

void CPDF_ContentInterpreter::Handle_EndText() {
  if (clip_texts_.empty()) return;
  const CPDF_TextStateParams* text = states_->text_state_.GetObject();
  if (text && text->render_mode_ > 3) {
    states_->clip_path_.AppendTexts(clip_texts_.data(), static_cast<KL_INT32>(clip_texts_.size()));
  } else {
    for (CPDF_TextObject* object : clip_texts_) CPDF_PageObject::Release(object);
  }
  clip_texts_.clear();
}

void CPDF_ContentInterpreter::Handle_SetCharSpace() {
  if (CPDF_TextStateParams* text = states_->text_state_.GetModify())
    text->char_space_ = OperandNumber(0);
}

void CPDF_ContentInterpreter::Handle_SetWordSpace() {
  if (CPDF_TextStateParams* text = states_->text_state_.GetModify())
    text->word_space_ = OperandNumber(0);
}

void CPDF_ContentInterpreter::Handle_SetHorizontalScale() {
  if (OperandCount() != 1) return;
  states_->horizontal_scale_ = OperandNumber(0) * 0.01f;
  UpdateTextMatrix();
}

void CPDF_ContentInterpreter::Handle_SetLeading() { states_->leading_ = OperandNumber(0); }

void CPDF_ContentInterpreter::Handle_SetRise() { states_->rise_ = OperandNumber(0); }

void CPDF_ContentInterpreter::Handle_SetRenderMode() {
  const KL_FLOAT value = OperandNumber(0);
  if (!(value > -1 && value < 8)) return;
  const KL_INT32 mode = static_cast<KL_INT32>(value);
  if (mode < 0 || mode > 7) return;
  if (CPDF_TextStateParams* text = states_->text_state_.GetModify()) text->render_mode_ = mode;
}

void CPDF_ContentInterpreter::Handle_MoveText() {
  states_->line_x_ += OperandNumber(1);
  states_->line_y_ += OperandNumber(0);
  states_->text_x_ = states_->line_x_;
  states_->text_y_ = states_->line_y_;
}

void CPDF_ContentInterpreter::Handle_MoveTextSetLeading() {
  Handle_MoveText();
  states_->leading_ = -OperandNumber(0);
}

void CPDF_ContentInterpreter::Handle_SetTextMatrix() {
  states_->text_matrix_ = CKL_Matrix(OperandNumber(5), OperandNumber(4), OperandNumber(3),
                                     OperandNumber(2), OperandNumber(1), OperandNumber(0));
  UpdateTextMatrix();
  states_->text_x_ = states_->text_y_ = 0;
  states_->line_x_ = states_->line_y_ = 0;
}

void CPDF_ContentInterpreter::Handle_NextLine() {
  states_->line_y_ -= states_->leading_;
  states_->text_x_ = states_->line_x_;
  states_->text_y_ = states_->line_y_;
}

void CPDF_ContentInterpreter::Handle_SetFont() {
  KL_FLOAT size = OperandNumber(0);
  if (size == 0 || std::isnan(size)) size = 0;
  CPDF_TextStateParams* text = states_->text_state_.GetModify();
  if (!text) return;
  text->font_size_ = size;
  if (CPDF_FontHolder font = LookupFont(OperandString(1))) text->font_ = std::move(font);
}

void CPDF_ContentInterpreter::ShowString() {
  const CKL_ByteString bytes = OperandString(0);
  if (!bytes.IsEmpty()) AddText(&bytes, 0, nullptr, 1);
}

void CPDF_ContentInterpreter::Handle_ShowText() { ShowString(); }

void CPDF_ContentInterpreter::Handle_NextLineShow() {
  Handle_NextLine();
  ShowString();
}

void CPDF_ContentInterpreter::Handle_NextLineShowWithSpacing() {
  if (CPDF_TextStateParams* text = states_->text_state_.GetModify()) {
    text->word_space_ = OperandNumber(2);
    text->char_space_ = OperandNumber(1);
  }
  Handle_NextLineShow();
}

void CPDF_ContentInterpreter::Handle_ShowTextArray() {
  CPDF_Object* operand = OperandObject(0);
  CPDF_Array* array = operand ? operand->AsArray() : nullptr;
  if (!array) return;
  const KL_INT32 n = array->GetCount();
  bool has_string = false;
  for (KL_INT32 i = 0; i < n && !has_string; ++i) {
    const CPDF_Object* element = array->GetValue(i);
    has_string = element && element->IsString();
  }
  if (!has_string) {
    const CPDF_TextStateParams* text = states_->text_state_.GetObject();
    const KL_FLOAT size = text ? text->font_size_ : 1;
    for (KL_INT32 i = 0; i < n; ++i) states_->text_x_ -= array->GetNumber(i) * size * 0.001f;
    return;
  }
  std::vector<CKL_ByteString> strings;
  std::vector<KL_FLOAT> kernings;
  KL_FLOAT initial = 0;
  for (KL_INT32 i = 0; i < n; ++i) {
    const CPDF_Object* element = array->GetValue(i);
    if (element && element->IsString()) {
      const CKL_ByteString& bytes = element->AsString()->GetBytes();
      if (bytes.IsEmpty()) continue;
      strings.push_back(bytes);
      kernings.push_back(0);
      continue;
    }
    const KL_FLOAT number = element ? element->GetNumber() : 0;
    if (kernings.empty()) {
      initial += number;
    } else {
      kernings.back() += number;
    }
  }
  AddText(strings.data(), initial, kernings.empty() ? nullptr : kernings.data(),
          static_cast<KL_INT32>(strings.size()));
}
