// The Screen annotations whose players a Rendition action started.
#ifndef MEDIA_SCREEN_MEDIA_PLAYINGSCREENS_H_
#define MEDIA_SCREEN_MEDIA_PLAYINGSCREENS_H_

class CReader_App;

// Releases every player of every playing screen of the application's
// media module, from the list's last entry to its first, then empties the
// list. Sound and script players play on.
void Media_CloseAllPlayingScreens(CReader_App* app);

#endif  // MEDIA_SCREEN_MEDIA_PLAYINGSCREENS_H_
