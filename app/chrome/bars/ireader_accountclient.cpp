#include "app/chrome/bars/ireader_accountclient.h"

#include "app/core/config/reader_installed.h"
#include "platform/controls/win_dialog.h"

using InstalledAccountClient = Reader_Installed<IReader_AccountClient>;

void Reader_SetAccountClient(IReader_AccountClient* client) { InstalledAccountClient::Set(client); }

IReader_AccountClient* Reader_GetAccountClient() { return InstalledAccountClient::Get(); }

CReader_LoginRecord* CReader_LoginRecord::Get() {
  static CReader_LoginRecord record;
  return &record;
}

int CReader_LoginRecord::Load() {
  IReader_AccountClient* client = Reader_GetAccountClient();
  CKL_WideString user, password, auto_login;
  if (!client || !client->LoadLogin(user, password, auto_login)) return 0;
  user_ = user;
  password_ = password;
  auto_login_ = auto_login;
  loaded_ = true;
  return 1;
}

bool CReader_LoginRecord::IsAutoLogin() const { return loaded_ && auto_login_ == u"1"; }

void CReader_LoginRecord::Clear() {
  user_.Empty();
  password_.Empty();
  auto_login_.Empty();
  loaded_ = false;
}

int Reader_AccountLogin(const CKL_WideString& user, const CKL_WideString& password,
                        CKL_WideString& token) {
  token.Empty();
  IReader_AccountClient* client = Reader_GetAccountClient();
  if (!client || !client->SignIn(user, password, token)) {
    token.Empty();
    return 0;
  }
  return token.IsEmpty() ? 0 : 1;
}

INT_PTR CReader_LoginDlg::DoModal() {
  IReader_AccountClient* client = Reader_GetAccountClient();
  if (!client) return IDCANCEL;
  return client->RunLoginDialog(owner_, m_strUserName, m_strPassword, m_strToken);
}

INT_PTR CReader_LogoutDlg::DoModal() {
  IReader_AccountClient* client = Reader_GetAccountClient();
  if (!client) return IDCANCEL;
  return client->RunLogoutDialog(owner_, m_nResult);
}

INT_PTR CReader_AccountSettingsPopup::DoModal() {
  IReader_AccountClient* client = Reader_GetAccountClient();
  if (!client) return IDCANCEL;
  return client->RunSettingsPopup(owner_, at_);
}
