// The description of one menu item a module asks the UI manager to make.
// It owns its three texts, not the bitmap.
#ifndef APP_OBJECTS_UI_CREADER_COMMANDDESC_H_
#define APP_OBJECTS_UI_CREADER_COMMANDDESC_H_

#include <cstdint>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"

class CKL_DIBSource;

struct CReader_CommandDesc {
  // The item's identity for lookups, compared byte for byte; empty for a
  // separator.
  CKL_ByteString name;
  // With "&" before the mnemonic letter.
  CKL_WideString caption;
  CKL_WideString tooltip;
  // Non-zero makes the item a separator whatever the texts hold.
  int32_t separator = 0;
  // Borrowed; null for none.
  CKL_DIBSource* bitmap = nullptr;
};

#endif  // APP_OBJECTS_UI_CREADER_COMMANDDESC_H_
