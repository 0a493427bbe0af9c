#pragma once

// What the shell's "open" action answered. Only a missing target is reported
// to the user; any other failure passes without a word.
namespace mokulo {

enum class ShellAnswer { Opened, FileNotFound, OtherFailure };

}  // namespace mokulo
