#pragma once
// The paths one copy writes below its destination, as a destination that
// ignores case sees them: Foto.jpg and foto.jpg are one name on FAT and
// exFAT, where the second would replace, or be kept as, the first. Shared
// by the copies side by side; only hashes are kept, so a copy of a million
// files holds a few tens of megabytes.
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

class NombresDeLaCopia {
public:
    // Takes the path (below the destination) for this copy: true when
    // another path of it differs from this one only in case.
    bool anotar(std::string_view relativa);
    // Another path of this copy differs from this one only in case.
    bool tieneGemelo(std::string_view relativa) const;

private:
    mutable std::mutex mutex_;
    std::unordered_map<std::uint64_t, std::uint64_t> porPlegado_; // hash without case -> hash as written
};

// Whether the open folder's listing holds exactly that name (a destination
// that ignores case finds a file by another spelling, but lists it as it
// was named).
bool nombreEnLaCarpeta(int carpeta, const std::string& nombre);
