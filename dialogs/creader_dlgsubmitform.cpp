#include "dialogs/creader_dlgsubmitform.h"

#include <algorithm>
#include <vector>

#include "app/chrome/creader_resourcepack.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_uimanager.h"
#include "dialogs/creader_dlglaunchfileselection.h"
#include "dialogs/creader_globalwnd.h"
#include "dialogs/reader_globalwndtree.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/system/win_constants.h"
#include "platform/win/win.h"

namespace globalwnd_submit {

constexpr int kFormatFdf = 0, kFormatXfdf = 3, kFormatHtml = 5, kFormatPdf = 6;
constexpr int kKindEmail = 0, kKindFtp = 1, kKindFile = 3;
constexpr uint32_t kKindTexts[] = {30034, 30035, 30036, 30037};
constexpr int kCredentialControls[] = {kGlobalWndSubmitAnonymous,     kGlobalWndSubmitNeedLogin,
                                       kGlobalWndSubmitUserLabel,     kGlobalWndSubmitUser,
                                       kGlobalWndSubmitPasswordLabel, kGlobalWndSubmitPassword};
// The field flag of fields left out of submitted data.
constexpr KL_INT32 kNoExport = 4;

RECT ChildRect(HWND dialog, HWND child) {
  RECT r{};
  ::GetWindowRect(child, &r);
  ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

}  // namespace globalwnd_submit

CReader_DlgSubmitForm::CReader_DlgSubmitForm(CReader_App* app, FwWnd* parent,
                                             CReader_DialogService* service,
                                             const CPDF_InteractiveForm* form,
                                             const CReader_SubmitFormValues& values)
    : CReader_GlobalWndDialog(app, kGlobalWndSubmitFormDialog, parent),
      service_(service),
      form_(form),
      values_(values) {}

CReader_DlgSubmitForm::~CReader_DlgSubmitForm() {
  if (bitmap_) DeleteObject(bitmap_);
}

int32_t CReader_DlgSubmitForm::FormatOfRadio(int id) {
  switch (id) {
    case kGlobalWndSubmitXfdf:
      return globalwnd_submit::kFormatXfdf;
    case kGlobalWndSubmitHtml:
      return globalwnd_submit::kFormatHtml;
    case kGlobalWndSubmitPdf:
      return globalwnd_submit::kFormatPdf;
    default:
      return globalwnd_submit::kFormatFdf;
  }
}

int CReader_DlgSubmitForm::RadioOfFormat(int32_t format) {
  switch (format) {
    case globalwnd_submit::kFormatXfdf:
      return kGlobalWndSubmitXfdf;
    case globalwnd_submit::kFormatHtml:
      return kGlobalWndSubmitHtml;
    case globalwnd_submit::kFormatPdf:
      return kGlobalWndSubmitPdf;
    default:
      return kGlobalWndSubmitFdf;
  }
}

CKL_WideString CReader_DlgSubmitForm::DefaultPattern(int32_t format) {
  switch (format) {
    case globalwnd_submit::kFormatXfdf:
      return CKL_WideString(u"*.xfdf");
    case globalwnd_submit::kFormatHtml:
      return CKL_WideString(u"*.tmp");
    case globalwnd_submit::kFormatPdf:
      return CKL_WideString(u"*.PDF");
    default:
      return CKL_WideString(u"*.fdf");
  }
}

bool CReader_DlgSubmitForm::Checked(int id) const {
  return ::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED;
}

int32_t CReader_DlgSubmitForm::ReadFormat() const {
  for (int id :
       {kGlobalWndSubmitFdf, kGlobalWndSubmitHtml, kGlobalWndSubmitXfdf, kGlobalWndSubmitPdf})
    if (Checked(id)) return FormatOfRadio(id);
  return globalwnd_submit::kFormatFdf;
}

int32_t CReader_DlgSubmitForm::Kind() const {
  const LRESULT kind = ::SendDlgItemMessageW(m_hWnd, kGlobalWndSubmitKinds, CB_GETCURSEL, 0, 0);
  return kind < 0 ? 0 : static_cast<int32_t>(kind);
}

BOOL CReader_DlgSubmitForm::OnInitDialog() {
  CReader_GlobalWndDialog::OnInitDialog();
  for (CReader_ContextEdit* edit : {&password_, &user_, &address_}) edit->app = app_;
  password_.SubclassDlgItem(kGlobalWndSubmitPassword, this);
  user_.SubclassDlgItem(kGlobalWndSubmitUser, this);
  address_.SubclassDlgItem(kGlobalWndSubmitAddress, this);
  for (uint32_t id : globalwnd_submit::kKindTexts) {
    const CKL_WideString text = LoadText(id);
    SendDlgItemMessage(kGlobalWndSubmitKinds, CB_ADDSTRING, 0,
                       reinterpret_cast<LPARAM>(static_cast<const char16_t*>(text)));
  }
  if (CReader_ResourcePack* pack = CReader_ResourcePack::Create(Reader_GlobalWndResData())) {
    bitmap_ = pack->LoadBitmap(kGlobalWndBrowseBitmap);
    pack->Release();
  }
  if (bitmap_)
    SendDlgItemMessage(kGlobalWndSubmitBrowse, BM_SETIMAGE, IMAGE_BITMAP,
                       reinterpret_cast<LPARAM>(bitmap_));
  ::CheckDlgButton(m_hWnd, RadioOfFormat(values_.format), BST_CHECKED);
  SendDlgItemMessage(kGlobalWndSubmitKinds, CB_SETCURSEL, static_cast<WPARAM>(values_.kind));
  ::SetDlgItemTextW(m_hWnd, kGlobalWndSubmitAddress, static_cast<const char16_t*>(values_.address));
  ::SetDlgItemTextW(m_hWnd, kGlobalWndSubmitUser, static_cast<const char16_t*>(values_.user));
  ::SetDlgItemTextW(m_hWnd, kGlobalWndSubmitPassword,
                    static_cast<const char16_t*>(values_.password));
  ::CheckDlgButton(m_hWnd, kGlobalWndSubmitAnonymous, values_.anonymous ? BST_CHECKED : 0);
  ::CheckDlgButton(m_hWnd, kGlobalWndSubmitNeedLogin, values_.anonymous ? 0 : BST_CHECKED);
  TargetRule();
  CredentialRule();
  ::CheckDlgButton(m_hWnd,
                   values_.all_fields ? kGlobalWndSubmitAllFields : kGlobalWndSubmitSelectedFields,
                   BST_CHECKED);
  const HWND tree = Item(kGlobalWndSubmitTree);
  globalwnd_tree::GiveCheckBoxes(tree);
  std::vector<CPDF_Field*> fields;
  GlobalWnd_CollectSortedFields(form_, &fields);
  for (CPDF_Field* field : fields) {
    if (field->GetFieldType() == CPDF_Field::kTypePushButton ||
        (field->GetFieldFlags() & globalwnd_submit::kNoExport))
      continue;
    HTREEITEM item = globalwnd_tree::Insert(tree, nullptr, field->GetFullName(),
                                            reinterpret_cast<LPARAM>(field));
    CPDF_Dictionary* dict = field->GetFieldDict();
    const bool chosen =
        values_.all_fields ||
        std::find(values_.fields.begin(), values_.fields.end(), dict) != values_.fields.end();
    if (item) globalwnd_tree::SetChecked(tree, item, chosen);
  }
  const bool not_pdf = ReadFormat() != globalwnd_submit::kFormatPdf;
  ::EnableWindow(Item(kGlobalWndSubmitAllFields), not_pdf);
  ::EnableWindow(Item(kGlobalWndSubmitSelectedFields), not_pdf);
  FieldRule();
  // The radios change only when pressed: one that takes the focus from the
  // keyboard or when the dialog is activated again must not choose itself
  // (and empty the address).
  for (int id : {kGlobalWndSubmitFdf, kGlobalWndSubmitHtml, kGlobalWndSubmitXfdf,
                 kGlobalWndSubmitPdf, kGlobalWndSubmitAnonymous, kGlobalWndSubmitNeedLogin,
                 kGlobalWndSubmitAllFields, kGlobalWndSubmitSelectedFields})
    SendDlgItemMessage(id, BM_SETDONTCLICK, TRUE);
  // The focus starts on the chosen format: a radio button that takes the
  // focus unchecked would choose itself, emptying the address.
  ::SetFocus(Item(RadioOfFormat(values_.format)));
  return FALSE;
}

void CReader_DlgSubmitForm::TargetRule() {
  const int32_t kind = Kind();
  const CKL_WideString label =
      LoadText(globalwnd_submit::kKindTexts[std::clamp(kind, 0, 3)]) + u":";
  ::SetDlgItemTextW(m_hWnd, kGlobalWndSubmitAddressLabel, static_cast<const char16_t*>(label));
  for (int id : globalwnd_submit::kCredentialControls)
    ::ShowWindow(Item(id), kind == globalwnd_submit::kKindFtp ? SW_SHOW : SW_HIDE);
  const HWND edit = Item(kGlobalWndSubmitAddress), button = Item(kGlobalWndSubmitBrowse);
  const RECT box = globalwnd_submit::ChildRect(m_hWnd, edit);
  const RECT browse = globalwnd_submit::ChildRect(m_hWnd, button);
  const bool file = kind == globalwnd_submit::kKindFile;
  const int right = file ? browse.left - 5 : browse.right;
  ::MoveWindow(edit, box.left, box.top, right - box.left, box.bottom - box.top, TRUE);
  ::ShowWindow(button, file ? SW_SHOW : SW_HIDE);
}

void CReader_DlgSubmitForm::CredentialRule() {
  const bool login = Checked(kGlobalWndSubmitNeedLogin);
  for (int id : {kGlobalWndSubmitUserLabel, kGlobalWndSubmitUser, kGlobalWndSubmitPasswordLabel,
                 kGlobalWndSubmitPassword})
    ::EnableWindow(Item(id), login);
}

void CReader_DlgSubmitForm::FieldRule() {
  ::EnableWindow(Item(kGlobalWndSubmitTree), ReadFormat() != globalwnd_submit::kFormatPdf &&
                                                 Checked(kGlobalWndSubmitSelectedFields));
  ButtonRule();
}

void CReader_DlgSubmitForm::ButtonRule() {
  const HWND tree = Item(kGlobalWndSubmitTree);
  const std::vector<HTREEITEM> items = globalwnd_tree::Roots(tree);
  bool some_checked = false, some_unchecked = false;
  for (HTREEITEM item : items)
    (globalwnd_tree::IsChecked(tree, item) ? some_checked : some_unchecked) = true;
  const bool selectable = ::IsWindowEnabled(Item(kGlobalWndSubmitSelectedFields)) &&
                          Checked(kGlobalWndSubmitSelectedFields) && !items.empty();
  ::EnableWindow(Item(kGlobalWndSubmitSelectAll), selectable && some_unchecked);
  ::EnableWindow(Item(kGlobalWndSubmitDeselectAll), selectable && some_checked);
  ::EnableWindow(Item(IDOK),
                 ::GetWindowTextLengthW(Item(kGlobalWndSubmitAddress)) > 0 && some_checked);
}

void CReader_DlgSubmitForm::CheckAll(bool checked) {
  const HWND tree = Item(kGlobalWndSubmitTree);
  for (HTREEITEM item : globalwnd_tree::Roots(tree))
    globalwnd_tree::SetChecked(tree, item, checked);
}

void CReader_DlgSubmitForm::Browse() {
  CKL_WideString path;
  GetDlgItemText(kGlobalWndSubmitAddress, path);
  const DWORD attributes = path.IsEmpty()
                               ? INVALID_FILE_ATTRIBUTES
                               : ::GetFileAttributesW(static_cast<const char16_t*>(path));
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
    path = CKL_WideString();
  if (path.IsEmpty()) path = DefaultPattern(ReadFormat());
  if (service_ && service_->BrowseFormDataFile(m_hWnd, 0, &path, 1))
    ::SetDlgItemTextW(m_hWnd, kGlobalWndSubmitAddress, static_cast<const char16_t*>(path));
}

BOOL CReader_DlgSubmitForm::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (id == kGlobalWndSubmitKinds && code == CBN_SELCHANGE) {
    TargetRule();
    ::SetDlgItemTextW(m_hWnd, kGlobalWndSubmitAddress, u"");
    ::SetFocus(Item(kGlobalWndSubmitAddress));
    return TRUE;
  }
  if (id == kGlobalWndSubmitAddress && code == EN_CHANGE) {
    ButtonRule();
    return TRUE;
  }
  if (code != BN_CLICKED) return CReader_GlobalWndDialog::OnCommand(wParam, lParam);
  switch (id) {
    case kGlobalWndSubmitFdf:
    case kGlobalWndSubmitHtml:
    case kGlobalWndSubmitXfdf:
    case kGlobalWndSubmitPdf: {
      ::CheckRadioButton(m_hWnd, kGlobalWndSubmitFdf, kGlobalWndSubmitPdf, id);
      const bool not_pdf = ReadFormat() != globalwnd_submit::kFormatPdf;
      ::EnableWindow(Item(kGlobalWndSubmitAllFields), not_pdf);
      ::EnableWindow(Item(kGlobalWndSubmitSelectedFields), not_pdf);
      ::SetDlgItemTextW(m_hWnd, kGlobalWndSubmitAddress, u"");
      FieldRule();
      return TRUE;
    }
    case kGlobalWndSubmitAnonymous:
    case kGlobalWndSubmitNeedLogin:
      ::CheckDlgButton(m_hWnd, kGlobalWndSubmitAnonymous,
                       id == kGlobalWndSubmitAnonymous ? BST_CHECKED : 0);
      ::CheckDlgButton(m_hWnd, kGlobalWndSubmitNeedLogin,
                       id == kGlobalWndSubmitNeedLogin ? BST_CHECKED : 0);
      CredentialRule();
      return TRUE;
    case kGlobalWndSubmitAllFields:
    case kGlobalWndSubmitSelectedFields:
      ::CheckDlgButton(m_hWnd, kGlobalWndSubmitAllFields,
                       id == kGlobalWndSubmitAllFields ? BST_CHECKED : 0);
      ::CheckDlgButton(m_hWnd, kGlobalWndSubmitSelectedFields,
                       id == kGlobalWndSubmitSelectedFields ? BST_CHECKED : 0);
      CheckAll(id == kGlobalWndSubmitAllFields);
      FieldRule();
      return TRUE;
    case kGlobalWndSubmitSelectAll:
    case kGlobalWndSubmitDeselectAll:
      CheckAll(id == kGlobalWndSubmitSelectAll);
      ButtonRule();
      return TRUE;
    case kGlobalWndSubmitBrowse:
      Browse();
      return TRUE;
    default:
      break;
  }
  return CReader_GlobalWndDialog::OnCommand(wParam, lParam);
}

BOOL CReader_DlgSubmitForm::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (!header || header->idFrom != static_cast<UINT_PTR>(kGlobalWndSubmitTree))
    return CReader_GlobalWndDialog::OnNotify(wParam, lParam, result);
  const HWND tree = Item(kGlobalWndSubmitTree);
  if (header->code == NM_CLICK) {
    // The tree toggled the box while the press was processed.
    if (HTREEITEM item = globalwnd_tree::CheckBoxAtCursor(tree)) {
      ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
      ButtonRule();
      *result = 1;
      return TRUE;
    }
    return FALSE;
  }
  if (header->code == TVN_KEYDOWN &&
      reinterpret_cast<const NMTVKEYDOWN*>(lParam)->wVKey == VK_SPACE) {
    if (HTREEITEM item = globalwnd_tree::Selected(tree)) {
      const bool was = globalwnd_tree::IsChecked(tree, item);
      globalwnd_tree::SetChecked(tree, item, !was);
      ButtonRule();
      globalwnd_tree::SetChecked(tree, item, was);
    }
    *result = 0;
    return TRUE;
  }
  return CReader_GlobalWndDialog::OnNotify(wParam, lParam, result);
}

void CReader_DlgSubmitForm::OnOK() {
  CKL_WideString address;
  GetDlgItemText(kGlobalWndSubmitAddress, address);
  if (Kind() == globalwnd_submit::kKindEmail && !address_.HasValidEmailList()) {
    const CKL_WideString text = LoadText(kGlobalWndInvalidEmailText);
    CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
    if (ui)
      ui->MessageBox(text, MB_ICONEXCLAMATION, CKL_WideString(), nullptr, 0, m_hWnd);
    else
      ::MessageBoxW(m_hWnd, static_cast<const char16_t*>(text), u"", MB_ICONEXCLAMATION);
    SendDlgItemMessage(kGlobalWndSubmitAddress, EM_SETSEL, 0, -1);
    SendDlgItemMessage(kGlobalWndSubmitAddress, EM_SCROLLCARET);
    ::SetFocus(Item(kGlobalWndSubmitAddress));
    return;
  }
  values_.format = ReadFormat();
  values_.kind = Kind();
  values_.address = address;
  values_.fields.clear();
  if (values_.format == globalwnd_submit::kFormatPdf) {
    values_.all_fields = 1;
  } else {
    values_.all_fields = Checked(kGlobalWndSubmitAllFields) ? 1 : 0;
    if (!values_.all_fields) {
      const HWND tree = Item(kGlobalWndSubmitTree);
      for (HTREEITEM item : globalwnd_tree::Roots(tree))
        if (globalwnd_tree::IsChecked(tree, item))
          values_.fields.push_back(
              reinterpret_cast<CPDF_Field*>(globalwnd_tree::ItemData(tree, item))->GetFieldDict());
    }
  }
  values_.anonymous = Checked(kGlobalWndSubmitAnonymous) ? 1 : 0;
  if (values_.anonymous) {
    values_.user = CKL_WideString();
    values_.password = CKL_WideString();
  } else {
    GetDlgItemText(kGlobalWndSubmitUser, values_.user);
    GetDlgItemText(kGlobalWndSubmitPassword, values_.password);
  }
  CReader_GlobalWndDialog::OnOK();
}
