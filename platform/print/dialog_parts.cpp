#include "platform/print/internal/dialog_parts.h"

#include <algorithm>

#include "platform/controls/win_dialog.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_module.h"
#include "platform/win/win.h"

namespace plat::print {

std::u16string DialogText(UINT id) {
  WCHAR text[512] = {};
  LoadStringW(GetModuleHandleW(u"user32.dll"), id, text, 512);
  return text;
}

std::u16string FormatText(std::u16string format, const std::vector<std::u16string>& args) {
  size_t from = 0;
  for (const std::u16string& arg : args) {
    size_t at = from;
    while ((at = format.find(u'%', at)) != std::u16string::npos && at + 1 < format.size()) {
      const char16_t kind = format[at + 1];
      if (kind == u's' || kind == u'd' || kind == u'u') break;
      at += 1;
    }
    if (at == std::u16string::npos || at + 1 >= format.size()) break;
    format.replace(at, 2, arg);
    from = at + arg.size();
  }
  return format;
}

void FillCombo(HWND dialog, int id, const std::vector<std::u16string>& items, int selected) {
  SendDlgItemMessageW(dialog, id, CB_RESETCONTENT, 0, 0);
  for (const std::u16string& item : items)
    SendDlgItemMessageW(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  SendDlgItemMessageW(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

int ComboIndex(HWND dialog, int id) {
  return static_cast<int>(SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0));
}

void SetCopies(HWND dialog, int edit, int spin, int max, int value) {
  max = std::max(1, max);
  SendDlgItemMessageW(dialog, spin, UDM_SETRANGE32, 1, max);
  SetDlgItemInt(dialog, edit, static_cast<UINT>(std::clamp(value, 1, max)), FALSE);
}

int GetCopies(HWND dialog, int edit, int max) {
  BOOL ok = FALSE;
  const UINT n = GetDlgItemInt(dialog, edit, &ok, FALSE);
  if (!ok || n < 1) return 1;
  return static_cast<int>(std::min<UINT>(n, static_cast<UINT>(std::max(1, max))));
}

int PaperIndex(const Queue& q, const JobSettings& s) {
  for (size_t k = 0; k < q.papers.size(); ++k)
    if (q.papers[k].code == s.paper) return static_cast<int>(k);
  for (size_t k = 0; k < q.papers.size(); ++k)
    if (q.papers[k].media.pwg == s.media) return static_cast<int>(k);
  return -1;
}

void UsePaperAt(const Queue& q, int index, JobSettings* s) {
  if (index < 0 || static_cast<size_t>(index) >= q.papers.size()) return;
  const QueuePaper& p = q.papers[static_cast<size_t>(index)];
  s->paper = p.code;
  s->media = p.media.pwg;
  s->width = p.media.width;
  s->length = p.media.length;
}

int BinIndex(const Queue& q, const JobSettings& s) {
  for (size_t k = 0; k < q.bins.size(); ++k)
    if (q.bins[k].code == s.bin) return static_cast<int>(k);
  return q.bins.empty() ? -1 : 0;
}

void UseBinAt(const Queue& q, int index, JobSettings* s) {
  if (index < 0 || static_cast<size_t>(index) >= q.bins.size()) return;
  s->bin = q.bins[static_cast<size_t>(index)].code;
  s->source = q.bins[static_cast<size_t>(index)].keyword;
}

std::vector<std::u16string> PaperNames(const Queue& q) {
  std::vector<std::u16string> names;
  for (const QueuePaper& p : q.papers) names.push_back(p.form);
  return names;
}

std::vector<std::u16string> BinNames(const Queue& q) {
  std::vector<std::u16string> names;
  for (const QueueBin& b : q.bins) names.push_back(Utf16(b.keyword));
  return names;
}

}  // namespace plat::print
