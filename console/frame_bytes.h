// The bytes a byte-stream display (the user's terminal, or any other line a backend
// writes to) is sent for each frame: what it was last sent, what it can show, and the
// beeps due. The backend writes the result.
#pragma once
#include <string>

#include "console/presenter.h"

class FrameBytes {
 public:
  void set_abilities(const TermAbilities& abilities) { abilities_ = abilities; }
  // What the display shows is unknown (resized, resumed): the next frame paints it all.
  void invalidate() { presenter_invalidate(shown_); }
  void beep() { ++beeps_; }
  // The bytes that turn the display into `frame` (with the blink bit as iCE colours or
  // not), then the beeps due; empty when nothing changes.
  const std::string& next(const Frame& frame, bool ice_colours, TermSize size);

 private:
  TermAbilities abilities_;
  PresenterState shown_;
  std::string out_;
  int beeps_ = 0;
};
