// The engine's diagnostic output, internal assertions and the stack guard's
// neighbours: everything the engine writes about itself goes through here.
//
// The output has three modes: 0 off (the default; nothing is written), 1
// append to the engine log file "jsengine.log" in the current directory
// (opened, written and closed for each line), 2 standard output (flushed
// after each line). Nothing in the program switches the mode on.
#ifndef JS_ENGINE_JS_TRACE_H_
#define JS_ENGINE_JS_TRACE_H_

constexpr int kJSTraceOff = 0;
constexpr int kJSTraceLogFile = 1;
constexpr int kJSTraceStdout = 2;

// The file mode 1 appends to.
constexpr const char* kJSTraceLogName = "jsengine.log";

// Process-wide; an unknown mode is taken as 0.
void JSTrace_SetMode(int mode);
int JSTrace_GetMode();

// Printf-style diagnostic print (Windows "%s" conventions of the base
// library's formatter). Does nothing in mode 0.
void EngineTrace(const char* format, ...);
// The same for a wide format; the text is converted to the system's
// multibyte encoding, or written as the low bytes of its units when that
// fails.
void EngineTraceWide(const char16_t* format, ...);

// An internal check failed: writes "assert fail: %s(%d)\n" with the source
// name (may be empty or null) and the check number, then ends the process
// abnormally. Reaching it is a defect of the engine or its caller.
[[noreturn]] void JSAssert(const char* source, int check);

// A collector consistency check failed: writes "GC assert fail: gc(%d)\n"
// and ends the process abnormally, so that a damaged heap is never reported
// as success.
[[noreturn]] void JSGCAssert(int check);

#endif  // JS_ENGINE_JS_TRACE_H_
