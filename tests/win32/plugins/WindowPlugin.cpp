// A frame library that builds its own control, a button, in the window the
// host gives it, and destroys it again in FreeResourceFunc.
#include <cstdint>

#include "PluginLog.h"

namespace {
HWND button = nullptr;
}

LUMBREL_PLUGIN_DLLMAIN

extern "C" __declspec(dllexport) void __stdcall CreateFrameFunc(HWND parent, void* frame) {
  RECT client{};
  GetClientRect(parent, &client);
  plugin::Log("CreateFrameFunc window=" + std::to_string(IsWindow(parent) ? 1 : 0) +
              " visible=" + std::to_string(IsWindowVisible(parent) ? 1 : 0) +
              " width=" + std::to_string(client.right) + " frame=" + std::to_string(frame ? 1 : 0));
  button = CreateWindowExW(0, L"BUTTON", L"Кнопка модуля", WS_CHILD | WS_VISIBLE, 10, 10, 150, 25,
                           parent, nullptr, plugin::Self(), nullptr);
}

extern "C" __declspec(dllexport) void __stdcall FreeResourceFunc() {
  plugin::Log("FreeResourceFunc button=" + std::to_string(IsWindow(button) ? 1 : 0));
  if (button) DestroyWindow(button);
  button = nullptr;
}
