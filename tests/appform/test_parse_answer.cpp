// The answer rules of a typed line: what is kept, what is cut, what refuses the line.
#include <gtest/gtest.h>

#include <string>

#include "appform/form_io.h"

namespace {

struct Case {
  const char* line;
  bool accepted;
  const char* answer;  // when accepted
};

constexpr Case kCases[] = {
    // Plain words: leading and trailing blanks go, inner blanks stay.
    {"", true, ""},
    {"   ", true, ""},
    {"Tarnwolf", true, "Tarnwolf"},
    {"   Tarnwolf   ", true, "Tarnwolf"},
    {"  two  words  ", true, "two  words"},
    // A double quote not at the start is an ordinary character.
    {"12\" disk", true, "12\" disk"},
    {"say \"hi\"", true, "say \"hi\""},
    {"a\"b,", false, ""},
    // A comma in an unquoted answer refuses the line, wherever it stands.
    {"Montreal, Canada", false, ""},
    {"Montreal,", false, ""},
    {",", false, ""},
    {"  ,  ", false, ""},
    // Quoted: everything up to the next quote, blanks inside kept, commas allowed.
    {"\"Montreal, Canada\"", true, "Montreal, Canada"},
    {"   \"  padded  \"", true, "  padded  "},
    {"\"\"", true, ""},
    {"\"closed\"   ", true, "closed"},
    // No closing quote: up to the end of the line, trailing blanks included.
    {"\"open, ended  ", true, "open, ended  "},
    {"\"", true, ""},
    // After the closing quote only blanks may follow.
    {"\"word\" more", false, ""},
    {"\"word\",", false, ""},
    {"\"word\"\"", false, ""},
    {"\"a\"b\"", false, ""},
    // Bytes above 127 are ordinary.
    {"\xFE\xC4 \xFA", true, "\xFE\xC4 \xFA"},
};

TEST(ParseAnswer, RulesOfTheTypedLine) {
  for (const Case& c : kCases) {
    std::string answer = "before";
    const bool accepted = parse_answer(c.line, answer);
    EXPECT_EQ(accepted, c.accepted) << "line [" << c.line << "]";
    EXPECT_EQ(answer, c.accepted ? std::string(c.answer) : std::string("before"))
        << "line [" << c.line << "]";
  }
}

TEST(ParseAnswer, AnswerOfFullLengthLineKeepsEveryByte) {
  const std::string line(255, 'x');
  std::string answer;
  ASSERT_TRUE(parse_answer(line, answer));
  EXPECT_EQ(answer, line);
}

}  // namespace
