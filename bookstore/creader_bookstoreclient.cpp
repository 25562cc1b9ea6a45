#include "bookstore/creader_bookstoreclient.h"

#include "app/chrome/bars/reader_downloadinstaller.h"
#include "app/chrome/reader_messagebox.h"
#include "app/objects/application/reader_servicequery.h"
#include "bookstore/creader_dlglogin.h"
#include "bookstore/creader_dlglogout.h"
#include "bookstore/creader_storesettings.h"
#include "bookstore/creader_storesettingsmenu.h"
#include "bookstore/reader_servicerequest.h"
#include "bookstore/reader_signin.h"
#include "bookstore/reader_updatecheck.h"
#include "platform/controls/win_dialog.h"
#include "platform/framework/fw_wnd.h"

namespace {

CReader_BookstoreClient g_client;

bool ProxyFromSettings(Reader_ProxySettings* out) {
  // Loaded once, as the requests load it.
  CKL_WideString address, user, password;
  if (!Reader_GetProxyForRequests(&address, &user, &password)) return false;
  CKL_WideString port, domain;
  Reader_GetProxySettingsRecord()->Get(&address, &port, &user, &password, &domain);
  out->server = address;
  out->port = port.GetInteger();
  out->domain = domain;
  out->user = user;
  out->password = password;
  return true;
}

}  // namespace

bool CReader_BookstoreClient::LoadLogin(CKL_WideString& user, CKL_WideString& password,
                                        CKL_WideString& auto_login) {
  CReader_LoginSettings* record = Reader_GetLoginSettingsRecord();
  if (!record->Load()) return false;
  bool automatic = false;
  record->Get(&user, &password, &automatic);
  auto_login = automatic ? u"1" : u"0";
  return true;
}

bool CReader_BookstoreClient::SignIn(const CKL_WideString& user, const CKL_WideString& password,
                                     CKL_WideString& token) {
  return Reader_SignIn(user, password, token);
}

INT_PTR CReader_BookstoreClient::RunLoginDialog(HWND owner, CKL_WideString& user,
                                                CKL_WideString& password, CKL_WideString& token) {
  CReader_DlgLogin dialog(owner ? FwWnd::FromHandle(owner) : nullptr);
  const INT_PTR result = dialog.DoModal();
  if (result != IDOK) return result;
  user = dialog.m_strUserName;
  password = dialog.m_strPassword;
  token = dialog.m_strToken;
  return IDOK;
}

INT_PTR CReader_BookstoreClient::RunLogoutDialog(HWND owner, int& result_code) {
  CReader_DlgLogout dialog(owner ? FwWnd::FromHandle(owner) : nullptr);
  const INT_PTR result = dialog.DoModal();
  result_code = dialog.m_nResult;
  return result;
}

INT_PTR CReader_BookstoreClient::RunSettingsPopup(HWND owner, POINT screen) {
  CReader_StoreSettingsMenu menu(owner ? FwWnd::FromHandle(owner) : nullptr);
  menu.SetPosition(screen);
  return menu.DoModal();
}

void Reader_InstallBookstoreClient() {
  Reader_SetAccountClient(&g_client);
  Reader_SetProxySource(ProxyFromSettings);
  Reader_SetInstallerProxySource(Reader_GetProxyForRequests);
  Reader_SetServiceQuerySource(Reader_BuildCommonParameters);
  // The program's own boxes take the store's look once its client is in.
  Reader_SetStoreMessageBoxes(1);
}

void Reader_UninstallBookstoreClient() {
  Reader_SetStoreMessageBoxes(0);
  Reader_SetServiceQuerySource(nullptr);
  Reader_SetInstallerProxySource(nullptr);
  Reader_SetProxySource(nullptr);
  Reader_SetAccountClient(nullptr);
  // A check still running after that uses the records until the process
  // ends.
  if (Reader_WaitForUpdateCheck(10000)) Reader_DeleteStoreRecords();
}
