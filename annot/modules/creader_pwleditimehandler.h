// The input-method side of one windowless edit while it has the focus on a
// page: the page window's input panel hands it the language, the composed
// text and asks it where and in which font to compose.
#ifndef ANNOT_MODULES_CREADER_PWLEDITIMEHANDLER_H_
#define ANNOT_MODULES_CREADER_PWLEDITIMEHANDLER_H_

#include "app/objects/access/ireader_inputpanel.h"

class CPWL_Edit;

class CReader_PWLEditIMEHandler : public CReader_IMEHandler {
 public:
  // Borrowed: the edit outlives the handler.
  explicit CReader_PWLEditIMEHandler(CPWL_Edit* edit) : edit_(edit) {}

  // Keeps the low byte of the character set and the code page in the edit,
  // which converts keyboard characters with them.
  void OnInputLangChange(int32_t charset, int32_t code_page) override;
  // Each character in order, until the edit refuses one.
  void OnResultString(const char16_t* text, int32_t length) override;
  // The caret's font at its size on the device, "Fixedsys" without a font.
  void GetCompositionFont(LOGFONTW* font) override;
  POINT GetCompositionPos() override;

 private:
  CPWL_Edit* edit_;
};

#endif  // ANNOT_MODULES_CREADER_PWLEDITIMEHANDLER_H_
