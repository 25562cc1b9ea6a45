// The seam through which the media parts built above this folder (the
// listeners, the media action handler, the Screen and Sound handlers, the
// property pages and the Image and Movie Tools) join the "MediaAnnot"
// module while it starts. Each kind of part has one installer slot; the
// library that builds the part fills the slot before the application makes
// its modules. The module installs the parts in its start-up order, owns
// what each installer returns and releases those parts in its shutdown
// order. An empty slot installs nothing.
#ifndef MEDIA_CORE_CREADER_MEDIAPARTS_H_
#define MEDIA_CORE_CREADER_MEDIAPARTS_H_

#include <memory>

class CReader_AnnotHandlerMgr;
class CReader_App;
class CReader_MediaModule;

// What an installer made and registered; deleted with the module, which
// unregisters nothing (the module ends only while the application shuts
// down).
class CReader_MediaPart {
 public:
  virtual ~CReader_MediaPart() = default;
};

// The slots in the module's start-up order.
enum class CReader_MediaPartKind {
  kListeners = 0,      // the application, document and page listeners
  kActionHandler = 1,  // the handler of Rendition, Sound and Movie actions
  kAnnotHandlers = 2,  // the Screen and Sound annotation handlers
  kPropertyPages = 3,  // the four media property pages, in their order
  kImageTool = 4,      // the Image Tool with its menu and tab items
  kMovieTool = 5,      // the Movie Tool with its menu and tab items
};
inline constexpr int kMediaPartKindCount = 6;

// Makes, registers and returns one kind of part for the module; null when
// it cannot be made. handlers is the application's annotation handler
// manager, null when there is none.
using CReader_MediaPartInstaller = std::unique_ptr<CReader_MediaPart> (*)(
    CReader_MediaModule& module, CReader_App* app, CReader_AnnotHandlerMgr* handlers);

// Fills the slot of the kind (null empties it); modules made afterwards
// install it.
void Media_SetPartInstaller(CReader_MediaPartKind kind, CReader_MediaPartInstaller installer);
CReader_MediaPartInstaller Media_GetPartInstaller(CReader_MediaPartKind kind);

#endif  // MEDIA_CORE_CREADER_MEDIAPARTS_H_
