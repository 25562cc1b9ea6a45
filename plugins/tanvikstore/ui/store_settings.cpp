#include "plugins/tanvikstore/ui/store_settings.h"

#include "platform/settings/reg_api.h"
#include "platform/system/win_constants.h"

namespace store_settings {

constexpr char16_t kKey[] = u"Software\\Policies\\Kelst\\Reader\\Installation";

std::u16string Read(const char16_t* name) {
  for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
    WCHAR buffer[1024] = {};
    DWORD size = sizeof(buffer);
    if (RegGetValueW(root, kKey, name, RRF_RT_REG_SZ, nullptr, buffer, &size) == ERROR_SUCCESS)
      return std::u16string(buffer);
  }
  return {};
}

// A site's value without a trailing "/", so the paths join cleanly.
std::u16string Site(const char16_t* name) {
  std::u16string site = Read(name);
  while (!site.empty() && site.back() == u'/') site.pop_back();
  return site;
}

std::u16string Join(const std::u16string& site, const char16_t* path) {
  return site.empty() ? std::u16string() : site + path;
}

}  // namespace store_settings

std::u16string Store_SiteOf(const std::u16string& address) {
  const size_t scheme = address.find(u"://");
  if (scheme == std::u16string::npos) return {};
  const size_t end = address.find_first_of(u"/?#", scheme + 3);
  return address.substr(0, end);
}

std::u16string Store_StoreAddress(Store_Link link) {
  using namespace store_settings;
  switch (link) {
    case Store_Link::kHome:
      return Read(u"BookstoreHomePage");
    case Store_Link::kMobile:
      return Join(Store_SiteOf(Read(u"BookstoreHomePage")), u"/block_dushumobiledownload.htm");
    case Store_Link::kWishlist:
      return Join(Site(u"BookstoreCustomerSite"), u"/wishlist/0_0_0.aspx?&category=98");
    case Store_Link::kOrders:
      return Join(Site(u"BookstoreOrderSite"), u"/myallorders");
    case Store_Link::kCoupons:
      return Join(Site(u"BookstoreAccountSite"), u"/payhistory/mycoupons.aspx?ref=order-2-L");
  }
  return {};
}

std::u16string Store_ServiceEndpoint() { return store_settings::Read(u"BookstoreApiURL"); }
