#include "annot/modules/creader_pwleditimehandler.h"

#include <cmath>
#include <cstring>

#include "base/ckl_matrix.h"
#include "base/ckl_widestring.h"
#include "pdf/page/cpdf_font.h"
#include "widgets/cpwl_edit.h"

void CReader_PWLEditIMEHandler::OnInputLangChange(int32_t charset, int32_t code_page) {
  if (!edit_) return;
  edit_->SetInputCharset(charset & 0xFF);
  edit_->SetInputCodePage(code_page);
}

void CReader_PWLEditIMEHandler::OnResultString(const char16_t* text, int32_t length) {
  if (!edit_ || !text || length <= 0) return;
  const CKL_WideString result(text, length);
  for (int i = 0; i < result.GetLength(); ++i) {
    if (!edit_->OnChar(static_cast<KL_WORD>(result[i]))) break;
  }
}

void CReader_PWLEditIMEHandler::GetCompositionFont(LOGFONTW* font) {
  if (!font) return;
  std::memset(font, 0, sizeof *font);
  if (!edit_) return;
  const CKL_Matrix device = edit_->GetWidgetToDeviceMatrix();
  font->lfHeight = static_cast<LONG>(edit_->GetFontSizeAtCaret() * std::fabs(device.d));
  font->lfCharSet = static_cast<BYTE>(edit_->GetInputCharset());
  CKL_WideString face(u"Fixedsys");
  if (CPDF_Font* caret_font = edit_->GetFontAtCaret()) {
    const CKL_ByteString& name = caret_font->GetBaseFont();
    face = CKL_WideString::FromLocal(name, name.GetLength());
  }
  for (int i = 0; i < face.GetLength() && i < LF_FACESIZE - 1; ++i) font->lfFaceName[i] = face[i];
}

POINT CReader_PWLEditIMEHandler::GetCompositionPos() {
  POINT point{0, 0};
  if (!edit_) return point;
  KL_INT32 x = 0, y = 0;
  edit_->GetCaretDevicePoint(x, y);
  point.x = x;
  point.y = y;
  return point;
}
