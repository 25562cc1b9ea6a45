// The store's addresses, from the installation settings under the policy
// key "Software\Policies\Kelst\Reader\Installation" (the machine's first,
// then the user's; empty when neither has them): "BookstoreHomePage" the
// home address, whose scheme, host and port make the home site, and
// "BookstoreCustomerSite", "BookstoreOrderSite", "BookstoreAccountSite"
// each a scheme, host and optional port.
#ifndef PLUGINS_TANVIKSTORE_UI_STORE_SETTINGS_H_
#define PLUGINS_TANVIKSTORE_UI_STORE_SETTINGS_H_

#include <string>

enum class Store_Link { kHome, kMobile, kWishlist, kOrders, kCoupons };

// The bookstore service's endpoint, "BookstoreApiURL" (a whole URL such as
// "https://host/mobile/api.do"); empty when not configured.
std::u16string Store_ServiceEndpoint();

// The link's full address; empty when its site is not configured.
std::u16string Store_StoreAddress(Store_Link link);
// The scheme, host and port of an address ("https://h:8/p?q" gives
// "https://h:8"); empty for a text without "://".
std::u16string Store_SiteOf(const std::u16string& address);

#endif  // PLUGINS_TANVIKSTORE_UI_STORE_SETTINGS_H_
