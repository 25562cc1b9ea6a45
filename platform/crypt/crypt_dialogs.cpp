// The certificate dialogs of the "cryptui.dll" entries: selection from a
// store in a list view, and a read-only view of one certificate's fields and
// its PEM text. Templates are written at run time, so the library needs no
// resource pack of its own. Neither dialog ever touches a private key.
#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <string>
#include <vector>

#include "base/kl_cryptolibrary.h"
#include "platform/controls/controls_api.h"
#include "platform/controls/dialog_template_writer.h"
#include "platform/controls/win_dialog.h"
#include "platform/crypt/crypt_api.h"
#include "platform/crypt/internal/crypt_imp.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_constants.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"

namespace crypt_dialogs_detail {

constexpr WORD kListId = 1001;
constexpr WORD kTextId = 1002;
constexpr WORD kFieldsId = 1003;

struct SelectState {
  std::vector<PCCERT_CONTEXT> certs;  // held until the dialog ends
  DWORD hidden = 0;
  std::u16string display;
  int chosen = -1;
};

std::string BioText(BIO* bio) {
  char* data = nullptr;
  const long size = KL_Crypto().BIO_ctrl(bio, BIO_CTRL_INFO, 0, reinterpret_cast<char*>(&data));
  return size > 0 ? std::string(data, static_cast<size_t>(size)) : std::string();
}

std::string TimeText(const ASN1_TIME* time) {
  BIO* bio = KL_Crypto().BIO_new(KL_Crypto().BIO_s_mem());
  if (!bio) return {};
  std::string text;
  if (KL_Crypto().ASN1_TIME_print(bio, time) == 1) text = BioText(bio);
  KL_Crypto().BIO_free(bio);
  return text;
}

std::string NameLine(X509_NAME* name) {
  BIO* bio = KL_Crypto().BIO_new(KL_Crypto().BIO_s_mem());
  if (!bio) return {};
  KL_Crypto().X509_NAME_print_ex(bio, name, 0, XN_FLAG_ONELINE & ~ASN1_STRFLGS_ESC_MSB);
  std::string text = BioText(bio);
  KL_Crypto().BIO_free(bio);
  return text;
}

std::string DisplayName(PCCERT_CONTEXT context, DWORD flags) {
  char buffer[512];
  const DWORD n = CertGetNameStringA(context, CERT_NAME_SIMPLE_DISPLAY_TYPE, flags, nullptr, buffer,
                                     sizeof(buffer));
  return n > 1 ? std::string(buffer, n - 1) : std::string();
}

void AddColumn(HWND list, int index, const char16_t* title, int width) {
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
  column.cx = width;
  column.pszText = const_cast<char16_t*>(title);
  column.iSubItem = index;
  SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index),
               reinterpret_cast<LPARAM>(&column));
}

void SetCell(HWND list, int row, int column, const std::string& text) {
  std::u16string wide = plat::Utf8ToUtf16(text);
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = row;
  item.iSubItem = column;
  item.pszText = wide.data();
  if (column == 0) {
    item.mask |= LVIF_PARAM;
    item.lParam = row;
    SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  } else {
    SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  }
}

void FillList(HWND list, const SelectState& state) {
  int column = 0;
  AddColumn(list, column++, u"Issued to", 110);
  AddColumn(list, column++, u"Issued by", 110);
  AddColumn(list, column++, u"Expiration date", 90);
  const bool location = !(state.hidden & CRYPTUI_SELECT_LOCATION_COLUMN);
  if (location) AddColumn(list, column++, u"Location", 80);
  for (size_t row = 0; row < state.certs.size(); ++row) {
    PCCERT_CONTEXT context = state.certs[row];
    X509* cert = crypt_imp::ContextCert(context);
    const int r = static_cast<int>(row);
    SetCell(list, r, 0, DisplayName(context, 0));
    SetCell(list, r, 1, DisplayName(context, CERT_NAME_ISSUER_FLAG));
    SetCell(list, r, 2, cert ? TimeText(KL_Crypto().X509_get0_notAfter(cert)) : std::string());
    if (location) {
      std::string where;
      {
        std::lock_guard<std::recursive_mutex> lock(crypt_imp::Lock());
        if (crypt_imp::CertEntry* entry = crypt_imp::FindEntry(context)) where = entry->location;
      }
      const size_t slash = where.rfind('/');
      SetCell(list, r, 3, slash == std::string::npos ? where : where.substr(slash + 1));
    }
  }
  if (!state.certs.empty()) {
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
  }
}

INT_PTR SelectProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(dialog, DWLP_USER, lparam);
    auto* state = reinterpret_cast<SelectState*>(lparam);
    if (!state->display.empty()) SetDlgItemTextW(dialog, kTextId, state->display.c_str());
    FillList(GetDlgItem(dialog, kListId), *state);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  auto* state = reinterpret_cast<SelectState*>(GetWindowLongPtrW(dialog, DWLP_USER));
  const int id = static_cast<int>(wparam & 0xFFFF);
  if (id == IDOK && state) {
    const LRESULT row = SendDlgItemMessageW(dialog, kListId, LVM_GETNEXTITEM,
                                            static_cast<WPARAM>(-1), LVNI_SELECTED);
    if (row < 0) return TRUE;  // nothing chosen yet
    state->chosen = static_cast<int>(row);
    EndDialog(dialog, IDOK);
    return TRUE;
  }
  if (id == IDCANCEL) {
    EndDialog(dialog, IDCANCEL);
    return TRUE;
  }
  return FALSE;
}

// The fields of the certificate as lines of text, then its PEM form.
std::u16string CertificateText(PCCERT_CONTEXT context) {
  X509* cert = crypt_imp::ContextCert(context);
  if (!cert) return {};
  std::string text = "Subject: " + NameLine(KL_Crypto().X509_get_subject_name(cert)) + "\r\n";
  text += "Issuer: " + NameLine(KL_Crypto().X509_get_issuer_name(cert)) + "\r\n";
  const CRYPT_INTEGER_BLOB& serial = context->pCertInfo->SerialNumber;
  std::string hex;
  static const char kDigits[] = "0123456789ABCDEF";
  for (DWORD i = serial.cbData; i-- > 0;) {
    hex += kDigits[serial.pbData[i] >> 4];
    hex += kDigits[serial.pbData[i] & 15];
  }
  text += "Serial number: " + hex + "\r\n";
  text += "Valid from: " + TimeText(KL_Crypto().X509_get0_notBefore(cert)) + "\r\n";
  text += "Valid to: " + TimeText(KL_Crypto().X509_get0_notAfter(cert)) + "\r\n";
  BYTE usage[2] = {};
  if (CertGetIntendedKeyUsage(X509_ASN_ENCODING, context->pCertInfo, usage, 2)) {
    static const struct {
      BYTE bit;
      const char* name;
    } kUsages[] = {{0x80, "Digital Signature"}, {0x40, "Non Repudiation"},
                   {0x20, "Key Encipherment"},  {0x10, "Data Encipherment"},
                   {0x08, "Key Agreement"},     {0x04, "Certificate Signing"},
                   {0x02, "CRL Signing"}};
    std::string names;
    for (const auto& row : kUsages) {
      if (usage[0] & row.bit) names += (names.empty() ? "" : ", ") + std::string(row.name);
    }
    text += "Key usage: " + names + "\r\n";
  }
  text += "\r\n";
  if (BIO* bio = KL_Crypto().BIO_new(KL_Crypto().BIO_s_mem())) {
    if (KL_Crypto().PEM_write_bio_X509(bio, cert) == 1) {
      std::string pem = BioText(bio);
      for (char c : pem) {
        if (c == '\n') text += '\r';
        text += c;
      }
    }
    KL_Crypto().BIO_free(bio);
  }
  KL_Crypto().ERR_clear_error();
  return plat::Utf8ToUtf16(text);
}

INT_PTR ViewProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    const auto* text = reinterpret_cast<const std::u16string*>(lparam);
    SetDlgItemTextW(dialog, kFieldsId, text->c_str());
    return TRUE;
  }
  if (message == WM_COMMAND) {
    const int id = static_cast<int>(wparam & 0xFFFF);
    if (id == IDOK || id == IDCANCEL) {
      EndDialog(dialog, id);
      return TRUE;
    }
  }
  return FALSE;
}

}  // namespace crypt_dialogs_detail

using namespace crypt_dialogs_detail;

PCCERT_CONTEXT CryptUIDlgSelectCertificateFromStore(HCERTSTORE store, HWND parent, LPCWSTR title,
                                                    LPCWSTR display_string, DWORD dont_use_column,
                                                    DWORD flags, void* reserved) {
  SelectState state;
  state.hidden = dont_use_column;
  if (display_string) state.display = display_string;
  for (PCCERT_CONTEXT c = CertEnumCertificatesInStore(store, nullptr); c;
       c = CertEnumCertificatesInStore(store, c))
    state.certs.push_back(CertDuplicateCertificateContext(c));
  PCCERT_CONTEXT result = nullptr;
  if (!state.certs.empty()) {
    InitCommonControls();
    plat::DialogTemplateWriter writer(
        DS_MODALFRAME | DS_CENTER | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 320, 170,
        title && *title ? title : u"Select Certificate", u"MS Shell Dlg", 8);
    using W = plat::DialogTemplateWriter;
    writer.Item(W::kStatic, u"Select the certificate you want to use.", 0, kTextId, 7, 7, 306, 18)
        .Item(0, u"", LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP,
              kListId, 7, 28, 306, 112, WC_LISTVIEWW)
        .Item(W::kButton, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, 209, 149, 50, 14)
        .Item(W::kButton, u"Cancel", WS_TABSTOP, IDCANCEL, 263, 149, 50, 14);
    const INT_PTR chosen = DialogBoxIndirectParamW(nullptr, writer.Get(), parent, &SelectProc,
                                                   reinterpret_cast<LPARAM>(&state));
    if (chosen == IDOK && state.chosen >= 0 && state.chosen < static_cast<int>(state.certs.size()))
      result = CertDuplicateCertificateContext(state.certs[state.chosen]);
  }
  for (PCCERT_CONTEXT c : state.certs) CertFreeCertificateContext(c);
  if (!result) SetLastError(ERROR_CANCELLED);
  return result;
}

BOOL CryptUIDlgViewContext(DWORD context_type, const void* context, HWND parent, LPCWSTR title,
                           DWORD flags, void* reserved) {
  if (context_type != CERT_STORE_CERTIFICATE_CONTEXT || !context) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::u16string text = CertificateText(static_cast<PCCERT_CONTEXT>(context));
  if (text.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  plat::DialogTemplateWriter writer(
      DS_MODALFRAME | DS_CENTER | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 320, 220,
      title && *title ? title : u"Certificate", u"MS Shell Dlg", 8);
  using W = plat::DialogTemplateWriter;
  writer
      .Item(W::kEdit, u"",
            ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP,
            kFieldsId, 7, 7, 306, 184)
      .Item(W::kButton, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, 263, 199, 50, 14);
  DialogBoxIndirectParamW(nullptr, writer.Get(), parent, &ViewProc,
                          reinterpret_cast<LPARAM>(&text));
  return TRUE;
}
