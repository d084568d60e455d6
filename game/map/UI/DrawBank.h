#pragma once
// The player's balance texts (DrawBank, shown by the map and other screens through Instance) and
// an employer card (Employer_ui).
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"

namespace rh {

class Data_manager;
class TD_cheker;

class DrawBank : public eng::Component {
 public:
  static DrawBank* Instance;
  eng::Handle<eng::Text> silver, gold, blueprint;
  eng::Handle<TD_cheker> TD_Cheker;
  eng::Handle<Data_manager> data;

  void start() override;
  void on_destroy() override;
  void Init(Data_manager& dm);
  void setValues();

 private:
  eng::Connection loaded_;
};

class Employer_ui : public eng::Component {
 public:
  eng::Handle<eng::Image> avatar;
  eng::Handle<eng::Text> em_name, em_desc;
  eng::Handle<Data_manager> data;

  void start() override;
  void setIdEmployer(int id);
};

}  // namespace rh
