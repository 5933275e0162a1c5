/*
 * Replaces the access list of an existing registry key with a single entry that lets the current
 * user read, and puts the old list back on destruction. The constructor works in a fixed order:
 * open the key, save its list, build the new one, set it. A step that fails returns early and
 * leaves applied_ false. The destructor writes saved_ back only when applied_ is set, through the
 * handle opened at the start.
 */
#include "ReadOnlyKey.h"

#include <memory>

namespace testsupport {
namespace {

// The SID of the user the process runs as.
std::vector<BYTE> CurrentUserSid() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  std::unique_ptr<void, decltype(&CloseHandle)> closer(token, &CloseHandle);
  DWORD size = 0;
  // With no buffer this call only reports the size needed.
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<BYTE> buffer(size);
  if (size == 0 || !GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) return {};
  // The SID lies inside buffer, which is freed on return, so a copy is handed out.
  const PSID sid = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
  std::vector<BYTE> copy(GetLengthSid(sid));
  if (!CopySid(static_cast<DWORD>(copy.size()), copy.data(), sid)) return {};
  return copy;
}

}  // namespace

ReadOnlyKey::ReadOnlyKey(HKEY root, const std::wstring& path) {
  if (RegOpenKeyExW(root, path.c_str(), 0, READ_CONTROL | WRITE_DAC, &key_) != ERROR_SUCCESS) {
    key_ = nullptr;
    return;
  }
  DWORD size = 0;
  RegGetKeySecurity(key_, DACL_SECURITY_INFORMATION, nullptr, &size);
  saved_.resize(size);
  if (size == 0 ||
      RegGetKeySecurity(key_, DACL_SECURITY_INFORMATION, saved_.data(), &size) != ERROR_SUCCESS) {
    saved_.clear();
    return;
  }

  std::vector<BYTE> sid = CurrentUserSid();
  if (sid.empty()) return;
  // One entry: the user may read, nothing more.
  const DWORD aclSize = sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(sid.data());
  // ACCESS_ALLOWED_ACE already counts the SID's first DWORD, so four bytes are left spare.
  std::vector<BYTE> acl(aclSize);
  SECURITY_DESCRIPTOR descriptor{};
  if (!InitializeAcl(reinterpret_cast<PACL>(acl.data()), aclSize, ACL_REVISION) ||
      !AddAccessAllowedAce(reinterpret_cast<PACL>(acl.data()), ACL_REVISION, KEY_READ,
                           sid.data()) ||
      !InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) ||
      !SetSecurityDescriptorDacl(&descriptor, TRUE, reinterpret_cast<PACL>(acl.data()), FALSE)) {
    return;
  }
  applied_ = RegSetKeySecurity(key_, DACL_SECURITY_INFORMATION, &descriptor) == ERROR_SUCCESS;
}

ReadOnlyKey::~ReadOnlyKey() {
  if (!key_) return;
  if (applied_) RegSetKeySecurity(key_, DACL_SECURITY_INFORMATION, saved_.data());
  RegCloseKey(key_);
}

}  // namespace testsupport
