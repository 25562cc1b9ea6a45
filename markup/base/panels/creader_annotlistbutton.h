// The image button of the annotation list's tool strip: a release of the
// left button inside it reports the control id to its listener.
#ifndef MARKUP_BASE_PANELS_CREADER_ANNOTLISTBUTTON_H_
#define MARKUP_BASE_PANELS_CREADER_ANNOTLISTBUTTON_H_

#include <cstdint>

#include "markup/base/panels/creader_imagebutton.h"

class CReader_AnnotListButtonListener {
 public:
  virtual ~CReader_AnnotListButtonListener() = default;
  virtual void OnClick(UINT control_id) = 0;
};

class CReader_AnnotListButton : public CReader_ImageButton {
 public:
  explicit CReader_AnnotListButton(CReader_App* app) : CReader_ImageButton(app) {}

  // Not owned.
  void SetListener(CReader_AnnotListButtonListener* listener) { listener_ = listener; }
  void SetWord(intptr_t value) { word_ = value; }
  intptr_t GetWord() const { return word_; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CReader_AnnotListButtonListener* listener_ = nullptr;
  intptr_t word_ = 0;
};

#endif  // MARKUP_BASE_PANELS_CREADER_ANNOTLISTBUTTON_H_
