#include "platform/controls/internal/edit_text.h"

#include <algorithm>

namespace plat {
namespace controls_detail {

void EditText::Configure(bool multi_line, int wrap_width, Measure measure) {
  multi_line_ = multi_line;
  wrap_width_ = wrap_width;
  measure_ = std::move(measure);
  Layout();
}

void EditText::Replace(int start, int end, std::u16string_view with) {
  start = std::clamp(start, 0, size());
  end = std::clamp(end, start, size());
  text_.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), with);
  Layout();
}

void EditText::Relayout() { Layout(); }

int EditText::LineOf(int index) const {
  // The last line starting at or before the index.
  auto it = std::upper_bound(lines_.begin(), lines_.end(), index,
                             [](int i, const Line& l) { return i < l.start; });
  return it == lines_.begin() ? 0 : static_cast<int>(it - lines_.begin()) - 1;
}

void EditText::Layout() {
  lines_.clear();
  const int n = size();
  if (!multi_line_) {
    lines_.push_back(Line{0, n, n});
    return;
  }
  std::vector<int> x;
  int p = 0;
  while (true) {
    // One paragraph: up to the next CR LF.
    int q = p;
    while (q < n && !(text_[static_cast<size_t>(q)] == u'\r' && q + 1 < n &&
                      text_[static_cast<size_t>(q) + 1] == u'\n')) {
      ++q;
    }
    const int after = q < n ? q + 2 : q;
    if (wrap_width_ <= 0 || !measure_ || q == p) {
      lines_.push_back(Line{p, q, after});
    } else {
      measure_(text_.data() + p, q - p, &x);
      int s = p;
      while (s < q) {
        const int base = s > p ? x[static_cast<size_t>(s - p - 1)] : 0;
        int k = s;
        while (k < q && x[static_cast<size_t>(k - p)] - base <= wrap_width_) ++k;
        if (k == q) {
          lines_.push_back(Line{s, q, after});
          s = q;
          break;
        }
        int brk;
        if (text_[static_cast<size_t>(k)] == u' ') {
          brk = k;
          while (brk < q && text_[static_cast<size_t>(brk)] == u' ') ++brk;
        } else {
          brk = k;
          while (brk > s && text_[static_cast<size_t>(brk) - 1] != u' ') --brk;
          if (brk == s) brk = std::max(k, s + 1);  // a word longer than the line
        }
        if (brk >= q) {
          lines_.push_back(Line{s, q, after});
          s = q;
          break;
        }
        lines_.push_back(Line{s, brk, brk});
        s = brk;
      }
    }
    if (q >= n) break;
    p = after;
    if (p >= n) {
      lines_.push_back(Line{n, n, n});  // the empty line after a final CR LF
      break;
    }
  }
  if (lines_.empty()) lines_.push_back(Line{0, 0, 0});
}

}  // namespace controls_detail
}  // namespace plat
