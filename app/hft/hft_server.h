/* The host function table server as plug-ins see it: the server record the
 * plug-in host hands them, through which they fetch the host's functions by
 * (category, index) and register and replace entries. */
#ifndef APP_HFT_HFT_SERVER_H_
#define APP_HFT_HFT_SERVER_H_

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The record keeps this field order; its first field is its own size. */
typedef struct CReader_HFTServer {
  int32_t size;
  void* (*GetEntry)(int32_t category, int32_t index, void* plugin_data);
  int32_t (*Register)(int32_t category, int32_t index, void* function);
  int32_t (*IsReady)(void);
  void* (*GetPreviousEntry)(int32_t category, int32_t index, void* function);
} CReader_HFTServer;

/* The process's one server record, filled from static initialisation on. */
CReader_HFTServer* HFT_GetServer(void);

/* The record's operations. GetEntry: the function at (category, index) of
 * a fixed category, else null. Register: 1 when the category and index
 * exist (whether or not the function was stored), else 0. IsReady: 1 once
 * the tables are built. GetPreviousEntry: the entry that function replaced
 * at the index, else null. */
void* HFT_Server_GetEntry(int32_t category, int32_t index, void* plugin_data);
int32_t HFT_Server_Register(int32_t category, int32_t index, void* function);
int32_t HFT_Server_IsReady(void);
void* HFT_Server_GetPreviousEntry(int32_t category, int32_t index, void* function);

/* Category 0: tables plug-ins make, publish under a name and version, and
 * find. Publish answers 1 published, 2 name and version taken, 3 null
 * table. */
typedef struct CReader_HFT* HFT_TableHandle;
HFT_TableHandle HFT_NamedTable_New(int32_t entry_count);
int32_t HFT_NamedTable_Publish(const char* name, int32_t version, HFT_TableHandle table);
HFT_TableHandle HFT_NamedTable_Find(const char* name, int32_t version);
void HFT_NamedTable_Register(HFT_TableHandle table, int32_t index, void* function);
void* HFT_NamedTable_GetEntry(HFT_TableHandle table, int32_t index);

#ifdef __cplusplus
}
#endif

#endif /* APP_HFT_HFT_SERVER_H_ */
