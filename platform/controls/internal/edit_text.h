// The text of an edit control and its line index: one UTF-16 buffer, the
// lines it breaks into (at CR LF, and at word ends where a multi-line
// control wraps) kept in step with every change.
#ifndef PLATFORM_CONTROLS_INTERNAL_EDIT_TEXT_H_
#define PLATFORM_CONTROLS_INTERNAL_EDIT_TEXT_H_

#include <functional>
#include <string>
#include <vector>

namespace plat {
namespace controls_detail {

class EditText {
 public:
  // Widths of a run of text: x[i] is the advance after text[i], measured
  // from the run's start.
  using Measure = std::function<void(const char16_t* text, int count, std::vector<int>* x)>;

  struct Line {
    int start = 0;
    int end = 0;   // past the last character shown
    int next = 0;  // start of the next line (after CR LF or a soft break)
  };

  const std::u16string& text() const { return text_; }
  int size() const { return static_cast<int>(text_.size()); }
  const std::vector<Line>& lines() const { return lines_; }
  int line_count() const { return static_cast<int>(lines_.size()); }

  // multi_line: CR LF ends a line (a lone CR or LF is text); wrap_width > 0
  // breaks lines after the last space that fits (or inside a word longer
  // than the width), measured by `measure`.
  void Configure(bool multi_line, int wrap_width, Measure measure);
  void Replace(int start, int end, std::u16string_view with);
  void Assign(std::u16string_view text) { Replace(0, size(), text); }

  int LineOf(int index) const;
  // Rebuilds the index (after a change of width or font).
  void Relayout();

 private:
  void Layout();

  std::u16string text_;
  std::vector<Line> lines_{Line{}};
  bool multi_line_ = false;
  int wrap_width_ = 0;
  Measure measure_;
};

}  // namespace controls_detail
}  // namespace plat

#endif  // PLATFORM_CONTROLS_INTERNAL_EDIT_TEXT_H_
