// The autostart frame through its list view, edit, buttons and prompt: what
// it lists from the eight places, and what switching, moving, rewriting,
// deleting and adding leave in the registry, win.ini and the Startup folders.
#include <algorithm>
#include <functional>

#include "AutoStartFrameTest.h"
#include "database/DIniFile.h"
#include "frames/FrameCatalogue.h"
#include "platform/ChangeSink.h"

namespace uitest {
namespace {

using platform::FileAttributes;
namespace type = platform::registry_type;

constexpr unsigned kHidden = FileAttributes::Hidden;

TEST_F(AutoStartFrameTest, TheCatalogueMakesItAndItListsOnTheFirstTickOnly) {
  const frames::CatalogueFrame* found = frames::FindBuiltInFrame("autostartframe");
  ASSERT_NE(found, nullptr);
  ASSERT_NE(found->create, nullptr);
  form_ = NewForm();
  ui::TFrame* frame = found->create(form_);
  EXPECT_NE(dynamic_cast<frames::TAutoStartFrame*>(frame), nullptr);
  frame->Free();

  WriteValue(RegistryRoot::CurrentUser, RunKey(true), "Early", "early.exe");
  form_->Free();
  form_ = nullptr;
  Start();
  EXPECT_EQ(Rows(), std::vector<std::string>{"[x] Early | личный реестр"});
  WriteValue(RegistryRoot::CurrentUser, RunKey(true), "Late", "late.exe");
  User().Wait(100);
  EXPECT_EQ(Rows(), std::vector<std::string>{"[x] Early | личный реестр"})
      << "the list is read once";
}

TEST_F(AutoStartFrameTest, ListsTheEightPlacesInOrder) {
  WriteValue(RegistryRoot::CurrentUser, RunKey(true), "UserOn", "u.exe");
  WriteValue(RegistryRoot::CurrentUser, RunKey(false), "UserOff", "%WINDIR%\\v.exe", true);
  {
    platform::TRegistry registry;
    registry.OpenKeyForWriting(RunKey(true));
    registry.WriteInteger("NotAString", 1);
  }
  WriteValue(RegistryRoot::LocalMachine, RunKey(true), "MachineOn", "m.exe");
  WriteValue(RegistryRoot::LocalMachine, RunKey(false), "MachineOff", "n.exe");
  WriteWinIni("[windows]\r\nrun=a.exe b.exe\r\nrun-=c.exe\r\n");
  AddFile(userFolder_, "Shown.lnk");
  AddFile(userFolder_, "Hidden.lnk", FileAttributes(kHidden));
  AddFile(userFolder_, "DESKTOP.INI", FileAttributes(kHidden | FileAttributes::System));
  ASSERT_TRUE(platform::MakeDirectory(userFolder_.File("Sub")));
  AddFile(commonFolder_, "Common.lnk");
  AddFile(commonFolder_, "desktop.ini");
  Start();

  auto rows = Rows();
  // Folder listings come in the file system's order: compare each folder's rows as a set.
  ASSERT_EQ(rows.size(), 10u);
  std::sort(rows.begin() + 6, rows.begin() + 9);
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "[x] UserOn | личный реестр",
                      "[ ] UserOff | личный реестр",
                      "[x] MachineOn | общий реестр",
                      "[ ] MachineOff | общий реестр",
                      "[x] a.exe b.exe | win.ini",
                      "[ ] c.exe | win.ini",
                      "[ ] Hidden.lnk | меню Автозапуск",
                      "[x] Shown.lnk | меню Автозапуск",
                      "[x] Sub | меню Автозапуск",
                      "[x] Common.lnk | меню Автозапуск (общ)",
                  }));
  const frames::TASHeader& ini = frame_->Entries()[4];
  EXPECT_EQ(ini.Command, "a.exe b.exe");
  EXPECT_EQ(ini.Source, WinIniPath());
  const frames::TASHeader& common = frame_->Entries()[9];
  EXPECT_EQ(common.Source, commonFolder_.File("Common.lnk"));
  EXPECT_EQ(common.Command, common.Source);
  EXPECT_TRUE(frame_->Entries()[1].ExpandString);
}

TEST_F(AutoStartFrameTest, WinIniGivesARowOnlyForATextUnderWindows) {
  struct Case {
    const char* winIni;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"", {}},
      {"[other]\r\nrun=x.exe\r\n", {}},
      {"[windows]\r\nrun=\r\nload=y.exe\r\n", {}},
      {"[Windows]\r\nRUN=x.exe,y.exe z.exe\r\n", {"[x] x.exe,y.exe z.exe | win.ini"}},
      {"[windows]\r\nrun-=off.exe\r\n", {"[ ] off.exe | win.ini"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.winIni);
    WriteWinIni(c.winIni);
    Start();
    EXPECT_EQ(Rows(), c.rows);
    form_->Free();
    form_ = nullptr;
  }
}

TEST_F(AutoStartFrameTest, TheCommonFolderIsSkippedWhenItIsTheUsers) {
  AddFile(userFolder_, "Mine.lnk");
  std::string bare = userFolder_.Path();
  bare.pop_back();
  for (const std::string& common : {userFolder_.Path(), bare, text::UpperAscii(bare)}) {
    SCOPED_TRACE(common);
    WriteValue(RegistryRoot::LocalMachine, kShellFolders, "Common Startup", common);
    Start();
    EXPECT_EQ(Rows(), std::vector<std::string>{"[x] Mine.lnk | меню Автозапуск"});
    form_->Free();
    form_ = nullptr;
  }
}

// Where a switched entry stands, as a text to compare.
struct Switch {
  const char* name;
  std::function<void()> plant;
  std::string caption;
  std::function<std::string()> state;
  std::string enabled;
  std::string disabled;
};

std::string UserRunState(const char* name) {
  std::string state;
  for (bool enabled : {true, false}) {
    const auto value = ReadValue(RegistryRoot::CurrentUser, RunKey(enabled), name);
    if (value) {
      state += (enabled ? "Run " : "Run- ") + std::to_string(value->type) + " " + value->text;
    }
  }
  return state;
}

TEST_F(AutoStartFrameTest, ASwitchParksTheEntryBesideItsPlaceAndBringsItBack) {
  const std::string shortcut = userFolder_.File("Shortcut.lnk");
  const Switch cases[] = {
      {"a string value, Run- created",
       [] { WriteValue(RegistryRoot::CurrentUser, RunKey(true), "Plain", "plain.exe /s"); },
       "Plain", [] { return UserRunState("Plain"); }, "Run 1 plain.exe /s", "Run- 1 plain.exe /s"},
      {"an expandable value keeps its type",
       [] {
         WriteValue(RegistryRoot::CurrentUser, RunKey(true), "Expand", "%WINDIR%\\e.exe", true);
       },
       "Expand", [] { return UserRunState("Expand"); }, "Run 2 %WINDIR%\\e.exe",
       "Run- 2 %WINDIR%\\e.exe"},
      {"a win.ini text", [] { WriteWinIni("[windows]\r\nload=l.exe\r\nrun=w.exe x.exe\r\n"); },
       "w.exe x.exe",
       [this] {
         database::TDIniFile ini(WinIniPath());
         return ini.ReadString("windows", "load", "?") + "|" +
                ini.ReadString("windows", "run", "") + "|" + ini.ReadString("windows", "run-", "");
       },
       "l.exe|w.exe x.exe|", "l.exe||w.exe x.exe"},
      {"a shortcut keeps the hidden or the normal attribute only",
       [this] {
         AddFile(userFolder_, "Shortcut.lnk",
                 FileAttributes(FileAttributes::ReadOnly | FileAttributes::System));
       },
       "Shortcut.lnk", [shortcut] { return std::to_string(testsupport::FileAttributes(shortcut)); },
       "0", std::to_string(kHidden)},
  };
  for (const Switch& c : cases) {
    SCOPED_TRACE(c.name);
    c.plant();
    Start();
    const int row = RowOf(c.caption);
    ASSERT_TRUE(List().Items()[row]->Checked());
    User().ToggleCheck(List(), row);
    EXPECT_FALSE(List().Items()[row]->Checked());
    EXPECT_EQ(c.state(), c.disabled);
    EXPECT_FALSE(frame_->Entries()[row].Enabled);
    User().ToggleCheck(List(), row);
    EXPECT_EQ(c.state(), c.enabled);
    EXPECT_TRUE(frame_->Entries()[row].Enabled);
    form_->Free();
    form_ = nullptr;
  }
}

TEST_F(AutoStartFrameTest, ADisabledEntryMovedToTheCommonRegistryStaysDisabled) {
  WriteValue(RegistryRoot::CurrentUser, RunKey(false), "Parked", "%ProgramFiles%\\p.exe", true);
  Start();
  Select("Parked");
  EXPECT_TRUE(frame_->bbInUsers->Enabled());
  EXPECT_FALSE(frame_->bbInUser->Enabled());
  User().Click(*frame_->bbInUsers);

  EXPECT_EQ(Rows(), std::vector<std::string>{"[ ] Parked | общий реестр"});
  EXPECT_EQ(ReadValue(RegistryRoot::LocalMachine, RunKey(false), "Parked"),
            (StoredValue{type::ExpandString, "%ProgramFiles%\\p.exe"}));
  EXPECT_EQ(UserRunState("Parked"), "");
  EXPECT_TRUE(frame_->bbInUser->Enabled());
  EXPECT_FALSE(frame_->bbInUsers->Enabled());

  User().Click(*frame_->bbInUser);
  EXPECT_EQ(Rows(), std::vector<std::string>{"[ ] Parked | личный реестр"});
  EXPECT_EQ(UserRunState("Parked"), "Run- 2 %ProgramFiles%\\p.exe");
  EXPECT_FALSE(ReadValue(RegistryRoot::LocalMachine, RunKey(false), "Parked"));
}

TEST_F(AutoStartFrameTest, AWinIniTextMovesUnderTheNameTypedOrStaysOnCancel) {
  const std::string winIni = "[windows]\r\nrun-=old.exe -q\r\n";
  struct Case {
    const char* name;
    std::optional<std::string> typed;
    bool escape;
  };
  for (const Case& c : {Case{"Esc", std::nullopt, true}, Case{"Cancel", std::nullopt, false},
                        Case{"OK", "Старая программа", false}}) {
    SCOPED_TRACE(c.name);
    WriteWinIni(winIni);
    Start();
    Select("old.exe -q");
    std::string initial;
    AnswerPrompt(c.typed, c.escape, &initial);
    User().Click(*frame_->bbInUsers);
    EXPECT_EQ(initial, "old.exe -q");
    if (!c.typed) {
      EXPECT_EQ(WinIni(), winIni);
      EXPECT_EQ(Rows(), std::vector<std::string>{"[ ] old.exe -q | win.ini"});
      EXPECT_TRUE(testsupport::SnapshotKeyTree(RegistryRoot::LocalMachine, RunKey(false)).empty());
    } else {
      EXPECT_EQ(WinIni().find("old.exe"), std::string::npos) << WinIni();
      EXPECT_EQ(Rows(), std::vector<std::string>{"[ ] Старая программа | общий реестр"});
      EXPECT_EQ(ReadValue(RegistryRoot::LocalMachine, RunKey(false), "Старая программа"),
                (StoredValue{type::String, "old.exe -q"}));
      EXPECT_EQ(frame_->Entries()[0].Source, RunKey(false));
    }
    form_->Free();
    form_ = nullptr;
  }
}

TEST_F(AutoStartFrameTest, TypingRewritesTheCommandAtEveryKeystroke) {
  WriteValue(RegistryRoot::CurrentUser, RunKey(true), "Tool", "%SystemRoot%\\t.exe", true);
  WriteWinIni("[windows]\r\nrun=w.exe\r\n");
  Start();

  Select("w.exe");
  EXPECT_TRUE(frame_->edCmdLine->Visible());
  EXPECT_EQ(frame_->edCmdLine->Text(), "w.exe");
  User().Type(*frame_->edCmdLine, " /a");
  EXPECT_EQ(Rows()[1], "[x] w.exe /a | win.ini") << "the row is renamed with the text";
  EXPECT_EQ(database::TDIniFile(WinIniPath()).ReadString("windows", "run", ""), "w.exe /a");
  EXPECT_EQ(frame_->Entries()[1].Name, "w.exe /a");
  User().AnswerNextMessageBox(ui::idOk);
  User().Type(*frame_->edCmdLine, "✓");
  EXPECT_EQ(User().MessageBoxesSeen().back().text,
            "Символ «✓» нельзя записать в win.ini (кодировка Windows-1251).");
  EXPECT_EQ(frame_->edCmdLine->Text(), "w.exe /a");
  EXPECT_EQ(database::TDIniFile(WinIniPath()).ReadString("windows", "run", ""), "w.exe /a");

  Select("Tool");
  EXPECT_EQ(frame_->edCmdLine->Text(), "%SystemRoot%\\t.exe");
  User().Type(*frame_->edCmdLine, " -x");
  EXPECT_EQ(ReadValue(RegistryRoot::CurrentUser, RunKey(true), "Tool"),
            (StoredValue{type::ExpandString, "%SystemRoot%\\t.exe -x"}));
  EXPECT_EQ(Rows()[0], "[x] Tool | личный реестр");
}

TEST_F(AutoStartFrameTest, ToolsFollowTheSelectedRow) {
  WriteValue(RegistryRoot::CurrentUser, RunKey(true), "U", "u.exe");
  WriteValue(RegistryRoot::LocalMachine, RunKey(true), "M", "m.exe");
  WriteWinIni("[windows]\r\nrun=w.exe\r\n");
  AddFile(userFolder_, "F.lnk");
  Start();
  auto tools = [this] {
    return std::string(frame_->edCmdLine->Visible() ? "edit " : "") +
           (frame_->bbDelete->Enabled() ? "delete " : "") +
           (frame_->bbInUser->Enabled() ? "user " : "") +
           (frame_->bbInUsers->Enabled() ? "common " : "") +
           (frame_->bbAdd->Enabled() ? "add" : "");
  };
  EXPECT_EQ(tools(), "add");
  const std::pair<const char*, const char*> cases[] = {{"U", "edit delete common add"},
                                                       {"M", "edit delete user add"},
                                                       {"w.exe", "edit delete user common add"},
                                                       {"F.lnk", "delete add"}};
  for (const auto& [row, expected] : cases) {
    Select(row);
    EXPECT_EQ(tools(), expected) << row;
  }
  EXPECT_EQ(frame_->bbAdd->Hint(),
            "Добавить запись\r\nЗапись будет добавлена в \"личный реестр\",\r\n"
            "если необходимо ее можно будет перенести\r\nв общий...");
}

TEST_F(AutoStartFrameTest, TheToolsStandInTwoRowsOfTwoUnderTheCommandLine) {
  Start();
  const int width = frame_->pTool->Width();
  struct Place {
    ui::TControl* control;
    int left, top, width;
  };
  const int half = width / 2 - 4;
  const int second = frame_->bbDelete->Top() + frame_->bbDelete->Height() + 4;
  const Place places[] = {
      {frame_->edCmdLine, 2, 2, width - 4},
      {frame_->bbDelete, 2, frame_->edCmdLine->Height() + 6, half},
      {frame_->bbInUser, width / 2 + 2, frame_->edCmdLine->Height() + 6, half},
      {frame_->bbInUsers, 2, second, half},
      {frame_->bbAdd, width / 2 + 2, second, half},
  };
  for (const Place& place : places) {
    SCOPED_TRACE(place.control->Name());
    EXPECT_EQ(place.control->Left(), place.left);
    EXPECT_EQ(place.control->Top(), place.top);
    EXPECT_EQ(place.control->Width(), place.width);
  }
  EXPECT_EQ(frame_->pTool->Height(), second + frame_->bbAdd->Height() + 4);
  EXPECT_EQ(frame_->bbDelete->Caption(), "Удалить");
  EXPECT_EQ(frame_->bbInUsers->Hint(), "Переместить в \"Общий\" реестр");
  User().ResizeByUser(*form_, 640, 380);
  EXPECT_EQ(frame_->bbAdd->Left(), frame_->pTool->Width() / 2 + 2) << "the tools follow a resize";
}

TEST_F(AutoStartFrameTest, NothingIsOverwrittenByASwitchOrAMove) {
  struct Case {
    const char* name;
    std::function<void()> plant;
    std::string row;
    bool move;  // in the common registry with "в общий", else switched
    std::string message;
  };
  const std::string user = "HKEY_CURRENT_USER\\" + RunKey(true);
  const Case cases[] = {
      {"switched off over a value of its name",
       [] {
         WriteValue(RegistryRoot::CurrentUser, RunKey(true), "Twin", "on.exe");
         WriteValue(RegistryRoot::CurrentUser, RunKey(false), "Twin", "off.exe");
       },
       "Twin", false,
       "В " + user + "- уже есть значение «Twin»: запись из " + user +
           " не перенесена, чтобы не заменить его."},
      {"moved over a value of its name",
       [] {
         WriteValue(RegistryRoot::CurrentUser, RunKey(true), "Same", "mine.exe");
         WriteValue(RegistryRoot::LocalMachine, RunKey(true), "Same", "theirs.exe");
       },
       "Same", true,
       "В HKEY_LOCAL_MACHINE\\" + RunKey(true) + " уже есть значение «Same»: запись из " + user +
           " не перенесена, чтобы не заменить его."},
      {"switched off over the other win.ini text",
       [] { WriteWinIni("[windows]\r\nrun=on.exe\r\nrun-=off.exe\r\n"); }, "on.exe", false,
       "В " + WinIniPath() +
           " ключ run- уже занят текстом «off.exe»: текст «on.exe» не перенесён, чтобы не "
           "заменить его."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.plant();
    const testsupport::KeyTree userRun =
        testsupport::SnapshotKeyTree(RegistryRoot::CurrentUser, platform::kRunKey);
    const testsupport::KeyTree machineRun =
        testsupport::SnapshotKeyTree(RegistryRoot::LocalMachine, platform::kRunKey);
    const std::string winIni = WinIni();
    Start();
    const auto before = Rows();
    const int row = RowOf(c.row);
    User().AnswerNextMessageBox(ui::idOk);
    if (c.move) {
      Select(c.row);
      User().Click(*frame_->bbInUsers);
    } else {
      User().ToggleCheck(List(), row);
    }
    const auto seen = User().MessageBoxesSeen();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().text, c.message);
    EXPECT_EQ(Rows(), before) << "the row and its check box stay as they were";
    EXPECT_EQ(testsupport::SnapshotKeyTree(RegistryRoot::CurrentUser, platform::kRunKey), userRun);
    EXPECT_EQ(testsupport::SnapshotKeyTree(RegistryRoot::LocalMachine, platform::kRunKey),
              machineRun);
    EXPECT_EQ(WinIni(), winIni);
    form_->Free();
    form_ = nullptr;
    for (RegistryRoot root : {RegistryRoot::CurrentUser, RegistryRoot::LocalMachine}) {
      platform::TRegistry registry;
      registry.SetRootKey(root);
      for (bool enabled : {true, false}) (void)registry.DeleteKey(RunKey(enabled));
    }
  }
}

TEST_F(AutoStartFrameTest, AWinIniThatCannotBeWrittenLeavesTheEntryAsItWas) {
  const std::string winIni = "[windows]\r\nrun=w.exe\r\n";
  WriteWinIni(winIni);
  ASSERT_TRUE(platform::SetReadOnly(WinIniPath(), true));
  Start();
  Select("w.exe");
  const std::vector<std::string> rows = {"[x] w.exe | win.ini"};

  User().AnswerNextMessageBox(ui::idOk);
  User().ToggleCheck(List(), 0);
  EXPECT_EQ(Rows(), rows);
  User().AnswerNextMessageBox(ui::idOk);
  User().Type(*frame_->edCmdLine, "x");
  EXPECT_EQ(frame_->edCmdLine->Text(), "w.exe");
  EXPECT_EQ(Rows(), rows);
  User().AnswerNextMessageBox(ui::idOk);
  User().Click(*frame_->bbDelete);
  EXPECT_EQ(Rows(), rows);
  AnswerPrompt("W");
  User().AnswerNextMessageBox(ui::idOk);
  User().Click(*frame_->bbInUser);
  EXPECT_EQ(Rows(), rows);
  EXPECT_FALSE(ReadValue(RegistryRoot::CurrentUser, RunKey(true), "W"))
      << "the copy written first is taken back";

  const auto seen = User().MessageBoxesSeen();
  ASSERT_EQ(seen.size(), 4u);
  for (const MessageBoxSeen& box : seen) {
    EXPECT_EQ(box.text, "Не удалось записать файл: " + WinIniPath());
  }
  ASSERT_TRUE(platform::SetReadOnly(WinIniPath(), false));
  EXPECT_EQ(WinIni(), winIni);
}

TEST_F(AutoStartFrameTest, DeleteRemovesTheEntryFromItsPlace) {
  struct Case {
    const char* name;
    std::function<void()> plant;
    std::string row;
    std::function<bool()> gone;
  };
  const Case cases[] = {
      {"a value", [] { WriteValue(RegistryRoot::LocalMachine, RunKey(false), "Old", "old.exe"); },
       "Old", [] { return !ReadValue(RegistryRoot::LocalMachine, RunKey(false), "Old"); }},
      {"a win.ini text", [] { WriteWinIni("[windows]\r\nrun=w.exe\r\nload=l.exe\r\n"); }, "w.exe",
       [this] { return WinIni() == "[windows]\r\nload=l.exe\r\n"; }},
      {"a hidden read-only file",
       [this] {
         AddFile(userFolder_, "Gone.lnk", FileAttributes(kHidden | FileAttributes::ReadOnly));
       },
       "Gone.lnk", [this] { return !platform::AttributesOf(userFolder_.File("Gone.lnk")); }},
      {"a value already gone",
       [] { WriteValue(RegistryRoot::CurrentUser, RunKey(true), "Vanishing", "v.exe"); },
       "Vanishing",
       [] { return !ReadValue(RegistryRoot::CurrentUser, RunKey(true), "Vanishing"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.plant();
    WriteValue(RegistryRoot::CurrentUser, RunKey(true), "Stays", "s.exe");
    Start();
    Select(c.row);
    if (c.row == "Vanishing") {
      platform::TRegistry registry;
      ASSERT_TRUE(registry.OpenKey(RunKey(true), false));
      ASSERT_TRUE(registry.DeleteValue("Vanishing"));
    }
    User().Click(*frame_->bbDelete);
    EXPECT_TRUE(c.gone());
    EXPECT_EQ(Rows(), std::vector<std::string>{"[x] Stays | личный реестр"});
    EXPECT_FALSE(frame_->bbDelete->Enabled());
    form_->Free();
    form_ = nullptr;
    platform::TRegistry registry;
    (void)registry.DeleteKey(RunKey(true));
  }
}

TEST_F(AutoStartFrameTest, AddStoresTheChosenProgramQuotedWhenItHoldsABlank) {
  testsupport::TempFolder programs;
  struct Case {
    std::string file;
    std::string stored;
  };
  const std::string spaced = programs.File("My Tools/run me.exe");
  ASSERT_TRUE(platform::MakeDirectory(programs.File("My Tools")));
  testsupport::WriteBytes(spaced, "MZ");
  const std::string plain = programs.File("plain.exe");
  testsupport::WriteBytes(plain, "MZ");
  WriteValue(RegistryRoot::CurrentUser, RunKey(true), "Taken", "t.exe");
  Start();

  // A value name may hold what a settings database could not (✓).
  for (const Case& c : {Case{spaced, "\"" + spaced + "\""}, Case{plain, plain}}) {
    SCOPED_TRACE(c.file);
    User().AnswerNextOpenDialog(c.file);
    std::string initial;
    AnswerPrompt("Программа ✓" + std::to_string(List().Items().Count()), false, &initial);
    User().Click(*frame_->bbAdd);
    EXPECT_EQ(initial, c.file);
    const std::string name = "Программа ✓" + std::to_string(List().Items().Count() - 1);
    EXPECT_EQ(ReadValue(RegistryRoot::CurrentUser, RunKey(true), name),
              (StoredValue{type::String, c.stored}));
    EXPECT_EQ(Rows().back(), "[x] " + name + " | личный реестр");
    EXPECT_EQ(List().ItemIndex(), List().Items().Count() - 1) << "the new row is selected";
    EXPECT_EQ(frame_->edCmdLine->Text(), c.stored);
  }

  // A name already taken is refused, and nothing is added.
  User().AnswerNextOpenDialog(plain);
  AnswerPrompt("Taken");
  User().AnswerNextMessageBox(ui::idOk);
  User().Click(*frame_->bbAdd);
  EXPECT_EQ(User().MessageBoxesSeen().back().text,
            "В HKEY_CURRENT_USER\\" + RunKey(true) +
                " уже есть значение «Taken»: новая запись не добавлена, чтобы не заменить его.");
  EXPECT_EQ(ReadValue(RegistryRoot::CurrentUser, RunKey(true), "Taken"),
            (StoredValue{type::String, "t.exe"}));
  EXPECT_EQ(List().Items().Count(), 3);

  // Cancelling the dialog adds nothing.
  User().AnswerNextOpenDialog(std::nullopt);
  User().Click(*frame_->bbAdd);
  EXPECT_EQ(List().Items().Count(), 3);
}

// What the registry and file services tell the journal they changed.
class RecordingSink : public platform::ChangeSink {
 public:
  void Changing(const platform::Change& change) override { pending_ = change; }
  void Changed(bool made) override {
    if (made) made_.push_back(pending_);
  }
  // Each change as "root\path|name", its value's first byte before and after
  // (or "-" when absent, "?" when empty).
  std::vector<std::string> Seen() const {
    auto first = [](const std::optional<platform::RegistryValue>& value) {
      if (!value) return std::string("-");
      if (value->data.empty()) return std::string("?");
      return std::to_string(value->data[0]);
    };
    std::vector<std::string> seen;
    for (const platform::Change& change : made_) {
      seen.push_back(platform::RootKeyName(change.root) + "\\" + change.path + "|" + change.name +
                     " " + first(change.oldValue) + ">" + first(change.newValue));
    }
    return seen;
  }
  void Clear() { made_.clear(); }

 private:
  platform::Change pending_;
  std::vector<platform::Change> made_;
};

TEST_F(AutoStartFrameTest, AnEntryTheSystemMarkedOffIsShownOffAndSwitchedOnWhereItStands) {
  struct Case {
    const char* name;
    std::function<void()> plant;
    RegistryRoot root;
    const char* kind;
    std::string row;
    std::function<std::string()> state;
    // After it is switched off again, as an entry without a mark is.
    std::string parked;
  };
  const std::string note = userFolder_.File("Note.lnk");
  const std::string shared = commonFolder_.File("Shared.lnk");
  auto machineRunState = [] {
    std::string state;
    for (bool enabled : {true, false}) {
      if (const auto value = ReadValue(RegistryRoot::LocalMachine, RunKey(enabled), "Agent")) {
        state += (enabled ? "Run " : "Run- ") + value->text;
      }
    }
    return state;
  };
  const Case cases[] = {
      {"a personal Run value",
       [] { WriteValue(RegistryRoot::CurrentUser, RunKey(true), "Tray", "tray.exe /m"); },
       RegistryRoot::CurrentUser, "Run", "[ ] Tray | личный реестр",
       [] { return UserRunState("Tray"); }, "Run- 1 tray.exe /m"},
      {"a common Run value",
       [] { WriteValue(RegistryRoot::LocalMachine, RunKey(true), "Agent", "agent.exe"); },
       RegistryRoot::LocalMachine, "Run", "[ ] Agent | общий реестр", machineRunState,
       "Run- agent.exe"},
      {"a read-only file of the user's Startup folder",
       [this] { AddFile(userFolder_, "Note.lnk", FileAttributes(FileAttributes::ReadOnly)); },
       RegistryRoot::CurrentUser, "StartupFolder", "[ ] Note.lnk | меню Автозапуск",
       [note] { return std::to_string(testsupport::FileAttributes(note)); },
       std::to_string(kHidden)},
      {"a file of the common Startup folder", [this] { AddFile(commonFolder_, "Shared.lnk"); },
       RegistryRoot::LocalMachine, "StartupFolder", "[ ] Shared.lnk | меню Автозапуск (общ)",
       [shared] { return std::to_string(testsupport::FileAttributes(shared)); },
       std::to_string(kHidden)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.plant();
    const std::string name = c.row.substr(4, c.row.find(" | ") - 4);
    WriteMark(c.root, c.kind, name, Mark(0x03));
    const std::string state = c.state();
    Start();
    EXPECT_EQ(Rows(), std::vector<std::string>{c.row});
    EXPECT_TRUE(frame_->Entries()[0].MarkedOff);

    RecordingSink sink;
    {
      platform::ScopedChangeSink scoped(sink);
      User().ToggleCheck(List(), 0);
    }
    EXPECT_EQ(Rows(), std::vector<std::string>{"[x]" + c.row.substr(3)});
    EXPECT_EQ(ReadMark(c.root, c.kind, name), Mark(0x02)) << "the first byte alone changes";
    EXPECT_EQ(c.state(), state) << "the entry stays where it is";
    EXPECT_EQ(sink.Seen(), std::vector<std::string>{platform::RootKeyName(c.root) + "\\" +
                                                    MarkKey(c.kind) + "|" + name + " 3>2"});
    EXPECT_TRUE(testsupport::SnapshotKeyTree(c.root, RunKey(false)).empty());

    sink.Clear();
    {
      platform::ScopedChangeSink scoped(sink);
      User().ToggleCheck(List(), 0);
    }
    EXPECT_EQ(c.state(), c.parked) << "switched off as an entry without a mark";
    EXPECT_EQ(ReadMark(c.root, c.kind, name), Mark(0x02));
    EXPECT_FALSE(sink.Seen().empty()) << "the move is journaled";
    EXPECT_FALSE(frame_->Entries()[0].MarkedOff);
    form_->Free();
    form_ = nullptr;
    for (RegistryRoot root : {RegistryRoot::CurrentUser, RegistryRoot::LocalMachine}) {
      platform::TRegistry registry;
      registry.SetRootKey(root);
      for (bool enabled : {true, false}) (void)registry.DeleteKey(RunKey(enabled));
    }
    for (const std::string& path : {note, shared}) {
      (void)platform::SetAttributes(path, FileAttributes());
      (void)platform::RemoveFile(path);
    }
  }
}

TEST_F(AutoStartFrameTest, OnlyAMarkOfBinaryDataStartingWith03Or07SwitchesOff) {
  struct Case {
    const char* name;
    std::optional<platform::RegistryValue> mark;
    bool shownOn;
  };
  const Case cases[] = {
      {"no mark", std::nullopt, true},
      {"on", Mark(0x02), true},
      {"on, as also seen", Mark(0x06), true},
      {"off", Mark(0x03), false},
      {"off, as also seen", Mark(0x07), false},
      {"off, one byte", platform::RegistryValue{type::Binary, {0x03}}, false},
      {"empty", platform::RegistryValue{type::Binary, {}}, true},
      {"first byte 01", Mark(0x01), true},
      {"first byte 00", Mark(0x00), true},
      {"first byte FF", Mark(0xFF), true},
      {"a number 3", platform::RegistryValue{type::Integer, {0x03, 0, 0, 0}}, true},
  };
  for (const Case& c : cases) {
    WriteValue(RegistryRoot::CurrentUser, RunKey(true), c.name, "p.exe");
    if (c.mark) WriteMark(RegistryRoot::CurrentUser, "Run", c.name, *c.mark);
  }
  // Marks elsewhere are not this entry's: another root, another kind, or
  // an entry already parked.
  WriteValue(RegistryRoot::CurrentUser, RunKey(true), "Elsewhere", "e.exe");
  WriteMark(RegistryRoot::LocalMachine, "Run", "Elsewhere", Mark(0x03));
  WriteMark(RegistryRoot::CurrentUser, "Run32", "Elsewhere", Mark(0x03));
  WriteMark(RegistryRoot::CurrentUser, "StartupFolder", "Elsewhere", Mark(0x03));
  WriteValue(RegistryRoot::CurrentUser, RunKey(false), "Parked", "q.exe");
  WriteMark(RegistryRoot::CurrentUser, "Run", "Parked", Mark(0x02));
  Start();
  for (const Case& c : cases) {
    EXPECT_EQ(List().Items()[RowOf(c.name)]->Checked(), c.shownOn) << c.name;
  }
  EXPECT_TRUE(List().Items()[RowOf("Elsewhere")]->Checked());
  EXPECT_FALSE(List().Items()[RowOf("Parked")]->Checked());
  (void)Rows();  // rows and entries agree
}

TEST_F(AutoStartFrameTest, AnEntryArrivingOnWhereAMarkWouldKeepItOffHasTheMarkCleared) {
  WriteValue(RegistryRoot::CurrentUser, RunKey(false), "Parked", "parked.exe");
  WriteMark(RegistryRoot::CurrentUser, "Run", "Parked", Mark(0x03));
  WriteValue(RegistryRoot::CurrentUser, RunKey(true), "Mine", "mine.exe");
  WriteMark(RegistryRoot::LocalMachine, "Run", "Mine", Mark(0x07));
  WriteValue(RegistryRoot::CurrentUser, RunKey(true), "Off", "off.exe");
  WriteMark(RegistryRoot::CurrentUser, "Run", "Off", Mark(0x03));
  testsupport::TempFolder programs;
  const std::string program = programs.File("new.exe");
  testsupport::WriteBytes(program, "MZ");
  WriteMark(RegistryRoot::CurrentUser, "Run", "New", Mark(0x03));
  Start();

  // Switched on from the parking key.
  User().ToggleCheck(List(), RowOf("Parked"));
  EXPECT_EQ(UserRunState("Parked"), "Run 1 parked.exe");
  EXPECT_EQ(ReadMark(RegistryRoot::CurrentUser, "Run", "Parked"), Mark(0x02));

  // Moved on into the common registry.
  Select("Mine");
  User().Click(*frame_->bbInUsers);
  EXPECT_EQ(ReadValue(RegistryRoot::LocalMachine, RunKey(true), "Mine"),
            (StoredValue{type::String, "mine.exe"}));
  EXPECT_EQ(ReadMark(RegistryRoot::LocalMachine, "Run", "Mine"), Mark(0x02));

  // Marked off and moved: parked in the new root, so that it stays off; the
  // mark stays where it was.
  Select("Off");
  User().Click(*frame_->bbInUsers);
  EXPECT_EQ(Rows()[RowOf("Off")], "[ ] Off | общий реестр");
  EXPECT_EQ(ReadValue(RegistryRoot::LocalMachine, RunKey(false), "Off"),
            (StoredValue{type::String, "off.exe"}));
  EXPECT_EQ(UserRunState("Off"), "");
  EXPECT_EQ(ReadMark(RegistryRoot::CurrentUser, "Run", "Off"), Mark(0x03));
  User().ToggleCheck(List(), RowOf("Off"));
  EXPECT_EQ(ReadValue(RegistryRoot::LocalMachine, RunKey(true), "Off"),
            (StoredValue{type::String, "off.exe"}));
  EXPECT_FALSE(ReadMark(RegistryRoot::LocalMachine, "Run", "Off")) << "no mark is made";

  // Added under a name that a stale mark holds.
  User().AnswerNextOpenDialog(program);
  AnswerPrompt("New");
  User().Click(*frame_->bbAdd);
  EXPECT_EQ(Rows().back(), "[x] New | личный реестр");
  EXPECT_EQ(ReadMark(RegistryRoot::CurrentUser, "Run", "New"), Mark(0x02));
}

}  // namespace
}  // namespace uitest
