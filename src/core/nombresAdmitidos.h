#pragma once
// The true reason when the destination refuses a name. FAT, exFAT and NTFS
// (with windows_names) refuse : ? * " < > | \, control characters and a
// trailing dot or blank, and FAT through FUSE every name that is not ASCII,
// each driver with its own errno (EINVAL, ENOENT, EPERM, EILSEQ): for such
// a name that errno means the name, not the folder nor a permission.
#include "motivos.h"

#include <string_view>

// The failure of a call that made or named nombre, told by its real cause.
ErrorCopia errorDelNombre(const ErrorCopia& error, std::string_view nombre);
