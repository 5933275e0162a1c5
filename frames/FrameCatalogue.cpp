#include "frames/FrameCatalogue.h"

#include <vector>

#include "frames/AboutFrame.h"
#include "frames/AutoStartFrame.h"
#include "platform/Text.h"

namespace frames {
namespace {

template <class Frame>
ui::TFrame* Make(ui::TComponent* owner) {
  return new Frame(owner);
}

constexpr BuiltInFrame kBuiltInFrames[] = {
    {"AboutFrame", "О программе", Make<TAboutFrame>},
    {"AutoStartFrame", "Настройки автозапуска программ", Make<TAutoStartFrame>},
    {"CacheSizeFrame", "Размеры кешей Винды", nullptr},
    {"DeleteProgramFrame", "Удаление программ", nullptr},
    {"EditPathsFrame", "Пути к системным каталогам", nullptr},
    {"HideDiskFrame", "Скрыть диски от проводника", nullptr},
    {"InternetFrame", "Настройки связанные с доступом в интернет", nullptr},
    {"LogOnMessageFrame", "Сообщение перед авторизацией (входом в систему)", nullptr},
    {"MenuCreateFrame", "Меню проводника \"Создать\"", nullptr},
    {"ModemsFrame", "Строка инициализации модема", nullptr},
    {"MSDOSFrame", "Параметры файла MSDOS.SYS", nullptr},
};

std::vector<const BuiltInFrame*>& ScopedFrames() {
  static std::vector<const BuiltInFrame*> frames;
  return frames;
}

}  // namespace

std::span<const BuiltInFrame> BuiltInFrames() { return kBuiltInFrames; }

const BuiltInFrame* FindBuiltInFrame(std::string_view name) {
  const auto& scoped = ScopedFrames();
  for (auto frame = scoped.rbegin(); frame != scoped.rend(); ++frame) {
    if (text::SameTextAscii((*frame)->name, name)) return *frame;
  }
  for (const BuiltInFrame& frame : kBuiltInFrames) {
    if (text::SameTextAscii(frame.name, name)) return &frame;
  }
  return nullptr;
}

ScopedBuiltInFrame::ScopedBuiltInFrame(BuiltInFrame frame) : frame_(frame) {
  ScopedFrames().push_back(&frame_);
}

ScopedBuiltInFrame::~ScopedBuiltInFrame() { std::erase(ScopedFrames(), &frame_); }

}  // namespace frames
