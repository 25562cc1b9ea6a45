// The bookstore client as the rest of the program reaches it: the account
// client of the caption bar, the proxy source of the application object and
// the builder of the service's common parameters, installed together.
#ifndef BOOKSTORE_CREADER_BOOKSTORECLIENT_H_
#define BOOKSTORE_CREADER_BOOKSTORECLIENT_H_

#include "app/chrome/bars/ireader_accountclient.h"

class CReader_BookstoreClient : public IReader_AccountClient {
 public:
  // The remembered login of login.ini: true when the file was complete.
  bool LoadLogin(CKL_WideString& user, CKL_WideString& password,
                 CKL_WideString& auto_login) override;
  // The "login" request; the login dialog (IDOK only after a sign-in) and
  // the logout dialog (its result code; IDOK after a sign-out).
  bool SignIn(const CKL_WideString& user, const CKL_WideString& password,
              CKL_WideString& token) override;
  INT_PTR RunLoginDialog(HWND owner, CKL_WideString& user, CKL_WideString& password,
                         CKL_WideString& token) override;
  INT_PTR RunLogoutDialog(HWND owner, int& result_code) override;
  INT_PTR RunSettingsPopup(HWND owner, POINT screen) override;
};

// Installs the process-wide client, the proxy source and the query builder
// (before the main frame is made); the uninstall removes them and deletes
// the settings records (before the log closes).
void Reader_InstallBookstoreClient();
void Reader_UninstallBookstoreClient();

#endif  // BOOKSTORE_CREADER_BOOKSTORECLIENT_H_
