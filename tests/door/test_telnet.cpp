/*
 * Tests the door's side of a telnet connection: the opening offer, the split of incoming bytes
 * into data and negotiation, and the doubling of 255 on output. One table of inputs with expected
 * data and replies is run twice, first whole and then a byte at a time, so the outcome may not
 * depend on how reads are cut. read_all() makes the offer before it reads, since the right answer
 * to a DO or DONT depends on what was offered. A last test sends random streams and bounds the
 * size of the replies.
 */
#include "door/telnet.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// Macros, because adjacent string literals join into one byte sequence and constants would not.
#define IAC "\xff"
#define WILL "\xfb"
#define WONT "\xfc"
#define DO "\xfd"
#define DONT "\xfe"
#define SB "\xfa"
#define SE "\xf0"

struct Out {
  std::string data, reply;
};

// A door that has sent its offer, then reads `in` in pieces of `step` bytes.
Out read_all(const std::string& in, size_t step = SIZE_MAX) {
  // The offer goes into a string of its own, so `reply` holds just what the input provoked.
  Telnet t;
  std::string offer;
  telnet_open(t, offer);
  Out o;
  // With the default step the first pass takes the whole input, and adding SIZE_MAX to 0 then ends
  // the loop.
  for (size_t i = 0; i < in.size(); i += step) {
    std::string piece = in.substr(i, step);
    telnet_read(t, reinterpret_cast<const uint8_t*>(piece.data()), piece.size(), o.data, o.reply);
  }
  return o;
}

TEST(Telnet, OffersEchoAndSuppressGoAheadOnce) {
  Telnet t;
  std::string offer;
  telnet_open(t, offer);
  EXPECT_EQ(offer, IAC WILL "\x01" IAC WILL "\x03");
  std::string again;
  telnet_open(t, again);
  // A second open on the same state must stay silent.
  EXPECT_EQ(again, "");
}

struct Case {
  const char* what;
  std::string in, data, reply;
};

const std::vector<Case>& cases() {
  // Rows with a zero byte carry the `s` suffix, as a plain literal would stop at the zero. Replies
  // depend on the option's state: after the offer, DO 1 is an acceptance and gets no answer, the
  // first DONT 1 changes the state and gets WONT 1, and the second changes nothing.
  static const std::vector<Case> table = {
      // Data.
      {"plain text", "Kay", "Kay", ""},
      {"cr nul is one enter", "a\r\0b"s, "a\rb", ""},
      {"cr lf is one enter", "a\r\nb", "a\rb", ""},
      {"cr cr lf", "\r\r\n", "\r\r", ""},
      {"bare cr before a letter kept", "\rx", "\rx", ""},
      {"bare lf kept", "\n", "\n", ""},
      {"nul alone kept", "\0"s, "\0"s, ""},
      {"iac iac is 255", "a" IAC IAC "b", "a\xff" "b", ""},
      {"high bytes pass", "\x80\xfe\xdb", "\x80\xfe\xdb", ""},
      {"del and bs", "\x7f\x08", "\x7f\x08", ""},
      {"cr, a command, then nul", "\r" IAC "\xf1" "\0"s, "\r", ""},
      // Lone commands are dropped.
      {"nop", "a" IAC "\xf1" "b", "ab", ""},
      {"go ahead, are you there, break", IAC "\xf9" IAC "\xf6" IAC "\xf3" "x", "x", ""},
      // Subnegotiation skipped whole, a doubled 255 inside it too.
      {"terminal type", IAC SB "\x18\x00" "ANSI" IAC SE "ok"s, "ok", ""},
      {"window size with 255", IAC SB "\x1f\x00\x50" IAC IAC "\x00\x19" IAC SE "z"s, "z", ""},
      {"sub cut by a command", IAC SB "\x18" IAC WILL "\x03" "q", "q", IAC DO "\x03"},
      // The answers to the offer need none back.
      {"do echo, do sga", IAC DO "\x01" IAC DO "\x03", "", ""},
      {"dont echo refuses the offer", IAC DONT "\x01", "", ""},
      {"do twice: once answered", IAC DO "\x01" IAC DO "\x01", "", ""},
      {"dont after do: wont", IAC DO "\x01" IAC DONT "\x01" IAC DONT "\x01", "", IAC WONT "\x01"},
      {"dont then do again: will", IAC DONT "\x01" IAC DO "\x01", "", IAC WILL "\x01"},
      // What the client asks of the door.
      {"do binary", IAC DO "\x00"s, "", IAC WILL "\x00"s},
      {"do binary twice", IAC DO "\x00" IAC DO "\x00"s, "", IAC WILL "\x00"s},
      {"do timing mark refused", IAC DO "\x06", "", IAC WONT "\x06"},
      {"dont unknown: nothing", IAC DONT "\x06", "", ""},
      // What the client offers.
      {"will sga accepted", IAC WILL "\x03", "", IAC DO "\x03"},
      {"will binary accepted", IAC WILL "\x00"s, "", IAC DO "\x00"s},
      {"will echo refused", IAC WILL "\x01", "", IAC DONT "\x01"},
      {"will naws refused, then its wont: nothing", IAC WILL "\x1f" IAC WONT "\x1f", "",
       IAC DONT "\x1f"},
      {"wont sga after will", IAC WILL "\x03" IAC WONT "\x03", "", IAC DO "\x03" IAC DONT "\x03"},
      {"will ttype, then text", IAC WILL "\x18" "hi\r\0"s, "hi\r", IAC DONT "\x18"},
      // Cut off: the rest waits for the next read.
      {"lone iac at the end", "a" IAC, "a", ""},
      {"verb without option", IAC DO, "", ""},
  };
  return table;
}

TEST(Telnet, ReadsDataAndAnswersNegotiation) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    Out o = read_all(c.in);
    EXPECT_EQ(o.data, c.data);
    EXPECT_EQ(o.reply, c.reply);
  }
}

// Here each command and each CR pair is split between reads, so the parser has to carry its state
// in Telnet from call to call.
TEST(Telnet, ByteByByteReadsTheSame) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    Out o = read_all(c.in, 1);
    EXPECT_EQ(o.data, c.data);
    EXPECT_EQ(o.reply, c.reply);
  }
}

TEST(Telnet, DoublesEvery255OnOutput) {
  std::string out;
  // The literal is split after \xff because the following `a` would be read as another hex digit.
  telnet_write("\xff" "a\xff\xff\r\n\x1b[0m", out);
  EXPECT_EQ(out, "\xff\xff" "a\xff\xff\xff\xff\r\n\x1b[0m");
}

// Whatever arrives, the answers stay bounded: at most one 3-byte answer per 3-byte
// command read.
TEST(Telnet, RandomStreamsGiveBoundedAnswers) {
  // The fixed seed repeats the same 200 streams on each run, so a failure can be reproduced.
  std::mt19937 rng(14);
  for (int round = 0; round < 200; ++round) {
    std::string in;
    for (int i = 0; i < 300; ++i) {
      // A quarter of the bytes are 255, a quarter lie in 0xF0 to 0xFF, where the verbs are, and
      // half are 0 to 7, which include the options 0, 1 and 3. Plain random bytes would seldom
      // form a command.
      int pick = static_cast<int>(rng() % 4);
      if (pick == 0) in += '\xff';
      else if (pick == 1) in += static_cast<char>(0xF0 + rng() % 16);
      else in += static_cast<char>(rng() % 8);
    }
    Out o = read_all(in);
    EXPECT_LE(o.reply.size(), in.size());
  }
}

}  // namespace
