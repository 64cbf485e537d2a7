// The pixel presenter over a page of 400 numbered rows: kitty's window across two tiles
// of the picture, decoded and compared with the PNG of the rows it shows; sixel sending
// only the terminal rows from the first that changed; a status line in code page 437
// over a picture in another, in every protocol; the status line in the VGA's look over a
// picture with its own palette and font.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "console/base64.h"
#include "console/pixel_presenter.h"
#include "image/page_painter.h"
#include "pc/pc.h"
#include "tests/support/kitty_screen.h"
#include "tests/support/kitty_stream.h"
#include "tests/support/page_png.h"
#include "tests/support/sixel_decode.h"

namespace {

constexpr int kPageRows = 400;
constexpr int kRowPixels = 16;
constexpr TermSize kTerminal{25, 80};
constexpr CellPixels kCell{10, 20};

// A sixel register holds a level in percent: 0xAA comes back as 0xAB.
bool near(Rgb a, Rgb b) {
  return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}

// Row r reads "ROW r" in colour r % 15 + 1 on black, so no two rows look alike.
std::vector<uint8_t> numbered_page() {
  std::vector<uint8_t> page(size_t(kPageRows) * kRowBytes, 0);
  for (int r = 0; r < kPageRows; ++r) {
    const std::string text = "ROW " + std::to_string(r);
    for (int c = 0; c < kCols; ++c) {
      page[size_t(cell_offset(r, c))] = c < int(text.size()) ? uint8_t(text[size_t(c)]) : ' ';
      page[size_t(cell_offset(r, c)) + 1] = uint8_t(r % 15 + 1);
    }
  }
  return page;
}

// The viewer's frame: a status row, then page rows from `top`.
Frame frame_at(const std::vector<uint8_t>& page, int top) {
  Frame f;
  f.rows = 25;
  std::memset(f.cells, 0, kRowBytes);
  for (int c = 0; c < kCols; ++c) f.cells[2 * c + 1] = 0x71;
  std::memcpy(f.cells + kRowBytes, page.data() + size_t(top) * kRowBytes, 24 * kRowBytes);
  return f;
}

TEST(PixelPresenter, KittyShowsAWindowAcrossTwoTilesAsTheirParts) {
  const std::vector<uint8_t> page = numbered_page();
  const test_support::DecodedPng want = test_support::page_png(page, kPageRows, {});
  ASSERT_TRUE(want.ok);
  PixelPresenter p(PixelProtocol::Kitty, make_page_painter({}));
  ASSERT_TRUE(p.fit(kTerminal, kCell));
  EXPECT_EQ(p.scale(), 1);
  std::string out;
  std::map<std::string, std::string> uploads;  // every tile sent so far, by its id
  // From the top to the last row, crossing the tiles' bounds on the way.
  for (int top : {0, 1, 2, 120, 200, 376}) {
    SCOPED_TRACE(top);
    p.show_window({page.data(), kPageRows, kCols, 1, top, 0});
    out.clear();
    p.next(out, frame_at(page, top));
    const auto cmds = test_support::kitty_commands(out);
    // Every window placement (p=10 and on) with the image it shows, in screen order.
    int shown_rows = 0;
    for (const auto& [id, png] : test_support::kitty_uploads(cmds)) uploads[id] = png;
    for (const auto& c : cmds) {
      if (!c.keys.starts_with("a=p") || std::stoi(c.key.at("p")) < 10) continue;
      const test_support::DecodedPng tile = test_support::decode_png(uploads[c.key.at("i")]);
      ASSERT_TRUE(tile.ok);
      const int y = std::stoi(c.key.at("y")), h = std::stoi(c.key.at("h"));
      ASSERT_EQ(h % kRowPixels, 0);
      ASSERT_LE(y + h, tile.height);
      int wrong = 0;
      for (int dy = 0; dy < h; ++dy)
        for (int x = 0; x < want.width; ++x)
          wrong += !(tile.at(x, y + dy) == want.at(x, (top + shown_rows) * kRowPixels + dy));
      EXPECT_EQ(wrong, 0);
      shown_rows += h / kRowPixels;
    }
    EXPECT_EQ(shown_rows, 24) << "the placements show the whole window";
  }
}

TEST(PixelPresenter, KittyPansAWidePictureByTheSourceRectangle) {
  // 160 columns: each row twice side by side, the right half in the next row's colours.
  constexpr int kWide = 160, kRows = 30;
  const std::vector<uint8_t> narrow = numbered_page();
  std::vector<uint8_t> page(size_t(kRows) * kWide * kCellBytes);
  for (int r = 0; r < kRows; ++r) {
    std::memcpy(&page[size_t(r) * kWide * kCellBytes], &narrow[size_t(r) * kRowBytes], kRowBytes);
    std::memcpy(&page[(size_t(r) * kWide + kCols) * kCellBytes], &narrow[size_t(r + 1) * kRowBytes],
                kRowBytes);
  }
  PixelPresenter p(PixelProtocol::Kitty, make_page_painter({}));
  ASSERT_TRUE(p.fit(kTerminal, kCell));
  constexpr int kLeft = 10;
  p.show_window({page.data(), kRows, kWide, 7, 2, kLeft});
  Frame f = frame_at(narrow, 0);
  for (int r = 1; r < 25; ++r)
    std::memcpy(f.cells + size_t(r) * kRowBytes,
                &page[(size_t(r + 1) * kWide + kLeft) * kCellBytes], kRowBytes);
  std::string out;
  p.next(out, f);
  const auto cmds = test_support::kitty_commands(out);
  auto uploads = test_support::kitty_uploads(cmds);
  ImageOptions wide;
  wide.columns = kWide;
  const test_support::DecodedPng want = test_support::page_png(page, kRows, wide);
  int placed = 0;
  for (const auto& c : cmds) {
    if (!c.keys.starts_with("a=p") || c.key.at("p") != "10") continue;
    ++placed;
    EXPECT_EQ(c.key.at("x"), std::to_string(kLeft * 8));
    EXPECT_EQ(c.key.at("w"), "640");
    EXPECT_EQ(c.key.at("y"), std::to_string(2 * kRowPixels));
    const test_support::DecodedPng tile = test_support::decode_png(uploads[c.key.at("i")]);
    ASSERT_TRUE(tile.ok);
    EXPECT_EQ(tile.width, kWide * 8);
    EXPECT_EQ(tile.rgb, want.rgb) << "the tile is the whole picture";
  }
  EXPECT_EQ(placed, 1);
}

TEST(PixelPresenter, SixelSendsTheTerminalRowsFromTheFirstThatChanged) {
  const std::vector<uint8_t> page = numbered_page();
  PixelPresenter p(PixelProtocol::Sixel, make_page_painter({}));
  ASSERT_TRUE(p.fit(kTerminal, kCell));
  std::string out;
  Frame f = frame_at(page, 0);
  p.next(out, f);
  EXPECT_EQ(test_support::decode_sixel(out.substr(out.find("\x1bP"))).height, 25 * kRowPixels);
  // Nothing changed: nothing sent.
  out.clear();
  p.next(out, f);
  EXPECT_EQ(out, "");
  // A red background on frame row 24 (pixel rows 384-399): the image starts at terminal
  // row 20 (pixels 380-399) and ends with the row.
  f.cells[24 * kRowBytes + 1] = 0x40;
  out.clear();
  p.next(out, f);
  ASSERT_TRUE(out.starts_with("\x1b[20;1H\x1bP0;1;0q")) << out.substr(0, 20);
  const test_support::DecodedSixel got = test_support::decode_sixel(out.substr(out.find("\x1bP")));
  ASSERT_TRUE(got.ok);
  EXPECT_EQ(got.height, 400 - 380);
}

// A picture in another code page than the status line's: the status row decoded from
// each protocol's stream is the status line drawn in 437 and the VGA font, and the rows
// below it are the PNG of the picture's rows in its own look.
TEST(PixelPresenter, TheStatusRowIsIn437AndThePictureRowsInTheirOwnCodePage) {
  constexpr int kShown = 24;
  // Bytes whose glyphs differ between 437 and the pages below: the status line's dot and
  // rule, accented letters and the line graphics.
  std::vector<uint8_t> status(kRowBytes);
  for (int c = 0; c < kCols; ++c) {
    const uint8_t text[] = {0xFA, 0xC4, 0x82, 0x8E, 0x99, 0xB3, 0xDA, 'Z', 0xE1};
    status[size_t(2 * c)] = text[c % std::size(text)];
    status[size_t(2 * c) + 1] = 0x1F;
  }
  std::vector<uint8_t> picture(size_t(kShown) * kRowBytes);
  for (int r = 0; r < kShown; ++r)
    for (int c = 0; c < kCols; ++c) {
      picture[size_t(cell_offset(r, c))] = uint8_t(0x80 + (r * 13 + c) % 0x80);
      picture[size_t(cell_offset(r, c)) + 1] = uint8_t(r % 15 + 1);
    }
  struct Look {
    const char* name;
    ImageOptions opt;
  };
  const Look looks[] = {
      {"Topaz, ISO-8859-1", {.font = PcFontId::Topaz, .code_page = CodePage::Latin1}},
      {"VGA, 866", {.code_page = CodePage::Cp866}},
      {"VGA 9 dots, 850", {.nine_dots = true, .code_page = CodePage::Cp850}},
  };
  struct Protocol {
    const char* name;
    PixelProtocol protocol;
    bool window;  // the rows below the status line are the window of the picture
  };
  const Protocol protocols[] = {{"sixel", PixelProtocol::Sixel, false},
                                {"iTerm2", PixelProtocol::Iterm, false},
                                {"kitty frame", PixelProtocol::Kitty, false},
                                {"kitty window", PixelProtocol::Kitty, true}};
  for (const Look& look : looks) {
    SCOPED_TRACE(look.name);
    ImageOptions status_look;  // the VGA font in 437, the cells' dots the picture's
    status_look.nine_dots = look.opt.nine_dots;
    const test_support::DecodedPng want_status = test_support::page_png(status, 1, status_look);
    const test_support::DecodedPng want_rows = test_support::page_png(picture, kShown, look.opt);
    ASSERT_TRUE(want_status.ok && want_rows.ok);
    ASSERT_EQ(want_status.width, want_rows.width);
    const int row_px = want_rows.height / kShown;
    Frame f;
    f.rows = 25;
    std::memcpy(f.cells, status.data(), kRowBytes);
    std::memcpy(f.cells + kRowBytes, picture.data(), picture.size());
    f.row_pages[0] = CodePage::Cp437;
    for (int r = 1; r < kMaxRows; ++r) f.row_pages[r] = look.opt.code_page;
    for (const Protocol& proto : protocols) {
      SCOPED_TRACE(proto.name);
      PixelPresenter p(proto.protocol, make_page_painter(look.opt));
      ASSERT_TRUE(p.fit(kTerminal, kCell));
      ASSERT_EQ(p.scale(), 1);
      if (proto.window) p.show_window({picture.data(), kShown, kCols, 1, 0, 0});
      std::string out;
      p.next(out, f);
      // The screen's pixels as the stream gives them: the status row, then the rest.
      std::function<Rgb(int, int)> status_at, rows_at;
      test_support::DecodedSixel sixel;
      test_support::DecodedPng whole, status_png, tile;
      if (proto.protocol == PixelProtocol::Sixel) {
        sixel = test_support::decode_sixel(out.substr(out.find("\x1bP")));
        ASSERT_TRUE(sixel.ok);
        ASSERT_EQ(sixel.height, want_status.height + want_rows.height);
        status_at = [&](int x, int y) { return sixel.at(x, y); };
        rows_at = [&](int x, int y) { return sixel.at(x, y + row_px); };
      } else if (proto.protocol == PixelProtocol::Iterm) {
        const size_t from = out.find(":", out.find("\x1b]1337;")) + 1;
        std::string bytes;
        ASSERT_TRUE(decode_base64(std::string_view(out).substr(from, out.find('\a') - from), bytes));
        whole = test_support::decode_png(bytes);
      } else {
        const auto uploads = test_support::kitty_uploads(test_support::kitty_commands(out));
        if (proto.window) {
          ASSERT_EQ(uploads.size(), 2u) << "the status line and one tile";
          for (const auto& [id, png] : uploads)
            (std::stoul(id) == 0x5A590001 ? status_png : tile) = test_support::decode_png(png);
          ASSERT_TRUE(status_png.ok && tile.ok);
          ASSERT_EQ(tile.height, want_rows.height);
          status_at = [&](int x, int y) { return status_png.at(x, y); };
          rows_at = [&](int x, int y) { return tile.at(x, y); };
        } else {
          ASSERT_EQ(uploads.size(), 1u) << "the frame as one image";
          whole = test_support::decode_png(uploads.begin()->second);
        }
      }
      if (!status_at) {
        ASSERT_TRUE(whole.ok) << whole.error;
        ASSERT_EQ(whole.height, want_status.height + want_rows.height);
        status_at = [&](int x, int y) { return whole.at(x, y); };
        rows_at = [&](int x, int y) { return whole.at(x, y + row_px); };
      }
      int wrong_status = 0, wrong_rows = 0;
      for (int x = 0; x < want_rows.width; ++x) {
        for (int y = 0; y < want_status.height; ++y)
          wrong_status += !near(status_at(x, y), want_status.at(x, y));
        for (int y = 0; y < want_rows.height; ++y)
          wrong_rows += !near(rows_at(x, y), want_rows.at(x, y));
      }
      EXPECT_EQ(wrong_status, 0);
      EXPECT_EQ(wrong_rows, 0);
    }
  }
}

// A picture with its own palette and font, shown as the viewer shows it: the display rows
// hold the attributes the glyphs can show (a table of the test's own), the window names
// the page. The status row, and a row of the display's own over the picture, decode to a
// plain rendering (the VGA's palette, a PC font of the picture's cell size); the window's
// rows to the PNG of the page in its own look.
TEST(PixelPresenter, TheStatusRowHasTheVgaLookAndTheWindowThePicturesOwn) {
  constexpr int kShown = 24, kBoxRow = 6;  // a frame row the display drew over
  std::array<Rgb, 16> palette{};  // no colour of it a VGA one
  for (int i = 0; i < 16; ++i)
    palette[size_t(i)] = {uint8_t(13 + i * 15), uint8_t(250 - i * 13), uint8_t(i * 53 % 251)};
  auto font_of = [](int count, int height) {
    auto f = std::make_shared<GlyphFont>();
    f->count = count;
    f->height = height;
    f->rows.resize(size_t(count) * size_t(height));
    for (size_t i = 0; i < f->rows.size(); ++i) f->rows[i] = uint8_t(i * 97 + (i >> 5) * 31);
    return std::shared_ptr<const GlyphFont>(f);
  };
  std::vector<uint8_t> status(kRowBytes), box(kRowBytes);
  for (int c = 0; c < kCols; ++c) {
    status[size_t(2 * c)] = uint8_t("ZyRNoX 42 LiNES "[c % 16]);
    status[size_t(2 * c) + 1] = 0x1F;
    box[size_t(2 * c)] = c % 2 ? 0xC4 : 0xB3;
    box[size_t(2 * c) + 1] = 0x4E;
  }
  std::vector<uint8_t> picture(size_t(kShown) * kRowBytes);
  for (int r = 0; r < kShown; ++r)
    for (int c = 0; c < kCols; ++c) {
      picture[size_t(cell_offset(r, c))] = uint8_t(0xB0 + (r * 7 + c) % 0x40);
      picture[size_t(cell_offset(r, c)) + 1] = uint8_t(r * 37 + c * 11);
    }
  // The display's attributes for the page's: any table the presenter cannot guess.
  std::array<uint8_t, 256> shown{};
  for (int a = 0; a < 256; ++a) shown[size_t(a)] = uint8_t(a * 5 + 3);
  struct Look {
    const char* name;
    ImageOptions opt;
    ImageOptions plain;  // the look of the display's own rows
  };
  const Look looks[] = {
      {"own palette", {.palette = palette}, {}},
      {"own palette, 9 dots", {.nine_dots = true, .palette = palette}, {.nine_dots = true}},
      {"own 512 glyphs and palette", {.own_font = font_of(512, 16), .palette = palette}, {}},
      {"own font of 8 rows", {.own_font = font_of(256, 8)}, {.font = PcFontId::Bios}},
      {"own font of 14 rows, iCE", {.ice = true, .own_font = font_of(256, 14)},
       {.font = PcFontId::Ega, .ice = true}},
  };
  struct Protocol {
    const char* name;
    PixelProtocol protocol;
    bool box;  // a row of the display's own over the picture
  };
  const Protocol protocols[] = {{"sixel", PixelProtocol::Sixel, true},
                                {"iTerm2", PixelProtocol::Iterm, true},
                                {"kitty frame", PixelProtocol::Kitty, true},
                                {"kitty window", PixelProtocol::Kitty, false}};
  for (const Look& look : looks) {
    SCOPED_TRACE(look.name);
    const test_support::DecodedPng want_status = test_support::page_png(status, 1, look.plain);
    const test_support::DecodedPng want_box = test_support::page_png(box, 1, look.plain);
    const test_support::DecodedPng want_rows = test_support::page_png(picture, kShown, look.opt);
    ASSERT_TRUE(want_status.ok && want_box.ok && want_rows.ok);
    ASSERT_EQ(want_status.width, want_rows.width);
    const int row_px = want_rows.height / kShown;
    ASSERT_EQ(want_status.height, row_px);
    for (const Protocol& proto : protocols) {
      SCOPED_TRACE(proto.name);
      Frame f;
      f.rows = 25;
      std::memcpy(f.cells, status.data(), kRowBytes);
      for (size_t k = 0; k < picture.size(); k += 2) {
        f.cells[kRowBytes + k] = picture[k];
        f.cells[kRowBytes + k + 1] = shown[picture[k + 1]];
      }
      if (proto.box) std::memcpy(f.cells + kBoxRow * kRowBytes, box.data(), kRowBytes);
      PixelPresenter p(proto.protocol, make_page_painter(look.opt));
      ASSERT_TRUE(p.fit(kTerminal, kCell));
      ASSERT_EQ(p.scale(), 1);
      p.show_window({picture.data(), kShown, kCols, 1, 0, 0, shown});
      std::string out;
      p.next(out, f);
      std::function<Rgb(int, int)> at;
      test_support::DecodedSixel sixel;
      test_support::DecodedPng png;
      test_support::KittyScreen kitty(want_rows.width, 25 * row_px, kCell.height);
      std::vector<Rgb> kitty_pixels;
      if (proto.protocol == PixelProtocol::Sixel) {
        sixel = test_support::decode_sixel(out.substr(out.find("\x1bP")));
        ASSERT_TRUE(sixel.ok);
        at = [&](int x, int y) { return sixel.at(x, y); };
      } else if (proto.protocol == PixelProtocol::Iterm) {
        const size_t from = out.find(":", out.find("\x1b]1337;")) + 1;
        std::string bytes;
        ASSERT_TRUE(decode_base64(std::string_view(out).substr(from, out.find('\a') - from), bytes));
        png = test_support::decode_png(bytes);
        ASSERT_TRUE(png.ok);
        at = [&](int x, int y) { return png.at(x, y); };
      } else {
        kitty.feed(out);
        kitty_pixels = kitty.pixels();
        at = [&](int x, int y) { return kitty_pixels[size_t(y * want_rows.width + x)]; };
      }
      int wrong_status = 0, wrong_box = 0, wrong_rows = 0;
      for (int x = 0; x < want_rows.width; ++x) {
        for (int y = 0; y < row_px; ++y) {
          wrong_status += !near(at(x, y), want_status.at(x, y));
          if (proto.box) wrong_box += !near(at(x, kBoxRow * row_px + y), want_box.at(x, y));
        }
        for (int y = 0; y < want_rows.height; ++y)
          if (!proto.box || y / row_px != kBoxRow - 1)
            wrong_rows += !near(at(x, row_px + y), want_rows.at(x, y));
      }
      EXPECT_EQ(wrong_status, 0);
      EXPECT_EQ(wrong_box, 0);
      EXPECT_EQ(wrong_rows, 0);
    }
  }
}

// Heights in pixels of the images a stream uploads, in order.
std::vector<int> upload_heights(const std::string& out) {
  std::vector<int> heights;
  for (const auto& [id, png] : test_support::kitty_uploads(test_support::kitty_commands(out)))
    heights.push_back(test_support::decode_png(png).height);
  return heights;
}

// A picture arriving as --baud draws it, in a frame that is no window of a picture: rows
// come in at the bottom, the last one half drawn until the next frame, and the rows move
// up once they pass the window's last. Every frame the kitty screen the stream builds
// shows the frame exactly, and what is uploaded is the rows that changed, not the frame.
TEST(PixelPresenter, KittyPlaybackSendsTheRowsThatChangedOverTheOld) {
  const std::vector<uint8_t> page = numbered_page();
  PixelPresenter p(PixelProtocol::Kitty, make_page_painter({}));
  ASSERT_TRUE(p.fit(kTerminal, kCell));
  test_support::KittyScreen screen(640, 25 * kRowPixels, kCell.height);
  // Rows a frame brings: one at a time for a while, then three.
  std::vector<int> arrivals(30, 1);
  arrivals.insert(arrivals.end(), 14, 3);
  int arrived = 0, whole = 0;
  Frame shown;
  for (size_t k = 0; k < arrivals.size(); ++k) {
    SCOPED_TRACE(k);
    arrived += arrivals[k];
    const int top = std::max(0, arrived - 24);
    Frame f = frame_at(page, top);
    for (int r = 1; r < 25; ++r) {
      const int page_row = top + r - 1;
      uint8_t* row = f.cells + size_t(r) * kRowBytes;
      if (page_row >= arrived) std::memset(row, 0, kRowBytes);
      else if (page_row == arrived - 1) std::memset(row + kRowBytes / 2, 0, kRowBytes / 2);
    }
    std::string out;
    p.next(out, f);
    screen.feed(out);
    const std::vector<uint8_t> cells(f.cells, f.cells + 25 * kRowBytes);
    const test_support::DecodedPng want = test_support::page_png(cells, 25, {});
    ASSERT_TRUE(want.ok);
    const std::vector<Rgb> got = screen.pixels();
    int wrong = 0;
    for (int y = 0; y < want.height; ++y)
      for (int x = 0; x < want.width; ++x) wrong += !(got[size_t(y * want.width + x)] == want.at(x, y));
    ASSERT_EQ(wrong, 0);
    // The rows that differ from the frame before, once moved up as the window moved.
    int changed = 0;
    if (k > 0) {
      const int moved = arrivals[k] * (top > 0);
      for (int r = 1; r < 25; ++r)
        changed += r + moved >= 25 || std::memcmp(f.cells + r * kRowBytes,
                                                  shown.cells + (r + moved) * kRowBytes,
                                                  kRowBytes) != 0;
    }
    int sent = 0;
    for (int h : upload_heights(out)) sent += h / kRowPixels;
    if (sent == 25) ++whole;
    else EXPECT_LE(sent, changed + 1) << "the changed rows, and the status line's once";
    shown = f;
  }
  EXPECT_LT(whole, 5) << "the frame sent whole now and then, never each frame";
  EXPECT_LT(screen.images(), 20u) << "images that no longer show are deleted";
}

TEST(PixelPresenter, KittySendsOneRowThatChangedAsAnImageOfThatRow) {
  const std::vector<uint8_t> page = numbered_page();
  PixelPresenter p(PixelProtocol::Kitty, make_page_painter({}));
  ASSERT_TRUE(p.fit(kTerminal, kCell));
  Frame f = frame_at(page, 0);
  std::string out;
  p.next(out, f);
  EXPECT_EQ(upload_heights(out), std::vector<int>{25 * kRowPixels});
  f.cells[9 * kRowBytes + 40] = 'X';
  out.clear();
  p.next(out, f);
  EXPECT_EQ(upload_heights(out), std::vector<int>{kRowPixels});
  int placements = 0;
  for (const auto& c : test_support::kitty_commands(out)) placements += c.keys.starts_with("a=p");
  EXPECT_EQ(placements, 1) << "nothing else moved";
  EXPECT_LT(out.size(), 2000u);
}

// A picture with colours past the sixteen (one a cell, as extended ANSI and TundraDraw
// give them), its frame carrying them as the console's page does: every protocol shows
// them as the PNG of the page does, the window's tiles too; a sixel terminal of 16
// registers is given no register past them.
TEST(PixelPresenter, ColoursPastSixteenShowInEveryProtocol) {
  constexpr int kShown = 24;
  std::vector<uint8_t> picture(size_t(kShown) * kRowBytes);
  std::vector<CellColour> colours(size_t(kShown) * kCols);
  for (int r = 0; r < kShown; ++r)
    for (int c = 0; c < kCols; ++c) {
      const size_t k = size_t(r * kCols + c);
      picture[2 * k] = uint8_t("\xDB\xDC\xB1Zy "[(r + c) % 6]);
      picture[2 * k + 1] = uint8_t(r % 15 + 1);
      // Every third cell keeps its attribute's colours; the others have their own.
      if (c % 3 == 0) continue;
      // 96 foregrounds and 24 backgrounds: room in 256 registers for each.
      colours[k].fg = own_colour({uint8_t(r * 10), uint8_t(c % 4 * 60), 77});
      if (c % 3 == 2) colours[k].bg = own_colour({31, uint8_t(200 - r * 5), 9});
    }
  ImageOptions with_colours;
  with_colours.colours = colours.data();
  const test_support::DecodedPng want = test_support::page_png(picture, kShown, with_colours);
  ASSERT_TRUE(want.ok);
  Frame f = frame_at(picture, 0);  // the status line, then the picture's rows
  std::memcpy(f.cells + kRowBytes, picture.data(), picture.size());
  f.colours.assign(size_t(kPageCells), CellColour{});
  std::copy(colours.begin(), colours.end(), f.colours.begin() + kCols);
  struct Protocol {
    const char* name;
    PixelProtocol protocol;
    bool window;
  };
  const Protocol protocols[] = {{"sixel", PixelProtocol::Sixel, true},
                                {"iTerm2", PixelProtocol::Iterm, true},
                                {"kitty window", PixelProtocol::Kitty, true},
                                {"kitty frame", PixelProtocol::Kitty, false}};
  for (const Protocol& proto : protocols) {
    SCOPED_TRACE(proto.name);
    PixelPresenter p(proto.protocol, make_page_painter({}));
    ASSERT_TRUE(p.fit(kTerminal, kCell));
    if (proto.window)
      p.show_window({.cells = picture.data(), .rows = kShown, .columns = kCols, .picture = 1,
                     .colours = colours.data()});
    std::string out;
    p.next(out, f);
    std::vector<Rgb> screen(size_t(want.width) * 25 * kRowPixels);
    if (proto.protocol == PixelProtocol::Sixel) {
      const test_support::DecodedSixel got = test_support::decode_sixel(out.substr(out.find("\x1bP")));
      ASSERT_TRUE(got.ok);
      for (int y = 0; y < 25 * kRowPixels; ++y)
        for (int x = 0; x < want.width; ++x) screen[size_t(y * want.width + x)] = got.at(x, y);
    } else if (proto.protocol == PixelProtocol::Iterm) {
      const size_t from = out.find(":", out.find("\x1b]1337;")) + 1;
      std::string bytes;
      ASSERT_TRUE(decode_base64(std::string_view(out).substr(from, out.find('\a') - from), bytes));
      const test_support::DecodedPng got = test_support::decode_png(bytes);
      ASSERT_TRUE(got.ok);
      for (int y = 0; y < 25 * kRowPixels; ++y)
        for (int x = 0; x < want.width; ++x) screen[size_t(y * want.width + x)] = got.at(x, y);
    } else {
      test_support::KittyScreen kitty(want.width, 25 * kRowPixels, kCell.height);
      kitty.feed(out);
      screen = kitty.pixels();
    }
    int wrong = 0;
    for (int y = 0; y < want.height; ++y)
      for (int x = 0; x < want.width; ++x)
        wrong += !near(screen[size_t((kRowPixels + y) * want.width + x)], want.at(x, y));
    EXPECT_EQ(wrong, 0);
  }
  // 16 registers: no register past #15, the status line's colours still exact.
  PixelPresenter p(PixelProtocol::Sixel, make_page_painter({}));
  ASSERT_TRUE(p.fit(kTerminal, kCell, 0, 0, 16));
  std::string out;
  p.next(out, f);
  for (size_t at = out.find('#'); at != std::string::npos; at = out.find('#', at + 1))
    EXPECT_LT(std::stoi(out.substr(at + 1)), 16) << out.substr(at, 12);
  const test_support::DecodedSixel got = test_support::decode_sixel(out.substr(out.find("\x1bP")));
  ASSERT_TRUE(got.ok);
  EXPECT_TRUE(near(got.at(0, 0), Rgb{0xAA, 0xAA, 0xAA})) << "the status line's grey";
}

}  // namespace
