/*
 * Checks the saved text format against literal texts and known values: what a record writes, and
 * what reading does to a record that already holds something. The records list their fields once,
 * and `to_text` and `from_text` both work from that list. Reading changes an existing record in
 * place, so most tests prepare one with telling values, read into it and look at which fields
 * moved. A text that is not an object is refused, while a bad value inside an object only leaves
 * its own field alone.
 */
#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <limits>

#include "engine/core/saved_text.h"

namespace {

// The gap between 0 and 3 shows that the number of the enumerator is saved, not its position or
// name.
enum class Kind { a = 0, b = 3 };

struct Inner {
  int level = 2;
  std::string label = "none";
  RH_SAVED_FIELDS(level, label)
};

struct Outer {
  bool on = true;
  int count = 7;
  int64_t ticks = 0;
  float speed = 0.5f;
  Kind kind = Kind::b;
  std::string text;
  eng::Vec3 position{1, 2, 3};
  eng::Quat rotation;
  eng::Color color{0.1f, 0.2f, 0.3f, 1};
  std::vector<Inner> items;
  std::vector<float> values;
  Inner nested;
  eng::AssetRef sprite;
  RH_SAVED_FIELDS(on, count, ticks, speed, kind, text, position, rotation, color, items, values, nested, sprite)
};

// A field saved under another name than its C++ one.
struct Renamed {
  int select_clothes = 4;
  template <class V>
  void visit_fields(V&& v) {
    // The capital С inside the key is the Cyrillic letter, not the Latin C. Retyping it would give
    // a different key, and texts saved before would no longer fill the field.
    v("SelectСlothes", select_clothes);
  }
};

TEST(SavedText, WritesFieldsInDeclarationOrderWithDefaults) {
  Outer o;
  // Both parts of the reference are set, but only the id appears in the expected text; the path is
  // not written.
  o.sprite.instance_id = 42;
  o.sprite.path = "sprites/x.svg";
  std::string text = eng::saved::to_text(o);
  EXPECT_EQ(text,
            R"({"on":true,"count":7,"ticks":0,"speed":0.5,"kind":3,"text":"","position":{"x":1.0,"y":2.0,"z":3.0},)"
            R"("rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},"color":{"r":0.1,"g":0.2,"b":0.3,"a":1.0},)"
            R"("items":[],"values":[],"nested":{"level":2,"label":"none"},"sprite":{"instanceID":42}})");
}

TEST(SavedText, RoundTripsAndKeepsFieldsThatAreMissing) {
  Outer o;
  o.count = -5;
  o.ticks = int64_t(1) << 62;
  o.speed = 0.1f;
  o.items = {{1, "a"}, {9, "b"}};
  // A repeating fraction, a negative zero and a very small number. They are compared bit by bit
  // below, because -0.0f == 0.0f would hide a lost sign.
  o.values = {1.0f / 3.0f, -0.0f, 1e-30f};
  o.text = "Станция \"Север\"";
  Outer back;
  back.sprite.path = "kept.svg";
  ASSERT_TRUE(eng::saved::from_text(eng::saved::to_text(o), back));
  EXPECT_EQ(back.count, -5);
  EXPECT_EQ(back.ticks, o.ticks);
  EXPECT_EQ(std::bit_cast<uint32_t>(back.speed), std::bit_cast<uint32_t>(0.1f));
  ASSERT_EQ(back.values.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(std::bit_cast<uint32_t>(back.values[i]), std::bit_cast<uint32_t>(o.values[i]));
  EXPECT_EQ(back.items[1].label, "b");
  EXPECT_EQ(back.text, o.text);
  EXPECT_EQ(back.sprite.path, "kept.svg") << "a saved identity is never read back";

  Outer partial;
  partial.count = 11;
  // Reading merges: members absent from the text keep their values, inside `nested` too, where
  // only the label changes.
  ASSERT_TRUE(eng::saved::from_text(R"({"speed": 2.25, "nested": {"label": "x"}})", partial));
  EXPECT_EQ(partial.count, 11);
  EXPECT_EQ(partial.speed, 2.25f);
  EXPECT_EQ(partial.nested.level, 2);
  EXPECT_EQ(partial.nested.label, "x");
}

TEST(SavedText, BadValuesLeaveTheirFieldsAndNonFiniteFloatsWriteZero) {
  struct Case {
    const char* json;
  } cases[] = {
      {R"({"count": "seven"})"},       {R"({"count": 3.5})"},       {R"({"count": 99999999999})"},
      {R"({"speed": "fast"})"},        {R"({"speed": null})"},      {R"({"speed": 1e300})"},
      {R"({"on": 1})"},                {R"({"items": {"a": 1}})"},  {R"({"position": [1, 2]})"},
  };
  // Every case checks all five fields, so a bad value may neither change its own field nor disturb
  // another. 3.5 is not whole, 99999999999 does not fit an int and 1e300 does not fit a float.
  for (auto& c : cases) {
    Outer o;
    ASSERT_TRUE(eng::saved::from_text(c.json, o)) << c.json;
    EXPECT_EQ(o.count, 7) << c.json;
    EXPECT_EQ(o.speed, 0.5f) << c.json;
    EXPECT_TRUE(o.on) << c.json;
    EXPECT_TRUE(o.items.empty()) << c.json;
    EXPECT_EQ(o.position, eng::Vec3(1, 2, 3)) << c.json;
  }
  Outer whole;
  ASSERT_TRUE(eng::saved::from_text(R"({"count": 3.0})", whole));
  EXPECT_EQ(whole.count, 3) << "a whole number written with a fraction is taken";

  Outer nan;
  nan.speed = std::numeric_limits<float>::quiet_NaN();
  nan.values = {std::numeric_limits<float>::infinity()};
  std::string text = eng::saved::to_text(nan);
  EXPECT_NE(text.find("\"speed\":0.0"), std::string::npos);
  // `speed` starts at 0.5 here, so 0 can only have come from the text.
  Outer back;
  ASSERT_TRUE(eng::saved::from_text(text, back));
  EXPECT_EQ(back.speed, 0.0f);

  Outer untouched;
  EXPECT_FALSE(eng::saved::from_text("not json", untouched));
  EXPECT_FALSE(eng::saved::from_text("[1]", untouched));
  EXPECT_EQ(untouched.count, 7);
}

TEST(SavedText, FloatsUseADecimalPointWhateverTheLocale) {
  const char* previous = std::setlocale(LC_ALL, nullptr);
  // Copied because a later `setlocale` call may overwrite the string it returned before.
  std::string saved_locale = previous ? previous : "C";
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE locale installed";
  Outer o;
  o.speed = 1234.5f;
  std::string text = eng::saved::to_text(o);
  Outer back;
  bool ok = eng::saved::from_text(text, back);
  // The locale belongs to the whole process, so it is put back before the first check: a failing
  // ASSERT leaves the function at once and would pass the German locale on to later tests.
  std::setlocale(LC_ALL, saved_locale.c_str());
  EXPECT_NE(text.find("\"speed\":1234.5"), std::string::npos) << text;
  ASSERT_TRUE(ok);
  EXPECT_EQ(back.speed, 1234.5f);
}

TEST(SavedText, HandNamedFieldsKeepTheirExactKey) {
  Renamed r;
  r.select_clothes = 2;
  std::string text = eng::saved::to_text(r);
  EXPECT_EQ(text, "{\"SelectСlothes\":2}");
  Renamed back;
  ASSERT_TRUE(eng::saved::from_text(text, back));
  EXPECT_EQ(back.select_clothes, 2);
}

}  // namespace
