// Installs the eight database script classes into their class steps, and
// the registry's view of the ODBC data sources they list. Runtimes made
// afterwards without the database-off flag have them.
#ifndef JS_API_DATABASE_CJS_DATABASECLASSES_H_
#define JS_API_DATABASE_CJS_DATABASECLASSES_H_

// Not thread-safe: call at start-up, before any runtime is made.
void JSApi_InstallDatabaseClasses();

#endif  // JS_API_DATABASE_CJS_DATABASECLASSES_H_
