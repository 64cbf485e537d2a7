// The bytes a byte-stream display is sent for each frame.
#include "console/frame_bytes.h"

const std::string& FrameBytes::next(const Frame& frame, bool ice_colours, TermSize size) {
  abilities_.ice_colours = ice_colours;
  out_.clear();
  present_frame(out_, shown_, frame, abilities_, size);
  out_.append(static_cast<size_t>(beeps_), '\a');
  beeps_ = 0;
  return out_;
}
