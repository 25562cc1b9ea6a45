// The "Edit" class: single- and multi-line text entry over one text model,
// with Win32's messages, notifications, keys, mouse selection, clipboard,
// one level of undo and the context menu.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/controls/internal/control_common.h"
#include "platform/controls/internal/dialog_internal.h"
#include "platform/controls/internal/edit_text.h"
#include "platform/gdi/gdi_region.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_module.h"
#include "platform/win/win_clipboard.h"
#include "platform/win/win_menu.h"

namespace plat {
namespace controls_detail {
namespace edit_detail {

constexpr int kDefaultLimit = 32767;
constexpr int kDefaultTabDialogUnits = 32;
// Context menu commands: the editing messages themselves, as Win32's edit
// uses them, and EM_SETSEL for Select All.
constexpr UINT kSelectAllCommand = EM_SETSEL;

struct EditRecord : ControlRecord {
  EditText text;
  int anchor = 0;  // the fixed end of the selection
  int caret = 0;   // the moving end, where the caret shows
  int limit = kDefaultLimit;
  bool modified = false;
  // One level of undo: the text and selection before the last change;
  // undoing swaps them with the present, so the undo is undone the same way.
  bool can_undo = false;
  bool typing = false;  // the last change was typing, which extends its undo
  std::u16string undo_text;
  int undo_anchor = 0, undo_caret = 0;
  char16_t password = u'*';
  int first_line = 0;  // multi-line: the top line shown
  int x_offset = 0;    // pixels scrolled to the left
  bool has_rect = false;
  RECT rect{};  // the formatting rectangle once set
  int left_margin = 0, right_margin = 0;
  std::vector<int> tabs;  // dialog units; empty: every 32
  bool focus = false;
  bool selecting = false;  // the left button is down
  // The font's height, measured when first asked for after a change of
  // font or layout (0 until then): an edit that is never drawn or used
  // never realises its font.
  mutable int line_height = 0;
};

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }
bool Multi(HWND hwnd) { return (StyleOf(hwnd) & ES_MULTILINE) != 0; }

int SelStart(const EditRecord* r) { return std::min(r->anchor, r->caret); }
int SelEnd(const EditRecord* r) { return std::max(r->anchor, r->caret); }

// The characters shown: the password character for each in a password
// edit.
bool Hidden(HWND hwnd, const EditRecord* r) {
  return !Multi(hwnd) && (StyleOf(hwnd) & ES_PASSWORD) && r->password;
}

int TabWidth(HDC dc, const EditRecord* r, int index) {
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  const int unit = std::max(1, static_cast<int>(tm.tmAveCharWidth));
  const int dlu = r->tabs.empty()                            ? kDefaultTabDialogUnits
                  : index < static_cast<int>(r->tabs.size()) ? r->tabs[static_cast<size_t>(index)]
                                                             : r->tabs.back();
  return std::max(1, dlu * unit / 4);
}

// x after each character of a run, tabs advancing to the next stop.
void MeasureRun(HDC dc, const EditRecord* r, bool hidden, const char16_t* s, int n,
                std::vector<int>* x) {
  x->assign(static_cast<size_t>(n), 0);
  if (n <= 0) return;
  if (hidden) {
    SIZE one{};
    GetTextExtentPoint32W(dc, &r->password, 1, &one);
    for (int i = 0; i < n; ++i) (*x)[static_cast<size_t>(i)] = (i + 1) * one.cx;
    return;
  }
  int base = 0, i = 0, tab_index = 0;
  std::vector<int> part;
  while (i < n) {
    int j = i;
    while (j < n && s[j] != u'\t') ++j;
    if (j > i) {
      part.assign(static_cast<size_t>(j - i), 0);
      int fit = 0;
      SIZE size{};
      GetTextExtentExPointW(dc, s + i, j - i, 0, &fit, part.data(), &size);
      for (int k = i; k < j; ++k)
        (*x)[static_cast<size_t>(k)] = base + part[static_cast<size_t>(k - i)];
      base += size.cx;
    }
    if (j < n) {
      const int stop = TabWidth(dc, r, tab_index++);
      base = (base / stop + 1) * stop;
      (*x)[static_cast<size_t>(j)] = base;
      ++j;
    }
    i = j;
  }
}

HDC FontDc(HWND hwnd, const EditRecord* r, HGDIOBJ* old) {
  HDC dc = GetDC(hwnd);
  *old = SelectControlFont(dc, r);
  return dc;
}

void ReleaseFontDc(HWND hwnd, HDC dc, HGDIOBJ old) {
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
}

int LineHeight(HWND hwnd, const EditRecord* r) {
  if (r->line_height == 0) {
    HGDIOBJ old;
    HDC dc = FontDc(hwnd, r, &old);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    r->line_height = std::max(1, static_cast<int>(tm.tmHeight));
    ReleaseFontDc(hwnd, dc, old);
  }
  return r->line_height;
}

RECT FormatRect(HWND hwnd, const EditRecord* r) {
  if (r->has_rect) return r->rect;
  RECT c{};
  GetClientRect(hwnd, &c);
  c.left += r->left_margin;
  c.right -= r->right_margin;
  if (c.right < c.left) c.right = c.left;
  return c;
}

bool Wraps(HWND hwnd) {
  const DWORD style = StyleOf(hwnd);
  return (style & ES_MULTILINE) && !(style & (ES_AUTOHSCROLL | WS_HSCROLL));
}

// Lays the text out again for the present width and font.
void Configure(HWND hwnd, EditRecord* r) {
  const bool multi = Multi(hwnd);
  const RECT fr = FormatRect(hwnd, r);
  r->line_height = 0;
  const int width = Wraps(hwnd) ? std::max(1, static_cast<int>(fr.right - fr.left)) : 0;
  r->text.Configure(multi, width, [hwnd, r](const char16_t* s, int n, std::vector<int>* x) {
    HGDIOBJ old;
    HDC dc = FontDc(hwnd, r, &old);
    MeasureRun(dc, r, false, s, n, x);
    ReleaseFontDc(hwnd, dc, old);
  });
}

// x of a position within its line, from the line's start.
int XInLine(HWND hwnd, const EditRecord* r, int line, int index) {
  const EditText::Line& l = r->text.lines()[static_cast<size_t>(line)];
  index = std::clamp(index, l.start, l.end);
  if (index == l.start) return 0;
  HGDIOBJ old;
  HDC dc = FontDc(hwnd, r, &old);
  std::vector<int> x;
  MeasureRun(dc, r, Hidden(hwnd, r), r->text.text().data() + l.start, index - l.start, &x);
  ReleaseFontDc(hwnd, dc, old);
  return x.back();
}

int LineWidth(HWND hwnd, const EditRecord* r, int line) {
  return XInLine(hwnd, r, line, r->text.lines()[static_cast<size_t>(line)].end);
}

// Where a line's text starts in the client area, by its alignment.
int LineLeft(HWND hwnd, const EditRecord* r, int line) {
  const RECT fr = FormatRect(hwnd, r);
  const DWORD align = StyleOf(hwnd) & (ES_CENTER | ES_RIGHT);
  const int room = fr.right - fr.left;
  const int width = align ? LineWidth(hwnd, r, line) : 0;
  int left = fr.left - r->x_offset;
  if (align == ES_RIGHT) {
    left += std::max(0, room - width);
  } else if (align == ES_CENTER) {
    left += std::max(0, (room - width) / 2);
  }
  return left;
}

int LineTop(HWND hwnd, const EditRecord* r, int line) {
  const RECT fr = FormatRect(hwnd, r);
  return fr.top + (line - (Multi(hwnd) ? r->first_line : 0)) * LineHeight(hwnd, r);
}

POINT PosOf(HWND hwnd, const EditRecord* r, int index) {
  const int line = r->text.LineOf(index);
  return POINT{LineLeft(hwnd, r, line) + XInLine(hwnd, r, line, index), LineTop(hwnd, r, line)};
}

// The character position nearest a client point.
int IndexAt(HWND hwnd, const EditRecord* r, POINT p, int* line_out = nullptr) {
  int line = 0;
  if (Multi(hwnd)) {
    const RECT fr = FormatRect(hwnd, r);
    const int dy = p.y - fr.top;
    const int height = LineHeight(hwnd, r);
    line = r->first_line + (dy < 0 ? -1 - (-dy - 1) / height : dy / height);
    line = std::clamp(line, 0, r->text.line_count() - 1);
  }
  if (line_out) *line_out = line;
  const EditText::Line& l = r->text.lines()[static_cast<size_t>(line)];
  const int dx = p.x - LineLeft(hwnd, r, line);
  if (dx <= 0 || l.end == l.start) return l.start;
  HGDIOBJ old;
  HDC dc = FontDc(hwnd, r, &old);
  std::vector<int> x;
  MeasureRun(dc, r, Hidden(hwnd, r), r->text.text().data() + l.start, l.end - l.start, &x);
  ReleaseFontDc(hwnd, dc, old);
  int prev = 0;
  for (int i = 0; i < l.end - l.start; ++i) {
    if (dx < (prev + x[static_cast<size_t>(i)] + 1) / 2) return l.start + i;
    prev = x[static_cast<size_t>(i)];
  }
  return l.end;
}

int VisibleLines(HWND hwnd, const EditRecord* r) {
  const RECT fr = FormatRect(hwnd, r);
  return std::max(1, static_cast<int>(fr.bottom - fr.top) / LineHeight(hwnd, r));
}

void UpdateBars(HWND hwnd, EditRecord* r) {
  const DWORD style = StyleOf(hwnd);
  if (style & WS_VSCROLL) {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = r->text.line_count() - 1;
    si.nPage = static_cast<UINT>(VisibleLines(hwnd, r));
    si.nPos = r->first_line;
    SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
  }
  if (style & WS_HSCROLL) {
    int widest = 0;
    for (int i = 0; i < r->text.line_count(); ++i) widest = std::max(widest, LineWidth(hwnd, r, i));
    const RECT fr = FormatRect(hwnd, r);
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMax = widest;
    si.nPage = static_cast<UINT>(std::max(1, static_cast<int>(fr.right - fr.left)));
    si.nPos = r->x_offset;
    SetScrollInfo(hwnd, SB_HORZ, &si, TRUE);
  }
}

void PlaceCaret(HWND hwnd, EditRecord* r) {
  if (!r->focus) return;
  const POINT p = PosOf(hwnd, r, r->caret);
  SetCaretPos(p.x, p.y);
  HIMC ime = ImmGetContext(hwnd);
  if (ime) {
    COMPOSITIONFORM form{};
    form.dwStyle = CFS_POINT;
    form.ptCurrentPos = p;
    ImmSetCompositionWindow(ime, &form);
    ImmReleaseContext(hwnd, ime);
  }
}

// Scrolls so that the caret shows; true when something moved.
bool ScrollToCaret(HWND hwnd, EditRecord* r, bool notify) {
  const DWORD style = StyleOf(hwnd);
  const bool multi = (style & ES_MULTILINE) != 0;
  bool moved_v = false, moved_h = false;
  if (multi) {
    const int line = r->text.LineOf(r->caret);
    int first = r->first_line;
    // A caret on the top line shows whatever the height of the lines.
    if (line < first) {
      first = line;
    } else if (line > first) {
      const int visible = VisibleLines(hwnd, r);
      if (line >= first + visible) first = line - visible + 1;
    }
    if (first != r->first_line) {
      r->first_line = first;
      moved_v = true;
    }
  }
  if (!Wraps(hwnd)) {
    const RECT fr = FormatRect(hwnd, r);
    const int room = fr.right - fr.left;
    const int line = r->text.LineOf(r->caret);
    const int x = XInLine(hwnd, r, line, r->caret);
    int offset = r->x_offset;
    if (x < offset) offset = std::max(0, x - room / 3);
    if (x > offset + room - 1) offset = x - room + 1 + room / 3;
    if (offset != r->x_offset) {
      r->x_offset = offset;
      moved_h = true;
    }
  }
  if (moved_v || moved_h) {
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateBars(hwnd, r);
    if (notify && moved_v) NotifyParent(hwnd, EN_VSCROLL);
    if (notify && moved_h) NotifyParent(hwnd, EN_HSCROLL);
  }
  return moved_v || moved_h;
}

void Changed(HWND hwnd, EditRecord* r) {
  InvalidateRect(hwnd, nullptr, TRUE);
  UpdateBars(hwnd, r);
  ScrollToCaret(hwnd, r, false);
  PlaceCaret(hwnd, r);
}

void SetSelection(HWND hwnd, EditRecord* r, int anchor, int caret) {
  const int n = r->text.size();
  anchor = std::clamp(anchor, 0, n);
  caret = std::clamp(caret, 0, n);
  if (anchor == r->anchor && caret == r->caret) return;
  r->anchor = anchor;
  r->caret = caret;
  r->typing = false;
  InvalidateRect(hwnd, nullptr, TRUE);
  PlaceCaret(hwnd, r);
}

void SaveUndo(EditRecord* r) {
  r->undo_text = r->text.text();
  r->undo_anchor = r->anchor;
  r->undo_caret = r->caret;
  r->can_undo = true;
}

// Applies the case and digit styles; false (with a beep) when a digits-only
// edit is offered something else.
bool Filter(HWND hwnd, std::u16string* s, bool typed) {
  const DWORD style = StyleOf(hwnd);
  if ((style & ES_NUMBER) && typed) {
    for (char16_t c : *s) {
      if (c < u'0' || c > u'9') {
        MessageBeep(0xFFFFFFFF);
        return false;
      }
    }
  }
  for (char16_t& c : *s) {
    if ((style & ES_UPPERCASE) && c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
    if ((style & ES_LOWERCASE) && c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  }
  return true;
}

// Replaces the selection; the text is cut to the limit (EN_MAXTEXT).
// Answers whether the text changed.
bool ReplaceSelection(HWND hwnd, EditRecord* r, std::u16string with, bool undoable, bool typing,
                      bool notify) {
  if (!Multi(hwnd)) {
    // A single line stops at its first line end.
    const size_t end = with.find_first_of(u"\r\n");
    if (end != std::u16string::npos) with.resize(end);
  }
  const int start = SelStart(r), end = SelEnd(r);
  const int room = r->limit - (r->text.size() - (end - start));
  bool truncated = false;
  if (static_cast<int>(with.size()) > std::max(0, room)) {
    with.resize(static_cast<size_t>(std::max(0, room)));
    truncated = true;
  }
  if (with.empty() && start == end) {
    if (truncated && notify) NotifyParent(hwnd, EN_MAXTEXT);
    return false;
  }
  if (undoable && !(typing && r->typing)) SaveUndo(r);
  if (!undoable) r->can_undo = false;
  r->text.Replace(start, end, with);
  r->anchor = r->caret = start + static_cast<int>(with.size());
  r->typing = typing;
  r->modified = true;
  if (notify) NotifyParent(hwnd, EN_UPDATE);
  Changed(hwnd, r);
  if (notify) NotifyParent(hwnd, EN_CHANGE);
  if (truncated && notify) NotifyParent(hwnd, EN_MAXTEXT);
  return true;
}

bool ReadOnly(HWND hwnd) { return (StyleOf(hwnd) & ES_READONLY) != 0; }

std::u16string Selected(const EditRecord* r) {
  return r->text.text().substr(static_cast<size_t>(SelStart(r)),
                               static_cast<size_t>(SelEnd(r) - SelStart(r)));
}

bool Copy(HWND hwnd, EditRecord* r) {
  if (SelStart(r) == SelEnd(r) || (StyleOf(hwnd) & ES_PASSWORD)) return false;
  const std::u16string s = Selected(r);
  if (!OpenClipboard(hwnd)) return false;
  EmptyClipboard();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (s.size() + 1) * sizeof(char16_t));
  if (block) {
    auto* p = static_cast<char16_t*>(GlobalLock(block));
    std::memcpy(p, s.c_str(), (s.size() + 1) * sizeof(char16_t));
    GlobalUnlock(block);
    SetClipboardData(CF_UNICODETEXT, block);
  }
  CloseClipboard();
  return true;
}

void Paste(HWND hwnd, EditRecord* r) {
  if (ReadOnly(hwnd) || !OpenClipboard(hwnd)) return;
  std::u16string s;
  if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* p = static_cast<const char16_t*>(GlobalLock(h))) {
      const size_t cap = GlobalSize(h) / sizeof(char16_t);
      size_t n = 0;
      while (n < cap && p[n]) ++n;
      s.assign(p, n);
      GlobalUnlock(h);
    }
  }
  CloseClipboard();
  if (!Filter(hwnd, &s, true)) return;
  ReplaceSelection(hwnd, r, s, true, false, true);
}

void Undo(HWND hwnd, EditRecord* r) {
  if (!r->can_undo || ReadOnly(hwnd)) return;
  std::u16string text = r->text.text();
  const int anchor = r->anchor, caret = r->caret;
  NotifyParent(hwnd, EN_UPDATE);
  r->text.Assign(r->undo_text);
  r->anchor = std::min(r->undo_anchor, r->text.size());
  r->caret = std::min(r->undo_caret, r->text.size());
  r->undo_text = std::move(text);
  r->undo_anchor = anchor;
  r->undo_caret = caret;
  r->typing = false;
  r->modified = true;
  Changed(hwnd, r);
  NotifyParent(hwnd, EN_CHANGE);
}

bool IsWordChar(char16_t c) { return c != u' ' && c != u'\t' && c != u'\r' && c != u'\n'; }

int WordLeft(const std::u16string& t, int i) {
  while (i > 0 && !IsWordChar(t[static_cast<size_t>(i) - 1])) --i;
  while (i > 0 && IsWordChar(t[static_cast<size_t>(i) - 1])) --i;
  return i;
}

int WordRight(const std::u16string& t, int i) {
  const int n = static_cast<int>(t.size());
  while (i < n && IsWordChar(t[static_cast<size_t>(i)])) ++i;
  while (i < n && !IsWordChar(t[static_cast<size_t>(i)])) ++i;
  return i;
}

// A step left or right that never stops inside CR LF.
int StepLeft(const std::u16string& t, int i) {
  if (i >= 2 && t[static_cast<size_t>(i) - 1] == u'\n' && t[static_cast<size_t>(i) - 2] == u'\r')
    return i - 2;
  return std::max(0, i - 1);
}
int StepRight(const std::u16string& t, int i) {
  const int n = static_cast<int>(t.size());
  if (i + 1 < n && t[static_cast<size_t>(i)] == u'\r' && t[static_cast<size_t>(i) + 1] == u'\n')
    return i + 2;
  return std::min(n, i + 1);
}

bool Pressed(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

int VerticalMove(HWND hwnd, EditRecord* r, int lines) {
  const int line = r->text.LineOf(r->caret);
  const int target = std::clamp(line + lines, 0, r->text.line_count() - 1);
  const POINT p = PosOf(hwnd, r, r->caret);
  return IndexAt(hwnd, r, POINT{p.x, LineTop(hwnd, r, target) + LineHeight(hwnd, r) / 2});
}

void ScrollLines(HWND hwnd, EditRecord* r, int delta, bool notify) {
  const int first = std::clamp(r->first_line + delta, 0, std::max(0, r->text.line_count() - 1));
  if (first == r->first_line) return;
  r->first_line = first;
  InvalidateRect(hwnd, nullptr, TRUE);
  UpdateBars(hwnd, r);
  PlaceCaret(hwnd, r);
  if (notify) NotifyParent(hwnd, EN_VSCROLL);
}

void KeyDown(HWND hwnd, EditRecord* r, WPARAM vk) {
  const bool shift = Pressed(VK_SHIFT), ctrl = Pressed(VK_CONTROL);
  const bool multi = Multi(hwnd);
  const std::u16string& t = r->text.text();
  int to = -1;
  switch (vk) {
    case VK_LEFT:
      to = ctrl ? WordLeft(t, r->caret)
                : (!shift && SelStart(r) != SelEnd(r) ? SelStart(r) : StepLeft(t, r->caret));
      break;
    case VK_RIGHT:
      to = ctrl ? WordRight(t, r->caret)
                : (!shift && SelStart(r) != SelEnd(r) ? SelEnd(r) : StepRight(t, r->caret));
      break;
    case VK_UP:
      to = multi ? VerticalMove(hwnd, r, -1) : StepLeft(t, r->caret);
      break;
    case VK_DOWN:
      to = multi ? VerticalMove(hwnd, r, 1) : StepRight(t, r->caret);
      break;
    case VK_PRIOR:
    case VK_NEXT:
      if (!multi) return;
      to = VerticalMove(hwnd, r, vk == VK_PRIOR ? -VisibleLines(hwnd, r) : VisibleLines(hwnd, r));
      break;
    case VK_HOME:
      to = ctrl ? 0 : r->text.lines()[static_cast<size_t>(r->text.LineOf(r->caret))].start;
      break;
    case VK_END:
      to = ctrl ? r->text.size()
                : r->text.lines()[static_cast<size_t>(r->text.LineOf(r->caret))].end;
      break;
    case VK_DELETE:
      if (ReadOnly(hwnd)) return;
      if (shift) {  // Shift+Delete cuts
        if (Copy(hwnd, r)) ReplaceSelection(hwnd, r, u"", true, false, true);
        return;
      }
      if (SelStart(r) == SelEnd(r)) {
        if (r->caret >= r->text.size()) return;
        r->anchor = r->caret;
        r->caret = ctrl ? WordRight(t, r->caret) : StepRight(t, r->caret);
      }
      ReplaceSelection(hwnd, r, u"", true, false, true);
      return;
    case VK_INSERT:
      if (ctrl) Copy(hwnd, r);
      if (shift) Paste(hwnd, r);
      return;
    default:
      return;
  }
  if (to < 0) return;
  SetSelection(hwnd, r, shift ? r->anchor : to, to);
  ScrollToCaret(hwnd, r, false);
}

void Char(HWND hwnd, EditRecord* r, char16_t c) {
  switch (c) {
    case 0x01:  // Ctrl+A
      SetSelection(hwnd, r, 0, r->text.size());
      return;
    case 0x03:  // Ctrl+C
      Copy(hwnd, r);
      return;
    case 0x16:  // Ctrl+V
      Paste(hwnd, r);
      return;
    case 0x18:  // Ctrl+X
      if (!ReadOnly(hwnd) && Copy(hwnd, r)) ReplaceSelection(hwnd, r, u"", true, false, true);
      return;
    case 0x1A:  // Ctrl+Z
      Undo(hwnd, r);
      return;
    case 0x08:    // Backspace
    case 0x7F: {  // Ctrl+Backspace: the word before
      if (ReadOnly(hwnd)) return;
      if (SelStart(r) == SelEnd(r)) {
        if (r->caret == 0) return;
        r->anchor = r->caret;
        const bool word = c == 0x7F || Pressed(VK_CONTROL);
        r->caret = word ? WordLeft(r->text.text(), r->caret) : StepLeft(r->text.text(), r->caret);
      }
      ReplaceSelection(hwnd, r, u"", true, false, true);
      return;
    }
    default:
      break;
  }
  if (ReadOnly(hwnd)) return;
  std::u16string s;
  if (c == u'\r' || c == u'\n') {
    if (!Multi(hwnd)) return;
    s = u"\r\n";
  } else if (c == u'\t') {
    if (!Multi(hwnd)) return;
    s = u"\t";
  } else if (c < 0x20) {
    return;
  } else {
    s.assign(1, c);
    if (!Filter(hwnd, &s, true)) return;
  }
  if (SelStart(r) == SelEnd(r) && r->text.size() >= r->limit) {
    NotifyParent(hwnd, EN_MAXTEXT);
    return;
  }
  // A single line without automatic scrolling takes only what fits.
  if (!Multi(hwnd) && !(StyleOf(hwnd) & ES_AUTOHSCROLL)) {
    std::u16string after = r->text.text();
    after.replace(static_cast<size_t>(SelStart(r)), static_cast<size_t>(SelEnd(r) - SelStart(r)),
                  s);
    HGDIOBJ old;
    HDC dc = FontDc(hwnd, r, &old);
    std::vector<int> x;
    MeasureRun(dc, r, Hidden(hwnd, r), after.data(), static_cast<int>(after.size()), &x);
    ReleaseFontDc(hwnd, dc, old);
    const RECT fr = FormatRect(hwnd, r);
    if (!x.empty() && x.back() > fr.right - fr.left) {
      MessageBeep(0xFFFFFFFF);
      NotifyParent(hwnd, EN_MAXTEXT);
      return;
    }
  }
  ReplaceSelection(hwnd, r, s, true, true, true);
}

void Paint(HWND hwnd, EditRecord* r) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  const DWORD style = StyleOf(hwnd);
  const bool enabled = IsWindowEnabled(hwnd) != FALSE;
  const UINT color_message =
      (!enabled || (style & ES_READONLY)) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
  HBRUSH brush = ControlColor(hwnd, dc, color_message);
  RECT client{};
  GetClientRect(hwnd, &client);
  FillBackground(dc, client, brush);
  HGDIOBJ old = SelectControlFont(dc, r);
  if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  SetBkMode(dc, TRANSPARENT);
  const RECT fr = FormatRect(hwnd, r);
  IntersectClipRect(dc, fr.left, fr.top, fr.right, fr.bottom);
  const bool show_selection = r->focus || (style & ES_NOHIDESEL);
  const int s0 = SelStart(r), s1 = SelEnd(r);
  const bool hidden = Hidden(hwnd, r);
  const int first = Multi(hwnd) ? r->first_line : 0;
  const int last = std::min(r->text.line_count(), first + VisibleLines(hwnd, r) + 1);
  std::vector<int> x;
  for (int line = first; line < last; ++line) {
    const EditText::Line& l = r->text.lines()[static_cast<size_t>(line)];
    const int n = l.end - l.start;
    std::u16string shown =
        hidden ? std::u16string(static_cast<size_t>(n), r->password)
               : r->text.text().substr(static_cast<size_t>(l.start), static_cast<size_t>(n));
    MeasureRun(dc, r, hidden, r->text.text().data() + l.start, n, &x);
    const int left = LineLeft(hwnd, r, line), top = LineTop(hwnd, r, line);
    auto xat = [&](int i) { return i <= 0 ? 0 : x[static_cast<size_t>(i) - 1]; };
    // Runs drawn one by one so tabs land on their stops.
    for (int i = 0; i < n;) {
      int j = i;
      const bool sel = show_selection && l.start + i >= s0 && l.start + i < s1;
      while (j < n && shown[static_cast<size_t>(j)] != u'\t' &&
             (show_selection && l.start + j >= s0 && l.start + j < s1) == sel) {
        ++j;
      }
      if (j == i) j = i + 1;  // a tab
      if (sel) {
        RECT sr{left + xat(i), top, left + xat(j), top + LineHeight(hwnd, r)};
        FillRect(dc, &sr, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      } else if (enabled) {
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      }
      if (shown[static_cast<size_t>(i)] != u'\t') {
        TextOutW(dc, left + xat(i), top, shown.data() + i, j - i);
      }
      i = j;
    }
  }
  SelectObject(dc, old);
  EndPaint(hwnd, &ps);
}

void ContextMenu(HWND hwnd, EditRecord* r, LPARAM where) {
  if (GetFocus() != hwnd) SetFocus(hwnd);
  POINT p{static_cast<short>(LOWORD(where)), static_cast<short>(HIWORD(where))};
  if (where == -1) {  // from the keyboard: at the caret
    p = PosOf(hwnd, r, r->caret);
    ClientToScreen(hwnd, &p);
  }
  HMODULE user32 = GetModuleHandleW(u"user32.dll");
  auto label = [&](UINT id) {
    char16_t buffer[64] = {};
    LoadStringW(user32, id, buffer, 64);
    return std::u16string(buffer);
  };
  const bool read_only = ReadOnly(hwnd);
  const bool has_sel = SelStart(r) != SelEnd(r);
  const bool password = (StyleOf(hwnd) & ES_PASSWORD) != 0;
  HMENU menu = CreatePopupMenu();
  auto add = [&](UINT id, UINT text_id, bool enabled) {
    AppendMenuW(menu, MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), id, label(text_id).c_str());
  };
  add(WM_UNDO, 820, r->can_undo && !read_only);
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  add(WM_CUT, 821, has_sel && !read_only && !password);
  add(WM_COPY, 822, has_sel && !password);
  add(WM_PASTE, 823, !read_only && IsClipboardFormatAvailable(CF_UNICODETEXT));
  add(WM_CLEAR, 824, has_sel && !read_only);
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  add(kSelectAllCommand, 825,
      r->text.size() > 0 && !(SelStart(r) == 0 && SelEnd(r) == r->text.size()));
  const UINT command = static_cast<UINT>(TrackPopupMenu(
      menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, p.x, p.y, 0, hwnd, nullptr));
  DestroyMenu(menu);
  if (!command) return;
  if (command == kSelectAllCommand) {
    SendMessageW(hwnd, EM_SETSEL, 0, -1);
  } else {
    SendMessageW(hwnd, command, 0, 0);
  }
}

LRESULT SetText(HWND hwnd, EditRecord* r, LPCWSTR text) {
  std::u16string s = text ? std::u16string(text) : std::u16string();
  Filter(hwnd, &s, false);
  const bool multi = Multi(hwnd);
  if (!multi) NotifyParent(hwnd, EN_UPDATE);
  r->text.Assign(s);
  r->anchor = r->caret = 0;
  r->first_line = 0;
  r->x_offset = 0;
  r->can_undo = false;
  r->typing = false;
  r->modified = false;
  DefWindowProcW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(s.c_str()));
  Changed(hwnd, r);
  // A multi-line edit tells nothing of WM_SETTEXT, as Win32 documents.
  if (!multi) NotifyParent(hwnd, EN_CHANGE);
  return TRUE;
}

LRESULT LineLength(const EditRecord* r, WPARAM wParam) {
  const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
  const auto& lines = r->text.lines();
  if (index == -1) {
    // The unselected characters of the lines the selection touches.
    const int a = r->text.LineOf(SelStart(r)), b = r->text.LineOf(SelEnd(r));
    return (SelStart(r) - lines[static_cast<size_t>(a)].start) +
           (lines[static_cast<size_t>(b)].end -
            std::min(SelEnd(r), lines[static_cast<size_t>(b)].end));
  }
  if (index > r->text.size()) return 0;
  const EditText::Line& l = lines[static_cast<size_t>(r->text.LineOf(index))];
  return l.end - l.start;
}

LRESULT Scroll(HWND hwnd, EditRecord* r, UINT bar, WPARAM wParam, bool notify) {
  const int code = LOWORD(wParam);
  if (bar == SB_VERT) {
    const int page = VisibleLines(hwnd, r);
    const int before = r->first_line;
    int target = before;
    const ScrollSteps steps{1, page, r->text.line_count() - page,
                            static_cast<short>(HIWORD(wParam))};
    if (!ScrollRequest(code, steps, &target)) return 0;
    ScrollLines(hwnd, r, target - before, notify);
    return r->first_line - before;
  }
  const RECT fr = FormatRect(hwnd, r);
  const int room = std::max(1, static_cast<int>(fr.right - fr.left));
  TEXTMETRICW tm{};
  {
    HGDIOBJ old;
    HDC dc = FontDc(hwnd, r, &old);
    GetTextMetricsW(dc, &tm);
    ReleaseFontDc(hwnd, dc, old);
  }
  int offset = r->x_offset;
  switch (code) {
    case SB_LINELEFT:
      offset -= tm.tmAveCharWidth;
      break;
    case SB_LINERIGHT:
      offset += tm.tmAveCharWidth;
      break;
    case SB_PAGELEFT:
      offset -= room;
      break;
    case SB_PAGERIGHT:
      offset += room;
      break;
    case SB_LEFT:
      offset = 0;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      offset = static_cast<short>(HIWORD(wParam));
      break;
    default:
      return 0;
  }
  offset = std::max(0, offset);
  if (offset != r->x_offset) {
    r->x_offset = offset;
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateBars(hwnd, r);
    PlaceCaret(hwnd, r);
    if (notify) NotifyParent(hwnd, EN_HSCROLL);
  }
  return 0;
}

LRESULT DialogCode(HWND hwnd, LPARAM lParam) {
  LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  if (!Multi(hwnd)) return code;
  code |= DLGC_WANTALLKEYS;
  // In a dialog, Tab (without Ctrl), Esc and Enter (without ES_WANTRETURN)
  // stay the dialog's.
  const auto* msg = reinterpret_cast<const MSG*>(lParam);
  if (msg && msg->message == WM_KEYDOWN) {
    if ((msg->wParam == VK_TAB && !Pressed(VK_CONTROL)) || msg->wParam == VK_ESCAPE ||
        (msg->wParam == VK_RETURN && !(StyleOf(hwnd) & ES_WANTRETURN))) {
      code &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS);
    }
  }
  return code;
}

}  // namespace edit_detail

LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  using namespace edit_detail;
  auto* r = RecordOf<EditRecord>(hwnd);
  if (message == WM_NCCREATE) {
    r = new EditRecord;
    AttachRecord(hwnd, r);
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  if (!r) return DefWindowProcW(hwnd, message, wParam, lParam);
  LRESULT result = 0;
  if (HandleCommonMessage(hwnd, r, message, wParam, lParam, &result)) {
    if (message == WM_SETFONT) {
      Configure(hwnd, r);
      Changed(hwnd, r);
    }
    return result;
  }
  switch (message) {
    case WM_CREATE: {
      Configure(hwnd, r);
      const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      std::u16string s = cs->lpszName && !IS_INTRESOURCE(cs->lpszName) ? cs->lpszName : u"";
      Filter(hwnd, &s, false);
      r->text.Assign(s);
      UpdateBars(hwnd, r);
      return 0;
    }
    case WM_NCDESTROY:
      DestroyRecord(hwnd);
      return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_SIZE:
      Configure(hwnd, r);
      Changed(hwnd, r);
      return 0;
    case WM_PAINT:
      Paint(hwnd, r);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // painted with the text
    case WM_GETDLGCODE:
      return DialogCode(hwnd, lParam);
    case WM_SETFOCUS:
      r->focus = true;
      CreateCaret(hwnd, nullptr, 1, LineHeight(hwnd, r));
      PlaceCaret(hwnd, r);
      ShowCaret(hwnd);
      InvalidateRect(hwnd, nullptr, TRUE);
      dialog_detail::FollowFocus(hwnd);
      NotifyParent(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      r->focus = false;
      r->selecting = false;
      DestroyCaret();
      InvalidateRect(hwnd, nullptr, TRUE);
      NotifyParent(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_ENABLE:
    case WM_STYLECHANGED:
      if (message == WM_STYLECHANGED) Configure(hwnd, r);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_SETTEXT:
      return SetText(hwnd, r, reinterpret_cast<LPCWSTR>(lParam));
    case WM_GETTEXT: {
      if (!lParam || wParam == 0) return 0;
      const size_t n = std::min(static_cast<size_t>(wParam) - 1, r->text.text().size());
      std::memcpy(reinterpret_cast<char16_t*>(lParam), r->text.text().data(), n * sizeof(char16_t));
      reinterpret_cast<char16_t*>(lParam)[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
      return r->text.size();
    case WM_KEYDOWN:
      KeyDown(hwnd, r, wParam);
      return 0;
    case WM_CHAR:
      Char(hwnd, r, static_cast<char16_t>(wParam));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (GetFocus() != hwnd) SetFocus(hwnd);
      const POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      const int at = IndexAt(hwnd, r, p);
      if (message == WM_LBUTTONDBLCLK) {
        const std::u16string& t = r->text.text();
        int a = at, b = at;
        while (a > 0 && IsWordChar(t[static_cast<size_t>(a) - 1])) --a;
        while (b < r->text.size() && IsWordChar(t[static_cast<size_t>(b)])) ++b;
        SetSelection(hwnd, r, a, b);
        return 0;
      }
      SetSelection(hwnd, r, (wParam & MK_SHIFT) ? r->anchor : at, at);
      r->selecting = true;
      SetCapture(hwnd);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (r->selecting && GetCapture() == hwnd) {
        const POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        SetSelection(hwnd, r, r->anchor, IndexAt(hwnd, r, p));
        ScrollToCaret(hwnd, r, false);
      }
      return 0;
    case WM_LBUTTONUP:
      if (r->selecting) {
        r->selecting = false;
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      return 0;
    case WM_CAPTURECHANGED:
      r->selecting = false;
      return 0;
    case WM_CONTEXTMENU:
      ContextMenu(hwnd, r, lParam);
      return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
      Scroll(hwnd, r, message == WM_VSCROLL ? SB_VERT : SB_HORZ, wParam, true);
      return 0;
    case WM_MOUSEWHEEL:
      if (Multi(hwnd))
        ScrollLines(hwnd, r, -3 * static_cast<short>(HIWORD(wParam)) / WHEEL_DELTA, true);
      return 0;
    case WM_CUT:
      if (!ReadOnly(hwnd) && Copy(hwnd, r)) ReplaceSelection(hwnd, r, u"", true, false, true);
      return 0;
    case WM_COPY:
      Copy(hwnd, r);
      return 0;
    case WM_PASTE:
      Paste(hwnd, r);
      return 0;
    case WM_CLEAR:
      if (!ReadOnly(hwnd)) ReplaceSelection(hwnd, r, u"", true, false, true);
      return 0;
    case WM_UNDO:
    case EM_UNDO:
      if (!r->can_undo || ReadOnly(hwnd)) return FALSE;
      Undo(hwnd, r);
      return TRUE;
    case EM_CANUNDO:
      return r->can_undo;
    case EM_EMPTYUNDOBUFFER:
      r->can_undo = false;
      r->typing = false;
      return 0;
    case EM_GETSEL: {
      const int a = SelStart(r), b = SelEnd(r);
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(a);
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(b);
      return (a > 0xFFFF || b > 0xFFFF) ? -1 : MAKELONG(a, b);
    }
    case EM_SETSEL: {
      const int n = r->text.size();
      int start = static_cast<int>(static_cast<INT_PTR>(wParam));
      int end = static_cast<int>(static_cast<INT_PTR>(lParam));
      if (start == -1) {  // deselect, the caret stays
        SetSelection(hwnd, r, r->caret, r->caret);
        return 0;
      }
      if (end < 0 || end > n) end = n;
      start = std::clamp(start, 0, n);
      // Reversed positions keep the caret at the end given.
      SetSelection(hwnd, r, start, end);
      return 0;
    }
    case EM_REPLACESEL: {
      if (!lParam) return 0;
      std::u16string s = reinterpret_cast<LPCWSTR>(lParam);
      Filter(hwnd, &s, false);
      ReplaceSelection(hwnd, r, s, wParam != 0, false, true);
      return 0;
    }
    case EM_GETLINECOUNT:
      return r->text.line_count();
    case EM_LINEINDEX: {
      int line = static_cast<int>(static_cast<INT_PTR>(wParam));
      if (line == -1) line = r->text.LineOf(r->caret);
      if (line < 0 || line >= r->text.line_count()) return -1;
      return r->text.lines()[static_cast<size_t>(line)].start;
    }
    case EM_LINELENGTH:
      return LineLength(r, wParam);
    case EM_LINEFROMCHAR: {
      int index = static_cast<int>(static_cast<INT_PTR>(wParam));
      if (index == -1) index = SelStart(r);
      return r->text.LineOf(std::clamp(index, 0, r->text.size()));
    }
    case EM_GETLINE: {
      if (!lParam) return 0;
      const int line = Multi(hwnd) ? static_cast<int>(wParam) : 0;
      if (line < 0 || line >= r->text.line_count()) return 0;
      const EditText::Line& l = r->text.lines()[static_cast<size_t>(line)];
      WORD size = 0;
      std::memcpy(&size, reinterpret_cast<void*>(lParam), sizeof size);
      const int n = std::min(static_cast<int>(size), l.end - l.start);
      std::memcpy(reinterpret_cast<char16_t*>(lParam), r->text.text().data() + l.start,
                  static_cast<size_t>(n) * sizeof(char16_t));
      return n;
    }
    case EM_GETFIRSTVISIBLELINE:
      if (Multi(hwnd)) return r->first_line;
      return IndexAt(hwnd, r, POINT{FormatRect(hwnd, r).left, 0});
    case EM_LINESCROLL:
      if (!Multi(hwnd)) return FALSE;
      ScrollLines(hwnd, r, static_cast<int>(lParam), false);
      if (wParam) {
        TEXTMETRICW tm{};
        HGDIOBJ old;
        HDC dc = FontDc(hwnd, r, &old);
        GetTextMetricsW(dc, &tm);
        ReleaseFontDc(hwnd, dc, old);
        const int offset = std::max(
            0, r->x_offset + static_cast<int>(static_cast<INT_PTR>(wParam)) * tm.tmAveCharWidth);
        if (offset != r->x_offset && !Wraps(hwnd)) {
          r->x_offset = offset;
          InvalidateRect(hwnd, nullptr, TRUE);
          PlaceCaret(hwnd, r);
        }
      }
      return TRUE;
    case EM_SCROLL: {
      if (!Multi(hwnd)) return FALSE;
      const int moved = static_cast<int>(Scroll(hwnd, r, SB_VERT, wParam, false));
      return MAKELONG(static_cast<WORD>(moved), TRUE);
    }
    case EM_SCROLLCARET:
      ScrollToCaret(hwnd, r, false);
      return TRUE;
    case EM_CHARFROMPOS: {
      const POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      int line = 0;
      const int index = IndexAt(hwnd, r, p, &line);
      return MAKELONG(static_cast<WORD>(index), static_cast<WORD>(line));
    }
    case EM_POSFROMCHAR: {
      const int index = static_cast<int>(wParam);
      if (index < 0 || index >= r->text.size()) return -1;
      const POINT p = PosOf(hwnd, r, index);
      return MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
    }
    case EM_GETRECT:
      if (lParam) *reinterpret_cast<RECT*>(lParam) = FormatRect(hwnd, r);
      return 0;
    case EM_SETRECT:
    case EM_SETRECTNP:
      if (lParam) {
        r->rect = *reinterpret_cast<const RECT*>(lParam);
        r->has_rect = true;
      } else {
        r->has_rect = false;
      }
      Configure(hwnd, r);
      if (message == EM_SETRECT) Changed(hwnd, r);
      return 0;
    case EM_SETMARGINS: {
      int left = static_cast<short>(LOWORD(lParam)), right = static_cast<short>(HIWORD(lParam));
      if (left == EC_USEFONTINFO || right == EC_USEFONTINFO) {
        TEXTMETRICW tm{};
        HGDIOBJ old;
        HDC dc = FontDc(hwnd, r, &old);
        GetTextMetricsW(dc, &tm);
        ReleaseFontDc(hwnd, dc, old);
        if (left == EC_USEFONTINFO) left = tm.tmAveCharWidth / 2;
        if (right == EC_USEFONTINFO) right = tm.tmAveCharWidth / 2;
      }
      if (wParam & EC_LEFTMARGIN) r->left_margin = std::max(0, left);
      if (wParam & EC_RIGHTMARGIN) r->right_margin = std::max(0, right);
      r->has_rect = false;
      Configure(hwnd, r);
      Changed(hwnd, r);
      return 0;
    }
    case EM_GETMARGINS:
      return MAKELONG(r->left_margin, r->right_margin);
    case EM_SETTABSTOPS: {
      r->tabs.clear();
      const auto* stops = reinterpret_cast<const int*>(lParam);
      for (WPARAM i = 0; stops && i < wParam; ++i) r->tabs.push_back(std::max(1, stops[i]));
      Configure(hwnd, r);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case EM_SETLIMITTEXT: {
      const INT_PTR v = static_cast<INT_PTR>(wParam);
      r->limit = v <= 0 ? 0x7FFFFFFE : static_cast<int>(std::min<INT_PTR>(v, 0x7FFFFFFE));
      return 0;
    }
    case EM_GETLIMITTEXT:
      return r->limit;
    case EM_GETMODIFY:
      return r->modified;
    case EM_SETMODIFY:
      r->modified = wParam != 0;
      return 0;
    case EM_SETREADONLY: {
      const DWORD style = StyleOf(hwnd);
      SetWindowLongW(hwnd, GWL_STYLE,
                     static_cast<LONG>(wParam ? style | ES_READONLY
                                              : style & ~static_cast<DWORD>(ES_READONLY)));
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case EM_SETPASSWORDCHAR: {
      if (Multi(hwnd)) return 0;
      r->password = static_cast<char16_t>(wParam);
      const DWORD style = StyleOf(hwnd);
      SetWindowLongW(hwnd, GWL_STYLE,
                     static_cast<LONG>(wParam ? style | ES_PASSWORD
                                              : style & ~static_cast<DWORD>(ES_PASSWORD)));
      Changed(hwnd, r);
      return 0;
    }
    case EM_GETPASSWORDCHAR:
      return (StyleOf(hwnd) & ES_PASSWORD) ? r->password : 0;
    case EM_GETHANDLE:
    case EM_SETHANDLE:
      return 0;  // the text lives in the control's own model
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace controls_detail
}  // namespace plat
