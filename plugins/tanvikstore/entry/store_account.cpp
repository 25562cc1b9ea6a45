#include "plugins/tanvikstore/entry/store_account.h"

#include "plugins/tanvikstore/entry/store_host.h"

bool Store_GetAccount(std::u16string& user_name, std::u16string& token) {
  Store_HostWide name;
  Store_HostWide key;
  const bool signed_in = Store_HostGetAccount(name.Address(), key.Address()) != 0;
  if (signed_in) {
    user_name = name.Text();
    token = key.Text();
  }
  return signed_in;
}

bool Store_GetAccountToken(std::u16string& token) {
  std::u16string name;
  return Store_GetAccount(name, token);
}

bool Store_IsSignedIn() {
  std::u16string name, token;
  return Store_GetAccount(name, token);
}
