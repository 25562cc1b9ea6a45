// The modules a test of annotation property editing runs: the property box
// (row 1 of the module table), undo (row 2) and the base annotation module
// (row 4), with the system controls the property box's pages are made of.
#ifndef ANNOT_TESTS_PROPERTY_MODULES_H_
#define ANNOT_TESTS_PROPERTY_MODULES_H_

#include <initializer_list>
#include <utility>

#include "annot/modules/creader_baseannotmodule.h"
#include "annot/modules/creader_propertyboxmodule.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/creader_app.h"
#include "platform/controls/controls_api.h"

namespace annot_test {

// Registers the system controls and starts the three modules in app, and
// the test's own rows (row, maker) besides.
inline void StartPropertyModules(
    CReader_App* app, std::initializer_list<std::pair<int, CReader_ModuleFactory>> more = {}) {
  plat::RegisterSystemControls();
  CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
  table[1] = Reader_CreatePropertyBoxModule;
  table[2] = Reader_CreateUndoModule;
  table[4] = Reader_CreateBaseAnnotModule;
  for (const auto& [row, make] : more) table[row] = make;
  app->SetModuleFactoryTable(table);
  app->InitModules();
}

}  // namespace annot_test

#endif  // ANNOT_TESTS_PROPERTY_MODULES_H_
