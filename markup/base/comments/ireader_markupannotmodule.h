// IReader_MarkupAnnotModule: the face the comments module ("MarkupAnnot")
// shows the markup annotations. Its module class derives from this and from
// CReader_Module; the lookups below find it by name on every use and answer
// null when the module is not loaded (callers then skip their step).
#ifndef MARKUP_BASE_COMMENTS_IREADER_MARKUPANNOTMODULE_H_
#define MARKUP_BASE_COMMENTS_IREADER_MARKUPANNOTMODULE_H_

class CReader_CommentServices;
class IReader_App;
class IReader_CommentsHost;

// The module's name.
inline constexpr const char kMarkupAnnotModuleName[] = "MarkupAnnot";

class IReader_MarkupAnnotModule {
 public:
  // Borrowed: valid while the module lives.
  virtual CReader_CommentServices* GetCommentServices() = 0;
  virtual IReader_CommentsHost* GetCommentsHost() = 0;

 protected:
  ~IReader_MarkupAnnotModule() = default;
};

// Borrowed: the comment services of the "MarkupAnnot" module, or null
// without the module (or a module of that name of another class).
CReader_CommentServices* Reader_GetMarkupAnnotModule(IReader_App* app);
// Borrowed: the module's other services, or null likewise.
IReader_CommentsHost* Reader_GetCommentsHost(IReader_App* app);

#endif  // MARKUP_BASE_COMMENTS_IREADER_MARKUPANNOTMODULE_H_
