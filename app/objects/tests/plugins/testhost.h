/* What the test gives its plug-ins: a trace and the one application call
 * they need. The test fills the calls before it loads them. */
#ifndef APP_OBJECTS_TESTS_PLUGINS_TESTHOST_H_
#define APP_OBJECTS_TESTS_PLUGINS_TESTHOST_H_

#include "app/hft/reader_plugin_abi.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct TestHostCalls {
  /* plugin_data: what PlugInMain received. */
  void (*log)(void* plugin_data, const char* what);
  int32_t (*add_message_filter)(const Reader_PluginMessageFilterRecord* record);
} TestHostCalls;

void TestHost_Set(const TestHostCalls* calls);
void TestHost_Log(void* plugin_data, const char* what);
int32_t TestHost_AddMessageFilter(const Reader_PluginMessageFilterRecord* record);

#ifdef __cplusplus
}
#endif

#endif /* APP_OBJECTS_TESTS_PLUGINS_TESTHOST_H_ */
