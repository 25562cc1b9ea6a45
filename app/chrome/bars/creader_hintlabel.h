// A small label the page window shows near its bottom-left corner with the
// size of the page under the cursor; the current look paints it (the
// plain look: a rounded grey face with white centred text). UI thread only.
#ifndef APP_CHROME_BARS_CREADER_HINTLABEL_H_
#define APP_CHROME_BARS_CREADER_HINTLABEL_H_

#include "base/ckl_widestring.h"
#include "platform/kit/kit_static.h"

class CReader_HintLabel : public KitStatic {
 public:
  // Stores the text (also as the window's text, for readers of it)
  // without repainting; the owner invalidates or shows the label.
  void SetText(const CKL_WideString& text);
  const CKL_WideString& GetText() const { return m_strText; }

  void OnPaint() override;
  BOOL OnEraseBkgnd(HDC) override { return TRUE; }

 private:
  CKL_WideString m_strText;
};

#endif  // APP_CHROME_BARS_CREADER_HINTLABEL_H_
