// Compiling without running, for listings, tests and the parse fuzz target.
#ifndef XFA_FORMCALC_FM_COMPILE_H_
#define XFA_FORMCALC_FM_COMPILE_H_

#include <string>
#include <string_view>

class CFormcalc_Context;

// Compiles source against the context (whose global scope receives the
// script's functions, as in a run). True on success; *listing gets the
// listing of the script's code followed by that of each function declared
// at its top level ("func NAME" lines between), *errors the compile error
// lines.
bool FM_CompileScript(CFormcalc_Context* context, std::u16string_view source, std::string* listing,
                      std::u16string* errors);

#endif  // XFA_FORMCALC_FM_COMPILE_H_
