// A control class the tests register under a ProgID of their own process:
// it makes a plain child window, answers every member name it is told of,
// records each call ("put Source=clip.rm", "DoPlay", "SetVolume(50)") and
// holds one event sink, so a test can fire the control's events.
#ifndef MEDIA_PLAYERS_TESTS_RECORDING_CONTROL_H_
#define MEDIA_PLAYERS_TESTS_RECORDING_CONTROL_H_

#include <string>
#include <vector>

#include "platform/com/ole_control.h"
#include "platform/com/oleauto_api.h"

namespace recording_control {

struct Record {
  std::vector<std::u16string> members;  // the names it answers
  IID events{};                         // its event interface (IID_NULL: none)
  bool type_info = true;                // GetTypeInfoCount answers 1
  std::vector<std::string> calls;
  SHORT volume = 80;          // "GetVolume"/"SetVolume"
  LONG frame = 42;            // "CurrentFrame"
  IDispatch* sink = nullptr;  // the connected sink (a reference)
  HWND window = nullptr;
  int live = 0;  // objects alive
};

// The record the next object created uses (one at a time).
Record& Current();
HRESULT Create(REFIID riid, void** out);
// Calls the sink's method `id` with the arguments (natural order).
HRESULT Fire(DISPID id, std::initializer_list<plat::Variant> args);

}  // namespace recording_control

#endif  // MEDIA_PLAYERS_TESTS_RECORDING_CONTROL_H_
