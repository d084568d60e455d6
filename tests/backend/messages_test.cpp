// Encoding and behaviour of the protocol's messages: protoc's C++ plus MessageBehaviour.
// Deprecated fields stay in the schema and on the wire, so these tests use them on purpose.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <google/protobuf/descriptor.pb.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "commons.pb.h"
#include "game/backend/MessageBehaviour.h"
#include "identity.pb.h"
#include "kiv/kiv_identity.pb.h"
#include "kiv/kiv_profile.pb.h"
#include "profile.pb.h"

namespace proto = Korvath::Meta::Protocol;
namespace kiv = Korvath::Meta::Protocol::Kiv;
using google::protobuf::Message;
using rh::backend::MessageEquals;
using rh::backend::MessageHash;
using rh::backend::MessageToString;

namespace {

// Prints bytes as lowercase pairs with one space between them, the notation of the expected
// strings below. The loop variable is unsigned char so that c >> 4 stays within 0..15. A negative
// char would index before the digit table.
std::string hex(const std::string& bytes) {
  static const char* d = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    // Keyed on the output, not on a counter, so there is no leading or trailing space and empty
    // input gives "".
    if (!out.empty()) out += ' ';
    out += d[c >> 4];
    out += d[c & 15];
  }
  return out;
}

// Serializes a message and checks ByteSizeLong along the way, so each caller also tests the size
// calculation. The checks are EXPECT because the ASSERT macros return without a value and cannot
// be used in a function that returns one.
std::string bytes_of(const Message& m) {
  std::string s;
  EXPECT_TRUE(m.SerializeToString(&s));
  EXPECT_EQ(s.size(), m.ByteSizeLong()) << "the size must match what is written";
  return s;
}

// The inverse of hex: two digits per byte and exactly one separator, since the index moves by
// three. The loop condition amounts to i < text.size(), so "0a 01" (five characters) reads at 0
// and 3, and "" gives no bytes.
std::string unhex(const std::string& text) {
  std::string out;
  for (size_t i = 0; i + 1 < text.size() + 1; i += 3) out += char(std::stoi(text.substr(i, 2), nullptr, 16));
  return out;
}

// One row of the table below. The message is built inside encode, so nothing is serialized until
// the loop reaches the row, and name identifies the row when it fails.
struct ByteCase {
  const char* name;
  std::function<std::string()> encode;
  const char* expected;  // hex, "" for no bytes
};

}  // namespace

// To read the expected bytes, split each tag into field number and wire type: tag = number * 8 +
// type, where type 0 is a varint and type 2 has a length in front. So 12 is field 2 with a length,
// and 08 is field 1 as a varint.
TEST(ProtocolBytes, EncodingsMatchTheProtocol) {
  const ByteCase cases[] = {
      {"empty item", [] { return bytes_of(proto::DtoItem()); }, ""},
      {"slot holding an empty item",
       [] {
         // Calling mutable_item() is enough to make the item present, even though nothing is set
         // in it. It is written as tag 12 and length 0, unlike the slot without item below, which
         // writes nothing.
         proto::DtoSlot s;
         s.mutable_item();
         return bytes_of(s);
       },
       "12 00"},
      {"slot without item", [] { return bytes_of(proto::DtoSlot()); }, ""},
      {"slots written before count",
       [] {
         // The setters run in the opposite order to the output: slots is field 3 (1a) and count is
         // field 7 (38), and the writer goes by number.
         proto::DtoItem i;
         i.set_count(5);
         i.add_slots();
         return bytes_of(i);
       },
       "1a 00 38 05"},
      {"negative index takes ten varint bytes",
       [] {
         // A negative int32 is sign-extended to 64 bits before it is written. Nine bytes carry 63
         // of those bits, and the tenth, 01, carries the last one.
         proto::DtoSlot s;
         s.set_index(-1);
         return bytes_of(s);
       },
       "08 ff ff ff ff ff ff ff ff ff 01"},
      {"item tree",
       [] {
         // Lengths count from the inside out: the inner item 0a 01 62 is 3 bytes, so its slot is
         // 08 01 12 03 plus those 3, which makes the 07 after 1a.
         proto::DtoItem i;
         i.set_id("a");
         auto* slot = i.add_slots();
         slot->set_index(1);
         slot->mutable_item()->set_id("b");
         return bytes_of(i);
       },
       "0a 01 61 1a 07 08 01 12 03 0a 01 62"},
      {"reward lists by field number",
       [] {
         // The items are added first but come last, because they are field 3. The currency entry
         // is field 1 and the itemsmap entry field 2.
         proto::DtoReward r;
         r.add_items("x");
         r.add_items("y");
         r.add_itemsmap()->set_value(1);
         r.add_currency()->set_count(2);
         return bytes_of(r);
       },
       "0a 02 10 02 12 02 10 01 1a 01 78 1a 01 79"},
      {"pagination without last id",
       [] {
         proto::DtoPagination p;
         p.set_limit(20);
         return bytes_of(p);
       },
       "10 14"},
      {"pagination with last id 0",
       [] {
         // last_id tracks presence, so an explicit 0 is written. The previous row leaves it unset
         // and has no 08 at all.
         proto::DtoPagination p;
         p.set_last_id(0);
         return bytes_of(p);
       },
       "08 00"},
      {"oneof member at its default",
       [] {
         // Selecting a oneof member counts as presence, so deleted_index 0 still goes out as 18
         // 00. Without it a reader could not tell "index 0 deleted" from the next row, where no
         // member is chosen.
         proto::DtoItemSlotChange c;
         c.set_host_item_id("h");
         c.set_deleted_index(0);
         return bytes_of(c);
       },
       "0a 01 68 18 00"},
      {"oneof with no member",
       [] {
         proto::DtoItemSlotChange c;
         c.set_host_item_id("h");
         return bytes_of(c);
       },
       "0a 01 68"},
      {"profile flags out of declaration order",
       [] {
         // The three flags land on fields 10, 11 and 20 whatever the order of the calls. Field 20
         // gives tag 160, which no longer fits in seven bits and becomes a0 01.
         proto::DtoBaseProfile p;
         p.set_is_test(true);
         p.set_revision(1);
         p.set_is_developer(true);
         return bytes_of(p);
       },
       "50 01 58 01 a0 01 01"},
      {"empty clan is written",
       [] {
         proto::DtoBaseProfile p;
         p.mutable_clan();
         return bytes_of(p);
       },
       "9a 01 00"},
      {"two-byte tag: deals",
       [] {
         // Two-byte tags store the low seven bits first: 9a 06 is 26 + 6 * 128 = 794 = 99 * 8 + 2,
         // so field 99 with a length. The rows below with a0 06, c0 01 and 88 01 are fields 100,
         // 24 and 17 by the same sum.
         proto::DtoBaseProfile p;
         p.mutable_deals();
         return bytes_of(p);
       },
       "9a 06 00"},
      {"two-byte tag: details",
       [] {
         proto::DtoCreateProfileRequest r;
         r.add_details();
         return bytes_of(r);
       },
       "9a 06 00"},
      {"two-byte tag: mutation_response_mask",
       [] {
         proto::DtoChangeNicknameRequest r;
         r.set_mutation_response_mask(1);
         return bytes_of(r);
       },
       "a0 06 01"},
      {"two-byte tag: unread_mails_count",
       [] {
         proto::DtoBaseProfile p;
         p.set_unread_mails_count(1);
         return bytes_of(p);
       },
       "c0 01 01"},
      {"two-byte tag: client_revision",
       [] {
         proto::DtoBaseProfile p;
         p.set_client_revision(1);
         return bytes_of(p);
       },
       "88 01 01"},
      {"nickname check OK", [] { return bytes_of(proto::DtoCheckNicknameResponse()); }, ""},
      {"nickname check BAD_SYMBOLS",
       [] {
         // BAD_SYMBOLS is number 4. The OK answer above is the zero value of a field without
         // presence, so it takes no bytes at all.
         proto::DtoCheckNicknameResponse r;
         r.set_error(proto::DtoCheckNicknameResponse::BAD_SYMBOLS);
         return bytes_of(r);
       },
       "08 04"},
      {"account creation request",
       [] {
         // The identity is 7 bytes long: 18 01 for the platform and 22 03 61 62 63 for the uid.
         proto::DtoCreateProfileRequest r;
         auto* id = r.add_identities();
         id->set_platform_name(proto::DtoIdentity::DEVICE);
         id->set_uid("abc");
         return bytes_of(r);
       },
       "22 07 18 01 22 03 61 62 63"},
      {"link refused with value 0",
       [] {
         // This enum value is 0, yet it must reach the client, otherwise a refusal would look like
         // an empty answer. The error field tracks presence, so 08 00 is written.
         proto::DtoLinkIdentity::Response r;
         r.set_error(proto::DtoLinkIdentity::IDENTITY_ALREADY_USED);
         return bytes_of(r);
       },
       "08 00"},
      {"show profile: empty",
       [] {
         proto::DtoShowProfile::Response r;
         r.mutable_empty();
         return bytes_of(r);
       },
       "0a 00"},
      {"kiv show profile: empty profile data",
       [] {
         kiv::DtoShowProfile::Response r;
         r.mutable_profile();
         return bytes_of(r);
       },
       "12 00"},
      {"compensation goods: item set to empty",
       [] {
         // An item set to "" is present and costs two bytes, while the absent item in the next row
         // costs none. Compare this with the equality test further down, which treats the two as
         // equal.
         proto::DtoCompensationNotification::CompensationGoods g;
         g.set_item("");
         return bytes_of(g);
       },
       "12 00"},
      {"compensation goods: item absent", [] { return bytes_of(proto::DtoCompensationNotification::CompensationGoods()); }, ""},
      {"online info seconds_passed",
       [] {
         proto::DtoPlayerOnlineInfo i;
         i.set_seconds_passed(1);
         return bytes_of(i);
       },
       "30 01"},
      {"rating state field order",
       [] {
         // Score, plane_league and is_active have fields 2, 3 and 6. The distinct values 2 and 3
         // would show it if the first two were swapped.
         proto::DtoPlayerRatingState s;
         s.set_rating_id("r");
         s.set_is_active(true);
         s.set_plane_league(3);
         s.set_score(2);
         return bytes_of(s);
       },
       "0a 01 72 10 02 18 03 30 01"},
      {"short profile: frame_id last",
       [] {
         proto::DtoShortProfile s;
         s.set_frame_id("f");
         s.add_ratings();
         return bytes_of(s);
       },
       "42 00 4a 01 66"},
      {"unclaimed reward order and two-byte attributes tag",
       [] {
         // Attributes is added first but is field 20, so its tag a2 01 closes the output after
         // itemsmap (22) and items (2a).
         proto::DtoUnclaimedReward r;
         r.add_attributes();
         r.add_items("i");
         r.add_itemsmap();
         return bytes_of(r);
       },
       "22 00 2a 01 69 a2 01 00"},
      {"profile change extensions tag",
       [] {
         proto::DtoProfileChange c;
         c.add_extensions();
         return bytes_of(c);
       },
       "a2 06 00"},
      {"kiv profile data in field-number order",
       [] {
         // The save version (20) comes before both submessages although it is set after them. The
         // date 1000 is the varint e8 07: 104 + 7 * 128.
         kiv::DtoGetProfileData::Response r;
         r.mutable_profile();
         r.add_rewards();
         r.set_save_version(3);
         r.set_save_date_ts(1000);
         return bytes_of(r);
       },
       "20 03 2a 00 3a 00 40 e8 07"},
      {"field-less wrappers and empty requests",
       [] {
         // The encodings are joined, so a single stray byte from one of the messages makes the
         // result non-empty.
         return bytes_of(proto::DtoGetProperties()) + bytes_of(proto::DtoGetProperties::Request()) +
                bytes_of(proto::DtoGetProfileRequest()) + bytes_of(proto::DtoDeleteAccountResponse()) +
                bytes_of(kiv::DtoGetSave::Response()) + bytes_of(proto::DtoIdentityRequest()) +
                bytes_of(proto::DtoProfileNotification());
       },
       ""},
      {"device identity",
       [] {
         proto::DtoIdentity i;
         i.set_platform_name(proto::DtoIdentity::DEVICE);
         i.set_uid("d1");
         return bytes_of(i);
       },
       "18 01 22 02 64 31"},
  };
  // EXPECT keeps the loop going, so one run reports each row that differs.
  for (const auto& c : cases) EXPECT_EQ(hex(c.encode()), c.expected) << c.name;
}

TEST(ProtocolBytes, DoublesFollowTheRuntime) {
  // protoc's C++ writes a proto3 double whenever its bits are not all zero, so -0.0 is written
  // (eight zero bytes after the sign bit) and survives a round trip; a NaN is written too.
  proto::DtoFloatCurrency neg;
  // Tag 11 is field 2 with wire type 1, a fixed 8-byte value. The bytes are little-endian, which
  // puts the sign bit in the last one, 80.
  neg.set_count(-0.0);
  EXPECT_EQ(hex(bytes_of(neg)), "11 00 00 00 00 00 00 00 80");
  proto::DtoFloatCurrency zero;
  zero.set_count(0.0);
  EXPECT_EQ(bytes_of(zero), "");
  // The == operator calls these two doubles equal, so this holds only if the comparison looks at
  // the bits.
  EXPECT_FALSE(MessageEquals(neg, zero)) << "0.0 and -0.0 differ by bit pattern";

  proto::DtoFloatCurrency nan1, nan2;
  nan1.set_count(std::numeric_limits<double>::quiet_NaN());
  nan2.set_count(std::numeric_limits<double>::quiet_NaN());
  // One tag byte and eight value bytes.
  EXPECT_EQ(bytes_of(nan1).size(), 9u);
  // A NaN is not equal to itself under ==. Comparing bits makes the message equal to its twin, and
  // the hash has to agree with that.
  EXPECT_TRUE(MessageEquals(nan1, nan2));
  EXPECT_EQ(MessageHash(nan1), MessageHash(nan2));
}

// Data that this schema does not know must survive a read and a write, so that an older client
// does not drop what a newer peer sent.
TEST(ProtocolParsing, UnknownFieldsAreKeptAndWrittenBack) {
  proto::DtoCurrency c;
  // currencyId "x", count 2, then field 15 as a varint.
  ASSERT_TRUE(c.ParseFromString(unhex("0a 01 78 10 02 78 05")));
  EXPECT_EQ(c.currencyid(), "x");
  EXPECT_EQ(hex(bytes_of(c)), "0a 01 78 10 02 78 05");
  proto::DtoCurrency plain;
  plain.set_currencyid("x");
  plain.set_count(2);
  // Both messages read as "x" and 2, but c also carries the unknown field 15. Equality takes
  // unknown fields into account.
  EXPECT_FALSE(MessageEquals(c, plain));

  proto::DtoBaseProfile p;  // 12 and 13 are reserved: unknown here
  ASSERT_TRUE(p.ParseFromString(unhex("60 01 68 02")));
  EXPECT_EQ(hex(bytes_of(p)), "60 01 68 02");

  proto::DtoDeleteAccountRequest empty;
  ASSERT_TRUE(empty.ParseFromString(unhex("08 01")));
  EXPECT_EQ(hex(bytes_of(empty)), "08 01");

  // Proto3 enums are open: a number without a name is stored in the field itself and not among the
  // unknown fields, so the getter returns it.
  proto::DtoCheckNicknameResponse r;  // reserved enum number 5 stays a number
  ASSERT_TRUE(r.ParseFromString(unhex("08 05")));
  EXPECT_EQ(int(r.error()), 5);
  EXPECT_EQ(hex(bytes_of(r)), "08 05");

  // The same holds inside a oneof: the unnamed number 7 still selects the error member.
  proto::DtoAttachIdentity::Response a;
  ASSERT_TRUE(a.ParseFromString(unhex("08 07")));
  EXPECT_EQ(a.result_case(), proto::DtoAttachIdentity::Response::kError);
  EXPECT_EQ(int(a.error()), 7);
  EXPECT_EQ(hex(bytes_of(a)), "08 07");

  // The cast succeeds for a number outside the enum, so code that receives an error code needs
  // IsValid to learn whether it has a name.
  proto::DtoErrorCode code = proto::DtoErrorCode(42);
  EXPECT_FALSE(proto::DtoErrorCode_IsValid(code));
}

// What happens when a field number occurs more than once depends on its kind: a scalar is
// replaced, a submessage is merged, a repeated field grows and a oneof switches to the later
// member.
TEST(ProtocolParsing, RepeatedOccurrences) {
  proto::DtoCurrency c;
  ASSERT_TRUE(c.ParseFromString(unhex("0a 01 61 0a 01 62")));
  EXPECT_EQ(c.currencyid(), "b") << "the last text wins";

  proto::DtoSlot s;  // item {id "a"} then item {type_id "b"}: merged into one
  ASSERT_TRUE(s.ParseFromString(unhex("12 03 0a 01 61 12 03 12 01 62")));
  EXPECT_EQ(s.item().id(), "a");
  EXPECT_EQ(s.item().type_id(), "b");

  // Two empty elements remain two elements, since entries of a repeated field are never merged
  // with each other.
  proto::DtoItem i;
  ASSERT_TRUE(i.ParseFromString(unhex("2a 00 2a 00")));
  EXPECT_EQ(i.attributes_size(), 2);

  // The level_up member (12) is parsed first and then discarded when quest_progress (0a) arrives.
  proto::DtoProfileNotification n;  // level_up then quest_progress: the last member wins
  ASSERT_TRUE(n.ParseFromString(unhex("12 02 08 01 0a 02 18 03")));
  EXPECT_EQ(n.notification_case(), proto::DtoProfileNotification::kQuestProgress);
  EXPECT_EQ(n.quest_progress().current_actions_count(), 3);

  // The first occurrence sets levels 1 and 2, the second only to_level 5. Merging therefore keeps
  // from_level 1, where a replacement would have reset it to 0.
  proto::DtoProfileNotification twice;  // two level_up members merge
  ASSERT_TRUE(twice.ParseFromString(unhex("12 04 08 01 10 02 12 02 10 05")));
  EXPECT_EQ(twice.level_up().from_level(), 1);
  EXPECT_EQ(twice.level_up().to_level(), 5);

  proto::DtoShowProfile::Response sp;  // empty then profile
  ASSERT_TRUE(sp.ParseFromString(unhex("0a 00 12 03 0a 01 70")));
  EXPECT_EQ(sp.result_case(), proto::DtoShowProfile::Response::kProfile);
  EXPECT_EQ(sp.profile().id(), "p");
}

TEST(ProtocolParsing, BrokenInputFails) {
  proto::DtoItem i;
  // In order: a length of 5 with one byte left, a tag without its length, a group start that is
  // never closed, and a length varint that runs on too long. Reusing i is fine because each parse
  // clears the message first.
  for (const char* bad : {"0a 05 61", "1a", "0b", "0a ff ff ff ff ff ff ff ff ff ff 01"})
    EXPECT_FALSE(i.ParseFromString(unhex(bad))) << bad;
  // Texts are UTF-8 in memory as on the wire; the C++ runtime refuses a text that is not.
  proto::DtoCurrency c;
  // The length is correct here, so only the text check can fail: c3 opens a two-byte sequence and
  // 28 cannot continue it.
  EXPECT_FALSE(c.ParseFromString(unhex("0a 02 c3 28")));
}

TEST(ProtocolMerge, MergeRules) {
  proto::DtoItem a;
  a.set_id("a");
  a.set_plain(true);
  a.add_slots();
  a.add_slots();
  // A copy taken before the merge, so the next check covers the whole message and not just
  // selected fields.
  proto::DtoItem before = a;
  a.MergeFrom(proto::DtoItem());
  EXPECT_TRUE(MessageEquals(a, before));

  proto::DtoItem b;
  // b leaves id and plain at their defaults. Fields without presence are merged only when they are
  // not at the default, while repeated fields are appended: 2 + 2 = 4 slots.
  b.add_slots();
  b.add_slots();
  a.MergeFrom(b);
  EXPECT_TRUE(a.plain()) << "a false flag never clears";
  EXPECT_EQ(a.id(), "a") << "an empty text leaves the value";
  EXPECT_EQ(a.slots_size(), 4);

  // Merging a message with another oneof member drops the current one, as parsing does.
  proto::DtoProfileNotification comp, level;
  comp.mutable_compensation();
  level.mutable_level_up()->set_to_level(9);
  comp.MergeFrom(level);
  EXPECT_EQ(comp.notification_case(), proto::DtoProfileNotification::kLevelUp);
  EXPECT_EQ(comp.level_up().to_level(), 9);

  kiv::DtoSetSave::Request s1, s2;
  s1.set_save("old");
  s1.set_save_version(2);
  s1.MergeFrom(s2);
  EXPECT_EQ(s1.save(), "old");
  EXPECT_EQ(s1.save_version(), 2);

  // An absent submessage on the merged side leaves the target's profile in place, and the merge
  // does not create one in the source.
  kiv::DtoGetProfileData::Response withProfile, without;
  withProfile.mutable_profile()->set_id("p");
  withProfile.MergeFrom(without);
  EXPECT_EQ(withProfile.profile().id(), "p");
  EXPECT_FALSE(without.has_profile());

  // Merged elements go to the end, so index 1 holds the added identity.
  proto::DtoGetIdentities::Response ids, more;
  ids.add_identities()->set_uid("1");
  more.add_identities()->set_uid("2");
  ids.MergeFrom(more);
  ASSERT_EQ(ids.identities_size(), 2);
  EXPECT_EQ(ids.identities(1).uid(), "2");
}

TEST(ProtocolOneofs, ReplacementAndClearing) {
  proto::DtoItemSlotChange c;
  c.set_deleted_index(0);
  EXPECT_EQ(c.item_slot_case(), proto::DtoItemSlotChange::kDeletedIndex);
  EXPECT_TRUE(c.has_deleted_index());
  // Taking a mutable pointer already switches the oneof to slot and gives up deleted_index, even
  // before anything is set through the pointer.
  c.mutable_slot()->set_index(4);
  EXPECT_EQ(c.item_slot_case(), proto::DtoItemSlotChange::kSlot);
  // The getter of an unselected member returns the default. A caller must look at the case to tell
  // a stored 0 from no index.
  EXPECT_EQ(c.deleted_index(), 0);
  c.set_deleted_index(2);
  EXPECT_FALSE(c.has_slot());
  c.clear_item_slot();
  EXPECT_EQ(c.item_slot_case(), proto::DtoItemSlotChange::ITEM_SLOT_NOT_SET);

  // The stored error is 0, the same as the default. Equality and hash therefore have to include
  // which member is selected, or a refusal would compare equal to an untouched answer.
  proto::DtoLinkIdentity::Response r, fresh;
  r.set_error(proto::DtoLinkIdentity::IDENTITY_ALREADY_USED);
  EXPECT_FALSE(MessageEquals(r, fresh)) << "same getter value, different case";
  EXPECT_NE(MessageHash(r), MessageHash(fresh));
}

// Builds three levels of items and changes only the innermost one in the copy. A copy that shared
// any level on the way down would change src as well.
TEST(ProtocolBehaviour, CloneSharesNothing) {
  proto::DtoItem src;
  auto* slot = src.add_slots();
  slot->mutable_item()->set_id("inner");
  slot->mutable_item()->add_slots()->mutable_item()->set_id("deep");
  proto::DtoItem copy = src;
  EXPECT_TRUE(MessageEquals(copy, src));
  EXPECT_EQ(MessageHash(copy), MessageHash(src));
  copy.mutable_slots(0)->mutable_item()->mutable_slots(0)->mutable_item()->set_id("changed");
  EXPECT_EQ(src.slots(0).item().slots(0).item().id(), "deep");
  EXPECT_NE(&copy.slots(0).item(), &src.slots(0).item());
}

// Presence shows on the wire but not in equality for scalar fields. Equal messages can thus have
// different encodings: zero is 08 00 and unset is nothing.
TEST(ProtocolBehaviour, OptionalFieldsCompareAndHashByTheValueTheyRead) {
  proto::DtoPagination unset, zero;
  zero.set_last_id(0);
  EXPECT_TRUE(zero.has_last_id());
  EXPECT_TRUE(MessageEquals(unset, zero));
  EXPECT_EQ(MessageHash(unset), MessageHash(zero));

  proto::DtoCompensationNotification::CompensationGoods absent, empty;
  empty.set_item("");
  EXPECT_TRUE(empty.has_item());
  EXPECT_FALSE(absent.has_item());
  EXPECT_TRUE(MessageEquals(absent, empty));
  EXPECT_EQ(MessageHash(absent), MessageHash(empty));

  proto::DtoBaseProfile noClan, emptyClan;  // a message-typed optional uses presence
  emptyClan.mutable_clan();
  EXPECT_FALSE(MessageEquals(noClan, emptyClan));

  // For submessages presence does count: a slot with an empty item is not the same as a slot
  // without one.
  proto::DtoSlot withItem, withoutItem;
  withItem.mutable_item();
  EXPECT_FALSE(MessageEquals(withItem, withoutItem));
  // Both messages are empty and would serialize to no bytes, so the type has to be compared too.
  EXPECT_FALSE(MessageEquals(proto::DtoCurrency(), proto::DtoKeyValue())) << "another type is unequal";
}

TEST(ProtocolBehaviour, TextFormIsOneLineJsonWithSecretsRedacted) {
  proto::DtoPagination p;
  // The JSON mapping writes 64-bit integers as strings, hence the quotes around 5, and turns
  // last_id into lastId.
  p.set_last_id(5);
  EXPECT_EQ(MessageToString(p), R"({ "lastId": "5" })");
  EXPECT_EQ(MessageToString(proto::DtoItem()), "{}");

  proto::DtoIdentity id;
  id.set_platform_name(proto::DtoIdentity::GOOGLE_PLAY);
  id.set_uid("u");
  EXPECT_EQ(MessageToString(id), R"({ "platformName": "GOOGLE_PLAY", "uid": "u" })");

  proto::DtoItem item;
  item.set_type_id("t");
  // The payload type of this Any is not known to the program, so it is printed as its type URL
  // with the raw bytes in base64: 01 02 becomes AQI=.
  auto* any = item.add_details();
  any->set_type_url("type.googleapis.com/x.Y");
  any->set_value("\x01\x02");
  EXPECT_EQ(MessageToString(item), R"({ "typeId": "t", "details": [ {"@type":"type.googleapis.com/x.Y","value":"AQI="} ] })");

  proto::DtoCreateProfileResponse answer;
  answer.set_secret_key("s3cr3t-value");
  answer.mutable_profile()->set_id("p1");
  // The secret's text must be gone while its key stays visible as redacted, and the neighbouring
  // profile must still be readable. Redaction is per field, not for the whole message.
  std::string text = MessageToString(answer);
  EXPECT_EQ(text.find("s3cr3t"), std::string::npos) << text;
  EXPECT_NE(text.find("\"secretKey\": \"[redacted]\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"p1\""), std::string::npos);

  proto::DtoCreateSecret::Response issued;
  issued.set_secret("another-secret");
  kiv::DtoCreateProfileResponse kivAnswer;
  kivAnswer.set_secret_key("kiv-secret");
  proto::DtoCreateProfileRequest request;
  request.set_secret_key("old-secret");
  // All three sample values contain "-secret", so one search covers them. The list type is spelled
  // out because the three pointers have different types and could not be deduced.
  for (const Message* m : std::initializer_list<const Message*>{&issued, &kivAnswer, &request}) {
    std::string t = MessageToString(*m);
    EXPECT_EQ(t.find("-secret"), std::string::npos) << t;
    EXPECT_NE(t.find("[redacted]"), std::string::npos) << t;
    EXPECT_EQ(t.find('\n'), std::string::npos);
  }
}

TEST(ProtocolDescriptors, FilesServicesAndPositions) {
  const auto* profile = proto::DtoBaseProfile::descriptor()->file();
  google::protobuf::FileDescriptorProto fdp;
  profile->CopyTo(&fdp);
  // The serialized descriptor of profile.proto as this schema defines it (no json names, no
  // source info; docs/backend.md explains the figure). Any change to the schema (a name, a
  // number, an option, a mark) changes it.
  EXPECT_EQ(fdp.ByteSizeLong(), 7346u);
  // Pinning the count together with the first and last name catches messages that were added,
  // removed or moved at either end.
  EXPECT_EQ(profile->message_type_count(), 38);
  EXPECT_EQ(profile->message_type(0)->name(), "DtoGetProfileResponse");
  EXPECT_EQ(profile->message_type(37)->name(), "DtoScBonus");
  // ASSERT and not EXPECT, because the next lines index into the list and must not run past its
  // end.
  ASSERT_EQ(profile->dependency_count(), 3);
  EXPECT_EQ(profile->dependency(0)->name(), "commons.proto");
  EXPECT_EQ(profile->dependency(1)->name(), "google/protobuf/any.proto");
  EXPECT_EQ(profile->dependency(2)->name(), "google/protobuf/empty.proto");
  EXPECT_EQ(profile->service(0)->full_name(), "Korvath.Meta.Protocol.ProfileCreateService");
  EXPECT_EQ(profile->service(1)->full_name(), "Korvath.Meta.Protocol.ProfileService");
  EXPECT_EQ(profile->options().csharp_namespace(), "Zarn.Korvath.Meta.Protocol");

  const auto* commons = proto::DtoCurrency::descriptor()->file();
  EXPECT_EQ(commons->message_type_count(), 12);
  EXPECT_EQ(commons->message_type(11)->name(), "DtoPagination");
  EXPECT_EQ(commons->enum_type(0)->name(), "DtoErrorCode");

  const auto* base = proto::DtoBaseProfile::descriptor();
  ASSERT_EQ(base->reserved_range_count(), 2);
  EXPECT_EQ(base->reserved_range(0)->start, 12);
  EXPECT_TRUE(base->FindFieldByName("is_test")->options().deprecated());
  // A proto3 optional field is represented as a oneof of its own, named after the field with an
  // underscore in front. Code that walks oneofs through descriptors will meet these too.
  EXPECT_EQ(base->FindFieldByName("clan")->containing_oneof()->name(), "_clan");
  EXPECT_EQ(proto::DtoPagination::descriptor()->FindFieldByName("last_id")->json_name(), "lastId");

  const auto* kivId = kiv::DtoShowProfile::descriptor()->file();
  EXPECT_EQ(kivId->package(), "Korvath.Meta.Protocol.Kiv");
  EXPECT_EQ(kivId->options().csharp_namespace(), "Zarn.Korvath.Meta.Protocol.Kiv");
  EXPECT_EQ(kivId->service(0)->full_name(), "Korvath.Meta.Protocol.Kiv.KivIdentityService");
  EXPECT_TRUE(proto::DtoIdentityRequest::descriptor()->file()->service(0)->FindMethodByName("CreateSecret")->options().deprecated());
}
