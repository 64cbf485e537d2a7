/*
 * Defines the header's extern variables once, all zero or false at start.
 */
#include "viewer/state.h"

uint8_t VirtualScreen[kVirtualBytes];
uint8_t TextBuffer[kTextBytes];
uint16_t text_length = 0;
int16_t cursor_col = 0, cursor_row = 0;
int16_t saved_col = 0, saved_row = 0;
int16_t tall_mode = 0;
bool ice_colours = false;
