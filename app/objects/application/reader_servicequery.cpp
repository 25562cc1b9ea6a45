#include "app/objects/application/reader_servicequery.h"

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
