#include "print/dialog/reader_printdevnames.h"

#include <cstring>

#include "platform/print/print_api.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"

HGLOBAL Print_BuildDevNames(const CKL_WideString& driver, const CKL_WideString& device,
                            const CKL_WideString& port) {
  constexpr size_t kHeader = sizeof(DEVNAMES) / sizeof(char16_t);
  const size_t driver_at = kHeader;
  const size_t device_at = driver_at + static_cast<size_t>(driver.GetLength()) + 1;
  const size_t port_at = device_at + static_cast<size_t>(device.GetLength()) + 1;
  const size_t units = port_at + static_cast<size_t>(port.GetLength()) + 1;
  if (port_at > 0xFFFF) return nullptr;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, units * sizeof(char16_t));
  if (!block) return nullptr;
  auto* names = static_cast<DEVNAMES*>(GlobalLock(block));
  if (!names) {
    GlobalFree(block);
    return nullptr;
  }
  names->wDriverOffset = static_cast<WORD>(driver_at);
  names->wDeviceOffset = static_cast<WORD>(device_at);
  names->wOutputOffset = static_cast<WORD>(port_at);
  names->wDefault = 0;
  auto* text = reinterpret_cast<char16_t*>(names);
  auto put = [text](size_t at, const CKL_WideString& name) {
    std::memcpy(text + at, static_cast<const char16_t*>(name),
                static_cast<size_t>(name.GetLength()) * sizeof(char16_t));
  };
  put(driver_at, driver);
  put(device_at, device);
  put(port_at, port);
  GlobalUnlock(block);
  return block;
}
