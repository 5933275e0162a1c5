#include "ui/StdCtrls.h"

#include "ui/headless/Peer.h"

namespace ui::headless {

namespace {

class LabelPeerImpl : public Peer<LabelPeer> {
 public:
  using Peer::Peer;
  void AlignmentChanged() override {}
  void EllipsisChanged() override {}
};

class EditPeerImpl : public Peer<EditPeer> {
 public:
  using Peer::Peer;
  void PasswordCharChanged() override {}
  void ReadOnlyChanged() override {}
};

class CheckPeerImpl : public Peer<CheckPeer> {
 public:
  using Peer::Peer;
  void CheckedChanged() override {}
};

class ButtonPeerImpl : public Peer<ButtonPeer> {
 public:
  using Peer::Peer;
  void DefaultChanged() override {}
  void GlyphChanged() override {}
};

}  // namespace

std::unique_ptr<ControlPeer> HeadlessBackend::CreateGroupBoxPeer(TGroupBox& groupBox) {
  return std::make_unique<ContainerPeerImpl>(*this, groupBox);
}

std::unique_ptr<LabelPeer> HeadlessBackend::CreateLabelPeer(TLabel& label) {
  return std::make_unique<LabelPeerImpl>(*this, label);
}

std::unique_ptr<EditPeer> HeadlessBackend::CreateEditPeer(TEdit& edit) {
  return std::make_unique<EditPeerImpl>(*this, edit);
}

std::unique_ptr<CheckPeer> HeadlessBackend::CreateCheckBoxPeer(TCheckBox& checkBox) {
  return std::make_unique<CheckPeerImpl>(*this, checkBox);
}

std::unique_ptr<CheckPeer> HeadlessBackend::CreateRadioButtonPeer(TRadioButton& radioButton) {
  return std::make_unique<CheckPeerImpl>(*this, radioButton);
}

std::unique_ptr<ButtonPeer> HeadlessBackend::CreateButtonPeer(TButton& button) {
  return std::make_unique<ButtonPeerImpl>(*this, button);
}

}  // namespace ui::headless
