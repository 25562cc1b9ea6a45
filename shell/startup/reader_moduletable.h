// The program's table of built-in module factories, in the order the
// modules are made at start-up. Entries whose module does not exist yet
// are null and skipped.
#ifndef SHELL_STARTUP_READER_MODULETABLE_H_
#define SHELL_STARTUP_READER_MODULETABLE_H_

#include "app/objects/application/creader_app.h"

// Fills table with the program's factories (every other entry null).
void Reader_FillModuleFactoryTable(CReader_ModuleFactory (&table)[CReader_App::kModuleTableSize]);

#endif  // SHELL_STARTUP_READER_MODULETABLE_H_
