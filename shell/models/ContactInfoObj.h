#pragma once
// One phone-book contact, made by the contacts utility. Both texts are
// copies of what was set ("fisrtName" is spelt so). Main thread.
#include <string>

struct ContactInfoObj {
  std::string fisrtName;
  std::string personMobilePhone;
};
