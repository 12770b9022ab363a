#pragma once

#include <vector>

namespace kavron::ole_server {

// A component: owned by another component (or by nobody) and destroyed with it.
class TComponent {
 public:
  // Joins owner's components, when owner is given.
  explicit TComponent(TComponent* owner);
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;
  // Destroys the owned components, newest first, and leaves the owner.
  virtual ~TComponent();

  TComponent* Owner() const { return owner_; }
  const std::vector<TComponent*>& Components() const { return components_; }

  // Set by a design environment on the components it edits (and on those they own).
  bool Designing() const { return designing_; }
  void SetDesigning(bool designing);

  // Called by the host once the component has been read in with its owner's form,
  // its properties set.
  virtual void Loaded();

 private:
  TComponent* owner_;
  std::vector<TComponent*> components_;
  bool designing_ = false;
};

}  // namespace kavron::ole_server
