// A window that renames something in place: the rename edit tells it when
// the user has finished.
#ifndef PLUGINS_TANVIKSTORE_UI_IRENAMEVIEW_H_
#define PLUGINS_TANVIKSTORE_UI_IRENAMEVIEW_H_

class IRenameView {
 public:
  virtual ~IRenameView() = default;
  // Non-zero when the new name was taken.
  virtual int EndRename() = 0;
};

#endif  // PLUGINS_TANVIKSTORE_UI_IRENAMEVIEW_H_
