#include "engine/core/saved_text.h"

#include <unordered_map>

namespace eng::saved {

namespace {

// One open object or array of the tree being built.
struct Open {
  Json* value;
  bool object;
  bool first = true;
  // Member names to places, made once an object grows past a few members.
  std::unique_ptr<std::unordered_map<std::string, size_t>> index;
};

constexpr size_t kScanMembers = 16;

// The place for member `key` of `object`: a new member at the end, or the one already named so
// (whose value the later one replaces, as the tree's own parser does).
Json& member_slot(Open& open, std::string_view key) {
  auto& members = open.value->get_ref<Json::object_t&>();
  using Base = std::vector<std::pair<const std::string, Json>>;
  Base& list = members;
  if (!open.index && list.size() >= kScanMembers) {
    open.index = std::make_unique<std::unordered_map<std::string, size_t>>();
    open.index->reserve(list.size() * 2);
    for (size_t i = 0; i < list.size(); ++i) open.index->emplace(list[i].first, i);
  }
  if (open.index) {
    auto [it, fresh] = open.index->emplace(std::string(key), list.size());
    if (!fresh) return list[it->second].second = Json();
  } else {
    for (auto& [name, value] : list)
      if (name == key) return value = Json();
  }
  list.emplace_back(std::string(key), Json());
  return list.back().second;
}

// Reads the scalar or opens the container at the reader into `slot`; false on a syntax error.
bool take_value(json_text::JsonReader& in, Json& slot, std::vector<Open>& stack, std::string& scratch) {
  using json_text::ValueKind;
  switch (in.peek()) {
    case ValueKind::object:
      in.enter_object();
      slot = Json::object();
      stack.push_back(Open{&slot, true, true, nullptr});
      return true;
    case ValueKind::array:
      in.enter_array();
      slot = Json::array();
      stack.push_back(Open{&slot, false, true, nullptr});
      return true;
    case ValueKind::string:
      if (!in.read_string(scratch)) return false;
      slot = std::move(scratch);
      scratch.clear();
      return true;
    case ValueKind::number: {
      json_text::Number n;
      if (!in.read_number(n)) return false;
      using Kind = json_text::Number::Kind;
      if (n.kind == Kind::unsigned_integer) slot = n.u;
      else if (n.kind == Kind::signed_integer) slot = n.i;
      else slot = n.d;
      return true;
    }
    case ValueKind::boolean: {
      bool b = false;
      if (!in.read_bool(b)) return false;
      slot = b;
      return true;
    }
    case ValueKind::null:
      if (!in.read_null()) return false;
      slot = nullptr;
      return true;
    case ValueKind::none: break;
  }
  in.fail();
  return false;
}

}  // namespace

std::optional<Json> parse(std::string_view text) {
  json_text::JsonReader in(text);
  Json root;
  std::vector<Open> stack;
  std::string scratch;
  if (!take_value(in, root, stack, scratch)) return std::nullopt;
  // Arrays keep their items in a vector that grows: an open child is always the last item,
  // and nothing is added to its parent until it closes, so the pointers on the stack hold.
  while (!stack.empty() && in.ok()) {
    Open& top = stack.back();
    if (top.object) {
      std::string_view key;
      if (!in.next_member(top.first, key)) {
        stack.pop_back();
        continue;
      }
      Json& slot = member_slot(top, key);
      take_value(in, slot, stack, scratch);
    } else {
      if (!in.next_item(top.first)) {
        stack.pop_back();
        continue;
      }
      auto& items = top.value->get_ref<Json::array_t&>();
      items.emplace_back();
      take_value(in, items.back(), stack, scratch);
    }
  }
  if (!in.ok() || !in.at_end()) return std::nullopt;
  return root;
}

}  // namespace eng::saved
