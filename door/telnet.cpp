// The telnet reader as a state machine over single bytes, and the option rules as tables.
#include "door/telnet.h"

using namespace telnet;

namespace {

enum State : uint8_t { kData, kCommand, kOption, kSub, kSubIac };
enum Side : uint8_t { kOff, kOn, kAsked };  // kAsked: offered, no answer yet

// Which options each side may have on.
bool door_may(uint8_t opt) { return opt == kEcho || opt == kSuppressGoAhead || opt == kBinary; }
bool client_may(uint8_t opt) { return opt == kSuppressGoAhead || opt == kBinary; }

void send(std::string& reply, uint8_t verb, uint8_t opt) {
  reply += static_cast<char>(kIac);
  reply += static_cast<char>(verb);
  reply += static_cast<char>(opt);
}

// DO / DONT: the client asks the door to turn an option on or off.
void door_side(uint8_t& side, bool on, uint8_t opt, std::string& reply) {
  if (on) {
    if (side == kOn) return;
    if (side == kAsked) {  // the answer to the door's own offer
      side = kOn;
      return;
    }
    if (door_may(opt)) {
      side = kOn;
      return send(reply, kWill, opt);
    }
    return send(reply, kWont, opt);
  }
  if (side == kOff) return;
  const bool was_on = side == kOn;
  side = kOff;  // a refusal of an offer needs no answer
  if (was_on) send(reply, kWont, opt);
}

// WILL / WONT: the client offers or withdraws an option of its own side.
void client_side(uint8_t& side, bool on, uint8_t opt, std::string& reply) {
  if (on) {
    if (side == kOn) return;
    if (client_may(opt)) {
      side = kOn;
      return send(reply, kDo, opt);
    }
    return send(reply, kDont, opt);
  }
  if (side != kOn) return;
  side = kOff;
  send(reply, kDont, opt);
}

void negotiate(Telnet& t, uint8_t opt, std::string& reply) {
  switch (t.verb) {
    case kDo: return door_side(t.ours[opt], true, opt, reply);
    case kDont: return door_side(t.ours[opt], false, opt, reply);
    case kWill: return client_side(t.theirs[opt], true, opt, reply);
    default: return client_side(t.theirs[opt], false, opt, reply);
  }
}

void data_byte(Telnet& t, uint8_t b, std::string& data) {
  const bool after_cr = t.after_cr;
  t.after_cr = b == '\r';
  if (after_cr && (b == 0 || b == '\n')) return;
  data += static_cast<char>(b);
}

void command(Telnet& t, uint8_t b, std::string& data) {
  t.state = kData;
  if (b == kIac) return data_byte(t, b, data);
  if (b == kSb) t.state = kSub;
  if (b >= kWill) {
    t.verb = b;
    t.state = kOption;
  }
  // NOP, GA, AYT, BRK and the other lone commands: nothing to do.
}

void feed(Telnet& t, uint8_t b, std::string& data, std::string& reply) {
  switch (t.state) {
    case kData:
      if (b == kIac) t.state = kCommand;
      else data_byte(t, b, data);
      return;
    case kCommand: return command(t, b, data);
    case kOption:
      t.state = kData;
      return negotiate(t, b, reply);
    case kSub:
      if (b == kIac) t.state = kSubIac;
      return;
    default:  // kSubIac: SE ends it, IAC IAC is a 255 inside it, anything else a command
      if (b == kSe) t.state = kData;
      else if (b == kIac) t.state = kSub;
      else command(t, b, data);
      return;
  }
}

}  // namespace

void telnet_open(Telnet& t, std::string& reply) {
  for (uint8_t opt : {kEcho, kSuppressGoAhead}) {
    if (t.ours[opt] != kOff) continue;
    t.ours[opt] = kAsked;
    send(reply, kWill, opt);
  }
}

void telnet_read(Telnet& t, const uint8_t* in, size_t n, std::string& data, std::string& reply) {
  for (size_t i = 0; i < n; ++i) feed(t, in[i], data, reply);
}

void telnet_write(std::string_view bytes, std::string& out) {
  for (char c : bytes) {
    out += c;
    if (static_cast<uint8_t>(c) == kIac) out += c;
  }
}
