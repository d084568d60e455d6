// The tree-free writer and reader against the tree functions they replace: same text out, same
// fields in, for every kind of field, for hostile texts, and for random records and texts.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/core/json_text.h"
#include "engine/core/saved_text.h"

namespace {

using eng::Json;
namespace saved = eng::saved;

// `Small` has a negative value and `Wide` one above INT32_MAX, so an enum written through the
// wrong signedness or width shows up: 4000000000 forced into an int32_t would come out as
// -294967296.
enum class Small : int8_t { a = -3, b = 5 };
enum class Wide : uint32_t { x = 1, y = 4000000000u };

// The defaults are all non-zero on purpose of the checks below: a list item that could not be read
// must show 2, "none" and 1.5, which a zero-filled record would not.
struct Leaf {
  int level = 2;
  std::string label = "none";
  float weight = 1.5f;
  RH_SAVED_FIELDS(level, label, weight)
};

// One field of every kind the writer and reader handle, each list with at least one item. Several
// tests rely on the exact defaults, for instance `i32` being 7 after a refused or filtered read,
// so changing a default means changing those checks too.
struct Every {
  bool on = true;
  int8_t i8 = -8;
  uint8_t u8 = 200;
  int16_t i16 = -1600;
  uint16_t u16 = 60000;
  int32_t i32 = 7;
  uint32_t u32 = 4000000000u;
  int64_t i64 = -5;
  uint64_t u64 = 18000000000000000000ull;
  float f = 0.5f;
  double d = 0.25;
  Small small = Small::b;
  Wide wide = Wide::y;
  std::string text = "Север";
  eng::Vec2 v2{1, 2};
  eng::Vec3 v3{3, 4, 5};
  eng::Quat q;
  eng::Color color{0.1f, 0.2f, 0.3f, 1};
  eng::AssetRef sprite{"sprites/a.svg", 17};
  std::vector<int> ints{1, 2, 3};
  std::vector<float> floats{0.5f};
  std::vector<std::string> texts{"a", "b"};
  std::vector<Leaf> leaves{Leaf{}, Leaf{4, "x", 2}};
  std::vector<std::vector<int>> grid{{1}, {}, {2, 3}};
  std::vector<eng::Vec3> points{{1, 1, 1}};
  std::array<float, 3> triple{1, 2, 3};
  std::array<Leaf, 2> pair{};
  Leaf nested;
  // The order here is the order of the members in the text. A field added to the struct has to be
  // added here as well, or the comparisons below never see it.
  RH_SAVED_FIELDS(on, i8, u8, i16, u16, i32, u32, i64, u64, f, d, small, wide, text, v2, v3, q, color, sprite, ints,
                  floats, texts, leaves, grid, points, triple, pair, nested)
};

// A record that visits no field, for the edge where the text is just the braces and where an added
// member must not be preceded by a comma.
struct Nothing {
  template <class V>
  void visit_fields(V&&) {}
};

template <class R>
std::string tree_text(const R& r) {
  // The -1 asks for compact text without line breaks. The `replace` handler puts U+FFFD in place
  // of ill-formed UTF-8; with the default strict handler `dump` would throw on the broken strings
  // used below.
  return saved::to_json(r).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// What reading a text meant before: parse the whole tree, then read it.
template <class R>
bool tree_read(std::string_view text, R& r, const saved::KeyFilter& filter = {}) {
  Json::parser_callback_t callback = nullptr;
  // With no filter the callback stays null and the parser keeps everything.
  if (filter)
    callback = [&filter](int depth, Json::parse_event_t event, Json& parsed) {
      // The parser also calls back for starts, ends and plain values; answering true keeps those.
      // Answering false for a key drops that member together with its value, which is how the
      // filter takes effect on this side.
      if (event != Json::parse_event_t::key || !parsed.is_string()) return true;
      return filter(depth, parsed.get_ref<const std::string&>());
    };
  Json j = Json::parse(text, callback, /*allow_exceptions=*/false);
  // With exceptions off, a syntax error gives a discarded value instead of a throw. A well-formed
  // text whose top is a list or a scalar is refused here as well.
  if (j.is_discarded() || !j.is_object()) return false;
  return saved::from_json(j, r);
}

// Reads `text` both ways into copies of `start`; the results must agree.
template <class R>
void expect_same_read(std::string_view text, const R& start = R{}, const saved::KeyFilter& filter = {}) {
  // Both reads begin from equal copies, so a field that one reader sets and the other leaves alone
  // makes the two records differ, provided the text does not hold the starting value.
  R fast = start, tree = start;
  bool fast_ok = saved::from_text(text, fast, filter);
  bool tree_ok = tree_read(text, tree, filter);
  EXPECT_EQ(fast_ok, tree_ok) << text;
  // The records are compared through their text, which needs no equality operator on them and
  // names the differing member in the failure output.
  EXPECT_EQ(saved::to_text(fast), saved::to_text(tree)) << text;
  // Comparing the two readers is not enough for a refused text: both could have stored half of it.
  // The fast result is therefore also held against the record it started from.
  if (!fast_ok) {
    EXPECT_EQ(saved::to_text(fast), saved::to_text(start)) << "a refused text changes nothing: " << text;
  }
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

TEST(SavedTextFast, WritesTheTreeTextForEveryKindOfField) {
  // The first record is left with its defaults; each call of `add` appends another that differs
  // from the defaults only in what its lambda changes.
  std::vector<Every> records(1);
  auto add = [&](auto change) {
    Every e;
    change(e);
    records.push_back(e);
  };
  // Floats: non-finite, signed zero, denormals, extremes, exponents both ways, whole and not.
  for (float f : {kNaN, -kNaN, kInf, -kInf, -0.0f, 0.0f, std::numeric_limits<float>::denorm_min(),
                  -std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min(),
                  std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), 1e21f, 1e-7f, 1e-5f, 0.1f,
                  1.0f / 3.0f, 123456.0f, 16777216.0f, 16777217.0f, -16777215.0f, 1e15f, 1e16f, 3e38f})
    add([f](Every& e) {
      // The same float goes through each path that writes one: a plain field, a list, with its
      // sign flipped, inside a vector and inside a colour. 16777217 is past the 24 bits of a
      // float's precision, so it is stored as 16777216.
      e.f = f;
      e.floats = {f, -f};
      e.v3 = {f, 1, f};
      e.color.a = f;
    });
  // 5e-324 is the smallest denormal double, the next value the smallest normal one and
  // 1.7976931348623157e308 the largest. 123456789012345678 lies above 2^53, so it is stored
  // rounded and the writers must agree on its digits.
  for (double d : {double(kNaN), double(kInf), -0.0, 5e-324, 2.2250738585072014e-308, 1.7976931348623157e308, 1e21,
                   1e20, 1e-7, 0.1, 1.0 / 3.0, 123456789012345678.0})
    add([d](Every& e) { e.d = d; });
  // Integers at their limits.
  add([](Every& e) {
    e.i8 = INT8_MIN, e.u8 = UINT8_MAX, e.i16 = INT16_MIN, e.u16 = UINT16_MAX, e.i32 = INT32_MIN;
    e.u32 = UINT32_MAX, e.i64 = INT64_MIN, e.u64 = UINT64_MAX, e.small = Small::a, e.wide = Wide::x;
    e.ints = {INT32_MAX, INT32_MIN, 0, -1};
  });
  add([](Every& e) { e.i64 = INT64_MAX, e.u64 = 0, e.i32 = INT32_MAX, e.i8 = INT8_MAX; });
  // Strings: every control character, quotes, backslash, DEL, Cyrillic, four-byte characters
  // and ill-formed UTF-8 of every sort (truncated, overlong, surrogates, beyond U+10FFFF).
  std::string controls;
  // Starts at 0, so the string also holds a NUL; it is built byte by byte because a string made
  // from a literal would end there.
  for (int c = 0; c < 0x20; ++c) controls.push_back(char(c));
  // Literals such as "\xc2" "A" are split because a hex escape takes every hex digit that follows,
  // and A would become part of it. The long runs of x and y put an escape and a cut-off lead byte
  // far from the start of the string.
  for (std::string s : {controls, std::string("quote \" slash / back \\ del \x7f"), std::string("Ёлка, Москва — 😀"),
                        std::string("\x80"), std::string("a\xbf" "b"), std::string("\xc0\x80"), std::string("\xc1\xbf"),
                        std::string("\xc2"), std::string("\xc2" "A"), std::string("\xe2\x82"), std::string("\xe2\x82" "A"),
                        std::string("\xe0\x80\x80"), std::string("\xe0\xa0"), std::string("\xed\xa0\x80"),
                        std::string("\xed\x9f\xbf"), std::string("\xf0\x80\x80\x80"), std::string("\xf0\x9f\x98"),
                        std::string("\xf4\x8f\xbf\xbf"), std::string("\xf4\x90\x80\x80"), std::string("\xf5\x80"),
                        std::string("\xff\xfe"), std::string("ok\xe2\x82\xac\xe2\x82"), std::string(1, '\0') + "z",
                        std::string(40, 'x') + "\"" + std::string(40, 'y') + "\xd0"})
    add([s](Every& e) {
      // `s + s` lets a truncated sequence be followed by a new lead byte: "\xe2\x82" doubled
      // breaks once in the middle and once at the end, and both breaks must be replaced the way
      // the tree does it.
      e.text = s;
      e.texts = {s, "", s + s};
      e.nested.label = s;
    });
  // Empty lists and nested lists of records.
  add([](Every& e) {
    e.ints.clear(), e.floats.clear(), e.texts.clear(), e.leaves.clear(), e.grid.clear(), e.points.clear();
    e.sprite = {};
  });
  add([](Every& e) {
    e.leaves.assign(5, Leaf{-1, "deep", kNaN});
    e.grid = {{}, {}, {INT32_MIN}};
    e.sprite.instance_id = -42;
  });
  for (const Every& e : records) EXPECT_EQ(saved::to_text(e), tree_text(e));

  // Literal texts, so that a mistake shared by both writers would still be noticed.
  EXPECT_EQ(saved::to_text(Nothing{}), "{}");
  EXPECT_EQ(saved::to_text(Leaf{}), R"({"level":2,"label":"none","weight":1.5})");
}

struct Count {
  uint64_t listeners = 0;
  RH_SAVED_FIELDS(listeners)
};

TEST(SavedTextFast, ExtraMembersFollowTheRecordsOwn) {
  Leaf leaf;
  // The added members are appended to the tree after the record's own, and the comparison counts
  // on the tree keeping that order.
  Json tree = saved::to_json(leaf);
  tree["after"] = Json::object({{"listeners", size_t(3)}});
  tree["text"] = "x\ny";
  // The second argument is called with a function that writes one member per call, in the order of
  // the calls. The value may be a record (`Count`) or a plain string, whose line break must be
  // escaped.
  std::string text = saved::to_text(leaf, [](auto&& member) {
    member("after", Count{3});
    member("text", std::string("x\ny"));
  });
  EXPECT_EQ(text, tree.dump(-1, ' ', false, Json::error_handler_t::replace));
  // With no fields before it the first added member takes no comma; with neither fields nor added
  // members the braces stay empty.
  EXPECT_EQ(saved::to_text(Nothing{}, [](auto&& member) { member("n", 1); }), R"({"n":1})");
  EXPECT_EQ(saved::to_text(Nothing{}, [](auto&&) {}), "{}");
}

// The expected outcome of each text is not spelled out: whatever the tree reader makes of it,
// accepted or refused, is the right answer. A new edge case needs only its text added to the list.
TEST(SavedTextFast, ReadsWhatTheTreeReads) {
  const char* texts[] = {
      // Every field of a good text, and texts written the usual way.
      R"({"on":false,"i8":-128,"u8":255,"i16":12,"u16":0,"i32":-7,"u32":4294967295,"i64":-9223372036854775808,)"
      R"("u64":18446744073709551615,"f":-0.0,"d":5e-324,"small":-3,"wide":1,"text":"\u0416\n\ud83d\ude00",)"
      R"("v2":{"y":9},"v3":{"z":1e-45,"x":-2},"q":{"w":0.5},"color":{"a":0},"sprite":"sprites/b.svg",)"
      R"("ints":[],"floats":[1,2.5,-3e2],"texts":["x"],"leaves":[{"level":9},{}],"grid":[[5],[6,7]],)"
      R"("points":[{"x":1},{}],"triple":[7],"pair":[{"label":"p"},{"level":3},{"level":4}],"nested":{"weight":2}})",
      // Wrong kinds at every level: the field stays, and a list item of the wrong kind is a default item.
      R"({"on":1,"i32":"7","f":true,"d":null,"text":5,"v3":[1,2,3],"sprite":{"instanceID":3},"ints":{"a":1}})",
      R"({"leaves":[1,"a",null,[],{"level":"x","label":7,"weight":{}}],"grid":[1,[true,2.5,3.0]],"texts":[1,"b"]})",
      R"({"points":[[1,2,3],{"x":"1","y":null}],"triple":[null,"a",{"x":1}],"pair":[[],5],"nested":[1]})",
      R"({"v2":{"x":[1],"y":{"z":2}},"q":null,"color":"red","nested":{"level":[[[[1]]]]}})",
      // Numbers at and past the edges of the fields.
      R"({"i8":127,"u8":-0,"i16":-32769,"u16":65536,"i32":2147483648,"u32":-1,"i64":9223372036854775808})",
      R"({"i32":3.0,"i64":-9.2233720368547758e18,"u64":1.8446744073709552e19,"u8":2.5,"u16":1e2,"small":-3.0})",
      R"({"i64":9223372036854775808.0,"u64":18446744073709551616.0,"i32":2147483648.0,"i8":-129.0})",
      R"({"i64":99999999999999999999,"u64":-99999999999999999999,"f":99999999999999999999,"d":-1e-400})",
      R"({"f":3.5e38,"d":1.7976931348623157e308,"u32":4294967296,"small":128,"wide":-1})",
      R"({"f":1e-46,"floats":[3.4028235e38,3.4028236e38,1e39,-1e-50]})",
      // Duplicate members: the last one counts, whatever the one before it did.
      R"({"i32":1,"i32":2})", R"({"i32":1,"i32":"x"})", R"({"nested":{"level":5},"nested":7})",
      R"({"nested":{"level":5,"level":6},"v3":{"x":1,"x":"a"}})", R"({"ints":[1,2],"text":"a","ints":null})",
      R"({"leaves":[{"level":1,"label":"a","level":2}]})", R"({"pair":[{"weight":1,"weight":false}]})",
      // Unknown members, escaped keys, order, whitespace, a byte-order mark.
      R"({"zzz":{"a":[1,{"b":null}]},"c\u006funt":1,"i\u0033\u0032":44,"text":"t","on":false})",
      " \t\r\n{ \"i32\" : 5 , \"nested\" : { } } \n", "\xEF\xBB\xBF{\"i32\":6}", "{}",
      // Not a JSON object: refused, the record untouched.
      "", " ", "null", "[]", "[{\"i32\":1}]", "\"text\"", "12", "true", "\xEF\xBB{}", "\xEF\xBB\xBF",
      "{\"i32\":1", "{\"i32\":1,}", "{\"i32\":}", "{\"i32\" 1}", "{i32:1}", "{'i32':1}", "{\"i32\":1}}",
      "{\"i32\":1} x", "{\"i32\":1}{}", "{,}", "{\"ints\":[1,]}", "{\"ints\":[,1]}", "{\"ints\":[1 2]}",
      "{\"i32\":01}", "{\"i32\":-}", "{\"i32\":1.}", "{\"i32\":.5}", "{\"i32\":+1}", "{\"i32\":1e}", "{\"i32\":1e+}",
      "{\"i32\":NaN}", "{\"i32\":Infinity}", "{\"i32\":-0x1}", "{\"d\":1e309}", "{\"d\":-1e400}",
      "{\"zzz\":1e999}", "{\"on\":tru}", "{\"on\":truex}", "{\"on\":nul}", "{\"text\":\"a\nb\"}",
      "{\"text\":\"\\x\"}", "{\"text\":\"\\u12\"}", "{\"text\":\"\\ud800\"}", "{\"text\":\"\\ud800\\u0041\"}",
      "{\"text\":\"\\udc00\"}", "{\"text\":\"\xc0\x80\"}", "{\"text\":\"\xed\xa0\x80\"}", "{\"text\":\"\xe2\x82\"}",
      "{\"text\":\"\xff\"}", "{\"zzz\":\"\x80\"}", "{\"zzz\":[1,{\"a\":}]}", "{\"zzz\":[1,{\"a\":1,}]}",
      "{\"i32\":1 /* note */}", "{\"text\":\"abc",
  };
  for (const char* text : texts) expect_same_read<Every>(text);
  expect_same_read<Every>(std::string_view("{\"text\":\"a\0b\"}", 13));
  // The length is given so that the NUL after the closing brace stays in the view: nine bytes of
  // object and one NUL. A view made from the pointer alone would end before it.
  expect_same_read<Every>(std::string_view("{\"i32\":1}\0", 10));
  // Here the NUL is an escape of six ordinary characters, so it is part of the string's value and
  // must survive into a std::string.
  expect_same_read<Every>(std::string_view("{\"text\":\"a\\u0000b\"}", 19));
}

TEST(SavedTextFast, EveryCutOfAGoodTextIsRefused) {
  Every e;
  // The quotes make escapes and the Cyrillic letters take two bytes each, so some cuts fall inside
  // an escape and some inside a character.
  e.leaves.assign(2, Leaf{3, "Ёж \"x\"", 0.25f});
  std::string text = saved::to_text(e);
  for (size_t n = 0; n < text.size(); ++n) {
    Every r;
    // 99 is neither the default 7 nor the value in the text, so both a partial store and a reset
    // to defaults would be caught.
    r.i32 = 99;
    ASSERT_FALSE(saved::from_text(std::string_view(text).substr(0, n), r)) << n;
    ASSERT_EQ(r.i32, 99);
  }
  Every back;
  ASSERT_TRUE(saved::from_text(text, back));
  EXPECT_EQ(saved::to_text(back), text);
}

// A record that holds itself: only such a type lets a text nest the fields themselves deeply.
struct Tree {
  int v = 0;
  std::vector<Tree> kids;
  RH_SAVED_FIELDS(v, kids)
};

// Follows only the last child at each level and counts the node itself, so a record without
// children has depth 1. The texts below put the continuing chain last.
size_t tree_depth(const Tree& t) { return t.kids.empty() ? 1 : 1 + tree_depth(t.kids.back()); }

// A parsed tree copies such texts recursively (and overflows the stack on them), so these are
// checked on their own.
TEST(SavedTextFast, DeepNestingIsPassedOverWithoutRecursion) {
  // Deep enough that one stack frame per level would be likely to exhaust the stack.
  const size_t depth = 200000;
  std::string deep = std::string(depth, '[') + std::string(depth, ']');
  std::string objects;
  for (size_t i = 0; i < depth; ++i) objects += "{\"a\":";
  objects += "1" + std::string(depth, '}');

  Every e;
  // Unknown members hold the deep values, and `i32` stands between them: reading 5 shows that the
  // reader found the exact end of the first one.
  ASSERT_TRUE(saved::from_text("{\"zzz\":" + deep + ",\"i32\":5,\"zzz\":" + objects + "}", e));
  EXPECT_EQ(e.i32, 5);
  // Now the deep values sit in known fields. The outer list of `deep` is a valid list for
  // `leaves`, but its one item is a list and not a record. For `grid` the extra brackets make
  // `deep` a row, whose one item is no number and becomes 0.
  ASSERT_TRUE(saved::from_text("{\"leaves\":" + deep + ",\"nested\":" + objects + ",\"grid\":[" + deep + "]}", e));
  ASSERT_EQ(e.leaves.size(), 1u) << "the one item of the wrong kind is a default item";
  EXPECT_EQ(e.leaves[0].label, "none");
  EXPECT_EQ(e.nested.level, 2);
  EXPECT_EQ(e.grid, std::vector<std::vector<int>>{{0}});
  Every untouched;
  // This keeps all 200000 opening brackets and 100000 closing ones, so the text goes on as if
  // `zzz` had ended while half of its lists are still open.
  EXPECT_FALSE(saved::from_text("{\"zzz\":" + deep.substr(0, depth + depth / 2) + ",\"i32\":5}", untouched));
  // `i32` has been read by the time the text breaks off, and still must not reach the record.
  EXPECT_FALSE(saved::from_text("{\"i32\":5,\"zzz\":" + deep.substr(0, depth / 2), untouched));
  EXPECT_EQ(untouched.i32, 7);

  std::string nested_trees;
  // 50000 records inside each other, each the only child of the one before. The text is accepted,
  // yet the record built from it stops growing at the nesting limit, which also bounds the
  // recursion of `tree_depth`.
  for (size_t i = 0; i < depth / 4; ++i) nested_trees += "{\"v\":1,\"kids\":[";
  for (size_t i = 0; i < depth / 4; ++i) nested_trees += "]}";
  Tree t;
  ASSERT_TRUE(saved::from_text(nested_trees, t));
  EXPECT_EQ(t.v, 1);
  EXPECT_GT(tree_depth(t), 50u);
  EXPECT_LT(tree_depth(t), 200u) << "fields nested past the limit are passed over";
  // Below the limit, the tree reads the same.
  std::string shallow;
  // Each level has a small first child and then the next level, so siblings are read on the way
  // down. Forty levels and the innermost {} give the depth of 41 checked below.
  for (int i = 0; i < 40; ++i) shallow += "{\"v\":" + std::to_string(i) + ",\"kids\":[{\"v\":-1},";
  shallow += "{}";
  for (int i = 0; i < 40; ++i) shallow += "]}";
  expect_same_read<Tree>(shallow);
  ASSERT_TRUE(saved::from_text(shallow, t));
  EXPECT_EQ(tree_depth(t), 41u);
}

TEST(SavedTextFast, AFilterPassesOverTheSameMembers) {
  // Like loading a saved game: only some top members, and of list entries only some fields.
  std::string top;
  // The filter keeps state: `top` remembers the latest top member, so it works only if keys arrive
  // in text order, a member's own key before the keys inside it. Each new top key overwrites it,
  // so one read leaves nothing behind for the next.
  saved::KeyFilter filter = [&top](int depth, std::string_view key) {
    if (depth == 1) {
      top = key;
      return key != "i32" && key != "zzz";
    }
    // Depth 1 is the record, 2 the list and 3 an item of the list, so this picks the fields of the
    // leaves. `nested.level` is at depth 2 and passes.
    if (depth == 3 && top == "leaves") return key == "label";
    return true;
  };
  Every e;
  e.i32 = 1;
  e.leaves = {Leaf{5, "a", 2}, Leaf{6, "b", 3}};
  e.nested.level = 8;
  std::string text = saved::to_text(e);
  expect_same_read<Every>(text, Every{}, filter);
  // `zzz` is filtered out but its value is malformed. Passing over a member still means checking
  // it, so the whole text is refused.
  expect_same_read<Every>(R"({"leaves":[{"level":1,"label":"x","label":"y"}],"i32":4,"i32":5,"zzz":[}]})", Every{},
                          filter);
  // A filtered member of the wrong kind, or a repeated one, must have no effect at all, not even
  // resetting its field.
  expect_same_read<Every>(R"({"leaves":[{"level":1,"level":"n","label":"x"}],"i32":4,"i32":"z","nested":{"level":3}})",
                          Every{}, filter);
  Every r;
  // The text says 1 for `i32` and 6 for the second leaf's `level`; the results are 7 and 2, the
  // defaults of a new record and of a new list item.
  ASSERT_TRUE(saved::from_text(text, r, filter));
  EXPECT_EQ(r.i32, 7) << "filtered out";
  ASSERT_EQ(r.leaves.size(), 2u);
  EXPECT_EQ(r.leaves[1].label, "b");
  EXPECT_EQ(r.leaves[1].level, 2) << "filtered out";
  EXPECT_EQ(r.nested.level, 8);
}

// ---- random records and texts, with a fixed seed ----

class Random {
 public:
  explicit Random(uint32_t seed) : gen_(seed) {}
  // Uniform over 0 to n - 1. `n` has to be at least 1, since 0 - 1 wraps round to the largest
  // uint32_t.
  uint32_t below(uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(gen_); }
  bool chance(uint32_t in) { return below(in) == 0; }
  uint64_t bits() { return (uint64_t(gen_()) << 32) | gen_(); }
  float any_float() {
    uint32_t b = uint32_t(bits());
    // One time in three an exact eighth between -125 and 124.875, otherwise any bit pattern at
    // all, NaNs, infinities and denormals included.
    return chance(3) ? float(int(below(2000)) - 1000) / 8 : std::bit_cast<float>(b);
  }
  double any_double() { return chance(3) ? double(int(below(2000)) - 1000) / 16 : std::bit_cast<double>(bits()); }
  std::string any_string() {
    // Whole characters mixed with fragments of UTF-8. Neighbours can complete each other:
    // "\xe2\x82" followed by "\x80" is the valid U+2080, while either alone is ill-formed.
    static const std::string pieces[] = {"a", "Ж", "😀", "\"", "\\", "\n", "\x01", "\x7f", "\xc3", "\x80", "\xe2\x82",
                                         "\xed\xa0\x80", "\xf4\x90", "/", "\u20ac", "\xff"};
    std::string s;
    for (uint32_t n = below(6); n > 0; --n) s += pieces[below(std::size(pieces))];
    return s;
  }
  template <class I>
  I any_int() {
    // Keeps the low bits, so each value of a narrow type is equally likely, the negative ones
    // included.
    return I(bits());
  }

 private:
  std::mt19937 gen_;
};

// Arguments in braces are evaluated left to right, so the draws happen in a fixed order and a seed
// repeats the same record.
Leaf random_leaf(Random& r) { return Leaf{r.any_int<int>(), r.any_string(), r.any_float()}; }

Every random_every(Random& r) {
  Every e;
  e.on = r.chance(2);
  e.i8 = r.any_int<int8_t>(), e.u8 = r.any_int<uint8_t>(), e.i16 = r.any_int<int16_t>();
  e.u16 = r.any_int<uint16_t>(), e.i32 = r.any_int<int32_t>(), e.u32 = r.any_int<uint32_t>();
  e.i64 = r.any_int<int64_t>(), e.u64 = r.any_int<uint64_t>();
  e.f = r.any_float(), e.d = r.any_double();
  // Both enums have a fixed underlying type, so a number without a name is a valid value and has
  // to be written and read like the named ones.
  e.small = Small(r.any_int<int8_t>()), e.wide = Wide(r.any_int<uint32_t>());
  e.text = r.any_string();
  e.v2 = {r.any_float(), r.any_float()};
  e.v3 = {r.any_float(), r.any_float(), r.any_float()};
  e.q = {r.any_float(), r.any_float(), r.any_float(), r.any_float()};
  e.color = {r.any_float(), r.any_float(), r.any_float(), r.any_float()};
  e.sprite = {r.any_string(), r.any_int<int>()};
  e.ints.resize(r.below(4));
  for (auto& i : e.ints) i = r.any_int<int>();
  e.floats.resize(r.below(4));
  for (auto& f : e.floats) f = r.any_float();
  e.texts.resize(r.below(3));
  for (auto& t : e.texts) t = r.any_string();
  e.leaves.resize(r.below(3));
  for (auto& l : e.leaves) l = random_leaf(r);
  e.grid.resize(r.below(3));
  // A row is nought to two copies of one value; empty rows inside a non-empty grid are wanted.
  for (auto& row : e.grid) row.assign(r.below(3), r.any_int<int>());
  e.triple = {r.any_float(), r.any_float(), r.any_float()};
  e.pair = {random_leaf(r), random_leaf(r)};
  e.nested = random_leaf(r);
  return e;
}

TEST(SavedTextFast, RandomRecordsWriteTheTreeTextAndReadBack) {
  Random r(20240611);
  for (int n = 0; n < 400; ++n) {
    Every e = random_every(r);
    std::string text = saved::to_text(e);
    // The assertion stops at the first differing record and prints its index, which with the fixed
    // seed is enough to find it again.
    ASSERT_EQ(text, tree_text(e)) << n;
    expect_same_read<Every>(text);
  }
}

// A random JSON value; `depth` bounds its nesting.
std::string random_value(Random& r, int depth) {
  static const char* scalars[] = {"0", "-0", "1", "-1", "3.0", "2.5", "1e2", "-1e-400", "127", "128", "-129", "255",
                                  "256", "65536", "2147483647", "2147483648", "-2147483649", "4294967296",
                                  "9223372036854775807", "9223372036854775808", "18446744073709551616", "1e20",
                                  "3.5e38", "1e-45", "true", "false", "null", "\"\"", "\"x\"", "\"Жук\"",
                                  "\"a\\\"b\\u0041\\ud83d\\ude00\"", "\"sprites/c.svg\""};
  // Eight picks in ten give a scalar, one a list and one an object. At depth 0 only scalars are
  // left, which ends the recursion.
  uint32_t pick = r.below(depth > 0 ? 10 : 8);
  if (pick < 8) return scalars[r.below(std::size(scalars))];
  std::string out;
  uint32_t n = r.below(4);
  if (pick == 8) {
    out = "[";
    for (uint32_t i = 0; i < n; ++i) out += (i ? "," : "") + random_value(r, depth - 1);
    return out + "]";
  }
  // Mostly names of real fields of leaves, vectors, rotations and colours, so that values of the
  // wrong kind land in fields that exist. A name can be drawn twice, which gives duplicate
  // members.
  static const char* keys[] = {"level", "label", "weight", "x", "y", "z", "w", "r", "a", "other"};
  out = "{";
  for (uint32_t i = 0; i < n; ++i)
    out += std::string(i ? "," : "") + "\"" + keys[r.below(std::size(keys))] + "\":" + random_value(r, depth - 1);
  return out + "}";
}

// The text of a random record with members dropped, doubled, swapped for random values, and
// sometimes damaged (a cut, or one byte changed).
std::string random_text(Random& r) {
  // The record goes through the tree so that its members can be changed one at a time before the
  // text is put together by hand.
  Json tree = saved::to_json(random_every(r));
  std::string out = "{";
  bool first = true;
  auto member = [&](const std::string& key, const std::string& value) {
    out += (first ? "" : ",") + ("\"" + key + "\":") + value;
    first = false;
  };
  for (auto& [key, value] : tree.items()) {
    if (r.chance(5)) continue;
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (r.chance(4)) text = random_value(r, 3);
    if (r.chance(6) && text.size() > 2 && (text[0] == '{' || text[0] == '[')) {
      // A random value in place of one item or member.
      size_t comma = text.find(',');
      // The value goes in after the first comma: [1,2,3] becomes [1,X,2,3]. In an object a value
      // without a key makes the text malformed, and the comma may also lie inside a string, so
      // this is one more source of refused texts.
      if (comma != std::string::npos) text = text.substr(0, comma + 1) + random_value(r, 2) + text.substr(comma);
    }
    member(key, text);
    // The second copy follows the first, so the random value is the one that counts.
    if (r.chance(10)) member(key, random_value(r, 2));
    if (r.chance(10)) member("unknown", random_value(r, 3));
  }
  out += "}";
  // The new size is below the old one, so at least the closing brace is lost.
  if (r.chance(8)) out.resize(r.below(uint32_t(out.size())));
  if (r.chance(8)) out[r.below(uint32_t(out.size()))] = "{}[]\",:0-e. \x80"[r.below(13)];
  return out;
}

TEST(SavedTextFast, RandomTextsReadAsTheTreeReadsThem) {
  Random r(77);
  int refused = 0;
  for (int n = 0; n < 3000; ++n) {
    std::string text = random_text(r);
    Every start;
    // Differs from the default 7, so a reader that starts from a fresh record instead of the given
    // one is found out whenever `i32` is dropped.
    start.i32 = -77;
    expect_same_read<Every>(text, start);
    if (!Json::accept(text)) ++refused;
    // The helper uses EXPECT, which does not stop the test; without this one fault could be
    // reported for thousands of texts.
    if (HasFailure()) break;
  }
  // Guards the generator: if it stopped producing malformed texts, the comparison would pass while
  // no longer testing refusals.
  EXPECT_GT(refused, 100) << "the damaged texts are a fair share";
}

TEST(SavedTextFast, TheReaderTakesExactlyTheTextsTheParserTakes) {
  Random r(5);
  for (int n = 0; n < 3000; ++n) {
    // Any JSON value may stand at the top here, not only an object, because this checks the syntax
    // alone and no record is filled.
    std::string text = random_value(r, 4);
    if (r.chance(2)) text = " " + text + "\n";
    // Index 16 is the literal's closing NUL, so that byte can be put in too. The changed text may
    // still be valid, for instance when a digit becomes 0.
    if (r.chance(3) && !text.empty()) text[r.below(uint32_t(text.size()))] = "{}[]\",:0-e.+ \\ux"[r.below(17)];
    eng::json_text::JsonReader in(text);
    in.skip_value();
    // `skip_value` reports nothing here; `at_end` must be false both after a syntax error and when
    // something other than whitespace follows the value.
    bool taken = in.at_end();
    ASSERT_EQ(taken, Json::accept(text)) << text;
  }
}

}  // namespace
