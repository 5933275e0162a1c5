#pragma once
// The database editor opened on a file of the test's own, with the registry
// in memory: the fixture of the editor's tests on both backends.
#include <initializer_list>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "UiDriver.h"
#include "database/DIniFile.h"
#include "editor/SettingsForm.h"
#include "forms/GetTextForm.h"
#include "platform/MemoryRegistry.h"
#include "platform/Registry.h"
#include "platform/Text.h"

namespace uitest {

class SettingsFormTest : public UiTest {
 protected:
  void TearDown() override {
    if (form_) {
      // Nothing of a test's edits is to be asked about or saved.
      if (database::TDIniFile* document = form_->Document()) document->SetModified(false);
      form_->Free();
    }
    UiTest::TearDown();
  }

  std::string WriteDatabase(std::initializer_list<std::string> lines) {
    std::string content;
    for (const std::string& line : lines) content += line + "\r\n";
    const std::string path = folder_.File("Test.ini");
    testsupport::WriteBytes(path, text::ToCp1251(content));
    return path;
  }

  // A file to open: "0001" with children "0002".."0004"; "0005" after it.
  std::string WriteFamily() {
    return WriteDatabase({"[Main]",
                          "Frames=2",
                          "Frame0=0001",
                          "Frame1=0005",
                          "",
                          "[0001]",
                          "Title=Родитель",
                          "Frames=3",
                          "Frame0=0002",
                          "Frame1=0003",
                          "Frame2=0004",
                          "",
                          "[0002]",
                          "Title=Первый",
                          "",
                          "[0003]",
                          "Title=Второй",
                          "",
                          "[0004]",
                          "Title=Третий",
                          "",
                          "[0005]",
                          "Title=Сосед",
                          "Type=External",
                          "Items=3",
                          "Item0=0010",
                          "Item1=0011",
                          "Item2=0012",
                          "",
                          "[0010]",
                          "Type=Text",
                          "Title=Один",
                          "",
                          "[0011]",
                          "Type=CheckBox",
                          "Title=Два",
                          "",
                          "[0012]",
                          "Type=Separator",
                          "",
                          "[0020]",
                          "Title=Без типа",
                          ""});
  }

  editor::TSettingsForm& Open(const std::string& path) {
    form_ = new editor::TSettingsForm(ui::Application, path);
    form_->Show();
    User().Pump();
    User().Click(*form_->bbOpen);
    User().Pump();
    return *form_;
  }

  database::TDIniFile& Ini() { return *form_->Document(); }

  ui::TTreeNode* Node(const std::string& title) {
    for (ui::TTreeNode* node = form_->tvFrames->Items().GetFirstNode(); node;
         node = node->GetNext()) {
      if (node->Text() == title) return node;
    }
    ADD_FAILURE() << "no node " << title;
    return nullptr;
  }

  void Select(const std::string& title) {
    form_->tvFrames->SetSelected(Node(title));
    User().Pump();
  }

  std::vector<std::string> Outline() const {
    std::vector<std::string> outline;
    for (ui::TTreeNode* node = form_->tvFrames->Items().GetFirstNode(); node;
         node = node->GetNext()) {
      outline.push_back(std::string(static_cast<size_t>(node->Level()) * 2, ' ') + node->Text());
    }
    return outline;
  }

  std::vector<std::string> Sections() {
    std::vector<std::string> sections;
    Ini().ReadSections(sections);
    return sections;
  }

  // The next text prompt gets `text` and OK.
  void AnswerPrompt(const std::string& text) {
    User().AnswerNextModal([this, text](ui::TForm& form) {
      auto& prompt = dynamic_cast<forms::TGetTextForm&>(form);
      User().Type(*prompt.edText, text);
      User().Pump();
      User().Click(*prompt.bbOk);
    });
  }

  platform::MemoryRegistryStore store_;
  platform::ScopedRegistryStore registryScope_{store_};
  testsupport::TempFolder folder_;
  editor::TSettingsForm* form_ = nullptr;
};

}  // namespace uitest
