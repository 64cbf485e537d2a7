// The reasons a pack or a member cannot be read, as short lower-case texts that follow
// "zyrnox: PACK/MEMBER: " in a message.
#pragma once
#include <cstddef>
#include <string>

// A member whose data libarchive refused. For a ZIP compression method that it cannot
// read the reason names the method ("compressed with Implode, a PKZIP 1 method that
// cannot be read"); other reasons say the data is damaged.
std::string data_problem(const char* libarchive_message);
// True when that message is about a method that Info-ZIP's unzip may read: the PKZIP 1
// methods (Shrink, Reduce, Implode) and Deflate64.
bool unzip_may_read(const char* libarchive_message);
// A header that could not be read: the pack is damaged (or truncated) from there on.
std::string header_problem(const char* libarchive_message);
std::string too_many_problem(size_t limit);
std::string long_names_problem(size_t count, size_t limit);
std::string encrypted_problem();
std::string missing_problem();
std::string too_large_problem(size_t budget);
// A member read only as far as `budget` bytes, and so without its SAUCE record.
std::string cut_short_problem(size_t budget);
// The same as --info says it in place of the record.
std::string cut_short_info(size_t budget);
