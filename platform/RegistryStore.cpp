#include "platform/RegistryStore.h"

#include <cstddef>
#include <iterator>

namespace platform {

// Defined by the platform's own implementation. The redirected view's store
// is null where the system keeps one view.
RegistryStore& DefaultRegistryStore();
RegistryStore* DefaultRedirected32Store();

namespace {
RegistryStore* current = nullptr;
RegistryStore* redirected32 = nullptr;

// The platform's second view belongs to the platform's own registry: beside a
// test's store it would be a real registry next to a pretend one.
RegistryStore* Redirected32Store() {
  if (redirected32) return redirected32;
  return current ? nullptr : DefaultRedirected32Store();
}
}  // namespace

namespace {
thread_local RegistryRefusal lastRefusal = RegistryRefusal::Other;
}  // namespace

std::vector<std::string> RegistryKey::SubKeyNamesFrom(std::size_t first, std::size_t count) {
  std::vector<std::string> names = SubKeyNames();
  if (first >= names.size()) return {};
  const auto begin = names.begin() + static_cast<std::ptrdiff_t>(first);
  const auto end =
      names.size() - first > count ? begin + static_cast<std::ptrdiff_t>(count) : names.end();
  return {std::make_move_iterator(begin), std::make_move_iterator(end)};
}

RegistryRefusal LastRegistryRefusal() { return lastRefusal; }

void NoteRegistryRefusal(RegistryRefusal refusal) { lastRefusal = refusal; }

RegistryStore& CurrentRegistryStore() { return current ? *current : DefaultRegistryStore(); }

std::vector<RegistryView> RegistryViews() {
  if (Redirected32Store()) return {RegistryView::Native, RegistryView::Redirected32};
  return {RegistryView::Native};
}

RegistryStore& RegistryViewStore(RegistryView view) {
  RegistryStore* store = view == RegistryView::Redirected32 ? Redirected32Store() : nullptr;
  return store ? *store : CurrentRegistryStore();
}

RegistryView ViewOf(const RegistryStore& store) {
  const RegistryStore* redirected = Redirected32Store();
  return redirected && redirected == &store && &store != &CurrentRegistryStore()
             ? RegistryView::Redirected32
             : RegistryView::Native;
}

// The store that was swapped in before, null for none: the platform's own
// store as a swapped one would hide its redirected view.
ScopedRegistryStore::ScopedRegistryStore(RegistryStore& store) : previous_(current) {
  current = &store;
}

ScopedRegistryStore::~ScopedRegistryStore() { current = previous_; }

ScopedRedirected32Store::ScopedRedirected32Store(RegistryStore& store) : previous_(redirected32) {
  redirected32 = &store;
}

ScopedRedirected32Store::~ScopedRedirected32Store() { redirected32 = previous_; }

}  // namespace platform
