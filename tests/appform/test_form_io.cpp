// The line field and the key prompt on the headless console: echo, refused lines,
// scrolling, masking, accepted and ignored keys.
#include <gtest/gtest.h>

#include <string>

#include "appform/form_io.h"
#include "tests/appform/headless_form.h"

namespace {

using namespace form_test;

// The low four bits are the foreground colour, 15 for bright white; the top bit of 0x8F makes the
// cell blink.
constexpr uint8_t kWhite = 0x0F, kBlinkingWhite = 0x8F;

// A page with a guide of dots on every row, so what the editor writes over is visible.
void draw_guides() {
  clear_screen();
  set_colour(8);
  // Row 24 is filled separately, without a line end: a line end there would scroll the page and
  // lose the first row.
  for (int r = 1; r <= 23; ++r) write_line(std::string(60, '\xFA'));
  write_text(std::string(60, '\xFA'));
}

TEST(WriteBanner, PiecesInTheirColours) {
  run_headless({}, [] {
    clear_screen();
    // The caller passes three pieces of 5, 5 and 8 characters. write_banner itself adds "ation"
    // and "]-" and ends the line, so 25 cells are coloured and the cursor stands on row 2.
    write_banner("   -[", "ZyRNo", "X Applic");
    return Ended{};
  });
  EXPECT_EQ(text_at(1, 1, 26), "   -[ZyRNoX Application]- ");
  const uint8_t want[] = {8, 8, 8, 8, 8, 7, 7, 7, 7, 7, 15, 15, 15, 15, 15, 15, 15, 15,
                          7, 7, 7, 7, 7, 8, 8};
  for (int c = 1; c <= 25; ++c) EXPECT_EQ(attr_at(1, c), want[c - 1]) << "column " << c;
  EXPECT_EQ(console_page().row, 2);
  EXPECT_EQ(console_page().col, 1);
}

TEST(ReadField, EchoesOverTheGuideInWhiteAndStoresTheAnswer) {
  std::string field = "old";
  // The outer blanks are echoed as typed but are not stored, so the screen shows 12 characters
  // while the field keeps 8. The old content is replaced, not added to.
  run_headless({line("  Tarnwolf  ")}, [&] {
    draw_guides();
    return read_field(3, 10, field, false);
  });
  EXPECT_EQ(field, "Tarnwolf");
  EXPECT_EQ(text_at(3, 10, 12), "  Tarnwolf  ");
  for (int c = 10; c < 22; ++c) EXPECT_EQ(attr_at(3, c), kWhite);
  EXPECT_EQ(page_char(console_page(), 3, 22), 0xFA) << "the rest of the guide stays";
  EXPECT_EQ(attr_at(3, 22), 8);
  EXPECT_EQ(console_page().row, 4) << "Enter takes the cursor to the next row";
  EXPECT_EQ(console_page().col, 1);
}

TEST(ReadField, EnterAloneStoresEmpty) {
  std::string field = "old";
  run_headless({"\r"}, [&] { return read_field(5, 5, field, false); });
  EXPECT_EQ(field, "");
}

TEST(ReadField, RefusedLineRedoesTwoRowsBelowThenRetypesAtColumnOne) {
  std::string field;
  // A bare comma gets the line refused; inside quotes it is part of the text, and the quotes
  // themselves are not stored. Enter moves from row 7 to 8, the message stands on row 9, and
  // typing resumes on row 10.
  run_headless({line("Montreal, Canada"), line("\"Montreal, Canada\"")}, [&] {
    draw_guides();
    return read_field(7, 23, field, false);
  });
  EXPECT_EQ(field, "Montreal, Canada");
  EXPECT_EQ(text_at(7, 23, 16), "Montreal, Canada") << "the refused line stays";
  EXPECT_EQ(text_at(8, 1, 3), "\xFA\xFA\xFA") << "the row below is untouched";
  EXPECT_EQ(text_at(9, 1, 15), "Redo from start");
  EXPECT_EQ(page_char(console_page(), 9, 16), 0xFA);
  for (int c = 1; c <= 15; ++c) EXPECT_EQ(attr_at(9, c), kWhite);
  EXPECT_EQ(text_at(10, 1, 18), "\"Montreal, Canada\"");
  EXPECT_EQ(console_page().row, 11);
}

TEST(ReadField, EveryRefusalMovesFurtherDown) {
  std::string field;
  // Text after a closing quote is refused as well. Each refusal puts the message two rows below
  // the refused line and the new input three below, so the inputs stand on rows 2, 5 and 8.
  run_headless({line("a,b"), line("\"x\" y"), line("ok")}, [&] {
    draw_guides();
    return read_field(2, 30, field, false);
  });
  EXPECT_EQ(field, "ok");
  EXPECT_EQ(text_at(4, 1, 15), "Redo from start");
  EXPECT_EQ(text_at(5, 1, 5), "\"x\" y");
  EXPECT_EQ(text_at(7, 1, 15), "Redo from start");
  EXPECT_EQ(text_at(8, 1, 2), "ok");
}

TEST(ReadField, RefusalOnRow22ScrollsRowsOneTo24AndSparesRow25) {
  std::string field;
  // Redraws the whole page for each run, so the second part starts without the first one's
  // scrolling. The words on rows 1 and 25 show which rows moved.
  auto run = [&](std::vector<std::string> keys) {
    return run_headless(keys, [&] {
      draw_guides();
      move_cursor(25, 1);
      write_text("row 25");
      move_cursor(1, 1);
      write_text("top");
      return read_field(22, 29, field, false);
    });
  };
  // While the new answer is typed.
  EXPECT_EQ(run({line("a,b"), "fine"}), 1);
  // The message goes on row 24, and its line end scrolls rows 1 to 24 up by one. That takes the
  // field from row 22 to 21 and the message to 23.
  EXPECT_EQ(text_at(21, 29, 4), "a,b\xFA") << "the field row moved up by one";
  EXPECT_EQ(text_at(22, 1, 3), "\xFA\xFA\xFA");
  EXPECT_EQ(text_at(23, 1, 15), "Redo from start");
  // The blanks after the word prove that the row scrolled in is empty and carries no guide dots.
  EXPECT_EQ(text_at(24, 1, 8), "fine    ") << "typed on the emptied row 24";
  EXPECT_EQ(text_at(1, 1, 3), "\xFA\xFA\xFA") << "row 1 scrolled away";
  EXPECT_EQ(text_at(25, 1, 6), "row 25");
  EXPECT_EQ(console_page().scrolls, 1u);
  // Its Enter on row 24 scrolls once more; row 25 still stays.
  EXPECT_EQ(run({line("a,b"), line("fine")}), kReturned);
  EXPECT_EQ(field, "fine");
  EXPECT_EQ(text_at(22, 1, 15), "Redo from start");
  EXPECT_EQ(text_at(23, 1, 4), "fine");
  EXPECT_TRUE(text_at(24, 1, 80) == std::string(80, ' '));
  EXPECT_EQ(text_at(25, 1, 6), "row 25");
  EXPECT_EQ(console_page().row, 24);
}

TEST(ReadField, MaskedShowsAsterisksAndStoresTheText) {
  std::string field;
  // The blank inside the text shows as an asterisk too, so seven characters give seven asterisks
  // before the next dot.
  run_headless({line("s3cr et")}, [&] {
    draw_guides();
    return read_field(16, 36, field, true);
  });
  EXPECT_EQ(field, "s3cr et");
  EXPECT_EQ(text_at(16, 36, 8), "*******\xFA");
}

TEST(ReadField, Character256BeepsAndTheLineKeeps255) {
  std::string field;
  // The 256th character is dropped with one beep, and the Enter after it still ends the line.
  run_headless({std::string(256, 'x') + "\r"}, [&] { return read_field(1, 1, field, false); });
  EXPECT_EQ(field, std::string(255, 'x'));
  EXPECT_EQ(console_beep_count(), 1);
}

TEST(ReadField, BreakEndsWithStatusZeroAfterTheMessage) {
  std::string field = "kept";
  // Byte 3 is Ctrl+C. The message follows the typed text directly, the field keeps its old value,
  // and the status is 0, unlike the 1 of a run whose keys ran out.
  const int status = run_headless({"abc\x03"}, [&] { return read_field(4, 10, field, false); });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(field, "kept");
  EXPECT_EQ(text_at(4, 10, 10), "abc*Break*");
}

TEST(AskYesNo, AcceptedKeysEchoAndAreKeptInTheirCase) {
  struct Case {
    const char* key;
    bool yes;
    const char* echo;
  };
  const Case cases[] = {{"Y", true, "Yeah"}, {"y", true, "Yeah"}, {"N", false, "Nope"},
                        {"n", false, "Nope"}};
  for (const Case& c : cases) {
    std::string key;
    // Starts as the opposite of the expected answer, so the check fails if the prompt never
    // delivers a result.
    bool yes = !c.yes;
    run_headless({c.key}, [&] {
      draw_guides();
      return take(ask_yes_no(8, 54, key), yes);
    });
    EXPECT_EQ(yes, c.yes) << c.key;
    EXPECT_EQ(key, c.key);
    // Column 53 lies before the echo and columns 58 and 59 after it; their dots show that four
    // cells were written and no more.
    EXPECT_EQ(text_at(8, 53, 7), "\xFA" + std::string(c.echo) + "\xFA\xFA")
        << c.key;
    for (int col = 54; col <= 57; ++col) EXPECT_EQ(attr_at(8, col), kWhite) << c.key;
    EXPECT_EQ(attr_at(8, 58), 8) << "the guide after the echo stays";
    EXPECT_EQ(console_page().row, 9);
    EXPECT_EQ(console_page().col, 1);
  }
}

TEST(AskYesNo, WaitsWithABlinkingMarkAndHiddenCursor) {
  std::string key;
  // Without keys the run stops at the prompt, which freezes the waiting state for inspection.
  const int status = run_headless({}, [&] {
    draw_guides();
    bool yes = false;
    return take(ask_yes_no(12, 50, key), yes);
  });
  EXPECT_EQ(status, 1) << "no key came";
  EXPECT_EQ(page_char(console_page(), 12, 50), '_');
  EXPECT_EQ(attr_at(12, 50), kBlinkingWhite);
  EXPECT_EQ(page_char(console_page(), 12, 51), 0xFA);
  EXPECT_EQ(console_page().row, 12);
  EXPECT_EQ(console_page().col, 50);
  EXPECT_FALSE(console_page().cursor_visible);
}

TEST(AskYesNo, OtherKeysAreIgnored) {
  // Keys whose scan code equals the code of an accepted letter, then keys that are not
  // those letters; none may end the prompt.
  const std::vector<std::string> ignored = {
      kShiftF6,        // 0, 89 ("Y")
      "\x1b[18;3~",    // Alt+F7: 0, 110 ("n")
      "\x1b" "2",      // Alt+2: 0, 121 ("y")
      "\x1b[A", "\x1b[6~", "\x1bOP",
      "x", "Q", "1", " ", "\r", "\x1b", "\x03", "\x7f", "\xFE",
  };
  for (const std::string& k : ignored) {
    std::string key;
    bool yes = false;
    // The key and the n are handed over as separate strings. Joined, a lone Esc and the n would be
    // the bytes a terminal sends for Alt+N.
    const int status = run_headless({k, "n"}, [&] {
      draw_guides();
      return take(ask_yes_no(10, 51, key), yes);
    });
    EXPECT_EQ(status, kReturned);
    EXPECT_FALSE(yes);
    EXPECT_EQ(key, "n") << "key bytes " << testing::PrintToString(k);
    EXPECT_EQ(text_at(10, 51, 4), "Nope");
  }
  // An ignored key alone leaves the prompt waiting.
  std::string key;
  // The n above could hide a prompt that had ended early, so one key is also sent alone; status 1
  // shows that the prompt is still waiting.
  EXPECT_EQ(run_headless({kShiftF6}, [&] {
              bool yes = false;
              return take(ask_yes_no(10, 51, key), yes);
            }), 1);
  EXPECT_EQ(page_char(console_page(), 10, 51), '_');
}

}  // namespace
