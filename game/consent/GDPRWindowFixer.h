#pragma once
// Placed on the GDPR dialog: one frame after it first runs, upper-cases the accept button's
// text and puts blanks for the line breaks of the terms and privacy texts.
#include "engine/core/object.h"

namespace rh::Orva {

class GDPRWindowFixer : public eng::Component {
 public:
  bool m_IsFixed = false;  // not read
  void start() override;
  // The accept text upper-cased (any script), line breaks of the link texts made blanks.
  static std::string Upper(const std::string& utf8);
  static std::string NoLineBreaks(std::string text);

 private:
  eng::Routine Fix();
};

}  // namespace rh::Orva
