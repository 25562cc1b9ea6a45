#include "js/api/database/cjs_databaseclasses.h"

#include "js/api/cjs_classsteps.h"
#include "js/api/database/cjs_adbc.h"
#include "js/api/database/cjs_connection.h"
#include "js/api/database/cjs_row.h"
#include "js/api/database/cjs_statementobj.h"
#include "platform/odbc/odbc_registry_view.h"

namespace cjs_databaseclasses {

// The steps of the database classes, by name.
struct Entry {
  const char16_t* name;
  CJS_ClassDefinition definition;
};

}  // namespace cjs_databaseclasses

void JSApi_InstallDatabaseClasses() {
  FwInstallODBCRegistryView();
  const cjs_databaseclasses::Entry entries[] = {
      {CJS_ADBCImpl::kClassName, CJS_ADBC::Definition()},
      {CJS_ColumnImpl::kClassName, CJS_Column::Definition()},
      {CJS_ColumnInfoImpl::kClassName, CJS_ColumnInfo::Definition()},
      {CJS_ConnectionImpl::kClassName, CJS_Connection::Definition()},
      {CJS_DataSourceInfoImpl::kClassName, CJS_DataSourceInfo::Definition()},
      {CJS_RowImpl::kClassName, CJS_Row::Definition()},
      {CJS_StatementObjImpl::kClassName, CJS_StatementObj::Definition()},
      {CJS_TableInfoImpl::kClassName, CJS_TableInfo::Definition()},
  };
  for (int number = 1; number <= kJSApiClassStepCount; ++number) {
    const CJS_ClassStep* step = JSApi_GetClassStep(number);
    if (!step || !step->name || !step->database) continue;
    for (const auto& entry : entries) {
      if (CKL_WideString(step->name) == entry.name)
        JSApi_InstallClassStep(number, entry.definition);
    }
  }
}
