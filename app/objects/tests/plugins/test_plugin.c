/* One test plug-in, built in several kinds (TEST_PLUGIN_KIND):
 *   1 every stage, 2 no stage procedures, 3 PlugInMain answers 0,
 *   4 registers no handshake, 5 no PlugInMain, 6 stage 1 registers a
 *   message filter and stage 2 answers 0, 7 names itself "Same". */
#include <stddef.h>

#include "testhost.h"

#ifndef TEST_PLUGIN_KIND
#error TEST_PLUGIN_KIND
#endif

#define EXPORT __attribute__((visibility("default")))

#if TEST_PLUGIN_KIND != 5

static void* g_data;

static int32_t Stage1(void);
static int32_t Stage2(void);
static int32_t Stage3(void);
static void Unload(void) { TestHost_Log(g_data, "unload"); }

#if TEST_PLUGIN_KIND == 6
static int32_t Filter(void* user_data, void* message) {
  (void)message;
  TestHost_Log(user_data, "filter");
  return 0;
}
#endif

static int32_t Handshake(int32_t version, Reader_PluginHandshakeTable* table) {
  TestHost_Log(g_data, version == READER_PLUGIN_HOST_VERSION &&
                               table->GetHostVersion() == READER_PLUGIN_HOST_VERSION
                           ? "handshake"
                           : "handshake bad version");
#if TEST_PLUGIN_KIND == 7
  TestHost_Log(g_data, table->SetName(table, "Same") ? "name taken" : "name refused");
#endif
#if TEST_PLUGIN_KIND != 2
  table->SetStage1Proc(table, Stage1);
  table->SetStage2Proc(table, Stage2);
  table->SetStage3Proc(table, Stage3);
#else
  (void)Stage1;
  (void)Stage2;
  (void)Stage3;
#endif
  table->SetUnloadProc(table, Unload);
  return 1;
}

static int32_t Stage1(void) {
  TestHost_Log(g_data, "stage1");
#if TEST_PLUGIN_KIND == 6
  Reader_PluginMessageFilterRecord record = {sizeof(record), g_data, Filter};
  TestHost_AddMessageFilter(&record);
#endif
  return 1;
}

static int32_t Stage2(void) {
  TestHost_Log(g_data, "stage2");
  return TEST_PLUGIN_KIND == 6 ? 0 : 1;
}

static int32_t Stage3(void) {
  TestHost_Log(g_data, "stage3");
  return 1;
}

static int32_t Main(int32_t version, Reader_PluginHostTable* host, int32_t host_size) {
  if (version != 0x10001 || host_size != (int32_t)sizeof(Reader_PluginHostTable)) {
    TestHost_Log(g_data, "main bad arguments");
    return 0;
  }
  if (host->GetPluginData(host) != g_data || host->GetHFTServer() == NULL) {
    TestHost_Log(g_data, "main bad host table");
    return 0;
  }
#if TEST_PLUGIN_KIND != 4
  host->SetHandshakeProc(host, Handshake);
#else
  (void)Handshake;
#endif
  TestHost_Log(g_data, "main");
  return 1;
}

EXPORT int32_t PlugInMain(int32_t* version, Reader_PluginMainProc* main_proc, void* data) {
  g_data = data;
  TestHost_Log(data, "PlugInMain");
  if (*version != READER_PLUGIN_HOST_VERSION || *main_proc != NULL) return 0;
  /* The main procedure sees the version as left here. */
  *version = 0x10001;
  *main_proc = Main;
  return TEST_PLUGIN_KIND == 3 ? 0 : 1;
}

#else

EXPORT int32_t NotTheEntry(void) { return 0; }

#endif
