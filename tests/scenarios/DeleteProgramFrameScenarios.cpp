// The program removal frame over the machine's and the user's Uninstall
// keys: which entries it lists, how it follows changes made from outside, and
// what its two buttons do. Each test's entries stand beside whatever the
// system lists; both keys come back as they were afterwards.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ProgramTest.h"
#include "SavedKeyTree.h"
#include "ScopedVariable.h"
#include "UiDriver.h"
#include "app/MainForm.h"
#include "frames/DeleteProgramFrame.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "platform/SystemPlaces.h"

namespace uitest {
namespace {

using platform::RegistryRoot;

// Display names of the tests' entries begin so; the system's own do not.
constexpr char kOurs[] = "Lumbrel test ";
// A second and a half: the one-second poll, and room for a busy machine.
constexpr int kAboutASecond = 1500;

std::string EntryKey(const std::string& name) {
  return std::string(platform::kUninstallKey) + "\\" + name;
}

bool KeyExists(const std::string& path, RegistryRoot root = RegistryRoot::LocalMachine) {
  return platform::CurrentRegistryStore().OpenKey(root, path, false, true) != nullptr;
}

class DeleteProgramFrameTest : public UiTest {
 protected:
  void TearDown() override {
    // The frame was made with the form as its owner, so it is not freed separately. The form is
    // null when a test ended before Show.
    if (form_) form_->Free();
    UiTest::TearDown();
  }

  static platform::TRegistry EntryForWriting(const std::string& name,
                                             RegistryRoot root = RegistryRoot::LocalMachine) {
    platform::TRegistry registry;
    registry.SetRootKey(root);
    registry.OpenKeyForWriting(EntryKey(name));
    return registry;
  }
  static void AddProgram(const std::string& name, const std::string& displayName,
                         const std::string& command,
                         RegistryRoot root = RegistryRoot::LocalMachine) {
    platform::TRegistry registry = EntryForWriting(name, root);
    registry.WriteString("DisplayName", displayName);
    registry.WriteString("UninstallString", command);
  }

  void Show() {
    form_ = NewForm(320, 240);
    frame_ = new frames::TDeleteProgramFrame(form_);
    frame_->SetParent(form_);
    frame_->SetAlign(ui::alClient);
    form_->Show();
    User().Pump();
    // The list is filled from the timer, so the tests can rely on the rows only after this wait.
    User().Wait(50);  // the first tick
  }

  // The rows of the tests' entries, in list order.
  std::vector<std::string> OurRows() const {
    std::vector<std::string> rows;
    // Filtering by prefix lets the tests compare whole lists although the machine has programs of
    // its own.
    for (const std::string& row : frame_->lstMain->Items().Vector()) {
      if (row.starts_with(kOurs)) rows.push_back(row);
    }
    return rows;
  }
  // The index of the `nth` row (from 0) showing `text`; -1 when there is none.
  int RowOf(const std::string& text, int nth = 0) const {
    // The index counts the system's rows too, so it fits both the list box and Programs().
    const auto& rows = frame_->lstMain->Items().Vector();
    for (size_t i = 0; i < rows.size(); ++i) {
      // The counter goes down only on a matching row, since && stops early. With nth = 1 and twins
      // in rows 4 and 5, row 4 finds 1 and leaves 0, then row 5 finds 0 and is returned.
      if (rows[i] == text && nth-- == 0) return static_cast<int>(i);
    }
    return -1;
  }
  // Waits, with the loop running, until `shown` holds or the time is up;
  // the milliseconds waited.
  int WaitUntil(const std::function<bool()>& shown, int limit = 3 * kAboutASecond) {
    // Adds up the waits asked for rather than reading a clock, in steps of 50, and gives 0 when
    // the condition holds at once. The default limit is 4500, three times what the tests allow, so
    // a slow update fails on its time and not as a missing row.
    int waited = 0;
    while (!shown() && waited < limit) {
      User().Wait(50);
      waited += 50;
    }
    return waited;
  }
  bool ButtonsEnabled() const {
    // The two buttons must always agree, so each call checks that and the state of one stands for
    // both.
    EXPECT_EQ(frame_->bbDelete->Enabled(), frame_->bbDeleteList->Enabled());
    return frame_->bbDelete->Enabled();
  }

  // Declared first, so the keys come back after the frame is gone.
  testsupport::SavedKeyTree saved_{RegistryRoot::LocalMachine, platform::kUninstallKey};
  testsupport::SavedKeyTree savedUser_{RegistryRoot::CurrentUser, platform::kUninstallKey};
  // Null until Show; the frame below belongs to this form.
  ui::TForm* form_ = nullptr;
  frames::TDeleteProgramFrame* frame_ = nullptr;
};

TEST_F(DeleteProgramFrameTest, OnlyEntriesWithADisplayNameAndACommandAsTextAreListed) {
  struct Entry {
    const char* name;
    // Written as the value's type says; absent when null.
    std::optional<platform::RegistryDataType> displayName;
    std::optional<platform::RegistryDataType> command;
    bool listed;
  };
  using Type = platform::RegistryDataType;
  // Both kinds of string count as text, for the name and for the command alike. A missing value, a
  // number or bytes in either place keeps the entry out of the list.
  const Entry entries[] = {
      {"both strings", Type::String, Type::String, true},
      {"command to expand", Type::String, Type::ExpandString, true},
      {"name to expand", Type::ExpandString, Type::String, true},
      {"no command", Type::String, std::nullopt, false},
      {"no name", std::nullopt, Type::String, false},
      {"name a number", Type::Integer, Type::String, false},
      {"command in bytes", Type::String, Type::Binary, false},
  };
  std::vector<std::string> expected;
  for (const Entry& entry : entries) {
    platform::TRegistry registry = EntryForWriting(std::string("Lumbrel.") + entry.name);
    const std::string shown = kOurs + std::string(entry.name);
    // The text is used only for the two string types; a number and bytes get fixed contents, as
    // only their type matters here.
    auto write = [&](const char* value, Type type, const std::string& text) {
      switch (type) {
        case Type::String:
          registry.WriteString(value, text);
          break;
        case Type::ExpandString:
          registry.WriteExpandString(value, text);
          break;
        case Type::Integer:
          registry.WriteInteger(value, 7);
          break;
        default:
          registry.WriteBinaryData(value, std::vector<std::uint8_t>{'x', 0});
          break;
      }
    };
    if (entry.displayName) write("DisplayName", *entry.displayName, shown);
    if (entry.command) write("UninstallString", *entry.command, "uninstall.exe /x");
    registry.WriteString("Publisher", "Lumbrel");
    if (entry.listed) expected.push_back(shown);
  }
  Show();

  // Sub-keys come in the registry's order, by name.
  EXPECT_EQ(OurRows(), (std::vector<std::string>{kOurs + std::string("both strings"),
                                                 kOurs + std::string("command to expand"),
                                                 kOurs + std::string("name to expand")}));
  const int row = RowOf(kOurs + std::string("command to expand"));
  ASSERT_GE(row, 0);
  // A row number is also the index into Programs(), which the loop at the end checks for every
  // row, the system's included.
  const frames::TDProgramHeader& program = frame_->Programs().at(static_cast<size_t>(row));
  // The stored key is the full path below the root, not just the entry's own name.
  EXPECT_EQ(program.Key, EntryKey("Lumbrel.command to expand"));
  EXPECT_EQ(program.UninstallString, "uninstall.exe /x");
  EXPECT_EQ(program.View, platform::RegistryView::Native);
  ASSERT_EQ(frame_->lstMain->Items().Count(), static_cast<int>(frame_->Programs().size()));
  for (size_t i = 0; i < frame_->Programs().size(); ++i) {
    EXPECT_EQ(frame_->lstMain->Items()[static_cast<int>(i)], frame_->Programs()[i].DisplayName);
  }
}

TEST_F(DeleteProgramFrameTest, ARebuildKeepsTheSelectionOnTheEntryItselfNotOnItsNamesake) {
  AddProgram("Lumbrel.1", "Lumbrel test twin", "first.exe");
  AddProgram("Lumbrel.2", "Lumbrel test twin", "second.exe");
  AddProgram("Lumbrel.3", "Lumbrel test other", "other.exe");
  Show();
  EXPECT_EQ(OurRows(), (std::vector<std::string>{"Lumbrel test twin", "Lumbrel test twin",
                                                 "Lumbrel test other"}));
  EXPECT_FALSE(ButtonsEnabled()) << "nothing is selected yet";
  User().SelectItem(*frame_->lstMain, RowOf("Lumbrel test twin", 1));
  EXPECT_TRUE(ButtonsEnabled());

  // Another entry changes from outside: the list is read again.
  AddProgram("Lumbrel.0", "Lumbrel test newcomer", "new.exe");
  WaitUntil([&] { return RowOf("Lumbrel test newcomer") >= 0; });
  ASSERT_GE(RowOf("Lumbrel test newcomer"), 0);

  EXPECT_EQ(frame_->lstMain->ItemIndex(), RowOf("Lumbrel test twin", 1));
  EXPECT_TRUE(ButtonsEnabled());
  platform::RecordingShell shell;
  platform::ScopedShell scoped(shell);
  User().Click(*frame_->bbDelete);
  ASSERT_EQ(shell.Requests().size(), 1u);
  EXPECT_EQ(shell.Requests()[0].target, "second.exe");

  // Renamed from outside, it is still the same entry.
  EntryForWriting("Lumbrel.2").WriteString("DisplayName", "Lumbrel test twin renamed");
  WaitUntil([&] { return RowOf("Lumbrel test twin renamed") >= 0; });
  EXPECT_EQ(frame_->lstMain->ItemIndex(), RowOf("Lumbrel test twin renamed"));
  EntryForWriting("Lumbrel.2").WriteString("DisplayName", "Lumbrel test twin");
  WaitUntil([&] { return RowOf("Lumbrel test twin", 1) >= 0; });
  EXPECT_EQ(frame_->lstMain->ItemIndex(), RowOf("Lumbrel test twin", 1));

  User().Click(*frame_->bbDeleteList);
  EXPECT_FALSE(KeyExists(EntryKey("Lumbrel.2")));
  EXPECT_TRUE(KeyExists(EntryKey("Lumbrel.1"))) << "the namesake stays";
  EXPECT_EQ(OurRows(), (std::vector<std::string>{"Lumbrel test newcomer", "Lumbrel test twin",
                                                 "Lumbrel test other"}));
}

TEST_F(DeleteProgramFrameTest, ASelectedEntryThatGoesLeavesNothingSelectedThoughANamesakeStays) {
  AddProgram("Lumbrel.1", "Lumbrel test twin", "first.exe");
  AddProgram("Lumbrel.2", "Lumbrel test twin", "second.exe");
  Show();
  User().SelectItem(*frame_->lstMain, RowOf("Lumbrel test twin", 1));

  // Its uninstaller finishes: the key goes from outside.
  platform::TRegistry registry;
  registry.SetRootKey(RegistryRoot::LocalMachine);
  ASSERT_TRUE(registry.DeleteKey(EntryKey("Lumbrel.2")));
  WaitUntil([&] { return OurRows().size() == 1; });

  EXPECT_EQ(OurRows(), std::vector<std::string>{"Lumbrel test twin"});
  EXPECT_EQ(frame_->lstMain->ItemIndex(), -1) << "the namesake is another program";
  EXPECT_FALSE(ButtonsEnabled());
}

TEST_F(DeleteProgramFrameTest, AnEntryAddedOrRenamedFromOutsideShowsWithinASecond) {
  Show();
  AddProgram("Lumbrel.late", "Lumbrel test late", "late.exe");
  const int added = WaitUntil([&] { return RowOf("Lumbrel test late") >= 0; });
  // The list has to match exactly, so a row shown twice would fail as well.
  EXPECT_EQ(OurRows(), std::vector<std::string>{"Lumbrel test late"});
  EXPECT_LE(added, kAboutASecond);

  // Only the name is rewritten. The command stays in the key, so the entry still qualifies and its
  // row changes its text.
  EntryForWriting("Lumbrel.late").WriteString("DisplayName", "Lumbrel test renamed");
  const int renamed = WaitUntil([&] { return RowOf("Lumbrel test renamed") >= 0; });
  EXPECT_EQ(OurRows(), std::vector<std::string>{"Lumbrel test renamed"});
  EXPECT_LE(renamed, kAboutASecond);
}

TEST_F(DeleteProgramFrameTest, RemovingFromTheListDeletesTheWholeKeyAndTheRowAtOnce) {
  AddProgram("Lumbrel.keep", "Lumbrel test keep", "keep.exe");
  AddProgram("Lumbrel.gone", "Lumbrel test gone", "gone.exe");
  // Gives the entry keys two levels deep, so removing it works only if the whole tree below it is
  // deleted.
  EntryForWriting("Lumbrel.gone\\Parts\\More").WriteString("Size", "12");
  Show();
  User().SelectItem(*frame_->lstMain, RowOf("Lumbrel test gone"));
  // The click is going to disable the button that has the focus, which is the case the last check
  // of this test is about.
  frame_->bbDeleteList->SetFocus();  // reached with Tab

  User().Click(*frame_->bbDeleteList);

  // Nothing waits between the click and this check, so the row must go in the click itself and not
  // at the next poll.
  EXPECT_EQ(OurRows(), std::vector<std::string>{"Lumbrel test keep"}) << "without waiting";
  EXPECT_FALSE(KeyExists(EntryKey("Lumbrel.gone")));
  EXPECT_TRUE(KeyExists(EntryKey("Lumbrel.keep")));
  // No neighbouring row takes over the selection, which is why both buttons end up disabled.
  EXPECT_EQ(frame_->lstMain->ItemIndex(), -1);
  EXPECT_FALSE(ButtonsEnabled());
  EXPECT_EQ(User().FocusedControl(), frame_->lstMain) << "not left on a disabled button";
}

TEST_F(DeleteProgramFrameTest, UninstallStartsTheCommandAndTheRowGoesWithItsKey) {
  AddProgram("Lumbrel.app", "Lumbrel test app", "\"C:\\Program Files\\App\\unins000.exe\" /x");
  Show();
  platform::RecordingShell shell;
  platform::ScopedShell scoped(shell);
  // Nothing is selected yet, so the button is disabled and the recorder must stay empty.
  User().Click(*frame_->bbDelete);
  EXPECT_TRUE(shell.Requests().empty()) << "a disabled button starts nothing";

  User().SelectItem(*frame_->lstMain, RowOf("Lumbrel test app"));
  User().Click(*frame_->bbDelete);

  using Request = platform::RecordingShell::Request;
  // Compares the whole request: the command line goes out as the registry holds it, with its
  // quotes and its argument.
  EXPECT_EQ(shell.Requests(),
            (std::vector<Request>{{platform::RecordingShell::Kind::StartCommandLine,
                                   "\"C:\\Program Files\\App\\unins000.exe\" /x",
                                   platform::ShowMode::Normal, nullptr}}));
  EXPECT_TRUE(KeyExists(EntryKey("Lumbrel.app"))) << "only the uninstaller removes its key";
  EXPECT_EQ(OurRows(), std::vector<std::string>{"Lumbrel test app"});

  // The uninstaller finishes.
  platform::TRegistry registry;
  registry.SetRootKey(RegistryRoot::LocalMachine);
  // Stands in for the end of the uninstaller: the key vanishes from outside, and the frame can
  // learn of it only by polling.
  ASSERT_TRUE(registry.DeleteKey(EntryKey("Lumbrel.app")));
  const int gone = WaitUntil([&] { return OurRows().empty(); });
  EXPECT_TRUE(OurRows().empty());
  EXPECT_LE(gone, kAboutASecond);
  EXPECT_FALSE(ButtonsEnabled());
}

TEST_F(DeleteProgramFrameTest, AnExpandableCommandStartsExpandedAndOneThatCannotStartIsNamed) {
  const testsupport::ScopedVariable folder("LUMBREL_TEST_APP", "C:\\Apps\\Tool");
  {
    platform::TRegistry registry = EntryForWriting("Lumbrel.expand");
    registry.WriteString("DisplayName", "Lumbrel test expand");
    registry.WriteExpandString("UninstallString", "\"%LUMBREL_TEST_APP%\\uninstall.exe\" /x");
  }
  // A plain string is started as written, as the system would.
  AddProgram("Lumbrel.plain", "Lumbrel test plain", "%LUMBREL_TEST_APP%\\plain.exe");
  Show();
  platform::RecordingShell shell;
  platform::ScopedShell scoped(shell);
  auto uninstall = [&](const char* shown) {
    User().SelectItem(*frame_->lstMain, RowOf(shown));
    User().Click(*frame_->bbDelete);
    return shell.Requests().empty() ? std::string() : shell.Requests().back().target;
  };

  EXPECT_EQ(uninstall("Lumbrel test expand"), "\"C:\\Apps\\Tool\\uninstall.exe\" /x");
  EXPECT_EQ(uninstall("Lumbrel test plain"), "%LUMBREL_TEST_APP%\\plain.exe");
  EXPECT_TRUE(User().MessageBoxesSeen().empty());

  shell.SetSucceeds(false);
  User().AnswerNextMessageBox(ui::idOk);
  uninstall("Lumbrel test expand");
  ASSERT_EQ(User().MessageBoxesSeen().size(), 1u);
  EXPECT_EQ(User().MessageBoxesSeen().back().text,
            "Не удалось запустить программу удаления \"Lumbrel test expand\":\n"
            "\"C:\\Apps\\Tool\\uninstall.exe\" /x");
  EXPECT_TRUE(KeyExists(EntryKey("Lumbrel.expand")));
  EXPECT_EQ(frame_->lstMain->ItemIndex(), RowOf("Lumbrel test expand"));
}

TEST_F(DeleteProgramFrameTest, TheUsersEntriesFollowTheMachinesWithTheSameRules) {
  AddProgram("Lumbrel.same", "Lumbrel test same", "machine.exe");
  AddProgram("Lumbrel.same", "Lumbrel test same", "user.exe", RegistryRoot::CurrentUser);
  AddProgram("Lumbrel.user", "Lumbrel test user", "user2.exe", RegistryRoot::CurrentUser);
  EntryForWriting("Lumbrel.no command", RegistryRoot::CurrentUser)
      .WriteString("DisplayName", "Lumbrel test no command");
  Show();

  EXPECT_EQ(OurRows(), (std::vector<std::string>{"Lumbrel test same", "Lumbrel test same",
                                                 "Lumbrel test user"}));
  const int user = RowOf("Lumbrel test same", 1);
  ASSERT_GE(user, 0);
  const frames::TDProgramHeader& entry = frame_->Programs().at(static_cast<size_t>(user));
  EXPECT_EQ(entry.Root, RegistryRoot::CurrentUser);
  EXPECT_EQ(entry.Key, EntryKey("Lumbrel.same"));
  EXPECT_EQ(entry.UninstallString, "user.exe");
  // Every machine's entry first, then the user's.
  std::vector<RegistryRoot> roots;
  for (const frames::TDProgramHeader& program : frame_->Programs()) {
    if (roots.empty() || roots.back() != program.Root) roots.push_back(program.Root);
  }
  EXPECT_EQ(roots,
            (std::vector<RegistryRoot>{RegistryRoot::LocalMachine, RegistryRoot::CurrentUser}));

  // Removed from its own root: the machine's entry of the same key stays.
  User().SelectItem(*frame_->lstMain, user);
  User().Click(*frame_->bbDeleteList);
  EXPECT_FALSE(KeyExists(EntryKey("Lumbrel.same"), RegistryRoot::CurrentUser));
  EXPECT_TRUE(KeyExists(EntryKey("Lumbrel.same")));
  EXPECT_EQ(OurRows(), (std::vector<std::string>{"Lumbrel test same", "Lumbrel test user"}));
  EXPECT_EQ(frame_->Programs().at(static_cast<size_t>(RowOf("Lumbrel test same"))).Root,
            RegistryRoot::LocalMachine);
}

TEST_F(DeleteProgramFrameTest, TheUsersKeyMadeFromOutsideShowsWithinASecond) {
  (void)platform::CurrentRegistryStore().DeleteKey(RegistryRoot::CurrentUser,
                                                   platform::kUninstallKey);
  Show();
  AddProgram("Lumbrel.late", "Lumbrel test late", "late.exe", RegistryRoot::CurrentUser);
  const int added = WaitUntil([&] { return RowOf("Lumbrel test late") >= 0; });
  EXPECT_EQ(OurRows(), std::vector<std::string>{"Lumbrel test late"});
  EXPECT_LE(added, kAboutASecond);

  EntryForWriting("Lumbrel.late", RegistryRoot::CurrentUser)
      .WriteString("DisplayName", "Lumbrel test renamed");
  const int renamed = WaitUntil([&] { return RowOf("Lumbrel test renamed") >= 0; });
  EXPECT_EQ(OurRows(), std::vector<std::string>{"Lumbrel test renamed"});
  EXPECT_LE(renamed, kAboutASecond);
}

TEST_F(DeleteProgramFrameTest, TheButtonsShareTheWidthOfTheFrame) {
  Show();
  struct Width {
    int frame;
    int buttons;
  };
  // Each button gets (frame - 16) / 2, rounded down: 320 gives 152, 501 gives 242 from 485 / 2,
  // and 17 gives 0. The 16 is a margin of 4 at each side and a gap of 8 between the buttons.
  for (const Width width : {Width{320, 152}, Width{501, 242}, Width{17, 0}}) {
    form_->SetClientWidth(width.frame);
    User().Pump();
    SCOPED_TRACE(width.frame);
    EXPECT_EQ(frame_->bbDelete->BoundsRect(), (ui::TRect{4, 4, 4 + width.buttons, 29}));
    // The second button starts at 4 + width + 8, hence the 12.
    EXPECT_EQ(frame_->bbDeleteList->BoundsRect(),
              (ui::TRect{width.buttons + 12, 4, 2 * width.buttons + 12, 29}));
    EXPECT_EQ(frame_->pButtons->Height(), 33);
  }
  // The button panel, 33 high for a button of 25 with 4 above and below, sits at the bottom edge
  // and the list takes all the height above it.
  EXPECT_EQ(frame_->pButtons->Top() + 33, frame_->ClientHeight());
  EXPECT_EQ(frame_->lstMain->Height(), frame_->ClientHeight() - 33);
}

// Uses the real main window instead of a bare form, to show that the frame can be reached from the
// program's tree.
class DeleteProgramFrameInProgram : public ProgramTest {};

TEST_F(DeleteProgramFrameInProgram, TheFactoryNodeShowsTheFrame) {
  form_ = new app::TMainForm(ui::Application);
  form_->Show();
  User().Pump();
  // Walks the nodes until the caption matches. Without such a node the walk ends at null, which
  // the assertion below reports.
  ui::TTreeNode* node = form_->tvList->Items().GetFirstNode();
  while (node && node->Text() != "Удаление программ") node = node->GetNext();
  ASSERT_NE(node, nullptr);
  // Selecting the node makes the main window build its frame; the cast then checks that it is of
  // the right class.
  form_->tvList->SetSelected(node);
  User().Pump();
  EXPECT_NE(dynamic_cast<frames::TDeleteProgramFrame*>(form_->CurrentFrame()), nullptr);
}

}  // namespace
}  // namespace uitest
