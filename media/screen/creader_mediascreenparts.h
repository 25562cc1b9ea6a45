// CReader_MediaScreenParts: what this folder gives the "MediaAnnot"
// module through its part slots: the listeners, the media action runner
// (installed into the application's action handler), the Screen and Sound
// annotation handlers, and the Image and Movie Tools with their menu and
// tab items. Each part is made, registered and owned here
// and unregisters itself when the module releases it.
#ifndef MEDIA_SCREEN_CREADER_MEDIASCREENPARTS_H_
#define MEDIA_SCREEN_CREADER_MEDIASCREENPARTS_H_

// Fills the listener, action-handler, annotation-handler and tool slots; modules
// made afterwards install the parts. Called once before the module table
// runs its factories (tests call it themselves).
void Media_InstallScreenParts();
// Empties those slots.
void Media_RemoveScreenParts();

#endif  // MEDIA_SCREEN_CREADER_MEDIASCREENPARTS_H_
