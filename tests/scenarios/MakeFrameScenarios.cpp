// The one function that makes the frame of a tree record: the section's
// Type, in any ASCII case, decides the kind; a type or a name the program
// has no frame for makes none.
#include "FrameAloneTest.h"
#include "external/ExternalFrame.h"
#include "external/PluginFrame.h"
#include "frames/AboutFrame.h"

namespace uitest {
namespace {

class MakeFrameTest : public FrameAloneTest {};

TEST_F(MakeFrameTest, TheSectionsTypeDecidesTheKindOfFrame) {
  enum class Kind { None, About, External, Plugin };
  struct Case {
    Lines section;
    Kind kind;
  };
  const Case cases[] = {
      {{"Type=Internal", "NameFrame=AboutFrame"}, Kind::About},
      {{"Type=INTERNAL", "NameFrame=aboutframe"}, Kind::About},
      {{"Type=Internal", "NameFrame=NoSuchFrame"}, Kind::None},
      {{"Type=external", "Items=0"}, Kind::External},
      {{"Type=Dll", "DLL=LumbrelItemPlugin.dll"}, Kind::Plugin},
      {{"Type=Separator"}, Kind::None},
      {{"Type=Externals"}, Kind::None},
      {{}, Kind::None},
  };
  Configure("LumbrelItemPlugin.dll", {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section.empty() ? "no Type" : c.section.front());
    Lines database = {"[F]", "Title=Рамка"};
    database.insert(database.end(), c.section.begin(), c.section.end());
    ui::TFrame* frame = Build(database, "LumbrelItemPlugin.dll");
    EXPECT_EQ(frame == nullptr, c.kind == Kind::None);
    EXPECT_EQ(dynamic_cast<frames::TAboutFrame*>(frame) != nullptr, c.kind == Kind::About);
    EXPECT_EQ(dynamic_cast<external::TExternalFrame*>(frame) != nullptr, c.kind == Kind::External);
    EXPECT_EQ(dynamic_cast<external::TPluginFrame*>(frame) != nullptr, c.kind == Kind::Plugin);
    if (frame) {
      EXPECT_EQ(frame->Parent(), panel_);
    }
  }
}

}  // namespace
}  // namespace uitest
