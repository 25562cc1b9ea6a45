// Where the annotation type modules put their buttons and menu items: the
// comments module's "Comments" toolbar and the menu bar's "Comments" menu.
// Both are looked up on every use and are null while they do not exist.
#ifndef MARKUP_TYPES_READER_COMMENTPLACES_H_
#define MARKUP_TYPES_READER_COMMENTPLACES_H_

class CReader_App;
class CReader_Menu;
class CReader_Toolbar;

// Borrowed.
CReader_Toolbar* Reader_CommentsToolbar(CReader_App* app);
// Borrowed: the "Comments" menu of the menu bar (not searched in sub-menus).
CReader_Menu* Reader_CommentsMenu(CReader_App* app);

#endif  // MARKUP_TYPES_READER_COMMENTPLACES_H_
