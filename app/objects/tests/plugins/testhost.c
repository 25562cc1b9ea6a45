#include "testhost.h"

static TestHostCalls g_calls;

void TestHost_Set(const TestHostCalls* calls) {
  TestHostCalls empty = {0, 0};
  g_calls = calls ? *calls : empty;
}

void TestHost_Log(void* plugin_data, const char* what) {
  if (g_calls.log) g_calls.log(plugin_data, what);
}

int32_t TestHost_AddMessageFilter(const Reader_PluginMessageFilterRecord* record) {
  return g_calls.add_message_filter ? g_calls.add_message_filter(record) : 0;
}
