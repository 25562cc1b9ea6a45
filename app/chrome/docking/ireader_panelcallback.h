// What a navigation panel's window object gives the pane it lives in: the
// call made once, the first time the panel's tab becomes active, so that a
// panel can fill itself only when someone looks at it; and the showing of
// a pane in no tab group, which no tab tells.
#ifndef APP_CHROME_DOCKING_IREADER_PANELCALLBACK_H_
#define APP_CHROME_DOCKING_IREADER_PANELCALLBACK_H_

class IReader_PanelCallback {
 public:
  virtual ~IReader_PanelCallback() = default;
  virtual void OnPanelActivated() = 0;
  virtual void OnPaneShown() {}
};

#endif  // APP_CHROME_DOCKING_IREADER_PANELCALLBACK_H_
