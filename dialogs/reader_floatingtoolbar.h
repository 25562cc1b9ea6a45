// Floating frames of toolbars whose buttons the customisation pages
// changed: the kit keeps a floating frame at the size it was given, so a
// page that adds, removes, shows or hides buttons sizes the frame again.
#ifndef DIALOGS_READER_FLOATINGTOOLBAR_H_
#define DIALOGS_READER_FLOATINGTOOLBAR_H_

class KitToolbar;

// The floating frame of a visible floating bar, sized to the bar's buttons
// on one row, its top-left corner kept. Nothing for a docked or hidden
// bar.
void Reader_FitFloatingToolbar(KitToolbar* bar);
// A visible floating bar docked and floated again from the same corner in
// a frame sized to its buttons. Nothing for a docked or hidden bar.
void Reader_RefloatToolbar(KitToolbar* bar);

#endif  // DIALOGS_READER_FLOATINGTOOLBAR_H_
