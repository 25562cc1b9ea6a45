// The page view's button and move events, in the order every input
// interface and the plug-in's tool and capture records declare them: a row
// X(Event, field) for each, where Event names the interfaces' On<Event>
// and the application's Fire<Event>, and field the records' member. Code
// that handles each event alike walks this list instead of writing the
// seven out.
#ifndef APP_OBJECTS_APPLICATION_READER_BUTTONEVENTS_H_
#define APP_OBJECTS_APPLICATION_READER_BUTTONEVENTS_H_

#define READER_BUTTON_EVENTS(X)      \
  X(LButtonDown, l_button_down)      \
  X(LButtonUp, l_button_up)          \
  X(LButtonDblClk, l_button_dbl_clk) \
  X(MouseMove, mouse_move)           \
  X(RButtonDown, r_button_down)      \
  X(RButtonUp, r_button_up)          \
  X(RButtonDblClk, r_button_dbl_clk)

#endif  // APP_OBJECTS_APPLICATION_READER_BUTTONEVENTS_H_
