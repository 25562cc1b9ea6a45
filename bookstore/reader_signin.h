// Signing in to the bookstore's service: the "login" request that turns a
// user name and password into the account's token, and the web sign-in of
// the main frame's hidden view that follows it.
//
// Secrets: the password and the token go only to an https address or to
// this machine (127.0.0.1, ::1, localhost); nothing here logs or shows
// them.
#ifndef BOOKSTORE_READER_SIGNIN_H_
#define BOOKSTORE_READER_SIGNIN_H_

#include "base/ckl_widestring.h"

// True when a password or token may be sent to url: https, or http to a
// loopback host.
bool Reader_MaySendSecretTo(const CKL_WideString& url);

// The "login" request to the API address; true with the reply's token.
// Every failure has been logged and shown when it returns false (token
// empty then). Call on the interface thread.
bool Reader_SignIn(const CKL_WideString& user, const CKL_WideString& password,
                   CKL_WideString& token);

// The query of the web sign-in that follows a sign-in: callback,
// redirect_url, username, password (escaped as the request sent it) and
// the reply's signature.
CKL_WideString Reader_BuildWebSignInParameters(const CKL_WideString& user,
                                               const CKL_WideString& escaped_password,
                                               const CKL_WideString& sign);
// Asks the main frame's hidden web view to load the web sign-in address
// with the parameters; returns at once (nothing when there is no view).
void Reader_StartWebSignIn(const CKL_WideString& parameters);

#endif  // BOOKSTORE_READER_SIGNIN_H_
