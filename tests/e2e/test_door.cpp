// The programs as BBS doors: the form's screens through a code page 437 client equal the
// local run's, a socket door speaks telnet, losing the caller on any page writes no
// record, and the idle and time limits warn and then end the session.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/door_session.h"
#include "tests/e2e/form_session.h"
#include "tests/support/form_scenarios.h"

namespace {

using namespace std::string_literals;

// The end of the status line zyrnox shows over art/zyrnox.ans.
constexpr std::string_view kPictureStatus = "ZyX'94";
using door_e2e::door32;
using door_e2e::DoorOptions;
using door_e2e::DoorRun;
using door_e2e::screen_difference;
using door_e2e::SocketPair;
using door_e2e::TelnetPeer;
using form_e2e::FormRun;
using test_support::FormScenario;
using test_support::ShownAt;
using test_support::Stop;

bool shows(const e2e::Harness& h, const Stop& s) {
  for (const ShownAt& at : s.shown) {
    if (form_e2e::cells(h, at.row, at.col, static_cast<int>(at.text.size())) != e2e::glyphs(at.text))
      return false;
  }
  return s.cursor_row == 0 || (h.cursor().row == s.cursor_row && h.cursor().col == s.cursor_col);
}

// Both runs typed the same keys: once both show the stop and are quiet, the screens match.
void expect_same_screens(e2e::Harness& local, e2e::Harness& door, const Stop& s) {
  EXPECT_TRUE(local.wait_until([&] { return shows(local, s); })) << local.screen_text();
  EXPECT_TRUE(door.wait_until([&] { return shows(door, s); })) << door.screen_text();
  ASSERT_TRUE(local.wait_quiet());
  ASSERT_TRUE(door.wait_quiet());
  EXPECT_EQ(screen_difference(local, door), "") << door.screen_text();
}

class DoorFormScreens : public ::testing::TestWithParam<FormScenario> {};

TEST_P(DoorFormScreens, EqualTheLocalRunCellForCellAndWriteTheSameRecord) {
  const FormScenario& sc = GetParam();
  FormRun local;
  DoorRun door(DoorOptions{});
  ASSERT_TRUE(local.h.started()) << local.h.error();
  ASSERT_TRUE(door.h.started()) << door.h.error();
  expect_same_screens(local.h, door.h, Stop{"", {{3, 16, "Real Name : "}}, 3, 28});
  int number = 0;
  for (const Stop& s : sc.stops) {
    SCOPED_TRACE("stop " + std::to_string(++number));
    local.h.send(s.keys);
    door.h.send(s.keys);
    expect_same_screens(local.h, door.h, s);
  }
  local.h.send(sc.finish);
  door.h.send(sc.finish);
  ASSERT_TRUE(local.h.wait_exit());
  if (local.h.contains("Application by Grimlark")) {
    // The door holds its closing screen for the caller, whatever was typed ahead, until
    // a key comes.
    ASSERT_TRUE(door.h.wait_until([&] { return door.h.contains("Application by Grimlark"); }));
    ASSERT_TRUE(door.h.wait_quiet(300));
    EXPECT_FALSE(door.h.exited()) << "left without showing the closing screen";
    door.h.send("x");
  }
  ASSERT_TRUE(door.h.wait_exit()) << door.h.screen_text();
  EXPECT_EQ(screen_difference(local.h, door.h), "") << "the closing screen";
  EXPECT_EQ(door.h.exit_code(), 0);
  EXPECT_EQ(door.app_file(), local.app_file());
}

INSTANTIATE_TEST_SUITE_P(Shared, DoorFormScreens, ::testing::ValuesIn(test_support::form_scenarios()),
                         [](const auto& info) { return std::string(info.param.name); });

// Every page of the form and the keys that lead there from the start.
struct Page {
  const char* name;
  const char* program;
  std::string keys;  // typed from the start
  const char* shows; // once there
};
const std::string kApplicant = "Jean Tremblay\rTarnwolf\r514)555-0199\r1976-03-14\rMontreal\rnN";
const std::vector<Page>& pages() {
  static const std::vector<Page> table = {
      {"applicant, before any answer", "zrx_app", "", "Real Name : "},
      {"applicant, in the middle of a field", "zrx_app", "Jean Trem", "Jean Trem"},
      {"applicant, at a key prompt", "zrx_app", "\r\r\r\r\r", "Have you ever been"},
      {"rank selection", "zrx_app", kApplicant, "For witch rank"},
      {"programming", "zrx_app", kApplicant + "ynnnn", "-[Programming Application]-"},
      {"ansi artist", "zrx_app", kApplicant + "nynnn", "-[ANSi Artist Application]-"},
      {"vga artist", "zrx_app", kApplicant + "nnynn", "-[VGA Artist Application]-"},
      {"musician", "zrx_app", kApplicant + "nnnyn", "-[Musician Application]-"},
      {"distro site", "zrx_app", kApplicant + "nnnny", "-[Distro Site Application]-"},
      {"operator questions", "zrx_app_extra", kApplicant + "nnnnn", "Question a Definir"},
  };
  return table;
}

const std::string kEarlierRecord = "Real Name : An Earlier Applicant\r\n" + std::string(80, '\xC4');

// The telnet client hangs up (end of the stream) on each page in turn: the program ends
// at once, and ZYRNOX.APP keeps exactly what it held.
TEST(DoorCarrierLoss, HangingUpOnEveryPageWritesNoRecord) {
  for (const Page& p : pages()) {
    SCOPED_TRACE(p.name);
    SocketPair sp;
    DoorOptions o;
    o.program = p.program;
    o.drop = door32(2, sp.door, 60, 1);
    o.app_file = kEarlierRecord;
    DoorRun run(o);
    sp.close_door_end();
    ASSERT_TRUE(run.h.started()) << run.h.error();
    TelnetPeer peer(sp.peer);
    peer.send(p.keys);
    ASSERT_TRUE(peer.wait_until([&] { return peer.shows(p.shows); })) << p.shows;
    close(sp.peer);
    sp.peer = -1;
    ASSERT_TRUE(run.h.wait_exit());
    EXPECT_EQ(run.h.exit_code(), 1);
    EXPECT_EQ(run.app_file(), kEarlierRecord);
  }
}

// Each way of losing the caller, on the rank selection page with the applicant's answers
// in hand: the end of the stream, a connection reset, a write to a closed connection, a
// pseudo-terminal that hangs up, SIGHUP. Each is carrier loss: status 1, no record, and
// after SIGHUP nothing more on the line.
TEST(DoorCarrierLoss, EveryKindOfLossEndsAtOnceWithoutARecord) {
  enum class Loss { EndOfStream, Reset, BrokenPipe, PtyHangup, Sighup };
  const struct {
    const char* name;
    Loss loss;
  } cases[] = {{"end of stream", Loss::EndOfStream}, {"connection reset", Loss::Reset},
               {"broken pipe", Loss::BrokenPipe},    {"pty hang-up", Loss::PtyHangup},
               {"SIGHUP", Loss::Sighup}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bool on_pty = c.loss == Loss::PtyHangup || c.loss == Loss::Sighup;
    // A reset needs TCP: loopback, with the client's close sending RST.
    int listener = -1, door_fd = -1, peer_fd = -1;
    SocketPair sp;
    if (c.loss == Loss::Reset) {
      listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      socklen_t len = sizeof a;
      ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
      ASSERT_EQ(listen(listener, 1), 0);
      getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
      peer_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      ASSERT_EQ(connect(peer_fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
      door_fd = accept(listener, nullptr, nullptr);  // inherited: no close-on-exec
      close(listener);
    } else {
      door_fd = sp.door;
      peer_fd = sp.peer;
    }
    size_t sent_before_loss = 0;
    DoorOptions o;
    o.drop = on_pty ? door32(0, 0, 60, 1) : door32(2, door_fd, 60, 1);
    o.app_file = kEarlierRecord;
    DoorRun run(o);
    if (c.loss == Loss::Reset) close(door_fd);
    sp.close_door_end();
    ASSERT_TRUE(run.h.started()) << run.h.error();
    if (on_pty) {
      ASSERT_TRUE(run.h.wait_text("Real Name : "));  // raw mode set: no key is flushed
      run.h.send(kApplicant);
      ASSERT_TRUE(run.h.wait_text("For witch rank"));
      ASSERT_TRUE(run.h.wait_quiet());
      sent_before_loss = run.h.output().size();
      if (c.loss == Loss::PtyHangup) run.h.hang_up();
      else kill(run.h.pid(), SIGHUP);
    } else {
      TelnetPeer peer(peer_fd);
      peer.send(kApplicant);
      ASSERT_TRUE(peer.wait_until([&] { return peer.shows("For witch rank"); }));
      if (c.loss == Loss::Reset) {
        linger l{1, 0};
        setsockopt(peer_fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
      }
      if (c.loss == Loss::BrokenPipe) {
        shutdown(peer_fd, SHUT_RD);
        peer.send("y");  // answered: its echo goes to a connection that reads no more
      } else {
        close(peer_fd);
        if (peer_fd == sp.peer) sp.peer = -1;
      }
    }
    ASSERT_TRUE(run.h.wait_exit());
    EXPECT_EQ(run.h.exit_code(), 1);  // the kernel's SIGHUP and the board's alike
    EXPECT_EQ(run.h.exit_signal(), 0);
    if (c.loss == Loss::Sighup) {
      EXPECT_EQ(run.h.output().size(), sent_before_loss) << "written after the hang-up";
    }
    EXPECT_EQ(run.app_file(), kEarlierRecord);
    if (c.loss == Loss::Reset) close(peer_fd);
  }
}

// A whole application over a socket with a scripted telnet client: the door's offer
// first, its answers to the client's options, commands stripped from the keys, CR NUL and
// CR LF each one Enter, IAC IAC a typed 255; nothing goes to the pseudo-terminal.
TEST(DoorSocket, TelnetClientFillsTheFormThroughTheSocket) {
  SocketPair sp;
  DoorOptions o;
  o.drop = door32(2, sp.door, 60, 1);
  DoorRun run(o);
  sp.close_door_end();
  ASSERT_TRUE(run.h.started()) << run.h.error();
  TelnetPeer peer(sp.peer);
  ASSERT_TRUE(peer.wait_until([&] { return peer.raw().size() >= 6; }));
  EXPECT_EQ(peer.raw().substr(0, 6), "\xff\xfb\x01\xff\xfb\x03") << "WILL ECHO, WILL SGA first";
  ASSERT_TRUE(peer.wait_until([&] { return peer.shows("Real Name : "); }));

  // DO ECHO and DO SGA answer the offer; WILL NAWS is refused, DO BINARY agreed to.
  peer.send("\xff\xfd\x01\xff\xfd\x03\xff\xfb\x1f\xff\xfa\x1f\x00\x50\x00\x19\xff\xf0"
            "\xff\xfd\x00"s);
  peer.send("Jean Tremblay\r\0Tarn\xff\xf1wolf\r\n514)555-0199\r\0"s);
  ASSERT_TRUE(peer.wait_until([&] { return peer.shows("(514)555-0199"); }))
      << peer.row_text(3) << "\n" << peer.row_text(4) << "\n" << peer.row_text(5);
  const std::vector<std::string> answers = {"\xff\xfe\x1f", "\xff\xfb" + std::string(1, '\0')};
  EXPECT_EQ(peer.commands().size(), 4u);
  if (peer.commands().size() == 4u) {
    EXPECT_EQ(peer.commands()[2], answers[0]) << "DONT NAWS";
    EXPECT_EQ(peer.commands()[3], answers[1]) << "WILL BINARY";
  }
  peer.send("1976-03-14\r\nMontr\xff\xff" "al\r\0nNnNnNn"s);
  ASSERT_TRUE(peer.wait_until([&] { return peer.shows("Application by Grimlark"); }));
  peer.send("x");  // the caller has seen the closing screen
  ASSERT_TRUE(run.h.wait_exit()) << peer.data();
  EXPECT_EQ(run.h.exit_code(), 0);
  ASSERT_TRUE(peer.wait_until([&] { return peer.ended(); }));
  EXPECT_TRUE(peer.shows("Application by Grimlark")) << "the closing screen";
  EXPECT_EQ(run.app_file(),
            "Real Name : Jean Tremblay\r\nHandle : Tarnwolf\r\nPhone Number : (514)555-0199\r\n"
            "Date of Birth : 1976-03-14\r\nCity : Montr\xff" "al\r\n" + std::string(80, '\xC4'));
  EXPECT_EQ(run.h.output(), "") << "the pseudo-terminal is not the caller's line";
}

// DOOR.SYS and DORINFO1.DEF start the door on standard I/O as DOOR32.SYS does, and say
// whether the caller has ANSI their own way.
TEST(DoorDropFiles, EveryLayoutStartsTheDoorOrRefusesACallerWithoutAnsi) {
  auto door_sys = [](const char* graphics) {  // 52 lines: port, rate, -, node; 19, 20
    std::string out;
    int line = 1;
    for (const char* field : {"COM1:", "38400", "8", "2"}) out += std::string(field) + "\r\n", ++line;
    for (; line <= 52; ++line) out += std::string(line == 19 ? "30" : line == 20 ? graphics : "") + "\r\n";
    return out;
  };
  auto dorinfo = [](const char* graphics) {
    return "ZyRNoX BBS\r\nSys\r\nOp\r\nCOM0\r\n38400 BAUD,N,8,1\r\n 0\r\nJean\r\nTremblay\r\n"
           "Montreal\r\n" + std::string(graphics) + "\r\n50\r\n30\r\n";
  };
  const struct {
    const char* name;
    std::string text;
    bool ansi;
  } cases[] = {
      {"DOOR.SYS", door_sys("GR"), true},   {"door.sys", door_sys("NG"), false},
      {"DORINFO1.DEF", dorinfo("1"), true}, {"dorinfo1.def", dorinfo("0"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DoorOptions o;
    o.drop_name = c.name;
    o.drop = c.text;
    DoorRun run(o);
    if (c.ansi) {
      EXPECT_TRUE(run.h.wait_text("Real Name : "));
    } else {
      ASSERT_TRUE(run.h.wait_exit());
      EXPECT_TRUE(run.h.contains("Sorry, this program needs ANSI"));
    }
  }
}

// A DOOR32.SYS socket handle that is no socket in the door (a board that runs standard
// I/O doors names its own): the door takes standard I/O instead.
TEST(DoorDropFiles, SocketHandleThatIsNoSocketLeavesStandardIo) {
  DoorOptions o;
  o.drop = door32(2, 987, 60, 1);  // no such descriptor in the program
  DoorRun run(o);
  ASSERT_TRUE(run.h.wait_text("Real Name : "));
  run.h.send(kApplicant + "nnnnn");
  ASSERT_TRUE(run.h.wait_text("Application by Grimlark"));
  run.h.send("x");
  ASSERT_TRUE(run.h.wait_exit());
  EXPECT_EQ(run.h.exit_code(), 0);
  EXPECT_TRUE(run.app_file_exists());
}

// Without a key the closing screen stays a sixth of a minute (10 seconds; here a minute
// lasts 1.2 seconds), then the door ends by itself. The viewer's exit screen does the
// same.
TEST(DoorClosingScreen, EndsByItselfAfterItsTime) {
  for (const char* program : {"zrx_app", "zyrnox"}) {
    SCOPED_TRACE(program);
    DoorOptions o;
    o.program = program;
    o.env = {"ZRX_MINUTE_MS=1200"};
    if (std::string(program) == "zyrnox") o.args = {ZRX_SOURCE_DIR "/art/zyrnox.ans"};
    DoorRun run(o);
    if (std::string(program) == "zrx_app") {
      ASSERT_TRUE(run.h.wait_text("Real Name : "));
      run.h.send(kApplicant + "nnnnn");
      ASSERT_TRUE(run.h.wait_text("Application by Grimlark"));
    } else {
      // The picture's status line: raw mode is set, so the key is not flushed.
      ASSERT_TRUE(run.h.wait_text(kPictureStatus));
      run.h.send(" ");
      ASSERT_TRUE(run.h.wait_text("ZyRNoX ANSi Viewer - ")) << run.h.screen_text();
    }
    const auto shown = std::chrono::steady_clock::now();
    ASSERT_TRUE(run.h.wait_exit());
    EXPECT_GE(std::chrono::steady_clock::now() - shown, std::chrono::milliseconds(150));
    EXPECT_EQ(run.h.exit_code(), 0);
  }
}

// What cannot be a caller's line is refused at once with a line that says why: a FIFO
// in the drop file's place (it would hold the door in open()), a socket that listens for
// calls, a datagram socket.
TEST(DoorDropFiles, WhatIsNoCallersLineIsRefusedWithItsReason) {
  const int listener = socket(AF_INET, SOCK_STREAM, 0);  // inherited: no close-on-exec
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  const int datagram = socket(AF_INET, SOCK_DGRAM, 0);
  const struct {
    const char* what;
    int handle;  // -1: the drop file is a FIFO
    const char* says;
  } cases[] = {
      {"fifo", -1, "is not a regular file"},
      {"listening socket", listener, "listens for calls"},
      {"datagram socket", datagram, "is not a stream"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::TempDir dir("zrx-door");
    const std::string drop = dir.file("DOOR32.SYS");
    if (c.handle < 0) ASSERT_EQ(mkfifo(drop.c_str(), 0600), 0);
    else test_support::write_file(drop, door32(2, c.handle, 60, 1));
    e2e::Options o;
    o.program = ZRX_BINARY_DIR "/zrx_app";
    o.args = {"--door", drop};
    o.cwd = dir.path();
    o.err = e2e::Stream::Pipe;
    e2e::Harness h(o);
    ASSERT_TRUE(h.wait_exit()) << "waits on its drop file or line";
    EXPECT_EQ(h.exit_code(), 1);
    EXPECT_NE(h.err_bytes().find(c.says), std::string::npos) << h.err_bytes();
    EXPECT_EQ(h.output(), "");
  }
  close(listener);
  close(datagram);
}

// Minutes left below zero: no time left, so the door ends at once with its notice.
TEST(DoorLimits, NegativeMinutesLeftAreNoTimeLeft) {
  DoorOptions o;
  o.drop = door32(0, 0, -5, 1);
  DoorRun run(o);
  ASSERT_TRUE(run.h.wait_exit());
  EXPECT_EQ(run.h.exit_code(), 0);
  EXPECT_TRUE(run.h.contains("Your time is up: the session has ended.")) << run.h.screen_text();
  EXPECT_FALSE(run.app_file_exists());
}

// Standard I/O doors on pipes: the same code page 437 bytes, the keys from the pipe, and
// the end of the input ends the run without a record.
TEST(DoorPipes, FormRunsOverPipesAndEndsAtTheEndOfInput) {
  for (bool complete : {true, false}) {
    SCOPED_TRACE(complete ? "complete" : "cut off");
    DoorOptions o;
    o.stream = e2e::Stream::Pipe;
    DoorRun run(o);
    e2e::Harness& h = run.h;
    h.send(kApplicant + (complete ? "nnnnn" : "n"));
    h.close_input();
    ASSERT_TRUE(h.wait_exit());
    EXPECT_EQ(h.exit_code(), complete ? 0 : 1);
    EXPECT_EQ(run.app_file_exists(), complete);
    EXPECT_NE(h.out_bytes().find("Real Name : \x1b[30m\xFA\xFA\xFA"), std::string::npos)
        << "code page 437 guides after the label";
    EXPECT_EQ(h.out_bytes().find("\xC2\xB7"), std::string::npos) << "no UTF-8";
  }
}

// A caller whose terminal has no ANSI: one line, and nothing else, on either line.
TEST(DoorNoAnsi, OneClearLineAndNothingElse) {
  const std::string line =
      "Sorry, this program needs ANSI: switch your terminal to ANSI and call again.\r\n";
  {
    DoorOptions o;
    o.drop = door32(0, 0, 60, 0);
    DoorRun run(o);
    ASSERT_TRUE(run.h.wait_exit());
    EXPECT_EQ(run.h.exit_code(), 0);
    std::string shown = run.h.output();  // the pseudo-terminal adds a CR before LF
    std::erase(shown, '\r');
    EXPECT_EQ(shown, "Sorry, this program needs ANSI: switch your terminal to ANSI and call again.\n");
    EXPECT_FALSE(run.app_file_exists());
  }
  SocketPair sp;
  DoorOptions o;
  o.program = "zyrnox";
  o.drop = door32(2, sp.door, 60, 0);
  DoorRun run(o);
  sp.close_door_end();
  TelnetPeer peer(sp.peer);
  ASSERT_TRUE(run.h.wait_exit());
  ASSERT_TRUE(peer.wait_until([&] { return peer.ended(); }));
  EXPECT_EQ(peer.raw(), line) << "no telnet offer either";
  EXPECT_EQ(run.h.output(), "");
}

// The idle limit through the real program and terminal, with a minute of a second
// (the notices' times, a key taking a warning away and the time left are tested on the
// headless console's clock): --idle=2 warns on the bottom row, then ends the session
// with status 0 and no record, not before its two minutes.
TEST(DoorLimits, IdleWarnsThenEndsTheSession) {
  DoorOptions o;
  o.args = {"--idle=2"};
  o.env = {"ZRX_MINUTE_MS=1000"};
  const auto started = std::chrono::steady_clock::now();
  DoorRun run(o);
  e2e::Harness& h = run.h;
  ASSERT_TRUE(h.wait_text("Real Name : "));
  ASSERT_TRUE(h.wait_exit());
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2000));
  EXPECT_EQ(h.exit_code(), 0);
  EXPECT_NE(h.output().find("No key for a while: the session ends in a minute unless you press one."),
            std::string::npos)
      << "the warning was sent";
  EXPECT_NE(h.row_text(25).find("No key for too long: the session has ended."), std::string::npos)
      << h.screen_text();
  EXPECT_EQ(e2e::bbs_attr(h.cell(25, 1)), 0x4F);
  EXPECT_FALSE(run.app_file_exists());
}

// The drop file's minutes left, with a minute of 600 ms and 3 minutes: the warning at
// two minutes left was sent, then the end, and the record file is as it was.
TEST(DoorLimits, TimeLeftWarnsThenEndsTheSession) {
  DoorOptions o;
  o.drop = door32(0, 0, 3, 1);
  o.env = {"ZRX_MINUTE_MS=600"};
  o.app_file = kEarlierRecord;
  const auto started = std::chrono::steady_clock::now();
  DoorRun run(o);
  e2e::Harness& h = run.h;
  ASSERT_TRUE(h.wait_exit());
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1800));
  EXPECT_EQ(h.exit_code(), 0);
  EXPECT_NE(h.output().find("Two minutes of your time are left."), std::string::npos);
  EXPECT_NE(h.row_text(25).find("Your time is up: the session has ended."), std::string::npos)
      << h.screen_text();
  EXPECT_EQ(run.app_file(), kEarlierRecord);
}

// A caller whose client stops reading while it still types: the socket fills with the
// echo, and the door, which can write nothing more, ends as at the idle limit instead of
// waiting in a write for ever. No record is written.
TEST(DoorLimits, CallerWhoStopsReadingEndsAtTheIdleLimit) {
  SocketPair sp;
  DoorOptions o;
  o.drop = door32(2, sp.door, 60, 1);
  o.args = {"--idle=1"};
  o.env = {"ZRX_MINUTE_MS=1000"};
  DoorRun run(o);
  sp.close_door_end();
  ASSERT_TRUE(run.h.started()) << run.h.error();
  TelnetPeer peer(sp.peer);
  ASSERT_TRUE(peer.wait_until([&] { return peer.shows("Real Name : "); }));
  fcntl(sp.peer, F_SETFL, O_NONBLOCK);
  const std::string keys(4096, 'a');
  size_t sent = 0;
  while (sent < (64u << 20) && write(sp.peer, keys.data(), keys.size()) > 0) sent += keys.size();
  ASSERT_TRUE(run.h.wait_exit()) << "still writing to a caller who reads nothing";
  EXPECT_EQ(run.h.exit_code(), 1);
  EXPECT_FALSE(run.app_file_exists());
}

// The same on standard I/O: the caller's terminal takes the keys but no more of the
// screen (the output a pipe that nobody reads, or a pseudo-terminal's, full); the door
// ends at the idle limit instead of waiting in a write for ever.
TEST(DoorLimits, StandardIoCallerWhoStopsReadingEndsAtTheIdleLimit) {
  int unread[2];
  ASSERT_EQ(pipe(unread), 0);
  test_support::TempDir dir("zrx-door");
  test_support::write_file(dir.file("DOOR32.SYS"), door32(0, 0, 60, 1));
  std::string picture;  // 200 rows of a colour a cell: every page of it is a new screen
  for (int r = 0; r < 200; ++r) {
    for (int c = 0; c < 79; ++c) picture += "\x1b[3" + std::to_string((r + c) % 8) + "m" + char('A' + c % 26);
    picture += "\r\n";
  }
  test_support::write_file(dir.file("tall.ans"), picture);
  e2e::Options o;
  o.program = ZRX_BINARY_DIR "/zyrnox";
  o.args = {"--door", dir.file("DOOR32.SYS"), "--idle=1", "tall.ans"};
  o.cwd = dir.path();
  o.env = {"ZRX_MINUTE_MS=1000"};
  o.out = e2e::Stream::File;  // the pipe's write end, which the child inherits
  o.out_file = "/proc/self/fd/" + std::to_string(unread[1]);
  e2e::Harness h(o);
  ASSERT_TRUE(h.started()) << h.error();
  close(unread[1]);
  // Page Down and Page Up, keys all the time (never idle): a few dozen fill the pipe.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!h.exited() && std::chrono::steady_clock::now() < until) {
    h.send("QI");
    h.wait_quiet(5, 20);
  }
  EXPECT_TRUE(h.wait_exit()) << "still writing to a caller who reads nothing";
  EXPECT_EQ(h.exit_code(), 1);
  close(unread[0]);
}

// A caller's Ctrl+Z stops nothing: a door stopped for a shell it has not got would hold
// the node. The form goes on taking the line, and no repaint of the page follows.
TEST(DoorKeys, CtrlZOfTheCallerStopsNothing) {
  DoorRun run(DoorOptions{});
  e2e::Harness& h = run.h;
  ASSERT_TRUE(h.wait_text("Real Name"));
  ASSERT_TRUE(h.wait_quiet(300));
  const size_t before = h.output().size();
  h.send("\x1a" "J");
  ASSERT_TRUE(h.wait_until([&] { return h.cell(3, 28).glyph == "J"; })) << h.screen_text();
  ASSERT_TRUE(h.wait_quiet(300));
  EXPECT_LT(h.output().size() - before, 100u) << "the page was sent again";
  EXPECT_FALSE(h.exited());
}

// The viewer as a door: a picture shows as it does locally, cell for cell.
TEST(DoorViewer, PictureEqualsTheLocalRun) {
  const std::string picture = std::string(ZRX_SOURCE_DIR) + "/art/zyrnox.ans";
  e2e::Options lo;
  lo.program = ZRX_BINARY_DIR "/zyrnox";
  lo.args = {picture};
  lo.colorterm = "truecolor";
  e2e::Harness local(lo);
  DoorOptions o;
  o.program = "zyrnox";
  o.args = {picture};
  DoorRun door(o);
  // Quiet only counts once each shows the picture: a slow start is quiet too.
  for (e2e::Harness* h : {&local, &door.h}) {
    ASSERT_TRUE(h->wait_text(kPictureStatus)) << h->screen_text();
    ASSERT_TRUE(h->wait_quiet(300));
  }
  EXPECT_EQ(screen_difference(local, door.h), "");
  for (e2e::Harness* h : {&local, &door.h}) {
    const std::string before = h->screen_text();
    h->send(e2e::key::Down);
    ASSERT_TRUE(h->wait_until([&] { return h->screen_text() != before; })) << "Down scrolls";
    ASSERT_TRUE(h->wait_quiet(300));
  }
  EXPECT_EQ(screen_difference(local, door.h), "") << "scrolled";
}

}  // namespace

namespace {

// --charset=cp437 on a local terminal: the same screen as the UTF-8 run, read by a code
// page 437 terminal, and the keys of an ANSI-BBS client.
TEST(LocalCharset, Cp437RunEqualsTheUtf8Run) {
  FormRun local;
  test_support::TempDir dir("zrx-cp437");
  e2e::Options o;
  o.program = ZRX_BINARY_DIR "/zrx_app";
  o.args = {"--charset=cp437"};
  o.cwd = dir.path();
  o.cp437 = true;
  e2e::Harness cp437(o);
  const Stop first{"", {{3, 16, "Real Name : "}}, 3, 28};
  expect_same_screens(local.h, cp437, first);
  const Stop typed{"Jean Tr\x7f\x08zz\r", {{3, 28, "Jean zz"}}, 4, 25};
  local.h.send(typed.keys);
  cp437.send(typed.keys);
  expect_same_screens(local.h, cp437, typed);
}

// Options of zrx_app with values it does not take are refused before anything is drawn.
TEST(LocalCharset, UnknownOptionOfTheFormIsRefused) {
  e2e::Options o;
  o.program = ZRX_BINARY_DIR "/zrx_app";
  o.args = {"--charset=latin1"};
  o.err = e2e::Stream::Pipe;
  e2e::Harness h(o);
  ASSERT_TRUE(h.wait_exit());
  EXPECT_EQ(h.exit_code(), 2);
  EXPECT_NE(h.err_bytes().find("--charset=latin1: CS must be cp437, utf-8 or ascii"),
            std::string::npos)
      << h.err_bytes();
  EXPECT_EQ(h.output(), "");
}

}  // namespace
