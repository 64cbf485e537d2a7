// Short texts for why a pack or a member cannot be read.
#include "sources/pack_problem.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

// ZIP compression methods by number, as PKWARE's application note names them.
struct Method {
  int number;
  std::string_view name;
  std::string_view family;
};
// A method without a row here, such as plain Deflate (8), gets the general text with its number
// from data_problem. The family text is placed straight before " that cannot be read", so it
// carries its own article.
constexpr Method kZipMethods[] = {
    {1, "Shrink", "a PKZIP 1 method"},   {2, "Reduce", "a PKZIP 1 method"},
    {3, "Reduce", "a PKZIP 1 method"},   {4, "Reduce", "a PKZIP 1 method"},
    {5, "Reduce", "a PKZIP 1 method"},   {6, "Implode", "a PKZIP 1 method"},
    {7, "Tokenize", "an old method"},    {9, "Deflate64", "a PKZIP 4 method"},
    {10, "PKWARE DCL Implode", "an old method"},
};

// This has to match libarchive's wording letter for letter. With other wording zip_method_of gives
// -1: the member is then reported as damaged data, and unzip_may_read says no.
constexpr std::string_view kMethodMessage = "Unsupported ZIP compression method (";

// The method number of libarchive's message for a ZIP method it cannot read, or -1.
int zip_method_of(std::string_view message) {
  size_t at = message.find(kMethodMessage);
  if (at == std::string_view::npos) return -1;
  // A copy of at most five characters gives strtol the ending null that a string_view lacks, and
  // keeps the number well inside an int.
  std::string digits(message.substr(at + kMethodMessage.size(), 5));
  char* end = nullptr;
  long n = std::strtol(digits.c_str(), &end, 10);
  // When strtol has not moved, there were no digits. The -1 keeps that case apart from method 0,
  // which is a real number.
  return end == digits.c_str() ? -1 : int(n);
}

// `what`, and libarchive's own text in brackets when it gave one, with any control byte
// as '?' so that it reads as one line.
std::string with_detail(const char* what, const char* message) {
  if (message == nullptr || *message == '\0') return what;
  std::string s = message;
  // The cast keeps bytes from 128 up as they are; where char is signed they would be negative, and
  // so would turn into '?'.
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 32) c = '?';
  return std::string(what) + " (" + s + ")";
}

}  // namespace

std::string data_problem(const char* libarchive_message) {
  std::string_view message = libarchive_message ? libarchive_message : "";
  int number = zip_method_of(message);
  // A number of -1 matches no row and fails the test after the loop too, so it ends as "damaged
  // data" with libarchive's text. Method 6 gives "compressed with Implode, a PKZIP 1 method that
  // cannot be read".
  for (const Method& m : kZipMethods) {
    if (m.number == number)
      return "compressed with " + std::string(m.name) + ", " + std::string(m.family) +
             " that cannot be read";
  }
  if (number >= 0)
    return "compressed with ZIP method " + std::to_string(number) + ", which cannot be read";
  return with_detail("damaged data", libarchive_message);
}

bool unzip_may_read(const char* libarchive_message) {
  const int number = zip_method_of(libarchive_message ? libarchive_message : "");
  return (number >= 1 && number <= 6) || number == 9;
}

std::string header_problem(const char* libarchive_message) {
  return with_detail("damaged or truncated pack", libarchive_message);
}

std::string too_many_problem(size_t limit) {
  return "more than " + std::to_string(limit) + " entries; only the first " +
         std::to_string(limit) + " are listed";
}

std::string long_names_problem(size_t count, size_t limit) {
  return std::to_string(count) + (count == 1 ? " entry" : " entries") + " with a name over " +
         std::to_string(limit) + " bytes left out";
}

std::string encrypted_problem() { return "encrypted, cannot be shown"; }

std::string missing_problem() { return "not in the pack"; }

std::string cut_short_problem(size_t budget) {
  // The shift gives whole MiB, rounded down: 1048576 bytes read as 1, and a budget below that
  // would read as 0.
  return "larger than " + std::to_string(budget >> 20) +
         " MiB; read only that far, without its SAUCE record";
}

std::string cut_short_info(size_t budget) {
  return "SAUCE record not read: only the first " + std::to_string(budget >> 20) +
         " MiB of the member is read";
}

std::string too_large_problem(size_t budget) {
  return "unpacks to more than " + std::to_string(budget >> 20) +
         " MiB; the members after that are not read";
}
