#include "frames/FrameCatalogue.h"

#include <vector>

#include "frames/AboutFrame.h"
#include "frames/AutoStartFrame.h"
#include "frames/CacheSizeFrame.h"
#include "frames/DeleteProgramFrame.h"
#include "frames/EditPathsFrame.h"
#include "frames/HideDiskFrame.h"
#include "frames/InternetFrame.h"
#include "frames/LogOnMessageFrame.h"
#include "frames/MenuCreateFrame.h"
#include "frames/ModemsFrame.h"
#include "frames/TMSDOSFrame.h"
#include "platform/Text.h"

namespace frames {
namespace {

// Gives every frame class the same plain function signature, so that its constructor can be stored
// in the table as a pointer.
template <class Frame>
ui::TFrame* Make(ui::TComponent* owner) {
  return new Frame(owner);
}

constexpr CatalogueFrame kBuiltInFrames[] = {
    {"AboutFrame", "О программе", Make<TAboutFrame>},
    {"AutoStartFrame", "Настройки автозапуска программ", Make<TAutoStartFrame>,
     TAutoStartFrame::kSettings},
    {"CacheSizeFrame", "Размеры кешей Винды", Make<TCacheSizeFrame>, TCacheSizeFrame::kSettings},
    {"DeleteProgramFrame", "Удаление программ", Make<TDeleteProgramFrame>,
     TDeleteProgramFrame::kSettings},
    {"EditPathsFrame", "Пути к системным каталогам", Make<TEditPathsFrame>,
     TEditPathsFrame::kSettings},
    {"HideDiskFrame", "Скрыть диски от проводника", Make<THideDiskFrame>,
     THideDiskFrame::kSettings},
    {"InternetFrame", "Настройки связанные с доступом в интернет", Make<TInternetFrame>,
     TInternetFrame::kSettings},
    {"LogOnMessageFrame", "Сообщение перед авторизацией (входом в систему)",
     Make<TLogOnMessageFrame>, TLogOnMessageFrame::kSettings},
    {"MenuCreateFrame", "Меню проводника \"Создать\"", Make<TMenuCreateFrame>,
     TMenuCreateFrame::kSettings},
    {"ModemsFrame", "Строка инициализации модема", Make<TModemsFrame>, TModemsFrame::kSettings},
    {"MSDOSFrame", "Параметры файла MSDOS.SYS", Make<TMSDOSFrame>, TMSDOSFrame::kSettings},
};

std::vector<const CatalogueFrame*>& ScopedFrames() {
  static std::vector<const CatalogueFrame*> frames;
  return frames;
}

}  // namespace

std::span<const CatalogueFrame> BuiltInFrames() { return kBuiltInFrames; }

const CatalogueFrame* FindBuiltInFrame(std::string_view name) {
  const auto& scoped = ScopedFrames();
  for (auto frame = scoped.rbegin(); frame != scoped.rend(); ++frame) {
    if (text::SameTextAscii((*frame)->name, name)) return *frame;
  }
  for (const CatalogueFrame& frame : kBuiltInFrames) {
    if (text::SameTextAscii(frame.name, name)) return &frame;
  }
  return nullptr;
}

ScopedBuiltInFrame::ScopedBuiltInFrame(CatalogueFrame frame) : frame_(frame) {
  ScopedFrames().push_back(&frame_);
}

// Erases by address, so scopes may end in any order and an entry of the same name stays.
ScopedBuiltInFrame::~ScopedBuiltInFrame() { std::erase(ScopedFrames(), &frame_); }

}  // namespace frames
