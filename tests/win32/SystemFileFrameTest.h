#pragma once
// The frames over the system's own files in the main window, over the real
// C:\msdos.sys and system.ini of the test prefix: the boot options frame
// (node 0) and the disk cache frame (node 1) as a database names them, and a
// write-back that another program's handle refuses.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "HeldOpenFile.h"
#include "ProgramTest.h"
#include "ProgramTitle.h"
#include "SavedFile.h"
#include "TempFolder.h"
#include "UiDriver.h"
#include "app/MainForm.h"
#include "database/DIniFile.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace uitest {

inline constexpr std::uint32_t kBootFileAttributes = platform::FileAttributes::Hidden |
                                                     platform::FileAttributes::System |
                                                     platform::FileAttributes::ReadOnly;

// A frame, the file it writes, and what the user changes in it.
struct HeldCase {
  const char* name;
  int node;
  bool bootFile;
  std::function<void(UiDriver&, ui::TFrame&)> change;
  // What the changed control shows, after the refusal as the file has it.
  std::function<std::string(ui::TFrame&)> shown;
  const char* shownAgain;
  std::function<void(UiDriver&, ui::TFrame&)> nextChange;
  const char* key;
  const char* written;
};

class SystemFileFrameTest : public ProgramTest {
 protected:
  void WriteFile(const std::string& path, const std::string& bytes, std::uint32_t attributes) {
    if (platform::AttributesOf(path)) {
      ASSERT_TRUE(platform::SetAttributes(path, {}));
    }
    testsupport::WriteBytes(path, bytes);
    ASSERT_TRUE(platform::SetAttributes(path, platform::FileAttributes(attributes)));
  }
  // The main window showing the frame of the database's node `index`.
  void Start(int index) {
    const std::string text =
        testsupport::CurrentMainHeader() +
        "Frames=2\r\nFrame0=A\r\nFrame1=B\r\n\r\n"
        "[A]\r\nTitle=Параметры загрузки\r\nType=Internal\r\nNameFrame=msdosframe\r\n\r\n"
        "[B]\r\nTitle=Кеш-память\r\nType=Internal\r\nNameFrame=CacheSizeFrame\r\n";
    WriteMainDatabase(text);
    form_ = new app::TMainForm(ui::Application);
    form_->Show();
    User().Pump();
    ui::TTreeNode* node = form_->tvList->Items().GetFirstNode();
    for (int i = 0; i < index; ++i) node = node->GetNextSibling();
    User().ClickNode(*form_->tvList, *node);
    User().Pump();
  }

  const std::string msdosSys_ = "c:\\msdos.sys";
  const std::string systemIni_ = platform::WindowsDirectory() + "\\system.ini";
  testsupport::SavedFile savedMsdosSys_{msdosSys_};
  testsupport::SavedFile savedSystemIni_{systemIni_};

  // Each case's change is refused while another program holds the file,
  // which keeps its bytes; the next change, once it lets go, is written whole.
  void ExpectRefusedWriteBacksLeaveTheFile(const std::vector<HeldCase>& cases) {
    for (const HeldCase& c : cases) {
      SCOPED_TRACE(c.name);
      const std::string& path = c.bootFile ? msdosSys_ : systemIni_;
      const std::string section = c.bootFile ? "Options" : "vcache";
      const std::uint32_t attributes = c.bootFile ? kBootFileAttributes : 0;
      const std::string bytes = "[" + section + "]\r\nBootDelay=2\r\nMinFileCache=8192\r\n";
      WriteFile(msdosSys_, c.bootFile ? bytes : "[Options]\r\n", kBootFileAttributes);
      WriteFile(systemIni_, c.bootFile ? "" : bytes, 0);
      Start(c.node);
      ui::TFrame& frame = *form_->CurrentFrame();
      {
        testsupport::HeldOpenFile held(path);
        ASSERT_TRUE(held.Held());
        const size_t before = User().MessageBoxesSeen().size();
        User().AnswerNextMessageBox(ui::idOk);
        c.change(User(), frame);
        const auto seen = User().MessageBoxesSeen();
        ASSERT_EQ(seen.size(), before + 1);
        EXPECT_EQ(seen.back().caption, testsupport::Title());
        EXPECT_EQ(seen.back().text, "Cannot create file " + path);
        EXPECT_EQ(testsupport::ReadBytes(path), bytes);
        EXPECT_EQ(testsupport::FileAttributes(path), attributes);
        EXPECT_EQ(c.shown(frame), c.shownAgain);
      }
      // Once the other program lets go, the next change is written, whole.
      c.nextChange(User(), frame);
      const database::TDIniFile document(path);
      EXPECT_EQ(document.ReadString(section, c.key, ""), c.written);
      EXPECT_EQ(testsupport::FileAttributes(path), attributes);
      User().CheckAllAnswersUsed();
      form_->Free();
      form_ = nullptr;
    }
  }
};

}  // namespace uitest
