// Drop files: what a bulletin board tells a door about the call it starts it for.
// DOOR32.SYS, DOOR.SYS and DORINFOn.DEF, recognised by file name or, under any other
// name, by their first lines. Read leniently: CR LF or LF, trailing blanks, missing
// trailing lines (their fields keep the defaults below). Pure: the caller reads the file.
#pragma once
#include <string>
#include <string_view>

enum class DropKind : unsigned char { Door32, DoorSys, DorInfo };

// How the caller is connected.
enum class DropComm : unsigned char {
  Local,   // standard input and output (a pseudo-terminal or pipes the board made)
  Serial,  // a serial port: not something a Unix door can open
  Socket,  // a telnet socket inherited as descriptor `handle`
};

struct DropFile {
  DropKind kind = DropKind::Door32;
  DropComm comm = DropComm::Local;
  int handle = -1;         // the socket descriptor of DropComm::Socket
  bool ansi = true;        // the caller's terminal shows ANSI colours and cursor moves
  int minutes_left = -1;   // -1: the file does not say
  int node = 1;
};

struct DropResult {
  bool ok = false;
  DropFile file;
  std::string error;  // when not ok: why, in a few words
};

// `name` is the file's name (a path is fine: only its last part counts), `text` its bytes.
DropResult drop_parse(std::string_view name, std::string_view text);
