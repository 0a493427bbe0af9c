#pragma once

// The icon of a message box; the only button is always OK. The values are the
// Windows message-box flags of these icons (MB_ICONSTOP, MB_ICONEXCLAMATION).
namespace mokulo {

enum class MessageIcon { None = 0, Stop = 16, Exclamation = 48 };

}  // namespace mokulo
