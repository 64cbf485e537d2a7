// --index and --find: fields escaped for TSV and JSON, whole runs over a folder with a
// pack, a SAUCE record and hostile names read back line by line, the terms of --find,
// and the progress line on a clock the test turns.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "output/index.h"
#include "tests/support/in_temp_dir.h"
#include "tests/support/pack_builder.h"
#include "tests/support/sauce_bytes.h"
#include "tests/support/shell_run.h"
#include "tests/support/temp_dir.h"

namespace {

using test_support::read_file;
using test_support::write_file;

// The SHA-256 of "abc", from the standard's examples.
constexpr const char* kAbcHash = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

// A place as TSV: escaped as a field, but a DOS name's byte (0x8E Ä, 0xE9 Θ, 0xFF a
// blank by the PC's chart) as the letter the viewer shows.
TEST(IndexEscapes, TsvPlaces) {
  const struct {
    std::string in, tsv;
  } kCases[] = {
      {"p.zip/\x8E\tb.ANS", "p.zip/\xC3\x84\\tb.ANS"},
      {"Ren\xE9\xFF", "Ren\xCE\x98 "},
      {"caf\xC3\xA9", "caf\xC3\xA9"},
      {"\x1B[2J\xC2\x9B" "1m\\", "\\x1b[2J\\xc2\\x9b1m\\\\"},
  };
  for (const auto& c : kCases) EXPECT_EQ(tsv_name(c.in), c.tsv) << c.in;
}

TEST(IndexEscapes, TsvAndJsonFields) {
  const struct {
    std::string in, tsv, json;
  } kCases[] = {
      {"plain name.ans", "plain name.ans", "\"plain name.ans\""},
      {"a\tb\nc\rd", "a\\tb\\nc\\rd", "\"a\\tb\\nc\\rd\""},
      {"back\\slash \"q\"", "back\\\\slash \"q\"", "\"back\\\\slash \\\"q\\\"\""},
      {"\x1B[2J\x7F\x01", "\\x1b[2J\\x7f\\x01", "\"\\u001b[2J\\u007f\\u0001\""},
      {"\b\f", "\\x08\\x0c", "\"\\b\\f\""},
      {"\xC2\x9B" "31m", "\\xc2\\x9b31m", "\"\\u009b31m\""},           // C1 CSI in UTF-8
      {"caf\xC3\xA9 \xE2\x96\x88", "caf\xC3\xA9 \xE2\x96\x88", "\"caf\xC3\xA9 \xE2\x96\x88\""},
      {"\xFF\x80", "\\xff\\x80", "\"\\udcff\\udc80\""},                 // not UTF-8
      {"\xC0\xAF", "\\xc0\\xaf", "\"\\udcc0\\udcaf\""},                 // overlong '/'
      {"\xED\xA0\x80", "\\xed\\xa0\\x80", "\"\\udced\\udca0\\udc80\""},  // a surrogate
      {"\xE2\x96", "\\xe2\\x96", "\"\\udce2\\udc96\""},                 // cut short
      {"\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80", "\"\\udcf4\\udc90\\udc80\\udc80\""},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(tsv_field(c.in), c.tsv) << c.in;
    EXPECT_EQ(json_string(c.in), c.json) << c.in;
  }
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  for (size_t nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1)
    lines.push_back(text.substr(at, nl - at));
  if (at < text.size()) lines.push_back(text.substr(at));
  return lines;
}

int64_t still() { return 0; }

// A folder of loose pictures, one with a hostile SAUCE record, one with a hostile name,
// files that are not shown, a ZIP of one picture, and a folder with a ZIP of two
// pictures and an image.
class IndexRun : public test_support::InTempDir {
 protected:
  IndexRun() : InTempDir("zrx-index") {}

  void SetUp() override {
    InTempDir::SetUp();
    sauce_test::Fields f;
    f.title = "Tab\there";
    f.author = "\x1B[2Jx";
    f.group = "\x80\x9A";  // C-cedilla, U-umlaut in code page 437
    f.date = "19940512";
    f.font = "IBM VGA";
    f.flags = 1;
    sauced_ = "A\r\nB\r\nC\r\n\x1A" + sauce_test::record(f);
    ASSERT_TRUE(write_file("abc.ans", "abc"));
    ASSERT_TRUE(write_file("sauced.ans", sauced_));
    ASSERT_TRUE(write_file("bad\tname\xFF.ans", "abc"));
    ASSERT_TRUE(write_file(".hidden.ans", "abc"));
    ASSERT_TRUE(write_file("notes.gif", "GIF89a"));
    ASSERT_EQ(mkdir("sub", 0700), 0);
    const std::string zip = test_support::build_pack(
        test_support::PackForm::ZipDeflated,
        {{"ONE.ANS", "abc"}, {"pic.gif", "GIF89a"}, {"TWO.TXT", "x\r\ny\r\n"}});
    ASSERT_TRUE(write_file("sub/pack.zip", zip));
    ASSERT_TRUE(write_file("a.zip", test_support::build_pack(test_support::PackForm::ZipStored,
                                                             {{"IN.ANS", "abc"}})));
    std::string out;
    ASSERT_EQ(test_support::run_shell("printf 'x\\r\\ny\\r\\n' | sha256sum", out), 0);
    two_hash_ = out.substr(0, 64);
    ASSERT_EQ(test_support::run_shell("sha256sum sauced.ans", out), 0);
    sauced_hash_ = out.substr(0, 64);
  }

  // The run's standard output and standard error, and its status.
  int run(const std::vector<std::string>& places, const IndexRequest& req, std::string& out,
          std::string& err) {
    std::FILE* o = std::tmpfile();
    std::FILE* e = std::tmpfile();
    const int status = run_index(places, req, o, e, still);
    out = slurp(o), err = slurp(e);
    return status;
  }

  static std::string slurp(std::FILE* f) {
    std::string s;
    std::rewind(f);
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, n);
    std::fclose(f);
    return s;
  }

  std::string sauced_, two_hash_, sauced_hash_;
};

TEST_F(IndexRun, TsvRowsOfAFolderAndItsPack) {
  std::string out, err;
  EXPECT_EQ(run({"."}, {}, out, err), 0);
  EXPECT_EQ(err, "");
  const std::vector<std::string> want = {
      "place\tformat\twidth\theight\ttitle\tauthor\tgroup\tdate\tfont\tflags\tsize\tsha256",
      std::string("abc.ans\tANSI\t80\t1\t\t\t\t\t\t\t3\t") + kAbcHash,
      std::string("bad\\tname .ans\tANSI\t80\t1\t\t\t\t\t\t\t3\t") + kAbcHash,
      "sauced.ans\tANSI\t80\t3\tTab\\there\t\\x1b[2Jx\t\xC3\x87\xC3\x9C\t1994-05-12\tIBM VGA\t1\t138\t" +
          sauced_hash_,
      std::string("a.zip/IN.ANS\tANSI\t80\t1\t\t\t\t\t\t\t3\t") + kAbcHash,  // after the loose files
      std::string("sub/pack.zip/ONE.ANS\tANSI\t80\t1\t\t\t\t\t\t\t3\t") + kAbcHash,
      "sub/pack.zip/TWO.TXT\tANSI\t80\t2\t\t\t\t\t\t\t6\t" + two_hash_,
  };
  EXPECT_EQ(lines_of(out), want);
}

TEST_F(IndexRun, JsonObjectsOfNamedPlaces) {
  IndexRequest req;
  req.form = IndexForm::Json;
  std::string out, err;
  EXPECT_EQ(run({"sauced.ans", "sub/pack.zip/ONE.ANS"}, req, out, err), 0);
  const std::vector<std::string> want = {
      "{\"place\":\"sauced.ans\",\"format\":\"ANSI\",\"width\":80,\"height\":3,"
      "\"title\":\"Tab\\there\",\"author\":\"\\u001b[2Jx\",\"group\":\"\xC3\x87\xC3\x9C\","
      "\"date\":\"1994-05-12\",\"font\":\"IBM VGA\",\"flags\":1,\"size\":138,\"sha256\":\"" +
          sauced_hash_ + "\"}",
      std::string("{\"place\":\"sub/pack.zip/ONE.ANS\",\"format\":\"ANSI\",\"width\":80,"
                  "\"height\":1,\"title\":null,\"author\":null,\"group\":null,\"date\":null,"
                  "\"font\":null,\"flags\":null,\"size\":3,\"sha256\":\"") +
          kAbcHash + "\"}",
  };
  EXPECT_EQ(lines_of(out), want);
}

// What cannot be read is said on standard error, status 1, and the rest is still listed.
TEST_F(IndexRun, FailuresAreReportedAndTheRestListed) {
  ASSERT_TRUE(write_file("locked.ans", "abc", 0));
  std::string out, err;
  const bool root = geteuid() == 0;
  EXPECT_EQ(run({"nothing-here", "abc.ans", "sub/pack.zip/NONE.ANS", "locked.ans"}, {}, out, err), 1);
  const std::vector<std::string> got = lines_of(out);
  ASSERT_EQ(got.size(), root ? 3u : 2u);
  EXPECT_TRUE(got[1].starts_with("abc.ans\t"));
  EXPECT_NE(err.find("zyrnox: nothing-here: "), std::string::npos) << err;
  EXPECT_NE(err.find("zyrnox: sub/pack.zip/NONE.ANS: "), std::string::npos) << err;
  if (!root) {
    EXPECT_NE(err.find("zyrnox: locked.ans: "), std::string::npos) << err;
  }
}

TEST_F(IndexRun, FindPrintsTheMatchingPlaces) {
  const struct {
    std::vector<std::string> terms;
    std::vector<std::string> want;
  } kCases[] = {
      {{"title=TAB"}, {"sauced.ans"}},
      {{"group=\xC3\x87"}, {"sauced.ans"}},
      {{"year=1994"}, {"sauced.ans"}},
      {{"year=1990-1993"}, {}},
      {{"width=80", "author=x"}, {"sauced.ans"}},
      {{"width=81-"}, {}},
      {{"format=ansi"}, {"abc.ans", "bad\\tname .ans", "sauced.ans", "a.zip/IN.ANS", "sub/pack.zip/ONE.ANS",
                         "sub/pack.zip/TWO.TXT"}},
      {{"words=here tab"}, {"sauced.ans"}},
      {{"words=here nowhere"}, {}},
  };
  for (const auto& c : kCases) {
    IndexRequest req;
    req.finding = true;
    for (const std::string& t : c.terms) {
      const std::optional<FindTerm> term = find_term_named(t);
      ASSERT_TRUE(term) << t;
      req.find.push_back(*term);
    }
    std::string out, err;
    EXPECT_EQ(run({"."}, req, out, err), 0);
    EXPECT_EQ(lines_of(out), c.want) << c.terms[0];
  }
}

TEST(FindTerms, RefusedTerms) {
  for (const char* t : {"author", "author=", "colour=red", "year=x", "width=9-1", "width=-",
                        "format=gif", "title=   ", "width=1.5", "year=+1994"})
    EXPECT_FALSE(find_term_named(t)) << t;
  const std::optional<FindTerm> w = find_term_named("WIDTH=-160");
  ASSERT_TRUE(w);
  EXPECT_EQ(w->low, 0);
  EXPECT_EQ(w->high, 160);
}

TEST(FindTerms, ARecordWithoutADateHasNoYear) {
  IndexRow row;
  row.has_sauce = true;
  row.date = "";
  EXPECT_FALSE(row_matches(row, *find_term_named("year=0-9999")));
  row.date = "1994-05-12";
  EXPECT_TRUE(row_matches(row, *find_term_named("year=1994-")));
}

// Nothing in the first second; then a line each second, with the count so far.
TEST(IndexProgressLine, FromTheFirstSecondOnOnceASecond) {
  int64_t now = 5000;
  std::FILE* err = std::tmpfile();
  IndexProgress p(err, [&] { return now; }, false);
  const struct {
    int64_t at;
    size_t done;
  } kSteps[] = {{5100, 1}, {5999, 2}, {6000, 3}, {6500, 4}, {7000, 5}, {9000, 6}};
  for (const auto& s : kSteps) {
    now = s.at;
    p.count(s.done);
  }
  p.end(7);
  std::rewind(err);
  char buf[256] = {};
  const size_t n = std::fread(buf, 1, sizeof buf - 1, err);
  std::fclose(err);
  EXPECT_EQ(std::string(buf, n), "zyrnox: 3 pictures\nzyrnox: 5 pictures\nzyrnox: 6 pictures\n");
}

}  // namespace
