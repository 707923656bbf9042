/*
 * Records each contact Box2D reports as an ordered pair of objects; sort() then puts the pairs in
 * order.
 */
#include "platform/physics/physics_contacts.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/physics/physics.h"

namespace ct::physics {

namespace {
// Enough for a busy battle frame; more only grows the list once.
constexpr std::size_t kContactsReserved = 1024;

// The fixture's user data must hold a BoxCollider2D pointer; the cast checks nothing.
Object& ownerOf(b2Fixture* fixture) {
  return reinterpret_cast<const BoxCollider2D*>(fixture->GetUserData().pointer)->object();
}
}  // namespace

ContactRecorder::ContactRecorder() { pairs_.reserve(kContactsReserved); }

void ContactRecorder::BeginContact(b2Contact* contact) {
  Object* a = &ownerOf(contact->GetFixtureA());
  Object* b = &ownerOf(contact->GetFixtureB());
  // Fixtures A and B come in no creation order: objects 7 and 3 are stored as 3, 7.
  if (b->creationIndex() < a->creationIndex()) std::swap(a, b);
  pairs_.push_back({a->creationIndex(), b->creationIndex(), a->ref(), b->ref()});
}

void ContactRecorder::sort() {
  std::sort(pairs_.begin(), pairs_.end(), [](const ContactPair& x, const ContactPair& y) {
    // The indices were copied at contact time, so sorting resolves no reference.
    return x.firstIndex != y.firstIndex ? x.firstIndex < y.firstIndex : x.secondIndex < y.secondIndex;
  });
}

}  // namespace ct::physics
