// Run by the system at every logon: switches automatic logon back on, which
// Windows switches off after a logon that was not automatic. No window of its
// own; a key it cannot open is reported and ends it with -1.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  HKEY key = nullptr;
  // The system's own view of the key, also from a 32-bit process on 64-bit Windows.
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE,
                    L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon", 0,
                    KEY_SET_VALUE | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS) {
    MessageBoxW(
        nullptr,
        L"Can not open key\r\nHKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon",
        L"Error", MB_OK | MB_ICONHAND);
    return -1;
  }
  static const wchar_t kOn[] = L"1";
  const LONG written = RegSetValueExW(key, L"AutoAdminLogon", 0, REG_SZ,
                                      reinterpret_cast<const BYTE*>(kOn), sizeof kOn);
  RegCloseKey(key);
  return written == ERROR_SUCCESS ? 0 : -1;
}
