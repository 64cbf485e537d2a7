// The closing screen: what to do with the application file, the leader's signature and
// the author's credit.
#pragma once
#include <string_view>

// Rows 1 to 13, from the top; row 13 is the board's dial-up numbers of this build.
extern const std::string_view kClosingRows[13];
// Row 15, from column 5.
extern const std::string_view kClosingCredit;

// Clears the screen and writes the rows in the current colour; the cursor is left at
// row 16, column 1.
void show_closing_screen();
