// DrawTextW over the measuring and drawing calls: prefixes, tabs, line
// breaks, word wrapping, ellipses, alignment and DT_CALCRECT.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"

namespace drawtext_detail {

struct Line {
  std::u16string text;
  int underline = -1;  // index of the mnemonic character
};

struct Ctx {
  HDC dc;
  UINT format;
  int tab = 0;  // tab stop distance in logical units
};

int Width(const Ctx& c, const std::u16string& s) {
  if (s.empty()) return 0;
  if (!(c.format & DT_EXPANDTABS) || s.find(u'\t') == std::u16string::npos) {
    SIZE sz{};
    GetTextExtentPoint32W(c.dc, s.data(), static_cast<int>(s.size()), &sz);
    return sz.cx;
  }
  int x = 0;
  size_t start = 0;
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == u'\t') {
      SIZE sz{};
      GetTextExtentPoint32W(c.dc, s.data() + start, static_cast<int>(i - start), &sz);
      x += sz.cx;
      if (i < s.size() && c.tab > 0) x = (x / c.tab + 1) * c.tab;
      start = i + 1;
    }
  }
  return x;
}

// Removes "&" prefixes: "&&" is "&", "&x" underlines x.
Line StripPrefix(const std::u16string& s, bool prefixes) {
  Line out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (prefixes && s[i] == u'&') {
      if (i + 1 < s.size() && s[i + 1] == u'&') {
        out.text += u'&';
        ++i;
      } else if (i + 1 < s.size()) {
        out.underline = static_cast<int>(out.text.size());
      }
      continue;
    }
    out.text += s[i];
  }
  return out;
}

// Whether a longer prefix of `s` (with a text after it) is never narrower.
// Advances are never negative, so this holds without a negative character
// extra, and a tab moves to a stop past where it starts; tabs that do not
// move (no stop distance) could let a rounded width shrink. Where it holds,
// the longest prefix that fits is found by halving instead of shortening
// or growing one piece at a time, which measured the whole text each time.
bool PrefixesGrow(const Ctx& c, const std::u16string& s) {
  if (GetTextCharacterExtra(c.dc) < 0) return false;
  return c.tab > 0 || !(c.format & DT_EXPANDTABS) || s.find(u'\t') == std::u16string::npos;
}

// The largest index below `count` for which fits holds, taking 0 as
// fitting; fits must hold below every index it holds for.
template <typename Fits>
size_t LargestFitting(size_t count, Fits fits) {
  size_t fitting = 0, over = count;
  while (over - fitting > 1) {
    const size_t middle = fitting + (over - fitting) / 2;
    if (fits(middle))
      fitting = middle;
    else
      over = middle;
  }
  return fitting;
}

// Where the line from `start` stops: at the first character that takes it
// past `limit`, after the spaces there, which may hang past it (or at the
// end of the text).
size_t LineEnd(const Ctx& c, const std::u16string& s, size_t start, int limit, bool grow) {
  size_t end = start;
  if (!grow) {
    while (end < s.size()) {
      if (s[end] != u' ' && Width(c, s.substr(start, end - start + 1)) > limit) break;
      ++end;
    }
    return end;
  }
  // The shortest piece from `start` wider than the limit, found by
  // doubling, then by halving: each measure is at most twice the line.
  const size_t rest = s.size() - start;
  auto over = [&](size_t length) { return Width(c, s.substr(start, length)) > limit; };
  size_t fits = 0, wide = 0;
  for (size_t length = 1; !wide; length = std::min(length * 2, rest)) {
    if (over(length))
      wide = length;
    else if (length == rest)
      return s.size();
    else
      fits = length;
  }
  fits += LargestFitting(wide - fits, [&](size_t more) { return !over(fits + more); });
  end = start + fits;
  while (end < s.size() && s[end] == u' ') ++end;
  return end;
}

// Breaks one paragraph into lines no wider than `limit`: after spaces; a
// longer word stays whole unless the edit-control rule breaks it.
void Wrap(const Ctx& c, const Line& para, int limit, std::vector<Line>* out) {
  const std::u16string& s = para.text;
  const bool grow = PrefixesGrow(c, s);
  size_t start = 0;
  while (start < s.size()) {
    const size_t end = LineEnd(c, s, start, limit, grow);
    // A break goes after the last space before the end.
    size_t last_break = std::u16string::npos;
    for (size_t i = end; i > start; --i) {
      if (s[i - 1] == u' ') {
        last_break = i;
        break;
      }
    }
    if (end >= s.size()) {
      last_break = s.size();
    } else if (last_break == std::u16string::npos || last_break <= start) {
      if (c.format & DT_EDITCONTROL) {
        last_break = std::max(end, start + 1);
      } else {
        // Keep the word whole: up to the next space.
        size_t e = s.find(u' ', end);
        last_break = e == std::u16string::npos ? s.size() : e + 1;
      }
    }
    Line l;
    l.text = s.substr(start, last_break - start);
    while (!l.text.empty() && l.text.back() == u' ') l.text.pop_back();
    if (para.underline >= static_cast<int>(start) && para.underline < static_cast<int>(last_break))
      l.underline = para.underline - static_cast<int>(start);
    out->push_back(std::move(l));
    start = last_break;
  }
  if (s.empty()) out->push_back(Line{});
}

void Ellipsize(const Ctx& c, Line* l, int limit) {
  if (Width(c, l->text) <= limit) return;
  const std::u16string dots = u"...";
  std::u16string& s = l->text;
  const bool grow = PrefixesGrow(c, s);
  auto prefix_fits = [&](size_t length) { return Width(c, s.substr(0, length) + dots) <= limit; };
  if (c.format & DT_PATH_ELLIPSIS) {
    const size_t slash = s.find_last_of(u"\\/");
    if (slash != std::u16string::npos) {
      const std::u16string tail = s.substr(slash);
      auto head_fits = [&](size_t length) {
        return Width(c, s.substr(0, length) + dots + tail) <= limit;
      };
      size_t head = slash;
      if (grow)
        head = LargestFitting(slash + 1, head_fits);
      else
        while (head > 0 && !head_fits(head)) --head;
      s = s.substr(0, head) + dots + tail;
      l->underline = -1;
      return;
    }
  }
  if (c.format & DT_WORD_ELLIPSIS) {
    // The text is cut at its spaces, the last first, down to nothing.
    std::vector<size_t> cuts{0};
    for (size_t i = 0; i < s.size(); ++i)
      if (s[i] == u' ') cuts.push_back(i);
    cuts.push_back(s.size());
    size_t cut = cuts.size() - 1;
    if (grow)
      cut = LargestFitting(cuts.size(), [&](size_t i) { return prefix_fits(cuts[i]); });
    else
      while (cut > 0 && !prefix_fits(cuts[cut])) --cut;
    s.erase(cuts[cut]);
  } else if (grow) {
    s.erase(LargestFitting(s.size(), prefix_fits));
  } else {
    while (!s.empty() && Width(c, s + dots) > limit) s.pop_back();
  }
  s += dots;
  if (l->underline >= static_cast<int>(s.size()) - 3) l->underline = -1;
}

}  // namespace drawtext_detail

using namespace drawtext_detail;

extern "C" {

int DrawTextExW(HDC dc, LPWSTR text, int count, LPRECT rect, UINT format, DRAWTEXTPARAMS* params) {
  if (!rect || (!text && count)) return 0;
  TEXTMETRICW tm{};
  if (!GetTextMetricsW(dc, &tm)) return 0;
  Ctx c{dc, format, 0};
  int tab_chars = 8;
  if (format & DT_TABSTOP) {
    tab_chars = static_cast<int>((format >> 8) & 0xFF);
    c.format = format & ~0xFF00u;
    format = c.format | DT_TABSTOP;
  }
  if (params && params->iTabLength > 0) tab_chars = params->iTabLength;
  c.tab = tab_chars * tm.tmAveCharWidth;
  size_t n = 0;
  if (count < 0) {
    while (text[n]) ++n;
  } else {
    n = static_cast<size_t>(count);
  }
  const std::u16string all(text ? text : u"", n);
  const bool prefixes = !(format & DT_NOPREFIX);
  const int left_margin = params ? params->iLeftMargin : 0,
            right_margin = params ? params->iRightMargin : 0;
  const int limit = rect->right - rect->left - left_margin - right_margin;
  // Paragraphs: CR, LF and CR LF end lines unless DT_SINGLELINE.
  std::vector<Line> lines;
  std::vector<std::u16string> paras;
  if (format & DT_SINGLELINE) {
    paras.push_back(all);
  } else {
    std::u16string cur;
    for (size_t i = 0; i < all.size(); ++i) {
      if (all[i] == u'\r' || all[i] == u'\n') {
        paras.push_back(cur);
        cur.clear();
        if (all[i] == u'\r' && i + 1 < all.size() && all[i + 1] == u'\n') ++i;
      } else {
        cur += all[i];
      }
    }
    paras.push_back(cur);
  }
  for (const auto& p : paras) {
    Line stripped = StripPrefix(p, prefixes);
    if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE) && limit > 0)
      Wrap(c, stripped, limit, &lines);
    else
      lines.push_back(stripped);
  }
  if (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) {
    for (Line& l : lines) Ellipsize(c, &l, limit);
    if ((format & DT_MODIFYSTRING) && text && lines.size() == 1 && !(format & DT_CALCRECT)) {
      std::copy(lines[0].text.begin(), lines[0].text.end(), text);
      text[lines[0].text.size()] = 0;
    }
  }
  const int line_height = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
  const int total = line_height * static_cast<int>(lines.size());
  int max_width = 0;
  for (const Line& l : lines) max_width = std::max(max_width, Width(c, l.text));
  if (format & DT_CALCRECT) {
    rect->right = rect->left + left_margin + max_width + right_margin;
    rect->bottom = rect->top + total;
    if (params) params->uiLengthDrawn = static_cast<UINT>(n);
    return total;
  }
  int y = rect->top;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER)
      y = rect->top + (rect->bottom - rect->top - line_height) / 2;
    else if (format & DT_BOTTOM)
      y = rect->bottom - line_height;
  }
  const UINT old_align = SetTextAlign(dc, TA_LEFT | TA_TOP);
  COLORREF text_color = GetTextColor(dc);
  for (const Line& l : lines) {
    const int w = Width(c, l.text);
    int x = rect->left + left_margin;
    if (format & DT_CENTER)
      x = rect->left + left_margin + (limit - w) / 2;
    else if (format & DT_RIGHT)
      x = rect->right - right_margin - w;
    if (!(format & DT_PREFIXONLY)) {
      // Tabs expand into separate runs.
      const UINT options = (format & DT_NOCLIP) ? 0 : ETO_CLIPPED;
      if ((format & DT_EXPANDTABS) && l.text.find(u'\t') != std::u16string::npos) {
        int run_x = x;
        size_t start = 0;
        for (size_t i = 0; i <= l.text.size(); ++i) {
          if (i == l.text.size() || l.text[i] == u'\t') {
            ExtTextOutW(dc, run_x, y, options, rect, l.text.data() + start,
                        static_cast<UINT>(i - start), nullptr);
            run_x = x + Width(c, l.text.substr(0, i + (i < l.text.size() ? 1 : 0)));
            start = i + 1;
          }
        }
      } else {
        ExtTextOutW(dc, x, y, options, rect, l.text.data(), static_cast<UINT>(l.text.size()),
                    nullptr);
      }
    }
    if (l.underline >= 0 && !(format & DT_HIDEPREFIX) &&
        l.underline < static_cast<int>(l.text.size())) {
      const int ux = x + Width(c, l.text.substr(0, static_cast<size_t>(l.underline)));
      const int uw = Width(c, l.text.substr(0, static_cast<size_t>(l.underline) + 1)) - (ux - x);
      HBRUSH b = CreateSolidBrush(text_color);
      const RECT u{ux, y + tm.tmAscent + 1, ux + uw, y + tm.tmAscent + 2};
      FillRect(dc, &u, b);
      DeleteObject(b);
    }
    y += line_height;
  }
  SetTextAlign(dc, old_align);
  if (params) params->uiLengthDrawn = static_cast<UINT>(n);
  return (y - line_height * static_cast<int>(lines.size())) - rect->top + total;
}

int DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format) {
  // DT_MODIFYSTRING needs a writable buffer; DrawTextW's is read-only.
  return DrawTextExW(dc, const_cast<LPWSTR>(text), count, rect, format & ~DT_MODIFYSTRING, nullptr);
}

}  // extern "C"
