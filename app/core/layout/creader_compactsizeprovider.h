// Page sizes an engine's owner knows better than the page dictionaries.
#ifndef APP_CORE_LAYOUT_CREADER_COMPACTSIZEPROVIDER_H_
#define APP_CORE_LAYOUT_CREADER_COMPACTSIZEPROVIDER_H_

#include <cstdint>

class CReader_CompactSizeProvider {
 public:
  virtual ~CReader_CompactSizeProvider() = default;
  // True when it gave the page's size in points.
  virtual bool GetPageSize(int32_t index, float& width, float& height) = 0;
};

#endif  // APP_CORE_LAYOUT_CREADER_COMPACTSIZEPROVIDER_H_
