// PrintDlgW: the print form, the print-setup form and the default printer's
// settings, with the caller's DEVMODE and DEVNAMES blocks read and written
// under Win32's rules.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/commdlg/commdlg_api.h"
#include "platform/controls/win_dialog.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/print/internal/dialog_parts.h"
#include "platform/print/internal/queues.h"
#include "platform/print/print_dialog_api.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_module.h"
#include "platform/win/win.h"
#include "platform/win/win_owner_draw.h"
#include "print_ids.h"

namespace plat::print {
namespace print_dialog_detail {

constexpr DWORD kHookOrTemplate = PD_ENABLEPRINTHOOK | PD_ENABLESETUPHOOK | PD_ENABLEPRINTTEMPLATE |
                                  PD_ENABLESETUPTEMPLATE | PD_ENABLEPRINTTEMPLATEHANDLE |
                                  PD_ENABLESETUPTEMPLATEHANDLE;

// The caller's blocks, read without trusting their contents.
struct DevNamesIn {
  std::u16string driver, device, port;
};

// A NUL-terminated string at a character offset inside the block.
bool ReadName(const uint8_t* bytes, size_t size, WORD offset, std::u16string* out) {
  out->clear();
  for (size_t at = size_t{offset} * 2; at + 1 < size; at += 2) {
    char16_t c;
    std::memcpy(&c, bytes + at, 2);
    if (!c) return true;
    out->push_back(c);
  }
  return false;  // no terminator inside the block
}

// False when the block cannot be locked or its offsets or names run past it.
bool ReadDevNames(HGLOBAL block, DevNamesIn* out) {
  const SIZE_T size = GlobalSize(block);
  const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
  if (!bytes) return false;
  bool ok = size >= sizeof(DEVNAMES);
  if (ok) {
    DEVNAMES header;
    std::memcpy(&header, bytes, sizeof header);
    ok = ReadName(bytes, size, header.wDriverOffset, &out->driver) &&
         ReadName(bytes, size, header.wDeviceOffset, &out->device) &&
         ReadName(bytes, size, header.wOutputOffset, &out->port);
  }
  GlobalUnlock(block);
  return ok;
}

// A copy of the caller's DEVMODE, its extra bytes cut to what the block
// holds; false when the block is shorter than the record it claims.
bool ReadDevMode(HGLOBAL block, std::vector<uint8_t>* out) {
  const SIZE_T size = GlobalSize(block);
  const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
  if (!bytes) return false;
  bool ok = size >= DEVMODEW_MIN_SIZE;
  if (ok) {
    DEVMODEW head{};
    std::memcpy(&head, bytes, std::min<size_t>(size, sizeof head));
    ok = head.dmSize >= DEVMODEW_MIN_SIZE && head.dmSize <= sizeof(DEVMODEW) && head.dmSize <= size;
    if (ok) {
      const size_t extra = std::min<size_t>(head.dmDriverExtra, size - head.dmSize);
      out->assign(bytes, bytes + head.dmSize + extra);
      reinterpret_cast<DEVMODEW*>(out->data())->dmDriverExtra = static_cast<WORD>(extra);
      // The record is read through its full layout.
      if (out->size() < sizeof(DEVMODEW) + extra) out->resize(sizeof(DEVMODEW) + extra, 0);
    }
  }
  GlobalUnlock(block);
  return ok;
}

std::u16string DeviceNameOf(const std::vector<uint8_t>& devmode) {
  const auto* dm = reinterpret_cast<const DEVMODEW*>(devmode.data());
  std::u16string name;
  for (int k = 0; k < CCHDEVICENAME && dm->dmDeviceName[k]; ++k)
    name.push_back(dm->dmDeviceName[k]);
  return name;
}

// Writes bytes into the caller's block (reallocated when the size differs)
// or a new movable one.
bool StoreBlock(HGLOBAL* block, const std::vector<uint8_t>& bytes) {
  HGLOBAL h = *block;
  if (h && GlobalSize(h) != bytes.size()) h = GlobalReAlloc(h, bytes.size(), GMEM_MOVEABLE);
  if (!h) h = *block ? nullptr : GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (!h) return false;
  void* p = GlobalLock(h);
  if (!p) return false;
  std::memcpy(p, bytes.data(), bytes.size());
  GlobalUnlock(h);
  *block = h;
  return true;
}

std::vector<uint8_t> DevNamesBytes(const PrinterFacts& f) {
  const std::u16string names[] = {Utf16(f.make_and_model), Utf16(f.name), Utf16(f.device_uri)};
  std::vector<uint8_t> bytes(sizeof(DEVNAMES));
  DEVNAMES header{};
  WORD* offsets[] = {&header.wDriverOffset, &header.wDeviceOffset, &header.wOutputOffset};
  for (int k = 0; k < 3; ++k) {
    *offsets[k] = static_cast<WORD>(bytes.size() / 2);
    const auto* p = reinterpret_cast<const uint8_t*>(names[k].c_str());
    bytes.insert(bytes.end(), p, p + (names[k].size() + 1) * 2);
  }
  header.wDefault = f.is_default ? DN_DEFAULTPRN : 0;
  std::memcpy(bytes.data(), &header, sizeof header);
  return bytes;
}

std::vector<uint8_t> DevModeBytes(const Queue& q, const JobSettings& s) {
  std::vector<uint8_t> bytes(DevmodeTotalSize());
  WriteDevmode(q, s, reinterpret_cast<DEVMODEW*>(bytes.data()));
  return bytes;
}

// What the user chose in a form.
struct Choice {
  size_t printer = 0;
  Queue queue;
  JobSettings settings;
  int copies = 1;
  bool collate = false;
  DWORD range = PD_ALLPAGES;  // PD_SELECTION or PD_PAGENUMS
  WORD from = 0, to = 0;
  bool to_file = false;
};

class PrintForm {
 public:
  PrintForm(PRINTDLGW* pd, std::vector<PrinterFacts> printers, Choice start)
      : pd_(pd), printers_(std::move(printers)), c_(std::move(start)) {}

  INT_PTR Run() {
    const bool setup = pd_->Flags & PD_PRINTSETUP;
    return DialogBoxParamW(GetModuleHandleW(u"user32.dll"),
                           MAKEINTRESOURCEW(setup ? IDD_PRINT_SETUP : IDD_PRINT_DIALOG),
                           pd_->hwndOwner, Proc, reinterpret_cast<LPARAM>(this));
  }
  const Choice& choice() const { return c_; }

 private:
  static INT_PTR Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  bool Setup() const { return pd_->Flags & PD_PRINTSETUP; }
  void Init();
  void ShowPrinter();
  void ChangePrinter(size_t index);
  void ShowSettings();
  void ReadSettings();
  bool Accept();
  void DrawPicture(const DRAWITEMSTRUCT& di) const;

  PRINTDLGW* pd_;
  std::vector<PrinterFacts> printers_;
  Choice c_;
  HWND dialog_ = nullptr;
};

std::u16string StatusWord(const PrinterFacts& f) {
  const DWORD bits = PrinterStatusBits(f.state, f.reasons, f.accepting);
  for (UINT bit = 0; bit < 25; ++bit)
    if (bits & (1u << bit)) return DialogText(IDS_PD_STATUS_FIRST + bit);
  return DialogText(IDS_PD_READY);
}

void PrintForm::Init() {
  std::vector<std::u16string> names;
  for (const PrinterFacts& f : printers_) names.push_back(Utf16(f.name));
  FillCombo(dialog_, IDC_PD_PRINTER, names, static_cast<int>(c_.printer));
  const DWORD flags = pd_->Flags;
  if (!Setup()) {
    HWND to_file = GetDlgItem(dialog_, IDC_PD_TO_FILE);
    if (flags & PD_HIDEPRINTTOFILE) ShowWindow(to_file, SW_HIDE);
    EnableWindow(to_file, !(flags & (PD_DISABLEPRINTTOFILE | PD_HIDEPRINTTOFILE)));
    CheckDlgButton(dialog_, IDC_PD_TO_FILE, c_.to_file ? BST_CHECKED : BST_UNCHECKED);
    EnableWindow(GetDlgItem(dialog_, IDC_PD_SELECTION), !(flags & PD_NOSELECTION));
    const bool pages = !(flags & PD_NOPAGENUMS);
    for (int id : {IDC_PD_PAGES, IDC_PD_FROM, IDC_PD_TO})
      EnableWindow(GetDlgItem(dialog_, id), pages);
    int range = IDC_PD_ALL;
    if (c_.range == PD_PAGENUMS && pages) range = IDC_PD_PAGES;
    if (c_.range == PD_SELECTION && !(flags & PD_NOSELECTION)) range = IDC_PD_SELECTION;
    CheckRadioButton(dialog_, IDC_PD_ALL, IDC_PD_PAGES, range);
    if (pages) {
      SetDlgItemInt(dialog_, IDC_PD_FROM, pd_->nFromPage, FALSE);
      SetDlgItemInt(dialog_, IDC_PD_TO, pd_->nToPage, FALSE);
    }
  }
  ShowPrinter();
}

void PrintForm::ShowPrinter() {
  const PrinterFacts& f = printers_[c_.printer];
  SetDlgItemTextW(dialog_, IDC_PD_STATUS, StatusWord(f).c_str());
  SetDlgItemTextW(dialog_, IDC_PD_TYPE, Utf16(f.make_and_model).c_str());
  SetDlgItemTextW(dialog_, IDC_PD_WHERE, Utf16(f.device_uri).c_str());
  SetDlgItemTextW(dialog_, IDC_PD_COMMENT, Utf16(f.info).c_str());
  ShowSettings();
}

void PrintForm::ShowSettings() {
  const Queue& q = c_.queue;
  if (Setup()) {
    FillCombo(dialog_, IDC_PD_PAPER, PaperNames(q), PaperIndex(q, c_.settings));
    FillCombo(dialog_, IDC_PD_SOURCE, BinNames(q), BinIndex(q, c_.settings));
    EnableWindow(GetDlgItem(dialog_, IDC_PD_SOURCE), !q.bins.empty());
    CheckRadioButton(
        dialog_, IDC_PD_PORTRAIT, IDC_PD_LANDSCAPE,
        c_.settings.orientation == DMORIENT_LANDSCAPE ? IDC_PD_LANDSCAPE : IDC_PD_PORTRAIT);
    InvalidateRect(GetDlgItem(dialog_, IDC_PD_PICTURE), nullptr, TRUE);
    return;
  }
  SetCopies(dialog_, IDC_PD_COPIES, IDC_PD_COPIES_SPIN, q.caps.max_copies, c_.copies);
  CheckDlgButton(dialog_, IDC_PD_COLLATE,
                 q.caps.collate && c_.collate ? BST_CHECKED : BST_UNCHECKED);
  EnableWindow(GetDlgItem(dialog_, IDC_PD_COLLATE), q.caps.collate);
}

// The form's controls into the choice (before the printer changes, before
// the properties dialog and at OK).
void PrintForm::ReadSettings() {
  const Queue& q = c_.queue;
  if (Setup()) {
    UsePaperAt(q, ComboIndex(dialog_, IDC_PD_PAPER), &c_.settings);
    UseBinAt(q, ComboIndex(dialog_, IDC_PD_SOURCE), &c_.settings);
    c_.settings.orientation =
        IsDlgButtonChecked(dialog_, IDC_PD_LANDSCAPE) ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    return;
  }
  c_.copies = GetCopies(dialog_, IDC_PD_COPIES, q.caps.max_copies);
  c_.collate = q.caps.collate && IsDlgButtonChecked(dialog_, IDC_PD_COLLATE) == BST_CHECKED;
}

// Another printer keeps the orientation, the paper where it has it, the
// copies and the collation.
void PrintForm::ChangePrinter(size_t index) {
  if (index >= printers_.size() || index == c_.printer) return;
  Queue q;
  if (!LoadQueue(printers_[index].name, &q)) {
    SendDlgItemMessageW(dialog_, IDC_PD_PRINTER, CB_SETCURSEL, c_.printer, 0);
    return;
  }
  ReadSettings();
  const JobSettings old = c_.settings;
  JobSettings s = StartSettings(q);
  s.orientation = old.orientation;
  for (const QueuePaper& p : q.papers)
    if (p.code == old.paper) {
      s.paper = p.code;
      s.media = p.media.pwg;
      s.width = p.media.width;
      s.length = p.media.length;
    }
  s.copies = old.copies;
  s.collate = old.collate;
  Validate(q, &s);
  c_.printer = index;
  c_.queue = std::move(q);
  c_.settings = s;
  ShowPrinter();
}

bool PrintForm::Accept() {
  ReadSettings();
  if (Setup()) return true;
  c_.to_file = IsDlgButtonChecked(dialog_, IDC_PD_TO_FILE) == BST_CHECKED &&
               IsWindowEnabled(GetDlgItem(dialog_, IDC_PD_TO_FILE));
  c_.range = PD_ALLPAGES;
  if (IsDlgButtonChecked(dialog_, IDC_PD_SELECTION) == BST_CHECKED) c_.range = PD_SELECTION;
  if (IsDlgButtonChecked(dialog_, IDC_PD_PAGES) == BST_CHECKED) {
    BOOL from_ok = FALSE, to_ok = FALSE;
    const UINT from = GetDlgItemInt(dialog_, IDC_PD_FROM, &from_ok, FALSE);
    const UINT to = GetDlgItemInt(dialog_, IDC_PD_TO, &to_ok, FALSE);
    const UINT low = pd_->nMinPage, high = pd_->nMaxPage;
    const bool from_in = from_ok && from >= low && from <= high;
    const bool to_in = to_ok && to >= low && to <= high && (!from_in || from <= to);
    if (!from_in || !to_in) {
      const std::u16string text = FormatText(
          DialogText(IDS_PD_PAGE_RANGE), {Utf16(std::to_string(low)), Utf16(std::to_string(high))});
      WCHAR caption[64] = {};
      GetWindowTextW(dialog_, caption, 64);
      MessageBoxW(dialog_, text.c_str(), caption, MB_OK | MB_ICONWARNING);
      HWND edit = GetDlgItem(dialog_, from_in ? IDC_PD_TO : IDC_PD_FROM);
      SendMessageW(dialog_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(edit), TRUE);
      SendMessageW(edit, EM_SETSEL, 0, -1);
      return false;
    }
    c_.range = PD_PAGENUMS;
    c_.from = static_cast<WORD>(from);
    c_.to = static_cast<WORD>(to);
  }
  return true;
}

// A sheet with lines of text, upright or turned.
void PrintForm::DrawPicture(const DRAWITEMSTRUCT& di) const {
  const RECT& r = di.rcItem;
  FillRect(di.hDC, &r, GetSysColorBrush(COLOR_BTNFACE));
  const bool landscape = c_.settings.orientation == DMORIENT_LANDSCAPE;
  const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  const int longer = std::min(r.right - r.left, r.bottom - r.top) - 4;
  const int shorter = longer * 3 / 4;
  const int w = landscape ? longer : shorter, h = landscape ? shorter : longer;
  RECT sheet{cx - w / 2, cy - h / 2, cx - w / 2 + w, cy - h / 2 + h};
  FillRect(di.hDC, &sheet, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  FrameRect(di.hDC, &sheet, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  HBRUSH ink = CreateSolidBrush(RGB(128, 128, 128));
  for (int y = sheet.top + 4; y + 1 < sheet.bottom - 3; y += 4) {
    RECT line{sheet.left + 4, y, sheet.right - 4, y + 1};
    FillRect(di.hDC, &line, ink);
  }
  DeleteObject(ink);
}

INT_PTR PrintForm::Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* form = reinterpret_cast<PrintForm*>(lParam);
    SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    form->dialog_ = dialog;
    form->Init();
    return TRUE;
  }
  auto* form = reinterpret_cast<PrintForm*>(GetWindowLongPtrW(dialog, DWLP_USER));
  if (!form) return FALSE;
  if (message == WM_DRAWITEM && wParam == static_cast<WPARAM>(IDC_PD_PICTURE)) {
    form->DrawPicture(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == IDC_PD_PRINTER && code == CBN_SELCHANGE) {
    const int index = ComboIndex(dialog, IDC_PD_PRINTER);
    if (index >= 0) form->ChangePrinter(static_cast<size_t>(index));
    return TRUE;
  }
  if (code != BN_CLICKED) return FALSE;
  switch (id) {
    case IDOK:
      if (form->Accept()) EndDialog(dialog, IDOK);
      return TRUE;
    case IDCANCEL:
      EndDialog(dialog, IDCANCEL);
      return TRUE;
    case IDC_PD_PROPERTIES: {
      form->ReadSettings();
      JobSettings s = form->c_.settings;
      if (!form->Setup()) {
        s.copies = static_cast<short>(form->c_.copies);
        s.collate = form->c_.collate;
      }
      if (RunPropertiesDialog(dialog, form->c_.queue, &s) == IDOK) {
        form->c_.settings = s;
        if (!form->Setup()) {
          form->c_.copies = s.copies;
          form->c_.collate = s.collate;
        }
        form->ShowSettings();
      }
      return TRUE;
    }
    case IDC_PD_PORTRAIT:
    case IDC_PD_LANDSCAPE:
      if (form->Setup()) {
        form->c_.settings.orientation =
            id == IDC_PD_LANDSCAPE ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        InvalidateRect(GetDlgItem(dialog, IDC_PD_PICTURE), nullptr, TRUE);
      }
      return FALSE;
  }
  return FALSE;
}

BOOL Fail(DWORD error) {
  SetCommDlgExtendedError(error);
  return FALSE;
}

// The results into the caller's record.
BOOL Deliver(PRINTDLGW* pd, const PrinterFacts& f, const Choice& c, bool form) {
  JobSettings s = c.settings;
  const bool devmode_copies = pd->Flags & PD_USEDEVMODECOPIESANDCOLLATE;
  if (form && !(pd->Flags & PD_PRINTSETUP)) {
    pd->Flags &= ~(PD_SELECTION | PD_PAGENUMS | PD_PRINTTOFILE | PD_COLLATE);
    pd->Flags |= c.range;
    if (c.to_file) pd->Flags |= PD_PRINTTOFILE;
    if (c.range == PD_PAGENUMS) {
      pd->nFromPage = c.from;
      pd->nToPage = c.to;
    }
    if (devmode_copies) {
      s.copies = static_cast<short>(c.copies);
      s.collate = c.collate;
      pd->nCopies = 1;
    } else {
      // The application makes its own copies; the printer makes one.
      s.copies = 1;
      s.collate = false;
      pd->nCopies = static_cast<WORD>(c.copies);
      if (c.collate) pd->Flags |= PD_COLLATE;
    }
  }
  const std::vector<uint8_t> devmode = DevModeBytes(c.queue, s);
  if (!StoreBlock(&pd->hDevMode, devmode) || !StoreBlock(&pd->hDevNames, DevNamesBytes(f)))
    return Fail(CDERR_MEMALLOCFAILURE);
  if (pd->Flags & (PD_RETURNDC | PD_RETURNIC)) {
    const std::u16string device = Utf16(f.name);
    pd->hDC = CreateDCW(u"winspool", device.c_str(), nullptr, devmode.data());
    if (!pd->hDC) return Fail(PDERR_CREATEICFAILURE);
  }
  SetCommDlgExtendedError(0);
  return TRUE;
}

BOOL ReturnDefault(PRINTDLGW* pd) {
  if (pd->hDevMode || pd->hDevNames) return Fail(PDERR_RETDEFFAILURE);
  std::vector<PrinterFacts> all;
  if (!List(&all)) return Fail(PDERR_NODEFAULTPRN);
  auto it =
      std::find_if(all.begin(), all.end(), [](const PrinterFacts& f) { return f.is_default; });
  if (it == all.end()) return Fail(PDERR_NODEFAULTPRN);
  Choice c;
  if (!LoadQueue(it->name, &c.queue)) return Fail(PDERR_NODEFAULTPRN);
  c.settings = StartSettings(c.queue);
  return Deliver(pd, *it, c, false);
}

BOOL RunForm(PRINTDLGW* pd) {
  std::vector<PrinterFacts> all;
  if (!List(&all) || all.empty()) {
    if (!(pd->Flags & PD_NOWARNING))
      MessageBoxW(pd->hwndOwner, DialogText(IDS_PD_NO_PRINTERS).c_str(),
                  pd->Flags & PD_PRINTSETUP ? u"Print Setup" : u"Print", MB_OK | MB_ICONWARNING);
    return Fail(PDERR_NODEFAULTPRN);
  }
  auto index_of = [&](const std::u16string& name, size_t max_chars) -> std::optional<size_t> {
    for (size_t k = 0; k < all.size(); ++k)
      if (Utf16(all[k].name).substr(0, max_chars) == name.substr(0, max_chars)) return k;
    return std::nullopt;
  };
  // The printer shown first: the one the caller names, else the default,
  // else the first.
  std::optional<size_t> first;
  std::vector<uint8_t> devmode;
  if (pd->hDevMode && !ReadDevMode(pd->hDevMode, &devmode)) return Fail(PDERR_PARSEFAILURE);
  if (pd->hDevNames) {
    DevNamesIn names;
    if (!ReadDevNames(pd->hDevNames, &names)) return Fail(PDERR_PARSEFAILURE);
    first = index_of(names.device, std::u16string::npos);
    if (!first) return Fail(PDERR_PRINTERNOTFOUND);
    if (!devmode.empty()) {
      const std::u16string device = Utf16(all[*first].name).substr(0, CCHDEVICENAME - 1);
      if (DeviceNameOf(devmode) != device) return Fail(PDERR_DNDMMISMATCH);
    }
  } else if (!devmode.empty()) {
    first = index_of(DeviceNameOf(devmode), CCHDEVICENAME - 1);
    if (!first) devmode.clear();  // a record of no listed printer is not applied
  }
  if (!first)
    for (size_t k = 0; k < all.size() && !first; ++k)
      if (all[k].is_default) first = k;
  Choice c;
  c.printer = first.value_or(0);
  if (!LoadQueue(all[c.printer].name, &c.queue)) return Fail(PDERR_LOADDRVFAILURE);
  c.settings = StartSettings(c.queue);
  if (!devmode.empty())
    MergeDevmode(c.queue, reinterpret_cast<const DEVMODEW*>(devmode.data()), &c.settings);
  if (pd->Flags & PD_USEDEVMODECOPIESANDCOLLATE) {
    c.copies = c.settings.copies;
    c.collate = c.settings.collate;
  } else {
    c.copies = std::max<int>(1, pd->nCopies);
    c.collate = pd->Flags & PD_COLLATE;
  }
  c.range = pd->Flags & PD_PAGENUMS ? PD_PAGENUMS : pd->Flags & PD_SELECTION ? PD_SELECTION : 0;
  c.to_file = pd->Flags & PD_PRINTTOFILE;

  PrintForm form(pd, all, std::move(c));
  const INT_PTR answer = form.Run();
  if (answer == -1) return Fail(CDERR_DIALOGFAILURE);
  if (answer != IDOK) return Fail(0);
  return Deliver(pd, all[form.choice().printer], form.choice(), true);
}

}  // namespace print_dialog_detail
}  // namespace plat::print

extern "C" BOOL PrintDlgW(LPPRINTDLGW pd) {
  using namespace plat::print::print_dialog_detail;
  plat::InitPrinting();
  if (!pd) return Fail(CDERR_INITIALIZATION);
  if (pd->lStructSize != sizeof(PRINTDLGW)) return Fail(CDERR_STRUCTSIZE);
  if (pd->Flags & kHookOrTemplate) return Fail(CDERR_DIALOGFAILURE);
  if (pd->Flags & PD_RETURNDEFAULT) return ReturnDefault(pd);
  return RunForm(pd);
}
