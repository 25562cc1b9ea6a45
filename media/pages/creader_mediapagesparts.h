// CReader_MediaPagesParts: the media property pages as a part of the
// "MediaAnnot" module. The installer makes the four pages in their order
// ("Media Appearance", "Image Setting", "Screen setting page", "Sound
// setting page"), adds each to the property box at once and owns them.
#ifndef MEDIA_PAGES_CREADER_MEDIAPAGESPARTS_H_
#define MEDIA_PAGES_CREADER_MEDIAPAGESPARTS_H_

// Fills the module's property-page slot; modules made afterwards install
// the pages. Called once before the module table runs its factories.
void Media_InstallPageParts();
// Empties that slot.
void Media_RemovePageParts();

#endif  // MEDIA_PAGES_CREADER_MEDIAPAGESPARTS_H_
