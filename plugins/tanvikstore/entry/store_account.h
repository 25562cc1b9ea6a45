// Who is signed in to the bookstore account, asked of the reader anew on
// every call (nothing is kept).
#ifndef PLUGINS_TANVIKSTORE_ENTRY_STORE_ACCOUNT_H_
#define PLUGINS_TANVIKSTORE_ENTRY_STORE_ACCOUNT_H_

#include <string>

// True when somebody is signed in; then the user name and the sign-in
// token are copied out. With nobody signed in both are left as they were.
bool Store_GetAccount(std::u16string& user_name, std::u16string& token);
bool Store_GetAccountToken(std::u16string& token);
bool Store_IsSignedIn();

#endif  // PLUGINS_TANVIKSTORE_ENTRY_STORE_ACCOUNT_H_
