#pragma once
// The player's saved looks, read with the range rule for saved values used as an
// index: a `gender` other than 0 or 1 reads as 0 (the man), a `helmet` outside 0..5 as
// no helmet. Everything that shows the character or its helmet reads them here.

#include "flow/saved_keys.h"
#include "platform/store/save_store.h"

namespace ct {

inline int savedGender(const SaveStore& store) {
  const int gender = store.getInt(saved::gender);
  return gender == 0 || gender == 1 ? gender : 0;
}

// 0 no helmet, 1 to 5 the helmet worn.
inline int savedHelmet(const SaveStore& store) {
  const int helmet = store.getInt(saved::helmet);
  return helmet >= 0 && helmet <= 5 ? helmet : 0;
}

}  // namespace ct
