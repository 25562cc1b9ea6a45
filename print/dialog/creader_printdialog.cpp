#include "print/dialog/creader_printdialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/chrome/creader_builtinresdata.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/core/config/reader_language.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_printsource.h"
#include "platform/controls/win_dialog.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/print/print_api.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"
#include "print/dialog/creader_printnumberformat.h"
#include "print/dialog/creader_printprogressdialog.h"
#include "print/dialog/reader_printchoices.h"
#include "print/dialog/reader_printdevnames.h"
#include "print/dialog/reader_printersettings.h"
#include "print/dialog/reader_printpagelist.h"
#include "print/job/creader_printdocument.h"
#include "print/job/creader_printerlist.h"
#include "print/job/creader_printoptions.h"
#include "print/job/reader_printstrings.h"
#include "printing_ids.h"

namespace creader_printdialog {

// The controls that are never offered.
constexpr int kNeverShown[] = {print_dlg::kTips,         print_dlg::kAdvanced,
                               print_dlg::kPrintToFile,  print_dlg::kSummarize,
                               print_dlg::kBindingLabel, print_dlg::kBinding,
                               print_dlg::kBookletLabel, print_dlg::kBookletSides};

// Everything the dialog disables when no printer can be used, in pairs
// first, then the rest.
constexpr int kAllControls[] = {print_dlg::kProperties,
                                print_dlg::kSummarize,
                                print_dlg::kPrintToFile,
                                print_dlg::kReverse,
                                print_dlg::kAutoCenter,
                                print_dlg::kAutoRotate,
                                print_dlg::kCollate,
                                print_dlg::kPaperByPage,
                                print_dlg::kPrintBorder,
                                print_dlg::kGray,
                                print_dlg::kRadioAll,
                                print_dlg::kRadioView,
                                print_dlg::kRadioPage,
                                print_dlg::kRadioFromTo,
                                print_dlg::kRadioPages,
                                print_dlg::kPageList,
                                IDOK,
                                print_dlg::kOverlap,
                                print_dlg::kPageZoom,
                                print_dlg::kLabels,
                                print_dlg::kCutMarks,
                                print_dlg::kZoomText,
                                print_dlg::kSheetText,
                                print_dlg::kSeparator,
                                print_dlg::kFirstSheet,
                                print_dlg::kPreviousSheet,
                                print_dlg::kNextSheet,
                                print_dlg::kLastSheet,
                                print_dlg::kMargins,
                                print_dlg::kPagesAcross,
                                print_dlg::kPagesDown,
                                print_dlg::kPagesPerSheet,
                                print_dlg::kPageOrder,
                                print_dlg::kBookletSides,
                                print_dlg::kBinding,
                                print_dlg::kCopies,
                                print_dlg::kScaling,
                                print_dlg::kFromList,
                                print_dlg::kToList,
                                print_dlg::kPrinterList,
                                print_dlg::kPrintWhat,
                                print_dlg::kSubset};

constexpr const char16_t* kPagesPerSheetTexts[] = {u"2", u"4", u"6", u"9", u"16"};

CKL_WideString Decimal(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof(buffer), format, value);
  CKL_WideString text;
  for (const char* p = buffer; *p; ++p) text += static_cast<char16_t>(*p);
  return text;
}

// The translated name of a measurement unit (0 points ... 3 picas).
CKL_WideString UnitName(int32_t unit) {
  static constexpr int32_t kUnitStrings[] = {61983, 61495, 61982, 61984};
  CKL_WideString name;
  if (unit >= 0 && unit <= 3) Reader_LoadString(name, static_cast<UINT>(kUnitStrings[unit]));
  return name;
}

CKL_WideString Number(int32_t value) {
  CKL_WideString text;
  for (char c : std::to_string(value)) text += static_cast<char16_t>(c);
  return text;
}

// The OK step's printers pass a copy of the settings to the application.
HGLOBAL CopySettings(const DEVMODEW* mode) {
  if (!mode) return nullptr;
  const size_t size = static_cast<size_t>(mode->dmSize) + mode->dmDriverExtra;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  if (!block) return nullptr;
  if (void* bytes = GlobalLock(block)) {
    std::memcpy(bytes, mode, size);
    GlobalUnlock(block);
  }
  return block;
}

void ShowLastError() {
  const DWORD error = GetLastError();
  if (!error) return;
  char16_t* text = nullptr;
  FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  if (text) {
    Print_ShowMessage(CKL_WideString(text));
    LocalFree(text);
  }
}

}  // namespace creader_printdialog

CReader_PrintDialog::CReader_PrintDialog() = default;

CReader_PrintDialog::~CReader_PrintDialog() = default;

void CReader_PrintDialog::SetupRun(CReader_PrintOptions* options, CReader_PrintDocument* document,
                                   CReader_PrinterList* printers, CReader_PrintSource* source) {
  options_ = options;
  document_ = document;
  printers_ = printers;
  source_ = source;
  Setup(options, document, printers, source);
}

INT_PTR CReader_PrintDialog::DoModal() {
  if (!options_ || !document_ || !printers_) return -1;
  CReader_CompiledResData data(printing_pack());
  CReader_ResourcePack* pack = CReader_ResourcePack::Create(&data);
  if (!pack) return -1;
  INT_PTR result = -1;
  if (const DLGTEMPLATE* bound = pack->InitModalDialog(this, print_dlg::kTemplateId, nullptr)) {
    pack_ = pack;
    in_modal_ = 1;
    result = FwDialog::DoModal();
    in_modal_ = 0;
    pack_ = nullptr;
    pack->FreeResource(const_cast<DLGTEMPLATE*>(bound));
  }
  pack->Release();
  return result;
}

CKL_WideString CReader_PrintDialog::String(uint32_t id) const {
  return Print_LoadString(id, source_ != nullptr);
}

CKL_WideString CReader_PrintDialog::Text(int id) const {
  CKL_WideString text;
  GetDlgItemText(id, text);
  return text;
}

void CReader_PrintDialog::SetText(int id, const CKL_WideString& text) { SetDlgItemText(id, text); }

void CReader_PrintDialog::Show(int id, bool show) {
  if (HWND control = ::GetDlgItem(GetSafeHwnd(), id))
    ::ShowWindow(control, show ? SW_SHOW : SW_HIDE);
}

void CReader_PrintDialog::Enable(int id, bool enable) {
  if (HWND control = ::GetDlgItem(GetSafeHwnd(), id))
    ::EnableWindow(control, enable ? TRUE : FALSE);
}

int CReader_PrintDialog::ComboSelection(int id) {
  return static_cast<int>(SendDlgItemMessage(id, CB_GETCURSEL));
}

int32_t CReader_PrintDialog::CurrentPage() const {
  return source_ ? source_->GetCurrentPageIndex() : 0;
}

BOOL CReader_PrintDialog::OnInitDialog() {
  using namespace creader_printdialog;
  FwDialog::OnInitDialog();
  filling_ = true;
  Reader_PrintApplyTheme(GetSafeHwnd());
  preview_pane_.SubclassDlgItem(print_dlg::kPreviewPane, this);
  preview_pane_.Setup(this, options_);
  if (source_ && pack_) Reader_PrintTranslateWindow(GetSafeHwnd(), pack_, print_dlg::kTemplateId);
  options_->tileLabelFont = reinterpret_cast<HFONT>(SendMessageW(GetSafeHwnd(), WM_GETFONT, 0, 0));

  options_->previewFirstEntry = 0;
  if (HDC dc = GetDC(GetSafeHwnd())) {
    options_->previewDpiY = GetDeviceCaps(dc, LOGPIXELSY);
    options_->previewDpiX = GetDeviceCaps(dc, LOGPIXELSX);
    ReleaseDC(GetSafeHwnd(), dc);
  }
  copies_edit_.SubclassDlgItem(print_dlg::kCopies, this);
  across_edit_.SubclassDlgItem(print_dlg::kPagesAcross, this);
  down_edit_.SubclassDlgItem(print_dlg::kPagesDown, this);
  page_zoom_edit_.SubclassDlgItem(print_dlg::kPageZoom, this);
  overlap_edit_.SubclassDlgItem(print_dlg::kOverlap, this);
  LoadNavigationImages();
  for (int id : kNeverShown) Show(id, false);
  Show(print_dlg::kPaperByPage, false);

  FillPrinterList();
  MakePrinterDevice();
  ShowPrinterTexts();

  if (!source_) {
    Show(print_dlg::kRadioView, false);
    Show(print_dlg::kRadioPage, false);
  }
  page_zoom_edit_.SetLocalizeDigits(source_ != nullptr);
  overlap_edit_.SetLocalizeDigits(source_ != nullptr);
  const int32_t unit = Reader_PrintGetUnit();
  overlap_edit_.SetUnitRange(Print_OverlapLowerBound(unit), Print_OverlapUpperBound(unit),
                             options_->tileOverlap, unit, 0);

  StartRange();

  for (uint32_t id : {18000u, 18001u, 18002u})
    SendDlgItemMessage(print_dlg::kSubset, CB_ADDSTRING, 0,
                       reinterpret_cast<LPARAM>(static_cast<const char16_t*>(String(id))));
  SendDlgItemMessage(print_dlg::kSubset, CB_SETCURSEL, static_cast<WPARAM>(options_->subset));

  CheckDlgButton(print_dlg::kAutoRotate, options_->autoRotate ? 1 : 0);
  CheckDlgButton(print_dlg::kAutoCenter, options_->autoCenter ? 1 : 0);
  CheckDlgButton(print_dlg::kPaperByPage,
                 options_->zoomMode >= 0 && options_->zoomMode <= 2 && options_->paperSizeByPage);

  copies_edit_.SetIntRange(
      1, 10000, options_->copies >= 1 && options_->copies <= 10000 ? options_->copies : 1, 0);
  if (options_->collateSet) CheckDlgButton(print_dlg::kCollate, options_->collate ? 1 : 0);
  CollateFromSettings();
  if (CReader_PrinterList::Record* record = printers_->FindPrinter(SelectedPrinterName()))
    if (DEVMODEW* mode = record->GetDevMode()) options_->paperSize = mode->dmPaperSize;
  ColourFromSettings();

  CheckDlgButton(print_dlg::kPrintBorder, 0);
  CKL_WideString margins = Decimal("%.1f", 0.2);
  if (source_) Reader_PrintLocalizeNumber(margins, 0);
  SetText(print_dlg::kMargins, margins);

  StartScaling();

  if (options_->offerAnnotationChoices) {
    for (uint32_t id : {18043u, 18042u, 18051u})
      SendDlgItemMessage(print_dlg::kPrintWhat, CB_ADDSTRING, 0,
                         reinterpret_cast<LPARAM>(static_cast<const char16_t*>(String(id))));
    SendDlgItemMessage(print_dlg::kPrintWhat, CB_SETCURSEL,
                       static_cast<WPARAM>(std::clamp(options_->printWhat, 0, 2)));
  } else {
    SendDlgItemMessage(print_dlg::kPrintWhat, CB_ADDSTRING, 0,
                       reinterpret_cast<LPARAM>(static_cast<const char16_t*>(String(18043))));
    SendDlgItemMessage(print_dlg::kPrintWhat, CB_SETCURSEL, 0);
  }

  SetText(print_dlg::kUnitName, creader_printdialog::UnitName(unit));

  if (graphic_selected_) {
    CReader_PrintPageEntry entry(CurrentPage());
    options_->pageEntries.push_back(entry);
  } else if (options_->pageEntries.empty()) {
    for (int32_t i = 0; i < options_->pageCount; ++i) options_->pageEntries.emplace_back(i);
  }
  SizePreviewPane();
  UpdateLayoutControls();

  view_layout_value_ = source_ ? source_->GetLayoutValueA() : 0;
  if (view_layout_value_ && !graphic_selected_) Enable(print_dlg::kRadioView, false);

  if (CReader_App* app = Reader_GetApp()) {
    if (CReader_SettingsStore* store = app->GetSettingsStore()) {
      CReader_PrintDialogControls controls;
      ReadControls(controls);
      Print_LoadOptions(*store, *options_, controls, &keep_remembered_mode_);
      ShowControls(controls);
      custom_scale_percent_ = controls.customScalePercent;
    }
  }
  options_->autoRotate = IsDlgButtonChecked(print_dlg::kAutoRotate) ? 1 : 0;
  options_->autoCenter = IsDlgButtonChecked(print_dlg::kAutoCenter) ? 1 : 0;
  if (options_->zoomMode == print_zoom::kMultiple)
    options_->printBorder = IsDlgButtonChecked(print_dlg::kPrintBorder) ? 1 : 0;

  CheckDlgButton(print_dlg::kReverse, options_->reversePages ? 1 : 0);
  if (options_->reversePages) SetLayoutDirty(1);

  for (int32_t i = 0; i < document_->PageCount(); ++i) document_->SetPaperCode(i, -1);

  filling_ = false;
  if (SendDlgItemMessage(print_dlg::kPrinterList, CB_GETCOUNT) > 0) {
    ready_ = 1;
    RefreshPreview();
  } else {
    EnableAllControls(false);
  }
  return TRUE;
}

void CReader_PrintDialog::LoadNavigationImages() {
  struct NavImages {
    int id;
    UINT normal;
    UINT disabled;
  };
  static constexpr NavImages kNav[] = {{print_dlg::kFirstSheet, 18111, 18112},
                                       {print_dlg::kPreviousSheet, 18108, 18103},
                                       {print_dlg::kNextSheet, 18109, 18104},
                                       {print_dlg::kLastSheet, 18110, 18105}};
  constexpr COLORREF kTransparent = RGB(0, 255, 0);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  for (size_t i = 0; i < 4; ++i) {
    print::CReader_ImageButton& button = nav_buttons_[i];
    button.SubclassDlgItem(static_cast<UINT>(kNav[i].id), this);
    if (pack_)
      button.SetBitmaps(pack_->LoadBitmap(kNav[i].normal), kTransparent, nullptr, kTransparent,
                        pack_->LoadBitmap(kNav[i].disabled), kTransparent);
    for (int32_t slot : {print::CReader_ImageButton::kInBack, print::CReader_ImageButton::kOutBack,
                         print::CReader_ImageButton::kFocusBack})
      button.SetColor(slot, face, true);
  }
}

void CReader_PrintDialog::EnableAllControls(bool enable) {
  for (int id : creader_printdialog::kAllControls) Enable(id, enable);
}

// --- Printer --------------------------------------------------------------

CKL_WideString CReader_PrintDialog::SelectedPrinterName() {
  const int selected = ComboSelection(print_dlg::kPrinterList);
  if (selected < 0) return CKL_WideString();
  const int length = static_cast<int>(
      SendDlgItemMessage(print_dlg::kPrinterList, CB_GETLBTEXTLEN, static_cast<WPARAM>(selected)));
  if (length <= 0) return CKL_WideString();
  std::u16string buffer(static_cast<size_t>(length) + 1, u'\0');
  SendDlgItemMessage(print_dlg::kPrinterList, CB_GETLBTEXT, static_cast<WPARAM>(selected),
                     reinterpret_cast<LPARAM>(buffer.data()));
  return CKL_WideString(buffer.c_str());
}

void CReader_PrintDialog::FillPrinterList() {
  SetLastError(0);
  if (!printers_->EnumeratePrinters()) creader_printdialog::ShowLastError();
  CKL_WideString picked = printers_->GetChosenPrinterName();
  if (picked.IsEmpty() && source_) source_->GetPrinterName(picked);
  if (picked.IsEmpty()) picked = Reader_GetProfileDefaultPrinter();
  std::vector<CKL_WideString> names;
  printers_->GetPrinterNames(names);
  for (auto it = names.rbegin(); it != names.rend(); ++it)
    if (!it->IsEmpty())
      SendDlgItemMessage(print_dlg::kPrinterList, CB_ADDSTRING, 0,
                         reinterpret_cast<LPARAM>(static_cast<const char16_t*>(*it)));
  LRESULT index =
      SendDlgItemMessage(print_dlg::kPrinterList, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                         reinterpret_cast<LPARAM>(static_cast<const char16_t*>(picked)));
  SendDlgItemMessage(print_dlg::kPrinterList, CB_SETCURSEL,
                     static_cast<WPARAM>(index == CB_ERR ? 0 : index));
}

void CReader_PrintDialog::ShowPrinterTexts() {
  const CKL_WideString name = SelectedPrinterName();
  SetText(print_dlg::kStatusText, printers_->GetStatusText(name));
  SetText(print_dlg::kDriverText, printers_->GetDriverName(name));
}

void CReader_PrintDialog::ReadDeviceValuesOf(HDC dc) {
  options_->dpiY = GetDeviceCaps(dc, LOGPIXELSY);
  options_->dpiX = GetDeviceCaps(dc, LOGPIXELSX);
  options_->physicalWidth = GetDeviceCaps(dc, PHYSICALWIDTH);
  options_->physicalHeight = GetDeviceCaps(dc, PHYSICALHEIGHT);
  options_->physicalOffsetX = GetDeviceCaps(dc, PHYSICALOFFSETX);
  options_->physicalOffsetY = GetDeviceCaps(dc, PHYSICALOFFSETY);
}

int32_t CReader_PrintDialog::MakePrinterDevice() {
  const CKL_WideString name = SelectedPrinterName();
  CReader_PrinterList* holder =
      name.IsEmpty() ? nullptr : printers_->CreatePrinterDC(name, -1, DMBIN_AUTO);
  if (holder && holder->GetSafeHdc()) {
    ReadDeviceValuesOf(holder->GetSafeHdc());
    return 1;
  }
  EnableAllControls(false);
  Enable(print_dlg::kPrinterList, true);
  Print_ShowMessage(String(print_ids::kDriverUnavailable));
  return 0;
}

void CReader_PrintDialog::CollateFromSettings() {
  CReader_PrinterList::Record* record = printers_->FindPrinter(SelectedPrinterName());
  const CReader_PrintCollateState state =
      Print_CollateFromSettings(record ? record->GetDevMode() : nullptr);
  Enable(print_dlg::kCollate, state.enabled);
  CheckDlgButton(print_dlg::kCollate, state.checked ? 1 : 0);
  collate_supported_ = state.supported ? 1 : 0;
  options_->collate = state.checked ? 1 : 0;
  options_->collateSet = 1;
}

void CReader_PrintDialog::ColourFromSettings() {
  CReader_PrinterList::Record* record = printers_->FindPrinter(SelectedPrinterName());
  device_monochrome_ = Print_MonochromeFromSettings(record ? record->GetDevMode() : nullptr);
  options_->deviceMonochrome = device_monochrome_;
}

void CReader_PrintDialog::OnPrinterChanged() {
  printers_->SetChosenPrinterName(SelectedPrinterName());
  ShowPrinterTexts();
  const int32_t made = MakePrinterDevice();
  CReader_PrinterList::Record* record = printers_->FindPrinter(SelectedPrinterName());
  if (record) printers_->PrepareDevMode(record);
  DEVMODEW* mode = record ? record->GetDevMode() : nullptr;
  options_->copies = Print_CopiesFromSettings(mode);
  copies_edit_.SetIntValue(options_->copies);
  options_->copiesSet = 1;
  CollateFromSettings();
  ColourFromSettings();
  if (made) {
    if (!::IsWindowEnabled(::GetDlgItem(GetSafeHwnd(), print_dlg::kProperties)) &&
        !::IsWindowEnabled(::GetDlgItem(GetSafeHwnd(), print_dlg::kRadioAll)))
      EnableAllControls(true);
    if (mode) mode->dmPaperSize = DMPAPER_A4;
    MakePrinterDevice();
  }
  options_->paperSize = DMPAPER_A4;
  for (int32_t i = 0; i < document_->PageCount(); ++i) document_->SetPaperCode(i, -1);
  RefreshPreview();
}

void CReader_PrintDialog::OnProperties() {
  const CKL_WideString name = SelectedPrinterName();
  CReader_PrinterList::Record* record = printers_->FindPrinter(name);
  if (!record) return;
  printers_->PrepareDevMode(record);
  int32_t copies = 1;
  copies_edit_.GetInt(&copies);
  if (DEVMODEW* mode = record->GetDevMode())
    Print_SettingsBeforeProperties(mode, copies, IsDlgButtonChecked(print_dlg::kCollate) != 0,
                                   options_->paperSize, options_->scalingKind,
                                   options_->orientation);
  std::u16string device(static_cast<const char16_t*>(name));
  HANDLE printer = nullptr;
  if (!OpenPrinterW(device.data(), &printer, nullptr)) {
    creader_printdialog::ShowLastError();
    return;
  }
  const LONG size = DocumentPropertiesW(GetSafeHwnd(), printer, device.data(), nullptr, nullptr, 0);
  if (size > 0) {
    std::vector<uint8_t> buffer(static_cast<size_t>(size), 0);
    auto* out = reinterpret_cast<DEVMODEW*>(buffer.data());
    const LONG result =
        DocumentPropertiesW(GetSafeHwnd(), printer, device.data(), out, record->GetDevMode(),
                            DM_IN_BUFFER | DM_IN_PROMPT | DM_OUT_BUFFER);
    if (result < 0) {
      creader_printdialog::ShowLastError();
    } else if (result == IDOK) {
      const size_t used =
          std::min(buffer.size(), static_cast<size_t>(out->dmSize) + out->dmDriverExtra);
      record->devmode.assign(buffer.begin(), buffer.begin() + static_cast<ptrdiff_t>(used));
      DEVMODEW* mode = record->GetDevMode();
      if (mode->dmCopies > 0) copies_edit_.SetIntValue(mode->dmCopies);
      if (mode->dmCollate == 1) CheckDlgButton(print_dlg::kCollate, 1);
      if (mode->dmCollate == 0) CheckDlgButton(print_dlg::kCollate, 0);
      if (mode->dmColor == 1) device_monochrome_ = 1;
      if (mode->dmColor == 2) device_monochrome_ = 0;
      options_->deviceMonochrome = device_monochrome_;
      options_->paperSize = mode->dmPaperSize;
      options_->orientation = mode->dmOrientation == 1 ? 1 : 2;
      MakePrinterDevice();
      RefreshPreview();
      if (options_->zoomMode == print_zoom::kMultiple) OnPagesPerSheet();
    }
  } else {
    creader_printdialog::ShowLastError();
  }
  ClosePrinter(printer);
}

void CReader_PrintDialog::PaperForPreview() {
  const CKL_WideString name = SelectedPrinterName();
  if (name.IsEmpty()) return;
  CReader_PrinterList::Record* record = printers_->FindPrinter(name);
  DEVMODEW* mode = record ? record->GetDevMode() : nullptr;
  CReader_PrinterList* holder = nullptr;
  if (options_->paperSizeByPage && options_->zoomMode >= 0 && options_->zoomMode <= 2) {
    int32_t paper = 0;
    const auto first = static_cast<size_t>(options_->previewFirstEntry);
    if (first < options_->pageEntries.size() && !options_->pageEntries[first].IsBlank())
      paper = MatchPaper(name, options_->pageEntries[first].pageIndex);
    if (mode && paper > 0) holder = printers_->CreatePrinterDC(name, paper, mode->dmDefaultSource);
  } else if (paper_pending_ && mode && mode->dmPaperSize != 0) {
    paper_pending_ = 0;
    holder = printers_->CreatePrinterDC(name, options_->paperSize, mode->dmDefaultSource);
  }
  if (holder && holder->GetSafeHdc()) ReadDeviceValuesOf(holder->GetSafeHdc());
}

void CReader_PrintDialog::HandPrinterToApplication() {
  CReader_PrinterList::Record* record = printers_->FindPrinter(SelectedPrinterName());
  if (!record) return;
  if (DEVMODEW* mode = record->GetDevMode()) {
    int32_t copies = 1;
    copies_edit_.GetInt(&copies);
    Print_SettingsAtOK(mode, copies, IsDlgButtonChecked(print_dlg::kCollate) != 0,
                       device_monochrome_ != 0);
  }
  options_->deviceMonochrome = device_monochrome_;
  const CKL_WideString driver = record->info && record->info->pDriverName
                                    ? CKL_WideString(record->info->pDriverName)
                                    : CKL_WideString();
  const CKL_WideString port = record->info && record->info->pPortName
                                  ? CKL_WideString(record->info->pPortName)
                                  : CKL_WideString();
  HGLOBAL names = Print_BuildDevNames(driver, record->name, port);
  HGLOBAL settings = creader_printdialog::CopySettings(record->GetDevMode());
  if (names && settings) {
    Reader_PrintSelectPrinter(names, settings);
  } else {
    if (names) GlobalFree(names);
    if (settings) GlobalFree(settings);
  }
  MakePrinterDevice();
}

// --- Range ----------------------------------------------------------------

CReader_PrintRangeTexts CReader_PrintDialog::RangeTexts() {
  CReader_PrintRangeTexts texts;
  texts.pageList = static_cast<const char16_t*>(Text(print_dlg::kPageList));
  texts.from = static_cast<const char16_t*>(Text(print_dlg::kFromList));
  texts.to = static_cast<const char16_t*>(Text(print_dlg::kToList));
  return texts;
}

void CReader_PrintDialog::SetRangeControls(int32_t kind) {
  static constexpr int kRadios[] = {print_dlg::kRadioAll, print_dlg::kRadioView,
                                    print_dlg::kRadioPage, print_dlg::kRadioFromTo,
                                    print_dlg::kRadioPages};
  for (int32_t i = 0; i < 5; ++i) CheckDlgButton(kRadios[i], i == kind ? 1 : 0);
  Enable(print_dlg::kFromList, kind == print_range::kFromTo);
  Enable(print_dlg::kToList, kind == print_range::kFromTo);
  Enable(print_dlg::kPageList, kind == print_range::kPageList);
  Enable(print_dlg::kSubset,
         kind != print_range::kCurrentView && kind != print_range::kCurrentPage);
}

void CReader_PrintDialog::StartRange() {
  if (source_ && source_->HasSnapshotRegion()) {
    options_->rangeKind = print_range::kCurrentView;
    options_->previewFirstEntry = 0;
    SetText(print_dlg::kRadioView, String(print_ids::kSelectedGraphic));
    graphic_selected_ = 1;
  }
  SetRangeControls(options_->rangeKind);
  const int32_t count = options_->pageCount;
  for (int32_t page = 1; page <= count; ++page) {
    const CKL_WideString number = creader_printdialog::Number(page);
    for (int id : {print_dlg::kFromList, print_dlg::kToList})
      SendDlgItemMessage(id, CB_ADDSTRING, 0,
                         reinterpret_cast<LPARAM>(static_cast<const char16_t*>(number)));
  }
  const auto& entries = options_->pageEntries;
  if (!entries.empty() && options_->rangeKind == print_range::kFromTo) {
    SetText(print_dlg::kFromList, creader_printdialog::Number(entries.front().pageIndex + 1));
    SetText(print_dlg::kToList, creader_printdialog::Number(entries.back().pageIndex + 1));
  } else {
    SendDlgItemMessage(print_dlg::kFromList, CB_SETCURSEL, 0);
    SendDlgItemMessage(print_dlg::kToList, CB_SETCURSEL, static_cast<WPARAM>(count - 1));
  }
  const std::u16string list = Print_PageListText(
      *options_, !entries.empty() && options_->rangeKind == print_range::kPageList, count);
  SetText(print_dlg::kPageList, CKL_WideString(list.c_str()));
}

void CReader_PrintDialog::OnRangeRadio(int32_t kind) {
  SetLayoutDirty(1);
  const bool guard = filling_;
  filling_ = true;
  Print_RebuildEntries(*options_, kind, RangeTexts(), CurrentPage(), false);
  SetRangeControls(kind);
  FillScalingList(kind);
  filling_ = guard;
  ApplyScaling();
}

void CReader_PrintDialog::OnFromToSelection(int id) {
  if (id == print_dlg::kFromList && !document_->GetDocument()) return;
  const int selected = ComboSelection(id);
  if (selected < 0) return;
  const int32_t count = options_->pageCount;
  const int32_t chosen = selected;  // items are the pages in order
  const int other = id == print_dlg::kFromList ? print_dlg::kToList : print_dlg::kFromList;
  const std::u16string other_text(static_cast<const char16_t*>(Text(other)));
  const int32_t from = id == print_dlg::kFromList ? chosen : Print_FromIndex(other_text, count);
  const int32_t to = id == print_dlg::kToList ? chosen : Print_ToIndex(other_text, count);
  options_->previewFirstEntry = 0;
  Print_BuildEntriesFromTo(*options_, from, to, count);
  SetLayoutDirty(1);
  options_->previewSheet = 0;
  RefreshPreview();
}

void CReader_PrintDialog::OnFromToEdit() {
  if (!document_->GetDocument()) return;
  const CReader_PrintRangeTexts texts = RangeTexts();
  const int32_t count = options_->pageCount;
  SetLayoutDirty(1);
  options_->previewFirstEntry = 0;
  Print_BuildEntriesFromTo(*options_, Print_FromIndex(texts.from, count),
                           Print_ToIndex(texts.to, count), count);
  options_->previewSheet = 0;
  ApplyScaling();
}

void CReader_PrintDialog::OnPageListChange() {
  Print_RebuildEntries(*options_, print_range::kPageList, RangeTexts(), CurrentPage(), true);
  OnSubsetChange();
  options_->previewSheet = 0;
  ApplyScaling();
}

void CReader_PrintDialog::OnSubsetChange() {
  const int selected = ComboSelection(print_dlg::kSubset);
  options_->subset = selected == 1 || selected == 2 ? selected : 0;
  SetLayoutDirty(1);
  OnRangeRadio(options_->rangeKind);
}

void CReader_PrintDialog::OnReverse() {
  options_->previewFirstEntry = 0;
  options_->previewSheet = 0;
  options_->reversePages = options_->reversePages ? 0 : 1;
  SetLayoutDirty(1);
  Print_RebuildEntries(*options_, options_->rangeKind, RangeTexts(), CurrentPage(), true);
  RefreshPreview();
}

bool CReader_PrintDialog::ValidateOnOK() {
  const CReader_PrintRangeTexts texts = RangeTexts();
  const auto& entries = options_->pageEntries;
  double zoom = options_->layoutScale;
  if (document_->GetDocument()) {
    zoom = 0;
    auto first = static_cast<size_t>(std::max(options_->previewFirstEntry, 0));
    if (first < entries.size() && entries[first].IsBlank()) ++first;
    if (first < entries.size()) zoom = entries[first].scale;
  }
  const CReader_PrintRangeCheck check = Print_CheckRangeOnOK(
      options_->rangeKind, options_->pageCount, texts.pageList, texts.from, texts.to, zoom,
      std::u16string(static_cast<const char16_t*>(Text(print_dlg::kCopies))));
  if (check.resetCopies) copies_edit_.SetIntValue(1);
  if (check.message) {
    Print_ShowMessage(String(check.message));
    return false;
  }
  if (check.askCopies) {
    const int32_t numbers[] = {check.askCopies};
    CKL_WideString format = String(print_ids::kCopiesQuestion);
    format.Replace(u"%ld", u"%d");
    const CKL_WideString question = Print_FormatCounts(format, numbers, 1);
    if (Reader_PrintMessageBox(question, MB_YESNO | MB_ICONEXCLAMATION, CKL_WideString()) != IDYES)
      return false;
  }
  double bound = 0;
  // Numbers are shown in the language's form; they are read in ours.
  CKL_WideString overlap = Text(print_dlg::kOverlap), page_zoom = Text(print_dlg::kPageZoom);
  if (source_) {
    Reader_PrintLocalizeNumber(overlap, 1);
    Reader_PrintLocalizeNumber(page_zoom, 1);
  }
  const uint32_t scaling =
      Print_CheckScalingOnOK(options_->zoomMode, Reader_PrintGetUnit(),
                             std::u16string(static_cast<const char16_t*>(overlap)),
                             std::u16string(static_cast<const char16_t*>(page_zoom)), &bound);
  if (scaling) {
    // Both messages name the bounds the box takes.
    CKL_WideString message;
    const CKL_WideString format = String(scaling);
    if (scaling == print_ids::kPageZoomRange) {
      message.Format(static_cast<const char16_t*>(format), kPrintPageZoomMin,
                     static_cast<int>(kPrintPageZoomMax));
    } else {
      const CKL_WideString unit = creader_printdialog::UnitName(Reader_PrintGetUnit());
      message.Format(static_cast<const char16_t*>(format), 0, bound,
                     static_cast<const char16_t*>(unit));
    }
    Print_ShowMessage(message);
    return false;
  }
  return true;
}

// --- Scaling and sheet layout ---------------------------------------------

void CReader_PrintDialog::FillScalingList(int32_t range_kind) {
  SendDlgItemMessage(print_dlg::kScaling, CB_RESETCONTENT);
  for (int32_t mode : Print_ScalingListModes(range_kind))
    SendDlgItemMessage(print_dlg::kScaling, CB_ADDSTRING, 0,
                       reinterpret_cast<LPARAM>(
                           static_cast<const char16_t*>(String(Print_ScalingStringId(mode)))));
  const int32_t position =
      Print_ScalingListSelection(range_kind, options_->rememberedZoomMode, &keep_remembered_mode_);
  SendDlgItemMessage(print_dlg::kScaling, CB_SETCURSEL, static_cast<WPARAM>(position));
}

void CReader_PrintDialog::UpdateLayoutControls() {
  using namespace print_dlg;
  Enable(kOverlap, false);
  for (int id : {kOverlap, kOverlapLabel, kCutMarks, kLabels}) Show(id, false);
  const bool arrange = options_->arrange == 1;
  for (int id : {kPageOrder, kPagesPerSheet, kMargins, kPrintBorder, 18230, kPageOrderLabel,
                 kPagesPerSheetLabel, kTimesLabel, 18266, kPagesAcross, kPagesDown})
    Show(id, arrange);
  Show(kPaperByPage, !arrange);
  for (int id : {kBindingLabel, kBinding, kBookletLabel, kBookletSides}) Show(id, false);
  Enable(kPageZoom, false);
  Show(kPageZoom, !arrange);
  Show(kPageZoomLabel, !arrange);
  if (arrange) {
    const bool custom = options_->pagesPerSheetMode == 5;
    for (int id : {kPagesAcross, kPagesDown, kTimesLabel}) Enable(id, custom);
  }
}

void CReader_PrintDialog::ApplyScaling() {
  if (filling_) return;
  const int position = ComboSelection(print_dlg::kScaling);
  CKL_WideString text;
  if (position >= 0) {
    const int length = static_cast<int>(
        SendDlgItemMessage(print_dlg::kScaling, CB_GETLBTEXTLEN, static_cast<WPARAM>(position)));
    std::u16string buffer(static_cast<size_t>(std::max(length, 0)) + 1, u'\0');
    SendDlgItemMessage(print_dlg::kScaling, CB_GETLBTEXT, static_cast<WPARAM>(position),
                       reinterpret_cast<LPARAM>(buffer.data()));
    text = CKL_WideString(buffer.c_str());
  }
  options_->arrange = 0;
  UpdateLayoutControls();
  RestoreTileOrientation();
  const int32_t mode =
      Print_ScalingModeOfText(static_cast<const char16_t*>(text), source_ != nullptr);
  const CReader_PrintScalingResult result =
      Print_ApplyScalingMode(*options_, mode, custom_scale_percent_, &keep_remembered_mode_);
  paper_pending_ = result.paperPending;
  switch (mode) {
    case print_zoom::kMultiple:
      UpdateLayoutControls();
      Enable(print_dlg::kPageZoom, false);
      Show(print_dlg::kPageZoom, false);
      Show(print_dlg::kPageZoomLabel, false);
      Show(print_dlg::kPaperByPage, false);
      Show(print_dlg::kPrintBorder, true);
      CheckDlgButton(print_dlg::kPrintBorder, options_->printBorder ? 1 : 0);
      OnPagesPerSheet();
      return;
    case print_zoom::kTile:
      Enable(print_dlg::kOverlap, true);
      for (int id : {print_dlg::kOverlapLabel, print_dlg::kOverlap, print_dlg::kCutMarks,
                     print_dlg::kLabels})
        Show(id, true);
      [[fallthrough]];
    case print_zoom::kCustom:
      Enable(print_dlg::kPageZoom, true);
      page_zoom_edit_.SetPercentValue(custom_scale_percent_);
      Show(print_dlg::kPaperByPage, false);
      Show(print_dlg::kPageZoomLabel, true);
      break;
    default:
      break;
  }
  RefreshPreview();
}

void CReader_PrintDialog::OnPagesPerSheet() {
  const int position = ComboSelection(print_dlg::kPagesPerSheet);
  Print_ChoosePagesPerSheet(*options_, position);
  const bool guard = filling_;
  filling_ = true;
  across_edit_.SetIntValue(options_->horzFacingCount);
  down_edit_.SetIntValue(options_->vertFacingCount);
  filling_ = guard;
  options_->previewSheet = 0;
  UpdateLayoutControls();
  RefreshPreview();
}

void CReader_PrintDialog::OnCountChanged() {
  if (filling_) return;
  int32_t across = 0, down = 0;
  if (!across_edit_.GetInt(&across) || !down_edit_.GetInt(&down)) return;
  if (across <= 0 || down <= 0) return;
  options_->horzFacingCount = across;
  options_->vertFacingCount = down;
  options_->previewSheet = 0;
  RefreshPreview();
}

void CReader_PrintDialog::StartScaling() {
  FillScalingList(options_->rangeKind);
  const std::vector<int32_t> modes = Print_ScalingListModes(options_->rangeKind);
  const int32_t shown = options_->arrange ? print_zoom::kMultiple : options_->scalingKind;
  const auto it = std::find(modes.begin(), modes.end(), shown);
  if (it != modes.end())
    SendDlgItemMessage(print_dlg::kScaling, CB_SETCURSEL, static_cast<WPARAM>(it - modes.begin()));
  Show(print_dlg::kPaperByPage, options_->scalingKind >= 0 && options_->scalingKind <= 2);
  for (int32_t i = 0; i < 4; ++i)
    SendDlgItemMessage(print_dlg::kPageOrder, CB_ADDSTRING, 0,
                       reinterpret_cast<LPARAM>(static_cast<const char16_t*>(
                           String(print_ids::kOrderFirst + static_cast<uint32_t>(i)))));
  SendDlgItemMessage(print_dlg::kPageOrder, CB_SETCURSEL,
                     static_cast<WPARAM>(std::clamp(options_->pageOrder, 0, 3)));
  for (const char16_t* text : creader_printdialog::kPagesPerSheetTexts)
    SendDlgItemMessage(print_dlg::kPagesPerSheet, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  SendDlgItemMessage(
      print_dlg::kPagesPerSheet, CB_ADDSTRING, 0,
      reinterpret_cast<LPARAM>(static_cast<const char16_t*>(String(print_ids::kPagesCustom))));
  SendDlgItemMessage(print_dlg::kPagesPerSheet, CB_SETCURSEL,
                     static_cast<WPARAM>(std::clamp(options_->pagesPerSheetMode, 0, 5)));
  for (uint32_t id : {18066u, 18067u, 18068u})
    SendDlgItemMessage(print_dlg::kBookletSides, CB_ADDSTRING, 0,
                       reinterpret_cast<LPARAM>(static_cast<const char16_t*>(String(id))));
  SendDlgItemMessage(print_dlg::kBookletSides, CB_SETCURSEL, 0);
  for (uint32_t id : {18064u, 18065u})
    SendDlgItemMessage(print_dlg::kBinding, CB_ADDSTRING, 0,
                       reinterpret_cast<LPARAM>(static_cast<const char16_t*>(String(id))));
  SendDlgItemMessage(print_dlg::kBinding, CB_SETCURSEL, 0);
  down_edit_.SetIntRange(1, 99, options_->vertFacingCount, print_dlg::kCountChanged);
  across_edit_.SetIntRange(1, 99, options_->horzFacingCount, print_dlg::kCountChanged);
  page_zoom_edit_.SetPercentRange(kPrintPageZoomMin, kPrintPageZoomMax, 100, 0);
  page_zoom_edit_.SetRealStep(0.1);
}

// --- Saved options --------------------------------------------------------

void CReader_PrintDialog::ReadControls(CReader_PrintDialogControls& controls) {
  controls.scalingModes = Print_ScalingListModes(options_->rangeKind);
  controls.scalingPosition = ComboSelection(print_dlg::kScaling);
  controls.pageOrderPosition = std::max(ComboSelection(print_dlg::kPageOrder), 0);
  controls.pagesPerSheetPosition = std::max(ComboSelection(print_dlg::kPagesPerSheet), 0);
  across_edit_.GetInt(&controls.pagesAcross);
  down_edit_.GetInt(&controls.pagesDown);
  controls.printBorderBox = IsDlgButtonChecked(print_dlg::kPrintBorder) ? 1 : 0;
  controls.autoCenterBox = IsDlgButtonChecked(print_dlg::kAutoCenter) ? 1 : 0;
  controls.autoRotateBox = IsDlgButtonChecked(print_dlg::kAutoRotate) ? 1 : 0;
  controls.printWhatPosition = std::max(ComboSelection(print_dlg::kPrintWhat), 0);
  controls.printerName = static_cast<const char16_t*>(SelectedPrinterName());
  controls.collateBox = IsDlgButtonChecked(print_dlg::kCollate) ? 1 : 0;
  controls.grayBox = IsDlgButtonChecked(print_dlg::kGray) ? 1 : 0;
  controls.paperByPageBox = IsDlgButtonChecked(print_dlg::kPaperByPage) ? 1 : 0;
  controls.reverseBox = IsDlgButtonChecked(print_dlg::kReverse) ? 1 : 0;
  double zoom = 100;
  page_zoom_edit_.GetPercent(&zoom);
  controls.pageZoomValue = zoom;
  controls.customScalePercent = custom_scale_percent_;
}

void CReader_PrintDialog::ShowControls(const CReader_PrintDialogControls& controls) {
  const bool guard = filling_;
  filling_ = true;
  int32_t scaling_position = controls.scalingPosition;
  if (scaling_position < 0) {
    // A stored mode the list lacks (booklet) applied "None": the list says so.
    const auto it =
        std::find(controls.scalingModes.begin(), controls.scalingModes.end(), options_->zoomMode);
    scaling_position = it == controls.scalingModes.end()
                           ? 0
                           : static_cast<int32_t>(it - controls.scalingModes.begin());
  }
  SendDlgItemMessage(print_dlg::kScaling, CB_SETCURSEL, static_cast<WPARAM>(scaling_position));
  SendDlgItemMessage(print_dlg::kPageOrder, CB_SETCURSEL,
                     static_cast<WPARAM>(controls.pageOrderPosition));
  SendDlgItemMessage(print_dlg::kPagesPerSheet, CB_SETCURSEL,
                     static_cast<WPARAM>(controls.pagesPerSheetPosition));
  across_edit_.SetIntValue(controls.pagesAcross);
  down_edit_.SetIntValue(controls.pagesDown);
  CheckDlgButton(print_dlg::kPrintBorder, controls.printBorderBox);
  CheckDlgButton(print_dlg::kAutoCenter, controls.autoCenterBox);
  CheckDlgButton(print_dlg::kAutoRotate, controls.autoRotateBox);
  SendDlgItemMessage(print_dlg::kPrintWhat, CB_SETCURSEL,
                     static_cast<WPARAM>(controls.printWhatPosition));
  CheckDlgButton(print_dlg::kGray, controls.grayBox);
  CheckDlgButton(print_dlg::kPaperByPage, controls.paperByPageBox);
  CheckDlgButton(print_dlg::kReverse, controls.reverseBox);
  page_zoom_edit_.SetPercentValue(controls.pageZoomValue);
  filling_ = guard;
  // The saved choice applies as if the user had picked it.
  ApplyScaling();
}

// --- Preview --------------------------------------------------------------

void CReader_PrintDialog::UpdateCollateEnabling() {
  int32_t copies = 0;
  copies_edit_.GetInt(&copies);
  Enable(print_dlg::kCollate, collate_supported_ && copies > 1);
}

void CReader_PrintDialog::RefreshPreview() {
  if (!ready_ || filling_ || !PrepareEntries()) return;
  PaperForPreview();
  AssignSizesAndSheets();
  AutoRotate();
  SizePreviewPane();
  preview_pane_.Recalculate();
  const auto& entries = options_->pageEntries;
  if (entries.empty()) return;
  const auto n = static_cast<int32_t>(entries.size());
  Enable(print_dlg::kReverse, n > 1);
  UpdateCollateEnabling();
  const int32_t per_sheet =
      options_->arrange ? std::max(1, options_->horzFacingCount * options_->vertFacingCount) : 1;
  const CReader_PrintNavigation nav =
      Print_NavigationState(n, per_sheet, options_->previewFirstEntry);
  Enable(print_dlg::kSheetText, nav.sheetTextEnabled);
  Enable(print_dlg::kFirstSheet, nav.firstEnabled);
  Enable(print_dlg::kPreviousSheet, nav.previousEnabled);
  Enable(print_dlg::kNextSheet, nav.nextEnabled);
  Enable(print_dlg::kLastSheet, nav.lastEnabled);

  CReader_PrintNumberFormat format;
  auto first = static_cast<size_t>(std::max(options_->previewFirstEntry, 0));
  if (first < entries.size() && entries[first].IsBlank()) ++first;
  const CReader_PrintPageEntry* shown = first < entries.size() ? &entries[first] : nullptr;
  const double zoom = document_->GetDocument() ? (shown ? shown->scale : 0) : options_->layoutScale;
  CKL_WideString zoom_text(format.FormatPercent(zoom).c_str());
  if (source_) Reader_PrintLocalizeNumber(zoom_text, 0);
  SetText(print_dlg::kZoomText, zoom_text);
  if (options_->zoomMode != print_zoom::kCustom && options_->zoomMode != print_zoom::kTile) {
    const bool guard = filling_;
    filling_ = true;
    SetText(print_dlg::kPageZoom, zoom_text + u"\r\n\r\n");
    filling_ = guard;
  }
  sheet_count_ = Print_SheetCount(n, per_sheet);
  options_->sheetCount = sheet_count_;
  SetText(print_dlg::kSheetText,
          CKL_WideString(format.FormatSheetOf(options_->previewSheet, sheet_count_).c_str()));

  const int32_t unit = source_ ? Reader_PrintGetUnit() : 1;
  const CKL_WideString unit_name = creader_printdialog::UnitName(unit);
  double width = shown ? shown->width : 0, height = shown ? shown->height : 0;
  if (options_->rangeKind == print_range::kCurrentView) {
    const CReader_PrintSpan span = SelectionRect();
    width = span.x1 - span.x0;
    height = span.y1 - span.y0;
  }
  CKL_WideString document_text(Print_SizeText(Reader_PrintConvertUnit(width, 0, unit),
                                              Reader_PrintConvertUnit(height, 0, unit),
                                              static_cast<const char16_t*>(unit_name))
                                   .c_str());
  if (source_) Reader_PrintLocalizeNumber(document_text, 0);
  SetText(print_dlg::kDocumentSize, document_text);
  const int32_t user_unit = Reader_PrintGetUnit();
  const CKL_WideString user_unit_name = creader_printdialog::UnitName(user_unit);
  const double paper_w = options_->dpiX ? double(options_->physicalWidth) / options_->dpiX : 0;
  const double paper_h = options_->dpiY ? double(options_->physicalHeight) / options_->dpiY : 0;
  CKL_WideString paper_text(Print_SizeText(Reader_PrintConvertUnit(paper_w, 1, user_unit),
                                           Reader_PrintConvertUnit(paper_h, 1, user_unit),
                                           static_cast<const char16_t*>(user_unit_name))
                                .c_str());
  if (source_) Reader_PrintLocalizeNumber(paper_text, 0);
  SetText(print_dlg::kPaperSize, paper_text);
}

// --- OK and the handlers --------------------------------------------------

void CReader_PrintDialog::OnOK() {
  if (!ValidateOnOK()) return;
  if (CReader_App* app = Reader_GetApp()) {
    if (CReader_SettingsStore* store = app->GetSettingsStore()) {
      CReader_PrintDialogControls controls;
      ReadControls(controls);
      Print_SaveOptions(*store, *options_, controls);
    }
  }
  int32_t copies = 1;
  if (copies_edit_.GetInt(&copies)) options_->copies = std::clamp(copies, 1, 10000);
  options_->collate = IsDlgButtonChecked(print_dlg::kCollate) ? 1 : 0;
  HandPrinterToApplication();
  // The printing side draws the pages the preview renders: the preview
  // lets go of them before printing starts.
  preview_pane_.StopRendering();
  PrepareEntries();
  AssignSizesAndSheets();
  AutoRotate();
  if (options_->scalingKind == print_zoom::kTile) {
    for (size_t i = 0; i < options_->pageEntries.size(); ++i)
      if (!options_->pageEntries[i].IsBlank()) preview_pane_.ComputeTiles(static_cast<int32_t>(i));
  }
  ComputeScales();
  ::SetWindowPos(GetSafeHwnd(), nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE);
  if (document_->GetDocument()) {
    // Dynamic forms draw their widgets, which live on this thread only.
    const bool on_this_thread =
        !options_->printInBackground || (source_ && source_->IsDynamicXFA());
    if (on_this_thread) {
      if (!Spool(printers_->GetSafeHdc(), options_->copies, options_->collate))
        creader_printdialog::ShowLastError();
    } else {
      ResetCancel();
      CReader_PrintProgressDialog progress(this, this);
      progress.DoModal();
      progress.WaitForWorker();
    }
  }
  EndDialog(IDOK);
}

bool CReader_PrintDialog::OnCommand(int id, int code) {
  using namespace print_dlg;
  const bool click = code == BN_CLICKED;
  const bool selection = code == CBN_SELCHANGE;
  auto box = [this](int control) { return IsDlgButtonChecked(control) ? 1 : 0; };
  switch (id) {
    case kPrinterList:
      if (selection) OnPrinterChanged();
      return selection;
    case kProperties:
      if (click) OnProperties();
      return click;
    case kRadioAll:
    case kRadioView:
    case kRadioPage:
    case kRadioFromTo:
    case kRadioPages: {
      if (!click) return false;
      const int32_t kind = id == kRadioAll      ? print_range::kAll
                           : id == kRadioView   ? print_range::kCurrentView
                           : id == kRadioPage   ? print_range::kCurrentPage
                           : id == kRadioFromTo ? print_range::kFromTo
                                                : print_range::kPageList;
      OnRangeRadio(kind);
      return true;
    }
    case kFromList:
    case kToList:
      if (selection) OnFromToSelection(id);
      if (code == CBN_EDITCHANGE) OnFromToEdit();
      return selection || code == CBN_EDITCHANGE;
    case kPageList:
      if (code == EN_CHANGE && !filling_) OnPageListChange();
      return code == EN_CHANGE;
    case kSubset:
      if (selection) OnSubsetChange();
      return selection;
    case kReverse:
      if (click) OnReverse();
      return click;
    case kCollate:
      if (click) options_->collate = box(kCollate);
      return click;
    case kCopies:
      if (code == EN_CHANGE && !filling_) {
        int32_t copies = 0;
        if (copies_edit_.GetInt(&copies)) options_->copies = copies;
        UpdateCollateEnabling();
      }
      return code == EN_CHANGE;
    case kPageZoom:
      if (code == EN_CHANGE && !filling_) {
        double value = 0;
        page_zoom_edit_.GetPercent(&value);
        // What OK accepts (above 0, up to 800 %) becomes the scale at once,
        // so that what prints is what the box shows; anything else (1e20,
        // infinity, not a number) is no scale the preview can place a page
        // at, and OK refuses it.
        const bool in_range = value > 0 && value <= kPrintPageZoomMax;
        if (in_range && value / 100 != options_->layoutScale &&
            (options_->zoomMode == print_zoom::kCustom ||
             options_->zoomMode == print_zoom::kTile)) {
          options_->layoutScale = value / 100;
          custom_scale_percent_ = value;
          RefreshPreview();
        }
      }
      return code == EN_CHANGE;
    case kOverlap:
      if (code == EN_CHANGE && !filling_) {
        double value = -1;
        overlap_edit_.GetUnitValue(&value);
        if (value >= 0 && value != options_->tileOverlap) {
          options_->tileOverlap = value;
          RefreshPreview();
        }
      }
      return code == EN_CHANGE;
    case kMargins:
      if (code == EN_CHANGE && !filling_) {
        CKL_WideString text = Text(kMargins);
        if (source_) Reader_PrintLocalizeNumber(text, 1);
        options_->cellGap =
            Print_CellGapOfMargins(Print_ReadDecimal(static_cast<const char16_t*>(text)));
        RefreshPreview();
      }
      return code == EN_CHANGE;
    case kAutoCenter:
    case kGray:
    case kPaperByPage:
    case kCutMarks:
    case kLabels:
    case kPrintBorder:
    case kAutoRotate:
      if (!click) return false;
      if (id == kAutoCenter) options_->autoCenter = box(id);
      if (id == kGray) options_->gray = box(id);
      if (id == kPaperByPage) {
        options_->paperSizeByPage = box(id);
        paper_pending_ = box(id) ? 0 : 1;
      }
      if (id == kCutMarks) options_->tileCutMarks = box(id);
      if (id == kLabels) options_->tileLabels = box(id);
      if (id == kPrintBorder) options_->printBorder = box(id);
      if (id == kAutoRotate) {
        options_->autoRotate = box(id);
        RestoreTileOrientation();
      }
      RefreshPreview();
      return true;
    case kScaling:
      if (selection) ApplyScaling();
      return selection;
    case kPagesPerSheet:
      if (selection) OnPagesPerSheet();
      return selection;
    case kPageOrder:
      if (selection) {
        options_->pageOrder = Print_PageOrderOfPosition(ComboSelection(kPageOrder));
        RefreshPreview();
      }
      return selection;
    case kFirstSheet:
    case kLastSheet:
    case kNextSheet:
    case kPreviousSheet: {
      if (!click) return false;
      const CReader_PrintNavButton button = id == kFirstSheet  ? CReader_PrintNavButton::kFirst
                                            : id == kLastSheet ? CReader_PrintNavButton::kLast
                                            : id == kNextSheet ? CReader_PrintNavButton::kNext
                                                               : CReader_PrintNavButton::kPrevious;
      const int32_t per_sheet =
          options_->arrange ? std::max(1, options_->horzFacingCount * options_->vertFacingCount)
                            : 1;
      Print_Navigate(button, static_cast<int32_t>(options_->pageEntries.size()), per_sheet,
                     sheet_count_, &options_->previewFirstEntry, &options_->previewSheet);
      RefreshPreview();
      return true;
    }
    case kPrintWhat:
      if (selection) {
        const int selected = ComboSelection(kPrintWhat);
        options_->printWhat = selected == 2 ? 2 : selected == 1 ? 1 : 0;
        RefreshPreview();
      }
      return selection;
    default:
      return false;
  }
}

// --- Small screens --------------------------------------------------------

void CReader_PrintDialog::FitSmallScreen() {
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  RECT window{};
  ::GetWindowRect(GetSafeHwnd(), &window);
  const int height = window.bottom - window.top;
  if (work.bottom - work.top >= height) return;
  ::SetWindowPos(GetSafeHwnd(), nullptr, 0, 0, window.right - window.left, height + 300,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ::SetWindowLongW(GetSafeHwnd(), GWL_STYLE, GetWindowLongW(GetSafeHwnd(), GWL_STYLE) | WS_VSCROLL);
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  info.nMax = kScrollRange;
  info.nPage = kScrollPage;
  info.nPos = 0;
  ::SetScrollInfo(GetSafeHwnd(), SB_VERT, &info, TRUE);
  scroll_position_ = 0;
  ::SetWindowPos(GetSafeHwnd(), nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void CReader_PrintDialog::OnVScroll(int request, int track) {
  const int limit = kScrollRange - static_cast<int>(kScrollPage) + 1;
  int position = scroll_position_;
  switch (request) {
    case SB_LINEUP:
      position -= 1;
      break;
    case SB_LINEDOWN:
      position += 1;
      break;
    case SB_PAGEUP:
      position -= static_cast<int>(kScrollPage);
      break;
    case SB_PAGEDOWN:
      position += static_cast<int>(kScrollPage);
      break;
    case SB_TOP:
      position = -1;
      break;
    case SB_BOTTOM:
      position = limit;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      position = track;
      break;
    default:
      return;
  }
  position = std::clamp(position, 0, limit);
  if (position == scroll_position_) return;
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_POS;
  info.nPos = position;
  ::SetScrollInfo(GetSafeHwnd(), SB_VERT, &info, TRUE);
  const int delta = scroll_position_ - position;
  scroll_position_ = position;
  ::ScrollWindow(GetSafeHwnd(), 0, delta, nullptr, nullptr);
  RECT client{};
  ::GetClientRect(GetSafeHwnd(), &client);
  RECT top = client, bottom = client;
  top.bottom = std::min(client.bottom, client.top + std::abs(delta));
  bottom.top = std::max(client.top, client.bottom - std::abs(delta));
  ::InvalidateRect(GetSafeHwnd(), &top, TRUE);
  ::InvalidateRect(GetSafeHwnd(), &bottom, TRUE);
}

BOOL CReader_PrintDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_CREATE) {
    const BOOL handled = FwDialog::OnWndMsg(message, wParam, lParam, result);
    FitSmallScreen();
    return handled;
  }
  if (message == WM_VSCROLL && !lParam) {
    OnVScroll(LOWORD(wParam), static_cast<int16_t>(HIWORD(wParam)));
    if (result) *result = 0;
    return TRUE;
  }
  if (message == WM_COMMAND && lParam) {
    const int id = LOWORD(wParam);
    if (id != IDOK && id != IDCANCEL && OnCommand(id, HIWORD(wParam))) {
      if (result) *result = 0;
      return TRUE;
    }
  }
  if (message == WM_PAINT) {
    const BOOL handled = FwDialog::OnWndMsg(message, wParam, lParam, result);
    if (ready_) {
      DrawSizeLabels();
      if (HWND pane = preview_pane_.GetSafeHwnd()) ::InvalidateRect(pane, nullptr, TRUE);
      if (HWND group = ::GetDlgItem(GetSafeHwnd(), print_dlg::kPreviewGroup))
        ::InvalidateRect(group, nullptr, FALSE);
    }
    return handled;
  }
  if (message == print_dlg::kCountChanged) {
    OnCountChanged();
    if (result) *result = 0;
    return TRUE;
  }
  if (message == WM_DESTROY) {
    const BOOL handled = FwDialog::OnWndMsg(message, wParam, lParam, result);
    in_modal_ = 0;
    return handled;
  }
  return FwDialog::OnWndMsg(message, wParam, lParam, result);
}
