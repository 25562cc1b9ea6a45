// IXFA_YWLWidgetOwner: what the XFA subclasses of the widget library ask of
// the page widget that hosts them (popup placement, selection, date and text
// changes, validation, undo records, the comb border and inner margins).
// The page widget implements it and hands it over right after construction;
// every answer here is the neutral one, so an owner overrides only what its
// widget kind needs.
#ifndef XFA_WIDGETS_XFA_IXFA_YWLWIDGETOWNER_H_
#define XFA_WIDGETS_XFA_IXFA_YWLWIDGETOWNER_H_

#include <vector>

#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "base/kl_types.h"

class CYWL_Widget;

// Hit codes of the XFA widgets.
constexpr KL_INT32 YWL_HIT_HSCROLL = 15;
constexpr KL_INT32 YWL_HIT_VSCROLL = 16;
constexpr KL_INT32 YWL_HIT_EDIT = 19;

// The stroke the comb cell lines of an edit are drawn with.
struct CXFA_YWLBorderData {
  KL_UINT32 color = 0xFF000000;
  KL_FLOAT thickness = 1.0f;
};

// Inner margins, in points.
struct CXFA_YWLMargin {
  KL_FLOAT left = 0;
  KL_FLOAT top = 0;
  KL_FLOAT right = 0;
  KL_FLOAT bottom = 0;
};

class IXFA_YWLWidgetOwner {
 public:
  virtual ~IXFA_YWLWidgetOwner() = default;

  // popup is preset by the widget and replaced by the placement; 1 placed,
  // 0 not.
  virtual KL_INT32 GetPopupPos(CYWL_Widget* widget, KL_FLOAT min_height, KL_FLOAT max_height,
                               const CKL_RectF& anchor, CKL_RectF& popup) {
    (void)widget, (void)min_height, (void)max_height, (void)anchor, (void)popup;
    return 0;
  }
  virtual void OnPreOpen(CYWL_Widget* widget) { (void)widget; }
  virtual void OnPostOpen(CYWL_Widget* widget) { (void)widget; }
  virtual void OnSelectChanged(CYWL_Widget* widget, const std::vector<KL_INT32>& selected) {
    (void)widget, (void)selected;
  }
  virtual void OnDateTimeChanged(CYWL_Widget* widget, KL_INT32 year, KL_INT32 month, KL_INT32 day) {
    (void)widget, (void)year, (void)month, (void)day;
  }
  // text: what the change inserted (or deleted).
  virtual void OnTextChanged(CYWL_Widget* widget, const CKL_WideString& text) {
    (void)widget, (void)text;
  }
  virtual void OnTextFull(CYWL_Widget* widget) { (void)widget; }
  // text: the whole text as it would become; false refuses the change.
  virtual bool OnValidate(CYWL_Widget* widget, const CKL_WideString& text) {
    (void)widget, (void)text;
    return false;
  }
  virtual void OnAddDoRecord(CYWL_Widget* widget) { (void)widget; }
  // false: no border (the edit then uses black and 1.0).
  virtual bool GetBorder(CXFA_YWLBorderData& out, CYWL_Widget* widget) {
    (void)out, (void)widget;
    return false;
  }
  virtual void GetUIMargin(CXFA_YWLMargin& out) { out = CXFA_YWLMargin(); }
};

#endif  // XFA_WIDGETS_XFA_IXFA_YWLWIDGETOWNER_H_
