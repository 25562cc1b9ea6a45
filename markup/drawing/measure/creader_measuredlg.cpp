#include "markup/drawing/measure/creader_measuredlg.h"

#include <cstdio>

#include "app/chrome/creader_resourcepack.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/objects/application/ireader_app.h"
#include "app/objects/ui/creader_uimanager.h"
#include "markup/drawing/measure/reader_measuremath.h"
#include "markup/drawing/measure/reader_measurepack.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_module.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

namespace measure_dlg_detail {

constexpr int32_t kLanguageFrench = 49014;
constexpr int32_t kLanguageGerman = 49016;
constexpr int32_t kCentimetreLanguages[] = {49007, kLanguageFrench, kLanguageGerman, 49019, 49033};
constexpr int kRatioLimit = 6;

int32_t ActiveLanguage(IReader_App* app) {
  int32_t active = 0, id = 0;
  if (app) app->GetUILanguage(&active, &id);
  return active ? id : 0;
}

CReader_SettingsStore* Store(IReader_App* app) { return app ? app->GetSettingsStore() : nullptr; }

RECT ChildRect(HWND dialog, HWND child) {
  RECT rect{};
  ::GetWindowRect(child, &rect);
  ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

void MoveChildTo(HWND dialog, int id, int top) {
  HWND child = ::GetDlgItem(dialog, id);
  if (!child) return;
  const RECT rect = ChildRect(dialog, child);
  ::MoveWindow(child, rect.left, top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

}  // namespace measure_dlg_detail

bool CReader_MeasureNumberEdit::Accepts(IReader_App* app, UINT ch) {
  if (ch == u'\b') return true;
  if (ch >= u'0' && ch <= u'9') return true;
  const int32_t language = measure_dlg_detail::ActiveLanguage(app);
  const bool comma = language == measure_dlg_detail::kLanguageFrench ||
                     language == measure_dlg_detail::kLanguageGerman;
  return ch == (comma ? u',' : u'.');
}

void CReader_MeasureNumberEdit::OnChar(UINT ch, UINT repeat, UINT flags) {
  if (Accepts(app_, ch)) FwWnd::OnChar(ch, repeat, flags);
}

CReader_MeasureDlg::CReader_MeasureDlg(IReader_App* app, int mode) : app_(app), mode_(mode) {}

CReader_MeasureDlg::~CReader_MeasureDlg() {
  if (m_hWnd) ::DestroyWindow(m_hWnd);
}

bool CReader_MeasureDlg::CreateFromPack() {
  CReader_ResourcePack* pack = Reader_CreateMeasurePack();
  if (!pack) return false;
  HRSRC found = pack->FindResource(MAKEINTRESOURCEW(kReaderMeasureDialogId), RT_DIALOG);
  HGLOBAL loaded = found ? pack->LoadResource(found) : nullptr;
  const auto* data = static_cast<const uint8_t*>(pack->LockResource(loaded));
  const DWORD size = found ? pack->SizeofResource(found) : 0;
  if (data && size) template_.assign(data, data + size);
  if (loaded) pack->FreeResource(loaded);
  pack->Release();
  if (template_.empty()) return false;
  SetTemplateSource(GetModuleHandleW(nullptr), kReaderMeasureDialogId);
  if (!CreateIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(template_.data()), nullptr)) return false;
  // The window floats beside every document frame, owned by none of them.
  SetWindowLongPtrW(m_hWnd, GWLP_HWNDPARENT, 0);
  return m_hWnd != nullptr;
}

void CReader_MeasureDlg::Release() {
  if (in_close_) {
    delete_when_destroyed_ = true;
    return;
  }
  delete this;
}

void CReader_MeasureDlg::PostNcDestroy() {
  destroyed_ = true;
  if (delete_when_destroyed_ && !in_close_) delete this;
}

const char16_t* CReader_MeasureDlg::SectionOf(int mode) {
  switch (mode) {
    case kModeDistance:
      return u"Distance";
    case kModePerimeter:
      return u"Area";
    case kModeArea:
      return u"Permmeter";
    default:
      return u"Measuring";
  }
}

int CReader_MeasureDlg::DefaultUnitIndex(int32_t language) {
  for (int32_t id : measure_dlg_detail::kCentimetreLanguages)
    if (id == language) return 3;
  return 1;
}

void CReader_MeasureDlg::LoadSettings() {
  CReader_SettingsStore* store = measure_dlg_detail::Store(app_);
  const int unit = DefaultUnitIndex(measure_dlg_detail::ActiveLanguage(app_));
  if (!store) {
    page_unit_ = real_unit_ = unit;
    return;
  }
  const char16_t* section = SectionOf(mode_);
  x_ = y_ = kNoPosition;
  const CKL_ByteString position = store->ReadString(section, u"Position", u"").UTF8Encode();
  int x = 0, y = 0;
  if (!position.IsEmpty() &&
      std::sscanf(static_cast<const char*>(position), "%d,%d", &x, &y) == 2) {
    x_ = x;
    y_ = y;
  }
  page_unit_ = static_cast<int32_t>(store->ReadInt(section, u"ScaleRatioUINT0", unit));
  real_unit_ = static_cast<int32_t>(store->ReadInt(section, u"ScaleRatioUINT1", unit));
  markup_ = static_cast<int32_t>(store->ReadInt(section, u"Markup", 1));
  label_ = store->ReadString(section, u"Annotation", u"");
  ratio_a_ = store->ReadString(section, u"ScaleRatioNum0", u"1");
  ratio_b_ = store->ReadString(section, u"ScaleRatioNum1", u"1");
  page_unit_text_ = store->ReadString(section, u"ScaleRatioUINT00", u"1");
  real_unit_text_ = store->ReadString(section, u"ScaleRatioUINT11", u"1");
}

void CReader_MeasureDlg::SaveSettings() {
  CReader_SettingsStore* store = measure_dlg_detail::Store(app_);
  if (!store) return;
  const char16_t* section = SectionOf(mode_);
  CKL_WideString position;
  position.Format(u"%d,%d", x_, y_);
  store->WriteString(section, u"Position", position);
  store->WriteString(section, u"Annotation", label_);
  store->WriteString(section, u"ScaleRatioNum0", ratio_a_);
  store->WriteString(section, u"ScaleRatioNum1", ratio_b_);
  store->WriteInt(section, u"ScaleRatioUINT0", static_cast<uint32_t>(page_unit_));
  store->WriteInt(section, u"ScaleRatioUINT1", static_cast<uint32_t>(real_unit_));
  store->WriteInt(section, u"Markup", static_cast<uint32_t>(markup_));
  store->WriteString(section, u"ScaleRatioUINT00", page_unit_text_);
  store->WriteString(section, u"ScaleRatioUINT11", real_unit_text_);
}

void CReader_MeasureDlg::PlaceAtSavedPosition() {
  if (x_ == kNoPosition && y_ == kNoPosition) return;
  RECT rect{};
  ::GetWindowRect(m_hWnd, &rect);
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  int x = x_, y = y_;
  const int screen_w = ::GetSystemMetrics(SM_CXFULLSCREEN);
  const int screen_h = ::GetSystemMetrics(SM_CYFULLSCREEN);
  if (x + width > screen_w) x = screen_w - width;
  if (y + height > screen_h) y = screen_h - height;
  // Never above or left of the screen, even when the window is larger.
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CReader_MeasureDlg::MatchFieldHeight(int field, int list) {
  HWND edit = ::GetDlgItem(m_hWnd, field);
  HWND combo = ::GetDlgItem(m_hWnd, list);
  if (!edit || !combo) return;
  const RECT edit_rect = measure_dlg_detail::ChildRect(m_hWnd, edit);
  RECT combo_rect{};
  ::GetWindowRect(combo, &combo_rect);
  ::MoveWindow(edit, edit_rect.left, edit_rect.top, edit_rect.right - edit_rect.left,
               combo_rect.bottom - combo_rect.top, TRUE);
}

void CReader_MeasureDlg::FillList(int id, uint32_t string_id) {
  HWND combo = ::GetDlgItem(m_hWnd, id);
  if (!combo) return;
  SendMessageW(combo, CB_RESETCONTENT, 0, 0);
  const CKL_WideString entries = Reader_LoadMeasureString(app_, string_id);
  const char16_t* text = static_cast<const char16_t*>(entries);
  const int length = entries.GetLength();
  CKL_WideString last;
  for (int start = 0; start <= length;) {
    int end = start;
    while (end < length && text[end] != u'\n') ++end;
    if (end > start || end < length) {
      last = CKL_WideString(std::u16string_view(text + start, static_cast<size_t>(end - start)));
      SendMessageW(combo, CB_ADDSTRING, 0,
                   reinterpret_cast<LPARAM>(static_cast<const char16_t*>(last)));
    }
    start = end + 1;
  }
  if (id == kIdRealUnits) custom_unit_ = last;
}

void CReader_MeasureDlg::ArrangeRows() {
  HWND second = ::GetDlgItem(m_hWnd, kIdSecondRowLabel);
  switch (mode_) {
    case kModeDistance: {
      ::SetWindowTextW(m_hWnd, Reader_LoadMeasureString(app_, kReaderMeasureStrDistanceLabel));
      if (second) {
        const RECT row = measure_dlg_detail::ChildRect(m_hWnd, second);
        HWND angle = ::GetDlgItem(m_hWnd, kIdAngleLabel);
        const int shift = angle ? measure_dlg_detail::ChildRect(m_hWnd, angle).top - row.top : 0;
        for (int id : {static_cast<int>(kIdAngleLabel), static_cast<int>(kIdAngle)}) {
          if (HWND child = ::GetDlgItem(m_hWnd, id))
            measure_dlg_detail::MoveChildTo(
                m_hWnd, id, measure_dlg_detail::ChildRect(m_hWnd, child).top - shift);
        }
      }
      for (int id : {static_cast<int>(kIdSecondRowLabel), static_cast<int>(kIdResult)})
        if (HWND child = ::GetDlgItem(m_hWnd, id)) ::ShowWindow(child, SW_HIDE);
      break;
    }
    case kModePerimeter:
      ::SetWindowTextW(m_hWnd, Reader_LoadMeasureString(app_, kReaderMeasureStrPerimeterLabel));
      SetDlgItemText(kIdSecondRowLabel,
                     Reader_LoadMeasureString(app_, kReaderMeasureStrPerimeterRow));
      break;
    case kModeArea:
      ::SetWindowTextW(m_hWnd, Reader_LoadMeasureString(app_, kReaderMeasureStrAreaLabel));
      SetDlgItemText(kIdSecondRowLabel, Reader_LoadMeasureString(app_, kReaderMeasureStrAreaRow));
      break;
    default:
      break;
  }
}

BOOL CReader_MeasureDlg::OnInitDialog() {
  if (app_) {
    if (CReader_ResourcePack* pack = Reader_CreateMeasurePack()) {
      app_->TranslateWindow(pack, m_hWnd, kReaderMeasureDialogId);
      pack->Release();
    }
  }
  FwDialog::OnInitDialog();
  LoadSettings();
  PlaceAtSavedPosition();
  MatchFieldHeight(kIdRatioA, kIdPageUnits);
  MatchFieldHeight(kIdRatioB, kIdRealUnits);
  ClearValues();
  edit_b_.SetApp(app_);
  edit_a_.SetApp(app_);
  edit_b_.SubclassDlgItem(kIdRatioB, this);
  edit_a_.SubclassDlgItem(kIdRatioA, this);
  SendDlgItemMessage(kIdRatioA, EM_LIMITTEXT, measure_dlg_detail::kRatioLimit);
  SendDlgItemMessage(kIdRatioB, EM_LIMITTEXT, measure_dlg_detail::kRatioLimit);
  SetDlgItemText(kIdRatioA, ratio_a_);
  SetDlgItemText(kIdRatioB, ratio_b_);
  FillList(kIdPageUnits, kReaderMeasureStrPageUnits);
  FillList(kIdRealUnits, kReaderMeasureStrRealUnits);
  SendDlgItemMessage(kIdPageUnits, CB_SETCURSEL, static_cast<WPARAM>(page_unit_));
  SendDlgItemMessage(kIdRealUnits, CB_SETCURSEL, static_cast<WPARAM>(real_unit_));
  SetDlgItemText(kIdLabel, label_);
  CheckDlgButton(kIdMarkup, markup_ ? BST_CHECKED : BST_UNCHECKED);
  ::EnableWindow(::GetDlgItem(m_hWnd, kIdLabel), markup_ ? TRUE : FALSE);
  ArrangeRows();
  ::ShowWindow(m_hWnd, SW_SHOWNORMAL);
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (ui && ui->GetThemer()) ui->GetThemer()->Apply(m_hWnd);
  return TRUE;
}

BOOL CReader_MeasureDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kIdMarkup && HIWORD(wParam) == BN_CLICKED) {
    markup_ = IsDlgButtonChecked(kIdMarkup) == BST_CHECKED ? 1 : 0;
    ::EnableWindow(::GetDlgItem(m_hWnd, kIdLabel), markup_ ? TRUE : FALSE);
    return TRUE;
  }
  return FwDialog::OnCommand(wParam, lParam);
}

void CReader_MeasureDlg::ClearValues() {
  if (!m_hWnd) return;
  for (int id = kIdDistance; id <= kIdExtentY; ++id) SetDlgItemText(id, u"");
}

void CReader_MeasureDlg::SetValue(int id, const CKL_WideString& text) {
  if (m_hWnd) SetDlgItemText(id, text);
}

CKL_WideString CReader_MeasureDlg::ListText(int id) {
  const LRESULT index = SendDlgItemMessage(id, CB_GETCURSEL);
  if (index == CB_ERR) return CKL_WideString();
  const LRESULT length = SendDlgItemMessage(id, CB_GETLBTEXTLEN, static_cast<WPARAM>(index));
  if (length <= 0) return CKL_WideString();
  std::u16string buffer(static_cast<size_t>(length) + 1, u'\0');
  SendDlgItemMessage(id, CB_GETLBTEXT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(buffer.data()));
  return CKL_WideString(buffer.c_str());
}

void CReader_MeasureDlg::GetScale(float* a, float* b, float* factor, CKL_WideString* unit,
                                  CKL_WideString* label) {
  float out_a = 1, out_b = 1, out_factor = 1;
  CKL_WideString out_unit, out_label;
  if (m_hWnd) {
    CKL_WideString text_a, text_b;
    GetDlgItemText(kIdRatioA, text_a);
    GetDlgItemText(kIdRatioB, text_b);
    if (app_) {
      app_->LocalizeDecimalSeparator(text_a, 1);
      app_->LocalizeDecimalSeparator(text_b, 1);
    }
    out_a = Reader_MeasureLeadingNumber(text_a);
    out_b = Reader_MeasureLeadingNumber(text_b);
    out_factor = Reader_MeasurePageUnitFactor(
        static_cast<int>(SendDlgItemMessage(kIdPageUnits, CB_GETCURSEL)));
    out_unit = ListText(kIdRealUnits);
    if (out_unit == custom_unit_) out_unit = CKL_WideString();
    GetDlgItemText(kIdLabel, out_label);
  }
  if (a) *a = out_a;
  if (b) *b = out_b;
  if (factor) *factor = out_factor;
  if (unit) *unit = out_unit;
  if (label) *label = out_label;
}

CReader_MeasureScale CReader_MeasureDlg::GetScale() {
  CReader_MeasureScale scale;
  GetScale(&scale.a, &scale.b, &scale.factor, nullptr, nullptr);
  return scale;
}

CReader_MeasureRatioTexts CReader_MeasureDlg::GetRatioTexts() {
  CReader_MeasureRatioTexts texts;
  if (!m_hWnd) return texts;
  GetDlgItemText(kIdRatioA, texts.page_number);
  texts.page_unit = ListText(kIdPageUnits);
  GetDlgItemText(kIdRatioB, texts.real_number);
  texts.real_unit = ListText(kIdRealUnits);
  return texts;
}

void CReader_MeasureDlg::OnClose() { SaveAndClose(); }

void CReader_MeasureDlg::SaveAndClose() {
  if (!m_hWnd) return;
  RECT rect{};
  ::GetWindowRect(m_hWnd, &rect);
  x_ = rect.left;
  y_ = rect.top;
  GetDlgItemText(kIdRatioA, ratio_a_);
  GetDlgItemText(kIdRatioB, ratio_b_);
  GetDlgItemText(kIdLabel, label_);
  markup_ = IsDlgButtonChecked(kIdMarkup) == BST_CHECKED ? 1 : 0;
  page_unit_ = static_cast<int32_t>(SendDlgItemMessage(kIdPageUnits, CB_GETCURSEL));
  real_unit_ = static_cast<int32_t>(SendDlgItemMessage(kIdRealUnits, CB_GETCURSEL));
  page_unit_text_ = ListText(kIdPageUnits);
  real_unit_text_ = ListText(kIdRealUnits);
  SaveSettings();
  // The tool may release this object while "Hand" takes over; the object
  // then goes once the window's last handler has returned.
  in_close_ = true;
  DestroyWindow();
  IReader_App* app = app_;
  if (app && app->GetCurrentTool()) {
    if (CReader_Tool* hand = app->FindRegisteredTool("Hand")) app->SetCurrentTool(hand, 0, 0);
  }
  in_close_ = false;
  // Released while closing: the object goes now when its window is gone,
  // else once the window's last handler has returned.
  if (delete_when_destroyed_ && destroyed_) delete this;
}
