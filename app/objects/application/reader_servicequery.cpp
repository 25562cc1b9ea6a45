#include "app/objects/application/reader_servicequery.h"

#include <atomic>

namespace reader_servicequery_detail {
std::atomic<Reader_ProxySource> g_proxy_source{nullptr};
std::atomic<Reader_ServiceQuerySource> g_query_source{nullptr};
}  // namespace reader_servicequery_detail

CKL_WideString Reader_BuildServiceQuery(const CKL_WideString& action,
                                        const CKL_WideString& return_type,
                                        const CKL_WideString& user_name) {
  if (Reader_ServiceQuerySource source = reader_servicequery_detail::g_query_source.load())
    return source(action, return_type, user_name);
  CKL_WideString query(u"action=");
  query += action;
  query += u"&returnType=";
  query += return_type;
  return query;
}

void Reader_SetServiceQuerySource(Reader_ServiceQuerySource source) {
  reader_servicequery_detail::g_query_source.store(source);
}

void Reader_SetProxySource(Reader_ProxySource source) {
  reader_servicequery_detail::g_proxy_source.store(source);
}

Reader_ProxySource Reader_GetProxySource() {
  return reader_servicequery_detail::g_proxy_source.load();
}
