// IReader_ViewExtension: the five operations a view extension answers to
// plug-ins through category 145. Objects that offer one hand out their
// address as the handle.
#ifndef SHELL_HFT_HFT_VIEWEXTENSION_H_
#define SHELL_HFT_HFT_VIEWEXTENSION_H_

#include <cstdint>

#include "app/hft/reader_plugin_abi.h"

class IReader_ViewExtension {
 public:
  virtual ~IReader_ViewExtension() = default;
  virtual int32_t Operation0() = 0;
  virtual int32_t Operation1() = 0;
  virtual HFT_IntRect GetRect(int32_t index) = 0;
  virtual int32_t Operation3(int32_t a, int32_t b) = 0;
  virtual int32_t Operation4(int32_t a) = 0;
};

#endif  // SHELL_HFT_HFT_VIEWEXTENSION_H_
