#include "frames/FrameCatalogue.h"

#include "frames/AboutFrame.h"
#include "platform/Text.h"

namespace frames {
namespace {

template <class Frame>
ui::TFrame* Make(ui::TComponent* owner) {
  return new Frame(owner);
}

constexpr BuiltInFrame kBuiltInFrames[] = {
    {"AboutFrame", "О программе", Make<TAboutFrame>},
    {"AutoStartFrame", "Настройки автозапуска программ", nullptr},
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

}  // namespace

std::span<const BuiltInFrame> BuiltInFrames() { return kBuiltInFrames; }

const BuiltInFrame* FindBuiltInFrame(std::string_view name) {
  for (const BuiltInFrame& frame : kBuiltInFrames) {
    if (text::SameTextAscii(frame.name, name)) return &frame;
  }
  return nullptr;
}

}  // namespace frames
