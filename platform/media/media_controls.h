// The in-process player controls: a media player control ("WMPlayer.OCX")
// and a movie control under the QuickTime class id, both over the media
// driver. Each is one object with IDispatch, a connection point for its
// events and plat::IWindowedControl, so FwWnd::CreateControl hosts it.
#ifndef PLATFORM_MEDIA_MEDIA_CONTROLS_H_
#define PLATFORM_MEDIA_MEDIA_CONTROLS_H_

#include "platform/com/com_base.h"

namespace plat {

// {7D3E5A12-9C4B-4E61-8F20-3B5A6C7D8E91}: our own class id of the player.
inline constexpr CLSID CLSID_MediaPlayerControl = {
    0x7D3E5A12, 0x9C4B, 0x4E61, {0x8F, 0x20, 0x3B, 0x5A, 0x6C, 0x7D, 0x8E, 0x91}};
inline constexpr const char16_t* kMediaPlayerProgId = u"WMPlayer.OCX";
// The movie control's class id, as the callers create it.
inline constexpr CLSID CLSID_MovieControl = {
    0x24BA3CAF, 0x4BE8, 0x4AEC, {0xA7, 0xC8, 0x6F, 0x47, 0xD5, 0x68, 0x46, 0x02}};

// The event interfaces the controls' connection points serve.
inline constexpr IID DIID_MediaPlayerEvents = {
    0x6BF52A51, 0x394A, 0x11D3, {0xB1, 0x53, 0x00, 0xC0, 0x4F, 0x79, 0xFA, 0xA6}};
inline constexpr IID DIID_MovieControlEvents = {
    0x614E1495, 0x1014, 0x44F8, {0xB3, 0x50, 0x53, 0x44, 0xC0, 0x77, 0x0C, 0x1E}};

// Player events: "PlayStateChange"(new state) with these states.
inline constexpr DISPID kPlayStateChangeId = 5101;
inline constexpr LONG kPlayStateUndefined = 0, kPlayStateStopped = 1, kPlayStatePaused = 2,
                      kPlayStatePlaying = 3, kPlayStateMediaEnded = 8;
// Movie events: "QTEvent"(class, id, phase, object, cancel); the end of a
// movie is class 'stat' with id 'mend', sent to listeners registered for it.
inline constexpr DISPID kMovieEventId = 1;
inline constexpr LONG kMovieEventClassStatus = 0x73746174;  // 'stat'
inline constexpr LONG kMovieEventMovieEnded = 0x6D656E64;   // 'mend'

// Registers both classes with plat::RegisterComClasses, once; the program
// calls it at start-up. False, registering nothing, when the media driver
// cannot play here (GetMediaDriver().IsAvailable() false): creating the
// controls then fails as on a machine without them.
bool RegisterMediaControls();
// The same classes, registered at once but with the driver asked only when
// a caller first looks one of them up: starting GStreamer costs more than
// the rest of a start-up, and most runs never create a player. The classes
// answer as unregistered whenever the process's driver then cannot play.
// The program's start-up calls this one; it is in plat_media_ondemand, which
// the program links.
void RegisterMediaControlsOnDemand();

}  // namespace plat

#endif  // PLATFORM_MEDIA_MEDIA_CONTROLS_H_
