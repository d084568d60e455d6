/*
 * Compares, hashes and prints protobuf messages of any type through reflection, with no code per
 * message type. Each of the three public functions walks the descriptor's fields, hands single
 * values to a helper for singular fields or for list elements, and recurses for nested messages.
 * Equality and hash must change together: whatever MessageEquals treats as equal has to hash
 * alike, which is why both compare floats by bits, ignore explicit presence of plain scalars, and
 * take in oneof cases and unknown fields. The text form is for reading, and it masks secret
 * strings.
 */
#include "game/backend/MessageBehaviour.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/unknown_field_set.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>

#include <fmt/format.h>

namespace rh::backend {
namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::OneofDescriptor;
using google::protobuf::Reflection;

// Leaves out the synthetic oneof that protobuf makes for a proto3 `optional` field; such a field
// is hashed as a plain one.
bool real_oneof(const FieldDescriptor* f) { return f->real_containing_oneof() != nullptr; }

// Fields the schema does not know, in wire form. Their order counts, so the same unknown fields in
// another order give different bytes.
std::string unknown_bytes(const Message& m) {
  const auto& set = m.GetReflection()->GetUnknownFields(m);
  if (set.empty()) return {};
  std::string out;
  set.SerializeToString(&out);
  return out;
}

// Compares one singular field by the value it reads (message: presence, then contents).
bool singular_equal(const Message& a, const Message& b, const FieldDescriptor* f) {
  const Reflection* ra = a.GetReflection();
  const Reflection* rb = b.GetReflection();
  switch (f->cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32: return ra->GetInt32(a, f) == rb->GetInt32(b, f);
    case FieldDescriptor::CPPTYPE_INT64: return ra->GetInt64(a, f) == rb->GetInt64(b, f);
    case FieldDescriptor::CPPTYPE_UINT32: return ra->GetUInt32(a, f) == rb->GetUInt32(b, f);
    case FieldDescriptor::CPPTYPE_UINT64: return ra->GetUInt64(a, f) == rb->GetUInt64(b, f);
    // Comparing bits makes a NaN equal to a NaN with the same bits, and 0.0 different from -0.0.
    // The == operator would do the opposite in both cases, and a message holding a NaN would not
    // equal its own copy.
    case FieldDescriptor::CPPTYPE_FLOAT:
      return std::bit_cast<uint32_t>(ra->GetFloat(a, f)) == std::bit_cast<uint32_t>(rb->GetFloat(b, f));
    case FieldDescriptor::CPPTYPE_DOUBLE:
      return std::bit_cast<uint64_t>(ra->GetDouble(a, f)) == std::bit_cast<uint64_t>(rb->GetDouble(b, f));
    case FieldDescriptor::CPPTYPE_BOOL: return ra->GetBool(a, f) == rb->GetBool(b, f);
    case FieldDescriptor::CPPTYPE_ENUM: return ra->GetEnumValue(a, f) == rb->GetEnumValue(b, f);
    case FieldDescriptor::CPPTYPE_STRING: return ra->GetString(a, f) == rb->GetString(b, f);
    case FieldDescriptor::CPPTYPE_MESSAGE: {
      // A nested message that is absent differs from one that is present but empty. Scalars have
      // no such check: an `optional` int32 set to 0 equals an unset one.
      bool ha = ra->HasField(a, f), hb = rb->HasField(b, f);
      if (ha != hb) return false;
      return !ha || MessageEquals(ra->GetMessage(a, f), rb->GetMessage(b, f));
    }
  }
  return false;
}

// The index must be valid in both lists; MessageEquals compares the sizes first.
bool element_equal(const Message& a, const Message& b, const FieldDescriptor* f, int i) {
  const Reflection* ra = a.GetReflection();
  const Reflection* rb = b.GetReflection();
  switch (f->cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32: return ra->GetRepeatedInt32(a, f, i) == rb->GetRepeatedInt32(b, f, i);
    case FieldDescriptor::CPPTYPE_INT64: return ra->GetRepeatedInt64(a, f, i) == rb->GetRepeatedInt64(b, f, i);
    case FieldDescriptor::CPPTYPE_UINT32: return ra->GetRepeatedUInt32(a, f, i) == rb->GetRepeatedUInt32(b, f, i);
    case FieldDescriptor::CPPTYPE_UINT64: return ra->GetRepeatedUInt64(a, f, i) == rb->GetRepeatedUInt64(b, f, i);
    case FieldDescriptor::CPPTYPE_FLOAT:
      return std::bit_cast<uint32_t>(ra->GetRepeatedFloat(a, f, i)) ==
             std::bit_cast<uint32_t>(rb->GetRepeatedFloat(b, f, i));
    case FieldDescriptor::CPPTYPE_DOUBLE:
      return std::bit_cast<uint64_t>(ra->GetRepeatedDouble(a, f, i)) ==
             std::bit_cast<uint64_t>(rb->GetRepeatedDouble(b, f, i));
    case FieldDescriptor::CPPTYPE_BOOL: return ra->GetRepeatedBool(a, f, i) == rb->GetRepeatedBool(b, f, i);
    case FieldDescriptor::CPPTYPE_ENUM: return ra->GetRepeatedEnumValue(a, f, i) == rb->GetRepeatedEnumValue(b, f, i);
    case FieldDescriptor::CPPTYPE_STRING: return ra->GetRepeatedString(a, f, i) == rb->GetRepeatedString(b, f, i);
    case FieldDescriptor::CPPTYPE_MESSAGE:
      return MessageEquals(ra->GetRepeatedMessage(a, f, i), rb->GetRepeatedMessage(b, f, i));
  }
  return false;
}

// The number of the member that is set, or 0 for none. Field numbers start at 1, so 0 cannot clash
// with a member.
int oneof_case(const Message& m, const OneofDescriptor* o) {
  const FieldDescriptor* f = m.GetReflection()->GetOneofFieldDescriptor(m, o);
  return f ? f->number() : 0;
}

size_t mix(size_t h) {
  // splitmix64 finaliser: spreads small values over the word.
  uint64_t x = uint64_t(h) + 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return size_t(x ^ (x >> 31));
}

// Hash of the value a singular field reads; `at_default` tells whether it is the kind's default.
size_t singular_hash(const Message& m, const FieldDescriptor* f, bool& at_default) {
  const Reflection* r = m.GetReflection();
  // The flag lets MessageHash skip default values, so that unset and explicitly default scalars
  // hash alike, as MessageEquals demands. Default means zero, false, empty or, for a message,
  // absent.
  at_default = false;
  switch (f->cpp_type()) {
    // Widening through int64_t sign-extends, so -1 fills the whole word before mixing.
    case FieldDescriptor::CPPTYPE_INT32: { auto v = r->GetInt32(m, f); at_default = v == 0; return mix(size_t(int64_t(v))); }
    case FieldDescriptor::CPPTYPE_INT64: { auto v = r->GetInt64(m, f); at_default = v == 0; return mix(size_t(v)); }
    case FieldDescriptor::CPPTYPE_UINT32: { auto v = r->GetUInt32(m, f); at_default = v == 0; return mix(v); }
    case FieldDescriptor::CPPTYPE_UINT64: { auto v = r->GetUInt64(m, f); at_default = v == 0; return mix(size_t(v)); }
    // Tested on the bits, so -0.0 does not count as default, in line with the equality above.
    case FieldDescriptor::CPPTYPE_FLOAT: { auto v = std::bit_cast<uint32_t>(r->GetFloat(m, f)); at_default = v == 0; return mix(v); }
    case FieldDescriptor::CPPTYPE_DOUBLE: { auto v = std::bit_cast<uint64_t>(r->GetDouble(m, f)); at_default = v == 0; return mix(size_t(v)); }
    case FieldDescriptor::CPPTYPE_BOOL: { auto v = r->GetBool(m, f); at_default = !v; return mix(v ? 1 : 0); }
    case FieldDescriptor::CPPTYPE_ENUM: { auto v = r->GetEnumValue(m, f); at_default = v == 0; return mix(size_t(int64_t(v))); }
    case FieldDescriptor::CPPTYPE_STRING: {
      std::string s = r->GetString(m, f);
      at_default = s.empty();
      // std::hash promises stable results only within one run of the program, so a message hash
      // must not be stored or sent elsewhere.
      return std::hash<std::string>{}(s);
    }
    case FieldDescriptor::CPPTYPE_MESSAGE:
      at_default = !r->HasField(m, f);
      return at_default ? 0 : MessageHash(r->GetMessage(m, f));
  }
  return 0;
}

// There is no default flag here: a zero element still counts, since [0] and [] are different
// lists.
size_t element_hash(const Message& m, const FieldDescriptor* f, int i) {
  const Reflection* r = m.GetReflection();
  switch (f->cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32: return mix(size_t(int64_t(r->GetRepeatedInt32(m, f, i))));
    case FieldDescriptor::CPPTYPE_INT64: return mix(size_t(r->GetRepeatedInt64(m, f, i)));
    case FieldDescriptor::CPPTYPE_UINT32: return mix(r->GetRepeatedUInt32(m, f, i));
    case FieldDescriptor::CPPTYPE_UINT64: return mix(size_t(r->GetRepeatedUInt64(m, f, i)));
    case FieldDescriptor::CPPTYPE_FLOAT: return mix(std::bit_cast<uint32_t>(r->GetRepeatedFloat(m, f, i)));
    case FieldDescriptor::CPPTYPE_DOUBLE: return mix(size_t(std::bit_cast<uint64_t>(r->GetRepeatedDouble(m, f, i))));
    case FieldDescriptor::CPPTYPE_BOOL: return mix(r->GetRepeatedBool(m, f, i) ? 1 : 0);
    case FieldDescriptor::CPPTYPE_ENUM: return mix(size_t(int64_t(r->GetRepeatedEnumValue(m, f, i))));
    case FieldDescriptor::CPPTYPE_STRING: return std::hash<std::string>{}(r->GetRepeatedString(m, f, i));
    case FieldDescriptor::CPPTYPE_MESSAGE: return MessageHash(r->GetRepeatedMessage(m, f, i));
  }
  return 0;
}

// ---- text form ----

std::string json_string(const std::string& s) {
  // Invalid UTF-8 is replaced instead of making dump throw, so printing a message with damaged
  // text still works. Valid non-ASCII characters are kept unescaped.
  return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Standard base64 with padding. The loop takes whole groups of three bytes and leaves zero, one or
// two for the branches below.
std::string base64(const std::string& bytes) {
  static constexpr char table[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    uint32_t v = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
    out += table[(v >> 18) & 63];
    out += table[(v >> 12) & 63];
    out += table[(v >> 6) & 63];
    out += table[v & 63];
  }
  if (i + 1 == bytes.size()) {
    // One byte left: 0x4d becomes 0x4d0000, whose top two groups of six bits are 19 and 16, giving
    // "TQ==".
    uint32_t v = uint8_t(bytes[i]) << 16;
    out += table[(v >> 18) & 63];
    out += table[(v >> 12) & 63];
    out += "==";
  } else if (i + 2 == bytes.size()) {
    uint32_t v = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8);
    out += table[(v >> 18) & 63];
    out += table[(v >> 12) & 63];
    out += table[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

std::string json_double(double v) {
  // JSON has no literals for these values, so they are written as strings.
  if (std::isnan(v)) return "\"NaN\"";
  if (std::isinf(v)) return v > 0 ? "\"Infinity\"" : "\"-Infinity\"";
  // Shortest digits that read back as the same double. Float fields arrive widened, so 0.1f prints
  // as 0.10000000149011612.
  return fmt::format("{}", v);
}

std::string json_enum(const FieldDescriptor* f, int number) {
  // A number the enum does not define, for example from a newer server, is printed as a bare
  // number.
  if (auto* v = f->enum_type()->FindValueByNumber(number)) return json_string(v->name());
  return std::to_string(number);
}

// Declared ahead because the value writers and write_message call each other for nested messages.
void write_message(const Message& m, std::string& out);

void write_element(const Message& m, const FieldDescriptor* f, int i, std::string& out) {
  const Reflection* r = m.GetReflection();
  switch (f->cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32: out += std::to_string(r->GetRepeatedInt32(m, f, i)); break;
    // 64-bit integers are quoted, as in protobuf's JSON mapping, because readers that parse
    // numbers as doubles lose precision above 2^53.
    case FieldDescriptor::CPPTYPE_INT64: out += '"' + std::to_string(r->GetRepeatedInt64(m, f, i)) + '"'; break;
    case FieldDescriptor::CPPTYPE_UINT32: out += std::to_string(r->GetRepeatedUInt32(m, f, i)); break;
    case FieldDescriptor::CPPTYPE_UINT64: out += '"' + std::to_string(r->GetRepeatedUInt64(m, f, i)) + '"'; break;
    case FieldDescriptor::CPPTYPE_FLOAT: out += json_double(r->GetRepeatedFloat(m, f, i)); break;
    case FieldDescriptor::CPPTYPE_DOUBLE: out += json_double(r->GetRepeatedDouble(m, f, i)); break;
    case FieldDescriptor::CPPTYPE_BOOL: out += r->GetRepeatedBool(m, f, i) ? "true" : "false"; break;
    case FieldDescriptor::CPPTYPE_ENUM: out += json_enum(f, r->GetRepeatedEnumValue(m, f, i)); break;
    case FieldDescriptor::CPPTYPE_STRING:
      // The mask is chosen before the value is read, so the secret itself never enters the output.
      // write_singular has the same check, and the two must stay in step.
      out += IsSecretField(*f) ? json_string(std::string(kRedacted)) : json_string(r->GetRepeatedString(m, f, i));
      break;
    case FieldDescriptor::CPPTYPE_MESSAGE: write_message(r->GetRepeatedMessage(m, f, i), out); break;
  }
}

void write_singular(const Message& m, const FieldDescriptor* f, std::string& out) {
  const Reflection* r = m.GetReflection();
  switch (f->cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32: out += std::to_string(r->GetInt32(m, f)); break;
    case FieldDescriptor::CPPTYPE_INT64: out += '"' + std::to_string(r->GetInt64(m, f)) + '"'; break;
    case FieldDescriptor::CPPTYPE_UINT32: out += std::to_string(r->GetUInt32(m, f)); break;
    case FieldDescriptor::CPPTYPE_UINT64: out += '"' + std::to_string(r->GetUInt64(m, f)) + '"'; break;
    case FieldDescriptor::CPPTYPE_FLOAT: out += json_double(r->GetFloat(m, f)); break;
    case FieldDescriptor::CPPTYPE_DOUBLE: out += json_double(r->GetDouble(m, f)); break;
    case FieldDescriptor::CPPTYPE_BOOL: out += r->GetBool(m, f) ? "true" : "false"; break;
    case FieldDescriptor::CPPTYPE_ENUM: out += json_enum(f, r->GetEnumValue(m, f)); break;
    case FieldDescriptor::CPPTYPE_STRING:
      out += IsSecretField(*f) ? json_string(std::string(kRedacted)) : json_string(r->GetString(m, f));
      break;
    case FieldDescriptor::CPPTYPE_MESSAGE: write_message(r->GetMessage(m, f), out); break;
  }
}

// Whether the field writer would write this field (and so the text form shows it).
bool written(const Message& m, const FieldDescriptor* f) {
  const Reflection* r = m.GetReflection();
  // Three rules: a list needs an element, a field with presence needs to be set, and any other
  // field needs a non-default value. So an `optional` int32 set to 0 is shown, while a plain one
  // at 0 is not.
  if (f->is_repeated()) return r->FieldSize(m, f) > 0;
  if (f->has_presence()) return r->HasField(m, f);
  bool at_default = false;
  // Called only for the flag; the hash is dropped.
  singular_hash(m, f, at_default);
  return !at_default;
}

void write_message(const Message& m, std::string& out) {
  const Descriptor* d = m.GetDescriptor();
  if (d->full_name() == "google.protobuf.Any") {
    // No type registry is consulted: the packed message is shown as its bytes.
    const Reflection* r = m.GetReflection();
    out += "{\"@type\":" + json_string(r->GetString(m, d->FindFieldByNumber(1))) +
           ",\"value\":" + json_string(base64(r->GetString(m, d->FindFieldByNumber(2)))) + "}";
    return;
  }
  // Gives "{}" with nothing to show, else for example { "ids": [ 1, 2 ] }. An empty list never
  // gets this far, because written() skips it.
  out += '{';
  bool first = true;
  for (int i = 0; i < d->field_count(); ++i) {
    const FieldDescriptor* f = d->field(i);
    if (!written(m, f)) continue;
    out += first ? " " : ", ";
    first = false;
    out += json_string(f->json_name()) + ": ";
    if (f->is_repeated()) {
      out += "[ ";
      int n = m.GetReflection()->FieldSize(m, f);
      for (int k = 0; k < n; ++k) {
        if (k) out += ", ";
        write_element(m, f, k, out);
      }
      out += " ]";
    } else {
      write_singular(m, f, out);
    }
  }
  out += first ? "}" : " }";
}

}  // namespace

// Needs both the string type and one of these exact names. A new secret field with another name is
// printed in clear until it is added here. Equality and hash still use the real value.
bool IsSecretField(const FieldDescriptor& field) {
  return field.type() == FieldDescriptor::TYPE_STRING && (field.name() == "secret_key" || field.name() == "secret");
}

bool MessageEquals(const Message& a, const Message& b) {
  if (&a == &b) return true;
  const Descriptor* d = a.GetDescriptor();
  // Descriptors are compared by address, so messages of different types are never equal, even when
  // their fields look the same.
  if (d != b.GetDescriptor()) return false;
  for (int i = 0; i < d->field_count(); ++i) {
    const FieldDescriptor* f = d->field(i);
    if (f->is_repeated()) {
      int n = a.GetReflection()->FieldSize(a, f);
      // Also protects the element reads below, which use one index for both lists.
      if (n != b.GetReflection()->FieldSize(b, f)) return false;
      for (int k = 0; k < n; ++k)
        if (!element_equal(a, b, f, k)) return false;
    } else if (!singular_equal(a, b, f)) {
      return false;
    }
  }
  // The field loop cannot see this difference: a oneof with an int32 member set to 0 reads the
  // same as one with nothing set. Real oneofs come first in the descriptor, so this count leaves
  // out the synthetic ones.
  for (int i = 0; i < d->real_oneof_decl_count(); ++i)
    if (oneof_case(a, d->oneof_decl(i)) != oneof_case(b, d->oneof_decl(i))) return false;
  return unknown_bytes(a) == unknown_bytes(b);
}

size_t MessageHash(const Message& m) {
  const Descriptor* d = m.GetDescriptor();
  size_t h = 1;
  for (int i = 0; i < d->field_count(); ++i) {
    const FieldDescriptor* f = d->field(i);
    // Each field's hash is combined with its mixed number before the xor. Otherwise two fields
    // holding the same value would cancel out, and swapping the values of two fields would not
    // change the hash.
    const size_t salt = mix(size_t(f->number()));
    if (f->is_repeated()) {
      size_t lh = 17;
      int n = m.GetReflection()->FieldSize(m, f);
      // Multiplying by 31 at each step makes the order count: [1, 2] and [2, 1] give different
      // sums before mixing. An empty list leaves 17, which is mixed in for equal messages alike.
      for (int k = 0; k < n; ++k) lh = lh * 31 + element_hash(m, f, k);
      h ^= mix(lh ^ salt);
      continue;
    }
    if (real_oneof(f)) continue;  // taken in below, with the case
    bool at_default = false;
    size_t v = singular_hash(m, f, at_default);
    // Skipping defaults keeps an unset `optional` scalar and one set to zero on the same hash.
    if (!at_default) h ^= mix(v ^ salt);
  }
  for (int i = 0; i < d->real_oneof_decl_count(); ++i) {
    const OneofDescriptor* o = d->oneof_decl(i);
    const FieldDescriptor* f = m.GetReflection()->GetOneofFieldDescriptor(m, o);
    if (!f) continue;
    bool at_default = false;
    // The flag is ignored on purpose here: a member set to its default still differs from an unset
    // oneof, so it must count.
    h ^= mix(singular_hash(m, f, at_default) ^ mix(size_t(f->number())));
    h ^= mix(size_t(f->number()) * 0x100000001b3ull);
  }
  // Mixed in only when present, so a message without unknown fields depends on its known fields
  // alone.
  if (std::string u = unknown_bytes(m); !u.empty()) h ^= mix(std::hash<std::string>{}(u));
  return h;
}

std::string MessageToString(const Message& m) {
  std::string out;
  write_message(m, out);
  return out;
}

}  // namespace rh::backend
