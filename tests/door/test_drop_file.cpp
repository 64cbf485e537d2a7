/*
 * Checks drop_parse() on texts built in memory, with no file on disk. One table holds texts that
 * must parse, with the fields expected from each, and a second holds texts that must be refused
 * with an error message. Two further tests cover a name that contradicts its content and numbers
 * too large for their fields. The helpers dos() and door_sys() build the texts, so a row spells
 * out just what matters to it.
 */
#include "door/drop_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Lines joined with CR LF, as DOS boards write them.
std::string dos(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

// A 52-line DOOR.SYS with the fields that matter set.
std::string door_sys(const std::string& port, const std::string& node, const std::string& secs,
                     const std::string& mins, const std::string& graphics, size_t lines = 52) {
  std::vector<std::string> l(52, "");
  l[0] = port, l[1] = "38400", l[3] = node, l[9] = "Kay Applicant", l[17] = secs;
  l[18] = mins, l[19] = graphics, l[20] = "25", l[35] = "kay";
  // Cutting happens after the fields are set, so the 31-line form loses l[35] but keeps the node,
  // time and graphics fields.
  l.resize(lines);
  return dos(l);
}

const std::string kDoor32Socket =
    dos({"2", "7", "38400", "Synchronet 3.19", "12", "Kay Applicant", "kay", "50", "42", "1", "3"});

// One text and the fields expected from it. A `minutes` of -1 stands for a file that gives no
// time, which differs from 0, no time left.
struct Case {
  const char* what;
  std::string name, text;
  DropKind kind;
  DropComm comm;
  int handle;
  bool ansi;
  int minutes, node;
};

TEST(DropFile, ReadsEachLayout) {
  // Names appear in both cases and once with a path, and two rows have names that say nothing, so
  // the content must decide. The two-line serial row fixes what absent lines yield: ANSI, -1
  // minutes, node 1. Where DOOR.SYS leaves the minutes empty they come from the seconds, 605
  // giving 10. The node of a DORINFO file comes from its name, with letters following 9, so `b` is
  // 11.
  const std::vector<Case> cases = {
      {"door32 socket", "door32.sys", kDoor32Socket, DropKind::Door32, DropComm::Socket, 7, true, 42, 3},
      {"door32 local, LF only, ascii", "/tmp/node1/DOOR32.SYS",
       "0\n0\n0\nBBS\n1\nA\nb\n10\n5\n0\n2\n", DropKind::Door32, DropComm::Local, 0, false, 5, 2},
      {"door32 serial", "DOOR32.SYS", dos({"1", "1"}), DropKind::Door32, DropComm::Serial, 1, true, -1, 1},
      {"door32 trailing blanks, RIP is ANSI", "door32.sys",
       "2 \r\n9  \r\n\r\n\r\n\r\n\r\n\r\n\r\n 17 \r\n3\r\n4", DropKind::Door32, DropComm::Socket, 9,
       true, 17, 4},
      {"door.sys ansi", "DOOR.SYS", door_sys("COM1:", "4", "1800", "30", "GR"), DropKind::DoorSys,
       DropComm::Local, -1, true, 30, 4},
      {"door.sys no graphics", "door.sys", door_sys("COM0:", "1", "600", "10", "NG"),
       DropKind::DoorSys, DropComm::Local, -1, false, 10, 1},
      {"door.sys 7-bit, minutes from seconds", "DOOR.SYS", door_sys("COM0:", "2", "605", "", "7E"),
       DropKind::DoorSys, DropComm::Local, -1, false, 10, 2},
      {"door.sys 31-line form", "DOOR.SYS", door_sys("COM1:", "5", "60", "1", "GR", 31),
       DropKind::DoorSys, DropComm::Local, -1, true, 1, 5},
      {"dorinfo1", "DORINFO1.DEF",
       dos({"ZyRNoX BBS", "Sys", "Op", "COM0", "38400 BAUD,N,8,1", " 0", "Kay", "Applicant", "Paris",
            "1", "50", "25"}),
       DropKind::DorInfo, DropComm::Local, -1, true, 25, 1},
      {"dorinfo node b, ascii", "dorinfob.def",
       dos({"BBS", "S", "O", "COM1", "2400 BAUD,N,8,1", " 0", "K", "A", "X", "0", "10", "7"}),
       DropKind::DorInfo, DropComm::Local, -1, false, 7, 11},
      {"dorinfo graphics 2 is ansi", "DORINFO3.DEF",
       dos({"B", "S", "O", "COM0", "", "", "K", "A", "X", "2", "10", "60"}), DropKind::DorInfo,
       DropComm::Local, -1, true, 60, 3},
      {"door32 by content", "drop.txt", kDoor32Socket, DropKind::Door32, DropComm::Socket, 7, true, 42, 3},
      {"door.sys by content", "call.dat", door_sys("COM2:", "6", "120", "2", "GR"),
       DropKind::DoorSys, DropComm::Local, -1, true, 2, 6},
      // A negative figure is no time left, not a call without a limit.
      {"door32 negative minutes", "DOOR32.SYS", dos({"0", "0", "0", "B", "1", "A", "b", "10", "-5", "1", "2"}),
       DropKind::Door32, DropComm::Local, 0, true, 0, 2},
      {"door.sys negative minutes", "DOOR.SYS", door_sys("COM0:", "1", "-60", "-1", "GR"),
       DropKind::DoorSys, DropComm::Local, -1, true, 0, 1},
      {"dorinfo negative minutes", "DORINFO1.DEF",
       dos({"B", "S", "O", "COM0", "", "", "K", "A", "X", "1", "10", "-30"}), DropKind::DorInfo,
       DropComm::Local, -1, true, 0, 1},
      {"dorinfo by content", "info",
       dos({"BBS", "S", "O", "COM0", "", "", "K", "A", "X", "0", "10", "9"}), DropKind::DorInfo,
       DropComm::Local, -1, false, 9, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DropResult r = drop_parse(c.name, c.text);
    // A failed parse ends the whole test here, as the fields below would mean nothing; later rows
    // are then not run.
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.file.kind, c.kind);
    EXPECT_EQ(r.file.comm, c.comm);
    // The -1 handles in the rows of the other kinds are placeholders that are not compared.
    if (c.kind == DropKind::Door32) {
      EXPECT_EQ(r.file.handle, c.handle);
    }
    EXPECT_EQ(r.file.ansi, c.ansi);
    EXPECT_EQ(r.file.minutes_left, c.minutes);
    EXPECT_EQ(r.file.node, c.node);
  }
}

TEST(DropFile, RefusesWhatIsNoDropFile) {
  struct Bad {
    const char* what;
    std::string name, text;
  };
  // A known name does not save a bad text: three rows are called DOOR32.SYS and still have to
  // fail. The binary row passes its length, 5, because its first byte is a zero that would
  // otherwise end the string.
  const std::vector<Bad> cases = {
      {"empty, unknown name", "x", ""},
      {"text", "readme.txt", "hello\nworld\n"},
      {"door32 comm type out of range", "DOOR32.SYS", "7\n1\n"},
      {"door32 empty", "door32.sys", ""},
      {"door32 socket without handle", "DOOR32.SYS", "2\n\n"},
      {"binary bytes", "blob", std::string("\0\xff\x01\n\x80", 5)},
      {"dorinfo name with a bad node", "DORINFO#.DEF", "B\nS\nO\nX\n"},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.what);
    DropResult r = drop_parse(c.name, c.text);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
  }
}

TEST(DropFile, NameWinsOverContent) {
  // A DOOR32.SYS layout under the name DOOR.SYS is read as DOOR.SYS: line 20 is no "NG".
  DropResult r = drop_parse("DOOR.SYS", kDoor32Socket);
  // The text has 11 lines, so this also needs a DOOR.SYS that stops short of its graphics line to
  // be accepted.
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.file.kind, DropKind::DoorSys);
  // Under its own layout the same text gives Socket, so Local shows that the name decided.
  EXPECT_EQ(r.file.comm, DropComm::Local);
}

TEST(DropFile, HugeNumbersAndLongFilesStayDefined) {
  // Twenty nines do not fit even in 64 bits. The handle must still come out positive, though its
  // exact value is left open.
  std::string text = "2\n99999999999999999999\n";
  for (int i = 0; i < 200; ++i) text += "-77777777777777\n";
  DropResult r = drop_parse("DOOR32.SYS", text);
  ASSERT_TRUE(r.ok);
  EXPECT_GT(r.file.handle, 0);
  EXPECT_EQ(r.file.minutes_left, 0);  // a huge negative figure: no time left
}

}  // namespace
