// A recording owner for the XFA widgets: every call is logged as a line of
// text, margins, border and popup placement answer as the test sets them.
#ifndef XFA_WIDGETS_TESTS_XFA_OWNER_FAKE_H_
#define XFA_WIDGETS_TESTS_XFA_OWNER_FAKE_H_

#include <string>
#include <vector>

#include "xfa/widgets/xfa/ixfa_ywlwidgetowner.h"

class RecordingOwner : public IXFA_YWLWidgetOwner {
 public:
  KL_INT32 GetPopupPos(CYWL_Widget*, KL_FLOAT min_height, KL_FLOAT max_height,
                       const CKL_RectF& anchor, CKL_RectF& popup) override {
    popup_min = min_height;
    popup_max = max_height;
    popup_anchor = anchor;
    popup_preset = popup;
    log.push_back("popup");
    popup = {anchor.left, anchor.top + anchor.height,
             anchor.width > popup.width ? anchor.width : popup.width, max_height};
    return 1;
  }
  void OnPreOpen(CYWL_Widget*) override { log.push_back("preopen"); }
  void OnPostOpen(CYWL_Widget*) override { log.push_back("postopen"); }
  void OnSelectChanged(CYWL_Widget*, const std::vector<KL_INT32>& selected) override {
    std::string line = "select";
    for (KL_INT32 i : selected) line += " " + std::to_string(i);
    log.push_back(line);
  }
  void OnDateTimeChanged(CYWL_Widget*, KL_INT32 y, KL_INT32 m, KL_INT32 d) override {
    log.push_back("date " + std::to_string(y) + "-" + std::to_string(m) + "-" + std::to_string(d));
  }
  void OnTextChanged(CYWL_Widget* widget, const CKL_WideString& text) override {
    std::string line = "text ";
    for (KL_INT32 i = 0; i < text.GetLength(); ++i) line += static_cast<char>(text[i]);
    log.push_back(line);
    text_widget = widget;
  }
  void OnTextFull(CYWL_Widget*) override { log.push_back("full"); }
  bool OnValidate(CYWL_Widget*, const CKL_WideString&) override {
    log.push_back("validate");
    return validate;
  }
  void OnAddDoRecord(CYWL_Widget*) override { ++records; }
  bool GetBorder(CXFA_YWLBorderData& out, CYWL_Widget*) override {
    if (!has_border) return false;
    out = border;
    return true;
  }
  void GetUIMargin(CXFA_YWLMargin& out) override { out = margin; }

  // Lines of the log that start with prefix.
  int Count(const std::string& prefix) const {
    int n = 0;
    for (const std::string& line : log) n += line.rfind(prefix, 0) == 0;
    return n;
  }

  std::vector<std::string> log;
  CXFA_YWLMargin margin;
  bool has_border = false;
  CXFA_YWLBorderData border;
  bool validate = true;
  int records = 0;
  CYWL_Widget* text_widget = nullptr;
  KL_FLOAT popup_min = -1;
  KL_FLOAT popup_max = -1;
  CKL_RectF popup_anchor;
  CKL_RectF popup_preset;
};

#endif  // XFA_WIDGETS_TESTS_XFA_OWNER_FAKE_H_
