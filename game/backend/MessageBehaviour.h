#pragma once
// What the protocol's messages do beyond protoc's generated C++, written once by reflection so
// that it holds for every message of the five protocol files:
//   MessageEquals  - fields in declaration order: numbers by value, doubles by bit pattern
//                    (0.0 and -0.0 differ, a NaN equals a NaN of the same bits), texts by
//                    bytes, message fields both absent or both present and equal, lists
//                    pairwise, optional fields by the value they read, oneofs by each member's
//                    read value and then the case, last the unknown fields.
//   MessageHash    - equal messages hash equal (an optional field hashes by the value it
//                    reads, so unset and set-to-default hash alike).
//   MessageToString - one line in the protobuf JSON mapping (lowerCamelCase names, 64-bit
//                    integers quoted, enums by name, Any as its type URL and base64 bytes);
//                    secret-bearing fields (`secret_key`, `secret`) are shown redacted.
#include <google/protobuf/message.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace rh::backend {

bool MessageEquals(const google::protobuf::Message& a, const google::protobuf::Message& b);
size_t MessageHash(const google::protobuf::Message& m);
std::string MessageToString(const google::protobuf::Message& m);

// True for the fields whose text is a credential and never leaves the process in a log.
bool IsSecretField(const google::protobuf::FieldDescriptor& field);

// What MessageToString prints in place of a secret.
inline constexpr std::string_view kRedacted = "[redacted]";

}  // namespace rh::backend
