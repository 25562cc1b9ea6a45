// The glue between the XFA application and form document and the
// scripting runtime: the host's message texts handed to the FormCalc
// engine with its start and stop, the script provider, the FormCalc
// runtime, the engine's locale provider, and the installation of all of
// them (with the script nodes, the model provider and SOM resolution) as
// the model's script services.
#ifndef XFA_SCRIPT_XFA_SCRIPTGLUE_H_
#define XFA_SCRIPT_XFA_SCRIPTGLUE_H_

#include <cstdint>

class CXFA_FormCalcRuntime;
class CXFA_ScriptProvider;
class IXFA_AppProvider;
class IXFA_LocaleProvider;
struct XFA_ScriptServices;

// Host texts 25 to 63 fill the engine's 39 message entries (an empty text
// leaves the engine's own), then the engine starts (argument 0: no locale
// provider yet). The host is borrowed for the call.
void XFA_InitFormCalcEngineGlue(IXFA_AppProvider* host, int32_t engine_argument);
// Frees the message entries, then stops the engine.
void XFA_TerminateFormCalcEngineGlue();
void XFA_SetFormCalcLocaleProviderGlue(IXFA_LocaleProvider* provider);
// Returns an owned provider; release with XFA_DestroyScriptProviderGlue
// (null is ignored).
CXFA_ScriptProvider* XFA_CreateScriptProviderGlue();
void XFA_DestroyScriptProviderGlue(CXFA_ScriptProvider* provider);
// Returns an owned FormCalc runtime; release with XFA_DestroyFormCalcRuntime
// (the services' entry; null is ignored).
CXFA_FormCalcRuntime* XFA_CreateFormCalcRuntimeGlue();

// Every entry of this library's script services.
void XFA_FillScriptServices(XFA_ScriptServices& services);
// Installs this library's script services for the rest of the process
// (the program's start-up, before the XFA application is made).
void XFA_InstallScriptServices();

#endif  // XFA_SCRIPT_XFA_SCRIPTGLUE_H_
