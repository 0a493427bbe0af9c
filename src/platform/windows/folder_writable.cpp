#include <windows.h>

#include <string>
#include <vector>

#include "platform/folder_writable.h"

namespace mokulo::platform {

namespace {

// A read-only medium refuses every write its folders' ACLs would allow.
bool OnReadOnlyVolume(const std::wstring& path) {
    wchar_t volume[MAX_PATH];
    DWORD flags = 0;
    return ::GetVolumePathNameW(path.c_str(), volume, MAX_PATH) &&
           ::GetVolumeInformationW(volume, nullptr, 0, nullptr, nullptr, &flags, nullptr, 0) &&
           (flags & FILE_READ_ONLY_VOLUME) != 0;
}

}  // namespace

bool FolderWritable(const std::filesystem::path& folder) {
    // Access rights on Windows live in the folder's ACL: the system checks
    // this process's token against it as it would for a new file, and
    // nothing is written (a refused second copy must leave the folder as it
    // was, its time included). Under UAC the token is the filtered one, so
    // Program Files counts as not writable, as it is.
    const std::wstring path = folder.wstring();
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
        OnReadOnlyVolume(path)) {
        return false;
    }
    const SECURITY_INFORMATION parts =
        OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    DWORD size = 0;
    ::GetFileSecurityW(path.c_str(), parts, nullptr, 0, &size);
    if (size == 0) {
        return false;
    }
    std::vector<BYTE> descriptor(size);
    if (!::GetFileSecurityW(path.c_str(), parts, descriptor.data(), size, &size)) {
        return false;
    }
    HANDLE processToken = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY | TOKEN_DUPLICATE, &processToken)) {
        return false;
    }
    HANDLE token = nullptr;
    const BOOL duplicated = ::DuplicateToken(processToken, SecurityImpersonation, &token);
    ::CloseHandle(processToken);
    if (!duplicated) {
        return false;
    }
    GENERIC_MAPPING mapping{FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE,
                            FILE_ALL_ACCESS};
    DWORD wanted = FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY;
    ::MapGenericMask(&wanted, &mapping);
    PRIVILEGE_SET privileges{};
    DWORD privilegesSize = sizeof privileges;
    DWORD granted = 0;
    BOOL allowed = FALSE;
    const BOOL checked = ::AccessCheck(descriptor.data(), token, wanted, &mapping, &privileges,
                                       &privilegesSize, &granted, &allowed);
    ::CloseHandle(token);
    return checked && allowed;
}

}  // namespace mokulo::platform
