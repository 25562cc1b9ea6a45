#include "app/objects/application/reader_servicequery.h"

#include <atomic>

CKL_WideString Reader_BuildServiceQuery(const CKL_WideString& action,
                                        const CKL_WideString& return_type,
                                        const CKL_WideString& extra) {
  CKL_WideString query(u"action=");
  query += action;
  query += u"&returnType=";
  query += return_type;
  query += extra;
  return query;
}

namespace reader_servicequery_detail {
std::atomic<Reader_ProxySource> g_proxy_source{nullptr};
}  // namespace reader_servicequery_detail

void Reader_SetProxySource(Reader_ProxySource source) {
  reader_servicequery_detail::g_proxy_source.store(source);
}

Reader_ProxySource Reader_GetProxySource() {
  return reader_servicequery_detail::g_proxy_source.load();
}
