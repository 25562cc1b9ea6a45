/* A plug-in that only says it was loaded: its entry appends "loaded" to
 * the file named by KL_TRACE_PLUGIN_FILE, then declines to go on (no main
 * procedure), so the program unloads it again. */
#include <stdio.h>
#include <stdlib.h>

#include "app/hft/reader_plugin_abi.h"

#define EXPORT __attribute__((visibility("default")))

EXPORT int32_t PlugInMain(int32_t* version, Reader_PluginMainProc* main_proc, void* data) {
  (void)version;
  (void)main_proc;
  (void)data;
  const char* path = getenv("KL_TRACE_PLUGIN_FILE");
  FILE* out = path ? fopen(path, "a") : NULL;
  if (out) {
    fputs("loaded\n", out);
    fclose(out);
  }
  return 0;
}
