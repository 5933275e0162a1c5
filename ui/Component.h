#pragma once
// Ownership: a component belongs to its owner and is destroyed with it.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/Types.h"

namespace ui {

class TComponent : public TObject {
 public:
  // `owner` may be null; the caller then holds the component in an Owned<>.
  explicit TComponent(TComponent* owner);
  ~TComponent() override;

  TComponent* Owner() const { return owner_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }

  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int index) const { return components_.at(index); }
  // By name, ASCII letters folded, among the directly owned components.
  TComponent* FindComponent(std::string_view name) const;

  // Destroys the component: BeforeDestruction (where forms raise OnDestroy
  // while every derived member still lives), then the destructor.
  void Free();
  bool Destroying() const { return destroying_; }
  // The component or one of its owners (for a control, also a parent) is
  // being destroyed: its events are not raised then, so no handler meets a
  // form or frame half taken apart and no destructor unhooks one by hand.
  virtual bool BeingDestroyed() const;

 protected:
  // Runs before any destructor of the object; the owner, Free and Owned<>
  // all call it.
  virtual void BeforeDestruction();
  // Destroys the owned components, last first.
  void DestroyComponents();
  // For destructors that take children apart before this one runs: from
  // here on the object is being destroyed, whether Free began it or a
  // failed constructor did.
  void MarkDestroying() { destroying_ = true; }
  // Runs the event's handler, if one is set, unless BeingDestroyed().
  template <class Event, class... Args>
  void RaiseEvent(const Event& event, Args&&... args) const {
    if (event && !BeingDestroyed()) event(std::forward<Args>(args)...);
  }

 private:
  friend struct FreeDeleter;
  void Remove(TComponent* component);

  TComponent* owner_;
  std::vector<TComponent*> components_;
  std::string name_;
  int tag_ = 0;
  bool destroying_ = false;
};

// Frees a component the way its owner would.
struct FreeDeleter {
  void operator()(TComponent* component) const {
    if (component) component->Free();
  }
};

// A component without an owner, held by its creator.
template <class T>
using Owned = std::unique_ptr<T, FreeDeleter>;

template <class T, class... Args>
Owned<T> MakeOwned(Args&&... args) {
  return Owned<T>(new T(std::forward<Args>(args)...));
}

template <class T>
void FreeAndNil(T*& component) {
  T* doomed = component;
  component = nullptr;
  if (doomed) doomed->Free();
}

}  // namespace ui
